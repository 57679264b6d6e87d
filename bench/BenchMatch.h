// A stage-10 match on the headless backend, as the frame and tap benchmarks start it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/vfs.h>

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

// The same in memory (a tmpfs), so that a save costs its own work and not the disk's sync,
// which on a shared machine varies by milliseconds. Falls back to /tmp, and says so.
inline std::string makeMemoryBenchDir()
{
    constexpr long kTmpfsMagic = 0x01021994;
    struct statfs fs {};
    if (statfs("/dev/shm", &fs) == 0 && static_cast<long>(fs.f_type) == kTmpfsMagic) {
        char dirTemplate[] = "/dev/shm/tradavoro-bench-XXXXXX";
        if (const char* made = mkdtemp(dirTemplate)) return std::string(made) + "/";
    }
    static bool told = false;
    if (!told) std::fprintf(stderr, "no tmpfs at /dev/shm: saves go to /tmp, with its syncs\n");
    told = true;
    return makeBenchDir();
}

// Removes a directory made by makeBenchDir or makeMemoryBenchDir, with what is in it.
inline void removeBenchDir(const std::string& dir)
{
    nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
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
