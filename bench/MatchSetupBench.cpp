// Time to build a match scene (every node of the match screen, the blocks, the pieces and
// the deal, the saves a new match makes, its first frame) and tear it down, against a
// baseline of as many plain sprites built, ordered and torn down, the two alternating in the
// same run. Saves go to a memory-backed directory. Prints the number of nodes a set-up
// creates.
//
// The baseline's sprites show the pictures the match's sprites show, one for one in tree
// order (hidden, as most of the match's are, over a spread of z): loading and releasing the
// screen's few hundred pictures is the cost of that many sprites of them, not of the scene.
// The older baseline, every sprite of one picture, is kept beside it for comparison.
//
// Counters: median_ms one set-up and tear-down (the median; Time is the mean),
// baseline_ms the plain sprites' median, ratio median_ms / baseline_ms, allocs heap
// allocations (operator new) of one set-up and tear-down, baseline_allocs those of the
// plain sprites; baseline_one_picture_ms and ratio_one_picture the same with the sprites all
// of one picture. The set-up's two durable saves (the profile naming the new match, then the
// match) are file writes the plain sprites have no counterpart of: the same two saves are
// timed again after each set-up, saves_ms their median, and scene_ms / scene_ratio give
// the set-up without them (the median over the rounds of the set-up less its saves).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/HostApi.h"
#include "bench/BenchMatch.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/CountingNew.h"

namespace {

struct NodeCount {
    size_t nodes = 0;
    size_t sprites = 0;
    size_t labels = 0;
    std::vector<std::string> pictures;  // of each sprite, in tree order
};

void countNodes(const engine::Node* n, NodeCount& c)
{
    ++c.nodes;
    if (const auto* sp = dynamic_cast<const engine::Sprite*>(n)) {
        ++c.sprites;
        c.pictures.push_back(sp->getFile());
    }
    if (dynamic_cast<const engine::Label*>(n)) ++c.labels;
    for (const engine::Node* k : n->getChildren()) countNodes(k, c);
}

// Plain sprites of the given pictures in a layer: what the set-up would cost with no work
// per node.
void plainSprites(engine::Director& d, const std::vector<std::string>& pictures)
{
    engine::Scene* s = engine::Scene::create();
    engine::Layer* layer = new engine::Layer();
    s->addChild(layer);
    for (size_t i = 0; i < pictures.size(); ++i) {
        engine::Sprite* sp = engine::Sprite::create(pictures[i]);
        sp->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 640));
        sp->setVisible(false);
        layer->addChild(sp, static_cast<int>(i % 200));
    }
    d.runWithScene(s);
    d.mainLoop();
    d.end();
}

void matchSetUp(engine::Director& d, long seed)
{
    fixedSeed = seed;
    MenuScene::prepareMatch(10, false);
    d.runWithScene(GameVantoria::scene());
    d.mainLoop();
    d.end();
}

// Milliseconds and allocations of one call.
template <class F>
double measured(F&& f, long& allocations)
{
    alloccount::allocations = 0;
    alloccount::counting = true;
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    alloccount::counting = false;
    allocations = alloccount::allocations.load();
    return ms;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_MatchSceneCreateAndTearDown(benchmark::State& st)
{
    const std::string dir = makeMemoryBenchDir();
    engine::HeadlessBackend backend(dir);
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

    const std::vector<std::string> onePicture(count.sprites, "grp/map_basepan.png");

    std::vector<double> setUpMs, plainMs, onePictureMs, savesMs, sceneMs;
    long allocs = 0, plainAllocs = 0, onePictureAllocs = 0, saveAllocs = 0;
    long rounds = 0;
    for (auto _ : st) {
        const double ms = measured([&] { matchSetUp(d, 1 + rounds); }, allocs);
        st.SetIterationTime(ms / 1000);
        setUpMs.push_back(ms);
        // What the set-up saved, saved again: the profile it owed, then the match.
        const double saves = measured(
            [] {
                oweProfileSave();
                saveData();
            },
            saveAllocs);
        savesMs.push_back(saves);
        sceneMs.push_back(ms - saves);
        plainMs.push_back(measured([&] { plainSprites(d, count.pictures); }, plainAllocs));
        onePictureMs.push_back(measured([&] { plainSprites(d, onePicture); }, onePictureAllocs));
        ++rounds;
    }
    const double setUp = median(setUpMs), baseline = median(plainMs);
    st.counters["nodes"] = static_cast<double>(count.nodes);
    st.counters["sprites"] = static_cast<double>(count.sprites);
    st.counters["labels"] = static_cast<double>(count.labels);
    st.counters["median_ms"] = setUp;
    st.counters["baseline_ms"] = baseline;
    st.counters["ratio"] = baseline > 0 ? setUp / baseline : 0;
    const double onePictureBaseline = median(onePictureMs);
    st.counters["baseline_one_picture_ms"] = onePictureBaseline;
    st.counters["ratio_one_picture"] = onePictureBaseline > 0 ? setUp / onePictureBaseline : 0;
    const double scene = median(sceneMs);
    st.counters["saves_ms"] = median(savesMs);
    st.counters["scene_ms"] = scene;
    st.counters["scene_ratio"] = baseline > 0 ? scene / baseline : 0;
    st.counters["allocs"] = static_cast<double>(allocs);
    st.counters["baseline_allocs"] = static_cast<double>(plainAllocs);
    static bool printed = false;
    if (!printed)
        std::printf("match set-up (stage 10): %zu nodes (%zu sprites, %zu labels) in the scene\n", count.nodes,
                    count.sprites, count.labels);
    printed = true;
    fixedSeed = -1;
    game::end();
    removeBenchDir(dir);
}
BENCHMARK(BM_MatchSceneCreateAndTearDown)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
