// Shared pieces of the desktop backend tests: temporary directories, pictures written on
// the fly, an offscreen SDL backend driving the director, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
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

// Writes a w x h PNG whose pixel (x, y) (top-left origin) is fn(x, y) as 0xAARRGGBB.
void writePng(const std::string& file, int w, int h, const std::function<uint32_t(int, int)>& fn);
// Reads a PNG as 0xAARRGGBB; width 0 when it cannot.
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
    void open(int width = 960, int height = 640, const std::string& assetRoot = std::string());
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
