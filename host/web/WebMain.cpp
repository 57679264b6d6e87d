// Browser host: the page (page/game.js) loads the code, the asset pack and the saved
// progress, then drives the game through these calls. Its clock calls webFrame() 60 times
// a game second; touches arrive in design coordinates. Everything runs on the page's one
// thread.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "host/desktop/DesktopStore.h"
#include "host/desktop/Recording.h"
#include "host/desktop/StateDump.h"
#include "host/gles/GlesBackend.h"
#include "host/web/WebServices.h"
#include "match/SaveNotice.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"
#include "persistence/bzFile.h"
#include "state/Random.h"

namespace {

web::WebServices services;
engine::GlesBackend* renderer = nullptr;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
// No billing in a browser: every pack answers "product information invalid", unless the
// page asks for the demo store. The page has no threads: the store answers from its tick.
std::unique_ptr<desktop::DesktopStore> billing;
bool demoStore = false;
bool launched = false;
std::string lastDump;
std::string lastError;
// A replay of a desktop record: its touches go in before the frames they were recorded at.
bool replaying = false;
desktop::RecordedGame replay;
size_t nextTap = 0;
// A direct start (a replay's "start stage N"): asked for after frame 0, as the desktop does.
int directStage = 0;
long seed = -1;  // -1: the clock's
bool directTutorial = false;
bool directContinue = false;

// Each durable change of the writable directory is written through to IndexedDB; the page
// counts the save as kept only once that write has finished, and tells the game when it
// failed (webKeepFailed). Until a write works again every save counts as not done, so the
// game's notice and its retries see IndexedDB as they would a full disk.
EM_JS(void, jsWriteThrough, (const char* path), { Module.page && Module.page.writeThrough(UTF8ToString(path)); });

bool storageRefuses = false;
bool noStorage = false;

bool writeThrough(const char* path)
{
    jsWriteThrough(path);
    return !storageRefuses;
}

EM_JS(void, jsAskPurchase, (int pack, const char* title, const char* text),
      { Module.page && Module.page.askPurchase(pack, UTF8ToString(title), UTF8ToString(text)); });

EM_JS(void, jsRendererFailed, (const char* why), { Module.page && Module.page.rendererFailed(UTF8ToString(why)); });

// The renderer's objects belong to one WebGL context; a lost one is rebuilt from what the
// renderer keeps in memory once the browser restores the context.
bool attach()
{
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    if (renderer->attachContext()) return true;
    jsRendererFailed(renderer->error().c_str());
    return false;
}

EM_BOOL onContextLost(int, const void*, void*)
{
    renderer->contextLost();
    return EM_TRUE;  // the browser may restore it
}

EM_BOOL onContextRestored(int, const void*, void*)
{
    attach();
    return EM_TRUE;
}

bool makeRenderer(int width, int height)
{
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 1;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    context = emscripten_webgl_create_context("#canvas", &a);
    if (context <= 0) {
        jsRendererFailed("this browser gives the page no WebGL");
        return false;
    }
    engine::GlesOptions o;
    o.assetRoot = web::kAssetRoot;
    renderer = new engine::GlesBackend(o, &services);
    renderer->setDrawableSize(width, height);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
    return attach();
}

// One frame update with the replay's touches due before it.
void update(bool draw)
{
    engine::Director& director = engine::Director::getInstance();
    const long f = static_cast<long>(director.getTotalFrames());
    for (; replaying && nextTap < replay.taps.size() && replay.taps[nextTap].frame <= f; ++nextTap) {
        const desktop::ScriptedTap& t = replay.taps[nextTap];
        game::touch(t.phase, 0, t.x, t.y);
    }
    billing->tick(f);
    game::frame(draw);
    if (f == 0 && (directStage || directTutorial)) MenuScene::startMatch(directTutorial ? 1 : directStage, directTutorial);
    if (f == 0 && directContinue) MenuScene::continueMatch();
}

}  // namespace

extern "C" {

// width, height: the canvas's drawing buffer in pixels. 0 when the game cannot draw here.
EMSCRIPTEN_KEEPALIVE int webLaunch(int width, int height)
{
    if (launched) return 1;
    if (!makeRenderer(width, height)) return 0;
    launched = true;
    bzFile::afterDurableChange = writeThrough;
    using Reply = desktop::DesktopStore::Reply;
    billing = std::make_unique<desktop::DesktopStore>(
        demoStore, desktop::DesktopStore::Answers::InTick,
        [](int pack) {
            // A replay runs its frames at once: it buys, as the desktop does offscreen.
            if (replaying) return Reply::Buy;
            jsAskPurchase(pack, desktop::DesktopStore::kStoreTitle, desktop::DesktopStore::confirmText(pack));
            return Reply::Later;
        },
        [] { services.showMessageBox(desktop::DesktopStore::kAdTitle, desktop::DesktopStore::kAdText); });
    engine::setHost(billing.get());
    game::launch(*renderer);
    // The launch starts from the records' defaults: the seed is set after it, as on the desktop.
    if (seed >= 0) fixedSeed = seed;
    return 1;
}

// One shown frame: as many frame updates as the pace of play asks (the pause panel's
// Speed), the last one drawn unless draw is 0 (a test stepping through frames it does not
// look at). 0 while the game is in the background.
EMSCRIPTEN_KEEPALIVE int webFrame(int draw)
{
    if (!launched || !engine::Director::getInstance().isAnimating()) return 0;
    game::shownFrame(draw != 0, [](void*, bool last) {
        update(last);
        return true;
    });
    return 1;
}

// Before launch: the game plays with this seed (the desktop's --seed).
EMSCRIPTEN_KEEPALIVE void webSetSeed(double value)
{
    if (value >= 0 && value <= 2147483647.0) seed = static_cast<long>(value);
}

// Before launch: the demo store plays the shop (the desktop's --demo-store).
EMSCRIPTEN_KEEPALIVE void webSetDemoStore(int on) { demoStore = on != 0; }

// The answer to the demo store's box (pack 0..2).
EMSCRIPTEN_KEEPALIVE void webStoreAnswer(int pack, int buy)
{
    if (billing) billing->answer(pack, buy != 0);
}

// IndexedDB refused a write of the saved progress: what the game took as saved is not
// kept. The profile is owed, so the game's retry writes everything through again.
EMSCRIPTEN_KEEPALIVE void webKeepFailed()
{
    storageRefuses = true;
    if (!launched) return;
    oweProfileSave();
    noteSaved(false, kProgressNotSaved);
}

// A write through to IndexedDB worked again.
EMSCRIPTEN_KEEPALIVE void webKept()
{
    if (!noStorage) storageRefuses = false;
}

// Before launch: the page has no IndexedDB (private mode) or cannot read it, so no save is
// ever kept. Every save fails, and the player is told once, not at every turn.
EMSCRIPTEN_KEEPALIVE void webNoStorage()
{
    noStorage = true;
    storageRefuses = true;
    setNoSaveCanBeKept(true);
}

// Before launch, with the page's data directory in memory only: plays a desktop record
// (host/desktop/Recording.h) from its start files and seed. 0 when the record is not one
// (webError() says why).
EMSCRIPTEN_KEEPALIVE int webReplay(const char* text)
{
    if (launched) {
        lastError = "the game is already running";
        return 0;
    }
    desktop::RecordedGame game;
    if (!desktop::parseRecord(text, game, lastError)) return 0;
    const struct {
        bool present;
        const std::string& bytes;
        const char* name;
    } files[] = {{game.hasProfile, game.profile, kProfileFileName}, {game.hasSave, game.save, kSaveFileName}};
    for (const auto& f : files)
        if (f.present && !desktop::writeDataFile(std::string(web::kDataDir) + f.name, f.bytes, lastError)) return 0;
    replay = std::move(game);
    replaying = true;
    demoStore = replay.demoStore;
    nextTap = 0;
    seed = replay.seed;
    directStage = replay.stage;
    directTutorial = replay.tutorial;
    directContinue = replay.continued;
    return 1;
}

// The frames the replay runs (its recorded count), -1 without a replay.
EMSCRIPTEN_KEEPALIVE double webReplayFrames() { return replaying ? static_cast<double>(replay.framesToPlay()) : -1; }

EMSCRIPTEN_KEEPALIVE const char* webError() { return lastError.c_str(); }

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; design coordinates, origin bottom left.
EMSCRIPTEN_KEEPALIVE void webTouch(int phase, float x, float y)
{
    if (!launched || phase < 0 || phase > 3) return;
    game::touch(static_cast<engine::TouchPhase>(phase), 0, x, y);
}

// The canvas's drawing buffer was resized (a turned phone, a new device pixel ratio).
EMSCRIPTEN_KEEPALIVE void webResize(int width, int height)
{
    if (renderer) renderer->setDrawableSize(width, height);
}

EMSCRIPTEN_KEEPALIVE void webBackground()
{
    if (launched) game::background();
}

EMSCRIPTEN_KEEPALIVE void webForeground()
{
    if (launched) game::foreground();
}

EMSCRIPTEN_KEEPALIVE double webFrames() { return static_cast<double>(engine::Director::getInstance().getTotalFrames()); }

// The records in the desktop host's --dump-state format.
EMSCRIPTEN_KEEPALIVE const char* webStateDump()
{
    lastDump = desktop::stateJson();
    return lastDump.c_str();
}

}  // extern "C"

int main()
{
    // The page starts the game once the saved progress is loaded.
    return 0;
}
