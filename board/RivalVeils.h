// The computer's veils over its panels and notices: one picture per panel, fitted to it,
// its ribbon with the rival's title beside the panel's own title (above it, or under the
// panel where another notice stands above) and its figure's frame in the ribbon, and the
// "taps for itself" tag clear of the panel's buttons. The asset tool draws each veil from
// the same numbers.
#pragma once

#include "board/FigureFrames.h"

// A rectangle in design coordinates (y upwards); edges touching do not overlap.
struct VeilBox {
    float x0, x1, y0, y1;
    constexpr bool overlaps(const VeilBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

constexpr float kRivalRibbonWidth = 300;
constexpr float kRivalTagWidth = 230;
constexpr float kRivalTagHeight = 24;

struct RivalVeil {
    const char* panel;    // the picture it veils
    const char* picture;  // the veil, placed at (480, 320)
    float x0, x1, y0, y1;  // the panel, in design coordinates
    float titleHeight;     // the panel's title bar, left clear so it stays readable
    int z;                 // just over the panel
    float tagY;            // the middle of its tag
    bool ribbonBelow;      // under the panel: a notice of the same moment stands above it
    float tagHeight = kRivalTagHeight;

    constexpr float ribbonX() const { return (x0 + x1) / 2; }
    constexpr float ribbonY() const { return ribbonBelow ? y0 - 30 : y1 + 28; }
    constexpr FigureFrame figure() const { return {ribbonX() - 118, ribbonY(), 30}; }
    // The ribbon with the figure's frame standing out of it above and below.
    constexpr VeilBox ribbon() const
    {
        return {ribbonX() - kRivalRibbonWidth / 2, ribbonX() + kRivalRibbonWidth / 2, ribbonY() - 30, ribbonY() + 30};
    }
    constexpr VeilBox tag() const
    {
        return {ribbonX() - kRivalTagWidth / 2, ribbonX() + kRivalTagWidth / 2, tagY - tagHeight / 2,
                tagY + tagHeight / 2};
    }
    constexpr VeilBox panelBox() const { return {x0, x1, y0, y1}; }
};

constexpr RivalVeil kRivalVeils[] = {
    {"grp/mapui1_chancedice.png", "grp/rival_veil_turn.png", 372, 585, 238, 494, 34, 126, 238, false},
    {"grp/mapui2_usecard.png", "grp/rival_veil_cards.png", 350, 612, 125, 560, 34, 126, 121, false},
    {"grp/mapui4_myland.png", "grp/rival_veil_own_store.png", 350, 612, 120, 530, 34, 126, 116, false},
    {"grp/mapui5_enemyland.png", "grp/rival_veil_toll.png", 372, 588, 290, 494, 34, 126, 290, false},
    {"grp/mapui6_event.png", "grp/rival_veil_empty_lot.png", 372, 593, 238, 496, 34, 126, 238, false},
    {"grp/mapui7_hq.png", "grp/rival_veil_hq.png", 374, 590, 238, 492, 34, 126, 238, false},
    // The chamber's and the event block's panel: its foot between Leave and the pause button,
    // its words over Bet, its middle where the drawn card blinks.
    {"grp/mapui9_jewelcham.png", "grp/rival_veil_chamber.png", 372, 586, 200, 580, 34, 126, 209, false, 20},
    // The notices' own "Tap to go on" lines: the tag stands on them.
    {"grp/mapui12_jail.png", "grp/rival_veil_jail.png", 380, 580, 240, 430, 34, 126, 268, false},
    {"grp/dice_map_control.png", "grp/rival_veil_map.png", 300, 665, 278, 396, 30, 126, 278, false},
    // The toll paid just before stands above the forced sale.
    {"grp/info_forcedsale.png", "grp/rival_veil_forced_sale.png", 246, 714, 241, 409, 40, 126, 255, true},
    // The store bonus notices stand over the panels (z 127): their veils over them.
    {"grp/infof1_sandchick.png", "grp/rival_veil_bonus1.png", 246, 714, 170, 474, 44, 127, 194, false},
    {"grp/infof2_steak.png", "grp/rival_veil_bonus2.png", 246, 714, 170, 474, 44, 127, 194, false},
    {"grp/infof3_saladbar.png", "grp/rival_veil_bonus3.png", 246, 714, 170, 474, 44, 127, 194, false},
    {"grp/infof4_familyresto.png", "grp/rival_veil_bonus4.png", 246, 714, 170, 474, 44, 127, 194, false},
    {"grp/infof5_buffet.png", "grp/rival_veil_bonus5.png", 246, 714, 170, 474, 44, 127, 194, false},
};
constexpr int kRivalVeilCount = sizeof kRivalVeils / sizeof kRivalVeils[0];

// The rival's words, on paper plates over the panels' own where those speak to the human.
struct RivalWords {
    const char* panel;
    VeilBox at;
    const char* text;
    float size;
};

constexpr RivalWords kRivalWords[] = {
    {"grp/mapui1_chancedice.png", {388, 570, 336, 360}, "The rival plays a card or rolls", 13},
    {"grp/mapui6_event.png", {392, 573, 336, 360}, "The rival opens or passes", 13},
    {"grp/mapui7_hq.png", {392, 572, 329, 353}, "The rival draws one card", 13},
    // The computer never stakes a store at the chamber or the event block.
    {"grp/mapui9_jewelcham.png", {384, 574, 476, 540}, "The rival never bets\na store: it leaves", 15},
    {"grp/info_forcedsale.png", {280, 680, 286, 342}, "The rival must sell a store\nto pay its debt.", 17},
    {"grp/infof1_sandchick.png", {280, 680, 220, 276}, "The rival's franchise store\ndeals it a free card!", 17},
    {"grp/infof2_steak.png", {280, 680, 220, 276}, "The rival's cash grows\nby 10 percent!", 17},
    {"grp/infof3_saladbar.png", {280, 680, 220, 276}, "You lose 10 percent\nof your cash!", 17},
    {"grp/infof4_familyresto.png", {280, 680, 220, 276}, "Every store of the rival's\ngets +100 G!", 17},
    {"grp/infof5_buffet.png", {280, 680, 220, 276}, "The rival warps to an empty lot\nor one of its stores!", 17},
};

// The salary notice ("grp/info_salary.png", 340 x 320 around (476, 364)) has a veil of its
// own, a node apart: the rival's words stand on a plate between its title bar and the card
// the rival draws, which comes up in the middle.
constexpr RivalVeil kRivalSalaryVeil{"grp/info_salary.png", "grp/rival_salary_veil.png", 306, 646, 204, 524,
                                     44, 126, 222, false};
constexpr VeilBox kRivalSalaryWords{322, 630, 422, 474};

// The spin screen's: over the roulette button, and its words over the spin's own banner and
// the line under it, both the player's.
constexpr VeilBox kRivalSpinVeil{328, 667, 44, 134};
constexpr float kRivalSpinRibbonWidth = 440;
constexpr VeilBox kRivalSpinWords{300, 660, 458, 482};
