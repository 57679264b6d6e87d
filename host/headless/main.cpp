// Headless host: runs the game without a display, for simulation and smoke runs.
//   tradavoro_headless [--frames N] [--stage N | --tutorial] [--seed N] [--dir PATH] [--assets PATH]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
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
                         " [--dir WRITABLE_DIR] [--assets ASSET_DIR]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 600, stage = 0, seed = -1;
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
        else if (!std::strcmp(a, "--dir")) { if (!*v) return usage("empty --dir"); dir = v; }
        else if (!std::strcmp(a, "--assets")) { if (!*v) return usage("empty --assets"); assets = v; }
        else return usage("unknown option");
        ++i;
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
