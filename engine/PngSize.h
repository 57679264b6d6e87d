// The size a PNG file declares, read from its chunks without decoding the picture.
//
// A picture trimmed when the pack was built stores only the box round its visible pixels and
// keeps its canvas: the canvas size in a vpAg chunk and the box's corner on it in an oFFs
// chunk, both ahead of the pixel data, as ImageMagick writes a trimmed picture. Every pixel of
// the canvas outside the stored box is fully transparent (0, 0, 0, 0).
#pragma once

#include <string>

namespace engine {

struct PngLayout {
    int width = 0;  // the canvas: the picture's size to the game
    int height = 0;
    int storedX = 0;  // the stored pixels' top-left corner on the canvas
    int storedY = 0;
    int storedWidth = 0;  // the size the file's pixels decode to
    int storedHeight = 0;
    bool trimmed() const { return storedWidth != width || storedHeight != height; }
};

// The layout of a PNG file, every side 1..16384 and the stored box inside the canvas; false
// when the file is no such PNG.
bool readPngLayout(const std::string& path, PngLayout& layout);

// Width and height of a PNG file's canvas; false when the file is no such PNG.
bool readPngSize(const std::string& path, int& width, int& height);

}  // namespace engine
