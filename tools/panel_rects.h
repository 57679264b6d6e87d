// panel_rects.h - where the asset pack paints every button.
//
// Panels and notices are placed by the game at a fixed point (mostly the
// screen centre) while their buttons are hit-tested as absolute rectangles.
// The asset tool paints each button exactly on its rectangle, so these two
// tables are the single source both for the drawing and for tests that
// compare the drawn buttons with the rectangles the rules hit-test.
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
//   5. Button rectangles: shop and costumes (names and rectangles chosen
//      by the asset pack; the menu uses these)
//   6. Look-up helpers
#pragma once

#include <cstddef>
#include <cstring>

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

#define TRADAVORO_PAUSE_BUTTON(pic) {pic, "Pause", 530, 600, 135, 210}

inline constexpr ButtonRect kButtonRects[] = {
    // Turn start (state 1).
    {"grp/mapui1_chancedice.png", "Use card", 400, 557, 368, 430},
    {"grp/mapui1_chancedice.png", "Roll", 400, 557, 263, 330},
    TRADAVORO_PAUSE_BUTTON("grp/mapui1_chancedice.png"),

    // Card browser (state 2).
    {"grp/mapui2_usecard.png", "Cancel", 374, 449, 143, 191},
    {"grp/mapui2_usecard.png", "<", 374, 431, 444, 501},
    {"grp/mapui2_usecard.png", ">", 533, 584, 449, 504},
    {"grp/mapui2_usecard.png", "Use", 407, 551, 200, 252},
    TRADAVORO_PAUSE_BUTTON("grp/mapui2_usecard.png"),

    // Own store (state 6). The slider strip is grabbed at touch-began.
    {"grp/mapui4_myland.png", "Take 10", 370, 464, 301, 340},
    {"grp/mapui4_myland.png", "Put 10", 503, 592, 301, 340},
    {"grp/mapui4_myland.png", "OK", 401, 560, 207, 272},
    {"grp/mapui4_myland.png", "Slider", 380, 582, 356, 396},
    TRADAVORO_PAUSE_BUTTON("grp/mapui4_myland.png"),

    // Rival store (state 7).
    {"grp/mapui5_enemyland.png", "Pay toll", 402, 558, 310, 378},
    TRADAVORO_PAUSE_BUTTON("grp/mapui5_enemyland.png"),

    // Empty lot (state 8).
    {"grp/mapui6_event.png", "Open (100 G)", 402, 563, 368, 431},
    {"grp/mapui6_event.png", "Pass", 402, 563, 260, 330},
    TRADAVORO_PAUSE_BUTTON("grp/mapui6_event.png"),

    // Headquarters (state 9).
    {"grp/mapui7_hq.png", "Franchise card", 404, 560, 258, 321},
    {"grp/mapui7_hq.png", "Chance card", 404, 560, 360, 425},
    TRADAVORO_PAUSE_BUTTON("grp/mapui7_hq.png"),

    // Jewel chamber and event block (states 10 and 13).
    {"grp/mapui9_jewelcham.png", "Bet a store", 402, 556, 400, 465},
    {"grp/mapui9_jewelcham.png", "Leave", 402, 556, 220, 284},
    TRADAVORO_PAUSE_BUTTON("grp/mapui9_jewelcham.png"),

    // Jail (state 11): any tap, only the pause button is a rectangle.
    TRADAVORO_PAUSE_BUTTON("grp/mapui12_jail.png"),
    TRADAVORO_PAUSE_BUTTON("grp/arrow_pause.png"),

    // Pause panel (placed at 480, 335) and the give-up confirmation.
    {"grp/infopause_1.png", "Resume", 399, 560, 206, 276},
    {"grp/infopause_1.png", "Give up", 399, 560, 390, 473},
    {"grp/infopause_2.png", "Yes", 294, 456, 252, 315},
    {"grp/infopause_2.png", "No", 507, 668, 252, 315},

    // Block-picking pad of the targeted cards.
    {"grp/dice_map_control.png", "<", 316, 399, 291, 349},
    {"grp/dice_map_control.png", "OK", 401, 554, 291, 349},
    {"grp/dice_map_control.png", ">", 556, 649, 291, 349},

    // Spin screen: the roulette button and the back button; the pressed
    // frame paints the same roulette button held down.
    {"grp/dice_base.png", "Hold to spin", 333, 662, 48, 130},
    {"grp/dice_base.png", "Back", 0, 85, 0, 48},
    {"grp/dice_base1.png", "Release to stop", 333, 662, 48, 130},

    // -----------------------------------------------------------------------
    // 4. Button rectangles: menu, stage select, help
    // -----------------------------------------------------------------------
    {"grp/mainmenu.png", "Start", 37, 342, 432, 522},
    {"grp/mainmenu.png", "Help", 37, 342, 103, 193},
    {"grp/mainmenu.png", "Shop", 37, 342, 268, 359},
    {"grp/mainmenu.png", "+", 340, 393, 589, 640},
    {"grp/mainmenu.png", "Buy EXP", 564, 793, 89, 171},
    {"grp/mainmenu.png", "Luck +", 440, 548, 261, 320},
    {"grp/mainmenu.png", "Bargain +", 563, 672, 261, 320},
    {"grp/mainmenu.png", "Business +", 689, 800, 261, 320},
    {"grp/mainmenu.png", "Reset", 834, 933, 248, 357},
    {"grp/mainmenu.png", "Music", 790, 880, 0, 70},
    {"grp/mainmenu.png", "Sound", 880, 960, 0, 70},
    {"grp/menu_continue.png", "Continue", 38, 342, 200, 262},

    // Selected-button overlays shown over the main menu's buttons.
    {"grp/titlemenubutton1.png", "Luck +", 440, 548, 261, 320},
    {"grp/titlemenubutton2.png", "Bargain +", 563, 672, 261, 320},
    {"grp/titlemenubutton3.png", "Business +", 689, 800, 261, 320},
    {"grp/titlemenubutton4.png", "Reset", 834, 933, 248, 357},
    {"grp/titlemenubutton5.png", "Buy EXP", 564, 793, 89, 171},
    {"grp/titlemenubutton6.png", "Music off", 790, 880, 0, 70},
    {"grp/titlemenubutton7.png", "Sound off", 880, 960, 0, 70},

    // Popups.
    {"grp/titlemenupop1.png", "Yes", 295, 456, 345, 410},
    {"grp/titlemenupop1.png", "No", 507, 668, 345, 410},
    {"grp/titlemenupop2.png", "2500 EXP", 234, 460, 395, 480},
    {"grp/titlemenupop2.png", "250 EXP", 506, 730, 395, 480},
    {"grp/titlemenupop2.png", "Close", 348, 617, 300, 372},
    {"grp/titlemenupop3.png", "Yes", 295, 456, 345, 410},
    {"grp/titlemenupop3.png", "No", 507, 668, 345, 410},
    {"grp/titlemenupop4.png", "New game", 37, 302, 432, 522},
    {"grp/titlemenupop4.png", "Tutorial", 345, 572, 432, 522},
    {"grp/titlemenupop6.png", "Free jewels", 38, 197, 0, 71},

    // Stage select: stage i (0..9) at x (i mod 5) * 167 + 80 .. + 213,
    // y 423 - (i div 5) * 165 .. 552 - (i div 5) * 165.
    {"grp/stage_base.png", "Start", 800, 960, 0, 60},
    {"grp/stage_base.png", "Back", 0, 160, 0, 60},
    {"grp/stage_base.png", "Stage 1", 80, 213, 423, 552},
    {"grp/stage_base.png", "Stage 2", 247, 380, 423, 552},
    {"grp/stage_base.png", "Stage 3", 414, 547, 423, 552},
    {"grp/stage_base.png", "Stage 4", 581, 714, 423, 552},
    {"grp/stage_base.png", "Stage 5", 748, 881, 423, 552},
    {"grp/stage_base.png", "Stage 6", 80, 213, 258, 387},
    {"grp/stage_base.png", "Stage 7", 247, 380, 258, 387},
    {"grp/stage_base.png", "Stage 8", 414, 547, 258, 387},
    {"grp/stage_base.png", "Stage 9", 581, 714, 258, 387},
    {"grp/stage_base.png", "Stage 10", 748, 881, 258, 387},
    {"grp/stagec1_vela.png", "Stage 2", 247, 380, 423, 552},
    {"grp/stagec2_vela.png", "Stage 3", 414, 547, 423, 552},
    {"grp/stagec3_vela.png", "Stage 4", 581, 714, 423, 552},
    {"grp/stagec4_vela.png", "Stage 5", 748, 881, 423, 552},
    {"grp/stagec5_vela.png", "Stage 6", 80, 213, 258, 387},
    {"grp/stagec6_vela.png", "Stage 7", 247, 380, 258, 387},
    {"grp/stagec7_vela.png", "Stage 8", 414, 547, 258, 387},
    {"grp/stagec8_vela.png", "Stage 9", 581, 714, 258, 387},
    {"grp/stagec9_vela.png", "Stage 10", 748, 881, 258, 387},

    // Help book.
    {"grp/helpbase_vela.png", "<", 140, 233, 275, 370},
    {"grp/helpbase_vela.png", ">", 730, 815, 275, 370},
    {"grp/helpbase_vela.png", "Close", 0, 144, 0, 80},

    // -----------------------------------------------------------------------
    // 5. Button rectangles: shop and costumes
    // -----------------------------------------------------------------------
    // Costume slot i (0..3) is centred on (194 + 164 i, 304), where the
    // selection frame "grp/costume_select.png" and the lock picture
    // "grp/costume_lock.png" go. Suggested label spots: pack prices at
    // (145, 462), (365, 462), (585, 462); shop status text at (480, 170);
    // costume price on the purchase dialog at (480, 372).
    {"grp/shop_base.png", "Close", 0, 85, 0, 85},
    {"grp/shop_base.png", "+2200", 40, 250, 440, 540},
    {"grp/shop_base.png", "+1000", 260, 470, 440, 540},
    {"grp/shop_base.png", "+400", 480, 690, 440, 540},
    {"grp/shop_base.png", "Free jewels", 720, 930, 440, 540},
    {"grp/shop_base.png", "<", 20, 100, 264, 344},
    {"grp/shop_base.png", ">", 780, 860, 264, 344},
    {"grp/shop_adcover.png", "Not ready", 720, 930, 440, 540},
    {"grp/costume_page1.png", "Costume 1", 119, 269, 204, 404},
    {"grp/costume_page1.png", "Costume 2", 283, 433, 204, 404},
    {"grp/costume_page1.png", "Costume 3", 447, 597, 204, 404},
    {"grp/costume_page1.png", "Costume 4", 611, 761, 204, 404},
    {"grp/costume_page2.png", "Costume 5", 119, 269, 204, 404},
    {"grp/costume_page2.png", "Costume 6", 283, 433, 204, 404},
    {"grp/costume_page2.png", "Costume 7", 447, 597, 204, 404},
    {"grp/costume_page2.png", "Costume 8", 611, 761, 204, 404},
    {"grp/costume_page3.png", "Costume 9", 119, 269, 204, 404},
    {"grp/costume_page3.png", "Costume 10", 283, 433, 204, 404},
    {"grp/costume_page3.png", "Costume 11", 447, 597, 204, 404},
    {"grp/costume_page3.png", "Costume 12", 611, 761, 204, 404},
    {"grp/costume_page4.png", "Costume 13", 119, 269, 204, 404},
    {"grp/costume_page4.png", "Costume 14", 283, 433, 204, 404},
    {"grp/costume_page4.png", "Costume 15", 447, 597, 204, 404},
    {"grp/costume_page4.png", "Costume 16", 611, 761, 204, 404},
    {"grp/costume_page5.png", "Costume 17", 119, 269, 204, 404},
    {"grp/costume_page5.png", "Costume 18", 283, 433, 204, 404},
    {"grp/costume_page5.png", "Costume 19", 447, 597, 204, 404},
    {"grp/costume_page5.png", "Costume 20", 611, 761, 204, 404},
    {"grp/costume_buy.png", "Yes", 296, 456, 254, 314},
    {"grp/costume_buy.png", "No", 506, 669, 254, 314},
};

#undef TRADAVORO_PAUSE_BUTTON

// Centre of costume slot i (0..3) on the shop panel.
inline constexpr int costumeSlotCenterX(int slot) { return 194 + 164 * slot; }
inline constexpr int kCostumeSlotCenterY = 304;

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

// The placement of a picture, or nullptr when the game places it freely.
inline const PanelPlacement* findPlacement(const char* picture) {
    for (const PanelPlacement& p : kPanelPlacements) {
        if (std::strcmp(p.picture, picture) == 0) return &p;
    }
    return nullptr;
}

}  // namespace tradavoro_assets
