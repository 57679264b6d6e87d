// The PNG header reader both backends size their pictures with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/PngSize.h"
#include "tests/harness/GameHarness.h"

namespace {

std::string writeHeader(const std::string& dir, uint32_t w, uint32_t h, bool png = true)
{
    unsigned char b[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!png) b[1] = 'X';
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    const std::string path = dir + "p.png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b, 1, sizeof b, f);
    std::fclose(f);
    return path;
}

TEST(PngSize, ReadsTheHeaderAndRefusesSizesNoPictureHas)
{
    const std::string dir = makeTempDir();
    struct Case {
        uint32_t w, h;
        bool png, ok;
    };
    const Case cases[] = {
        {960, 640, true, true},      {1, 16384, true, true},      {0, 640, true, false},
        {16385, 1, true, false},     {0x80000000u, 1, true, false}, {0xffffffffu, 0xffffffffu, true, false},
        {960, 640, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.png ? "" : ", not a PNG"));
        int w = -7, h = -7;
        EXPECT_EQ(engine::readPngSize(writeHeader(dir, c.w, c.h, c.png), w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, static_cast<int>(c.w));
            EXPECT_EQ(h, static_cast<int>(c.h));
        } else {
            EXPECT_EQ(w, -7) << "a refused header leaves the size alone";
        }
    }
    int w = 0, h = 0;
    EXPECT_FALSE(engine::readPngSize(dir + "missing.png", w, h));
    removeTree(dir);
}

}  // namespace
