// SDL2 backend of the desktop host: a window (or, offscreen, a software-rendered surface)
// with the 960 x 640 design screen stretched over it, pictures through SDL2_image, labels
// through SDL2_ttf, sound through SDL2_mixer.
//
// Nothing that includes this header sees SDL: its types are only declared here. The host
// feeds SDL events in with processEvent; the backend turns mouse input into touches for the
// director and reports what only the host can act on (quit, background, foreground).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Backend.h"
#include "engine/PngSize.h"
#include "host/desktop/RedrawArea.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
union SDL_Event;
struct _TTF_Font;
struct Mix_Chunk;
struct _Mix_Music;

namespace desktop {
class EglOffscreen;
}

namespace engine {

class GlesBackend;

struct SdlPicture;
struct PictureTexture;
struct PixelRows;
struct SpriteGeometry;

struct SdlOptions {
    std::string assetRoot;    // the generated pack (grp/, sound/, fonts/)
    std::string writableDir;  // empty: the user's data directory
    int windowWidth = 960;
    int windowHeight = 640;
    bool fullscreen = false;
    bool offscreen = false;   // no window: the software renderer draws into a surface
    bool audio = true;
    // Every picture decoded at load and drawn whole, as SDL draws the file: the reference the
    // trimmed, mirrored-once pictures drawn at first use are checked against.
    bool plainPictures = false;
    // Numbers (a line of digits, signs and a few symbols) composed from cached glyphs, the
    // same pixels SDL_ttf renders without a new rendering at every change; false renders
    // every text with SDL_ttf, the reference the composed ones are checked against.
    bool glyphNumbers = true;
    // Gl: draw through OpenGL ES (an SDL GL window, offscreen an EGL context); when no
    // context can be made the software renderer draws, after a one-line notice.
    enum class Renderer { Software, Gl };
    Renderer renderer = Renderer::Software;
    // Offscreen, the software renderer draws again only where this frame's copies differ
    // from the last frame's, the rest of the target keeping the last picture; false clears
    // and draws every frame whole (what benchmarks of a whole frame need).
    bool partialRedraw = true;
};

// What the host has to do after an event; touches are already delivered.
enum class HostEvent { None, Quit, EnterBackground, EnterForeground };

// A frame read back from the render target, 0xAARRGGBB, rows top to bottom.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const SdlOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL or the view could not be set up; error() says why.
    bool ok() const { return error_.empty(); }
    bool hasView() const { return renderer_ != nullptr || gles_ != nullptr; }
    // What draws the view: GL, or the software renderer (also after a fallback).
    bool drawsWithGl() const { return gles_ != nullptr; }
    GlesBackend* gles() const { return gles_.get(); }
    const std::string& error() const { return error_; }

    // ---- engine::Backend ----
    void createView(const char* name) override;
    BackendTexture* loadTexture(const std::string& file, int& width, int& height) override;
    void releaseTexture(BackendTexture* texture) override;
    void beginFrame() override;
    void drawSprite(const SpriteQuad& quad) override;
    void drawLabel(const LabelQuad& quad) override;
    void endFrame() override;
    bool keepLastPicture() override;
    void releaseLabel(const Label& label) override;
    void prepareLabel(const Label& label) override;
    void playEffect(const char* file) override;
    void stopAllEffects() override;
    void playMusic(const char* file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void showMessageBox(const std::string& title, const std::string& text) override;
    std::string writablePath() override { return writableDir_; }
    void purgeCachedData() override;

    // ---- host side ----
    // Mouse to touches, window and key events; see HostEvent.
    HostEvent processEvent(const SDL_Event& event);
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }
    // The next drawn frame is also written to file as PNG.
    void requestScreenshot(const std::string& file);
    // Screenshots that could not be written so far.
    int failedScreenshots() const { return failedScreenshots_; }
    // The next drawn frame is also kept in capturedFrame().
    void captureNextFrame() { captureNext_ = true; }
    const FramePixels& capturedFrame() const { return captured_; }

    // Full path of an asset in the pack, or empty. A sound may also be found under its base
    // name with another audio extension. `bytes`, when given, gets the file's size.
    std::string resolveAsset(std::string_view name, bool sound, long long* bytes = nullptr) const;
    // The TrueType file a font name maps to: the pack's own, else the system Liberation Sans.
    std::string resolveFont(const std::string& name);

    // ---- what tests and the host look at ----
    const std::set<std::string>& missingAssets() const;
    // Every picture, sound and font name the game asked for.
    const std::set<std::string>& requestedAssets() const { return requested_; }
    bool audioAvailable() const { return audioOpen_; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int spritesDrawn() const;  // in the last frame
    int labelsDrawn() const;
    // Target pixels the last drawn frame drew again (all of them when it drew whole).
    long long redrawnPixels() const { return redrawnPixels_; }
    // The next drawn frame clears the target and draws whole.
    void drawNextFrameWhole() { keptPicture_ = false; }
    int textRenders() const { return textRenders_; }    // label textures rendered so far
    int keptTexts() const;                               // rendered texts no label shows, kept
    int composedTexts() const { return composedTexts_; }  // of them composed from glyphs
    // The SDL textures behind a whole picture and a label's rendered text (nullptr when none;
    // the text is the width x height part at the texture's top left),
    // for benchmarks that draw the same frame with plain SDL calls.
    SDL_Texture* textureOf(BackendTexture* texture);
    SDL_Texture* labelTextureOf(const Label& label, int& width, int& height) const;

private:
    struct LabelTexture;
    struct SoundEntry;
    struct GlyphSet;
    struct RenderedText;

    // One of the picture's textures (SdlPicture::Kind), decoding the file when it is not made
    // yet; a picture that does not decode is reported and marked broken.
    PictureTexture& pictureTexture(SdlPicture& p, int kind);
    // A texture of the part `from` of s holding the part `box` of its picture or, with
    // canvasOf, the picture's whole canvas.
    void makeTexture(const PixelRows& s, const SDL_Rect& from, const SDL_Rect& box, PictureTexture& out,
                     const SdlPicture* canvasOf = nullptr);
    // An ARGB8888 streaming texture of that size: one let go of, when one is kept, else new.
    SDL_Texture* takeTexture(int width, int height);
    // Lets go of a picture's texture: kept for takeTexture within freeTextureBound_, or destroyed.
    void letGoOfTexture(PictureTexture& t);
    // Draws p's src part scaled to dst from a copy scaled once; false when SDL draws it.
    bool drawScaledCopy(SdlPicture& p, const SDL_Rect& src, const SDL_FRect& dst, Color3B color,
                        uint8_t opacity, bool blend);
    // `kept` (made at the first call) pointed at width x height ARGB8888 rows; nullptr when
    // no surface could be made.
    static SDL_Surface* rowSurface(SDL_Surface*& kept, void* pixels, int width, int height, int pitch);
    SDL_Surface* stretchFrom_ = nullptr;
    SDL_Surface* stretchInto_ = nullptr;
    void drawSprite(SdlPicture& p, const SpriteQuad& quad, const SpriteGeometry& g);
    void drawLabelNow(const LabelQuad& quad);
    // Notes one SDL copy of the frame (flip -1: to whole pixels); drawCopies makes them.
    void noteCopy(SDL_Texture* texture, std::uint64_t stamp, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                  Color3B color, uint8_t opacity, bool blend);
    void drawCopy(const DrawnCopy& c);
    void drawCopies();
    // The frame's pictures drawn for the first time, decoded side by side, with their textures.
    void decodeQueued();
    // The draws held back since the first such picture, in their order.
    void drawDeferred();

    void reportMissing(std::string_view name);
    void updateOutputSize();
    bool readPixels(FramePixels& out);
    // Writes the screenshots asked for and the capture from the picture now in the renderer.
    void takeCaptures();
    bool savePng(const FramePixels& frame, const std::string& file);
    _TTF_Font* font(const std::string& name, int pixelSize);
    // The one font of the name glyph sets are made from, set to each size in turn: the fonts
    // at numbers' sizes are then neither opened nor laid out with (each keeps its own copy of
    // the face's tables, some 100 KB, once it lays out a line).
    _TTF_Font* glyphFont(const std::string& name, int pixelSize);
    LabelTexture* labelTexture(const Label& label);
    // The pixel size a label's text is rendered at on this target.
    int labelPixels(const Label& label) const;
    // The glyphs numbers are drawn from in a font at a pixel size, made from the font at
    // their first use; nullptr when the font does not lay them out the way they are composed.
    const GlyphSet* glyphSet(const std::string& fontName, int pixelSize);
    // The label's text composed from glyphs into its own texture; false when the text is
    // not one line of glyphs the set has (SDL_ttf renders it then).
    bool composeText(LabelTexture& lt, const GlyphSet& set, const std::string& text);
    void destroyLabelTexture(LabelTexture* lt);
    // Lets go of the label's texture: a composed one to the spares, a rendered one to the cache.
    void dropText(LabelTexture& lt);
    // The texture SDL_ttf renders of text at a font's pixel size (wrapped texts by their
    // alignment), from the cache when a label showed it before; nullptr when none renders.
    RenderedText* renderedText(_TTF_Font* f, const std::string& fontName, int pixelSize, int align,
                               const std::string& text);
    void releaseRenderedText(RenderedText* t);
    // Every label texture and spare text texture, at the end.
    void dropLabelTextures();
    void enterBackground(bool& changed);
    void leaveBackground(bool& changed);
    void cancelPress();
    bool createGlView(const char* name, std::string& why);
    void dropGl();

    SdlOptions options_;
    std::string error_;
    std::string writableDir_;
    bool sdlVideo_ = false;
    bool ttf_ = false;
    bool audioOpen_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    int outW_ = 0, outH_ = 0;         // render target in pixels
    int winW_ = 0, winH_ = 0;         // window in mouse coordinates
    float sx_ = 1, sy_ = 1;           // design to pixels

    bool pressed_ = false;
    bool minimized_ = false;
    bool unfocused_ = false;
    bool background_ = false;

    bool captureNext_ = false;
    FramePixels captured_;
    std::vector<std::string> screenshots_;
    int failedScreenshots_ = 0;
    int spritesDrawn_ = 0, labelsDrawn_ = 0, textRenders_ = 0, composedTexts_ = 0;
    struct DeferredDraw {
        bool label;
        SpriteQuad sprite;
        LabelQuad text;
    };
    std::vector<DeferredDraw> deferred_;
    struct QueuedDecode {
        SdlPicture* picture;
        int kind;  // the texture its first draw wants
    };
    std::vector<QueuedDecode> decodeQueue_;
    // The threads that decode a frame's new pictures, started at the first frame with more
    // than one and kept: a frame starts none.
    struct DecodePool;
    std::unique_ptr<DecodePool> decodePool_;
    std::vector<DrawnCopy> copies_, lastCopies_;  // this frame's, the last drawn frame's
    RedrawPlan plan_;
    bool keptPicture_ = false;  // the target holds the picture lastCopies_ make
    int keptW_ = 0, keptH_ = 0;
    long long redrawnPixels_ = 0;

    std::set<std::string> missing_;
    PngLayoutIndex layouts_;  // the pack's list of picture layouts, when it has one
    mutable std::set<std::string> mergedMissing_;  // with the GL renderer's
    std::set<std::string> requested_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::map<std::string, _TTF_Font*> glyphFonts_;
    std::map<std::string, std::string> fontFiles_;
    std::set<_TTF_Font*> readyFonts_;  // made ready for words (see prepareLabel)
    // Labels handed to prepareLabel inside a frame, prepared while that frame's pictures
    // decode (or at its end); inFrame_ from beginFrame to endFrame.
    std::vector<const Label*> preparing_;
    bool inFrame_ = false;
    void prepareNow(const Label& label);
    void preparePending();
    std::string systemFont_;
    bool systemFontLooked_ = false;
    std::unordered_set<LabelTexture*> labelTextures_;  // in use (label set) or free
    std::vector<LabelTexture*> freeLabelTextures_;
    struct ScaledCopy;
    std::vector<ScaledCopy> scaledCopies_;
    // Textures of pictures let go of, oldest first, for new pictures of the same size: the
    // next match shows the same pictures again and makes their textures without SDL
    // allocating. At most freeTextureBound_ bytes; the oldest go first.
    struct FreeTexture {
        SDL_Texture* texture;
        int width, height;
    };
    std::vector<FreeTexture> freeTextures_;
    size_t freeTextureBytes_ = 0;
    size_t freeTextureBound_ = 0;
    // Texts SDL_ttf rendered, shared by the labels showing them; those no label shows are
    // kept (a few hundred kilobytes at most, over a purge as well) for the next label that
    // shows the same words: the block card's names and tolls come back again and again.
    std::vector<std::unique_ptr<RenderedText>> renderedTexts_;
    uint64_t textUses_ = 0;
    // Kept when the caches are purged (a few kilobytes a size): a new screen's numbers are
    // composed at once, with no font to open.
    std::map<std::pair<std::string, int>, std::unique_ptr<GlyphSet>> glyphSets_;
    // Textures composed numbers were drawn in, kept for the next labels that need one (a new
    // screen's sums take over the last one's); at most kSpareTextTextures, also over a purge.
    struct SpareTexture {
        SDL_Texture* texture;
        int width, height;
    };
    std::vector<SpareTexture> spareTextTextures_;
    // Keeps a text texture for reuse (or destroys it when there are enough).
    void spareTextTexture(SDL_Texture* texture, int width, int height);
    // The smallest spare texture with room for width x height (taken from the spares), else
    // a new one of room x roomHeight; nullptr when none can be made.
    SpareTexture takeTextTexture(int width, int height, int roomWidth, int roomHeight);
    // The GL renderer and its context (an SDL GL context in a window, EGL offscreen).
    std::unique_ptr<GlesBackend> gles_;
    std::unique_ptr<desktop::EglOffscreen> egl_;
    void* glContext_ = nullptr;
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    std::map<std::string, _Mix_Music*, std::less<>> music_;
    _Mix_Music* playingMusic_ = nullptr;
};

// The user's data directory for the game: $XDG_DATA_HOME/tradavoro/ or
// ~/.local/share/tradavoro/, ending with '/'.
std::string defaultWritableDir();
// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& dir);
// Liberation Sans as fontconfig's library (opened at this first use) finds it; empty when it
// answers another family or cannot be opened.
std::string fontconfigLiberationSans();

}  // namespace engine
