// Time to draw one frame of a played stage-10 match with SDL's software renderer (the
// offscreen path, the slowest the desktop host uses), against the 16.67 ms of a 60 Hz frame
// and against a baseline measured in the same run: the very SDL copies the backend made for
// that frame (the same textures, source and target rectangles, flips, tints and blending,
// recorded from its calls into SDL) replayed with plain SDL calls from a prepared list, with
// no scene graph and no game.
//
// Counters (over the iterations):
//   frame_ms        median of one frame through the director: frame update, traversal,
//                   drawing, present (drawn even where nothing changed)
//   frame_p99_ms    its 99th percentile
//   budget_fraction frame_ms / 16.67
//   baseline_ms     median of the same copies as plain SDL calls, plus clear and present
//   vs_baseline     frame_ms / baseline_ms
//   copies          SDL copies in the frame; stores, turns: how far the match had been played
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/desktop/SdlBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60;

// One SDL copy as the backend made it, with the texture's modulation and blending then.
struct SdlCopy {
    SDL_Texture* texture;
    SDL_Rect source;
    bool wholeSource;
    SDL_FRect target;
    SDL_RendererFlip flip;  // SDL_FLIP_NONE: made with SDL_RenderCopyF or, whole pixels, SDL_RenderCopy
    bool wholePixels;       // made with SDL_RenderCopy (a picture the backend scaled beforehand)
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    // Worked out beforehand for the replay: which of the texture's settings change here.
    bool setColour, setAlpha, setBlend;
};

bool recordingCopies = false;
std::vector<SdlCopy> recordedCopies;

void noteCopy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, SDL_RendererFlip flip, bool wholePixels = false)
{
    SdlCopy c{};
    c.wholePixels = wholePixels;
    c.texture = t;
    c.wholeSource = src == nullptr;
    if (src) c.source = *src;
    c.target = dst ? *dst : SDL_FRect{0, 0, -1, -1};
    c.flip = flip;
    SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
    SDL_GetTextureAlphaMod(t, &c.a);
    SDL_GetTextureBlendMode(t, &c.blend);
    recordedCopies.push_back(c);
}

}  // namespace

// The benchmark links with --wrap for SDL's three copy calls: every copy the backend makes
// comes here first, and is noted while recording.
extern "C" int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
extern "C" int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
extern "C" int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                                        const SDL_FPoint*, SDL_RendererFlip);

extern "C" int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst)
{
    if (recordingCopies) noteCopy(t, src, dst, SDL_FLIP_NONE);
    return __real_SDL_RenderCopyF(r, t, src, dst);
}

extern "C" int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst)
{
    if (recordingCopies) {
        SDL_FRect at{0, 0, -1, -1};
        if (dst)
            at = {static_cast<float>(dst->x), static_cast<float>(dst->y), static_cast<float>(dst->w),
                  static_cast<float>(dst->h)};
        noteCopy(t, src, &at, SDL_FLIP_NONE, true);
    }
    return __real_SDL_RenderCopy(r, t, src, dst);
}
extern "C" int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                                        double angle, const SDL_FPoint* centre, SDL_RendererFlip flip)
{
    if (recordingCopies && angle == 0 && !centre) noteCopy(t, src, dst, flip);
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}

namespace {

bool sameCopies(const std::vector<SdlCopy>& a, const std::vector<SdlCopy>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const SdlCopy &x = a[i], &y = b[i];
        if (x.texture != y.texture || x.wholeSource != y.wholeSource || x.flip != y.flip ||
            x.wholePixels != y.wholePixels || x.r != y.r ||
            x.g != y.g || x.b != y.b || x.a != y.a || x.blend != y.blend ||
            std::memcmp(&x.target, &y.target, sizeof x.target) != 0 ||
            (!x.wholeSource && std::memcmp(&x.source, &y.source, sizeof x.source) != 0))
            return false;
    }
    return true;
}

// One frame's copies, recorded through the director.
std::vector<SdlCopy> recordFrame()
{
    recordedCopies.clear();
    recordingCopies = true;
    game::frame();
    recordingCopies = false;
    return recordedCopies;
}

// Marks what the replay must set before each copy: a careful plain-SDL program, like the
// backend, sets a texture's modulation and blending only when they change. The frame
// leaves every texture as its last copy had it, which is where the next replay starts.
void planSettings(std::vector<SdlCopy>& copies)
{
    struct State {
        Uint8 r, g, b, a;
        SDL_BlendMode blend;
    };
    std::unordered_map<SDL_Texture*, State> now;
    for (const SdlCopy& c : copies) now[c.texture] = {c.r, c.g, c.b, c.a, c.blend};
    for (SdlCopy& c : copies) {
        State& s = now[c.texture];
        c.setColour = s.r != c.r || s.g != c.g || s.b != c.b;
        c.setAlpha = s.a != c.a;
        c.setBlend = s.blend != c.blend;
        s = {c.r, c.g, c.b, c.a, c.blend};
    }
}

void drawPlain(SDL_Renderer* r, const std::vector<SdlCopy>& copies)
{
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const SdlCopy& c : copies) {
        if (c.setColour) SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        if (c.setAlpha) SDL_SetTextureAlphaMod(c.texture, c.a);
        if (c.setBlend) SDL_SetTextureBlendMode(c.texture, c.blend);
        const SDL_Rect* src = c.wholeSource ? nullptr : &c.source;
        const SDL_FRect* dst = c.target.w < 0 ? nullptr : &c.target;
        if (c.wholePixels) {
            const SDL_Rect at{static_cast<int>(c.target.x), static_cast<int>(c.target.y), static_cast<int>(c.target.w),
                              static_cast<int>(c.target.h)};
            __real_SDL_RenderCopy(r, c.texture, src, dst ? &at : nullptr);
        } else if (c.flip == SDL_FLIP_NONE) __real_SDL_RenderCopyF(r, c.texture, src, dst);
        else __real_SDL_RenderCopyExF(r, c.texture, src, dst, 0, nullptr, c.flip);
    }
    SDL_RenderPresent(r);
}

// The picture now on the offscreen target (the software renderer keeps it after a present).
std::vector<Uint32> pixelsOf(SDL_Renderer* r)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
    return px;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

int storesOnBoard()
{
    int n = 0;
    for (const BlockState& b : mapblock) n += b.inUse && b.kind == store;
    return n;
}

// Stage 10 (seed 1) started as the menu starts it, after its first frames; null when no
// match scene came up.
GameVantoria* startStage10()
{
    fixedSeed = 1;
    MenuScene::startMatch(10, false);
    game::frame();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    auto* match = scene && !scene->getChildren().empty() ? static_cast<GameVantoria*>(scene->getChildren()[0]) : nullptr;
    if (!match || !match->boardPic) return nullptr;
    for (int i = 0; i < 30; ++i) game::frame();
    return match;
}

// The start picture tapped away, both sides played by the autoplay for at least minTurns
// turns, until stores stand on the board and the human's turn waits for its roll: a board
// in the middle of a match, standing still. False when the match ended before.
bool playToBoard(GameVantoria& match, Autoplay& play, int minTurns, int minStores)
{
    match.onTouchEnded(480, 320);  // the start tap
    for (long frame = 0; frame < 200000; ++frame) {
        if (match.gameOverPic->isVisible() || match.epiloguePic->isVisible()) return false;
        const bool far = play.seen.turns >= minTurns && storesOnBoard() >= minStores;
        if (far && record.curPlayer == 0 && match.turnPanel->isVisible() && match.turnStartDelay == 0) {
            // A few frames more, untapped, for whatever was still settling.
            for (int i = 0; i < 120; ++i) game::frame();
            return true;
        }
        play.act();
        game::frame();
    }
    return false;
}

// A played stage-10 frame. Argument: window scale (1 = 960 x 640).
void BM_PlayedStage10Frame(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    char dataDir[] = "/tmp/tradavoro-render-bench-XXXXXX";
    if (!mkdtemp(dataDir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::SdlOptions o;
    o.assetRoot = TRADAVORO_ASSET_DIR;
    o.writableDir = dataDir;
    o.windowWidth = 960 * scale;
    o.windowHeight = 640 * scale;
    o.offscreen = true;
    o.audio = false;
    o.partialRedraw = false;  // the whole frame is measured, as the replay draws it
    {
        engine::SdlBackend sdl(o);
        game::launch(sdl);
        if (!sdl.ok() || !sdl.hasView()) {
            state.SkipWithError(sdl.error().c_str());
            return;
        }
        game::frame();
        setDefaultConfig();
        config.soundOn = false;
        GameVantoria* match = startStage10();
        if (!match) {
            state.SkipWithError("no match scene");
            game::end();
            return;
        }
        Autoplay play(*match);
        if (!playToBoard(*match, play, 16, 6)) {
            state.SkipWithError("the match did not reach a played board");
            game::end();
            return;
        }
        if (!sdl.missingAssets().empty()) {
            state.SkipWithError("the asset pack is incomplete");
            game::end();
            return;
        }
        // Measures the drawing: a frame that changes nothing is drawn here all the same.
        engine::Director& director = engine::Director::getInstance();
        const bool skipping = director.skipsUnchangedFrames();
        director.setSkipUnchangedFrames(false);

        std::vector<SdlCopy> copies = recordFrame();
        planSettings(copies);
        std::vector<double> frameMs, plainMs;
        for (auto _ : state) {
            const Clock::time_point t0 = Clock::now();
            game::frame();
            const double f = msSince(t0);
            const Clock::time_point t1 = Clock::now();
            drawPlain(sdl.renderer(), copies);
            plainMs.push_back(msSince(t1));
            frameMs.push_back(f);
            state.SetIterationTime(f / 1000);
        }
        // The comparison holds only if every measured frame made the same copies, and the
        // replay gives the frame's very picture.
        if (!sameCopies(recordFrame(), copies)) state.SkipWithError("the frame changed while it was measured");
        const std::vector<Uint32> framePicture = pixelsOf(sdl.renderer());
        drawPlain(sdl.renderer(), copies);
        if (framePicture.empty() || framePicture != pixelsOf(sdl.renderer()))
            state.SkipWithError("the replay does not give the frame's picture");
        director.setSkipUnchangedFrames(skipping);
        const double frame = median(frameMs), plain = median(plainMs);
        state.counters["frame_ms"] = frame;
        state.counters["frame_p99_ms"] = percentile(frameMs, 0.99);
        state.counters["budget_fraction"] = frame / kBudgetMs;
        state.counters["baseline_ms"] = plain;
        state.counters["baseline_p99_ms"] = percentile(plainMs, 0.99);
        state.counters["vs_baseline"] = plain > 0 ? frame / plain : 0;
        state.counters["copies"] = static_cast<double>(copies.size());
        state.counters["stores"] = storesOnBoard();
        state.counters["turns"] = play.seen.turns;
        game::end();
    }
    fixedSeed = -1;
    nftw(dataDir, [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_PlayedStage10Frame)->Arg(1)->Arg(2)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// Start-up as the desktop host does it, offscreen and silent: SDL and the view, the
// application, the logo's frame and, with argument 0 = 1, a direct start into stage 10 up
// to the end of the match's first frame. Argument 1 = 1 decodes every picture at load and
// draws it whole (the way pictures were handled before they waited for their first draw),
// the baseline of the same start in the same run.
void BM_StartUp(benchmark::State& state)
{
    const bool intoMatch = state.range(0) != 0;
    const bool plain = state.range(1) != 0;
    char dataDir[] = "/tmp/tradavoro-render-bench-XXXXXX";
    if (!mkdtemp(dataDir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        engine::SdlOptions o;
        o.assetRoot = TRADAVORO_ASSET_DIR;
        o.writableDir = dataDir;
        o.offscreen = true;
        o.audio = false;
        o.plainPictures = plain;
        auto sdl = std::make_unique<engine::SdlBackend>(o);
        game::launch(*sdl);
        game::frame();
        if (intoMatch) {
            fixedSeed = 1;
            MenuScene::startMatch(10, false);
            game::frame();
        }
        ms.push_back(msSince(t0));
        state.SetIterationTime(ms.back() / 1000);
        if (!sdl->missingAssets().empty()) state.SkipWithError("the asset pack is incomplete");
        game::end();
    }
    state.counters["first_frame_ms"] = median(ms);
    fixedSeed = -1;
    nftw(dataDir, [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_StartUp)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
