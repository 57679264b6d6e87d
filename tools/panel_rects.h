// panel_rects.h - where the asset pack paints every button.
//
// Panels and notices are placed by the game at a fixed point (mostly the
// screen centre) while their buttons are hit-tested as absolute rectangles.
// The rectangles are the game's own (input/MatchButtons.h, menu/MenuRects.h):
// this table only names the picture and caption each is painted with, so the
// asset tool paints every button exactly where the game hit-tests it.
//
// All numbers are design coordinates of the 960 x 640 screen, origin at the
// bottom left, y upwards. A rectangle {x0, x1, y0, y1} is hit when
// x0 < x < x1 and y0 < y < y1.
//
// Sections:
//   1. Types
//   2. Placements (picture centre and size)
//   3. Button rectangles: match screen
//   4. Button rectangles: menu, stage select, help
//   5. Button rectangles: shop and costumes
//   6. Look-up helpers
#pragma once

#include <cstddef>
#include <cstring>

#include "input/MatchButtons.h"
#include "menu/MenuRects.h"

namespace tradavoro_assets {

// ---------------------------------------------------------------------------
// 1. Types
// ---------------------------------------------------------------------------

// A picture the game places with its centre at (centerX, centerY).
struct PanelPlacement {
    const char* picture;
    int centerX;
    int centerY;
    int width;
    int height;
};

// One button (or touch strip) painted on a picture.
struct ButtonRect {
    const char* picture;
    const char* caption;
    int x0;
    int x1;
    int y0;
    int y1;
};

// ---------------------------------------------------------------------------
// 2. Placements
// ---------------------------------------------------------------------------
// Every size is even and every centre an integer, so rectangle edges fall
// on whole pixels of the picture.

inline constexpr PanelPlacement kPanelPlacements[] = {
    // Match: state panels, pause, map pad, spin screen.
    {"grp/mapui1_chancedice.png", 480, 320, 960, 640},
    {"grp/mapui2_usecard.png", 480, 320, 960, 640},
    {"grp/mapui3_dice.png", 480, 320, 960, 640},
    {"grp/mapui4_myland.png", 480, 320, 960, 640},
    {"grp/mapui5_enemyland.png", 480, 320, 960, 640},
    {"grp/mapui6_event.png", 480, 320, 960, 640},
    {"grp/mapui7_hq.png", 480, 320, 960, 640},
    {"grp/mapui9_jewelcham.png", 480, 320, 960, 640},
    {"grp/mapui12_jail.png", 480, 320, 960, 640},
    {"grp/arrow_pause.png", 480, 320, 960, 640},
    {"grp/infopause_1.png", 480, 335, 960, 640},
    {"grp/infopause_2.png", 480, 320, 960, 640},
    {"grp/dice_map_control.png", 480, 320, 960, 640},
    {"grp/dice_base.png", 480, 282, 960, 564},
    {"grp/dice_base1.png", 480, 84, 960, 168},

    // Match start, win and loss pictures (tap anywhere).
    {"grp/prologue.png", 480, 320, 960, 640},
    {"grp/epilogue.png", 480, 320, 960, 640},
    {"grp/gameover.png", 480, 320, 960, 640},

    // Menu.
    {"grp/mainmenu.png", 480, 320, 960, 640},
    {"grp/titlemenupop1.png", 480, 415, 560, 260},
    {"grp/titlemenupop2.png", 480, 415, 560, 260},
    {"grp/titlemenupop3.png", 480, 415, 560, 260},
    {"grp/titlemenupop4.png", 292, 476, 600, 140},
    {"grp/titlemenupop6.png", 115, 40, 168, 80},
    {"grp/titlemenubutton1.png", 494, 289, 112, 66},
    {"grp/titlemenubutton2.png", 619, 289, 116, 66},
    {"grp/titlemenubutton3.png", 744, 289, 116, 66},
    {"grp/titlemenubutton4.png", 885, 303, 106, 114},
    {"grp/titlemenubutton5.png", 678, 130, 234, 86},
    {"grp/titlemenubutton6.png", 839, 30, 102, 84},
    {"grp/titlemenubutton7.png", 930, 30, 104, 84},
    // Shown over the main menu while a saved match can be continued; a picture of its own
    // (not part of mainmenu.png) in the free band between Help and Shop.
    {"grp/menu_continue.png", 190, 231, 304, 62},
    {"grp/stage_base.png", 480, 320, 960, 640},
    // Stage s (2..10) at (((s-1) mod 5) * 167 + 146, 487 - ((s-1) div 5) * 165).
    {"grp/stagec1_vela.png", 313, 487, 134, 130},
    {"grp/stagec2_vela.png", 480, 487, 134, 130},
    {"grp/stagec3_vela.png", 647, 487, 134, 130},
    {"grp/stagec4_vela.png", 814, 487, 134, 130},
    {"grp/stagec5_vela.png", 146, 322, 134, 130},
    {"grp/stagec6_vela.png", 313, 322, 134, 130},
    {"grp/stagec7_vela.png", 480, 322, 134, 130},
    {"grp/stagec8_vela.png", 647, 322, 134, 130},
    {"grp/stagec9_vela.png", 814, 322, 134, 130},
    {"grp/helpbase_vela.png", 480, 320, 960, 640},

    // Shop and costumes.
    {"grp/shop_base.png", 480, 320, 960, 640},
    {"grp/shop_adcover.png", 825, 490, 214, 104},
    {"grp/costume_page1.png", 480, 320, 960, 640},
    {"grp/costume_page2.png", 480, 320, 960, 640},
    {"grp/costume_page3.png", 480, 320, 960, 640},
    {"grp/costume_page4.png", 480, 320, 960, 640},
    {"grp/costume_page5.png", 480, 320, 960, 640},
    {"grp/costume_buy.png", 480, 320, 960, 640},
};

// ---------------------------------------------------------------------------
// 3. Button rectangles: match screen
// ---------------------------------------------------------------------------
// The pause button is never shown as a picture of its own: it is offered
// while a state panel is up, so every state panel carries it.

inline constexpr ButtonRect on(const char* picture, const char* caption, const TapRect& r) {
    return {picture, caption, int(r.left), int(r.right), int(r.bottom), int(r.top)};
}

inline constexpr ButtonRect kButtonRects[] = {
    // Turn start (state 1).
    on("grp/mapui1_chancedice.png", "Use card", kUseCardButton),
    on("grp/mapui1_chancedice.png", "Roll", kRollButton),
    on("grp/mapui1_chancedice.png", "Pause", kPauseButton),

    // Card browser (state 2).
    on("grp/mapui2_usecard.png", "Cancel", kCardCancelButton),
    on("grp/mapui2_usecard.png", "<", kCardPreviousButton),
    on("grp/mapui2_usecard.png", ">", kCardNextButton),
    on("grp/mapui2_usecard.png", "Use", kCardUseButton),
    on("grp/mapui2_usecard.png", "Pause", kPauseButton),

    // Own store (state 6). The slider strip is grabbed at touch-began.
    on("grp/mapui4_myland.png", "Take 10", kTakeTenButton),
    on("grp/mapui4_myland.png", "Put 10", kPutTenButton),
    on("grp/mapui4_myland.png", "OK", kOwnStoreOkButton),
    on("grp/mapui4_myland.png", "Slider", kFundSlider),
    on("grp/mapui4_myland.png", "Pause", kPauseButton),

    // Rival store (state 7).
    on("grp/mapui5_enemyland.png", "Pay toll", kPayTollButton),
    on("grp/mapui5_enemyland.png", "Pause", kPauseButton),

    // Empty lot (state 8).
    on("grp/mapui6_event.png", "Open (100 G)", kOpenStoreButton),
    on("grp/mapui6_event.png", "Pass", kPassButton),
    on("grp/mapui6_event.png", "Pause", kPauseButton),

    // Headquarters (state 9).
    on("grp/mapui7_hq.png", "Franchise card", kFranchiseDrawButton),
    on("grp/mapui7_hq.png", "Chance card", kChanceDrawButton),
    on("grp/mapui7_hq.png", "Pause", kPauseButton),

    // Jewel chamber and event block (states 10 and 13).
    on("grp/mapui9_jewelcham.png", "Bet a store", kBetButton),
    on("grp/mapui9_jewelcham.png", "Leave", kLeaveButton),
    on("grp/mapui9_jewelcham.png", "Pause", kPauseButton),

    // Jail (state 11): any tap, only the pause button is a rectangle.
    on("grp/mapui12_jail.png", "Pause", kPauseButton),
    on("grp/arrow_pause.png", "Pause", kPauseButton),

    // Pause panel (placed at 480, 335) and the give-up confirmation.
    on("grp/infopause_1.png", "Resume", kResumeButton),
    on("grp/infopause_1.png", "Give up", kGiveUpButton),
    on("grp/infopause_1.png", "Speed", kPauseSpeedButton),
    on("grp/infopause_2.png", "Yes", kQuitYesButton),
    on("grp/infopause_2.png", "No", kQuitNoButton),

    // Block-picking pad of the targeted cards.
    on("grp/dice_map_control.png", "<", kMapBarPrevious),
    on("grp/dice_map_control.png", "OK", kMapBarConfirm),
    on("grp/dice_map_control.png", ">", kMapBarNext),

    // Spin screen: the roulette button and the back button; the pressed
    // frame paints the same roulette button held down.
    on("grp/dice_base.png", "Hold to spin", kRouletteButton),
    on("grp/dice_base.png", "Back", kSpinBackButton),
    on("grp/dice_base1.png", "Release to stop", kRouletteButton),

    // -----------------------------------------------------------------------
    // 4. Button rectangles: menu, stage select, help
    // -----------------------------------------------------------------------
    on("grp/mainmenu.png", "Start", kStartButton),
    on("grp/mainmenu.png", "Help", kHelpButton),
    on("grp/mainmenu.png", "Shop", kShopButton),
    on("grp/mainmenu.png", "+", kShopPlusButton),
    on("grp/mainmenu.png", "Buy EXP", kExperienceButton),
    on("grp/mainmenu.png", "Luck +", kAbilityButton[0]),
    on("grp/mainmenu.png", "Bargain +", kAbilityButton[1]),
    on("grp/mainmenu.png", "Business +", kAbilityButton[2]),
    on("grp/mainmenu.png", "Reset", kResetButton),
    on("grp/mainmenu.png", "Music", kMusicButton),
    on("grp/mainmenu.png", "Sound", kSoundButton),
    on("grp/menu_continue.png", "Continue", kContinueButton),

    // Selected-button overlays shown over the main menu's buttons.
    on("grp/titlemenubutton1.png", "Luck +", kAbilityButton[0]),
    on("grp/titlemenubutton2.png", "Bargain +", kAbilityButton[1]),
    on("grp/titlemenubutton3.png", "Business +", kAbilityButton[2]),
    on("grp/titlemenubutton4.png", "Reset", kResetButton),
    on("grp/titlemenubutton5.png", "Buy EXP", kExperienceButton),
    on("grp/titlemenubutton6.png", "Music off", kMusicButton),
    on("grp/titlemenubutton7.png", "Sound off", kSoundButton),

    // Popups.
    on("grp/titlemenupop1.png", "Yes", kPopYes),
    on("grp/titlemenupop1.png", "No", kPopNo),
    on("grp/titlemenupop2.png", "2500 EXP", kLargeExpOption),
    on("grp/titlemenupop2.png", "250 EXP", kSmallExpOption),
    on("grp/titlemenupop2.png", "Close", kExpOfferClose),
    on("grp/titlemenupop3.png", "Yes", kPopYes),
    on("grp/titlemenupop3.png", "No", kPopNo),
    on("grp/titlemenupop4.png", "New game", kNewGameOption),
    on("grp/titlemenupop4.png", "Tutorial", kTutorialOption),
    on("grp/titlemenupop6.png", "Free jewels", kAdButton),

    // Stage select: stage i (0..9) at x (i mod 5) * 167 + 80 .. + 213,
    // y 423 - (i div 5) * 165 .. 552 - (i div 5) * 165.
    on("grp/stage_base.png", "Start", kStageStartButton),
    on("grp/stage_base.png", "Back", kStageBackButton),
    on("grp/stage_base.png", "Stage 1", stageButton(0)),
    on("grp/stage_base.png", "Stage 2", stageButton(1)),
    on("grp/stage_base.png", "Stage 3", stageButton(2)),
    on("grp/stage_base.png", "Stage 4", stageButton(3)),
    on("grp/stage_base.png", "Stage 5", stageButton(4)),
    on("grp/stage_base.png", "Stage 6", stageButton(5)),
    on("grp/stage_base.png", "Stage 7", stageButton(6)),
    on("grp/stage_base.png", "Stage 8", stageButton(7)),
    on("grp/stage_base.png", "Stage 9", stageButton(8)),
    on("grp/stage_base.png", "Stage 10", stageButton(9)),
    on("grp/stagec1_vela.png", "Stage 2", stageButton(1)),
    on("grp/stagec2_vela.png", "Stage 3", stageButton(2)),
    on("grp/stagec3_vela.png", "Stage 4", stageButton(3)),
    on("grp/stagec4_vela.png", "Stage 5", stageButton(4)),
    on("grp/stagec5_vela.png", "Stage 6", stageButton(5)),
    on("grp/stagec6_vela.png", "Stage 7", stageButton(6)),
    on("grp/stagec7_vela.png", "Stage 8", stageButton(7)),
    on("grp/stagec8_vela.png", "Stage 9", stageButton(8)),
    on("grp/stagec9_vela.png", "Stage 10", stageButton(9)),

    // Help book.
    on("grp/helpbase_vela.png", "<", kHelpPrevious),
    on("grp/helpbase_vela.png", ">", kHelpNext),
    on("grp/helpbase_vela.png", "Close", kHelpClose),

    // -----------------------------------------------------------------------
    // 5. Button rectangles: shop and costumes
    // -----------------------------------------------------------------------
    // Costume slot i (0..3) is centred on (194 + 164 i, 304), where the
    // selection frame "grp/costume_select.png" and the lock picture
    // "grp/costume_lock.png" go. Suggested label spots: pack prices at
    // (145, 462), (365, 462), (585, 462); shop status text at (480, 170);
    // costume price on the purchase dialog at (480, 372).
    on("grp/shop_base.png", "Close", kShopCloseButton),
    on("grp/shop_base.png", "+2200", kPackButton[0]),
    on("grp/shop_base.png", "+1000", kPackButton[1]),
    on("grp/shop_base.png", "+400", kPackButton[2]),
    on("grp/shop_base.png", "Free jewels", kShopAdButton),
    on("grp/shop_base.png", "<", kCostumePrevious),
    on("grp/shop_base.png", ">", kCostumeNext),
    on("grp/shop_adcover.png", "Not ready", kShopAdButton),
    on("grp/costume_page1.png", "Costume 1", costumeSlot(0)),
    on("grp/costume_page1.png", "Costume 2", costumeSlot(1)),
    on("grp/costume_page1.png", "Costume 3", costumeSlot(2)),
    on("grp/costume_page1.png", "Costume 4", costumeSlot(3)),
    on("grp/costume_page2.png", "Costume 5", costumeSlot(0)),
    on("grp/costume_page2.png", "Costume 6", costumeSlot(1)),
    on("grp/costume_page2.png", "Costume 7", costumeSlot(2)),
    on("grp/costume_page2.png", "Costume 8", costumeSlot(3)),
    on("grp/costume_page3.png", "Costume 9", costumeSlot(0)),
    on("grp/costume_page3.png", "Costume 10", costumeSlot(1)),
    on("grp/costume_page3.png", "Costume 11", costumeSlot(2)),
    on("grp/costume_page3.png", "Costume 12", costumeSlot(3)),
    on("grp/costume_page4.png", "Costume 13", costumeSlot(0)),
    on("grp/costume_page4.png", "Costume 14", costumeSlot(1)),
    on("grp/costume_page4.png", "Costume 15", costumeSlot(2)),
    on("grp/costume_page4.png", "Costume 16", costumeSlot(3)),
    on("grp/costume_page5.png", "Costume 17", costumeSlot(0)),
    on("grp/costume_page5.png", "Costume 18", costumeSlot(1)),
    on("grp/costume_page5.png", "Costume 19", costumeSlot(2)),
    on("grp/costume_page5.png", "Costume 20", costumeSlot(3)),
    on("grp/costume_buy.png", "Yes", kCostumeBuyYes),
    on("grp/costume_buy.png", "No", kCostumeBuyNo),
};

// Centre of costume slot i (0..3) on the shop panel.
inline constexpr int costumeSlotCenterX(int slot) { return 194 + 164 * slot; }
inline constexpr int kCostumeSlotCenterY = 304;

// The words of a state panel, their lines centred in a box. Where they speak to the
// player, the rival's turn covers the box with the rival's own (board/RivalVeils.h).
struct PanelWords {
    const char* picture;
    const char* text;
    float x0, x1, y0, y1;
    double size;
    bool toThePlayer;
};

inline constexpr PanelWords kPanelWords[] = {
    {"grp/mapui1_chancedice.png", "Play a card, then roll", 388, 569, 336, 356, 13, true},
    {"grp/mapui6_event.png", "Open a store here?", 392, 573, 338, 358, 13, true},
    {"grp/mapui7_hq.png", "Draw one card", 392, 572, 331, 351, 13, true},
    // Over Bet: the middle is where the drawn card blinks.
    {"grp/mapui9_jewelcham.png", "Stake your richest store\n(500 G or more) against\nthe house for jewels", 384,
     574, 478, 536, 13, true},
};

// ---------------------------------------------------------------------------
// 6. Look-up helpers
// ---------------------------------------------------------------------------

inline constexpr std::size_t kPanelPlacementCount = sizeof(kPanelPlacements) / sizeof(kPanelPlacements[0]);
inline constexpr std::size_t kButtonRectCount = sizeof(kButtonRects) / sizeof(kButtonRects[0]);

// The rectangle of the button `caption` painted on `picture`, or nullptr.
// strcmp is no constant expression for every compiler (clang refuses it).
inline constexpr bool sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

inline constexpr const ButtonRect* findButton(const char* picture, const char* caption) {
    for (const ButtonRect& b : kButtonRects) {
        if (sameText(b.picture, picture) && sameText(b.caption, caption)) return &b;
    }
    return nullptr;
}

// A button as painted: on its rectangle, but the pause button, whose rectangle reaches up
// into the card browser's Use and the own store's OK: its top is painted lower, so no button
// is drawn over another (it still answers on its whole rectangle).
inline constexpr int kPauseDrawnTop = 198;
inline constexpr ButtonRect drawnButton(const ButtonRect& b) {
    if (!sameText(b.caption, "Pause")) return b;
    return {b.picture, b.caption, b.x0, b.x1, b.y0, b.y1 < kPauseDrawnTop ? b.y1 : kPauseDrawnTop};
}

// The placement of a picture, or nullptr when the game places it freely.
inline const PanelPlacement* findPlacement(const char* picture) {
    for (const PanelPlacement& p : kPanelPlacements) {
        if (std::strcmp(p.picture, picture) == 0) return &p;
    }
    return nullptr;
}

}  // namespace tradavoro_assets
