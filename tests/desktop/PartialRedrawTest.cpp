// The software renderer draws a frame again only where its copies differ from the last
// frame's. Every such frame must equal the same frame drawn whole, or a change was missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/desktop/RedrawArea.h"
#include "match/GameVantoria.h"
#include "state/GameState.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/Autoplay.h"

namespace {

using engine::DrawnCopy;
using engine::PixelRect;
using engine::RedrawPlan;

constexpr int kW = 48, kH = 32;

DrawnCopy makeCopy(int texture, float x, float y, float w, float h, int srcW, int srcH, int flip = 0,
                   std::uint8_t red = 255)
{
    DrawnCopy c{};
    c.key.texture = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(texture) * 16);
    c.key.stamp = static_cast<std::uint64_t>(texture);
    c.key.srcW = srcW;
    c.key.srcH = srcH;
    c.key.x = x;
    c.key.y = y;
    c.key.w = w;
    c.key.h = h;
    c.key.flip = flip;
    c.key.r = red;
    c.key.g = c.key.b = c.key.a = 255;
    c.key.blend = 1;
    engine::placeCopy(c, kW, kH);
    return c;
}

bool sameKey(const DrawnCopy& a, const DrawnCopy& b) { return std::memcmp(&a.key, &b.key, sizeof a.key) == 0; }

bool inside(const PixelRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// What the plan promises: outside its parts every pixel is touched by the same copies in
// the same order in both frames, and no copy that is not clipped exactly is cut by a part.
// Empty when kept.
std::string brokenPromise(const std::vector<DrawnCopy>& before, const std::vector<DrawnCopy>& now,
                          const RedrawPlan& plan)
{
    if (plan.kind == RedrawPlan::Kind::Whole) return {};
    for (const PixelRect& p : plan.parts)
        for (const DrawnCopy& c : now)
            if (!c.clipsExactly && p.intersects(c.bounds) && !p.contains(c.bounds))
                return "a part cuts a copy that must be drawn whole";
    for (size_t i = 0; i < plan.parts.size(); ++i)
        for (size_t j = i + 1; j < plan.parts.size(); ++j)
            if (plan.parts[i].intersects(plan.parts[j])) return "parts overlap";
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (std::any_of(plan.parts.begin(), plan.parts.end(), [&](const PixelRect& p) { return inside(p, x, y); }))
                continue;
            std::vector<const DrawnCopy*> a, b;
            for (const DrawnCopy& c : before)
                if (inside(c.bounds, x, y)) a.push_back(&c);
            for (const DrawnCopy& c : now)
                if (inside(c.bounds, x, y)) b.push_back(&c);
            bool same = a.size() == b.size();
            for (size_t k = 0; same && k < a.size(); ++k) same = sameKey(*a[k], *b[k]);
            if (!same) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " changed outside the parts";
        }
    return {};
}

TEST(RedrawArea, ThePlanCoversEveryChangedPixelAndCutsNoScaledCopy)
{
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto randomCopy = [&](int texture) {
        const int w = 1 + pick(20), h = 1 + pick(14);
        if (pick(3) == 0)  // scaled, flipped or at a fraction of a pixel
            return makeCopy(texture, pick(kW) - 8 + 0.5f * pick(2), pick(kH) - 4, w + pick(3), h, w, h, pick(2));
        return makeCopy(texture, pick(kW) - 8, pick(kH) - 4, w, h, w, h);
    };
    int parts = 0, nothing = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<DrawnCopy> before;
        const int n = 1 + pick(30);
        for (int i = 0; i < n; ++i) before.push_back(randomCopy(1 + pick(12)));
        std::vector<DrawnCopy> now = before;
        const int changes = pick(4);
        for (int c = 0; c < changes && !now.empty(); ++c) {
            const size_t at = static_cast<size_t>(pick(static_cast<int>(now.size())));
            switch (pick(6)) {
            case 0:  // moved
                now[at] = makeCopy(static_cast<int>(now[at].key.stamp), now[at].key.x + 1 + pick(4), now[at].key.y,
                                   now[at].key.w, now[at].key.h, now[at].key.srcW, now[at].key.srcH, now[at].key.flip);
                break;
            case 1:  // tinted
                now[at].key.r = static_cast<std::uint8_t>(now[at].key.r - 1);
                break;
            case 2:  // shown
                now.insert(now.begin() + static_cast<std::ptrdiff_t>(at), randomCopy(20 + pick(3)));
                break;
            case 3:  // hidden
                now.erase(now.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 4:  // drawn in another order
                if (at + 1 < now.size()) std::swap(now[at], now[at + 1]);
                break;
            default:  // new pixels in the same texture
                now[at].key.stamp += 100;
            }
        }
        RedrawPlan plan;
        engine::planRedraw(before, now, kW, kH, plan);
        const std::string broken = brokenPromise(before, now, plan);
        ASSERT_TRUE(broken.empty()) << broken << " in round " << round;
        parts += plan.kind == RedrawPlan::Kind::Parts;
        nothing += plan.kind == RedrawPlan::Kind::Nothing;
    }
    // Only says something if the plans were mostly not whole frames.
    EXPECT_GT(parts, 500);
    EXPECT_GT(nothing, 100);
}

TEST(RedrawArea, OneSmallChangeAmongManyCopiesRedrawsOnlyItsOwnRectangles)
{
    std::vector<DrawnCopy> before;
    for (int i = 0; i < 200; ++i) before.push_back(makeCopy(i + 1, (i * 7) % 40, (i * 3) % 28, 6, 4, 6, 4));
    struct Case {
        const char* what;
        long long atMost;  // pixels
    };
    const Case cases[] = {{"moved", 2 * 24}, {"shown", 24}, {"hidden", 24}};
    for (const Case& k : cases) {
        std::vector<DrawnCopy> now = before;
        const std::string what = k.what;
        if (what == "moved") now[100] = makeCopy(101, now[100].key.x + 1, now[100].key.y, 6, 4, 6, 4);
        if (what == "shown") now.insert(now.begin() + 100, makeCopy(500, 3, 3, 6, 4, 6, 4));
        if (what == "hidden") now.erase(now.begin() + 100);
        RedrawPlan plan;
        engine::planRedraw(before, now, kW, kH, plan, 1.0);
        ASSERT_EQ(plan.kind, RedrawPlan::Kind::Parts) << k.what;
        long long area = 0;
        for (const PixelRect& p : plan.parts) area += p.area();
        EXPECT_LE(area, k.atMost) << k.what;
    }
}

class PartialRedraw : public desktoptest::SdlGameFixture {};

TEST_F(PartialRedraw, APlayedMatchLooksTheSameFrameByFrameAsWholeFrames)
{
    launch();
    GameVantoria* g = deal(10, 3);
    ASSERT_NE(g, nullptr);
    vantplayer[0].cash = vantplayer[1].cash = 100000;
    Autoplay play(*g);
    engine::Director& d = engine::Director::getInstance();
    const long long whole = 960LL * 640;
    int partial = 0, different = 0;
    int checked = 0;
    for (int f = 0; f < 420; ++f) {
        if (f == 10) g->prologuePic->setVisible(false);
        if (f > 10) play.act();
        if (f % 200 == 100)
            for (const BlockState& b : mapblock)
                if (b.kind == store) g->setMoneyBigEffect(static_cast<int>(b.posX), static_cast<int>(b.posY), 0);
        // A number changed to one as wide: the same texture at the same place, new pixels.
        if (f % 60 == 2 && g->cashLabel[0]) g->cashLabel[0]->setString(f % 120 == 2 ? "123456" : "654321");
        // Faded or tinted in place, nothing else changed.
        if (f % 60 == 32 && g->cashLabel[1]) g->cashLabel[1]->setOpacity(f % 120 == 32 ? 128 : 255);
        if (f % 60 == 47 && g->cashLabel[1]) g->cashLabel[1]->setColor(f % 120 == 47 ? engine::Color3B{255, 0, 0} : engine::Color3B{255, 255, 255});
        // Two frames in three run undrawn: the next drawn one has their changes too.
        if (f % 3 != 2) {
            game::frame(false);
            continue;
        }
        ++checked;
        const engine::FramePixels drawn = render();
        partial += backend().redrawnPixels() < whole / 2;
        backend().drawNextFrameWhole();
        backend().captureNextFrame();
        d.drawScene();
        if (drawn.argb != backend().capturedFrame().argb && ++different <= 5) ADD_FAILURE() << "frame " << f;
    }
    EXPECT_EQ(different, 0);
    // Only shows anything when most frames were drawn in part.
    EXPECT_GT(partial, checked / 2) << "frames drawn in part of " << checked;
}

}  // namespace
