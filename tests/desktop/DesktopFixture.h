// Shared pieces of the desktop backend tests: temporary directories, pictures written on
// the fly, an offscreen SDL backend driving the director, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "host/desktop/SdlBackend.h"

namespace desktoptest {

// A fresh directory under $TMPDIR, removed with everything in it.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string path;  // ends with '/'
};

// The whole file, or empty when it cannot be read.
std::string readText(const std::string& file);

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// Writes a w x h PNG whose pixel (x, y) (top-left origin) is fn(x, y) as 0xAARRGGBB.
void writePng(const std::string& file, int w, int h, const std::function<uint32_t(int, int)>& fn);
// Writes only the part (x, y, w, h) of a canvasW x canvasH picture, as the pack stores a
// trimmed one: its canvas in a vpAg chunk, the part's corner in an oFFs chunk.
void writeTrimmedPng(const std::string& file, int canvasW, int canvasH, int x, int y, int w, int h,
                     const std::function<uint32_t(int, int)>& fn);
// Reads a PNG as 0xAARRGGBB, a trimmed one on its whole canvas; width 0 when it cannot.
engine::FramePixels readPng(const std::string& file);

inline int red(uint32_t c) { return (c >> 16) & 0xff; }
inline int green(uint32_t c) { return (c >> 8) & 0xff; }
inline int blue(uint32_t c) { return c & 0xff; }
inline int alpha(uint32_t c) { return c >> 24; }
// Largest channel difference of the colours (alpha ignored).
int colourDistance(uint32_t a, uint32_t b);
std::string hex(uint32_t c);

// Pixels that differ between two frames of one size, as a bounding box in target pixels.
struct DiffBox {
    int count = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
};
DiffBox diffBox(const engine::FramePixels& a, const engine::FramePixels& b, int tolerance = 0);

// An offscreen SDL backend as the director's backend, with a scene to put nodes in.
class SdlFixture : public ::testing::Test {
protected:
    void TearDown() override { close(); }

    // Backend with the given target size; assets default to a temporary pack of our own.
    // plainPictures: every picture decoded at load and drawn whole (the reference drawing);
    // glyphNumbers false: every text rendered by SDL_ttf (the reference for composed numbers).
    void open(int width = 960, int height = 640, const std::string& assetRoot = std::string(),
              bool plainPictures = false, bool glyphNumbers = true);
    // Runs one frame and returns what it drew.
    const engine::FramePixels& render();
    void close();

    engine::SdlBackend& backend() { return *backend_; }
    engine::Scene* scene() { return scene_; }

    TempDir assets_;
    TempDir data_;
    std::unique_ptr<engine::SdlBackend> backend_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace desktoptest

class GameVantoria;
namespace engine {
class Node;
class Sprite;
}

namespace desktoptest {

// The generated asset pack the build writes; tests that need it fail when it is absent.
std::string packDir();
// Names listed in the pack's manifest ("grp/x.png", "sound/y.wav").
std::set<std::string> packManifest();

// The game launched on an offscreen SDL backend with the generated pack.
class SdlGameFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Launches the application and runs its first frame (the logo scene); plainPictures as
    // for SdlFixture::open.
    void launch(int width = 960, int height = 640, bool plainPictures = false, bool glyphNumbers = true);
    // Starts a stage (or the tutorial) the way the menu does and runs `frames` frames of the match.
    GameVantoria* deal(int stage, long seed, int frames = 2, bool tutorial = false);
    void step(int frames = 1);
    const engine::FramePixels& render();
    // Draws the running scene as the director would, without running a frame update, so
    // that two pictures of one moment can be compared.
    engine::FramePixels renderStill();
    // Renders (still) with only `keep` and its parents shown, then restores every visibility.
    engine::FramePixels renderAlone(engine::Node* keep);
    void shutdown();

    engine::SdlBackend& backend() { return *backend_; }

    TempDir data_;
    std::unique_ptr<engine::SdlBackend> backend_;
    GameVantoria* game_ = nullptr;
};

// Where a sprite lands on the design screen: its drawn rectangle (origin bottom left).
struct Placement {
    float left = 0, bottom = 0, width = 0, height = 0;
    bool flipX = false;
    engine::Rect texture;
};
Placement placementOf(const engine::Sprite* s);
// The design point a node's anchor sits at.
engine::Vec2 worldPosition(const engine::Node* n);

// How closely the frame shows `picture` over black at the placement: the mean of the
// largest channel difference over the placement's pixels on screen (a 2-pixel rim left
// out). With `mirrored` the picture is compared the other way round.
struct PictureMatch {
    double mean = 1e9;
    int samples = 0;
};
PictureMatch comparePicture(const engine::FramePixels& frame, const engine::FramePixels& picture,
                            const Placement& p, bool mirrored = false);

}  // namespace desktoptest
