// The computer's veils over its panels and notices: one picture per panel, fitted to it,
// its ribbon with the rival's title above the panel's own title and its figure's frame in
// the ribbon. The asset tool draws each veil from the same numbers.
#pragma once

#include "board/FigureFrames.h"

struct RivalVeil {
    const char* panel;    // the picture it veils
    const char* picture;  // the veil, placed at (480, 320)
    float x0, x1, y0, y1;  // the panel, in design coordinates
    float titleHeight;     // the panel's title bar, left clear so it stays readable
    int z;                 // just over the panel

    float ribbonX() const { return (x0 + x1) / 2; }
    float ribbonY() const { return y1 + 28; }
    FigureFrame figure() const { return {ribbonX() - 118, ribbonY(), 30}; }
};

constexpr RivalVeil kRivalVeils[] = {
    {"grp/mapui1_chancedice.png", "grp/rival_veil_turn.png", 372, 585, 238, 494, 34, 126},
    {"grp/mapui2_usecard.png", "grp/rival_veil_cards.png", 350, 612, 125, 560, 34, 126},
    {"grp/mapui4_myland.png", "grp/rival_veil_own_store.png", 350, 612, 120, 530, 34, 126},
    {"grp/mapui5_enemyland.png", "grp/rival_veil_toll.png", 372, 588, 290, 494, 34, 126},
    {"grp/mapui6_event.png", "grp/rival_veil_empty_lot.png", 372, 593, 238, 496, 34, 126},
    {"grp/mapui7_hq.png", "grp/rival_veil_hq.png", 374, 590, 238, 492, 34, 126},
    // The chamber's and the event block's panel.
    {"grp/mapui9_jewelcham.png", "grp/rival_veil_chamber.png", 372, 586, 200, 524, 34, 126},
    {"grp/mapui12_jail.png", "grp/rival_veil_jail.png", 380, 580, 240, 430, 34, 126},
    {"grp/dice_map_control.png", "grp/rival_veil_map.png", 300, 665, 278, 396, 30, 126},
    {"grp/info_forcedsale.png", "grp/rival_veil_forced_sale.png", 246, 714, 241, 409, 40, 126},
    // The store bonus notices stand over the panels (z 127): their veils over them.
    {"grp/infof1_sandchick.png", "grp/rival_veil_bonus1.png", 246, 714, 170, 474, 44, 127},
    {"grp/infof2_steak.png", "grp/rival_veil_bonus2.png", 246, 714, 170, 474, 44, 127},
    {"grp/infof3_saladbar.png", "grp/rival_veil_bonus3.png", 246, 714, 170, 474, 44, 127},
    {"grp/infof4_familyresto.png", "grp/rival_veil_bonus4.png", 246, 714, 170, 474, 44, 127},
    {"grp/infof5_buffet.png", "grp/rival_veil_bonus5.png", 246, 714, 170, 474, 44, 127},
};
constexpr int kRivalVeilCount = sizeof kRivalVeils / sizeof kRivalVeils[0];
