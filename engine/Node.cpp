#include "engine/Node.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/Director.h"

namespace engine {

namespace {
unsigned nextArrival = 0;

// A walk over a sorted child list visits nodes anywhere in memory: asking for the one a few
// ahead keeps a long list from waiting on each node in turn.
inline void prefetchAhead(const std::vector<Node*>& children, size_t i)
{
    constexpr size_t kAhead = 6;
    if (i + kAhead < children.size()) __builtin_prefetch(children[i + kAhead]);
}

// Packed z, then what breaks ties, with the child's index in the list before the sort.
using Keyed = std::pair<uint64_t, uint32_t>;

// Scratch shared by every sort, grown to the longest list and then kept, so that sorting
// after the set-up never allocates.
struct SortScratch {
    std::vector<Keyed> keyed, spare;
    std::vector<int> zs;
    std::vector<uint32_t> counts, order, place;
    std::vector<Node*> children;
    std::vector<uint8_t> shown;
};

SortScratch& sortScratch()
{
    static SortScratch s;
    return s;
}

// Sorts by key. A long list goes by bytes, least significant first, counting only the bytes
// in which keys differ (most of the z and the high bytes of the tie-break are shared):
// linear in the children, where a comparison sort grows faster than the scene.
void sortByKey(std::vector<Keyed>& v, std::vector<Keyed>& spare)
{
    if (v.size() < 256) {
        std::sort(v.begin(), v.end(), [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
        return;
    }
    uint64_t all = ~uint64_t{0}, any = 0;
    for (const Keyed& k : v) all &= k.first, any |= k.first;
    const uint64_t differ = all ^ any;
    spare.resize(v.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differ >> shift) & 0xff) == 0) continue;
        uint32_t c[256] = {};
        for (const Keyed& k : v) ++c[(k.first >> shift) & 0xff];
        uint32_t sum = 0;
        for (uint32_t& here : c) {
            const uint32_t n = here;
            here = sum;
            sum += n;
        }
        for (const Keyed& k : v) spare[c[(k.first >> shift) & 0xff]++] = k;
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
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i) {
        prefetchAhead(children_, i);
        Node* child = children_[i];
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
    if (parent_) {
        parent_->zChanged_ = true;
        parent_->noteOutOfOrder(this);
    }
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
    for (size_t i = 0; i < children_.size(); ++i) {
        prefetchAhead(children_, i);
        if (Node* c = children_[i]) c->onEnter();
    }
}

void Node::onExit()
{
    for (size_t i = 0; i < children_.size(); ++i) {
        prefetchAhead(children_, i);
        if (Node* c = children_[i]) c->onExit();
    }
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
        sortChildren();
    } else if (misplaced_) {
        moveIntoPlace(misplaced_);
    }
    misplaced_ = nullptr;
    childrenDirty_ = false;
    zChanged_ = false;
}

// Finds the new order from each child's z, read once, then moves the pointers and the shown
// flags by old index and gives each child its slot going through the list in its old order:
// however far they move, the children themselves are visited in the order they were in.
void Node::sortChildren()
{
    SortScratch& s = sortScratch();
    const size_t n = children_.size();
    s.zs.resize(n);
    int zMin = 0, zMax = 0;
    for (size_t i = 0; i < n; ++i) {
        const int z = children_[i]->zOrder_;
        s.zs[i] = z;
        if (i == 0 || z < zMin) zMin = z;
        if (i == 0 || z > zMax) zMax = z;
    }
    s.order.resize(n);
    const uint64_t zRange = static_cast<uint64_t>(static_cast<int64_t>(zMax) - zMin);
    if (!zChanged_ && n >= 32 && zRange < 4 * n) {
        // Children of equal z are still in their order of arrival (only appends and removals
        // since the last sort), so one stable counting pass by z orders them.
        s.counts.assign(zRange + 1, 0);
        for (size_t i = 0; i < n; ++i) ++s.counts[static_cast<size_t>(s.zs[i] - zMin)];
        uint32_t sum = 0;
        for (uint32_t& c : s.counts) {
            const uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i)
            s.order[s.counts[static_cast<size_t>(s.zs[i] - zMin)]++] = static_cast<uint32_t>(i);
    } else {
        // Ties broken by arrival: the old index while equal z are still in arrival order.
        s.keyed.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const uint64_t z = static_cast<uint32_t>(s.zs[i]) ^ 0x80000000u;  // signed order
            const uint32_t tie = zChanged_ ? children_[i]->arrival_ : static_cast<uint32_t>(i);
            s.keyed[i] = {z << 32 | tie, static_cast<uint32_t>(i)};
        }
        sortByKey(s.keyed, s.spare);
        for (size_t k = 0; k < n; ++k) s.order[k] = s.keyed[k].second;
    }
    s.children.resize(n);
    s.shown.resize(n);
    s.place.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t from = s.order[k];
        s.children[k] = children_[from];
        s.shown[k] = childShown_[from];
        s.place[from] = static_cast<uint32_t>(k);
    }
    for (size_t i = 0; i < n; ++i) children_[i]->slot_ = s.place[i];
    std::copy(s.children.begin(), s.children.end(), children_.begin());
    std::copy(s.shown.begin(), s.shown.end(), childShown_.begin());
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
