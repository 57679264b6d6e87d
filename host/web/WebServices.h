// What the browser gives the game besides drawing: sound through Web Audio, the page's
// message box, and the writable directory, which lives on IndexedDB (the page loads it
// before launch and writes it through after every durable change).
#pragma once

#include <string>

#include "engine/Backend.h"

namespace web {

// The directory IDBFS is mounted on (the page mounts and loads it before launch).
constexpr const char* kDataDir = "/data/";
// Where the file packager puts the asset pack.
constexpr const char* kAssetRoot = "/assets/";

class WebServices : public engine::Backend {
public:
    // Drawing belongs to the renderer (host/gles), which hands only the calls below on.
    void createView(const char*) override {}
    engine::BackendTexture* loadTexture(const std::string&, int& width, int& height) override
    {
        width = height = 0;
        return nullptr;
    }
    void releaseTexture(engine::BackendTexture*) override {}
    bool drawsNothing() const override { return true; }
    void beginFrame() override {}
    void drawSprite(const engine::SpriteQuad&) override {}
    void drawLabel(const engine::LabelQuad&) override {}
    void endFrame() override {}
    void releaseLabel(const engine::Label&) override {}

    void playEffect(const char* file) override;
    void stopAllEffects() override;
    void playMusic(const char* file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void showMessageBox(const std::string& title, const std::string& text) override;
    std::string writablePath() override { return kDataDir; }
    void purgeCachedData() override {}
};

// The pack's file for a sound the game names (.mp3 or .wav; the pack may hold another
// format); empty when there is none.
std::string soundFile(const char* name);

}  // namespace web
