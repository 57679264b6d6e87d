// A stage-10 match on the headless backend, as the frame and tap benchmarks start it.
#pragma once

#include <cstdlib>
#include <string>

#include "app/HostApi.h"
#include "board/StageTable.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

// A fresh writable directory for one benchmark's saves.
inline std::string makeBenchDir()
{
    char dirTemplate[] = "/tmp/tradavoro-bench-XXXXXX";
    const char* made = mkdtemp(dirTemplate);
    return std::string(made ? made : "/tmp") + "/";
}

// The game launched and a new stage-10 match (seed 1, first-launch profile) after its first
// frame, the start picture still up; goalCash 0 keeps the stage's own goal. The backend must
// outlive it.
inline GameVantoria* startStage10Match(engine::HeadlessBackend& backend, int goalCash = 0)
{
    game::launch(backend);
    setDefaultConfig();
    fixedSeed = 1;
    record.stage = record.selectedStage = 10;
    ResetStageStats(10);
    if (goalCash > 0) record.goalCash = goalCash;
    record.newMatch = true;
    engine::Director& d = engine::Director::getInstance();
    d.replaceScene(GameVantoria::scene());
    game::frame();
    return static_cast<GameVantoria*>(d.getRunningScene()->getChildren()[0]);
}
