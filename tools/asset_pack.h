// asset_pack.h - the list of pictures and sounds the desktop pack holds.
//
// Each pictures_*.cpp file adds the pictures of one part of the game to a
// list of jobs; main.cpp draws the jobs on a few threads and writes them
// under <out>/grp/. The sounds are synthesized with sox (sounds.cpp).
#pragma once

#include "canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace tradavoro_assets {

// One picture to draw: its asset name ("grp/....png"), size and painter.
struct PictureJob {
    std::string name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

using PictureList = std::vector<PictureJob>;

// pictures_board.cpp: board, tiles, buildings, chips, markers, pieces.
void addBoardPictures(PictureList& list);
// pictures_panels.cpp: state panels, notices, spin screen, jewel chamber.
void addPanelPictures(PictureList& list);
// pictures_cards.cpp: the 40 playing cards and the 34 chance cards.
void addCardPictures(PictureList& list);
// pictures_effects.cpp: the frame-by-frame effects.
void addEffectPictures(PictureList& list);
// pictures_menu.cpp: title, menu, stages, help, shop, costumes, tutorial.
void addMenuPictures(PictureList& list);

// A picture the game places at a fixed point: its size comes from the
// placement table and the canvas is set up for design coordinates.
void addPlaced(PictureList& list, const std::string& name, std::function<void(Canvas&)> draw);

// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Shared painters.
// A player piece or costume: character 1..10, variant 1..2, feet at
// (cx, footY), about 56 x 80 pixels times scale.
void drawCharacter(cairo_t* cr, double cx, double footY, double scale, int character, int variant);
// Colour that identifies a character.
Rgb characterColor(int character);
// Name of a franchise store 1..10.
const char* franchiseName(int n);
// A store building standing on (footX, footY), bodyW wide: franchise
// store 1..10, or the plain store of owner 0 / 1 with franchise 0.
void drawStoreBuilding(cairo_t* cr, double footX, double footY, double bodyW, int franchise, int owner,
                       bool mirrored);

// sounds.cpp: every sound the game plays, as "sound/<name>.wav".
struct SoundJob {
    std::string name;               // asset name written, e.g. "sound/btn.wav"
    std::vector<std::string> args;  // sox arguments after the output file
    int channels;                   // channels of the null input (notes mixed down)
    // Earlier jobs' files played end to end as the input instead (a long tune in pieces).
    std::vector<std::string> inputs = {};
    bool piece = false;  // only an input of another job: removed once that is written
};
std::vector<SoundJob> soundJobs();

}  // namespace tradavoro_assets
