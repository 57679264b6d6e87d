#include "engine/Node.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/Director.h"

namespace engine {

namespace {
unsigned nextArrival = 0;
}

Node::Node() { ++shownChanges; }

Node::~Node()
{
    ++shownChanges;
    Director::getInstance().unregisterUpdate(this);
    Director::getInstance().removeTouchListeners(this);
    for (Node* child : children_) {
        if (!child) continue;
        child->parent_ = nullptr;
        delete child;
    }
}

void Node::addChild(Node* child, int zOrder)
{
    if (!child || child->parent_) return;
    for (const Node* n = this; n; n = n->parent_)
        if (n == child) return;  // a node cannot hold itself or an ancestor
    if (holes_) closeGaps();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    child->slot_ = children_.size();
    children_.push_back(child);
    markVisibleChange();
    // Appending in order, the common case, keeps the list sorted.
    if (children_.size() > 1) {
        Node* last = children_[children_.size() - 2];
        if (last == misplaced_) {
            misplaced_ = nullptr;
            childrenDirty_ = true;
        } else if (drawnBefore(child, last)) {
            noteOutOfOrder(child);
        }
    }
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->parent_ != this) return;
    const size_t i = child->slot_;
    if (i >= children_.size() || children_[i] != child) return;
    children_[i] = nullptr;
    ++holes_;
    markVisibleChange();
    // The others are still in order among themselves.
    if (misplaced_ == child) misplaced_ = nullptr;
    if (child->running_) child->onExit();
    if (cleanup) child->unscheduleUpdate();
    child->parent_ = nullptr;
    delete child;
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren()
{
    for (size_t i = children_.size(); i-- > 0;)
        if (i < children_.size() && children_[i]) removeChild(children_[i], true);
    closeGaps();
}

void Node::setLocalZOrder(int z)
{
    if (z == zOrder_) return;
    zOrder_ = z;
    markVisibleChange();
    if (parent_) parent_->noteOutOfOrder(this);
}

void Node::noteOutOfOrder(Node* child)
{
    if (childrenDirty_ || misplaced_ == child) return;
    if (misplaced_) {
        misplaced_ = nullptr;
        childrenDirty_ = true;
    } else {
        misplaced_ = child;
    }
}

void Node::closeGaps() const
{
    if (!holes_) return;
    size_t kept = 0;
    for (Node* c : children_) {
        if (!c) continue;
        c->slot_ = kept;
        children_[kept++] = c;
    }
    children_.resize(kept);
    holes_ = 0;
}

void Node::onEnter()
{
    running_ = true;
    if (update_) Director::getInstance().registerUpdate(this);
    for (size_t i = 0; i < children_.size(); ++i)
        if (Node* c = children_[i]) c->onEnter();
}

void Node::onExit()
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (Node* c = children_[i]) c->onExit();
    Director::getInstance().unregisterUpdate(this);
    running_ = false;
}

void Node::scheduleUpdate(std::function<void(float)> fn)
{
    update_ = std::move(fn);
    if (running_) Director::getInstance().registerUpdate(this);
}

void Node::unscheduleUpdate()
{
    Director::getInstance().unregisterUpdate(this);
    update_ = nullptr;
}

void Node::sortChildrenIfNeeded()
{
    closeGaps();
    if (childrenDirty_) {
        // Sorted by one packed key per child, z then arrival: arrival breaks the ties, so the
        // order is stable, and the keys sit side by side instead of behind each pointer.
        // The scratch list is shared and only grows, so after the set-up it never allocates.
        using Keyed = std::pair<uint64_t, Node*>;
        static std::vector<Keyed> keyed;
        keyed.clear();
        keyed.reserve(children_.size());
        for (Node* c : children_) {
            const uint64_t z = static_cast<uint32_t>(c->zOrder_) ^ 0x80000000u;  // signed order
            keyed.emplace_back(z << 32 | c->arrival_, c);
        }
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) {
            children_[i] = keyed[i].second;
            children_[i]->slot_ = i;
        }
    } else if (misplaced_) {
        moveIntoPlace(misplaced_);
    }
    misplaced_ = nullptr;
    childrenDirty_ = false;
}

// Every other child is in order: find the child's place among them and shift it there.
void Node::moveIntoPlace(Node* child)
{
    const auto begin = children_.begin();
    const auto at = begin + static_cast<std::ptrdiff_t>(child->slot_);
    size_t from = child->slot_, to = child->slot_;
    if (at != begin && drawnBefore(child, *(at - 1))) {
        const auto place = std::upper_bound(begin, at, child, drawnBefore);
        from = static_cast<size_t>(place - begin);
        std::rotate(place, at, at + 1);
    } else if (at + 1 != children_.end() && drawnBefore(*(at + 1), child)) {
        const auto place = std::upper_bound(at + 1, children_.end(), child, drawnBefore);
        to = static_cast<size_t>(place - begin) - 1;
        std::rotate(at, at + 1, place);
    }
    for (size_t i = from; i <= to; ++i) children_[i]->slot_ = i;
}

void Node::draw(float, float, float, float) const {}

}  // namespace engine
