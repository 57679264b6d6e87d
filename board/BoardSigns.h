// The special blocks' signs the board picture carries, read by the asset tool that paints
// them and by the test that keeps them clear of the step markers (26 x 26, at fixed offsets
// from every block's anchor), which stand over the board and would cover their words.
#pragma once

struct BoardSign {
    int block;         // the block it names
    const char* text;  // its words
    int dx, dy;        // its centre from the block's board position, y upwards
    int width, height;
    bool badge;        // a plate with the words, or outlined words alone
};

inline constexpr BoardSign kBoardSigns[] = {
    {0, "HQ / START", -135, 36, 104, 22, true},
    {0, "GO >>", 120, 38, 56, 20, false},
    {8, "JEWEL CHAMBER", 4, -46, 140, 22, true},
    {16, "JAIL", 150, -22, 56, 22, true},
    {24, "EVENT", 4, -46, 72, 22, true},
};
