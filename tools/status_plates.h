// status_plates.h - the plates of the match's status figures. The figures are labels the
// game places at fixed points; "grp/status_plates.png" (a whole design screen, drawn under
// the labels and the portraits) gives each a plate with its caption or icon, and each
// player a frame in the player's colour. Rectangles are design coordinates, {x0, x1, y0, y1}.
#pragma once

namespace tradavoro_assets {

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

// The frames of the two players, around portrait, cash and profit.
inline constexpr int kPlayerFrame[2][4] = {{4, 186, 512, 620}, {774, 956, 14, 122}};

}  // namespace tradavoro_assets
