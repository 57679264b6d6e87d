// Time to draw one frame of a dealt stage with SDL's software renderer (the offscreen
// path, the slowest the desktop host uses), against the 16.67 ms of a 60 Hz frame and
// against a baseline measured in the same run: the very sprites and texts of that frame
// drawn with plain SDL calls from a prepared list, with no scene graph and no game.
//
// Counters (medians over the iterations):
//   frame_ms        one frame through the director: frame update, traversal, drawing, present
//   budget_fraction frame_ms / 16.67
//   baseline_ms     the same draws as plain SDL_RenderCopy calls, plus clear and present
//   vs_baseline     frame_ms / baseline_ms
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ftw.h>
#include <memory>
#include <string>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "host/desktop/SdlBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/Random.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60;

// One draw of the baseline: everything worked out beforehand.
struct PlainDraw {
    SDL_Texture* texture;
    SDL_Rect source;  // w == 0: the whole texture
    SDL_FRect target;
    SDL_RendererFlip flip;
    SDL_Color tint;
    bool blend;
};

// Passes everything to the SDL backend and keeps the last frame's draws.
class RecordingBackend : public engine::Backend {
public:
    explicit RecordingBackend(engine::SdlBackend& inner) : inner_(inner) {}
    void createView(const char* name) override { inner_.createView(name); }
    engine::BackendTexture* loadTexture(const std::string& f, int& w, int& h) override
    {
        return inner_.loadTexture(f, w, h);
    }
    void releaseTexture(engine::BackendTexture* t) override { inner_.releaseTexture(t); }
    void beginFrame() override
    {
        if (recording) sprites.clear(), labels.clear();
        inner_.beginFrame();
    }
    void drawSprite(const engine::SpriteQuad& q) override
    {
        if (recording) sprites.push_back(q);
        inner_.drawSprite(q);
    }
    void drawLabel(const engine::LabelQuad& q) override
    {
        if (recording) labels.push_back(q);
        inner_.drawLabel(q);
    }
    void endFrame() override { inner_.endFrame(); }
    void releaseLabel(const engine::Label& l) override { inner_.releaseLabel(l); }
    void playEffect(const char* f) override { inner_.playEffect(f); }
    void stopAllEffects() override { inner_.stopAllEffects(); }
    void playMusic(const char* f, bool loop) override { inner_.playMusic(f, loop); }
    void stopMusic() override { inner_.stopMusic(); }
    void pauseMusic() override { inner_.pauseMusic(); }
    void resumeMusic() override { inner_.resumeMusic(); }
    void showMessageBox(const std::string& t, const std::string& x) override { inner_.showMessageBox(t, x); }
    std::string writablePath() override { return inner_.writablePath(); }
    void purgeCachedData() override { inner_.purgeCachedData(); }

    bool recording = false;
    std::vector<engine::SpriteQuad> sprites;
    std::vector<engine::LabelQuad> labels;

private:
    engine::SdlBackend& inner_;
};

// The recorded frame as plain draws, in the target's pixels.
std::vector<PlainDraw> plainDraws(const RecordingBackend& rec, const engine::SdlBackend& sdl)
{
    const float sx = sdl.outputWidth() / engine::kDesignWidth, sy = sdl.outputHeight() / engine::kDesignHeight;
    std::vector<PlainDraw> out;
    for (const engine::SpriteQuad& q : rec.sprites) {
        SDL_Texture* t = const_cast<engine::SdlBackend&>(sdl).textureOf(q.texture);
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(t, &mode);
        out.push_back({t,
                       {static_cast<int>(q.source.x), static_cast<int>(q.source.y), static_cast<int>(q.source.width),
                        static_cast<int>(q.source.height)},
                       {q.x * sx, (engine::kDesignHeight - q.y - q.height) * sy, q.width * sx, q.height * sy},
                       q.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
                       {q.color.r, q.color.g, q.color.b, q.opacity},
                       mode != SDL_BLENDMODE_NONE || q.opacity < 255});
    }
    for (const engine::LabelQuad& q : rec.labels) {
        int w = 0, h = 0;
        SDL_Texture* t = sdl.labelTextureOf(*q.label, w, h);
        if (!t) continue;
        const float dw = w / sy * q.scaleX, dh = h / sy * q.scaleY;
        const engine::Color3B c = q.label->getColor();
        out.push_back({t,
                       {0, 0, w, h},
                       {(q.x - q.anchorX * dw) * sx, (engine::kDesignHeight - (q.y - q.anchorY * dh) - dh) * sy,
                        dw * sx, dh * sy},
                       SDL_FLIP_NONE,
                       {c.r, c.g, c.b, q.label->getOpacity()},
                       true});
    }
    return out;
}

void drawPlain(SDL_Renderer* r, const std::vector<PlainDraw>& draws)
{
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const PlainDraw& d : draws) {
        SDL_SetTextureColorMod(d.texture, d.tint.r, d.tint.g, d.tint.b);
        SDL_SetTextureAlphaMod(d.texture, d.tint.a);
        SDL_SetTextureBlendMode(d.texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect* src = d.source.w ? &d.source : nullptr;
        if (d.flip == SDL_FLIP_NONE) SDL_RenderCopyF(r, d.texture, src, &d.target);
        else SDL_RenderCopyExF(r, d.texture, src, &d.target, 0, nullptr, d.flip);
    }
    SDL_RenderPresent(r);
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A dealt stage with its opening panel tapped away: the board, its buildings, the pieces,
// the turn panel and the status texts, as in play. Argument: window scale (1 = 960 x 640).
void BM_DealtStageFrame(benchmark::State& state)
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
    {
        engine::SdlBackend sdl(o);
        RecordingBackend rec(sdl);
        game::launch(rec);
        if (!sdl.ok() || !sdl.hasView()) {
            state.SkipWithError(sdl.error().c_str());
            return;
        }
        game::frame();
        fixedSeed = 1;
        MenuScene::startMatch(1, false);
        game::frame();
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        auto* match = scene && !scene->getChildren().empty() ? static_cast<GameVantoria*>(scene->getChildren()[0])
                                                            : nullptr;
        if (!match || !match->boardPic) {
            state.SkipWithError("no match scene");
            return;
        }
        if (match->prologuePic) match->prologuePic->setVisible(false);
        for (int i = 0; i < 30; ++i) game::frame();
        if (!sdl.missingAssets().empty()) {
            state.SkipWithError("the asset pack is incomplete");
            return;
        }

        rec.recording = true;
        game::frame();
        rec.recording = false;
        const std::vector<PlainDraw> draws = plainDraws(rec, sdl);

        std::vector<double> frameMs, plainMs;
        for (auto _ : state) {
            const Clock::time_point t0 = Clock::now();
            game::frame();
            const double f = msSince(t0);
            const Clock::time_point t1 = Clock::now();
            drawPlain(sdl.renderer(), draws);
            plainMs.push_back(msSince(t1));
            frameMs.push_back(f);
            state.SetIterationTime(f / 1000);
        }
        const double frame = median(frameMs), plain = median(plainMs);
        state.counters["frame_ms"] = frame;
        state.counters["budget_fraction"] = frame / kBudgetMs;
        state.counters["baseline_ms"] = plain;
        state.counters["vs_baseline"] = plain > 0 ? frame / plain : 0;
        state.counters["sprites"] = static_cast<double>(rec.sprites.size());
        state.counters["labels"] = static_cast<double>(rec.labels.size());
        game::end();
    }
    fixedSeed = -1;
    nftw(dataDir, [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
         FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_DealtStageFrame)->Arg(1)->Arg(2)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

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
