// SDL2 backend of the desktop host.
//
// Sections:
//   1. Paths: writable directory, asset and font look-up
//   2. Set-up and tear-down, the view
//   3. Pictures and drawing
//   4. Labels
//   5. Frame end: capture, screenshots, present
//   6. Events: touches, window, keys
//   7. Audio
//   8. Message box, caches
#include "host/desktop/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/PngSize.h"
#include "host/desktop/EglOffscreen.h"
#include "host/desktop/PngDecode.h"
#include "host/gles/GlesBackend.h"

namespace engine {

// One SDL texture of a picture.
struct PictureTexture {
    SDL_Texture* texture = nullptr;
    SDL_Rect box{0, 0, 0, 0};  // the part of the picture it holds, in picture pixels
    bool made = false;         // tried (texture may still be nullptr)
    std::uint64_t stamp = 0;   // names its pixels (see DrawnCopy)
};

// Rows of ARGB8888 pixels.
struct PixelRows {
    uint8_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
};

// The stored pixels of a picture file as decoded, with what drawing needs to know of them.
struct DecodedPixels {
    PixelRows rows;                  // pixels nullptr: the file did not decode
    SDL_Surface* surface = nullptr;  // holding them, for a file SDL_image read
    bool pooled = false;             // in one of the kept blocks, else from malloc
    bool opaque = false;             // no see-through pixel
    SDL_Rect box{0, 0, 0, 0};        // round the visible pixels, in stored pixels (w = 0: none)
};

// A picture; the engine only sees it as an opaque BackendTexture pointer. Its pixels are
// decoded at its first draw. Drawn 1:1 at whole pixels it comes from `trimmed`, which holds
// only the box around its visible pixels, or from `mirrored`, the same box of the picture
// mirrored once; scaled, shifted by a fraction of a pixel or upside down it is drawn
// `whole`, as SDL would draw the file. Each texture is made when first needed. A file the
// pack trimmed stores only a part of the canvas (`stored`); the rest is fully transparent.
struct SdlPicture {
    enum Kind { Trimmed, Whole, Mirrored };
    std::string name;  // as the game asks for it
    std::string path;
    int width = 0;  // the canvas
    int height = 0;
    SDL_Rect stored{0, 0, 0, 0};  // where the file's pixels sit on the canvas
    bool decoded = false;  // box and opaque are known
    bool broken = false;
    bool opaque = false;   // no see-through pixel: copied, unless faded
    SDL_Rect box{0, 0, 0, 0};  // round the visible pixels, canvas pixels
    PictureTexture textures[3];
    DecodedPixels ready;  // decoded ahead of its first texture (a deferred frame)
    bool queued = false;  // to be decoded before the deferred frame is drawn
};

// A picture's part scaled once to a size it is drawn at (see drawScaledCopy).
struct SdlBackend::ScaledCopy {
    SdlPicture* picture;
    SDL_Rect source;
    int width, height;
    PictureTexture texture;
};

namespace {

constexpr int kMissingPictureSize = 64;
// Threads that decode a frame's new pictures: the largest (the board) on one, the rest on the
// other in its shadow. More hold more decoded pictures at once for little gain.
constexpr size_t kDecodeHelpers = 2;
// Textures let go of kept for new pictures of their size (see SdlBackend::freeTextures_).
constexpr size_t kFreeTextureBytes = 8 << 20;
// Only textures of at most 128 kilobytes are kept: the heap holds on to such blocks after
// a free anyway, where larger ones are mapped and unmapped whole (see the host's
// mallopt), so keeping those would hold memory a free gives back.
constexpr size_t kFreeTextureLargest = 128 * 1024;
constexpr size_t kFreeTextures = 512;
// Room kept for the scaled copies of pictures (a zoom makes one for each size it shows).
constexpr size_t kScaledCopies = 256;
constexpr const char* kAudioExtensions[] = {".wav", ".ogg", ".mp3"};

SdlPicture* picture(BackendTexture* t) { return reinterpret_cast<SdlPicture*>(t); }

// Unique over the process: a texture made at the address of a freed one gets a new stamp.
// Game thread only.
std::uint64_t newStamp()
{
    static std::uint64_t stamps = 0;
    return ++stamps;
}

// A library opened at its first use and kept open. SDL_mixer and SDL_image with their codecs
// are a good part of the libraries a start maps and links, and an offscreen run seldom wants
// them: a sound only with --audio, SDL_image only for a screenshot or an unusual file.
class LateLibrary {
public:
    LateLibrary(std::initializer_list<const char*> files, const char* name) : name_(name)
    {
        for (const char* file : files)
            if ((handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL))) return;
        const char* why = dlerror();
        error_ = std::string("cannot load ") + name + ": " + (why ? why : "not found");
    }
    // Empty once every function is there.
    const std::string& error() const { return error_; }

protected:
    template <class Fn>
    void bind(Fn& fn, const char* symbol)
    {
        fn = handle_ ? reinterpret_cast<Fn>(dlsym(handle_, symbol)) : nullptr;
        if (!fn && error_.empty()) error_ = name_ + " has no " + symbol;
    }

private:
    std::string name_;
    void* handle_ = nullptr;
    std::string error_;
};

struct Mixer : LateLibrary {
    decltype(&::Mix_Init) init = nullptr;
    decltype(&::Mix_Quit) quit = nullptr;
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) playChannel = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_LoadMUS) loadMusic = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;

    Mixer() : LateLibrary({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, "SDL_mixer")
    {
        bind(init, "Mix_Init");
        bind(quit, "Mix_Quit");
        bind(openAudio, "Mix_OpenAudio");
        bind(closeAudio, "Mix_CloseAudio");
        bind(allocateChannels, "Mix_AllocateChannels");
        bind(loadWav, "Mix_LoadWAV_RW");
        bind(freeChunk, "Mix_FreeChunk");
        bind(playChannel, "Mix_PlayChannelTimed");
        bind(haltChannel, "Mix_HaltChannel");
        bind(loadMusic, "Mix_LoadMUS");
        bind(freeMusic, "Mix_FreeMusic");
        bind(playMusic, "Mix_PlayMusic");
        bind(haltMusic, "Mix_HaltMusic");
        bind(pauseMusic, "Mix_PauseMusic");
        bind(resumeMusic, "Mix_ResumeMusic");
    }
};

const Mixer& mixer()
{
    static const Mixer m;
    return m;
}

struct Image : LateLibrary {
    decltype(&::IMG_Load) load = nullptr;
    decltype(&::IMG_SavePNG) savePng = nullptr;

    Image() : LateLibrary({"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, "SDL_image")
    {
        decltype(&::IMG_Init) init = nullptr;
        bind(init, "IMG_Init");
        bind(load, "IMG_Load");
        bind(savePng, "IMG_SavePNG");
        // Once, here, before any thread decodes with it; it stays set up as long as it is loaded.
        if (error().empty()) init(IMG_INIT_PNG);
    }
};

const Image& image()
{
    static const Image i;
    return i;
}

// fontconfig (with its XML parser) is only asked when Liberation Sans is not where
// distributions put it.
struct Fontconfig : LateLibrary {
    decltype(&::FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&::FcNameParse) nameParse = nullptr;
    decltype(&::FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&::FcFontMatch) fontMatch = nullptr;
    decltype(&::FcPatternGetString) patternGetString = nullptr;
    decltype(&::FcPatternDestroy) patternDestroy = nullptr;
    decltype(&::FcConfigDestroy) configDestroy = nullptr;

    Fontconfig() : LateLibrary({"libfontconfig.so.1", "libfontconfig.so"}, "fontconfig")
    {
        bind(initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
        bind(nameParse, "FcNameParse");
        bind(configSubstitute, "FcConfigSubstitute");
        bind(defaultSubstitute, "FcDefaultSubstitute");
        bind(fontMatch, "FcFontMatch");
        bind(patternGetString, "FcPatternGetString");
        bind(patternDestroy, "FcPatternDestroy");
        bind(configDestroy, "FcConfigDestroy");
    }
};

const Fontconfig& fontconfig()
{
    static const Fontconfig f;
    return f;
}

bool isFile(const std::string& path, long long* bytes = nullptr)
{
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (bytes) *bytes = static_cast<long long>(st.st_size);
    return true;
}

bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng's and zlib's memory for one decode at a time, from a block each decoding thread
// keeps: once the block is there a picture decodes with no call to malloc but its pixels'.
// What does not fit comes from malloc.
class DecodeArena {
public:
    ~DecodeArena() { std::free(block_); }
    void reset() { used_ = 0; }
    void* take(size_t n)
    {
        n = (n + 15) & ~size_t{15};
        if (!block_) block_ = static_cast<uint8_t*>(std::malloc(kSize));
        if (block_ && n <= kSize - used_) {
            void* p = block_ + used_;
            used_ += n;
            return p;
        }
        return std::malloc(n);
    }
    void give(void* p)
    {
        if (!(block_ && p >= block_ && p < block_ + kSize)) std::free(p);
    }

private:
    // zlib's window and state and two rows of the widest picture, with room to spare.
    static constexpr size_t kSize = 96 * 1024;
    uint8_t* block_ = nullptr;
    size_t used_ = 0;
};

thread_local DecodeArena decodeArena;

png_voidp arenaTake(png_structp png, png_alloc_size_t n) { return static_cast<DecodeArena*>(png_get_mem_ptr(png))->take(n); }
void arenaGive(png_structp png, png_voidp p) { static_cast<DecodeArena*>(png_get_mem_ptr(png))->give(p); }

// The file read through a buffer on the stack rather than a FILE, which allocates.
struct PngFile {
    int fd;
    size_t at = 0, held = 0;
    uint8_t buffer[16384];
};

void readPngFile(png_structp png, png_bytep out, size_t n)
{
    auto* f = static_cast<PngFile*>(png_get_io_ptr(png));
    while (n) {
        if (f->at == f->held) {
            const ssize_t got = read(f->fd, f->buffer, sizeof f->buffer);
            if (got <= 0) png_error(png, "unexpected end of file");
            f->at = 0;
            f->held = static_cast<size_t>(got);
        }
        const size_t k = std::min(n, f->held - f->at);
        std::memcpy(out, f->buffer + f->at, k);
        f->at += k;
        out += k;
        n -= k;
    }
}

// An 8-bit RGB or RGBA PNG (every picture of the pack) read by libpng straight into ARGB8888,
// the bytes SDL_image's decode converted would give, into the rows make(w, h, bytes) hands
// back (w * 4 bytes apart, with room for `bytes`); false for any other file, which SDL_image
// then reads, or when make gives nothing (what it gave is the caller's either way). Its own
// decoder state per call: safe on any thread.
template <class Make>
bool decodePng(const std::string& path, Make&& make)
{
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
    // The pack's pictures go the quick way; anything it refuses, libpng reads. The quick
    // reader inflates into the rows' own memory, a little more of it than the rows.
    desktop::PngFile quick;
    if (quick.read(path)) {
        uint8_t* rows = make(quick.width(), quick.height(), quick.bufferSize());
        return rows && quick.decode(rows);
    }
    PngFile f;
    f.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) return false;
    decodeArena.reset();
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, nullptr, &decodeArena,
                                               arenaTake, arenaGive);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
        close(f.fd);
        return false;
    }
    png_set_read_fn(png, &f, readPngFile);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
    if (depth != 8 || interlace != PNG_INTERLACE_NONE || (color != PNG_COLOR_TYPE_RGBA && color != PNG_COLOR_TYPE_RGB) ||
        png_get_valid(png, info, PNG_INFO_tRNS))
        png_longjmp(png, 1);
    png_set_bgr(png);
    if (color == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    uint8_t* rows = make(static_cast<int>(w), static_cast<int>(h), static_cast<size_t>(w) * h * 4);
    if (!rows) png_longjmp(png, 1);
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, rows + static_cast<size_t>(y) * w * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    close(f.fd);
    return true;
}

// Any other picture file, through SDL_image.
SDL_Surface* decodeOther(const std::string& path)
{
    if (!image().error().empty()) return nullptr;
    SDL_Surface* loaded = image().load(path.c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    return s;
}

// Room for decoded pixels, taken on a decoding thread and given back on the renderer's once
// the texture is made: two blocks are kept for the pictures most are (128 kilobytes at
// most), larger ones and a third at once come from malloc.
class PixelBlocks {
public:
    ~PixelBlocks()
    {
        for (Block& b : blocks_) std::free(b.data);
    }
    uint8_t* take(size_t n, bool& pooled)
    {
        pooled = false;
        if (n <= kBlockBytes) {
            std::lock_guard<std::mutex> lock(m_);
            for (Block& b : blocks_) {
                if (b.used) continue;
                if (!b.data) b.data = static_cast<uint8_t*>(std::malloc(kBlockBytes));
                if (!b.data) break;
                b.used = true;
                pooled = true;
                return b.data;
            }
        }
        return static_cast<uint8_t*>(std::malloc(n));
    }
    void give(const uint8_t* p)
    {
        std::lock_guard<std::mutex> lock(m_);
        for (Block& b : blocks_)
            if (b.data == p) b.used = false;
    }

private:
    static constexpr size_t kBlockBytes = 128 * 1024;
    struct Block {
        uint8_t* data = nullptr;
        bool used = false;
    };
    std::mutex m_;
    Block blocks_[2];
};

PixelBlocks& pixelBlocks()
{
    static PixelBlocks blocks;
    return blocks;
}

PixelRows rowsOf(SDL_Surface* s) { return PixelRows{static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch}; }

const uint32_t* rowOf(const PixelRows& s, int y)
{
    return reinterpret_cast<const uint32_t*>(s.pixels + static_cast<size_t>(y) * s.pitch);
}

// Pictures without a single see-through pixel (the board) are copied instead of blended.
bool isOpaque(const PixelRows& s)
{
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* row = rowOf(s, y);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// The smallest rectangle holding every pixel that is not fully transparent (w = 0: none).
SDL_Rect visibleBox(const PixelRows& s)
{
    int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* row = rowOf(s, y);
        int first = 0;
        while (first < s.w && (row[first] >> 24) == 0) ++first;
        if (first == s.w) continue;
        int last = s.w - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void mirrorRows(const PixelRows& s)
{
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s.pixels + static_cast<size_t>(y) * s.pitch);
        std::reverse(row, row + s.w);
    }
}

void freePixels(DecodedPixels& d)
{
    if (d.surface) SDL_FreeSurface(d.surface);
    else if (d.pooled) pixelBlocks().give(d.rows.pixels);
    else std::free(d.rows.pixels);
    d = DecodedPixels();
}

// Decodes a picture file with what drawing needs to know of it. Touches no renderer, so it
// may run on any thread.
DecodedPixels decodePixels(const std::string& path)
{
    DecodedPixels d;
    const bool png = decodePng(path, [&d](int w, int h, size_t bytes) {
        d.rows = PixelRows{pixelBlocks().take(bytes, d.pooled), w, h, w * 4};
        return d.rows.pixels;
    });
    if (!png) {
        freePixels(d);
        d.surface = decodeOther(path);
        if (!d.surface) return d;
        d.rows = rowsOf(d.surface);
    }
    d.opaque = isOpaque(d.rows);
    d.box = d.opaque ? SDL_Rect{0, 0, d.rows.w, d.rows.h} : visibleBox(d.rows);
    return d;
}

size_t textureBytes(int width, int height) { return static_cast<size_t>(width) * height * 4; }

// The pixels `from` of s into t (a texture of from's size), as SDL_UpdateTexture would put
// them; false when the texture will not take them.
bool fillTexture(SDL_Texture* t, const PixelRows& s, const SDL_Rect& from)
{
    const uint8_t* pixels = s.pixels + static_cast<size_t>(from.y) * s.pitch + from.x * 4;
    return SDL_UpdateTexture(t, nullptr, pixels, s.pitch) == 0;
}

// The canvas as the untrimmed file holds it into t (a texture of the canvas's size):
// transparent round the stored pixels s.
bool fillCanvas(SDL_Texture* t, const SdlPicture& p, const PixelRows& s)
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    auto* rows = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < p.height; ++y) std::memset(rows + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(p.width) * 4);
    for (int y = 0; y < s.h; ++y)
        std::memcpy(rows + static_cast<size_t>(p.stored.y + y) * pitch + p.stored.x * 4,
                    s.pixels + static_cast<size_t>(y) * s.pitch, static_cast<size_t>(s.w) * 4);
    SDL_UnlockTexture(t);
    return true;
}

void destroyTexture(PictureTexture& t)
{
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = PictureTexture();
}

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool endsWithNoCase(std::string_view s, std::string_view tail)
{
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        const char a = s[s.size() - tail.size() + i];
        const char b = tail[i];
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return false;
    }
    return true;
}

// Where distributions install Liberation Sans, looked at before asking fontconfig: reading its
// configuration costs more than the whole look-up here.
constexpr const char* kLiberationSansPaths[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",  // Debian, Ubuntu
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",   // older Debian, Ubuntu
    "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",       // Fedora
    "/usr/share/fonts/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/TTF/LiberationSans-Regular.ttf",                   // Arch
};

}  // namespace

std::string fontconfigLiberationSans()
{
    std::string file;
    const Fontconfig& fc = fontconfig();
    if (!fc.error().empty()) return file;
    FcConfig* config = fc.initLoadConfigAndFonts();
    if (!config) return file;
    FcPattern* pattern = fc.nameParse(reinterpret_cast<const FcChar8*>("Liberation Sans:style=Regular"));
    if (pattern && fc.configSubstitute(config, pattern, FcMatchPattern)) {
        fc.defaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = fc.fontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (fc.patternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            fc.patternDestroy(match);
        }
    }
    if (pattern) fc.patternDestroy(pattern);
    fc.configDestroy(config);
    if (file.find("LiberationSans") == std::string::npos || !isFile(file)) return std::string();
    return file;
}

namespace {

std::string findLiberationSans()
{
    for (const char* path : kLiberationSansPaths)
        if (isFile(path)) return path;
    return fontconfigLiberationSans();
}

}  // namespace

// ---------------------------------------------------------------------------
// 1. Paths
// ---------------------------------------------------------------------------

bool makeDirectories(const std::string& dir)
{
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty() || isDirectory(path)) continue;
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(dir);
}

std::string defaultWritableDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "tradavoro/";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return withSlash(home) + ".local/share/tradavoro/";
    return "./tradavoro-data/";
}

std::string SdlBackend::resolveAsset(std::string_view name, bool sound, long long* bytes) const
{
    if (options_.assetRoot.empty() || name.empty()) return std::string();
    std::string path = options_.assetRoot;
    path.append(name.data(), name.size());
    if (isFile(path, bytes)) return path;
    if (!sound) return std::string();
    // The game names its sounds .mp3 or .wav; the pack may hold them in another format.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    const std::string base = path.substr(0, dot);
    for (const char* ext : kAudioExtensions) {
        std::string alt = base + ext;
        if (isFile(alt)) return alt;
    }
    return std::string();
}

std::string SdlBackend::resolveFont(const std::string& name)
{
    auto it = fontFiles_.find(name);
    if (it != fontFiles_.end()) return it->second;
    requested_.insert(name);
    std::string file = resolveAsset(name, false);
    if (file.empty()) {
        if (!systemFontLooked_) {
            systemFontLooked_ = true;
            systemFont_ = findLiberationSans();
        }
        file = systemFont_;
        // Arial is replaced by its metric twin on purpose; any other font that is missing is a fault.
        if (file.empty() || !endsWithNoCase(name, "arial.ttf")) reportMissing(name);
    }
    fontFiles_.emplace(name, file);
    return file;
}

void SdlBackend::reportMissing(std::string_view name)
{
    std::string key(name);
    if (!missing_.insert(key).second) return;
    // A pack that is not there at all would otherwise list every picture of the game.
    constexpr size_t kListed = 20;
    if (missing_.size() > kListed + 1) return;
    if (missing_.size() == kListed + 1) {
        std::fprintf(stderr, "tradavoro: more assets are missing; no further ones are listed\n");
        return;
    }
    std::fprintf(stderr, "tradavoro: missing asset \"%s\" (asset directory %s)\n", key.c_str(),
                 options_.assetRoot.empty() ? "not set" : options_.assetRoot.c_str());
}

// ---------------------------------------------------------------------------
// 2. Set-up and tear-down, the view
// ---------------------------------------------------------------------------

SdlBackend::SdlBackend(const SdlOptions& options) : options_(options)
{
    options_.assetRoot = withSlash(options_.assetRoot);
    if (!options_.assetRoot.empty()) layouts_.load(options_.assetRoot + PngLayoutIndex::kFileName);
    options_.windowWidth = std::max(1, options_.windowWidth);
    options_.windowHeight = std::max(1, options_.windowHeight);
    freeTextureBound_ = kFreeTextureBytes;
    freeTextures_.reserve(kFreeTextures);
    scaledCopies_.reserve(kScaledCopies);
    writableDir_ = withSlash(options_.writableDir.empty() ? defaultWritableDir() : options_.writableDir);
    if (!makeDirectories(writableDir_))
        std::fprintf(stderr, "tradavoro: cannot create the data directory %s; nothing will be saved\n",
                     writableDir_.c_str());

    if (options_.offscreen) {
        // The surface renderer needs no display; events still want a video driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen,dummy", SDL_HINT_OVERRIDE);
        // Silent by default; an audio driver the user names explicitly is kept.
        if (options_.audio) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // EGL on X11 as on a phone: a driver that cannot make the context says so in a return
    // value, where GLX raises an X error that ends the program. Read when video starts.
    if (options_.renderer == SdlOptions::Renderer::Gl && !options_.offscreen)
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        if (!options_.offscreen) error_ += " (no display? --offscreen runs without one)";
        return;
    }
    sdlVideo_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tradavoro: SDL_ttf failed (%s); labels stay blank\n", TTF_GetError());
    } else {
        ttf_ = true;
    }

    if (options_.audio) {
        const Mixer& mix = mixer();
        if (!mix.error().empty()) {
            std::fprintf(stderr, "tradavoro: no audio (%s); playing silently\n", mix.error().c_str());
        } else {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                mix.init(MIX_INIT_OGG | MIX_INIT_MP3);
                if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
                    audioOpen_ = true;
                    mix.allocateChannels(16);
                }
            }
            if (!audioOpen_)
                std::fprintf(stderr, "tradavoro: no audio device (%s); playing silently\n", SDL_GetError());
        }
    }
}

SdlBackend::~SdlBackend()
{
    decodePool_.reset();
    // The scene's sprites and labels hold our textures: they go first.
    if (Director::getInstance().getBackend() == this) {
        Director::getInstance().end();
        Director::getInstance().setBackend(nullptr);
    }
    dropLabelTextures();
    for (ScaledCopy& c : scaledCopies_) destroyTexture(c.texture);
    scaledCopies_.clear();
    for (const FreeTexture& f : freeTextures_) SDL_DestroyTexture(f.texture);
    freeTextures_.clear();
    for (SDL_Surface* s : {stretchFrom_, stretchInto_})
        if (s) SDL_FreeSurface(s);
    dropGl();
    for (auto& kv : fonts_)
        if (kv.second) TTF_CloseFont(kv.second);
    for (auto& kv : glyphFonts_)
        if (kv.second) TTF_CloseFont(kv.second);
    if (audioOpen_) {
        const Mixer& mix = mixer();
        mix.haltChannel(-1);
        mix.haltMusic();
        for (auto& kv : effects_)
            if (kv.second) mix.freeChunk(kv.second);
        for (auto& kv : music_)
            if (kv.second) mix.freeMusic(kv.second);
        mix.closeAudio();
        mix.quit();
    }
    if (options_.audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttf_) TTF_Quit();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::createView(const char* name)
{
    if (!sdlVideo_) return;
    if (renderer_ || gles_) {
        if (window_) SDL_SetWindowTitle(window_, name);
        return;
    }
    if (options_.renderer == SdlOptions::Renderer::Gl) {
        std::string why;
        if (createGlView(name, why)) {
            updateOutputSize();
            return;
        }
        std::fprintf(stderr, "tradavoro: no OpenGL ES context (%s); drawing with the software renderer\n", why.c_str());
    }
    if (options_.offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.windowWidth, options_.windowHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        winW_ = options_.windowWidth;
        winH_ = options_.windowHeight;
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                                   options_.windowHeight, flags);
        if (window_) {
            fullscreen_ = options_.fullscreen;
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            SDL_GetWindowSize(window_, &winW_, &winH_);
        }
    }
    if (!renderer_) {
        error_ = std::string(options_.offscreen ? "cannot create the offscreen surface: "
                                                : "cannot open a window: ") +
                 SDL_GetError();
        if (!options_.offscreen) error_ += " (no display? --offscreen runs without one)";
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    updateOutputSize();
}

bool SdlBackend::createGlView(const char* name, std::string& why)
{
    if (options_.offscreen) {
        egl_ = std::make_unique<desktop::EglOffscreen>();
        if (!egl_->open(options_.windowWidth, options_.windowHeight)) {
            why = egl_->error();
            egl_.reset();
            return false;
        }
        winW_ = options_.windowWidth;
        winH_ = options_.windowHeight;
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                                   options_.windowHeight, flags);
        if (!window_) {
            why = SDL_GetError();
            return false;
        }
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) {
            why = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        // The host paces its frames itself, as it does for the software renderer.
        SDL_GL_SetSwapInterval(0);
        fullscreen_ = options_.fullscreen;
        SDL_GetWindowSize(window_, &winW_, &winH_);
    }
    GlesOptions o;
    o.assetRoot = options_.assetRoot;
    o.fontFile = [this](const std::string& font) { return resolveFont(font); };
    gles_ = std::make_unique<GlesBackend>(o);
    if (!gles_->attachContext()) {
        why = gles_->error();
        dropGl();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

void SdlBackend::dropGl()
{
    // The renderer's GL objects go while their context is still current.
    gles_.reset();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
    egl_.reset();
}

const std::set<std::string>& SdlBackend::missingAssets() const
{
    if (!gles_) return missing_;
    mergedMissing_ = missing_;
    mergedMissing_.insert(gles_->missingAssets().begin(), gles_->missingAssets().end());
    return mergedMissing_;
}

int SdlBackend::spritesDrawn() const { return gles_ ? gles_->lastFrame().sprites : spritesDrawn_; }
int SdlBackend::labelsDrawn() const { return gles_ ? gles_->lastFrame().labels : labelsDrawn_; }

void SdlBackend::updateOutputSize()
{
    if (gles_) {
        if (window_) SDL_GL_GetDrawableSize(window_, &outW_, &outH_);
        else {
            outW_ = options_.windowWidth;
            outH_ = options_.windowHeight;
        }
        sx_ = outW_ / kDesignWidth;
        sy_ = outH_ / kDesignHeight;
        gles_->setDrawableSize(outW_, outH_);
        return;
    }
    if (!renderer_) return;
    if (surface_) {
        outW_ = surface_->w;
        outH_ = surface_->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &outW_, &outH_) != 0) {
        outW_ = winW_;
        outH_ = winH_;
    }
    // Exact fit: the design screen covers the whole target, aspect ratio not kept.
    sx_ = outW_ / kDesignWidth;
    sy_ = outH_ / kDesignHeight;
}

// ---------------------------------------------------------------------------
// 3. Pictures and drawing
// ---------------------------------------------------------------------------

BackendTexture* SdlBackend::loadTexture(const std::string& file, int& width, int& height)
{
    if (gles_) {
        requested_.insert(file);
        return gles_->loadTexture(file, width, height);
    }
    width = height = kMissingPictureSize;
    if (!renderer_) return nullptr;  // no view: the host stops with its own message
    requested_.insert(file);
    long long bytes = 0;
    const std::string path = resolveAsset(file, false, &bytes);
    if (path.empty()) {
        reportMissing(file);
        return nullptr;
    }
    auto* p = new SdlPicture;
    p->name = file;
    p->path = path;
    // A PNG tells its size in its header (or the pack's list does, for its own pictures); its
    // pixels wait for its first draw.
    PngLayout layout;
    if (layouts_.find(file, bytes, layout) || readPngLayout(path, layout)) {
        p->width = layout.width;
        p->height = layout.height;
        p->stored = SDL_Rect{layout.storedX, layout.storedY, layout.storedWidth, layout.storedHeight};
    }
    if (options_.plainPictures || !p->width) {
        pictureTexture(*p, SdlPicture::Whole);
        if (p->broken) {
            delete p;
            return nullptr;
        }
    }
    width = p->width;
    height = p->height;
    return reinterpret_cast<BackendTexture*>(p);
}

PictureTexture& SdlBackend::pictureTexture(SdlPicture& p, int kind)
{
    PictureTexture& t = p.textures[kind];
    if (t.made || p.broken) return t;
    // Nothing to trim: one texture serves as both.
    const SDL_Rect all{0, 0, p.width, p.height};
    if (p.decoded && SDL_RectEquals(&p.box, &all)) {
        if (kind == SdlPicture::Whole) return pictureTexture(p, SdlPicture::Trimmed);
        if (kind == SdlPicture::Trimmed && p.textures[SdlPicture::Whole].made) return p.textures[SdlPicture::Whole];
    }
    DecodedPixels d = p.ready.rows.pixels ? p.ready : decodePixels(p.path);
    p.ready = DecodedPixels();
    const PixelRows& s = d.rows;
    // A file whose pixels do not match its header is as broken as one that does not decode.
    if (!s.pixels || (p.width && (s.w != p.stored.w || s.h != p.stored.h))) {
        freePixels(d);
        p.broken = true;
        reportMissing(p.name);
        return t;
    }
    if (!p.width) {  // no PNG header to read: the file is the whole canvas
        p.width = s.w;
        p.height = s.h;
        p.stored = SDL_Rect{0, 0, s.w, s.h};
    }
    const bool whole = p.stored.w == p.width && p.stored.h == p.height;
    if (!p.decoded) {
        p.decoded = true;
        p.opaque = d.opaque && whole;
        p.box = d.box.w > 0 ? SDL_Rect{d.box.x + p.stored.x, d.box.y + p.stored.y, d.box.w, d.box.h} : d.box;
    }
    // The visible box in the stored pixels.
    const SDL_Rect inStored{p.box.x - p.stored.x, p.box.y - p.stored.y, p.box.w, p.box.h};
    if (kind == SdlPicture::Whole) {
        const SDL_Rect canvasRect{0, 0, p.width, p.height};
        if (whole) makeTexture(s, canvasRect, canvasRect, t);
        else makeTexture(s, canvasRect, canvasRect, t, &p);
    } else if (kind == SdlPicture::Trimmed) {
        makeTexture(s, inStored, p.box, t);
    } else {
        mirrorRows(s);
        makeTexture(s, SDL_Rect{s.w - inStored.x - inStored.w, inStored.y, inStored.w, inStored.h},
                    SDL_Rect{p.width - p.box.x - p.box.w, p.box.y, p.box.w, p.box.h}, t);
    }
    freePixels(d);
    return t;
}

// A texture of the part `from` of s, made as SDL makes one of a surface of that part (an
// ARGB8888 texture its pixels are copied into), without a surface for the part; it holds
// the part `box` of the picture (with `canvasOf`, the canvas round s). Streaming only so
// that its pixels can be read (the software renderer keeps both kinds alike), as a scaled
// copy is made from them.
void SdlBackend::makeTexture(const PixelRows& s, const SDL_Rect& from, const SDL_Rect& box, PictureTexture& out,
                             const SdlPicture* canvasOf)
{
    out.made = true;
    out.stamp = newStamp();
    out.box = box;
    if (box.w <= 0 || box.h <= 0) return;
    out.texture = takeTexture(box.w, box.h);
    if (!out.texture) return;
    if (!(canvasOf ? fillCanvas(out.texture, *canvasOf, s) : fillTexture(out.texture, s, from))) {
        SDL_DestroyTexture(out.texture);
        out.texture = nullptr;
        return;
    }
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlBackend::takeTexture(int width, int height)
{
    for (size_t i = freeTextures_.size(); i-- > 0;) {
        const FreeTexture& f = freeTextures_[i];
        if (f.width != width || f.height != height) continue;
        SDL_Texture* t = f.texture;
        freeTextureBytes_ -= textureBytes(width, height);
        freeTextures_.erase(freeTextures_.begin() + static_cast<std::ptrdiff_t>(i));
        return t;
    }
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
}

void SdlBackend::letGoOfTexture(PictureTexture& t)
{
    SDL_Texture* texture = t.texture;
    t = PictureTexture();
    if (!texture) return;
    int w = 0, h = 0;
    Uint32 format = 0;
    int access = 0;
    const size_t bytes = SDL_QueryTexture(texture, &format, &access, &w, &h) == 0 ? textureBytes(w, h) : 0;
    if (bytes == 0 || bytes > kFreeTextureLargest || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING) {
        SDL_DestroyTexture(texture);
        return;
    }
    // The oldest go first.
    size_t gone = 0;
    while (gone < freeTextures_.size() && freeTextureBytes_ + bytes > freeTextureBound_) {
        const FreeTexture& f = freeTextures_[gone++];
        SDL_DestroyTexture(f.texture);
        freeTextureBytes_ -= textureBytes(f.width, f.height);
    }
    freeTextures_.erase(freeTextures_.begin(), freeTextures_.begin() + static_cast<std::ptrdiff_t>(gone));
    if (freeTextures_.size() == kFreeTextures) {
        SDL_DestroyTexture(freeTextures_.front().texture);
        freeTextureBytes_ -= textureBytes(freeTextures_.front().width, freeTextures_.front().height);
        freeTextures_.erase(freeTextures_.begin());
    }
    freeTextures_.push_back(FreeTexture{texture, w, h});
    freeTextureBytes_ += bytes;
}

SDL_Texture* SdlBackend::textureOf(BackendTexture* texture)
{
    if (gles_) return nullptr;
    SdlPicture* p = picture(texture);
    return p ? pictureTexture(*p, SdlPicture::Whole).texture : nullptr;
}

void SdlBackend::releaseTexture(BackendTexture* texture)
{
    if (gles_) {
        gles_->releaseTexture(texture);
        return;
    }
    SdlPicture* p = picture(texture);
    if (!p) return;
    for (PictureTexture& t : p->textures) letGoOfTexture(t);
    for (auto it = scaledCopies_.begin(); it != scaledCopies_.end();) {
        if (it->picture != p) {
            ++it;
            continue;
        }
        letGoOfTexture(it->texture);
        it = scaledCopies_.erase(it);
    }
    freePixels(p->ready);
    if (p->queued)
        decodeQueue_.erase(std::remove_if(decodeQueue_.begin(), decodeQueue_.end(),
                                          [p](const QueuedDecode& q) { return q.picture == p; }),
                           decodeQueue_.end());
    delete p;
}


void SdlBackend::beginFrame()
{
    spritesDrawn_ = labelsDrawn_ = 0;
    if (gles_) {
        updateOutputSize();
        gles_->beginFrame();
        return;
    }
    if (!renderer_) return;
    deferred_.clear();
    copies_.clear();
    updateOutputSize();
    inFrame_ = true;
}

void SdlBackend::noteCopy(SDL_Texture* texture, std::uint64_t stamp, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                      Color3B color, uint8_t opacity, bool blend)
{
    DrawnCopy c;
    std::memset(&c.key, 0, sizeof c.key);
    c.key.texture = texture;
    c.key.stamp = stamp;
    c.key.srcX = src.x;
    c.key.srcY = src.y;
    c.key.srcW = src.w;
    c.key.srcH = src.h;
    c.key.x = dst.x;
    c.key.y = dst.y;
    c.key.w = dst.w;
    c.key.h = dst.h;
    c.key.flip = flip;
    c.key.r = color.r;
    c.key.g = color.g;
    c.key.b = color.b;
    c.key.a = opacity;
    c.key.blend = blend ? 1 : 0;
    if (placeCopy(c, outW_, outH_)) copies_.push_back(c);
}

void SdlBackend::drawCopy(const DrawnCopy& c)
{
    const DrawnCopy::Key& k = c.key;
    auto* t = static_cast<SDL_Texture*>(const_cast<void*>(k.texture));
    SDL_SetTextureBlendMode(t, k.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t, k.a);
    const SDL_Rect src{k.srcX, k.srcY, k.srcW, k.srcH};
    if (k.flip == -1) {
        const SDL_Rect at{static_cast<int>(k.x), static_cast<int>(k.y), static_cast<int>(k.w), static_cast<int>(k.h)};
        SDL_RenderCopy(renderer_, t, &src, &at);
        return;
    }
    const SDL_FRect dst{k.x, k.y, k.w, k.h};
    if (k.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, t, &src, &dst);
    else SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(k.flip));
}

// The frame's copies go out here, all of them on a cleared target or, when the target still
// holds the last frame's picture, only inside the rectangles where the two frames' copies
// differ (each cleared first).
void SdlBackend::drawCopies()
{
    const bool kept = options_.partialRedraw && surface_ && keptPicture_ && keptW_ == outW_ && keptH_ == outH_;
    if (kept) planRedraw(lastCopies_, copies_, outW_, outH_, plan_);
    else plan_.kind = RedrawPlan::Kind::Whole;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (plan_.kind == RedrawPlan::Kind::Whole) {
        SDL_RenderClear(renderer_);
        for (const DrawnCopy& c : copies_) drawCopy(c);
        redrawnPixels_ = static_cast<long long>(outW_) * outH_;
    } else if (plan_.kind == RedrawPlan::Kind::Parts) {
        redrawnPixels_ = 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        for (const PixelRect& part : plan_.parts) {
            const SDL_Rect r{part.x, part.y, part.w, part.h};
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_RenderFillRect(renderer_, &r);
            for (const DrawnCopy& c : copies_)
                if (c.bounds.intersects(part)) drawCopy(c);
            redrawnPixels_ += part.area();
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        redrawnPixels_ = 0;
    }
    keptPicture_ = surface_ != nullptr;
    keptW_ = outW_;
    keptH_ = outH_;
    copies_.swap(lastCopies_);
}

namespace {

// Design rectangle (bottom-left origin, sizes possibly negative from a negative scale) to
// target pixels (top-left origin); flips absorb the negative sizes.
bool toTarget(float x, float y, float w, float h, float sx, float sy, int outW, int outH, SDL_FRect& dst,
              int& flip)
{
    if (w < 0) {
        x += w;
        w = -w;
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (h < 0) {
        y += h;
        h = -h;
        flip ^= SDL_FLIP_VERTICAL;
    }
    dst.x = x * sx;
    dst.y = (kDesignHeight - y - h) * sy;
    dst.w = w * sx;
    dst.h = h * sy;
    return dst.w > 0 && dst.h > 0 && dst.x < outW && dst.y < outH && dst.x + dst.w > 0 && dst.y + dst.h > 0;
}

}  // namespace

// SDL's software renderer scales a blended or tinted picture through a surface it makes and
// frees at every draw. A picture drawn scaled to one size frame after frame (a figure in a
// banner) is scaled once the way SDL does it (SDL_SoftStretchLinear of the picture's pixels
// into a surface of the target size) and that copy drawn 1:1 with the same blend and tint:
// the same pixels without the allocations. Clipped or unscaled draws stay SDL's.
bool SdlBackend::drawScaledCopy(SdlPicture& p, const SDL_Rect& src, const SDL_FRect& dst, Color3B color,
                                uint8_t opacity, bool blend)
{
    // The renderer's own rounding of the target rectangle (it truncates).
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    if (at.w == src.w && at.h == src.h) return false;
    if (at.w <= 0 || at.h <= 0 || at.x < 0 || at.y < 0 || at.x + at.w > outW_ || at.y + at.h > outH_) return false;
    // Neither blended nor tinted, SDL stretches straight into the target, allocating nothing.
    if (!blend && opacity == 255 && color.r == 255 && color.g == 255 && color.b == 255) return false;
    ScaledCopy* copy = nullptr;
    for (ScaledCopy& c : scaledCopies_)
        if (c.picture == &p && SDL_RectEquals(&c.source, &src) && c.width == at.w && c.height == at.h) copy = &c;
    if (!copy) {
        // Scaled from the pixels of the picture's whole texture, the canvas, into a texture
        // of the target size.
        const PictureTexture& whole = pictureTexture(p, SdlPicture::Whole);
        const SDL_Rect canvas{0, 0, p.width, p.height};
        if (!whole.texture || !SDL_RectEquals(&whole.box, &canvas)) return false;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(whole.texture, nullptr, &pixels, &pitch) != 0) return false;
        SDL_Surface* from = rowSurface(stretchFrom_, pixels, p.width, p.height, pitch);
        SDL_Texture* texture = from ? takeTexture(at.w, at.h) : nullptr;
        bool scaled = false;
        void* to = nullptr;
        int toPitch = 0;
        if (texture && SDL_LockTexture(texture, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* into = rowSurface(stretchInto_, to, at.w, at.h, toPitch);
            scaled = into && SDL_SoftStretchLinear(from, &src, into, nullptr) == 0;
            SDL_UnlockTexture(texture);
        }
        SDL_UnlockTexture(whole.texture);
        if (!scaled) {
            if (texture) SDL_DestroyTexture(texture);
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        scaledCopies_.push_back({&p, src, at.w, at.h, {}});
        copy = &scaledCopies_.back();
        copy->texture.texture = texture;
        copy->texture.made = true;
        copy->texture.stamp = newStamp();
    }
    const SDL_Rect whole{0, 0, at.w, at.h};
    const SDL_FRect to{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                       static_cast<float>(at.h)};
    noteCopy(copy->texture.texture, copy->texture.stamp, whole, to, -1, color, opacity, blend);
    return true;
}

// SDL_SoftStretchLinear reads only a surface's format, size, pitch and pixels: one surface,
// made once, is pointed at each scaling's rows, where a surface made for each would allocate.
SDL_Surface* SdlBackend::rowSurface(SDL_Surface*& kept, void* pixels, int width, int height, int pitch)
{
    if (!kept) {
        static uint32_t none = 0;
        kept = SDL_CreateRGBSurfaceWithFormatFrom(&none, 1, 1, 32, 4, SDL_PIXELFORMAT_ARGB8888);
        if (!kept) return nullptr;
    }
    kept->pixels = pixels;
    kept->w = width;
    kept->h = height;
    kept->pitch = pitch;
    SDL_SetClipRect(kept, nullptr);
    return kept;
}

// What a sprite is drawn from and where.
struct SpriteGeometry {
    SDL_Rect src;  // texture rectangle, picture pixels
    SDL_FRect dst;
    int flip;
    int kind;  // SdlPicture::Kind
};

namespace {

// False when the sprite draws nothing.
bool spriteGeometry(const SdlPicture& p, const SpriteQuad& quad, float sx, float sy, int outW, int outH,
                    bool plainPictures, SpriteGeometry& g)
{
    // The texture rectangle, kept inside the picture.
    const int x0 = std::clamp(static_cast<int>(std::lround(quad.source.x)), 0, p.width);
    const int y0 = std::clamp(static_cast<int>(std::lround(quad.source.y)), 0, p.height);
    const int x1 = std::clamp(static_cast<int>(std::lround(quad.source.x + quad.source.width)), 0, p.width);
    const int y1 = std::clamp(static_cast<int>(std::lround(quad.source.y + quad.source.height)), 0, p.height);
    if (x1 <= x0 || y1 <= y0) return false;
    g.src = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    g.flip = quad.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (!toTarget(quad.x, quad.y, quad.width, quad.height, sx, sy, outW, outH, g.dst, g.flip)) return false;
    // 1:1 at whole pixels: only the visible box, mirrored beforehand if need be, with a plain
    // copy. The pixels left out are fully transparent, so the frame comes out the same.
    const bool exact = g.dst.w == g.src.w && g.dst.h == g.src.h && g.dst.x == std::floor(g.dst.x) &&
                       g.dst.y == std::floor(g.dst.y) && (g.flip & SDL_FLIP_VERTICAL) == 0;
    if (plainPictures || !exact) g.kind = SdlPicture::Whole;
    else g.kind = g.flip == SDL_FLIP_HORIZONTAL ? SdlPicture::Mirrored : SdlPicture::Trimmed;
    return true;
}

}  // namespace

void SdlBackend::drawSprite(const SpriteQuad& quad)
{
    if (gles_) {
        gles_->drawSprite(quad);
        return;
    }
    SdlPicture* p = picture(quad.texture);
    if (!renderer_ || !p || p->broken || quad.opacity == 0) return;
    SpriteGeometry g;
    if (!spriteGeometry(*p, quad, sx_, sy_, outW_, outH_, options_.plainPictures, g)) return;
    // A picture drawn for the first time holds the frame back: this draw and every later one
    // wait for endFrame, which first decodes all such pictures at once, on several threads.
    if (!p->decoded && !p->queued) {
        p->queued = true;
        decodeQueue_.push_back(QueuedDecode{p, g.kind});
    }
    if (!decodeQueue_.empty()) {
        deferred_.push_back(DeferredDraw{false, quad, LabelQuad()});
        return;
    }
    drawSprite(*p, quad, g);
}

void SdlBackend::drawSprite(SdlPicture& p, const SpriteQuad& quad, const SpriteGeometry& g)
{
    PictureTexture& t = pictureTexture(p, g.kind);
    if (p.broken) return;
    ++spritesDrawn_;
    if (!t.texture) return;  // nothing visible
    const SDL_Rect& src = g.src;
    const SDL_FRect& dst = g.dst;
    if (g.kind != SdlPicture::Whole) {
        const bool mirror = g.kind == SdlPicture::Mirrored;
        const int sx0 = mirror ? p.width - src.x - src.w : src.x;
        const int cx0 = std::max(sx0, t.box.x), cx1 = std::min(sx0 + src.w, t.box.x + t.box.w);
        const int cy0 = std::max(src.y, t.box.y), cy1 = std::min(src.y + src.h, t.box.y + t.box.h);
        if (cx1 <= cx0 || cy1 <= cy0) return;
        const SDL_Rect part{cx0 - t.box.x, cy0 - t.box.y, cx1 - cx0, cy1 - cy0};
        const SDL_FRect at{dst.x + (cx0 - sx0), dst.y + (cy0 - src.y), static_cast<float>(cx1 - cx0),
                           static_cast<float>(cy1 - cy0)};
        noteCopy(t.texture, t.stamp, part, at, SDL_FLIP_NONE, quad.color, quad.opacity, !p.opaque || quad.opacity < 255);
        return;
    }
    const bool blend = !p.opaque || quad.opacity < 255;
    if (g.flip == SDL_FLIP_NONE && !options_.plainPictures && drawScaledCopy(p, src, dst, quad.color, quad.opacity, blend))
        return;
    noteCopy(t.texture, t.stamp, src, dst, g.flip, quad.color, quad.opacity, blend);
}

// Helpers that decode, and only decode: the renderer's thread makes each texture as its
// pixels come in. A frame hands them its list; each takes the next picture until none is left.
struct SdlBackend::DecodePool {
    std::mutex m;
    std::condition_variable wake, decoded;
    std::vector<std::thread> threads;
    bool stop = false;
    uint64_t batch = 0;  // the frame's list, counted
    const QueuedDecode* jobs = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    size_t busy = 0;           // helpers at work on the list
    std::vector<size_t> done;  // in the order they came in; its room is kept

    DecodePool()
    {
        done.reserve(256);
        threads.reserve(kDecodeHelpers);
        for (size_t i = 0; i < kDecodeHelpers; ++i) {
            try {
                threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;  // no more threads to be had: those there are do the rest
            }
        }
    }
    ~DecodePool()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }
    void work()
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [&] { return stop || batch != seen; });
            if (stop) return;
            seen = batch;
            ++busy;
            lock.unlock();
            for (size_t i = next++; i < count; i = next++) {
                SdlPicture& p = *jobs[i].picture;
                p.ready = decodePixels(p.path);
                {
                    std::lock_guard<std::mutex> g(m);
                    done.push_back(i);
                }
                decoded.notify_one();
            }
            lock.lock();
            --busy;
            decoded.notify_one();
        }
    }
};

void SdlBackend::decodeQueued()
{
    const size_t n = decodeQueue_.size();
    if (n == 0) return;
    if (n > 1 && !decodePool_) decodePool_ = std::make_unique<DecodePool>();
    if (n == 1 || decodePool_->threads.empty()) {
        preparePending();
        for (const DeferredDraw& d : deferred_)
            if (d.label && d.text.label->getOpacity() != 0) labelTexture(*d.text.label);
        for (const QueuedDecode& q : decodeQueue_) {
            q.picture->ready = decodePixels(q.picture->path);
            pictureTexture(*q.picture, q.kind);
        }
    } else {
        // The largest first: the longest decode starts at once.
        std::sort(decodeQueue_.begin(), decodeQueue_.end(), [](const QueuedDecode& a, const QueuedDecode& b) {
            return a.picture->stored.w * a.picture->stored.h > b.picture->stored.w * b.picture->stored.h;
        });
        DecodePool& pool = *decodePool_;
        {
            std::lock_guard<std::mutex> lock(pool.m);
            pool.done.clear();
            pool.done.reserve(n);
            pool.jobs = decodeQueue_.data();
            pool.count = n;
            pool.next = 0;
            ++pool.batch;
        }
        pool.wake.notify_all();
        // A new screen's labels are prepared and this frame's new texts render while the
        // first pictures decode.
        preparePending();
        for (const DeferredDraw& d : deferred_)
            if (d.label && d.text.label->getOpacity() != 0) labelTexture(*d.text.label);
        for (size_t made = 0; made < n; ++made) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(pool.m);
                pool.decoded.wait(lock, [&] { return pool.done.size() > made; });
                i = pool.done[made];
            }
            pictureTexture(*decodeQueue_[i].picture, decodeQueue_[i].kind);
        }
        // No helper still looks at the list when it changes.
        std::unique_lock<std::mutex> lock(pool.m);
        pool.decoded.wait(lock, [&] { return pool.busy == 0; });
        pool.count = 0;
        pool.jobs = nullptr;
    }
    for (const QueuedDecode& q : decodeQueue_) q.picture->queued = false;
    decodeQueue_.clear();
}

void SdlBackend::drawDeferred()
{
    decodeQueued();
    for (const DeferredDraw& d : deferred_) {
        if (d.label) {
            drawLabelNow(d.text);
            continue;
        }
        SdlPicture* p = picture(d.sprite.texture);
        SpriteGeometry g;
        if (p && !p->broken && spriteGeometry(*p, d.sprite, sx_, sy_, outW_, outH_, options_.plainPictures, g))
            drawSprite(*p, d.sprite, g);
    }
    deferred_.clear();
}

// ---------------------------------------------------------------------------
// 4. Labels
// ---------------------------------------------------------------------------

// The rendered text of one label, hung on Label::backendCache.
struct SdlBackend::LabelTexture {
    const Label* label;
    SDL_Texture* texture;
    int width;        // pixels of the text, from the texture's top left
    int height;
    float pixelScale;  // target pixels per design unit it was rendered for
    std::uint64_t stamp = 0;  // names the texture's pixels: new with every rendering
    // A texture glyphs are composed into is kept while the next text fits.
    bool composed = false;
    int roomWidth = 0;
    int roomHeight = 0;
    // The label's glyphs at glyphPixels (looked up once: no key to build at each new text).
    const GlyphSet* glyphs = nullptr;
    int glyphPixels = 0;
    // The text as SDL_ttf rendered it, shared with other labels (texture is its texture).
    RenderedText* rendered = nullptr;
};

// A text SDL_ttf rendered at a font's pixel size, with the modulation last set on its texture.
struct SdlBackend::RenderedText {
    std::string font;
    int pixelSize;
    int align;  // of a wrapped text; -1 for one line
    std::string text;
    size_t hash;
    SDL_Texture* texture;
    int width, height;
    int roomWidth, roomHeight;  // of the texture, which may be a larger spare one
    int users = 0;
    uint64_t lastUse = 0;
    size_t bytes() const { return textureBytes(roomWidth, roomHeight); }
};

namespace {

// What numbers are made of: digits, signs, the money and jewel marks, "x2", "12 (+3)", "3/5".
constexpr char kGlyphChars[] = "0123456789+-$ G/x()";
constexpr int kGlyphCount = sizeof kGlyphChars - 1;
// Longer lines go to SDL_ttf (no number is this long).
constexpr size_t kMaxGlyphLine = 32;
constexpr size_t kSpareTextTextures = 48;
constexpr size_t kSpareTextBytes = 256 * 1024;
// Rendered texts kept with no label showing them: at most this many, of this many bytes.
constexpr size_t kKeptTexts = 192;
constexpr size_t kKeptTextBytes = 512 * 1024;

// A line the glyphs can make: only the glyph set's characters, not too long. Words never ask
// for a glyph set (which costs a millisecond or so to make and check).
bool numberLine(std::string_view text)
{
    if (text.empty() || text.size() > kMaxGlyphLine) return false;
    for (const char c : text)
        if (c == '\0' || !std::memchr(kGlyphChars, c, kGlyphCount)) return false;
    return true;
}

size_t textKey(std::string_view font, int pixelSize, int align, std::string_view text)
{
    const std::hash<std::string_view> h;
    return h(text) ^ (h(font) * 31 + static_cast<size_t>(pixelSize) * 1000003u + static_cast<size_t>(align + 1));
}

// SDL_ttf's 26.6 fixed point, floored as it floors.
int floor26(int v) { return (v & -64) / 64; }

}  // namespace

// One font size's glyphs as SDL_ttf lays them out and renders them: its metrics, advance
// and coverage, and the kerning of the pairs the font kerns, in 26.6.
struct SdlBackend::GlyphSet {
    struct Glyph {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        int width = 0, height = 0;  // the coverage picture
        int originX = 0, originY = 0;  // where the pen and the line's top are in it
        size_t offset = 0;             // of the coverage picture in `coverage`
    };
    int ascent = 0;
    int height = 0;
    Glyph glyphs[kGlyphCount];
    std::vector<uint8_t> coverage;
    int kerning[kGlyphCount][kGlyphCount] = {};
    int8_t index[128];

    GlyphSet() { std::fill(std::begin(index), std::end(index), int8_t{-1}); }

    // SDL_ttf's line layout: the surface size, where the line starts in it and each glyph's
    // pen position in pixels. False when a character is not in the set.
    bool layout(std::string_view text, int& w, int& h, int& startX, int& startY, int* pens) const
    {
        int x = 0, minX = 0, maxX = 0, minY = 0, maxY = height, previous = -1;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int g = c < 128 ? index[c] : -1;
            if (g < 0) return false;
            if (previous >= 0) x += kerning[previous][g];
            const Glyph& gl = glyphs[g];
            pens[i] = floor26(x);
            const int left = pens[i] + gl.minX, top = ascent - gl.maxY;
            minX = std::min(minX, left);
            maxX = std::max(maxX, left + gl.maxX - gl.minX);
            minY = std::min(minY, top);
            maxY = std::max(maxY, top + gl.maxY - gl.minY);
            x += gl.advance * 64;
            previous = g;
        }
        maxX = std::max(maxX, floor26(x));
        w = maxX - minX;
        h = maxY - minY;
        startX = minX < 0 ? -minX : 0;
        startY = minY < 0 ? -minY : 0;
        return true;
    }

    // White with the glyphs' coverage or-ed into alpha, as SDL_ttf's blended rendering.
    void compose(std::string_view text, const int* pens, int startX, int startY, int w, int h, uint8_t* pixels,
                 int pitch) const
    {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
            std::fill(row, row + w, 0x00ffffffu);
        }
        for (size_t i = 0; i < text.size(); ++i) {
            const Glyph& gl = glyphs[index[static_cast<unsigned char>(text[i])]];
            const int x0 = startX + pens[i] - gl.originX, y0 = startY - gl.originY;
            for (int gy = 0; gy < gl.height; ++gy) {
                const int y = y0 + gy;
                if (y < 0 || y >= h) continue;
                auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
                const uint8_t* cov = coverage.data() + gl.offset + static_cast<size_t>(gy) * gl.width;
                for (int gx = 0; gx < gl.width; ++gx) {
                    const int x = x0 + gx;
                    if (cov[gx] && x >= 0 && x < w) row[x] |= static_cast<uint32_t>(cov[gx]) << 24;
                }
            }
        }
    }
};

namespace {

// SDL_ttf's rendering of text, in ARGB8888; nullptr when it renders nothing.
SDL_Surface* renderBlended(TTF_Font* f, const char* text)
{
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, white);
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// The glyph set's characters in an order that has every pair of them (a glyph after itself
// too) next to each other exactly once: a de Bruijn sequence of order 2, its first character
// repeated at the end.
std::string pairSequence()
{
    std::string out;
    int a[3] = {0, 0, 0};
    // The standard construction through Lyndon words (t: place, p: period).
    const auto build = [&](const auto& self, int t, int p) -> void {
        if (t > 2) {
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j) out.push_back(kGlyphChars[a[j]]);
            return;
        }
        a[t] = a[t - p];
        self(self, t + 1, p);
        for (int j = a[t - p] + 1; j < kGlyphCount; ++j) {
            a[t] = j;
            self(self, t + 1, t);
        }
    };
    build(build, 1, 1);
    out.push_back(out.front());
    return out;
}

bool sameAsComposed(SDL_Surface* s, const std::vector<uint32_t>& pixels, int w, int h)
{
    if (!s || s->w != w || s->h != h) return false;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(s->pixels) + y * s->pitch, &pixels[static_cast<size_t>(y) * w],
                        static_cast<size_t>(w) * 4) != 0)
            return false;
    return true;
}

}  // namespace

const SdlBackend::GlyphSet* SdlBackend::glyphSet(const std::string& fontName, int pixelSize)
{
    auto key = std::make_pair(fontName, pixelSize);
    auto it = glyphSets_.find(key);
    if (it != glyphSets_.end()) return it->second.get();
    TTF_Font* f = glyphFont(fontName, pixelSize);
    if (!f) return nullptr;
    auto set = std::make_unique<GlyphSet>();
    GlyphSet& gs = *set;
    gs.ascent = TTF_FontAscent(f);
    gs.height = TTF_FontHeight(f);
    bool ok = TTF_GetFontOutline(f) == 0 && TTF_GetFontStyle(f) == TTF_STYLE_NORMAL;
    for (int g = 0; ok && g < kGlyphCount; ++g) {
        const auto c = static_cast<unsigned char>(kGlyphChars[g]);
        GlyphSet::Glyph& gl = gs.glyphs[g];
        ok = TTF_GlyphIsProvided32(f, c) &&
             TTF_GlyphMetrics32(f, c, &gl.minX, &gl.maxX, &gl.minY, &gl.maxY, &gl.advance) == 0;
        gs.index[c] = static_cast<int8_t>(g);
    }
    // Kerning, in 26.6 and exact: 64 of a pair in a row move the line's end by 64 times the
    // pair's kerning, that many whole pixels. A digit after itself is measured so ("11" in
    // Liberation Sans, too little at small sizes for the font's own pixel kerning to show);
    // any other kerning in the set fails the check below and leaves the font to SDL_ttf.
    for (char d = '0'; ok && d <= '9'; ++d) {
        const std::string run(65, d);
        int measured = 0, h = 0;
        ok = TTF_SizeUTF8(f, run.c_str(), &measured, &h) == 0;
        int pens[65];
        int unkerned = 0, sx = 0, sy = 0;
        gs.layout(run, unkerned, h, sx, sy, pens);
        const int g = gs.index[static_cast<unsigned char>(d)];
        gs.kerning[g][g] = measured - unkerned;
    }
    // The glyphs' coverage, cut from one rendered line of them all, three spaces apart.
    if (ok) {
        std::string line;
        for (int g = 0; g < kGlyphCount; ++g)
            if (kGlyphChars[g] != ' ') line.append("   ").append(1, kGlyphChars[g]);
        int pens[3 * kGlyphCount + kGlyphCount];
        int w = 0, h = 0, sx = 0, sy = 0;
        gs.layout(line, w, h, sx, sy, pens);
        SDL_Surface* s = renderBlended(f, line.c_str());
        ok = s && s->w == w && s->h == h;
        std::vector<size_t> offsets(kGlyphCount, 0);
        for (size_t i = 0; ok && i < line.size(); ++i) {
            if (line[i] == ' ') continue;
            GlyphSet::Glyph& gl = gs.glyphs[gs.index[static_cast<unsigned char>(line[i])]];
            // A margin of two pixels round the glyph's box holds all it draws.
            const int x0 = std::max(0, sx + pens[i] + gl.minX - 2), x1 = std::min(w, sx + pens[i] + gl.maxX + 2);
            gl.width = std::max(0, x1 - x0);
            gl.height = h;
            gl.originX = sx + pens[i] - x0;
            gl.originY = sy;
            gl.offset = gs.coverage.size();
            gs.coverage.resize(gl.offset + static_cast<size_t>(gl.width) * h);
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = x0; x < x1; ++x)
                    gs.coverage[gl.offset + static_cast<size_t>(y) * gl.width + (x - x0)] = static_cast<uint8_t>(row[x] >> 24);
            }
        }
        if (s) SDL_FreeSurface(s);
    }
    // The check: every pair of the set once (in the order of a de Bruijn sequence) and runs
    // of each glyph that kerns after itself, composed, against SDL_ttf's rendering of them, in
    // lines the heap serves again without mapping fresh pages for each (consecutive lines
    // share a glyph, so no pair falls between two).
    if (ok) {
        std::string all = pairSequence();
        for (int g = 0; g < kGlyphCount; ++g)
            if (gs.kerning[g][g] != 0) all.append(12, kGlyphChars[g]);
        int widest = 1;
        for (const GlyphSet::Glyph& gl : gs.glyphs) widest = std::max({widest, gl.advance, gl.maxX - gl.minX});
        const size_t perLine =
            std::max<size_t>(8, (112 * 1024) / (static_cast<size_t>(widest) * static_cast<size_t>(gs.height) * 4));
        std::vector<int> pens;
        std::vector<uint32_t> pixels;
        for (size_t from = 0; ok && from + 1 < all.size(); from += perLine - 1) {
            const std::string line = all.substr(from, perLine);
            pens.resize(line.size());
            int w = 0, h = 0, sx = 0, sy = 0;
            gs.layout(line, w, h, sx, sy, pens.data());
            pixels.assign(static_cast<size_t>(w) * h, 0);
            gs.compose(line, pens.data(), sx, sy, w, h, reinterpret_cast<uint8_t*>(pixels.data()), w * 4);
            SDL_Surface* s = renderBlended(f, line.c_str());
            ok = sameAsComposed(s, pixels, w, h);
            if (s) SDL_FreeSurface(s);
        }
    }
    const GlyphSet* made = ok ? set.get() : nullptr;
    glyphSets_.emplace(std::move(key), ok ? std::move(set) : nullptr);
    return made;
}

void SdlBackend::spareTextTexture(SDL_Texture* texture, int width, int height)
{
    if (!texture) return;
    if (spareTextTextures_.capacity() < kSpareTextTextures) spareTextTextures_.reserve(kSpareTextTextures);
    size_t kept = textureBytes(width, height);
    for (const SpareTexture& t : spareTextTextures_) kept += textureBytes(t.width, t.height);
    if (spareTextTextures_.size() < kSpareTextTextures && kept <= kSpareTextBytes)
        spareTextTextures_.push_back({texture, width, height});
    else
        SDL_DestroyTexture(texture);
}

SdlBackend::SpareTexture SdlBackend::takeTextTexture(int width, int height, int roomWidth, int roomHeight)
{
    size_t best = spareTextTextures_.size();
    for (size_t i = 0; i < spareTextTextures_.size(); ++i) {
        const SpareTexture& t = spareTextTextures_[i];
        if (t.width >= width && t.height >= height &&
            (best == spareTextTextures_.size() ||
             t.width * t.height < spareTextTextures_[best].width * spareTextTextures_[best].height))
            best = i;
    }
    SpareTexture t{nullptr, roomWidth, roomHeight};
    if (best < spareTextTextures_.size()) {
        t = spareTextTextures_[best];
        spareTextTextures_.erase(spareTextTextures_.begin() + static_cast<std::ptrdiff_t>(best));
    } else {
        t.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, roomWidth, roomHeight);
        if (!t.texture) return t;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    return t;
}

bool SdlBackend::composeText(LabelTexture& lt, const GlyphSet& set, const std::string& text)
{
    if (text.size() > kMaxGlyphLine) return false;
    int pens[kMaxGlyphLine];
    int w = 0, h = 0, sx = 0, sy = 0;
    if (!set.layout(text, w, h, sx, sy, pens) || w <= 0 || h <= 0) return false;
    if (!lt.composed || !lt.texture || w > lt.roomWidth || h > lt.roomHeight) {
        const int roomWidth = lt.composed ? lt.roomWidth : 0, roomHeight = lt.composed ? lt.roomHeight : 0;
        dropText(lt);
        // A spare one with room enough, else a new one with room for a few more digits, so
        // that a growing sum keeps its texture.
        const SpareTexture t =
            takeTextTexture(w, h, std::max(w + 3 * set.height, roomWidth), std::max(h, roomHeight));
        if (!t.texture) return false;
        lt.texture = t.texture;
        lt.roomWidth = t.width;
        lt.roomHeight = t.height;
        lt.composed = true;
    }
    const SDL_Rect part{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(lt.texture, &part, &pixels, &pitch) != 0) return false;
    set.compose(text, pens, sx, sy, w, h, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(lt.texture);
    lt.width = w;
    lt.height = h;
    return true;
}

_TTF_Font* SdlBackend::glyphFont(const std::string& name, int pixelSize)
{
    auto it = glyphFonts_.find(name);
    if (it == glyphFonts_.end()) {
        const std::string file = resolveFont(name);
        TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
        if (!f && !file.empty()) reportMissing(name);
        glyphFonts_.emplace(name, f);
        return f;
    }
    if (!it->second || TTF_SetFontSize(it->second, pixelSize) != 0) return nullptr;
    return it->second;
}

_TTF_Font* SdlBackend::font(const std::string& name, int pixelSize)
{
    const auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    const std::string file = resolveFont(name);
    if (!file.empty()) {
        f = TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) reportMissing(name);
    }
    fonts_.emplace(key, f);
    return f;
}

void SdlBackend::dropLabelTextures()
{
    for (LabelTexture* lt : labelTextures_) {
        if (lt->texture && !lt->rendered) SDL_DestroyTexture(lt->texture);
        delete lt;
    }
    labelTextures_.clear();
    freeLabelTextures_.clear();
    for (const SpareTexture& t : spareTextTextures_) SDL_DestroyTexture(t.texture);
    spareTextTextures_.clear();
    for (const auto& t : renderedTexts_)
        if (t->texture) SDL_DestroyTexture(t->texture);
    renderedTexts_.clear();
}

void SdlBackend::dropText(LabelTexture& lt)
{
    if (lt.rendered) releaseRenderedText(lt.rendered);
    else if (lt.texture && lt.composed) spareTextTexture(lt.texture, lt.roomWidth, lt.roomHeight);
    else if (lt.texture) SDL_DestroyTexture(lt.texture);
    lt.rendered = nullptr;
    lt.texture = nullptr;
    lt.composed = false;
    lt.roomWidth = lt.roomHeight = 0;
}

SdlBackend::RenderedText* SdlBackend::renderedText(TTF_Font* f, const std::string& fontName, int pixelSize,
                                                   int align, const std::string& text)
{
    const size_t hash = textKey(fontName, pixelSize, align, text);
    for (const auto& t : renderedTexts_) {
        if (t->hash != hash || t->pixelSize != pixelSize || t->align != align || t->text != text || t->font != fontName)
            continue;
        ++t->users;
        t->lastUse = ++textUses_;
        return t.get();
    }
    // White glyphs, tinted by the texture's colour modulation.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s;
    if (align >= 0) {
        TTF_SetFontWrappedAlign(f, align);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    if (!s) return nullptr;
    // Into a spare texture when one has room: a texture made at every new text would be.
    const int w = s->w, h = s->h;
    const SpareTexture room = w > 0 && h > 0 ? takeTextTexture(w, h, w, h) : SpareTexture{nullptr, 0, 0};
    bool copied = false;
    if (room.texture) {
        const SDL_Rect part{0, 0, w, h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(room.texture, &part, &pixels, &pitch) == 0) {
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                            static_cast<size_t>(w) * 4);
            SDL_UnlockTexture(room.texture);
            copied = true;
        }
    }
    SDL_FreeSurface(s);
    if (!copied) {
        if (room.texture) SDL_DestroyTexture(room.texture);
        return nullptr;
    }
    ++textRenders_;
    auto t = std::make_unique<RenderedText>(
        RenderedText{fontName, pixelSize, align, text, hash, room.texture, w, h, room.width, room.height});
    t->users = 1;
    t->lastUse = ++textUses_;
    renderedTexts_.push_back(std::move(t));
    return renderedTexts_.back().get();
}

void SdlBackend::releaseRenderedText(RenderedText* released)
{
    if (--released->users > 0) return;
    const auto drop = [this](size_t i) {
        spareTextTexture(renderedTexts_[i]->texture, renderedTexts_[i]->roomWidth, renderedTexts_[i]->roomHeight);
        renderedTexts_[i] = std::move(renderedTexts_.back());
        renderedTexts_.pop_back();
    };
    // One too large to keep goes now; then the least recently shown while too many are kept.
    if (released->bytes() > kKeptTextBytes / 4) {
        for (size_t i = 0; i < renderedTexts_.size(); ++i)
            if (renderedTexts_[i].get() == released) drop(i);
        return;
    }
    for (;;) {
        size_t kept = 0, bytes = 0, oldest = renderedTexts_.size();
        for (size_t i = 0; i < renderedTexts_.size(); ++i) {
            const RenderedText& t = *renderedTexts_[i];
            if (t.users > 0) continue;
            ++kept;
            bytes += t.bytes();
            if (oldest == renderedTexts_.size() || t.lastUse < renderedTexts_[oldest]->lastUse) oldest = i;
        }
        if (kept <= kKeptTexts && bytes <= kKeptTextBytes) return;
        drop(oldest);
    }
}

int SdlBackend::keptTexts() const
{
    int n = 0;
    for (const auto& t : renderedTexts_) n += t->users == 0;
    return n;
}

void SdlBackend::destroyLabelTexture(LabelTexture* lt)
{
    if (!lt) return;
    dropText(*lt);
    // Kept (and still known) for the next label: labels come and go with every screen.
    *lt = LabelTexture{nullptr, nullptr, 0, 0, 0};
    if (freeLabelTextures_.capacity() == 0) freeLabelTextures_.reserve(256);
    freeLabelTextures_.push_back(lt);
}

SdlBackend::LabelTexture* SdlBackend::labelTexture(const Label& label)
{
    auto* lt = static_cast<LabelTexture*>(label.backendCache);
    // A cache hung there by an earlier backend is not ours to touch.
    if (lt && (!labelTextures_.count(lt) || lt->label != &label)) lt = nullptr;
    // Rendered for the target's pixel density, so text stays sharp in a large window.
    const float scale = sy_;
    if (lt && label.backendRevision == label.getRevision() && lt->pixelScale == scale) return lt;
    if (!ttf_) return nullptr;

    if (!lt) {
        if (freeLabelTextures_.empty()) {
            lt = new LabelTexture{&label, nullptr, 0, 0, scale};
            labelTextures_.insert(lt);
        } else {
            lt = freeLabelTextures_.back();
            freeLabelTextures_.pop_back();
            lt->label = &label;
        }
        label.backendCache = lt;
    }
    lt->width = lt->height = 0;
    lt->pixelScale = scale;
    lt->stamp = newStamp();
    label.backendRevision = label.getRevision();

    const int px = labelPixels(label);
    const std::string& text = label.getString();
    if (options_.glyphNumbers && numberLine(text)) {
        if (lt->glyphPixels != px) {
            lt->glyphs = glyphSet(label.getFontFile(), px);
            lt->glyphPixels = px;
        }
        if (lt->glyphs && composeText(*lt, *lt->glyphs, text)) {
            ++textRenders_;
            ++composedTexts_;
            return lt;
        }
    }
    // The text it showed may still be what it shows: taken again before it is let go.
    RenderedText* old = lt->rendered;
    if (old) ++old->users;
    dropText(*lt);
    TTF_Font* f = text.empty() ? nullptr : font(label.getFontFile(), px);
    int align = -1;
    if (f && text.find('\n') != std::string::npos) {
        const float ax = label.getAnchorPoint().x;
        align = ax < 0.25f ? TTF_WRAPPED_ALIGN_LEFT : ax > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
    }
    RenderedText* t = f ? renderedText(f, label.getFontFile(), px, align, text) : nullptr;
    if (old) releaseRenderedText(old);
    if (!t) return lt;
    lt->rendered = t;
    lt->texture = t->texture;
    lt->width = t->width;
    lt->height = t->height;
    return lt;
}

int SdlBackend::labelPixels(const Label& label) const
{
    return std::max(1, static_cast<int>(std::lround(label.getFontSize() * sy_)));
}

void SdlBackend::prepareLabel(const Label& label)
{
    if (gles_ || !renderer_ || !ttf_) return;
    if (!inFrame_) {
        prepareNow(label);
        return;
    }
    if (preparing_.capacity() == 0) preparing_.reserve(256);
    preparing_.push_back(&label);
}

void SdlBackend::preparePending()
{
    for (const Label* label : preparing_) prepareNow(*label);
    preparing_.clear();
}

void SdlBackend::prepareNow(const Label& label)
{
    // A number's glyphs; the font at its size for any other text. A label made with words
    // will show words: its font lays out and renders them once, so that the first words
    // shown find the font's tables (and those glyphs) made.
    const std::string& text = label.getString();
    if (options_.glyphNumbers && numberLine(text)) {
        glyphSet(label.getFontFile(), labelPixels(label));
        return;
    }
    TTF_Font* f = font(label.getFontFile(), labelPixels(label));
    if (!f || text.empty() || !readyFonts_.insert(f).second) return;
    if (SDL_Surface* s = renderBlended(f, text.c_str())) SDL_FreeSurface(s);
}

void SdlBackend::drawLabel(const LabelQuad& quad)
{
    if (gles_) {
        gles_->drawLabel(quad);
        return;
    }
    if (!renderer_ || !quad.label) return;
    if (!deferred_.empty()) {
        deferred_.push_back(DeferredDraw{true, SpriteQuad(), quad});
        return;
    }
    drawLabelNow(quad);
}

void SdlBackend::drawLabelNow(const LabelQuad& quad)
{
    const Label& label = *quad.label;
    if (label.getOpacity() == 0) return;
    LabelTexture* lt = labelTexture(label);
    if (!lt || !lt->texture) return;
    const float w = lt->width / lt->pixelScale * quad.scaleX;
    const float h = lt->height / lt->pixelScale * quad.scaleY;
    SDL_FRect dst;
    int flip = SDL_FLIP_NONE;
    if (!toTarget(quad.x - quad.anchorX * w, quad.y - quad.anchorY * h, w, h, sx_, sy_, outW_, outH_, dst, flip))
        return;
    const SDL_Rect part{0, 0, lt->width, lt->height};
    noteCopy(lt->texture, lt->stamp, part, dst, flip, label.getColor(), label.getOpacity(), true);
    ++labelsDrawn_;
}

SDL_Texture* SdlBackend::labelTextureOf(const Label& label, int& width, int& height) const
{
    if (gles_) return nullptr;
    auto* lt = static_cast<LabelTexture*>(label.backendCache);
    if (!lt || !labelTextures_.count(lt) || lt->label != &label) return nullptr;
    width = lt->width;
    height = lt->height;
    return lt->texture;
}

void SdlBackend::releaseLabel(const Label& label)
{
    if (gles_) {
        gles_->releaseLabel(label);
        return;
    }
    auto* lt = static_cast<LabelTexture*>(label.backendCache);
    if (!lt || !labelTextures_.count(lt) || lt->label != &label) return;
    destroyLabelTexture(lt);
    label.backendCache = nullptr;
    label.backendRevision = 0;
}

// ---------------------------------------------------------------------------
// 5. Frame end: capture, screenshots, present
// ---------------------------------------------------------------------------

bool SdlBackend::readPixels(FramePixels& out)
{
    out.width = outW_;
    out.height = outH_;
    if (gles_) return gles_->readFrame(out.argb);
    out.argb.assign(static_cast<size_t>(outW_) * outH_, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), outW_ * 4) == 0;
}

bool SdlBackend::savePng(const FramePixels& frame, const std::string& file)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.argb.data()), frame.width,
                                                        frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const Image& img = image();
    if (!img.error().empty()) SDL_SetError("%s", img.error().c_str());
    const bool saved = img.error().empty() && img.savePng(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return saved;
}

void SdlBackend::requestScreenshot(const std::string& file) { screenshots_.push_back(file); }

bool SdlBackend::keepLastPicture()
{
    if (!renderer_ && !gles_) return true;
    if (captureNext_ || !screenshots_.empty()) {
        // After a present the back buffer is undefined: draw again to capture the frame.
        if (!surface_ || gles_) return false;
        takeCaptures();  // the offscreen surface still holds the last picture
    }
    return true;
}

void SdlBackend::endFrame()
{
    if (gles_) gles_->endFrame();
    else if (!renderer_) return;
    else {
        if (!deferred_.empty()) drawDeferred();
        preparePending();  // when no picture was decoding
        inFrame_ = false;
        drawCopies();
    }
    // Read back before presenting: after a present the back buffer is undefined.
    takeCaptures();
    if (!gles_) SDL_RenderPresent(renderer_);
    else if (window_) SDL_GL_SwapWindow(window_);
}

void SdlBackend::takeCaptures()
{
    if (captureNext_ || !screenshots_.empty()) {
        FramePixels frame;
        const bool read = readPixels(frame);
        for (const std::string& file : screenshots_) {
            if (read && savePng(frame, file)) continue;
            std::fprintf(stderr, "tradavoro: cannot write the screenshot %s: %s\n", file.c_str(), SDL_GetError());
            ++failedScreenshots_;
        }
        screenshots_.clear();
        if (captureNext_ && read) captured_ = std::move(frame);
        captureNext_ = false;
    }
}

// ---------------------------------------------------------------------------
// 6. Events: touches, window, keys
// ---------------------------------------------------------------------------

void SdlBackend::toggleFullscreen()
{
    if (!window_) return;
    const bool on = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    SDL_GetWindowSize(window_, &winW_, &winH_);
}

void SdlBackend::cancelPress()
{
    if (!pressed_) return;
    pressed_ = false;
    Director::getInstance().dispatchTouch(TouchPhase::Cancelled, 0, 0, 0);
}

void SdlBackend::enterBackground(bool& changed)
{
    if (background_) return;
    background_ = changed = true;
    cancelPress();
}

void SdlBackend::leaveBackground(bool& changed)
{
    if (!background_ || minimized_ || unfocused_) return;
    background_ = false;
    changed = true;
}

HostEvent SdlBackend::processEvent(const SDL_Event& e)
{
    auto toDesign = [this](int mx, int my, float& x, float& y) {
        const int w = winW_ > 0 ? winW_ : outW_;
        const int h = winH_ > 0 ? winH_ : outH_;
        x = w > 0 ? mx * kDesignWidth / w : 0;
        y = h > 0 ? kDesignHeight - my * kDesignHeight / h : 0;
    };
    Director& director = Director::getInstance();
    float x, y;
    switch (e.type) {
    case SDL_QUIT:
        return HostEvent::Quit;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || pressed_ || background_) break;
        pressed_ = true;
        toDesign(e.button.x, e.button.y, x, y);
        director.dispatchTouch(TouchPhase::Began, 0, x, y);
        break;
    case SDL_MOUSEMOTION:
        if (!pressed_) break;
        toDesign(e.motion.x, e.motion.y, x, y);
        director.dispatchTouch(TouchPhase::Moved, 0, x, y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !pressed_) break;
        pressed_ = false;
        toDesign(e.button.x, e.button.y, x, y);
        director.dispatchTouch(TouchPhase::Ended, 0, x, y);
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
            toggleFullscreen();
        } else if (e.key.keysym.sym == SDLK_F12) {
            char name[64];
            const std::time_t now = std::time(nullptr);
            std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", std::localtime(&now));
            const std::string file = writableDir_ + name;
            requestScreenshot(file);
            std::printf("screenshot: %s\n", file.c_str());
        }
        break;
    case SDL_WINDOWEVENT: {
        markVisibleChange();  // shown again, resized, exposed: the kept picture may be gone
        bool changed = false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (window_) SDL_GetWindowSize(window_, &winW_, &winH_);
            updateOutputSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            enterBackground(changed);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = true;
            enterBackground(changed);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            leaveBackground(changed);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            leaveBackground(changed);
            break;
        default:
            break;
        }
        if (changed) return background_ ? HostEvent::EnterBackground : HostEvent::EnterForeground;
        break;
    }
    default:
        break;
    }
    return HostEvent::None;
}

// ---------------------------------------------------------------------------
// 7. Audio
// ---------------------------------------------------------------------------

void SdlBackend::playEffect(const char* file)
{
    if (!audioOpen_ || !file) return;
    const std::string_view name(file);
    auto it = effects_.find(name);
    if (it == effects_.end()) {
        requested_.emplace(name);
        const std::string path = resolveAsset(name, true);
        Mix_Chunk* chunk = path.empty() ? nullptr : mixer().loadWav(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) reportMissing(name);
        it = effects_.emplace(std::string(name), chunk).first;
    }
    if (it->second) mixer().playChannel(-1, it->second, 0, -1);
}

void SdlBackend::stopAllEffects()
{
    if (audioOpen_) mixer().haltChannel(-1);
}

void SdlBackend::playMusic(const char* file, bool loop)
{
    if (!audioOpen_ || !file) return;
    const std::string_view name(file);
    auto it = music_.find(name);
    if (it == music_.end()) {
        requested_.emplace(name);
        const std::string path = resolveAsset(name, true);
        Mix_Music* m = path.empty() ? nullptr : mixer().loadMusic(path.c_str());
        if (!m) reportMissing(name);
        it = music_.emplace(std::string(name), m).first;
    }
    mixer().haltMusic();
    playingMusic_ = it->second;
    if (playingMusic_) mixer().playMusic(playingMusic_, loop ? -1 : 1);
}

void SdlBackend::stopMusic()
{
    if (!audioOpen_) return;
    mixer().haltMusic();
    playingMusic_ = nullptr;
}

void SdlBackend::pauseMusic()
{
    if (audioOpen_) mixer().pauseMusic();
}

void SdlBackend::resumeMusic()
{
    if (audioOpen_) mixer().resumeMusic();
}

// ---------------------------------------------------------------------------
// 8. Message box, caches
// ---------------------------------------------------------------------------

void SdlBackend::showMessageBox(const std::string& title, const std::string& text)
{
    if (window_ && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_) == 0)
        return;
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

void SdlBackend::purgeCachedData()
{
    if (gles_) gles_->purgeCachedData();
    // Rendered texts come back on their next draw (from the kept ones if they are among
    // them). Fonts stay open: a few sizes of one face, reopened at every screen otherwise.
    for (LabelTexture* lt : labelTextures_) {
        if (!lt->label) continue;  // free
        dropText(*lt);
        // No scale matches this, so the next draw renders again. The label itself is not
        // touched: one destroyed while another backend was bound may be gone.
        lt->pixelScale = -1;
    }
}

}  // namespace engine
