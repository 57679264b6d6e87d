// Time of one frame update of a running match: stage 10 (stores of every class on both
// sides), both players spinning, warping, opening stores and handing over, with money
// effects and rising texts playing. Reports the median frame and its share of the
// 16.67 ms budget of a 60 Hz frame.
// Then the frame of a match waiting for a tap, with and without stores on the board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"

namespace {

constexpr double kFrameBudgetNs = 1e9 / 60;

// Keeps effects on screen: money over every store and a rising text, once a second.
void keepEffectsPlaying(GameVantoria& g, int frame)
{
    if (frame % 60 != 0) return;
    for (const BlockState& b : mapblock)
        if (b.kind == store) g.setMoneyBigEffect(static_cast<int>(b.posX), static_cast<int>(b.posY), 0);
    g.setNewMessage(1, 480, 320, frame, 0);
}

void BM_UpdateGameFrame(benchmark::State& st)
{
    const std::string dir = makeBenchDir();
    engine::HeadlessBackend backend(dir);
    backend.recordEffects = false;
    GameVantoria* g = startStage10Match(backend, 1 << 30);  // the match runs on
    g->onTouchEnded(480, 320);  // the start tap
    vantplayer[0].cash = vantplayer[1].cash = 100000;
    Autoplay play(*g);

    // Warm up into the middle of play.
    int frame = 0;
    for (; frame < 600; ++frame) {
        play.act();
        keepEffectsPlaying(*g, frame);
        g->updateGame(0);
    }

    std::vector<double> ns;
    ns.reserve(1 << 20);
    int handOvers = 0;
    int player = record.curPlayer;
    for (auto _ : st) {
        play.act();
        keepEffectsPlaying(*g, frame++);
        const auto t0 = std::chrono::steady_clock::now();
        g->updateGame(0);
        const auto t1 = std::chrono::steady_clock::now();
        if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        if (record.curPlayer != player) ++handOvers, player = record.curPlayer;
    }

    std::sort(ns.begin(), ns.end());
    const double median = ns.empty() ? 0 : ns[ns.size() / 2];
    st.counters["median_ns"] = median;
    st.counters["p99_ns"] = ns.empty() ? 0 : ns[ns.size() * 99 / 100];
    st.counters["budget_fraction"] = median / kFrameBudgetNs;
    // Shows the match kept moving while it was measured.
    st.counters["frames_per_turn"] = handOvers ? static_cast<double>(st.iterations()) / handOvers : 0;
    char label[64];
    std::snprintf(label, sizeof label, "median %.1f us = %.5f of 16.67 ms", median / 1000, median / kFrameBudgetNs);
    st.SetLabel(label);

    game::end();
    fixedSeed = -1;
    nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_UpdateGameFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The frame while the match waits for a tap at a turn start, on a stage-10 board with no
// store (argument 0) and with every lot a store (argument 1). The second run also reports
// what the stores add per frame against the first, measured in the same run.
void BM_UpdateGameWaitingFrame(benchmark::State& st)
{
    static double medianWithoutStores = 0;
    const bool stores = st.range(0) != 0;
    const std::string dir = makeBenchDir();
    engine::HeadlessBackend backend(dir);
    GameVantoria* g = startStage10Match(backend);
    g->prologuePic->setVisible(false);
    int count = 0;
    for (int b = 0; b < kBlockCount; ++b) {
        if (mapblock[b].kind == store) g->setStoreToEmpty(b);
        if (stores && mapblock[b].kind == emptyLot) g->setEmptyToStore(b, b % 2, b % 16), ++count;
    }
    for (int f = 0; f < 300; ++f) g->updateGame(0);  // the banner passes, the camera settles

    std::vector<double> ns;
    ns.reserve(1 << 20);
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        g->updateGame(0);
        const auto t1 = std::chrono::steady_clock::now();
        if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    std::sort(ns.begin(), ns.end());
    const double median = ns.empty() ? 0 : ns[ns.size() / 2];
    st.counters["median_ns"] = median;
    st.counters["stores"] = count;
    st.counters["waiting"] = vantplayer[record.curPlayer].state == stateTurnStart;
    if (!stores) medianWithoutStores = median;
    else st.counters["stores_add_ns"] = median - medianWithoutStores;

    game::end();
    fixedSeed = -1;
    nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_UpdateGameWaitingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
