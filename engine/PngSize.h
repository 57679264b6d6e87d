// The size a PNG file declares, read from its chunks without decoding the picture.
//
// A picture trimmed when the pack was built stores only the box round its visible pixels and
// keeps its canvas: the canvas size in a vpAg chunk and the box's corner on it in an oFFs
// chunk, both ahead of the pixel data, as ImageMagick writes a trimmed picture. Every pixel of
// the canvas outside the stored box is fully transparent (0, 0, 0, 0).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The layouts of a pack's pictures, listed by the asset tool in one file at the pack's root, so
// that a start reads that file instead of the header of each of hundreds of pictures. One
// line a picture: its name in the pack, its file size in bytes, then width, height, storedX,
// storedY, storedWidth and storedHeight. An entry stands only while its file still has the
// listed size; any other file is read as before.
class PngLayoutIndex {
public:
    static constexpr const char* kFileName = "layouts.txt";

    // Reads the list; false when there is none. Lines that do not parse are left out.
    bool load(const std::string& path);
    // The listed layout of the picture `name` whose file has `fileSize` bytes.
    bool find(std::string_view name, long long fileSize, PngLayout& layout) const;
    size_t size() const { return entries_.size(); }
    // One line of the list, ending in a newline.
    static std::string line(const std::string& name, long long fileSize, const PngLayout& layout);

private:
    struct Entry {
        long long fileSize;
        PngLayout layout;
    };
    // Sorted by name: looked up by a view of the name, with nothing allocated.
    std::vector<std::pair<std::string, Entry>> entries_;
};

}  // namespace engine
