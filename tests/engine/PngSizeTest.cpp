// The PNG header reader every backend sizes its pictures with, and the canvas of a picture
// trimmed when the pack was built.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/PngSize.h"
#include "tests/harness/GameHarness.h"

namespace {

// Most significant byte first, the order PNG keeps its integers in: 960 is 0x3C0 and becomes the
// bytes 00 00 03 C0.
std::string be32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (24 - 8 * i));
    return s;
}

// A chunk with a made-up CRC: the reader does not check it.
std::string chunk(const char* type, const std::string& data)
{
    // The length field counts the data alone, so the 13 data bytes of an IHDR take 25 in the file:
    // 4 for the length, 4 for the type, 13 of data and 4 for the CRC.
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(0);
}

// The explicit count of 5 keeps the zero bytes of the literal; without it the string would end at
// the first of them.
std::string ihdr(uint32_t w, uint32_t h) { return chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5)); }
std::string vpAg(uint32_t w, uint32_t h) { return chunk("vpAg", be32(w) + be32(h) + std::string(1, '\0')); }
// The offsets are unsigned here, so a negative one is passed as its two's complement bits:
// 0xffffffff stands for -1. The unit byte is 0 for pixels and 1 for micrometres.
std::string oFFs(uint32_t x, uint32_t y, char unit = 0) { return chunk("oFFs", be32(x) + be32(y) + std::string(1, unit)); }

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Each call for the same directory overwrites the same p.png, so a returned path holds only the
// latest bytes. Binary mode matters: the signature has line ends in it that a text mode could
// change.
std::string writeFile(const std::string& dir, const std::string& bytes)
{
    const std::string path = dir + "p.png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// What is passed as before lands between the header and the pixels, and after lands behind the
// pixels. The IDAT holds one junk byte, so these files serve a reader of headers, not a decoder.
std::string png(uint32_t w, uint32_t h, const std::string& before = "", const std::string& after = "")
{
    return kSignature + ihdr(w, h) + before + chunk("IDAT", "x") + after + chunk("IEND", "");
}

TEST(PngSize, ReadsTheHeaderAndRefusesSizesNoPictureHas)
{
    const std::string dir = makeTempDir();
    struct Case {
        uint32_t w, h;
        bool png, ok;
    };
    // Both sides of the limits: 16384 passes and 16385 does not, and 0 is refused. The two largest
    // values would turn negative in a 32-bit int.
    const Case cases[] = {
        {960, 640, true, true},      {1, 16384, true, true},      {0, 640, true, false},
        {16385, 1, true, false},     {0x80000000u, 1, true, false}, {0xffffffffu, 0xffffffffu, true, false},
        {960, 640, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.png ? "" : ", not a PNG"));
        std::string bytes = png(c.w, c.h);
        if (!c.png) bytes[1] = 'X';
        // No picture has a size of -7, so the value shows whether a refused read wrote to its
        // outputs.
        int w = -7, h = -7;
        EXPECT_EQ(engine::readPngSize(writeFile(dir, bytes), w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, static_cast<int>(c.w));
            EXPECT_EQ(h, static_cast<int>(c.h));
        } else {
            EXPECT_EQ(w, -7) << "a refused header leaves the size alone";
        }
    }
    int w = 0, h = 0;
    EXPECT_FALSE(engine::readPngSize(dir + "missing.png", w, h));
    // The 20 bytes kept are the length, the type, both sizes and four of the five bytes after
    // them. The size itself is complete, yet the header must still be refused.
    EXPECT_FALSE(engine::readPngSize(writeFile(dir, kSignature + ihdr(960, 640).substr(0, 20)), w, h))
        << "a header cut short";
    removeTree(dir);
}

TEST(PngSize, ATrimmedPictureKeepsItsCanvasAndWhereItsPixelsSit)
{
    const std::string dir = makeTempDir();
    // This chunk takes 320 bytes, which puts the chunk after it at byte 353 of the file: 8 of
    // signature, 25 of IHDR, then the text.
    const std::string text = chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(300, 'c'));
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        engine::PngLayout want;  // canvas w, h, stored x, y, w, h
    };
    // The accepted offset 910, 620 touches both edges exactly, as 910 + 50 = 960 and 620 + 20 =
    // 640. The refused 911 and 621 are each one pixel over.
    const Case cases[] = {
        {"untrimmed", png(200, 100), true, {200, 100, 0, 0, 200, 100}},
        {"trimmed", png(50, 20, vpAg(960, 640) + oFFs(300, 410)), true, {960, 640, 300, 410, 50, 20}},
        {"chunks in the other order", png(50, 20, oFFs(300, 410) + vpAg(960, 640)), true, {960, 640, 300, 410, 50, 20}},
        {"past the first read", png(50, 20, text + vpAg(960, 640) + oFFs(910, 620)), true, {960, 640, 910, 620, 50, 20}},
        {"a canvas alone: at the corner", png(50, 20, vpAg(960, 640)), true, {960, 640, 0, 0, 50, 20}},
        {"an offset alone places nothing", png(50, 20, oFFs(300, 410)), true, {50, 20, 0, 0, 50, 20}},
        {"after the pixels: not read", png(50, 20, "", vpAg(960, 640) + oFFs(1, 1)), true, {50, 20, 0, 0, 50, 20}},
        {"past the right edge", png(50, 20, vpAg(960, 640) + oFFs(911, 0)), false, {}},
        {"past the bottom edge", png(50, 20, vpAg(960, 640) + oFFs(0, 621)), false, {}},
        {"a negative offset", png(50, 20, vpAg(960, 640) + oFFs(0xffffffffu, 0)), false, {}},
        {"a canvas smaller than the pixels", png(50, 20, vpAg(40, 640)), false, {}},
        {"a canvas no picture has", png(50, 20, vpAg(16385, 640)), false, {}},
        {"an offset in micrometres", png(50, 20, vpAg(960, 640) + oFFs(3, 4, 1)), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PngLayout got;
        ASSERT_EQ(engine::readPngLayout(writeFile(dir, c.bytes), got), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.storedX, c.want.storedX);
        EXPECT_EQ(got.storedY, c.want.storedY);
        EXPECT_EQ(got.storedWidth, c.want.storedWidth);
        EXPECT_EQ(got.storedHeight, c.want.storedHeight);
        // Only a stored size that differs from the canvas counts as trimmed, so a picture with
        // just an offset does not.
        EXPECT_EQ(got.trimmed(), c.want.storedWidth != c.want.width || c.want.storedHeight != c.want.height);
    }
    removeTree(dir);
}

TEST(PngSize, TheLayoutListAnswersOnlyForAFileOfTheListedSize)
{
    const std::string dir = makeTempDir();
    const engine::PngLayout board{1200, 780, 0, 0, 1200, 780}, trimmed{960, 640, 300, 410, 50, 20};
    std::string text = engine::PngLayoutIndex::line("grp/board.png", 335633, board) +
                       engine::PngLayoutIndex::line("grp/a.png", 812, trimmed);
    // Lines a damaged or hand-edited list may have: each is left out, the rest still stand.
    text += "grp/short.png 100 960 640\n";
    // 950 + 50 = 1000 runs past the canvas width of 960.
    text += "grp/outside.png 100 960 640 950 0 50 20\n";
    text += "grp/trailing.png 100 1 1 0 0 1 1 x\n";
    // A file size of 0 is what spoils this line; its layout is the same valid one that z.png gets
    // below.
    text += "grp/empty.png 0 1 1 0 0 1 1\n";
    text += "\n";
    // A good line after the bad ones shows that loading goes on past them instead of stopping at
    // the first.
    text += engine::PngLayoutIndex::line("grp/z.png", 5, engine::PngLayout{1, 1, 0, 0, 1, 1});
    const std::string path = dir + engine::PngLayoutIndex::kFileName;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    engine::PngLayoutIndex index;
    ASSERT_TRUE(index.load(path));
    EXPECT_EQ(index.size(), 3u);
    engine::PngLayout got;
    ASSERT_TRUE(index.find("grp/a.png", 812, got));
    EXPECT_EQ(got.width, 960);
    EXPECT_EQ(got.storedX, 300);
    EXPECT_EQ(got.storedY, 410);
    EXPECT_EQ(got.storedWidth, 50);
    EXPECT_EQ(got.storedHeight, 20);
    EXPECT_TRUE(index.find("grp/board.png", 335633, got));
    EXPECT_EQ(got.height, 780);
    EXPECT_TRUE(index.find("grp/z.png", 5, got));
    const engine::PngLayout untouched{7, 7, 7, 7, 7, 7};
    // In turn: a listed name with a size one byte off, a name that was never listed, a name whose
    // line was left out, and a listed name cut short by one letter.
    for (const auto& miss : {std::make_pair("grp/a.png", 813LL), std::make_pair("grp/b.png", 812LL),
                             std::make_pair("grp/outside.png", 100LL), std::make_pair("grp/a.pn", 812LL)}) {
        got = untouched;
        EXPECT_FALSE(index.find(miss.first, miss.second, got)) << miss.first << " " << miss.second;
        EXPECT_EQ(got.width, 7);
    }
    EXPECT_FALSE(engine::PngLayoutIndex().load(dir + "none.txt"));
    removeTree(dir);
}

}  // namespace
