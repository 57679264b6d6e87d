// The figures of the stage panel: where the menu writes each one and the box and caption the
// stage picture gives it, so that every figure reads under its own caption. The asset tool
// draws from this table too. Design coordinates, y up; a box is {x0, x1, y0, y1}.
#pragma once

struct StageFigure {
    const char* caption;     // the caption printed over the box (shared along a column)
    int captionX, captionY;  // where the caption's middle stands
    int labelX, labelY;      // where the menu writes the figure
    int x0, x1, y0, y1;      // its box
};

// In the order of the menu's detail labels: the rival's three abilities, the player's three,
// the goal cash, the reward's jewels and money.
inline constexpr StageFigure kStageFigures[9] = {
    {"Luck", 272, 140, 272, 103, 236, 308, 90, 116},
    {"Bargain", 392, 140, 392, 103, 356, 428, 90, 116},
    {"Business", 544, 140, 544, 103, 508, 580, 90, 116},
    {"Luck", 272, 140, 272, 70, 236, 308, 58, 84},
    {"Bargain", 392, 140, 392, 70, 356, 428, 58, 84},
    {"Business", 544, 140, 544, 70, 508, 580, 58, 84},
    // The goal is the same for both sides: one box across both rows.
    {"Goal cash", 690, 140, 690, 87, 636, 744, 58, 116},
    // The reward is the player's alone: a panel of its own beside the table.
    {"Win reward", 867, 124, 829, 94, 808, 850, 80, 108},
    {"Win reward", 867, 124, 912, 94, 884, 940, 80, 108},
};

// The reward's panel, under the money-won one and above the start button.
inline constexpr int kStageRewardPanel[4] = {784, 950, 66, 142};
