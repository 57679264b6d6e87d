// A whole stage-10 match on the headless host, both sides played by the test harness's
// autoplay, from the set-up to the picture that ends it, through the director's frames.
// Argument 0: the headless backend as it runs (it draws nothing, so nothing is walked);
// argument 1: the same match with the scene walked every frame, as a drawing host walks it
// (the baseline, run first). The saves go to a memory-backed directory, so a save costs its
// own work and not a disk's sync. Counters: frames of the match, ms_per_match (wall clock),
// cpu_ms_per_match (the process's cpu time), and for argument 0 the ratio of its cpu time to
// the walked run's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>

#include "app/HostApi.h"
#include "bench/BenchMatch.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"

namespace {

constexpr long kMaxFrames = 2000000;

// Frames until the match has ended (or kMaxFrames).
long playOneMatch(engine::Director& d, long seed)
{
    setDefaultConfig();
    config.soundOn = false;
    fixedSeed = seed;
    MenuScene::startMatch(10, false);
    d.mainLoop();
    auto* g = static_cast<GameVantoria*>(d.getRunningScene()->getChildren()[0]);
    g->prologuePic->setVisible(false);
    Autoplay play(*g);
    long frames = 0;
    while (frames < kMaxFrames && !g->gameOverPic->isVisible() && !g->epiloguePic->isVisible()) {
        play.act();
        d.mainLoop();
        ++frames;
    }
    d.end();
    return frames;
}

void BM_AutoplayedStage10Match(benchmark::State& st)
{
    static double walkedCpuMs = 0;
    const bool walk = st.range(0) != 0;
    const std::string dir = makeMemoryBenchDir();
    engine::HeadlessBackend backend(dir);
    backend.recordEffects = false;
    backend.walkTree = walk;
    // Matches set up straight from the launch defaults, without the logo and the menu.
    game::resetToLaunchDefaults();
    engine::Director& d = engine::Director::getInstance();
    d.setBackend(&backend);
    double ms = 0, cpuMs = 0;
    long frames = 0, matches = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        frames += playOneMatch(d, 1 + matches % 4);
        cpuMs += 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++matches;
    }
    const double perMatch = matches ? ms / matches : 0;
    const double cpuPerMatch = matches ? cpuMs / matches : 0;
    st.counters["ms_per_match"] = perMatch;
    st.counters["cpu_ms_per_match"] = cpuPerMatch;
    st.counters["frames_per_match"] = matches ? static_cast<double>(frames) / matches : 0;
    if (walk) walkedCpuMs = cpuPerMatch;
    else if (walkedCpuMs > 0) st.counters["vs_walked"] = cpuPerMatch / walkedCpuMs;
    game::end();
    fixedSeed = -1;
    removeBenchDir(dir);
}
BENCHMARK(BM_AutoplayedStage10Match)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
