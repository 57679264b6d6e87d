// Boots the game on the headless backend in a fresh writable directory and drives it as a
// player would: frames, touches at design points; then looks at what is on screen. Every
// record starts from its launch default, whether the test boots or sets a scene up itself.
#pragma once

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "host/headless/HeadlessBackend.h"

class GameHarness {
public:
    // assetRoot empty: every picture counts as present with the default size.
    explicit GameHarness(const std::string& assetRoot = std::string());
    // In an existing writable directory (ending with '/'), which outlives the harness: a
    // second launch of the game finds the files the first one left.
    GameHarness(const std::string& assetRoot, const std::string& writableDir);
    ~GameHarness();

    // Launches the application (logo scene) and runs its first frame.
    void boot();
    void step(int frames = 1);
    void touch(engine::TouchPhase phase, float x, float y);
    // A press and release at one point, one frame apart.
    void tap(float x, float y);

    engine::Scene* scene() const { return engine::Director::getInstance().getRunningScene(); }
    // The scene's only layer cast to T (the scene classes are the scenes' single child).
    template <class T>
    T* layer() const
    {
        engine::Scene* s = scene();
        return s && !s->getChildren().empty() ? static_cast<T*>(s->getChildren()[0]) : nullptr;
    }

    std::vector<engine::Sprite*> spritesByPicture(const std::string& file) const;
    std::vector<engine::Sprite*> visibleSpritesByPicture(const std::string& file) const;
    std::vector<const engine::Label*> labels() const;
    // True when the node and all its parents are visible.
    static bool shown(const engine::Node* node);

    const std::string& writableDir() const { return dir_; }
    std::string path(const std::string& file) const { return dir_ + file; }
    engine::HeadlessBackend& backend() { return *backend_; }

private:
    std::string dir_;
    bool ownsDir_ = true;
    engine::HeadlessBackend* backend_;
};

// A fresh empty directory under the system temp dir, ending with '/'.
std::string makeTempDir();
void removeTree(const std::string& dir);
