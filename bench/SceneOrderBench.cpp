// Building, ordering and tearing down a scene of N sprites, for N = 1000 .. 8000: sprites
// added far out of z order (as the match screen adds them), the first frame walked (which
// orders every child list), then a third of them removed one by one in a scattered order
// (as a scene's exit removes its nodes) and the rest with the scene.
//
// Counters: us_N is the median time for N nodes; doubling_N is the median over the rounds of
// the time for 2N nodes over that for N in the same round (the sizes of a round are measured
// one after another, in turn forwards and backwards, so a machine speeding up or slowing
// down between rounds cancels out); doubling_worst is the largest of them, 2.0 for a cost
// linear in the nodes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "host/headless/HeadlessBackend.h"

namespace {

double buildOrderAndTearDown(engine::Director& d, int nodes)
{
    const auto t0 = std::chrono::steady_clock::now();
    engine::Scene* s = engine::Scene::create();
    auto* layer = new engine::Layer();
    s->addChild(layer);
    std::vector<engine::Node*> made;
    made.reserve(static_cast<size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        auto* sp = engine::Sprite::create("grp/map_basepan.png");
        sp->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 640));
        // Spread over 0..199 in a scrambled order, with many equal z.
        layer->addChild(sp, (i * 7919) % 200);
        made.push_back(sp);
    }
    d.runWithScene(s);
    d.mainLoop();
    for (size_t k = 0; k < made.size(); k += 3) layer->removeChild(made[(k * 4099) % made.size()]);
    d.end();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_SceneOrderOverNodeCounts(benchmark::State& st)
{
    engine::HeadlessBackend backend("/tmp/");
    backend.walkTree = true;  // the first frame orders the children as a drawing host does
    engine::Director& d = engine::Director::getInstance();
    d.setBackend(&backend);
    const int counts[] = {1000, 2000, 4000, 8000};
    std::vector<double> samples[4], doublings[3];
    bool backwards = false;
    for (auto _ : st) {
        double us[4];
        for (int k = 0; k < 4; ++k) {
            const int c = backwards ? 3 - k : k;
            us[c] = buildOrderAndTearDown(d, counts[c]);
        }
        backwards = !backwards;
        for (int c = 0; c < 4; ++c) samples[c].push_back(us[c]);
        for (int c = 0; c < 3; ++c) doublings[c].push_back(us[c + 1] / us[c]);
    }
    double worst = 0;
    for (int c = 0; c < 4; ++c) st.counters["us_" + std::to_string(counts[c])] = median(samples[c]);
    for (int c = 0; c < 3; ++c) {
        const double m = median(doublings[c]);
        st.counters["doubling_" + std::to_string(counts[c])] = m;
        worst = std::max(worst, m);
    }
    st.counters["doubling_worst"] = worst;
    d.setBackend(nullptr);
}
BENCHMARK(BM_SceneOrderOverNodeCounts)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
