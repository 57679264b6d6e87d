// Time to build a match scene (every node of the match screen, the deal) and tear it down.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

size_t countNodes(const engine::Node* n)
{
    size_t c = 1;
    for (const engine::Node* k : n->getChildren()) c += countNodes(k);
    return c;
}

void BM_MatchSceneCreateAndTearDown(benchmark::State& st)
{
    engine::HeadlessBackend backend("/tmp/");
    engine::Director& d = engine::Director::getInstance();
    d.setBackend(&backend);
    setDefaultConfig();
    config.soundOn = false;
    fixedSeed = 1;
    size_t nodes = 0;
    for (auto _ : st) {
        record.stage = record.selectedStage = 10;
        MenuScene::ResetStageStats(10);
        record.newMatch = true;
        d.runWithScene(GameVantoria::scene());
        d.mainLoop();
        nodes = countNodes(d.getRunningScene());
        d.end();
    }
    st.counters["nodes"] = static_cast<double>(nodes);
    d.setBackend(nullptr);
}
BENCHMARK(BM_MatchSceneCreateAndTearDown)->Unit(benchmark::kMillisecond);

}  // namespace
