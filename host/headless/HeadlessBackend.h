// A backend that draws nothing and records everything: for tests, simulation and CI.
// It says so, and the director skips drawing unless a test asks for the walk (walkTree).
// Picture sizes come from the PNG header under the asset root when one is set; without
// an asset root every picture counts as present with the default size.
#pragma once

#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/PngSize.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    static constexpr int kDefaultPictureSize = 64;

    struct MusicState {
        std::string file;
        bool playing = false;
        bool paused = false;
        bool loop = false;
    };
    struct MessageBox {
        std::string title;
        std::string text;
    };

    explicit HeadlessBackend(std::string writableDir, std::string assetRoot = std::string());

    void createView(const char* name) override { viewName = name; }
    bool drawsNothing() const override { return !walkTree && !recordQuads; }
    BackendTexture* loadTexture(const std::string& file, int& width, int& height) override;
    void releaseTexture(BackendTexture* texture) override;
    void beginFrame() override;
    void drawSprite(const SpriteQuad& quad) override;
    void drawLabel(const LabelQuad& quad) override;
    void endFrame() override {}
    void releaseLabel(const Label&) override {}
    void playEffect(const char* file) override
    {
        ++effectsPlayed;
        if (recordEffects) effects.push_back(file);
    }
    void stopAllEffects() override { ++stopAllEffectsCalls; }
    void playMusic(const char* file, bool loop) override;
    void stopMusic() override { music.playing = false; music.paused = false; }
    void pauseMusic() override { if (music.playing) music.paused = true; }
    void resumeMusic() override { music.paused = false; }
    void showMessageBox(const std::string& title, const std::string& text) override
    {
        messageBoxes.push_back({title, text});
    }
    std::string writablePath() override { return writableDir_; }
    void purgeCachedData() override { ++purgeCalls; }

    // ---- what a test inspects ----
    std::string viewName;
    std::vector<std::string> effects;        // every effect played, in order
    bool recordEffects = true;               // off where a test counts the game's own allocations
    long effectsPlayed = 0;                  // counted whether recorded or not
    MusicState music;
    std::vector<MessageBox> messageBoxes;
    std::unordered_set<std::string> requestedPictures;  // every picture file asked for
    std::set<std::string> missingPictures;    // asked for and not found under the asset root
    int liveTextures = 0;
    int purgeCalls = 0;
    int stopAllEffectsCalls = 0;
    // The director walks the scene for this backend only when walkTree or recordQuads is set;
    // otherwise frames cost only their updates and the counts below stay 0.
    bool walkTree = false;
    int spritesDrawn = 0;  // in the last frame walked
    int labelsDrawn = 0;
    std::vector<SpriteQuad> lastFrameSprites;  // filled only when recordQuads is set
    bool recordQuads = false;

private:
    std::string writableDir_;
    std::string assetRoot_;
};


}  // namespace engine
