/*
 * Learns a PNG's canvas size and the place of its stored box from the chunks ahead of the pixel
 * data, and keeps a list of such layouts loaded from text. The chunk walk writes its result only
 * once the bounds have passed, so a caller's values survive a failure. The list must be loaded
 * before it is searched: loading sorts the entries by name, which the binary search relies on. Its
 * lines are written with the fields in the order the loader scans them.
 */
#include "engine/PngSize.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Big-endian, unsigned: a hostile header's top bit must not shift into the sign.
uint32_t readBigEndian(const unsigned char* b)
{
    // The bytes 0, 0, 1, 44 give 256 + 44 = 300.
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]);
}

constexpr uint32_t kMaxSide = 16384;
// Chunks looked at before the pixel data; the pack writes its two right after the header.
constexpr int kMaxChunks = 32;

bool sideOk(uint32_t v) { return v >= 1 && v <= kMaxSide; }

// Owns the descriptor and closes it on every return; a copy would close it twice.
struct File {
    int fd;
    ~File()
    {
        if (fd >= 0) close(fd);
    }
    // Fills all n bytes or fails: a read may return fewer than asked, and end of file counts as
    // failure.
    bool readAt(long offset, unsigned char* out, size_t n) const
    {
        size_t got = 0;
        while (got < n) {
            const ssize_t r = pread(fd, out + got, n - got, offset + static_cast<long>(got));
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
};

}  // namespace

bool readPngLayout(const std::string& path, PngLayout& layout)
{
    const File f{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return false;
    // One read holds the signature, the header and the pack's chunks after it.
    unsigned char b[128];
    const ssize_t n = pread(f.fd, b, sizeof b, 0);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the signature (8), then length (4), type (4), data (13) and CRC (4) of the
    // header chunk. A failed read, n = -1, stops here too.
    if (n < 33 || std::memcmp(b, sig, 8) != 0 || readBigEndian(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = readBigEndian(b + 16), h = readBigEndian(b + 20);
    if (!sideOk(w) || !sideOk(h)) return false;
    uint32_t canvasW = w, canvasH = h, x = 0, y = 0;
    bool canvas = false;
    long at = 33;  // after the header's CRC
    for (int i = 0; i < kMaxChunks; ++i) {
        unsigned char head[17];  // length, type and up to 9 bytes of data
        // With n = 128 a chunk at 111 is still taken from b (111 + 17 = 128), one at 112 from the
        // file. Only 8 bytes are read at first, as a short last chunk has no 17.
        const unsigned char* c = at + 17 <= n ? b + at : head;
        if (c == head && !f.readAt(at, head, 8)) break;
        const uint32_t length = readBigEndian(c);
        if (std::memcmp(c + 4, "IDAT", 4) == 0 || std::memcmp(c + 4, "IEND", 4) == 0) break;
        const bool vpAg = std::memcmp(c + 4, "vpAg", 4) == 0, oFFs = std::memcmp(c + 4, "oFFs", 4) == 0;
        if ((vpAg || oFFs) && length == 9) {
            if (c == head && !f.readAt(at + 8, head + 8, 9)) return false;
            if (c[16] != 0) return false;  // a unit other than pixels
            const uint32_t a = readBigEndian(c + 8), d = readBigEndian(c + 12);
            if (vpAg) {
                canvasW = a;
                canvasH = d;
                canvas = true;
            } else {
                x = a;
                y = d;
            }
        }
        if (length > 0x7fffffffu) return false;
        // Length, type and CRC take 12 bytes: a 9-byte chunk at 33 puts the next at 54.
        at += 12 + static_cast<long>(length);
    }
    // An offset alone places nothing: the canvas is what the file stores.
    if (!canvas) x = y = 0;
    // The sides are compared before the unsigned subtractions, which would otherwise wrap. A 60
    // wide box on a 100 wide canvas may start at 0 to 40; a negative offset reads as a huge number
    // and fails.
    if (!sideOk(canvasW) || !sideOk(canvasH) || w > canvasW || h > canvasH || x > canvasW - w || y > canvasH - h)
        return false;
    layout.width = static_cast<int>(canvasW);
    layout.height = static_cast<int>(canvasH);
    layout.storedX = static_cast<int>(x);
    layout.storedY = static_cast<int>(y);
    layout.storedWidth = static_cast<int>(w);
    layout.storedHeight = static_cast<int>(h);
    return true;
}

bool readPngSize(const std::string& path, int& width, int& height)
{
    PngLayout layout;
    if (!readPngLayout(path, layout)) return false;
    width = layout.width;
    height = layout.height;
    return true;
}

bool PngLayoutIndex::load(const std::string& path)
{
    // Cleared before the open, so a failed load leaves an empty index.
    entries_.clear();
    const File f{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return false;
    std::string text;
    char buf[16384];
    for (ssize_t n; (n = read(f.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    entries_.reserve(text.size() / 40);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string lineText = text.substr(at, end - at);
        at = end + 1;
        char name[512];
        long long size = 0;
        int v[6];
        int used = 0;
        // %n is not counted in the 8, and used must reach the line's end, so trailing text drops
        // the line.
        if (std::sscanf(lineText.c_str(), "%511s %lld %d %d %d %d %d %d%n", name, &size, &v[0], &v[1], &v[2], &v[3],
                        &v[4], &v[5], &used) != 8 ||
            static_cast<size_t>(used) != lineText.size())
            continue;
        const PngLayout l{v[0], v[1], v[2], v[3], v[4], v[5]};
        // The same bounds the header reader holds a file to.
        const auto side = [](int s) { return s >= 1 && s <= static_cast<int>(kMaxSide); };
        // A stored width of 60 on a width of 50 gives a limit of -10, which no storedX from 0 up
        // can meet.
        if (size <= 0 || !side(l.width) || !side(l.height) || !side(l.storedWidth) || !side(l.storedHeight) ||
            l.storedX < 0 || l.storedY < 0 || l.storedX > l.width - l.storedWidth || l.storedY > l.height - l.storedHeight)
            continue;
        entries_.emplace_back(name, Entry{size, l});
    }
    // Stable, so of equal names the first listed comes first, the one find compares.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

bool PngLayoutIndex::find(std::string_view name, long long fileSize, PngLayout& layout) const
{
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const auto& e, std::string_view n) { return std::string_view(e.first) < n; });
    if (it == entries_.end() || it->first != name || it->second.fileSize != fileSize) return false;
    layout = it->second.layout;
    return true;
}

std::string PngLayoutIndex::line(const std::string& name, long long fileSize, const PngLayout& l)
{
    char buf[128];
    // The numbers need at most 95 bytes with the terminator; the name is joined outside buf, so
    // its length does not matter.
    std::snprintf(buf, sizeof buf, " %lld %d %d %d %d %d %d\n", fileSize, l.width, l.height, l.storedX, l.storedY,
                  l.storedWidth, l.storedHeight);
    return name + buf;
}

}  // namespace engine
