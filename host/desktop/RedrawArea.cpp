#include "host/desktop/RedrawArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

static_assert(sizeof(DrawnCopy::Key) == 64, "a key has no padding of its own: keys are compared as bytes");

namespace {

// How far ahead a copy that disappeared or appeared is looked for before two copies are
// taken as changed in place.
constexpr size_t kLookAhead = 32;
// More rectangles than this are merged: each costs a pass over the frame's copies.
constexpr size_t kMaxParts = 6;
// Rounds of growing rectangles over the copies that must lie wholly inside them.
constexpr int kMaxRounds = 8;

bool same(const DrawnCopy& a, const DrawnCopy& b) { return std::memcmp(&a.key, &b.key, sizeof a.key) == 0; }

class Area {
public:
    // Works in `parts`, which keeps its room from frame to frame.
    Area(std::vector<PixelRect>& parts, int width, int height, double maxShare)
        : limit_(static_cast<long long>(maxShare * width * height)), parts_(parts) {}

    // False once the area is past its limit.
    bool add(const PixelRect& r)
    {
        if (r.empty()) return true;
        parts_.push_back(r);
        mergeTouching(parts_.size() - 1);
        while (parts_.size() > kMaxParts) mergeCheapestPair();
        return area() <= limit_;
    }
    bool growOver(const std::vector<DrawnCopy>& copies)
    {
        for (int round = 0; round < kMaxRounds; ++round) {
            bool grew = false;
            for (size_t i = 0; i < parts_.size(); ++i) {
                PixelRect& p = parts_[i];
                for (const DrawnCopy& c : copies) {
                    if (c.clipsExactly || !p.intersects(c.bounds) || p.contains(c.bounds)) continue;
                    p = unite(p, c.bounds);
                    grew = true;
                }
            }
            if (!grew) return true;
            for (size_t i = 0; i < parts_.size(); ++i) mergeTouching(i);
            if (area() > limit_) return false;
        }
        return false;
    }
    bool empty() const { return parts_.empty(); }

private:
    long long area() const
    {
        long long a = 0;
        for (const PixelRect& p : parts_) a += p.area();
        return a;
    }
    // Folds every rectangle overlapping parts_[i] into it (and so on, as it grows).
    void mergeTouching(size_t i)
    {
        for (bool merged = true; merged && i < parts_.size();) {
            merged = false;
            for (size_t j = 0; j < parts_.size(); ++j) {
                if (j == i || !parts_[i].intersects(parts_[j])) continue;
                parts_[i] = unite(parts_[i], parts_[j]);
                parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(j));
                if (j < i) --i;
                merged = true;
                break;
            }
        }
    }
    void mergeCheapestPair()
    {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < parts_.size(); ++i)
            for (size_t j = i + 1; j < parts_.size(); ++j) {
                const long long cost = unite(parts_[i], parts_[j]).area() - parts_[i].area() - parts_[j].area();
                if (best < 0 || cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        parts_[bi] = unite(parts_[bi], parts_[bj]);
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(bj));
        mergeTouching(bi < bj ? bi : bi - 1);
    }

    long long limit_;
    std::vector<PixelRect>& parts_;
};

// The index of the first copy in list[from, from + kLookAhead) equal to c, or npos.
size_t find(const std::vector<DrawnCopy>& list, size_t from, const DrawnCopy& c)
{
    const size_t end = std::min(list.size(), from + kLookAhead);
    for (size_t k = from; k < end; ++k)
        if (same(list[k], c)) return k;
    return static_cast<size_t>(-1);
}

}  // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool placeCopy(DrawnCopy& c, int width, int height)
{
    const DrawnCopy::Key& k = c.key;
    const bool whole = k.x == std::floor(k.x) && k.y == std::floor(k.y) && k.w == std::floor(k.w) &&
                       k.h == std::floor(k.h);
    c.clipsExactly = whole && (k.flip == -1 || k.flip == 0) && k.w == k.srcW && k.h == k.srcH;
    // SDL truncates the rectangle it is handed, scales and flips through surfaces of its own:
    // a pixel's margin round the rectangle holds whatever it makes of one not at whole pixels.
    const int margin = whole ? 0 : 1;
    const double x0 = std::floor(k.x) - margin, y0 = std::floor(k.y) - margin;
    const double x1 = std::ceil(k.x + k.w) + margin, y1 = std::ceil(k.y + k.h) + margin;
    const int cx0 = static_cast<int>(std::max(0.0, x0)), cy0 = static_cast<int>(std::max(0.0, y0));
    const int cx1 = static_cast<int>(std::min<double>(width, x1)), cy1 = static_cast<int>(std::min<double>(height, y1));
    c.bounds = PixelRect{cx0, cy0, cx1 - cx0, cy1 - cy0};
    return !c.bounds.empty();
}

void planRedraw(const std::vector<DrawnCopy>& before, const std::vector<DrawnCopy>& now, int width, int height,
                RedrawPlan& plan, double maxShare)
{
    plan.parts.clear();
    plan.kind = RedrawPlan::Kind::Whole;
    // Copies matched in order between the two frames stay; every other one, gone or new,
    // marks its rectangle. Any matching in order is exact; a good one keeps the area small.
    Area area(plan.parts, width, height, maxShare);
    size_t i = 0, j = 0;
    const size_t npos = static_cast<size_t>(-1);
    while (i < before.size() && j < now.size()) {
        if (same(before[i], now[j])) {
            ++i;
            ++j;
            continue;
        }
        const size_t gone = find(before, i + 1, now[j]);  // before[i, gone) left
        const size_t came = find(now, j + 1, before[i]);  // now[j, came) arrived
        bool within = true;
        if (gone != npos && (came == npos || gone - i <= came - j)) {
            for (; i < gone && within; ++i) within = area.add(before[i].bounds);
        } else if (came != npos) {
            for (; j < came && within; ++j) within = area.add(now[j].bounds);
        } else {
            within = area.add(before[i++].bounds) && area.add(now[j++].bounds);
        }
        if (!within) return;  // Whole
    }
    for (; i < before.size(); ++i)
        if (!area.add(before[i].bounds)) return;
    for (; j < now.size(); ++j)
        if (!area.add(now[j].bounds)) return;
    if (area.empty()) plan.kind = RedrawPlan::Kind::Nothing;
    else if (area.growOver(now)) plan.kind = RedrawPlan::Kind::Parts;
}

}  // namespace engine
