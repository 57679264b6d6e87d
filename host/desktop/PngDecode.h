// A quick reader for the pack's own pictures: 8-bit RGB or RGBA PNGs, not interlaced, with no
// transparency chunk, decoded straight into ARGB8888 (B, G, R, A in memory). The pixel data
// is inflated in one piece with libdeflate, several times faster than zlib row by row, and
// the rows are unfiltered in place. Any other PNG is refused, and the caller reads it the
// general way. Holds no buffer of its own: safe on any thread, an object each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace desktop {

class PngFile {
public:
    PngFile() = default;
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;
    ~PngFile();
    // Opens the file and reads its header; false when it cannot be read or is not a PNG of the
    // kind taken here.
    bool read(const std::string& path);
    int width() const { return width_; }
    int height() const { return height_; }
    // The bytes decode needs: a little more than the pixels, and the file, which it reads and
    // inflates there too.
    size_t bufferSize() const;
    // Writes height() rows of width() pixels back to back at the start of `buffer`, which has
    // bufferSize() bytes; false when a chunk is damaged or of a kind not taken here, or the
    // pixel data is (the rows are then undefined). Once per read.
    bool decode(uint8_t* buffer);

private:
    size_t pixelRoom() const;
    bool joinChunks(unsigned char* file, std::pair<size_t, size_t>& data) const;

    int fd_ = -1;
    size_t fileSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;  // 3 or 4
};

}  // namespace desktop
