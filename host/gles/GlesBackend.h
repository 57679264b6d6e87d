// The game drawn through OpenGL ES 2.0 (WebGL 1.0): one renderer for desktop windows,
// phones and browsers. It knows no window and no platform: the host makes a context,
// makes it current, calls attachContext() and tells the drawable size; it presents the
// frame itself after endFrame().
//
// It draws what the software renderer of the desktop host draws: texture rectangles,
// horizontal flips, colour modulation, opacity, labels with their anchor and scale, the
// 960 x 640 design screen stretched exactly over the drawable at its own pixel density.
// Pictures and glyphs share texture atlases, so a frame goes out in a few draw calls from
// one vertex buffer filled without allocating. Everything uploaded is also kept in memory,
// so a lost context is rebuilt from it.
//
// What is not drawing (audio, message boxes, the writable directory) goes to `services`
// when the host gives one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Backend.h"

namespace engine {

struct GlesOptions {
    std::string assetRoot;  // the pack (grp/, fonts/); a '/' is added when missing
    // The TrueType file a label's font name maps to; empty: the font is missing. Unset: the
    // file of that name in the pack.
    std::function<std::string(const std::string& name)> fontFile;
    // Largest texture side used; 0: what the context allows. Lower it to see how a small
    // GPU copes.
    int maxTextureSize = 0;
    int atlasSize = 2048;  // side of an atlas page (kept within the texture limit)
};

// What the last frame cost.
struct GlesFrameStats {
    int sprites = 0;
    int labels = 0;
    int quads = 0;
    int drawCalls = 0;
    int textureBinds = 0;
    int uploads = 0;  // texture uploads (new pictures, new glyphs, a rebuild)
};

struct GlesPicture;
struct GlesLabelRun;
struct GlesFont;

class GlesBackend : public Backend {
public:
    explicit GlesBackend(GlesOptions options, Backend* services = nullptr);
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    // ---- host side ----
    // The host's context is current: make the shader, buffers and textures. False when this
    // context cannot run the renderer; error() says why and nothing is drawn.
    bool attachContext();
    // The context is gone: forget every GL object without calling GL. Safe at any time,
    // also between two draws of a frame; nothing is drawn until attachContext() again.
    void contextLost();
    bool hasContext() const { return ready_; }
    // Target size in pixels; the design screen is stretched exactly over it.
    void setDrawableSize(int width, int height);
    int drawableWidth() const { return outW_; }
    int drawableHeight() const { return outH_; }
    // The frame drawn so far (call before presenting), 0xAARRGGBB, rows top to bottom.
    bool readFrame(std::vector<uint32_t>& argb);
    const GlesFrameStats& lastFrame() const { return last_; }
    const std::string& error() const { return error_; }
    // Pictures and fonts that could not be used, each reported once.
    const std::set<std::string>& missingAssets() const { return missing_; }
    int atlasPages() const;
    // Side of the largest texture the renderer makes (after attachContext).
    int textureLimit() const { return maxTexture_; }

    // ---- engine::Backend ----
    void createView(const char* name) override;
    BackendTexture* loadTexture(const std::string& file, int& width, int& height) override;
    void releaseTexture(BackendTexture* texture) override;
    void beginFrame() override;
    void drawSprite(const SpriteQuad& quad) override;
    void drawLabel(const LabelQuad& quad) override;
    void endFrame() override;
    void releaseLabel(const Label& label) override;
    void playEffect(const char* file) override;
    void stopAllEffects() override;
    void playMusic(const char* file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void showMessageBox(const std::string& title, const std::string& text) override;
    std::string writablePath() override;
    void purgeCachedData() override;

    struct Page;
    struct Glyph;
    struct Vertex;

private:
    struct Cell {
        int page = -1;  // -1: none
        int x = 0, y = 0, w = 0, h = 0;
    };

    void report(const std::string& key, const std::string& text);
    bool decode(GlesPicture& p);
    bool place(int w, int h, Cell& out, bool own);
    void upload(Page& page);
    void destroyGlObjects();
    void bindPage(int page);
    void flush();
    void quad(int page, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const float clampBox[4], uint32_t rgba);
    GlesFont* font(const std::string& name);
    const Glyph* glyph(GlesFont& f, int pixelSize, uint32_t codepoint);
    GlesLabelRun* labelRun(const Label& label);
    void layout(GlesLabelRun& run, const Label& label);
    void unusePage(int page);

    GlesOptions options_;
    Backend* services_;
    std::string error_;
    bool ready_ = false;
    bool lostReported_ = false;
    int maxTexture_ = 0;
    int outW_ = 960, outH_ = 640;
    float sx_ = 1, sy_ = 1;

    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
    int locToClip_ = -1;
    std::vector<std::unique_ptr<Page>> pages_;
    int boundPage_ = -1;
    int batchPage_ = -1;

    std::vector<Vertex> vertices_;  // one frame's batch, sized once
    size_t used_ = 0;               // quads in the batch
    GlesFrameStats now_, last_;

    std::set<std::string> missing_;
    std::unordered_set<GlesPicture*> pictures_;
    std::unordered_map<std::string, std::unique_ptr<GlesFont>> fonts_;
    std::unordered_set<GlesLabelRun*> runs_;
};

}  // namespace engine
