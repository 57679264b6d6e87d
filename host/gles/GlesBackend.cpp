// OpenGL ES 2.0 renderer.
//
// Sections:
//   1. Pictures, glyphs and pages: what is kept in memory
//   2. Context: shader, buffers, loss and rebuild
//   3. Atlas pages: placing, uploading
//   4. Pictures
//   5. Frames and sprites
//   6. Labels: fonts, glyphs, layout
//   7. What is not drawing
//
// Geometry follows the software renderer of the desktop host rectangle for rectangle: a
// drawn rectangle is cut to whole target pixels the way SDL cuts it (position and size
// each truncated), a picture drawn 1:1 lands texel on pixel, and a scaled one is sampled
// linearly but never past its texture rectangle. Blending is straight alpha, as SDL blends.
#include "host/gles/GlesBackend.h"

#include <GLES2/gl2.h>
#include <stb_image.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/PngSize.h"

namespace engine {

// ---------------------------------------------------------------------------
// 1. Pictures, glyphs and pages
// ---------------------------------------------------------------------------

// A picture; the engine sees it as an opaque BackendTexture pointer. Its pixels are decoded
// at its first draw; only the box around its visible pixels (and one see-through pixel
// round it, so linear sampling at the edge sees what it would see in the whole picture) is
// stored, in an atlas page or in a page of its own.
struct GlesPicture {
    std::string name;
    std::string path;
    int width = 0;  // the canvas
    int height = 0;
    // Where the file's pixels sit on the canvas: a picture the pack trimmed stores only a part,
    // the rest fully transparent.
    int fileX = 0, fileY = 0, fileW = 0, fileH = 0;
    bool decoded = false;
    bool broken = false;
    int boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // stored part, picture pixels
    int page = -1;
    int cellX = 0, cellY = 0;                     // where the box sits in the page
    float scale = 1;                              // stored texels per picture pixel (< 1: shrunk)
};

struct GlesBackend::Glyph {
    int page = -1;
    int cellX = 0, cellY = 0;
    int w = 0, h = 0;        // cell, with one see-through texel round the bitmap
    int left = 0, top = 0;   // bitmap corner from the pen on the baseline
};

struct GlesFont {
    std::vector<unsigned char> data;
    stbtt_fontinfo info;
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::unordered_map<uint64_t, GlesBackend::Glyph> glyphs;
};

// The laid-out text of one label, hung on Label::backendCache.
struct GlesLabelRun {
    struct Item {
        const GlesBackend::Glyph* glyph;
        int x, y;  // the glyph's cell in label pixels, top left
    };
    const Label* label = nullptr;
    float pixelScale = 0;  // target pixels per design unit it was laid out for
    int width = 0, height = 0;
    std::vector<Item> items;
};

// An atlas page (or a page holding one big picture), kept in memory so a new context gets it.
struct GlesBackend::Page {
    int w = 0, h = 0;
    bool own = false;  // one picture only
    GLuint texture = 0;
    std::vector<uint8_t> rgba;
    int live = 0;      // pictures and glyphs in it
    bool glyphs = false;
    // Shelf packing: rows of cells, filled left to right.
    struct Shelf {
        int y, h, x;
    };
    std::vector<Shelf> shelves;
    int top = 0;  // first free row under the shelves
    int dirtyY0 = 0, dirtyY1 = 0;  // rows to upload, [y0, y1)
};

struct GlesBackend::Vertex {
    float x, y;      // target pixels, top left origin
    float u, v;      // page texels, normalised
    float clamp[4];  // u0, v0, u1, v1 the sample is kept within
    uint8_t rgba[4];
};

namespace {

constexpr int kMissingPictureSize = 64;
constexpr size_t kBatchQuads = 2048;  // 8192 vertices: 16-bit indices
constexpr GLenum kContextLost = 0x0507;       // GL_CONTEXT_LOST (robustness)
constexpr GLenum kContextLostWebGL = 0x9242;  // CONTEXT_LOST_WEBGL

GlesPicture* picture(BackendTexture* t) { return reinterpret_cast<GlesPicture*>(t); }

bool isFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// C++ truncation as SDL applies it to a rectangle, kept in int range.
int truncated(float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); }

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_clamp;
attribute vec4 a_color;
uniform vec2 u_toClip;
varying vec2 v_uv;
varying vec4 v_clamp;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_clamp = a_clamp;
    v_color = a_color;
    gl_Position = vec4(a_pos.x * u_toClip.x - 1.0, 1.0 - a_pos.y * u_toClip.y, 0.0, 1.0);
}
)";

// Texel positions in a 2048 page need more than mediump's 10 bits.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_page;
varying vec2 v_uv;
varying vec4 v_clamp;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_page, clamp(v_uv, v_clamp.xy, v_clamp.zw)) * v_color;
}
)";

GLuint compile(GLenum kind, const char* source, std::string& error)
{
    GLuint s = glCreateShader(kind);
    if (!s) {
        error = "glCreateShader failed";
        return 0;
    }
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// UTF-8 to code points; a broken sequence gives U+FFFD and moves on by one byte.
uint32_t nextCodepoint(const std::string& s, size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1fu) : extra == 2 ? (c & 0x0fu) : (c & 0x07u);
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return extra == 0 ? cp : 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (next & 0x3fu);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

// ---------------------------------------------------------------------------
// 2. Context
// ---------------------------------------------------------------------------

GlesBackend::GlesBackend(GlesOptions options, Backend* services) : options_(std::move(options)), services_(services)
{
    if (!options_.assetRoot.empty() && options_.assetRoot.back() != '/') options_.assetRoot += '/';
    vertices_.resize(kBatchQuads * 4);
}

GlesBackend::~GlesBackend()
{
    // The scene's sprites and labels hold our pictures: they go first.
    if (Director::getInstance().getBackend() == this) {
        Director::getInstance().end();
        Director::getInstance().setBackend(nullptr);
    }
    if (ready_) destroyGlObjects();
    for (GlesPicture* p : pictures_) delete p;
    for (GlesLabelRun* r : runs_) {
        if (r->label && r->label->backendCache == r) r->label->backendCache = nullptr;
        delete r;
    }
}

bool GlesBackend::attachContext()
{
    if (ready_) destroyGlObjects();
    ready_ = false;
    error_.clear();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error_ = "no OpenGL ES context is current";
        return false;
    }
    GLint maxTex = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    maxTexture_ = maxTex > 0 ? maxTex : 64;
    if (options_.maxTextureSize > 0) maxTexture_ = std::min(maxTexture_, options_.maxTextureSize);

    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "a_pos");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_clamp");
    glBindAttribLocation(program_, 3, "a_color");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = {0};
        glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
        error_ = std::string("shader does not link: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    locToClip_ = glGetUniformLocation(program_, "u_toClip");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_page"), 0);

    // Every quad is two triangles over its four vertices: one index list for all frames.
    std::vector<uint16_t> indices(kBatchQuads * 6);
    for (size_t q = 0; q < kBatchQuads; ++q) {
        const uint16_t v = static_cast<uint16_t>(q * 4);
        const uint16_t quadIndices[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                         static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1),
                                         static_cast<uint16_t>(v + 3)};
        std::copy(quadIndices, quadIndices + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), nullptr, GL_STREAM_DRAW);

    // Pages come back from memory at their next use.
    for (auto& page : pages_) {
        page->texture = 0;
        page->dirtyY0 = 0;
        page->dirtyY1 = page->rgba.empty() ? 0 : page->h;
    }
    boundPage_ = -1;
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof text, "GL error 0x%04x while setting up", e);
        error_ = text;
        destroyGlObjects();
        return false;
    }
    ready_ = true;
    lostReported_ = false;
    return true;
}

void GlesBackend::destroyGlObjects()
{
    for (auto& page : pages_) {
        if (page->texture) glDeleteTextures(1, &page->texture);
        page->texture = 0;
    }
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
    vbo_ = ibo_ = program_ = 0;
}

void GlesBackend::contextLost()
{
    // The names die with the context; deleting them would touch whatever context is current.
    for (auto& page : pages_) {
        page->texture = 0;
        page->dirtyY0 = 0;
        page->dirtyY1 = page->rgba.empty() ? 0 : page->h;
    }
    vbo_ = ibo_ = program_ = 0;
    ready_ = false;
    used_ = 0;
    batchPage_ = boundPage_ = -1;
}

void GlesBackend::setDrawableSize(int width, int height)
{
    outW_ = std::max(1, width);
    outH_ = std::max(1, height);
    // Exact fit: the design screen covers the whole target, aspect ratio not kept.
    sx_ = outW_ / kDesignWidth;
    sy_ = outH_ / kDesignHeight;
}

bool GlesBackend::readFrame(std::vector<uint32_t>& argb)
{
    if (!ready_) return false;
    flush();
    argb.assign(static_cast<size_t>(outW_) * outH_, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, outW_, outH_, GL_RGBA, GL_UNSIGNED_BYTE, argb.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows go bottom up and bytes R, G, B, A.
    for (int y = 0; y < outH_ / 2; ++y)
        std::swap_ranges(argb.begin() + static_cast<size_t>(y) * outW_, argb.begin() + static_cast<size_t>(y + 1) * outW_,
                         argb.begin() + static_cast<size_t>(outH_ - 1 - y) * outW_);
    for (uint32_t& c : argb) {
        uint8_t b[4];
        std::memcpy(b, &c, 4);
        c = (0xffu << 24) | (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2];
    }
    return true;
}

// ---------------------------------------------------------------------------
// 3. Atlas pages
// ---------------------------------------------------------------------------

int GlesBackend::atlasPages() const
{
    int n = 0;
    for (const auto& p : pages_)
        if (!p->rgba.empty()) ++n;
    return n;
}

bool GlesBackend::place(int w, int h, Cell& out, bool own)
{
    const int side = std::min(options_.atlasSize, maxTexture_ > 0 ? maxTexture_ : options_.atlasSize);
    if (own || w > side || h > side) {
        // A page of its own, in a free slot if there is one.
        size_t slot = pages_.size();
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i]->rgba.empty() && pages_[i]->live == 0) slot = i;
        if (slot == pages_.size()) pages_.push_back(std::make_unique<Page>());
        Page& p = *pages_[slot];
        p = Page();
        p.own = true;
        p.w = w;
        p.h = h;
        p.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        p.live = 1;
        p.dirtyY0 = 0;
        p.dirtyY1 = h;
        out = Cell{static_cast<int>(slot), 0, 0, w, h};
        return true;
    }
    for (size_t i = 0; i <= pages_.size(); ++i) {
        if (i == pages_.size()) pages_.push_back(std::make_unique<Page>());
        Page& p = *pages_[i];
        if (p.own) continue;
        if (p.rgba.empty()) {
            if (p.live) continue;
            p = Page();
            p.w = p.h = side;
            p.rgba.assign(static_cast<size_t>(side) * side * 4, 0);
        }
        // The first shelf it fits on without wasting more than half the shelf's height.
        for (Page::Shelf& s : p.shelves) {
            if (h <= s.h && h * 2 >= s.h && s.x + w <= p.w) {
                out = Cell{static_cast<int>(i), s.x, s.y, w, h};
                s.x += w;
                ++p.live;
                return true;
            }
        }
        if (p.top + h <= p.h && w <= p.w) {
            p.shelves.push_back(Page::Shelf{p.top, h, w});
            out = Cell{static_cast<int>(i), 0, p.top, w, h};
            p.top += h;
            ++p.live;
            return true;
        }
    }
    return false;
}

void GlesBackend::unusePage(int index)
{
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    Page& p = *pages_[index];
    if (--p.live > 0) return;
    // Nothing left in it: its memory and texture go (an atlas page is made again when needed).
    if (ready_ && p.texture) glDeleteTextures(1, &p.texture);
    p = Page();
}

void GlesBackend::upload(Page& p)
{
    if (!p.texture) {
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        ++now_.textureBinds;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        ++now_.uploads;
        p.dirtyY0 = p.dirtyY1 = 0;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, p.texture);
    ++now_.textureBinds;
    if (p.dirtyY1 > p.dirtyY0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyY0, p.w, p.dirtyY1 - p.dirtyY0, GL_RGBA, GL_UNSIGNED_BYTE,
                        p.rgba.data() + static_cast<size_t>(p.dirtyY0) * p.w * 4);
        ++now_.uploads;
        p.dirtyY0 = p.dirtyY1 = 0;
    }
}

void GlesBackend::bindPage(int index)
{
    Page& p = *pages_[index];
    if (!p.texture || p.dirtyY1 > p.dirtyY0) {
        upload(p);
        boundPage_ = index;
        return;
    }
    if (boundPage_ == index) return;
    glBindTexture(GL_TEXTURE_2D, p.texture);
    ++now_.textureBinds;
    boundPage_ = index;
}

// ---------------------------------------------------------------------------
// 4. Pictures
// ---------------------------------------------------------------------------

void GlesBackend::report(const std::string& key, const std::string& text)
{
    if (!missing_.insert(key).second) return;
    // A pack that is not there at all would otherwise list every picture of the game.
    constexpr size_t kListed = 20;
    if (missing_.size() > kListed + 1) return;
    if (missing_.size() == kListed + 1) {
        std::fprintf(stderr, "tradavoro: more assets cannot be used; no further ones are listed\n");
        return;
    }
    std::fprintf(stderr, "tradavoro: %s\n", text.c_str());
}

BackendTexture* GlesBackend::loadTexture(const std::string& file, int& width, int& height)
{
    width = height = kMissingPictureSize;
    const std::string path = options_.assetRoot.empty() || file.empty() ? std::string() : options_.assetRoot + file;
    if (!isFile(path)) {
        report(file, "missing asset \"" + file + "\" (asset directory " +
                         (options_.assetRoot.empty() ? std::string("not set") : options_.assetRoot) + ")");
        return nullptr;
    }
    auto* p = new GlesPicture;
    p->name = file;
    p->path = path;
    // A PNG tells its size in its header; its pixels wait for its first draw.
    PngLayout layout;
    if (readPngLayout(path, layout)) {
        p->width = layout.width;
        p->height = layout.height;
        p->fileX = layout.storedX;
        p->fileY = layout.storedY;
        p->fileW = layout.storedWidth;
        p->fileH = layout.storedHeight;
    }
    if (!p->width && !decode(*p)) {
        delete p;
        return nullptr;
    }
    pictures_.insert(p);
    width = p->width;
    height = p->height;
    return reinterpret_cast<BackendTexture*>(p);
}

bool GlesBackend::decode(GlesPicture& p)
{
    if (p.decoded) return true;
    if (p.broken) return false;
    int fw = 0, fh = 0, n = 0;
    unsigned char* rgba = stbi_load(p.path.c_str(), &fw, &fh, &n, 4);
    // A file whose pixels do not match its header is as broken as one that does not decode.
    if (!rgba || (p.width && (fw != p.fileW || fh != p.fileH))) {
        if (rgba) stbi_image_free(rgba);
        p.broken = true;
        report(p.name, "cannot decode the picture \"" + p.name + "\" (" +
                           (rgba ? std::string("its size is not the one its header gives") : stbi_failure_reason()) +
                           ")");
        return false;
    }
    if (!p.width) {  // no PNG header to read: the file is the whole canvas
        p.width = p.fileW = fw;
        p.height = p.fileH = fh;
    }
    const int w = p.width, h = p.height;
    // The box round the visible pixels, one pixel wider on each side where the picture goes on.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < fh; ++y) {
        const unsigned char* row = rgba + static_cast<size_t>(y) * fw * 4;
        for (int x = 0; x < fw; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, p.fileX + x);
            x1 = std::max(x1, p.fileX + x);
            y0 = std::min(y0, p.fileY + y);
            y1 = p.fileY + y;
        }
    }
    p.decoded = true;
    if (x1 < 0) {  // nothing visible: nothing stored, nothing drawn
        stbi_image_free(rgba);
        return true;
    }
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1);
    y1 = std::min(h - 1, y1 + 1);
    p.boxX = x0;
    p.boxY = y0;
    p.boxW = x1 - x0 + 1;
    p.boxH = y1 - y0 + 1;
    // A canvas pixel: the file's, or fully transparent round a trimmed file's pixels.
    static const unsigned char kClear[4] = {0, 0, 0, 0};
    auto texel = [&](int x, int y) -> const unsigned char* {
        x -= p.fileX;
        y -= p.fileY;
        if (x < 0 || y < 0 || x >= fw || y >= fh) return kClear;
        return rgba + (static_cast<size_t>(y) * fw + x) * 4;
    };

    // Larger than this GPU's textures: stored shrunk to fit, drawn at its full size.
    int sw = p.boxW, sh = p.boxH;
    p.scale = 1;
    if (sw > maxTexture_ || sh > maxTexture_) {
        p.scale = static_cast<float>(maxTexture_) / std::max(sw, sh);
        sw = std::max(1, std::min(maxTexture_, static_cast<int>(sw * p.scale)));
        sh = std::max(1, std::min(maxTexture_, static_cast<int>(sh * p.scale)));
        char text[256];
        std::snprintf(text, sizeof text,
                      "the picture \"%s\" (%d x %d) is larger than this GPU's %d-pixel textures; it is drawn "
                      "from a copy shrunk to %d x %d",
                      p.name.c_str(), w, h, maxTexture_, sw, sh);
        report(p.name, text);
    }
    Cell c;
    if (!place(sw, sh, c, false)) {
        stbi_image_free(rgba);
        p.broken = true;
        report(p.name, "no room for the picture \"" + p.name + "\" in the texture atlas");
        return false;
    }
    Page& page = *pages_[c.page];
    for (int y = 0; y < sh; ++y) {
        uint8_t* out = page.rgba.data() + (static_cast<size_t>(c.y + y) * page.w + c.x) * 4;
        if (p.scale == 1) {
            // The file's part of the row; the margin round it is see-through.
            const int fy = p.boxY + y - p.fileY;
            const int from = std::max(p.boxX, p.fileX), to = std::min(p.boxX + sw, p.fileX + fw);
            if (fy < 0 || fy >= fh || to <= from) {
                std::memset(out, 0, static_cast<size_t>(sw) * 4);
                continue;
            }
            std::memset(out, 0, static_cast<size_t>(from - p.boxX) * 4);
            std::memcpy(out + (from - p.boxX) * 4, rgba + (static_cast<size_t>(fy) * fw + (from - p.fileX)) * 4,
                        static_cast<size_t>(to - from) * 4);
            std::memset(out + (to - p.boxX) * 4, 0, static_cast<size_t>(p.boxX + sw - to) * 4);
            continue;
        }
        // Box filter over the picture pixels each stored texel covers.
        const int sy0 = p.boxY + y * p.boxH / sh, sy1 = std::max(sy0 + 1, p.boxY + (y + 1) * p.boxH / sh);
        for (int x = 0; x < sw; ++x) {
            const int sx0 = p.boxX + x * p.boxW / sw, sx1 = std::max(sx0 + 1, p.boxX + (x + 1) * p.boxW / sw);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int yy = sy0; yy < sy1; ++yy)
                for (int xx = sx0; xx < sx1; ++xx)
                    for (int k = 0; k < 4; ++k) sum[k] += texel(xx, yy)[k];
            const unsigned count = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
            for (int k = 0; k < 4; ++k) out[x * 4 + k] = static_cast<uint8_t>(sum[k] / count);
        }
    }
    if (p.scale != 1) {
        p.scale = static_cast<float>(sw) / p.boxW;
    }
    page.dirtyY0 = page.dirtyY1 > page.dirtyY0 ? std::min(page.dirtyY0, c.y) : c.y;
    page.dirtyY1 = std::max(page.dirtyY1, c.y + sh);
    p.page = c.page;
    p.cellX = c.x;
    p.cellY = c.y;
    stbi_image_free(rgba);
    return true;
}

void GlesBackend::releaseTexture(BackendTexture* texture)
{
    GlesPicture* p = picture(texture);
    if (!p || !pictures_.erase(p)) return;
    if (p->page >= 0) {
        if (batchPage_ == p->page) flush();
        unusePage(p->page);
    }
    delete p;
}

// ---------------------------------------------------------------------------
// 5. Frames and sprites
// ---------------------------------------------------------------------------

void GlesBackend::createView(const char* name)
{
    if (services_) services_->createView(name);
}

void GlesBackend::beginFrame()
{
    now_ = GlesFrameStats();
    used_ = 0;
    batchPage_ = -1;
    if (!ready_) return;
    // The host may have changed any state since the last frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, outW_, outH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Straight alpha, as the software renderer blends; the target's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(locToClip_, 2.0f / outW_, 2.0f / outH_);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, clamp)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    boundPage_ = -1;
}

void GlesBackend::flush()
{
    if (used_ == 0 || !ready_ || batchPage_ < 0) {
        used_ = 0;
        return;
    }
    bindPage(batchPage_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(used_ * 4 * sizeof(Vertex)), vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(used_ * 6), GL_UNSIGNED_SHORT, nullptr);
    ++now_.drawCalls;
    used_ = 0;
}

void GlesBackend::quad(int page, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       const float clampBox[4], uint32_t rgba)
{
    if (page != batchPage_ || used_ == kBatchQuads) {
        flush();
        batchPage_ = page;
    }
    Vertex* v = &vertices_[used_ * 4];
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = us[i];
        v[i].v = vs[i];
        std::memcpy(v[i].clamp, clampBox, sizeof v[i].clamp);
        std::memcpy(v[i].rgba, &rgba, 4);
    }
    ++used_;
    ++now_.quads;
}

namespace {

// Design rectangle (bottom-left origin, sizes possibly negative from a negative scale) to the
// target's whole pixels (top-left origin), cut as SDL cuts it; flips absorb negative sizes.
struct TargetRect {
    int x, y, w, h;
    bool flipX, flipY;
};

bool toTarget(float x, float y, float w, float h, float sx, float sy, int outW, int outH, bool flipX, TargetRect& r)
{
    r.flipX = flipX;
    r.flipY = false;
    if (w < 0) {
        x += w;
        w = -w;
        r.flipX = !r.flipX;
    }
    if (h < 0) {
        y += h;
        h = -h;
        r.flipY = true;
    }
    const float dx = x * sx, dy = (kDesignHeight - y - h) * sy, dw = w * sx, dh = h * sy;
    if (!(dw > 0 && dh > 0 && dx < outW && dy < outH && dx + dw > 0 && dy + dh > 0)) return false;
    r.x = truncated(dx);
    r.y = truncated(dy);
    r.w = truncated(dw);
    r.h = truncated(dh);
    return r.w > 0 && r.h > 0;
}

uint32_t packColour(Color3B c, uint8_t alpha)
{
    const uint8_t b[4] = {c.r, c.g, c.b, alpha};
    uint32_t v;
    std::memcpy(&v, b, 4);
    return v;
}

// One span of a drawn rectangle: target pixels [t0, t1) show source texels [s0, s1) of a
// stretch where the whole rectangle [at, at + size) shows [from, to).
struct Span {
    float t0, t1;
};
Span spanOf(int at, int size, int from, int to, int s0, int s1, bool flip)
{
    const float k = static_cast<float>(size) / (to - from);
    if (!flip) return {at + (s0 - from) * k, at + (s1 - from) * k};
    return {at + (to - s1) * k, at + (to - s0) * k};
}

}  // namespace

void GlesBackend::drawSprite(const SpriteQuad& quad)
{
    GlesPicture* p = picture(quad.texture);
    if (!p || p->broken || quad.opacity == 0) return;
    // The texture rectangle, kept inside the picture.
    const int x0 = std::clamp(static_cast<int>(std::lround(quad.source.x)), 0, p->width);
    const int y0 = std::clamp(static_cast<int>(std::lround(quad.source.y)), 0, p->height);
    const int x1 = std::clamp(static_cast<int>(std::lround(quad.source.x + quad.source.width)), 0, p->width);
    const int y1 = std::clamp(static_cast<int>(std::lround(quad.source.y + quad.source.height)), 0, p->height);
    if (x1 <= x0 || y1 <= y0) return;
    TargetRect r;
    if (!toTarget(quad.x, quad.y, quad.width, quad.height, sx_, sy_, outW_, outH_, quad.flipX, r)) return;
    // Without a context nothing is decoded: the texture limit is not known yet.
    if (!ready_ || !decode(*p)) return;
    ++now_.sprites;
    if (p->page < 0) return;  // nothing visible
    // Only the stored box has anything to show.
    const int cx0 = std::max(x0, p->boxX), cx1 = std::min(x1, p->boxX + p->boxW);
    const int cy0 = std::max(y0, p->boxY), cy1 = std::min(y1, p->boxY + p->boxH);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const Span sx = spanOf(r.x, r.w, x0, x1, cx0, cx1, r.flipX);
    const Span sy = spanOf(r.y, r.h, y0, y1, cy0, cy1, r.flipY);
    const Page& page = *pages_[p->page];
    const float iw = 1.0f / page.w, ih = 1.0f / page.h;
    const float tu0 = p->cellX + (cx0 - p->boxX) * p->scale, tu1 = p->cellX + (cx1 - p->boxX) * p->scale;
    const float tv0 = p->cellY + (cy0 - p->boxY) * p->scale, tv1 = p->cellY + (cy1 - p->boxY) * p->scale;
    // Samples stay half a texel inside the texture rectangle, as SDL's stretch keeps them.
    const float clampBox[4] = {std::min(tu0 + 0.5f, (tu0 + tu1) / 2) * iw, std::min(tv0 + 0.5f, (tv0 + tv1) / 2) * ih,
                               std::max(tu1 - 0.5f, (tu0 + tu1) / 2) * iw, std::max(tv1 - 0.5f, (tv0 + tv1) / 2) * ih};
    float u0 = tu0 * iw, u1 = tu1 * iw, v0 = tv0 * ih, v1 = tv1 * ih;
    if (r.flipX) std::swap(u0, u1);
    if (r.flipY) std::swap(v0, v1);
    this->quad(p->page, sx.t0, sy.t0, sx.t1, sy.t1, u0, v0, u1, v1, clampBox, packColour(quad.color, quad.opacity));
}

void GlesBackend::endFrame()
{
    if (ready_) {
        flush();
        const GLenum e = glGetError();
        if (e == kContextLost || e == kContextLostWebGL) {
            if (!lostReported_)
                std::fprintf(stderr, "tradavoro: the GL context was lost; nothing is drawn until it is back\n");
            lostReported_ = true;
            contextLost();
        }
    }
    last_ = now_;
}

// ---------------------------------------------------------------------------
// 6. Labels
// ---------------------------------------------------------------------------

GlesFont* GlesBackend::font(const std::string& name)
{
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second->ok ? it->second.get() : nullptr;
    auto f = std::make_unique<GlesFont>();
    const std::string file = options_.fontFile ? options_.fontFile(name) : options_.assetRoot + name;
    std::ifstream in(file, std::ios::binary);
    if (in) f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = f->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    f->ok = offset >= 0 && stbtt_InitFont(&f->info, f->data.data(), offset) != 0;
    if (f->ok) {
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
        f->ok = f->ascent > f->descent;
    }
    if (!f->ok) {
        report(name, file.empty() ? "missing font \"" + name + "\"; its labels stay blank"
                                  : "cannot read the font \"" + name + "\" (" + file + "); its labels stay blank");
        f->data.clear();
    }
    GlesFont* raw = f->ok ? f.get() : nullptr;
    fonts_.emplace(name, std::move(f));
    return raw;
}

const GlesBackend::Glyph* GlesBackend::glyph(GlesFont& f, int pixelSize, uint32_t glyphIndex)
{
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | glyphIndex;
    auto it = f.glyphs.find(key);
    if (it != f.glyphs.end()) return &it->second;
    Glyph g;
    const float s = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
    int bx0, by0, bx1, by1;
    stbtt_GetGlyphBitmapBox(&f.info, static_cast<int>(glyphIndex), s, s, &bx0, &by0, &bx1, &by1);
    const int bw = bx1 - bx0, bh = by1 - by0;
    if (bw > 0 && bh > 0 && bw < 4096 && bh < 4096) {
        Cell c;
        if (place(bw + 2, bh + 2, c, false)) {
            Page& page = *pages_[c.page];
            page.glyphs = true;
            std::vector<unsigned char> coverage(static_cast<size_t>(bw) * bh);
            stbtt_MakeGlyphBitmap(&f.info, coverage.data(), bw, bh, bw, s, s, static_cast<int>(glyphIndex));
            // White, tinted by the label's colour; the rim is see-through white, as SDL_ttf fills.
            for (int y = 0; y < bh + 2; ++y) {
                uint8_t* out = page.rgba.data() + (static_cast<size_t>(c.y + y) * page.w + c.x) * 4;
                for (int x = 0; x < bw + 2; ++x) {
                    const bool inside = x >= 1 && x <= bw && y >= 1 && y <= bh;
                    out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 255;
                    out[x * 4 + 3] = inside ? coverage[static_cast<size_t>(y - 1) * bw + (x - 1)] : 0;
                }
            }
            page.dirtyY0 = page.dirtyY1 > page.dirtyY0 ? std::min(page.dirtyY0, c.y) : c.y;
            page.dirtyY1 = std::max(page.dirtyY1, c.y + bh + 2);
            g.page = c.page;
            g.cellX = c.x;
            g.cellY = c.y;
            g.w = bw + 2;
            g.h = bh + 2;
            g.left = bx0 - 1;
            g.top = by0 - 1;
        }
    }
    return &f.glyphs.emplace(key, g).first->second;
}

// The label's text in lines of glyphs, measured as SDL_ttf measures it: advances rounded to
// whole pixels, kerning kept in 1/64 pixel, each glyph at the whole pixel left of its pen,
// the line as wide as its ink or its pen's end, the height of the font's ascent to descent
// (several lines: one line skip each), every baseline at the rounded-up ascent.
void GlesBackend::layout(GlesLabelRun& run, const Label& label)
{
    run.items.clear();
    run.width = run.height = 0;
    const std::string& text = label.getString();
    GlesFont* f = text.empty() ? nullptr : font(label.getFontFile());
    if (!f) return;
    const int px = std::max(1, static_cast<int>(std::lround(label.getFontSize() * run.pixelScale)));
    const float s = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(px));
    const int ascent = static_cast<int>(std::ceil(f->ascent * s));
    const int height = static_cast<int>(std::ceil((f->ascent - f->descent) * s));
    const int lineSkip = static_cast<int>(std::ceil((f->ascent - f->descent + f->lineGap) * s));
    const bool wrapped = text.find('\n') != std::string::npos;

    struct Line {
        size_t first, end;  // items
        int width;
    };
    Line lines[64];
    int lineCount = 0;
    size_t i = 0;
    while (i < text.size() && lineCount < 64) {
        Line& line = lines[lineCount];
        line.first = run.items.size();
        int pen64 = 0, minX = 0, maxX = 0, previous = 0;
        while (i < text.size() && text[i] != '\n') {
            const uint32_t cp = nextCodepoint(text, i);
            const int g = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
            if (previous) pen64 += static_cast<int>(std::lround(stbtt_GetGlyphKernAdvance(&f->info, previous, g) * s * 64));
            int advance, bearing;
            stbtt_GetGlyphHMetrics(&f->info, g, &advance, &bearing);
            const Glyph* gl = glyph(*f, px, static_cast<uint32_t>(g));
            if (gl->page >= 0) {
                const int x = (pen64 >> 6) + gl->left;
                minX = std::min(minX, x + 1);
                maxX = std::max(maxX, x + gl->w - 1);
                run.items.push_back({gl, x, lineCount * lineSkip + ascent + gl->top});
            }
            pen64 += static_cast<int>(std::lround(advance * s)) * 64;
            previous = g;
        }
        maxX = std::max(maxX, pen64 >> 6);
        for (size_t k = line.first; k < run.items.size(); ++k) run.items[k].x -= minX;
        line.end = run.items.size();
        line.width = maxX - minX;
        run.width = std::max(run.width, line.width);
        ++lineCount;
        if (i < text.size()) ++i;  // the newline
    }
    if (!wrapped) {
        run.height = height;
        return;
    }
    run.height = lineCount * lineSkip;
    const float ax = label.getAnchorPoint().x;
    for (int l = 0; l < lineCount; ++l) {
        const int spare = run.width - lines[l].width;
        const int shift = ax < 0.25f ? 0 : ax > 0.75f ? spare : spare / 2;
        for (size_t k = lines[l].first; k < lines[l].end; ++k) run.items[k].x += shift;
    }
}

GlesLabelRun* GlesBackend::labelRun(const Label& label)
{
    auto* run = static_cast<GlesLabelRun*>(label.backendCache);
    // A cache hung there by another backend is not ours to touch.
    if (run && (!runs_.count(run) || run->label != &label)) run = nullptr;
    // Laid out for the target's pixel density, so text stays sharp in a large window.
    const float scale = sy_;
    if (run && label.backendRevision == label.getRevision() && run->pixelScale == scale) return run;
    if (!run) {
        run = new GlesLabelRun;
        run->label = &label;
        runs_.insert(run);
        label.backendCache = run;
    }
    run->pixelScale = scale;
    label.backendRevision = label.getRevision();
    layout(*run, label);
    return run;
}

void GlesBackend::drawLabel(const LabelQuad& quad)
{
    if (!quad.label) return;
    const Label& label = *quad.label;
    if (label.getOpacity() == 0) return;
    GlesLabelRun* run = labelRun(label);
    if (!run || run->width <= 0 || run->height <= 0) return;
    const float w = run->width / run->pixelScale * quad.scaleX;
    const float h = run->height / run->pixelScale * quad.scaleY;
    TargetRect r;
    if (!toTarget(quad.x - quad.anchorX * w, quad.y - quad.anchorY * h, w, h, sx_, sy_, outW_, outH_, false, r)) return;
    ++now_.labels;
    if (!ready_) return;
    const uint32_t colour = packColour(label.getColor(), label.getOpacity());
    for (const GlesLabelRun::Item& item : run->items) {
        const Glyph& g = *item.glyph;
        const Span sx = spanOf(r.x, r.w, 0, run->width, item.x, item.x + g.w, r.flipX);
        const Span sy = spanOf(r.y, r.h, 0, run->height, item.y, item.y + g.h, r.flipY);
        const Page& page = *pages_[g.page];
        const float iw = 1.0f / page.w, ih = 1.0f / page.h;
        const float clampBox[4] = {(g.cellX + 0.5f) * iw, (g.cellY + 0.5f) * ih, (g.cellX + g.w - 0.5f) * iw,
                                   (g.cellY + g.h - 0.5f) * ih};
        float u0 = g.cellX * iw, u1 = (g.cellX + g.w) * iw, v0 = g.cellY * ih, v1 = (g.cellY + g.h) * ih;
        if (r.flipX) std::swap(u0, u1);
        if (r.flipY) std::swap(v0, v1);
        this->quad(g.page, sx.t0, sy.t0, sx.t1, sy.t1, u0, v0, u1, v1, clampBox, colour);
    }
}

void GlesBackend::releaseLabel(const Label& label)
{
    auto* run = static_cast<GlesLabelRun*>(label.backendCache);
    if (!run || !runs_.erase(run) || run->label != &label) return;
    delete run;
    label.backendCache = nullptr;
    label.backendRevision = 0;
}

// ---------------------------------------------------------------------------
// 7. What is not drawing
// ---------------------------------------------------------------------------

void GlesBackend::playEffect(const char* file)
{
    if (services_) services_->playEffect(file);
}

void GlesBackend::stopAllEffects()
{
    if (services_) services_->stopAllEffects();
}

void GlesBackend::playMusic(const char* file, bool loop)
{
    if (services_) services_->playMusic(file, loop);
}

void GlesBackend::stopMusic()
{
    if (services_) services_->stopMusic();
}

void GlesBackend::pauseMusic()
{
    if (services_) services_->pauseMusic();
}

void GlesBackend::resumeMusic()
{
    if (services_) services_->resumeMusic();
}

void GlesBackend::showMessageBox(const std::string& title, const std::string& text)
{
    if (services_) services_->showMessageBox(title, text);
    else std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

std::string GlesBackend::writablePath() { return services_ ? services_->writablePath() : std::string(); }

void GlesBackend::purgeCachedData()
{
    // Laid-out texts come back on their next draw; glyphs stay, they are small and shared.
    for (GlesLabelRun* run : runs_) run->pixelScale = -1;
    if (services_) services_->purgeCachedData();
}

}  // namespace engine
