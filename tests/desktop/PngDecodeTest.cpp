// The quick PNG reader the SDL backend decodes the pack's pictures with: the same pixels as
// SDL_image for every row filter libpng writes, and a refusal for every file it does not take
// (which then goes the general way).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/desktop/PngDecode.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

// What writeWithLibpng is to write. The defaults make a kind the quick reader takes, and the
// refusal table fills the fields by position, so their order matters there.
struct Written {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    // A mask of filter bits: one bit forces that filter, several let libpng choose row by row.
    int filters = PNG_ALL_FILTERS;
    int interlace = PNG_INTERLACE_NONE;
    bool transparentKey = false;  // a tRNS chunk
};

// Pixels varied enough that every filter has work in every channel, alpha 0 among them.
uint8_t sample(int x, int y, int c)
{
    // Unsigned, so the multiplication wraps instead of overflowing; the shift below brings the
    // well mixed high bits down.
    uint32_t v = static_cast<uint32_t>(x * 73 + y * 151 + c * 29) * 2654435761u;
    v ^= v >> 13;
    // On every fourth diagonal the value rises evenly with x and ignores y: x 1, y 3, c 2 gives 9
    // + 80 = 89.
    if (((x + y) & 3) == 0) return static_cast<uint8_t>(x * 9 + c * 40);  // smooth runs too
    return static_cast<uint8_t>(v >> 7);
}

// The ASSERT and FAIL here leave only this function; the calling test runs on and has to notice by
// its own checks that the file is not as wanted.
void writeWithLibpng(const std::string& path, int w, int h, const Written& how)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call jumps back to this point with a value other than 0, so it
    // has to be set before the first call that writes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        FAIL() << "libpng could not write " << path;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), how.depth, how.colorType,
                 how.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, how.filters);
    // Small chunks: the pixel data spread over many IDATs.
    png_set_compression_buffer_size(png, 64);
    if (how.transparentKey) {
        // All zero, so the colour key is black. It must be set before png_write_info, which writes
        // the chunk.
        png_color_16 key{};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_colorp palette = nullptr;
    if (how.colorType == PNG_COLOR_TYPE_PALETTE) {
        static png_color colors[256];
        // All 256 entries are filled because sample may return any byte, and each one must be a
        // valid index.
        for (int i = 0; i < 256; ++i) colors[i] = png_color{static_cast<png_byte>(i), 0, static_cast<png_byte>(255 - i)};
        palette = colors;
        png_set_PLTE(png, info, palette, 256);
    }
    png_write_info(png, info);
    // Grey and palette pictures both have a single channel.
    const int channels = how.colorType == PNG_COLOR_TYPE_RGBA ? 4 : how.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const int bytes = how.depth / 8;
    // Rows are packed without padding. At 16 bits a channel takes two bytes, and the loop below
    // hands sample a byte number rather than a channel number.
    std::vector<png_byte> rows(static_cast<size_t>(w) * channels * bytes * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels * bytes; ++c)
                rows[(static_cast<size_t>(y) * w + x) * channels * bytes + c] = sample(x, y, c);
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y) pointers[y] = rows.data() + static_cast<size_t>(y) * w * channels * bytes;
    // Takes the whole picture at once and runs all the passes an interlaced file needs, so ADAM7
    // needs no code of its own.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// What SDL_image reads, converted to the backend's format.
std::vector<uint32_t> throughSdlImage(const std::string& path, int& w, int& h)
{
    // Stays empty when loading or converting fails, and w and h are then left as the caller set
    // them.
    std::vector<uint32_t> out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    w = s->w;
    h = s->h;
    for (int y = 0; y < s->h; ++y) {
        // Copied row by row, since a surface's pitch may be larger than its width times 4.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

// The rows the reader writes at the start of its buffer (filled with a pattern first: the
// raw rows it inflates there too must all be overwritten).
std::vector<uint32_t> throughQuickReader(const std::string& path, bool& decoded)
{
    desktop::PngFile f;
    decoded = false;
    // A file refused here gives no pixels at all. One refused by decode still gives whatever the
    // buffer holds, so callers must check decoded as well.
    if (!f.read(path)) return {};
    std::vector<uint8_t> buffer(f.bufferSize(), 0xa5);
    decoded = f.decode(buffer.data());
    std::vector<uint32_t> out(static_cast<size_t>(f.width()) * f.height());
    // Relies on the buffer holding at least width times height times 4 bytes, with the finished
    // rows at its start and no gaps between them.
    std::memcpy(out.data(), buffer.data(), out.size() * 4);
    return out;
}

// Read and decoded: what the backend takes this way.
bool takes(const std::string& path)
{
    // Does not tell a refusal by read from one by decode; a test that needs the difference calls
    // the two itself.
    desktop::PngFile f;
    if (!f.read(path)) return false;
    std::vector<uint8_t> buffer(f.bufferSize());
    return f.decode(buffer.data());
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anyone reads it back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

uint32_t be32(const std::string& s, size_t at)
{
    // Each char goes through uint8_t first: where char is signed, a byte such as 0xff would
    // otherwise spread ones over the higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

void putBe32(std::string& s, size_t at, uint32_t v)
{
    // Overwrites four bytes that must already be there, which is why callers append zeros before
    // calling it.
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The offset of the first chunk of a type (its length field), npos when there is none.
size_t findChunk(const std::string& png, const char* type)
{
    // Chunks start after the 8-byte signature, and each has 12 bytes besides its data: length,
    // type and CRC. IHDR at 8 holds 13 bytes, so the next chunk is at 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + be32(png, at))
        if (png.compare(at + 4, 4, type) == 0) return at;
    return std::string::npos;
}

void fixCrc(std::string& png, size_t chunk)
{
    // The length is read from the chunk itself, so it must be right before this is called. The CRC
    // covers type and data but not the length, and sits right after the data.
    const uint32_t length = be32(png, chunk);
    putBe32(png, chunk + 8 + length, SDL_crc32(0, png.data() + chunk + 4, length + 4));
}

TEST(PngDecode, GivesSdlImagesPixelsForEveryRowFilterBothChannelCountsAndOddSizes)
{
    const desktoptest::TempDir temp;
    const std::string& dir = temp.path;
    const struct {
        int filters;
        const char* name;
    } filters[] = {{PNG_FILTER_NONE, "none"}, {PNG_FILTER_SUB, "sub"},     {PNG_FILTER_UP, "up"},
                   {PNG_FILTER_AVG, "average"}, {PNG_FILTER_PAETH, "Paeth"}, {PNG_ALL_FILTERS, "mixed"}};
    // A width of 1 leaves no pixel to the left and a height of 1 no row above, the edges where the
    // predicting filters must count the missing neighbour as 0.
    const int sizes[][2] = {{1, 1}, {1, 6}, {7, 1}, {5, 3}, {37, 11}};
    for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA})
        for (const auto& f : filters)
            for (const auto& size : sizes) {
                SCOPED_TRACE(testing::Message() << (colorType == PNG_COLOR_TYPE_RGB ? "RGB " : "RGBA ") << f.name
                                                << ' ' << size[0] << 'x' << size[1]);
                const std::string path = dir + "p.png";
                Written how;
                how.colorType = colorType;
                how.filters = f.filters;
                writeWithLibpng(path, size[0], size[1], how);
                int w = 0, h = 0;
                const std::vector<uint32_t> want = throughSdlImage(path, w, h);
                // Without this, a file neither reader could load would compare as two equal empty
                // lists.
                ASSERT_EQ(static_cast<int>(want.size()), size[0] * size[1]);
                bool decoded = false;
                EXPECT_EQ(throughQuickReader(path, decoded), want);
                EXPECT_TRUE(decoded);
            }
}

TEST(PngDecode, TheLargestPictureOfThePackDecodesAsSdlImageReadsIt)
{
    // The board: three channels, every filter, hundreds of rows.
    const std::string path = std::string(TRADAVORO_ASSET_DIR) + "/grp/map_basepan.png";
    int w = 0, h = 0;
    const std::vector<uint32_t> want = throughSdlImage(path, w, h);
    // Also stops a failed load, which leaves both sizes at 0.
    ASSERT_GT(w * h, 500000) << path;
    bool decoded = false;
    EXPECT_TRUE(throughQuickReader(path, decoded) == want);
    EXPECT_TRUE(decoded);
}

TEST(PngDecode, RefusesWhatItDoesNotTakeAndDamagedFiles)
{
    const desktoptest::TempDir temp;
    const std::string& dir = temp.path;
    const std::string path = dir + "p.png";
    // Kinds left to the general reader.
    const struct {
        Written how;
        const char* what;
    } kinds[] = {
        {{PNG_COLOR_TYPE_PALETTE, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, false}, "palette"},
        {{PNG_COLOR_TYPE_GRAY, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, false}, "grey"},
        {{PNG_COLOR_TYPE_RGBA, 16, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, false}, "16 bits a channel"},
        {{PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, PNG_INTERLACE_ADAM7, false}, "interlaced"},
        {{PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, true}, "colour key"},
    };
    // Each kind has one trait the reader does not take; plain 8-bit RGB is taken, so in the last
    // it is the colour key that counts.
    for (const auto& k : kinds) {
        writeWithLibpng(path, 9, 7, k.how);
        EXPECT_FALSE(takes(path)) << k.what;
    }

    writeWithLibpng(path, 9, 7, Written());
    const std::string good = readBytes(path);
    // The unchanged file must be taken, or the refusals below would prove nothing.
    ASSERT_TRUE(takes(path));
    const size_t header = findChunk(good, "IHDR"), data = findChunk(good, "IDAT");
    ASSERT_NE(data, std::string::npos);

    // Each entry is a copy of the good file with one thing wrong. The one cut short loses the 12
    // bytes of IEND and 8 of the chunk before it.
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"not a PNG", "GIF89a" + good.substr(6)},
        {"a damaged header", [&] {
             std::string b = good;
             // The lowest byte of the big-endian width: 9 becomes 8.
             b[header + 8 + 3] ^= 1;  // width, CRC not updated
             return b;
         }()},
        {"a damaged pixel chunk", [&] {
             std::string b = good;
             b[data + 8] ^= 0x40;
             return b;
         }()},
        {"cut short", good.substr(0, good.size() - 20)},
        {"an unknown critical chunk", [&] {
             std::string b = good;
             // The length is given because the text starts with a zero byte, which would otherwise
             // end it at once.
             std::string extra("\0\0\0\0ZZZZ\0\0\0\0", 12);
             b.insert(data, extra);
             // The new chunk now starts where IDAT did. With its CRC right, only its type is left
             // to refuse.
             fixCrc(b, data);
             return b;
         }()},
    };
    for (const auto& r : refused) {
        writeBytes(path, r.bytes);
        EXPECT_FALSE(takes(path)) << r.what;
    }
    EXPECT_FALSE(takes(dir + "missing.png"));

    // Chunks in order but the pixels wrong.
    const auto decodes = [&](const std::string& bytes) {
        writeBytes(path, bytes);
        return takes(path);
    };
    std::string taller = good;
    // The height follows the 4-byte width. A row is 1 filter byte and 9 x 4 bytes, 37 in all, so 8
    // rows need 296 bytes where the data holds 259.
    putBe32(taller, header + 12, 8);  // one row more than the data holds
    fixCrc(taller, header);
    EXPECT_FALSE(decodes(taller)) << "too little pixel data";
    std::string shorter = good;
    putBe32(shorter, header + 12, 6);
    // With the CRC made right again, the header passes and only the amount of pixel data is wrong:
    // 6 rows use 222 of the 259 bytes.
    fixCrc(shorter, header);
    EXPECT_FALSE(decodes(shorter)) << "too much pixel data";
    EXPECT_TRUE(decodes(good));
}

TEST(PngDecode, ARowWithAnUnknownFilterIsRefused)
{
    // Written by hand: one row of 2 RGB pixels with filter type 5, which does not exist.
    const desktoptest::TempDir temp;
    const std::string& dir = temp.path;
    const std::string path = dir + "p.png";
    Written rgb;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    rgb.filters = PNG_FILTER_NONE;
    // Only the signature, IHDR and IEND of this file are kept; its pixel data is replaced below.
    writeWithLibpng(path, 2, 1, rgb);
    std::string bytes = readBytes(path);
    // Stored deflate block: zlib header, final stored block of 7 bytes, then the Adler-32.
    const unsigned char row[7] = {5, 1, 2, 3, 4, 5, 6};
    std::string z("\x78\x01\x01\x07\x00\xf8\xff", 7);
    z.append(reinterpret_cast<const char*>(row), 7);
    // Adler-32 keeps two sums modulo 65521, a from 1 and b from 0. For this row they end at 27 and
    // 98, giving 0x0062001b.
    uint32_t a = 1, b = 0;
    for (unsigned char c : row) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    z.append(4, '\0');
    putBe32(z, z.size() - 4, b << 16 | a);
    // One IDAT in place of libpng's.
    std::string out = bytes.substr(0, findChunk(bytes, "IDAT"));
    // Room for the length, filled in next; the four zeros at the end are room for the CRC.
    std::string idat(4, '\0');
    putBe32(idat, 0, static_cast<uint32_t>(z.size()));
    idat += "IDAT" + z + std::string(4, '\0');
    const size_t at = out.size();
    out += idat;
    // Last, because the CRC covers the finished data, Adler-32 included.
    fixCrc(out, at);
    out += bytes.substr(findChunk(bytes, "IEND"));
    writeBytes(path, out);

    desktop::PngFile f;
    // The chunks and their CRCs are right, so read must accept the file; the filter byte is met
    // only in decode.
    ASSERT_TRUE(f.read(path));
    std::vector<uint8_t> buffer(f.bufferSize());
    EXPECT_FALSE(f.decode(buffer.data()));
    // The same row with filter 0 decodes: the stream itself is sound.
    out[at + 8 + 7] = 0;
    // The changed filter byte changes the checksum too: the sums are now 22 and 63.
    uint32_t a0 = 1, b0 = 0;
    for (unsigned char c : {0, 1, 2, 3, 4, 5, 6}) {
        a0 = (a0 + c) % 65521;
        b0 = (b0 + a0) % 65521;
    }
    // The Adler-32 is the last four bytes of the chunk's data, and must be in place before the CRC
    // is taken.
    putBe32(out, at + 8 + z.size() - 4, b0 << 16 | a0);
    fixCrc(out, at);
    writeBytes(path, out);
    ASSERT_TRUE(f.read(path));
    buffer.assign(f.bufferSize(), 0);
    ASSERT_TRUE(f.decode(buffer.data()));
    uint32_t pixels[2];
    std::memcpy(pixels, buffer.data(), sizeof pixels);
    // RGB has no alpha, so the reader fills in 0xff; the row's bytes 1, 2, 3 become red, green and
    // blue.
    EXPECT_EQ(pixels[0], 0xff010203u);
    EXPECT_EQ(pixels[1], 0xff040506u);
}

}  // namespace
