// Which part of the target a frame has to draw again, from the copies it makes and those the
// last frame made. Keeping the rest of the last picture is exact: a pixel outside the area is
// touched by the same copies, in the same order, as in the last frame.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const PixelRect& o) const
    {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool contains(const PixelRect& o) const
    {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    long long area() const { return static_cast<long long>(w) * h; }
};
PixelRect unite(const PixelRect& a, const PixelRect& b);

// One copy into the target. Two copies with equal keys give the same pixels at the same
// place: the texture's content is named by a stamp that changes whenever its pixels do.
struct DrawnCopy {
    struct Key {
        const void* texture;
        std::uint64_t stamp;
        int srcX, srcY, srcW, srcH;
        float x, y, w, h;  // target rectangle as handed to SDL
        std::int32_t flip;  // -1: whole-pixel copy (SDL_RenderCopy), else SDL_RendererFlip
        std::uint8_t r, g, b, a;
        std::uint8_t blend;
        std::uint8_t pad[7];  // zero: keys are compared as bytes
    } key;
    PixelRect bounds;  // every target pixel the copy may touch, inside the target
    // Cut by a clip rectangle it draws the same pixels inside it (a 1:1 copy at whole
    // pixels); other copies must lie wholly inside any area they are redrawn in.
    bool clipsExactly;
};

// Sets bounds and clipsExactly from the key. False when the copy touches no pixel of a
// width x height target.
bool placeCopy(DrawnCopy& c, int width, int height);

// What to draw: nothing, the whole target, or the listed rectangles (disjoint, each covering
// every copy that is not clipped exactly and touches it).
struct RedrawPlan {
    enum class Kind { Nothing, Whole, Parts } kind = Kind::Whole;
    std::vector<PixelRect> parts;
};

// Plans `now` against `before` on a width x height target. Past maxShare of the target's area
// (or when the rectangles will not settle) the whole target is drawn.
void planRedraw(const std::vector<DrawnCopy>& before, const std::vector<DrawnCopy>& now, int width, int height,
                RedrawPlan& plan, double maxShare = 0.5);

}  // namespace engine
