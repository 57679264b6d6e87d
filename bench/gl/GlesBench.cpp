// The OpenGL ES renderer (EGL; Mesa's llvmpipe on a machine without a GPU) against the
// software renderer of the desktop host, in the same run.
//
// BM_MatchFrame/R/S: one frame of a dealt stage-1 match (opening panel tapped away), R = 0
// software, 1 GL; S = window scale (1: 960 x 640, 2: 1920 x 1280). Counters (medians):
//   frame_ms       one frame through the director, GL work finished (glFinish)
//   draw_calls     GL draw calls of the frame (GL only)
//   texture_binds  texture binds of the frame (GL only)
//   allocs         heap allocations (operator new) during one frame with its update;
//                  allocs_worst the most in one frame (a new text, a new glyph)
//   draw_allocs    the most for drawing the scene alone (no frame update): the renderer's share
// BM_StartUp/R/M: start to the end of the first frame, R as above; M = 1 straight into stage 10.
//   first_frame_ms
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <memory>
#include <string>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/desktop/EglOffscreen.h"
#include "host/desktop/SdlBackend.h"
#include "host/gles/GlesBackend.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/Random.h"
#include "tests/harness/CountingNew.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string packDir() { return std::string(TRADAVORO_ASSET_DIR) + "/"; }

std::string fontFor(const std::string& name)
{
    const std::string own = packDir() + name;
    return std::ifstream(own).good() ? own : "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

// Either renderer, bound to the director, with the game launched on it.
struct Session {
    Session(bool gl, int w, int h, const std::string& dataDir) : services(dataDir)
    {
        if (gl) {
            if (!egl.open(w, h)) {
                error = egl.error();
                return;
            }
            engine::GlesOptions o;
            o.assetRoot = packDir();
            o.fontFile = fontFor;
            gles = std::make_unique<engine::GlesBackend>(o, &services);
            gles->setDrawableSize(w, h);
            if (!gles->attachContext()) {
                error = gles->error();
                return;
            }
            backend = gles.get();
        } else {
            engine::SdlOptions o;
            o.assetRoot = packDir();
            o.writableDir = dataDir;
            o.windowWidth = w;
            o.windowHeight = h;
            o.offscreen = true;
            o.audio = false;
            o.partialRedraw = false;  // a whole frame is measured
            sdl = std::make_unique<engine::SdlBackend>(o);
            if (!sdl->ok()) {
                error = sdl->error();
                return;
            }
            backend = sdl.get();
        }
        game::launch(*backend);
    }
    ~Session() { game::end(); }
    // One frame with the GPU's work done.
    void frame()
    {
        game::frame();
        if (gles) glFinish();
    }
    const std::set<std::string>& missing() const { return gles ? gles->missingAssets() : sdl->missingAssets(); }

    std::string error;
    engine::HeadlessBackend services;
    desktop::EglOffscreen egl;
    std::unique_ptr<engine::GlesBackend> gles;
    std::unique_ptr<engine::SdlBackend> sdl;
    engine::Backend* backend = nullptr;
};

struct DataDir {
    char path[40] = "/tmp/tradavoro-gl-bench-XXXXXX";
    bool made = mkdtemp(path) != nullptr;
    ~DataDir()
    {
        if (made)
            nftw(path, [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
                 FTW_DEPTH | FTW_PHYS);
    }
};

void BM_MatchFrame(benchmark::State& state)
{
    const bool gl = state.range(0) != 0;
    const int scale = static_cast<int>(state.range(1));
    DataDir dir;
    {
        Session s(gl, 960 * scale, 640 * scale, dir.path);
        if (!s.error.empty()) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        engine::Director& director = engine::Director::getInstance();
        director.mainLoop();
        fixedSeed = 1;
        MenuScene::startMatch(1, false);
        director.mainLoop();
        engine::Scene* scene = director.getRunningScene();
        auto* game = scene && !scene->getChildren().empty() ? static_cast<GameVantoria*>(scene->getChildren()[0])
                                                            : nullptr;
        if (!game || !game->boardPic) {
            state.SkipWithError("no match scene");
            return;
        }
        if (game->prologuePic) game->prologuePic->setVisible(false);
        for (int i = 0; i < 30; ++i) s.frame();
        if (!s.missing().empty()) {
            state.SkipWithError("the asset pack is incomplete");
            return;
        }
        std::vector<double> ms, calls, binds, allocs;
        long worstAllocs = 0, worstDrawAllocs = 0;
        for (auto _ : state) {
            alloccount::allocations = 0;
            alloccount::counting = true;
            const Clock::time_point t0 = Clock::now();
            s.frame();
            const double f = msSince(t0);
            alloccount::counting = false;
            worstAllocs = std::max(worstAllocs, alloccount::allocations.load());
            allocs.push_back(static_cast<double>(alloccount::allocations.load()));
            // The drawing alone: the same scene again with no frame update.
            alloccount::allocations = 0;
            alloccount::counting = true;
            director.drawScene();
            if (s.gles) glFinish();
            alloccount::counting = false;
            worstDrawAllocs = std::max(worstDrawAllocs, alloccount::allocations.load());
            ms.push_back(f);
            state.SetIterationTime(f / 1000);
            if (s.gles) {
                calls.push_back(s.gles->lastFrame().drawCalls);
                binds.push_back(s.gles->lastFrame().textureBinds);
            }
        }
        state.counters["frame_ms"] = median(ms);
        state.counters["allocs"] = median(allocs);
        state.counters["allocs_worst"] = static_cast<double>(worstAllocs);
        state.counters["draw_allocs"] = static_cast<double>(worstDrawAllocs);
        if (s.gles) {
            state.counters["draw_calls"] = median(calls);
            state.counters["texture_binds"] = median(binds);
            state.counters["atlas_pages"] = s.gles->atlasPages();
        }
    }
    fixedSeed = -1;
}
BENCHMARK(BM_MatchFrame)
    ->ArgNames({"gl", "scale"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state)
{
    const bool gl = state.range(0) != 0;
    const bool intoMatch = state.range(1) != 0;
    DataDir dir;
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        {
            Session s(gl, 960, 640, dir.path);
            if (!s.error.empty()) {
                state.SkipWithError(s.error.c_str());
                return;
            }
            s.frame();
            if (intoMatch) {
                fixedSeed = 1;
                MenuScene::startMatch(10, false);
                s.frame();
            }
            ms.push_back(msSince(t0));
            state.SetIterationTime(ms.back() / 1000);
        }
    }
    state.counters["first_frame_ms"] = median(ms);
    fixedSeed = -1;
}
BENCHMARK(BM_StartUp)
    ->ArgNames({"gl", "match"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
