// Time from "Continue" to the first frame of the continued match (checking and loading the
// save, building the screen, rebuilding the board from the records, one frame), against a
// new match of the same stage from its start to its first frame, measured alternately in
// the same run so the ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <cstdio>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

double secondsOf(void (*start)(), engine::Director& d)
{
    const auto t0 = std::chrono::steady_clock::now();
    start();
    d.mainLoop();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    d.end();
    return s;
}

void continueSaved()
{
    if (!MenuScene::continueMatch()) std::abort();
}

void startNew() { MenuScene::startMatch(10, false); }

void BM_ContinueToFirstFrame(benchmark::State& st)
{
    char dir[] = "/tmp/tradavoro-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        st.SkipWithError("no temporary directory");
        return;
    }
    engine::HeadlessBackend backend(std::string(dir) + "/");
    // A match set up straight from the launch defaults, without the logo and the menu.
    game::resetToLaunchDefaults();
    engine::Director& d = engine::Director::getInstance();
    d.setBackend(&backend);
    setDefaultConfig();
    config.soundOn = false;

    // The richest board, saved at its first turn start as a hand-over would save it.
    fixedSeed = 1;
    const std::string save = std::string(dir) + "/" + kSaveFileName;
    auto makeSave = [&] {
        startNew();
        d.mainLoop();
        saveData();
        d.end();
    };
    makeSave();

    double continued = 0, dealt = 0;
    long rounds = 0;
    for (auto _ : st) {
        continued += secondsOf(continueSaved, d);
        // The new match is timed with no save on disk, so both sides time the set-up alone
        // and not the removal of a file.
        st.PauseTiming();
        removeSaveData();
        st.ResumeTiming();
        dealt += secondsOf(startNew, d);
        st.PauseTiming();
        makeSave();
        st.ResumeTiming();
        ++rounds;
    }
    const double n = rounds ? static_cast<double>(rounds) : 1;
    st.counters["continue_ms"] = continued / n * 1e3;
    st.counters["new_match_ms"] = dealt / n * 1e3;
    st.counters["ratio"] = dealt > 0 ? continued / dealt : 0;
    removeSaveData();
    fixedSeed = -1;
    game::end();
    std::remove(save.c_str());
    rmdir(dir);
}
BENCHMARK(BM_ContinueToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
