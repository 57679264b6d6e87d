// The plates of the match's status figures. The figures are labels the game places at fixed
// points; "grp/status_plates.png" (a whole design screen, drawn under the labels and the
// portraits) gives each a plate with its caption or icon, and each player a frame in the
// player's colour. The asset tool draws them from this table; the board keeps its step
// markers from peeking out under them. Rectangles are design coordinates, {x0, x1, y0, y1}.
#pragma once

struct StatusPlate {
    const char* figure;  // what the label shows
    int labelX, labelY;  // where the game places the label
    int x0, x1, y0, y1;  // the plate under it
};

inline constexpr StatusPlate kStatusPlates[] = {
    {"cash 0", 120, 591, 64, 180, 576, 606},
    {"profit 0", 132, 530, 84, 180, 518, 542},
    {"cash 1", 890, 96, 834, 950, 81, 111},
    {"profit 1", 907, 35, 858, 954, 23, 47},
    {"goal", 58, 38, 6, 110, 14, 50},
    {"jewels", 173, 41, 116, 230, 24, 58},
};
// The goal's plate; its caption stands on its top edge, up to this height.
inline constexpr int kGoalPlate = 4;
inline constexpr int kGoalCaptionTop = 60;

// The frames of the two players, around portrait, cash and profit.
inline constexpr int kPlayerFrame[2][4] = {{4, 186, 512, 620}, {774, 956, 14, 122}};
// Each frame's name tag ("YOU", "RIVAL") on its inner edge, away from the turn badge: centre.
inline constexpr int kPlayerTagWidth = 62, kPlayerTagHeight = 18;
inline constexpr int kPlayerTag[2][2] = {{kPlayerFrame[0][0] + 40, kPlayerFrame[0][2]},
                                         {kPlayerFrame[1][1] - 40, kPlayerFrame[1][3]}};

// The step markers' pictures ("grp/num%d.png"), centred on their points.
inline constexpr int kStepMarkerSize = 26;
