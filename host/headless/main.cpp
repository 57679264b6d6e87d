// Headless host: runs the game without a display, for simulation and smoke runs.
//   tradavoro_headless [--frames N] [--stage N | --tutorial] [--seed N] [--dir PATH] [--assets PATH]
//   tradavoro_headless --simulate N [--stages A-B] [--jobs J] [--seed N] [--frame-cap N]
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/HeadlessOptions.h"
#include "host/headless/Simulator.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

int main(int argc, char** argv)
{
    HeadlessOptions options;
    std::string error;
    if (!parseHeadlessCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "tradavoro_headless: %s\n%s", error.c_str(), headlessUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(headlessUsage(), stdout);
        return 0;
    }
    const int frames = options.frames, stage = options.stage, seed = options.seed, simulate = options.simulate;
    const bool tutorial = options.tutorial;
    std::string dir = options.dir;
    const std::string& assets = options.assets;
    if (simulate > 0) {
        SimulationOptions o;
        o.matchesPerStage = simulate;
        o.firstStage = options.firstStage;
        o.lastStage = options.lastStage;
        o.jobs = options.jobs;
        o.frameCap = options.frameCap;
        if (seed >= 0) o.firstSeed = seed;
        return runSimulation(o, stdout);
    }
    if (dir.back() != '/') dir += '/';
    mkdir(dir.c_str(), 0755);

    engine::HeadlessBackend backend(dir, assets);
    backend.recordEffects = false;  // a long run only needs the count
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(&backend);
    GameApp app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    director.mainLoop();
    if (stage || tutorial) {
        if (seed >= 0) fixedSeed = seed;
        MenuScene::startMatch(tutorial ? 1 : stage, tutorial);
    }
    for (int f = 0; f < frames; ++f) director.mainLoop();

    std::printf("frames run: %lu\npictures requested: %zu, missing: %zu\nsounds played: %ld\n",
                director.getTotalFrames(), backend.requestedPictures.size(), backend.missingPictures.size(),
                backend.effectsPlayed);
    std::printf("human cash %d, computer cash %d, current player %d\n", vantplayer[0].cash, vantplayer[1].cash,
                record.curPlayer);
    director.end();
    return 0;
}
