#include "engine/PngSize.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Big-endian, unsigned: a hostile header's top bit must not shift into the sign.
uint32_t readBigEndian(const unsigned char* b)
{
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]);
}

constexpr uint32_t kMaxSide = 16384;

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < sizeof h || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = readBigEndian(h + 16), hgt = readBigEndian(h + 20);
    if (w < 1 || w > kMaxSide || hgt < 1 || hgt > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hgt);
    return true;
}

}  // namespace engine
