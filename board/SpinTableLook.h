// What the spin table carries besides its fixed pictures, read by the game and the asset
// tool alike. The table covers the status bar's goal and jewel plates (its Back button sits
// on the goal plate's spot), so it shows those two figures on plates of its own; the roulette
// button's words are a picture of their own over the wordless button, so they can say what
// the button does at that moment; and the duel names the store it puts at stake.
//
// Design coordinates with the table at rest (its centre at (480, 282)), {x0, x1, y0, y1}.
#pragma once

// The table's centre at rest: the figures move with the table.
constexpr int kSpinTableX = 480;
constexpr int kSpinTableY = 282;

struct SpinTablePlate {
    int labelX, labelY;  // where the game puts the figure
    int x0, x1, y0, y1;  // the plate the table draws under it
};

// Left of the roulette button (x 333..662, y 48..130), clear of the Back (x 0..85, y 0..48).
constexpr SpinTablePlate kSpinTableGoal{228, 112, 160, 292, 94, 130};
constexpr SpinTablePlate kSpinTableJewels{232, 46, 160, 292, 28, 64};

// The roulette button's captions, centred on its rectangle; the last one, with no words,
// dims the button while a press does nothing.
constexpr int kSpinCaptionCount = 3;
constexpr int kSpinCaptionWait = 2;
constexpr const char* kSpinCaptionPicture[kSpinCaptionCount] = {
    "grp/dice_caption_hold.png", "grp/dice_caption_go_on.png", "grp/dice_caption_wait.png"};
constexpr const char* kSpinCaptionText[kSpinCaptionCount] = {"Hold to spin", "Tap to go on", ""};
constexpr int kSpinCaptionX = 497, kSpinCaptionY = 89;

// The duel's stake, left of the duel's frame (x 260..700): a plate, and lines of text on it
// (block, level, store money, what a win pays); the plate captions the last two above them.
constexpr int kDuelStakeCaptionY[2] = {346, 290};
constexpr int kDuelStakeX0 = 136, kDuelStakeX1 = 254, kDuelStakeY0 = 246, kDuelStakeY1 = 424;
constexpr int kDuelStakeLineCount = 4;
constexpr int kDuelStakeLineX = (kDuelStakeX0 + kDuelStakeX1) / 2;
constexpr int kDuelStakeLineY[kDuelStakeLineCount] = {398, 376, 324, 268};
constexpr int kDuelStakeLineSize[kDuelStakeLineCount] = {16, 13, 18, 13};
