#include "engine/Node.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/Director.h"

namespace engine {

namespace {
unsigned nextArrival = 0;

using Keyed = std::pair<uint64_t, Node*>;

// Sorts by key. A long list goes by bytes, least significant first, skipping the bytes every
// key shares (most of the z and the arrival's high bytes): linear in the children, where a
// comparison sort grows faster than the scene.
void sortByKey(std::vector<Keyed>& v, std::vector<Keyed>& spare)
{
    const auto byKey = [](const Keyed& a, const Keyed& b) { return a.first < b.first; };
    if (v.size() < 256) {
        std::sort(v.begin(), v.end(), byKey);
        return;
    }
    uint32_t counts[8][256] = {};
    for (const Keyed& k : v)
        for (int b = 0; b < 8; ++b) ++counts[b][(k.first >> (8 * b)) & 0xff];
    spare.resize(v.size());
    for (int b = 0; b < 8; ++b) {
        uint32_t* c = counts[b];
        if (c[(v[0].first >> (8 * b)) & 0xff] == v.size()) continue;
        uint32_t sum = 0;
        for (int i = 0; i < 256; ++i) {
            const uint32_t here = c[i];
            c[i] = sum;
            sum += here;
        }
        for (const Keyed& k : v) spare[c[(k.first >> (8 * b)) & 0xff]++] = k;
        v.swap(spare);
    }
}
}  // namespace

Node::Node() = default;

Node::~Node()
{
    if (watched_) ++shownChanges;
    if (inUpdates_ || ownsListeners_) {
        Director& d = Director::getInstance();
        d.unregisterUpdate(this);
        d.removeTouchListeners(this);
    }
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
    child->slot_ = static_cast<uint32_t>(children_.size());
    children_.push_back(child);
    childShown_.push_back(child->visible_);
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
    childShown_[i] = 0;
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
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (!c) continue;
        c->slot_ = static_cast<uint32_t>(kept);
        childShown_[kept] = childShown_[i];
        children_[kept++] = c;
    }
    children_.resize(kept);
    childShown_.resize(kept);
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
    if (inUpdates_) Director::getInstance().unregisterUpdate(this);
    running_ = false;
}

void Node::scheduleUpdate(std::function<void(float)> fn)
{
    if (!fn) {
        unscheduleUpdate();
        return;
    }
    update_ = std::make_unique<std::function<void(float)>>(std::move(fn));
    if (running_) Director::getInstance().registerUpdate(this);
}

void Node::unscheduleUpdate()
{
    if (inUpdates_) Director::getInstance().unregisterUpdate(this);
    update_.reset();
}

void Node::sortChildrenIfNeeded()
{
    closeGaps();
    if (childrenDirty_) {
        // Sorted by one packed key per child, z then arrival: arrival breaks the ties, so the
        // order is stable, and the keys sit side by side instead of behind each pointer.
        // The scratch lists are shared and only grow, so after the set-up they never allocate.
        static std::vector<Keyed> keyed, spare;
        keyed.clear();
        keyed.reserve(children_.size());
        for (Node* c : children_) {
            const uint64_t z = static_cast<uint32_t>(c->zOrder_) ^ 0x80000000u;  // signed order
            keyed.emplace_back(z << 32 | c->arrival_, c);
        }
        sortByKey(keyed, spare);
        for (size_t i = 0; i < keyed.size(); ++i) {
            children_[i] = keyed[i].second;
            children_[i]->slot_ = static_cast<uint32_t>(i);
            childShown_[i] = children_[i]->visible_;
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
    for (size_t i = from; i <= to; ++i) {
        children_[i]->slot_ = static_cast<uint32_t>(i);
        childShown_[i] = children_[i]->visible_;
    }
}

void Node::draw(float, float, float, float) const {}

}  // namespace engine
