// Cost of one tap through the action dispatcher on a running match (stage 10, the richest
// board), for the kinds of tap a turn is made of: a tap that hits nothing, roll and back,
// a refusal and the tap that dismisses it, and the pause panel opened and resumed. Each
// pair leaves the match as it found it, so the same taps repeat. Reports the median tap.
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

namespace {

struct Tap {
    int x, y;
};

// The taps of each case, played in a loop.
const std::vector<Tap> kCases[] = {
    {{100, 100}},              // hits nothing
    {{480, 294}, {40, 24}},    // roll, then back
    {{480, 399}, {480, 320}},  // use card with nothing held (refused), then dismiss
    {{565, 172}, {480, 241}},  // pause, then resume
};
const char* const kCaseNames[] = {"miss", "roll and back", "refuse and dismiss", "pause and resume"};

void BM_TouchesActionsTap(benchmark::State& st)
{
    const int which = static_cast<int>(st.range(0));
    const std::string dir = makeBenchDir();
    engine::HeadlessBackend backend(dir);
    backend.recordEffects = false;
    GameVantoria* g = startStage10Match(backend);
    g->onTouchEnded(480, 320);  // the start tap
    for (int i = 0; i < 70; ++i) game::frame();  // the turn banner
    for (int k = 0; k < kCardKinds; ++k) vantplayer[0].cardCount[k] = 0;

    const std::vector<Tap>& taps = kCases[which];
    std::vector<double> ns;
    ns.reserve(1 << 20);
    size_t next = 0;
    for (auto _ : st) {
        const Tap& t = taps[next];
        next = (next + 1) % taps.size();
        const auto t0 = std::chrono::steady_clock::now();
        g->touchesActions(t.x, t.y);
        const auto t1 = std::chrono::steady_clock::now();
        if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    // Finish the last pair, so the check below sees the match as the taps leave it.
    for (; next != 0; next = (next + 1) % taps.size()) g->touchesActions(taps[next].x, taps[next].y);
    const bool intact = vantplayer[0].state == stateTurnStart && !g->pauseOpen && !g->impossibleNotice->isVisible();

    std::sort(ns.begin(), ns.end());
    const double median = ns.empty() ? 0 : ns[ns.size() / 2];
    st.counters["median_ns"] = median;
    st.counters["p99_ns"] = ns.empty() ? 0 : ns[ns.size() * 99 / 100];
    char label[96];
    std::snprintf(label, sizeof label, "%s: median %.0f ns per tap%s", kCaseNames[which], median,
                  intact ? "" : " (the match left its turn start!)");
    st.SetLabel(label);

    game::end();
    fixedSeed = -1;
    nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_TouchesActionsTap)->DenseRange(0, 3)->Unit(benchmark::kNanosecond)->MinTime(1.0);

}  // namespace
