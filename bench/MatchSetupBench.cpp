// Time to build a match scene (every node of the match screen, the blocks, the pieces and
// the deal) and tear it down, against a baseline of as many plain sprites of one picture
// built and torn down in the same run. Prints the number of nodes a set-up creates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

struct NodeCount {
    size_t nodes = 0;
    size_t sprites = 0;
    size_t labels = 0;
};

void countNodes(const engine::Node* n, NodeCount& c)
{
    ++c.nodes;
    if (dynamic_cast<const engine::Sprite*>(n)) ++c.sprites;
    if (dynamic_cast<const engine::Label*>(n)) ++c.labels;
    for (const engine::Node* k : n->getChildren()) countNodes(k, c);
}

// Plain sprites of one picture in a layer: what the set-up would cost with no work per node.
double baselineSeconds(engine::Director& d, size_t sprites, int rounds)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        engine::Scene* s = engine::Scene::create();
        engine::Layer* layer = new engine::Layer();
        s->addChild(layer);
        for (size_t i = 0; i < sprites; ++i) {
            engine::Sprite* sp = engine::Sprite::create("grp/map_basepan.png");
            sp->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 640));
            sp->setVisible(false);
            layer->addChild(sp, static_cast<int>(i % 200));
        }
        d.runWithScene(s);
        d.mainLoop();
        d.end();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
}

void BM_MatchSceneCreateAndTearDown(benchmark::State& st)
{
    engine::HeadlessBackend backend("/tmp/");
    backend.walkTree = true;  // the first frame orders every child list, as a drawing host does
    // A match set up straight from the launch defaults, without the logo and the menu.
    game::resetToLaunchDefaults();
    engine::Director& d = engine::Director::getInstance();
    d.setBackend(&backend);
    setDefaultConfig();
    config.soundOn = false;
    // Count once, outside the timed loop.
    NodeCount count;
    fixedSeed = 1;
    MenuScene::prepareMatch(10, false);
    d.runWithScene(GameVantoria::scene());
    d.mainLoop();
    countNodes(d.getRunningScene(), count);
    d.end();

    double total = 0;
    long rounds = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        fixedSeed = 1 + rounds;
        MenuScene::prepareMatch(10, false);
        d.runWithScene(GameVantoria::scene());
        d.mainLoop();
        d.end();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++rounds;
    }
    const double baseline = baselineSeconds(d, count.sprites, 20);
    const double setUp = total / (rounds ? rounds : 1);
    st.counters["nodes"] = static_cast<double>(count.nodes);
    st.counters["sprites"] = static_cast<double>(count.sprites);
    st.counters["labels"] = static_cast<double>(count.labels);
    st.counters["baseline_ms"] = baseline * 1e3;
    st.counters["ratio"] = baseline > 0 ? setUp / baseline : 0;
    static bool printed = false;
    if (!printed)
        std::printf("match set-up (stage 10): %zu nodes (%zu sprites, %zu labels) in the scene\n", count.nodes,
                    count.sprites, count.labels);
    printed = true;
    fixedSeed = -1;
    game::end();
}
BENCHMARK(BM_MatchSceneCreateAndTearDown)->Unit(benchmark::kMillisecond);

}  // namespace
