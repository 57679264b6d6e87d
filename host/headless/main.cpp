// Headless host: runs the game without a display, for simulation and smoke runs.
//   tradavoro_headless [--frames N] [--stage N | --tutorial] [--seed N] [--dir PATH] [--assets PATH]
//   tradavoro_headless --simulate N [--stages A-B] [--jobs J] [--seed N] [--frame-cap N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/Simulator.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

bool parseInt(const char* s, long lo, long hi, int& out)
{
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

int usage(const char* why)
{
    std::fprintf(stderr, "tradavoro_headless: %s\n"
                         "usage: tradavoro_headless [--frames N] [--stage 1..10 | --tutorial] [--seed N]"
                         " [--dir WRITABLE_DIR] [--assets ASSET_DIR]\n"
                         "       tradavoro_headless --simulate MATCHES_PER_STAGE [--stages A-B] [--jobs J]"
                         " [--seed FIRST_SEED] [--frame-cap N]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 600, stage = 0, seed = -1, simulate = 0, jobs = 1, frameCap = 400000;
    int firstStage = 1, lastStage = 10;
    bool tutorial = false;
    std::string dir = "./tradavoro-data/", assets;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(a, "--tutorial")) { tutorial = true; continue; }
        if (!v) return usage("missing value or unknown option");
        if (!std::strcmp(a, "--frames")) { if (!parseInt(v, 0, 100000000, frames)) return usage("bad --frames"); }
        else if (!std::strcmp(a, "--stage")) { if (!parseInt(v, 1, 10, stage)) return usage("bad --stage"); }
        else if (!std::strcmp(a, "--seed")) { if (!parseInt(v, 0, 2147483647, seed)) return usage("bad --seed"); }
        else if (!std::strcmp(a, "--simulate")) { if (!parseInt(v, 1, 1000000, simulate)) return usage("bad --simulate"); }
        else if (!std::strcmp(a, "--jobs")) { if (!parseInt(v, 1, 256, jobs)) return usage("bad --jobs"); }
        else if (!std::strcmp(a, "--frame-cap")) { if (!parseInt(v, 1, 100000000, frameCap)) return usage("bad --frame-cap"); }
        else if (!std::strcmp(a, "--stages")) {
            char first[8] = {0}, last[8] = {0};
            const char* dash = std::strchr(v, '-');
            if (!dash || dash - v > 7 || std::strlen(dash + 1) > 7) return usage("bad --stages");
            std::memcpy(first, v, static_cast<size_t>(dash - v));
            std::strcpy(last, dash + 1);
            if (!parseInt(first, 1, 10, firstStage) || !parseInt(last, firstStage, 10, lastStage))
                return usage("bad --stages");
        }
        else if (!std::strcmp(a, "--dir")) { if (!*v) return usage("empty --dir"); dir = v; }
        else if (!std::strcmp(a, "--assets")) { if (!*v) return usage("empty --assets"); assets = v; }
        else return usage("unknown option");
        ++i;
    }
    if (simulate > 0) {
        SimulationOptions o;
        o.matchesPerStage = simulate;
        o.firstStage = firstStage;
        o.lastStage = lastStage;
        o.jobs = jobs;
        o.frameCap = frameCap;
        if (seed >= 0) o.firstSeed = seed;
        return runSimulation(o, stdout);
    }
    if (dir.back() != '/') dir += '/';
    mkdir(dir.c_str(), 0755);

    engine::HeadlessBackend backend(dir, assets);
    backend.recordEffects = false;  // a long run only needs the count
    game::launch(backend);
    game::frame();
    if (stage || tutorial) {
        if (seed >= 0) fixedSeed = seed;
        MenuScene::startMatch(tutorial ? 1 : stage, tutorial);
    }
    for (int f = 0; f < frames; ++f) game::frame();

    std::printf("frames run: %lu\npictures requested: %zu, missing: %zu\nsounds played: %ld\n",
                engine::Director::getInstance().getTotalFrames(), backend.requestedPictures.size(),
                backend.missingPictures.size(), backend.effectsPlayed);
    std::printf("human cash %d, computer cash %d, current player %d\n", vantplayer[0].cash, vantplayer[1].cash,
                record.curPlayer);
    game::end();
    return 0;
}
