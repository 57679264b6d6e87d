#include "host/desktop/PngDecode.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {

namespace {

uint32_t bigEndian(const unsigned char* b)
{
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 |
           static_cast<uint32_t>(b[3]);
}

constexpr uint32_t kMaxSide = 16384;
constexpr off_t kMaxFile = 64 << 20;

#if defined(__SSE2__)
// The Paeth filter a pixel at a time, its channels side by side in 16-bit lanes: each pixel
// waits for its left neighbour, so a byte at a time leaves the channels' work in a chain.
template <int Bpp>
void unPaeth(unsigned char* row, const unsigned char* up, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    // Four bytes even for three channels: the buffer has room past its last row, and the
    // fourth lane is never stored.
    const auto load = [&](const unsigned char* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
    };
    const auto abs16 = [](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); };
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < n; i += Bpp) {
        const __m128i b = load(up + i);
        const __m128i pas = _mm_sub_epi16(b, c), pbs = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(pas), pb = abs16(pbs), pc = abs16(_mm_add_epi16(pas, pbs));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i useC = _mm_cmpgt_epi16(pb, pc);
        const __m128i bc = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
        const __m128i pred = _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a));
        const __m128i x = load(row + i);
        a = _mm_and_si128(_mm_add_epi16(x, pred), _mm_set1_epi16(0xff));
        const int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(a, zero));
        std::memcpy(row + i, &out, Bpp);
        c = b;
    }
}
#endif

// Row filters, undone in place; `up` is the row above, already undone (nullptr on the first
// row, where it counts as zeros).
template <int Bpp>
bool unfilterRow(int type, unsigned char* row, const unsigned char* up, size_t n)
{
    switch (type) {
    case 0:
        return true;
    case 1:
        for (size_t i = Bpp; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - Bpp]);
        return true;
    case 2:
        if (up)
            for (size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + up[i]);
        return true;
    case 3:
        if (!up) {
            for (size_t i = Bpp; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + (row[i - Bpp] >> 1));
            return true;
        }
        for (size_t i = 0; i < Bpp; ++i) row[i] = static_cast<unsigned char>(row[i] + (up[i] >> 1));
        for (size_t i = Bpp; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + ((row[i - Bpp] + up[i]) >> 1));
        return true;
    case 4:
        // With no row above the predictor is always the left neighbour: the Sub filter.
        if (!up) return unfilterRow<Bpp>(1, row, up, n);
#if defined(__SSE2__)
        unPaeth<Bpp>(row, up, n);
        return true;
#endif
        for (size_t i = 0; i < Bpp; ++i) row[i] = static_cast<unsigned char>(row[i] + up[i]);
        for (size_t i = Bpp; i < n; ++i) {
            const int a = row[i - Bpp], b = up[i], c = up[i - Bpp];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            row[i] = static_cast<unsigned char>(row[i] + pred);
        }
        return true;
    default:
        return false;
    }
}

// `out` may lie up to a row before `row` in the same buffer: each pixel is read before the
// one ahead of it is written.
void toArgb(const unsigned char* row, int channels, int width, unsigned char* out)
{
    if (channels == 4) {
        for (int x = 0; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);  // R G B A in memory
            v = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
            std::memcpy(out + 4 * x, &v, 4);
        }
        return;
    }
    // A pixel read as four bytes (R G B and the next one's R): the buffer has bytes to spare
    // after its last row.
    for (int x = 0; x < width; ++x) {
        uint32_t v;
        std::memcpy(&v, row + 3 * x, 4);
        v = 0xff000000u | (v & 0xff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
        std::memcpy(out + 4 * x, &v, 4);
    }
}

constexpr size_t kSpare = 4;

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

PngFile::~PngFile()
{
    if (fd_ >= 0) close(fd_);
}

bool PngFile::read(const std::string& path)
{
    width_ = height_ = channels_ = 0;
    fileSize_ = 0;
    if (fd_ >= 0) close(fd_);
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st;
    unsigned char b[33];
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 8 + 25 + 12 || st.st_size > kMaxFile ||
        pread(fd_, b, sizeof b, 0) != static_cast<ssize_t>(sizeof b) || std::memcmp(b, sig, 8) != 0 ||
        bigEndian(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    const unsigned char* h = b + 16;
    const uint32_t w = bigEndian(h), ht = bigEndian(h + 4);
    // 8 bits per channel, RGB (2) or RGBA (6), deflate, the standard filters, no interlace.
    if (w < 1 || w > kMaxSide || ht < 1 || ht > kMaxSide || h[8] != 8 || (h[9] != 2 && h[9] != 6) || h[10] != 0 ||
        h[11] != 0 || h[12] != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(ht);
    channels_ = h[9] == 6 ? 4 : 3;
    fileSize_ = static_cast<size_t>(st.st_size);
    return true;
}

size_t PngFile::pixelRoom() const
{
    const size_t rows = static_cast<size_t>(height_);
    const size_t raw = (static_cast<size_t>(width_) * channels_ + 1) * rows;
    return std::max(raw, static_cast<size_t>(width_) * 4 * rows) + kSpare;
}

size_t PngFile::bufferSize() const { return pixelRoom() + fileSize_; }

// The file's chunks, read into `b`: false unless every chunk that shapes the pixels is sound
// and of a kind taken here. The pixel data is joined where it lies, over the headers of the
// chunks it spans (they have been checked by then), at `data`.
bool PngFile::joinChunks(unsigned char* b, std::pair<size_t, size_t>& data) const
{
    const size_t size = fileSize_;
    data = {0, 0};
    bool ended = false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = bigEndian(b + at);
        if (length > size - at - 12) return false;
        const unsigned char* type = b + at + 4;
        const bool critical = (type[0] & 0x20) == 0;
        // Damage in a chunk that shapes the pixels is an error, as libpng makes it.
        if (critical && libdeflate_crc32(0, type, length + 4) != bigEndian(type + 4 + length)) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (data.first == 0) data.first = at + 8;
            std::memmove(b + data.first + data.second, type + 4, length);
            data.second += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return false;  // a colour key: not taken here
        } else if (critical && std::memcmp(type, "IHDR", 4) != 0 && std::memcmp(type, "PLTE", 4) != 0) {
            return false;  // a critical chunk nobody knows
        }
        at += 12 + length;
    }
    return ended && data.second > 0;
}

// The file goes in the buffer's last bytes, the stream is inflated just ahead of it, and each
// row, once its filter is undone and the next row's too (which reads it), is written out from
// the buffer's start: four bytes a pixel never overtake the raw rows still to be read (those
// hold three or four bytes a pixel, and one more a row), so a picture needs nothing beyond
// its own buffer.
bool PngFile::decode(uint8_t* buffer)
{
    if (fd_ < 0 || !channels_) return false;
    unsigned char* file = buffer + pixelRoom();
    size_t got = 0;
    while (got < fileSize_) {
        const ssize_t r = pread(fd_, file + got, fileSize_ - got, static_cast<off_t>(got));
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd_);
    fd_ = -1;
    std::pair<size_t, size_t> data;
    if (got != fileSize_ || !joinChunks(file, data)) return false;
    const size_t stride = static_cast<size_t>(width_) * channels_;
    const size_t rawSize = (stride + 1) * static_cast<size_t>(height_);
    unsigned char* raw = buffer + (pixelRoom() - kSpare - rawSize);
    // One a thread, kept: a decode then calls malloc for nothing.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> z(libdeflate_alloc_decompressor());
    if (!z) return false;
    size_t inflated = 0;
    if (libdeflate_zlib_decompress(z.get(), file + data.first, data.second, raw, rawSize, &inflated) !=
            LIBDEFLATE_SUCCESS ||
        inflated != rawSize)
        return false;
    const auto rowAt = [&](int y) { return raw + static_cast<size_t>(y) * (stride + 1) + 1; };
    const auto out = [&](int y) { return buffer + static_cast<size_t>(y) * width_ * 4; };
    for (int y = 0; y < height_; ++y) {
        unsigned char* row = rowAt(y);
        const unsigned char* up = y ? rowAt(y - 1) : nullptr;
        const bool ok = channels_ == 4 ? unfilterRow<4>(row[-1], row, up, stride) : unfilterRow<3>(row[-1], row, up, stride);
        if (!ok) return false;
        if (y) toArgb(rowAt(y - 1), channels_, width_, out(y - 1));
    }
    toArgb(rowAt(height_ - 1), channels_, width_, out(height_ - 1));
    return true;
}

}  // namespace desktop
