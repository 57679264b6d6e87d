// The one interface between the engine layer and a platform (headless, SDL2, Android).
// A backend draws what the director hands it, plays sounds, shows message boxes and
// tells where the app may write. It never calls into the game.
#pragma once

#include <string>

#include "engine/Types.h"

namespace engine {

class Label;

// Opaque per-backend texture; the engine only keeps the pointer.
struct BackendTexture;

// One sprite on screen, in design coordinates (origin bottom left).
struct SpriteQuad {
    BackendTexture* texture = nullptr;
    Rect source;          // texture rectangle in texture pixels, origin top left
    float x = 0;          // bottom-left corner of the drawn rectangle
    float y = 0;
    float width = 0;
    float height = 0;
    bool flipX = false;
    Color3B color;
    uint8_t opacity = 255;
};

// One label on screen: the anchor point in design coordinates plus the label itself,
// so the backend can keep its rendered text cached on the label.
struct LabelQuad {
    const Label* label = nullptr;
    float x = 0;
    float y = 0;
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    float scaleX = 1;
    float scaleY = 1;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The view: a window or a surface; design size with exact fit.
    virtual void createView(const char* name) = 0;

    // Pictures. Returns nullptr for a missing or unreadable file; width and height are
    // always filled (a backend picks a default size for a missing picture).
    virtual BackendTexture* loadTexture(const std::string& file, int& width, int& height) = 0;
    virtual void releaseTexture(BackendTexture* texture) = 0;

    // True when nothing drawn would be seen anywhere: the director then skips the walk over
    // the scene and the frame calls below.
    virtual bool drawsNothing() const { return false; }
    // One frame: begin, the visible nodes back to front, end.
    virtual void beginFrame() = 0;
    virtual void drawSprite(const SpriteQuad& quad) = 0;
    virtual void drawLabel(const LabelQuad& quad) = 0;
    virtual void endFrame() = 0;
    // Instead of a frame: nothing visible changed since the last one. True when the backend
    // keeps showing its last picture (and serves any screenshot asked for from it); false
    // asks for the frame to be drawn after all.
    virtual bool keepLastPicture() { return false; }
    // A label is going away: drop whatever the backend cached for it.
    virtual void releaseLabel(const Label& label) = 0;
    // Each label of a new screen, shown or not, in the frame that changes to it: what its
    // text will need (a font at its size...) is made then, not in a frame of play. Called
    // between beginFrame and endFrame when that frame is drawn; the label lives at least
    // until endFrame.
    virtual void prepareLabel(const Label& label) { (void)label; }

    // Audio: effects play once; one music track.
    virtual void playEffect(const char* file) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playMusic(const char* file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;

    // A modal message box.
    virtual void showMessageBox(const std::string& title, const std::string& text) = 0;

    // Directory the app may write to; the engine adds a missing final separator.
    virtual std::string writablePath() = 0;

    // Drop backend-side caches (fonts, rendered texts).
    virtual void purgeCachedData() = 0;
};

}  // namespace engine
