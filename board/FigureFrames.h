// Round frames where the game stands a player's own figure (its board picture, scaled to fit):
// the turn banners' and the computer's ribbons over its panels and its spin. The asset tool
// draws the frames from the same numbers.
#pragma once

struct FigureFrame {
    float x, y;    // the centre, in design coordinates, with its picture where the game puts it
    float radius;  // of the paper disc
};

constexpr FigureFrame kTurnBannerFigure{266, 320, 44};       // "grp/infoturn_%d.png" at (480, 320)
// At the left end of the spin veil's ribbon, which is wide enough to cover the banner's words.
constexpr FigureFrame kRivalSpinFigure{292, 578, 30};        // "grp/rival_spin_veil.png" at (480, 320)

// A figure picture (56 x 90, its feet 9 above the bottom) fits a frame at this scale.
constexpr float figureScale(const FigureFrame& f) { return f.radius / 50; }
