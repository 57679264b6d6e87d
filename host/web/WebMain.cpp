// Browser host: the page (page/game.js) loads the code, the asset pack and the saved
// progress, then drives the game through these calls. Its clock calls webFrame() 60 times
// a game second; touches arrive in design coordinates. Everything runs on the page's one
// thread.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "host/desktop/DesktopStore.h"
#include "host/desktop/StateDump.h"
#include "host/web/WebServices.h"
#include "persistence/bzFile.h"

namespace {

web::WebServices services;
GameApp app;
// No billing in a browser: every pack answers "product information invalid".
desktop::DesktopStore store(false, true);
bool launched = false;
std::string lastDump;

// Each durable change of the writable directory is written through to IndexedDB; the page
// reports the save as kept only once that write has finished.
EM_JS(void, jsWriteThrough, (const char* path), { Module.page && Module.page.writeThrough(UTF8ToString(path)); });

void writeThrough(const char* path) { jsWriteThrough(path); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int webLaunch()
{
    if (launched) return 0;
    launched = true;
    bzFile::afterDurableChange = writeThrough;
    engine::setHost(&store);
    engine::Director::getInstance().setBackend(&services);
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    return 1;
}

// One game frame; false (0) while the game is in the background.
EMSCRIPTEN_KEEPALIVE int webFrame()
{
    engine::Director& director = engine::Director::getInstance();
    if (!launched || !director.isAnimating()) return 0;
    store.tick(static_cast<long>(director.getTotalFrames()));
    director.runFrame(true);
    return 1;
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; design coordinates, origin bottom left.
EMSCRIPTEN_KEEPALIVE void webTouch(int phase, float x, float y)
{
    if (!launched || phase < 0 || phase > 3) return;
    engine::Director::getInstance().dispatchTouch(static_cast<engine::TouchPhase>(phase), 0, x, y);
}

EMSCRIPTEN_KEEPALIVE void webBackground()
{
    if (launched) app.applicationDidEnterBackground();
}

EMSCRIPTEN_KEEPALIVE void webForeground()
{
    if (launched) app.applicationWillEnterForeground();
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
