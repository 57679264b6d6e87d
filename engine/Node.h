// The scene graph: a node owns its children; removing a child destroys it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {

// Set whenever something the running scene draws may have changed (a node moved, shown or
// hidden, recoloured, a texture, a text, the tree); cleared when the scene is drawn. A host
// may then keep the last picture instead of drawing the same one again. Game thread only.
inline bool visibleChange = true;
inline void markVisibleChange() { visibleChange = true; }
// Counts every watched node (watchShown) shown, hidden or destroyed, and every node being
// watched, so a check over many such nodes' visibility can keep its answer while this stays
// the same. Nodes nobody watches (effects, the roulette's faces, walking pieces) blink
// without moving it. Game thread only.
inline unsigned long long shownChanges = 0;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- tree ----
    // Takes ownership of child.
    void addChild(Node* child, int zOrder = 0);
    // Destroys child at once; with cleanup its scheduled update is stopped first. Costs the
    // same however many children there are: the gap it leaves is closed on the next look.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const
    {
        if (holes_) closeGaps();
        return children_;
    }

    // ---- placement ----
    void setPosition(float x, float y)
    {
        if (x == position_.x && y == position_.y) return;
        position_.x = x;
        position_.y = y;
        markVisibleChange();
    }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(float x, float y)
    {
        if (x == anchor_.x && y == anchor_.y) return;
        anchor_ = {x, y};
        markVisibleChange();
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s)
    {
        if (s == scaleX_ && s == scaleY_) return;
        scaleX_ = scaleY_ = s;
        markVisibleChange();
    }
    void setScaleX(float s)
    {
        if (s == scaleX_) return;
        scaleX_ = s;
        markVisibleChange();
    }
    void setScaleY(float s)
    {
        if (s == scaleY_) return;
        scaleY_ = s;
        markVisibleChange();
    }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setVisible(bool v)
    {
        if (v == visible_) return;
        visible_ = v;
        if (watched_) ++shownChanges;
        if (parent_) parent_->childShown_[slot_] = v;
        markVisibleChange();
    }
    bool isVisible() const { return visible_; }
    // From now on this node's shows, hides and end move shownChanges.
    void watchShown()
    {
        watched_ = true;
        ++shownChanges;
    }
    void setColor(Color3B c)
    {
        if (c.r == color_.r && c.g == color_.g && c.b == color_.b) return;
        color_ = c;
        markVisibleChange();
        onColorChanged();
    }
    Color3B getColor() const { return color_; }
    void setOpacity(uint8_t o)
    {
        if (o == opacity_) return;
        opacity_ = o;
        markVisibleChange();
    }
    uint8_t getOpacity() const { return opacity_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }

    // ---- life cycle ----
    virtual bool init() { return true; }
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Runs fn once per frame while the node is in the running scene.
    void scheduleUpdate(std::function<void(float)> fn);
    void unscheduleUpdate();
    bool isScheduled() const { return update_ && *update_; }

    // Called by the director's traversal: children in z order, equal z in order of arrival.
    void sortChildrenIfNeeded();
    virtual void draw(float worldX, float worldY, float worldScaleX, float worldScaleY) const;

private:
    friend class Director;
    void runUpdate(float dt)
    {
        if (update_) (*update_)(dt);
    }
    virtual void onColorChanged() {}

    // Order of drawing: z, then arrival (unique, so the order is total and stable).
    static bool drawnBefore(const Node* a, const Node* b)
    {
        return a->zOrder_ < b->zOrder_ || (a->zOrder_ == b->zOrder_ && a->arrival_ < b->arrival_);
    }
    void noteOutOfOrder(Node* child);
    void sortChildren();
    void moveIntoPlace(Node* child);
    void closeGaps() const;

    // What every walk of the tree reads, together at the front of the object (one cache
    // line): a scene holds thousands of nodes, and a set-up or a frame walks them all.
    Node* parent_ = nullptr;
    // Removed children leave nullptr until closeGaps runs; slot_ is a child's index here.
    mutable std::vector<Node*> children_;
    uint32_t slot_ = 0;
    mutable uint32_t holes_ = 0;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    bool visible_ = true;
    bool childrenDirty_ = false;
    // A child's z changed since the last sort: children of equal z may no longer be in their
    // order of arrival.
    bool zChanged_ = false;
    bool running_ = false;
    // In the director's update list, or owner of a touch listener there: only then does the
    // node's end have to look through those lists.
    bool inUpdates_ = false;
    bool ownsListeners_ = false;
    bool watched_ = false;

    // The children's visible_, by slot: a frame's walk reads these side by side instead of
    // every child, most of which a screen keeps hidden.
    mutable std::vector<uint8_t> childShown_;
    std::unique_ptr<std::function<void(float)>> update_;  // few nodes have one
    // Out of order since the last sort: one child (moved into place in linear time) or,
    // with childrenDirty_, any number (sorted in full).
    Node* misplaced_ = nullptr;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    float scaleX_ = 1;
    float scaleY_ = 1;
    Color3B color_;
    uint8_t opacity_ = 255;
};

// Null-safe: a screen's handles are null before it is built, and rules may run on a partial
// screen in tests.
inline void setShown(Node* n, bool on)
{
    if (n) n->setVisible(on);
}
inline bool shown(const Node* n) { return n && n->isVisible(); }

}  // namespace engine
