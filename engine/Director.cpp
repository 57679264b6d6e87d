#include "engine/Director.h"

#include <algorithm>
#include <utility>

#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"

namespace engine {

void Director::createView(const char* name)
{
    viewName_ = name;
    hasView_ = true;
    if (backend_) backend_->createView(name);
}

void Director::runWithScene(Scene* scene)
{
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    ++sceneChanges_;
    markVisibleChange();
    if (running_) running_->onEnter();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene || scene == running_) return;
    if (pending_ && pending_ != scene) delete pending_;
    pending_ = scene;
}

void Director::applyPendingScene()
{
    if (!pending_) return;
    Scene* next = pending_;
    pending_ = nullptr;
    markVisibleChange();
    if (running_) {
        running_->onExit();
        delete running_;
    }
    running_ = next;
    ++sceneChanges_;
    running_->onEnter();
}

void Director::end()
{
    if (pending_) {
        delete pending_;
        pending_ = nullptr;
    }
    if (running_) {
        running_->onExit();
        delete running_;
        running_ = nullptr;
        ++sceneChanges_;
    }
    listeners_.clear();
    updates_.clear();
    if (backend_) textures_.removeAll(*backend_);
}

void Director::reset()
{
    end();
    // Textures left without a backend to free them stay in the cache, as end() leaves them.
    TextureCache textures = std::move(textures_);
    *this = Director();
    textures_ = std::move(textures);
}

void Director::runFrame(bool draw)
{
    if (frameHook_) frameHook_();
    if (!animating_) return;
    // Most frames switch no scene and drop no listener: tested here, not in a call.
    if (pending_) applyPendingScene();
    if (listenersDirty_) compactListeners();
    const float dt = static_cast<float>(interval_);
    // Nodes may unschedule (or be destroyed) during the loop: entries are nulled, then compacted.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (pending_) break;  // a scene switch was asked for; the old scene stops here
        if (Node* n = updates_[i]) n->runUpdate(dt);
    }
    if (updatesDirty_) {
        updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
        updatesDirty_ = false;
    }
    if (draw && backend_ && !backend_->drawsNothing()) {
        if (skipUnchanged_ && !visibleChange && backend_->keepLastPicture())
            ++skipped_;
        else
            drawScene();
    }
    prepareNewScene();  // a frame not drawn prepares here
    ++frames_;
}

void Director::drawScene()
{
    if (!backend_ || backend_->drawsNothing()) return;
    visibleChange = false;
    backend_->beginFrame();
    if (running_) visit(running_, 0, 0, 1, 1);
    // After the walk: the backend can prepare while the pictures the walk asked for decode.
    prepareNewScene();
    backend_->endFrame();
}

void Director::prepareNewScene()
{
    if (preparedScene_ == sceneChanges_ || !backend_ || !running_) return;
    preparedScene_ = sceneChanges_;
    prepareLabels(running_);
}

void Director::visit(const Node* node, float px, float py, float psx, float psy)
{
    if (!node->isVisible()) return;
    const_cast<Node*>(node)->sortChildrenIfNeeded();
    const float x = px + node->getPositionX() * psx;
    const float y = py + node->getPositionY() * psy;
    const float sx = psx * node->getScaleX();
    const float sy = psy * node->getScaleY();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Most children of a screen are hidden at any time: they are passed over by the parent's
    // list of which are shown, without a call or a look at the child.
    const uint8_t* shown = node->childShown_.data();
    const size_t n = children.size();
    // Sorted children lie anywhere in memory: ask for a shown child a few ahead of the one
    // being walked, so that a long list does not wait on each node in turn.
    constexpr size_t kAhead = 6;
    auto ahead = [&](size_t k) {
        if (k + kAhead < n && shown[k + kAhead]) __builtin_prefetch(children[k + kAhead]);
    };
    for (; i < n && children[i]->getLocalZOrder() < 0; ++i) {
        ahead(i);
        if (shown[i]) visit(children[i], x, y, sx, sy);
    }
    node->draw(x, y, sx, sy);
    for (; i < n; ++i) {
        ahead(i);
        if (shown[i]) visit(children[i], x, y, sx, sy);
    }
}

void Director::prepareLabels(const Node* node)
{
    if (const auto* label = dynamic_cast<const Label*>(node)) backend_->prepareLabel(*label);
    for (const Node* child : node->getChildren()) prepareLabels(child);
}

void Director::registerUpdate(Node* node)
{
    if (std::find(updates_.begin(), updates_.end(), node) == updates_.end()) updates_.push_back(node);
    node->inUpdates_ = true;
}

void Director::unregisterUpdate(Node* node)
{
    if (!node->inUpdates_) return;
    node->inUpdates_ = false;
    for (auto& n : updates_) {
        if (n == node) {
            n = nullptr;
            updatesDirty_ = true;
        }
    }
}

void Director::Registered::claim(int id)
{
    if (holds(id)) return;
    for (int& c : claimed)
        if (c == -1) {
            c = id;
            return;
        }
}

void Director::Registered::release(int id)
{
    for (int& c : claimed)
        if (c == id) c = -1;
}

void Director::addTouchListener(Node* owner, const TouchListener& listener)
{
    listeners_.push_back(std::make_unique<Registered>(owner, listener));
    if (owner) owner->ownsListeners_ = true;
}

void Director::removeTouchListeners(Node* owner)
{
    if (owner && !owner->ownsListeners_) return;
    if (owner) owner->ownsListeners_ = false;
    // Nulled, not erased: a handler may be running over this list right now.
    for (auto& r : listeners_) {
        if (r->owner == owner) {
            r->owner = nullptr;
            listenersDirty_ = true;
        }
    }
}

void Director::compactListeners()
{
    if (!listenersDirty_) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const std::unique_ptr<Registered>& r) { return r->owner == nullptr; }),
                     listeners_.end());
    listenersDirty_ = false;
}

void Director::dispatchTouch(TouchPhase phase, int id, float x, float y)
{
    if (touchObserver_) touchObserver_(touchObserverContext_, phase, id, x, y);
    // A switch asked for by the last frame or the last touch takes effect before this touch,
    // so a tap that follows a scene switch reaches the new scene.
    applyPendingScene();
    if (!running_) return;
    compactListeners();
    const Touch t{id, {x, y}};
    // Listeners registered last sit on top of the scene graph and see a touch first. The loop
    // runs over the listeners present when the touch arrived.
    for (size_t k = listeners_.size(); k-- > 0;) {
        if (k >= listeners_.size()) continue;
        Registered* r = listeners_[k].get();
        if (!r->owner || !r->owner->isRunning()) continue;
        const bool swallow = r->listener.swallowTouches;
        if (phase == TouchPhase::Began) {
            if (r->listener.onTouchBegan && r->listener.onTouchBegan(t)) {
                r->claim(id);
                if (swallow) return;
            }
            continue;
        }
        if (!r->holds(id)) continue;
        if (phase != TouchPhase::Moved) r->release(id);
        const TouchListener& l = r->listener;
        if (phase == TouchPhase::Moved && l.onTouchMoved) l.onTouchMoved(t);
        else if (phase == TouchPhase::Ended && l.onTouchEnded) l.onTouchEnded(t);
        else if (phase == TouchPhase::Cancelled && l.onTouchCancelled) l.onTouchCancelled(t);
        if (swallow) return;
    }
}

void Director::removeUnusedTextures()
{
    if (backend_) textures_.removeUnusedTextures(*backend_);
}

void Director::purgeCachedData()
{
    removeUnusedTextures();
    if (backend_) backend_->purgeCachedData();
    markVisibleChange();
}

// ---- audio, message box, files ----

void Audio::playEffect(const char* file)
{
    if (Backend* b = Director::getInstance().getBackend()) b->playEffect(file);
}
void Audio::stopAllEffects()
{
    if (Backend* b = Director::getInstance().getBackend()) b->stopAllEffects();
}
void Audio::playBackgroundMusic(const char* file, bool loop)
{
    if (Backend* b = Director::getInstance().getBackend()) b->playMusic(file, loop);
}
void Audio::stopBackgroundMusic()
{
    if (Backend* b = Director::getInstance().getBackend()) b->stopMusic();
}
void Audio::pauseBackgroundMusic()
{
    if (Backend* b = Director::getInstance().getBackend()) b->pauseMusic();
}
void Audio::resumeBackgroundMusic()
{
    if (Backend* b = Director::getInstance().getBackend()) b->resumeMusic();
}

void messageBox(const std::string& text, const std::string& title)
{
    if (Backend* b = Director::getInstance().getBackend()) b->showMessageBox(title, text);
}

}  // namespace engine
