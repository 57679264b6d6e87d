// Runs one scene at a time, steps frames at a fixed rate, delivers touches, and owns the
// backend handle, texture cache and audio front.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/TextureCache.h"
#include "engine/TouchListener.h"
#include "engine/Types.h"
#include "engine/WritablePath.h"

namespace engine {

class Node;
class Scene;

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Director {
public:
    // Inline: asked several times in every frame.
    static Director& getInstance()
    {
        static Director director;
        return director;
    }

    void setBackend(Backend* backend)
    {
        backend_ = backend;
        writablePath_ = backend ? asDirectory(backend->writablePath()) : std::string();
    }
    const std::string& getWritablePath() const { return writablePath_; }
    Backend* getBackend() const { return backend_; }

    // ---- view ----
    bool hasView() const { return hasView_; }
    void createView(const char* name);
    const std::string& getViewName() const { return viewName_; }
    void setContextAttributes(const ContextAttributes& a) { context_ = a; }
    const ContextAttributes& getContextAttributes() const { return context_; }
    void setDesignResolutionSize(float w, float h) { designW_ = w; designH_ = h; }
    Vec2 getDesignResolutionSize() const { return {designW_, designH_}; }
    Vec2 getVisibleSize() const { return {designW_, designH_}; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // ---- scenes ----
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame, never inside an update or a touch.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    bool hasPendingScene() const { return pending_ != nullptr; }

    // ---- frame loop ----
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // One frame: apply a pending scene, run scheduled updates, draw. Does nothing while stopped,
    // apart from the frame hook.
    void mainLoop() { runFrame(true); }
    // The same frame, drawn or not: a host running the game faster than it shows it skips
    // the drawing of the frames in between.
    void runFrame(bool draw);
    // Runs first in every frame the host asks for, whatever scene runs and even while the
    // loop is stopped: where the game takes in what other threads handed it.
    void setFrameHook(void (*hook)()) { frameHook_ = hook; }
    // Draws the running scene as it stands, with no update: still frames for screenshots and tests.
    // Skipped for a backend that draws nothing.
    void drawScene();
    unsigned long getTotalFrames() const { return frames_; }
    // Moves whenever another scene (or none) becomes the running one: what was found in the
    // running scene holds while this stays the same.
    unsigned long getSceneChanges() const { return sceneChanges_; }
    // A host that can keep its last picture on screen turns this on: a frame asked to be
    // drawn in which nothing visible changed (see visibleChange) is then not drawn, and the
    // backend is told to keep the picture it has.
    void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    bool skipsUnchangedFrames() const { return skipUnchanged_; }
    unsigned long getSkippedFrames() const { return skipped_; }
    // Tears down the running scene (process end, tests).
    void end();
    // Back to how the process started: end(), then no backend, no view, frame 0, running,
    // no frame hook and no touch observer. A new launch begins here, so the view is created
    // again on whatever backend it brings.
    void reset();

    // ---- touches (design coordinates) ----
    void addTouchListener(Node* owner, const TouchListener& listener);
    void removeTouchListeners(Node* owner);
    void dispatchTouch(TouchPhase phase, int id, float x, float y);
    // Sees every touch as it is dispatched, before any listener (a host records input with it).
    using TouchObserver = void (*)(void* context, TouchPhase phase, int id, float x, float y);
    void setTouchObserver(TouchObserver observer, void* context)
    {
        touchObserver_ = observer;
        touchObserverContext_ = context;
    }

    // ---- textures ----
    TextureCache& getTextureCache() { return textures_; }
    void removeUnusedTextures();
    void purgeCachedData();

    // ---- called by nodes ----
    void registerUpdate(Node* node);
    void unregisterUpdate(Node* node);

private:
    Director() = default;
    void applyPendingScene();
    void compactListeners();
    void visit(const Node* node, float x, float y, float sx, float sy);
    // Once in the first frame of a new scene (between the walk and the frame's end when it
    // is drawn): hands the backend every label under node, hidden ones too.
    void prepareNewScene();
    void prepareLabels(const Node* node);

    // Held by pointer: a handler may register listeners while it runs, and the vector may
    // then move its elements.
    struct Registered {
        static constexpr int kMaxTouches = 10;
        Node* owner = nullptr;
        TouchListener listener;
        int claimed[kMaxTouches];  // ids of the touches this listener holds, -1 for a free place
        Registered(Node* o, const TouchListener& l) : owner(o), listener(l) { std::fill_n(claimed, kMaxTouches, -1); }
        bool holds(int id) const { return std::find(claimed, claimed + kMaxTouches, id) != claimed + kMaxTouches; }
        void claim(int id);
        void release(int id);
    };

    Backend* backend_ = nullptr;
    void (*frameHook_)() = nullptr;
    std::string writablePath_;
    bool hasView_ = false;
    std::string viewName_;
    ContextAttributes context_;
    float designW_ = kDesignWidth;
    float designH_ = kDesignHeight;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    unsigned long frames_ = 0;
    unsigned long sceneChanges_ = 0;
    unsigned long preparedScene_ = 0;  // the scene change whose labels the backend has seen
    unsigned long skipped_ = 0;
    bool skipUnchanged_ = false;
    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    std::vector<std::unique_ptr<Registered>> listeners_;
    bool listenersDirty_ = false;
    TouchObserver touchObserver_ = nullptr;
    void* touchObserverContext_ = nullptr;
    std::vector<Node*> updates_;
    bool updatesDirty_ = false;
    TextureCache textures_;
};

}  // namespace engine
