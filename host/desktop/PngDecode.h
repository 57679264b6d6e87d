// A quick reader for the pack's own pictures: 8-bit RGB or RGBA PNGs, not interlaced, with no
// transparency chunk, decoded straight into ARGB8888 (B, G, R, A in memory). The pixel data
// is inflated in one piece with libdeflate, several times faster than zlib row by row, and
// the rows are unfiltered in place. Any other PNG is refused, and the caller reads it the
// general way. One object a thread; it keeps its file buffer for the next picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

class PngFile {
public:
    // Reads the file and checks its chunks; false when it cannot be read or is not a PNG of
    // the kind taken here.
    bool read(const std::string& path);
    int width() const { return width_; }
    int height() const { return height_; }
    // The bytes decode needs: a little more than the pixels, which it inflates into too.
    size_t bufferSize() const;
    // Writes height() rows of width() pixels back to back at the start of `buffer`, which has
    // bufferSize() bytes; false when the pixel data is damaged (the rows are then undefined).
    bool decode(uint8_t* buffer) const;

private:
    std::vector<unsigned char> file_;
    std::pair<size_t, size_t> data_{0, 0};  // the compressed stream in file_, joined from its chunks
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;  // 3 or 4
};

}  // namespace desktop
