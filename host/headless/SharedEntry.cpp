// Entry point of the game as a shared object: a mobile host creates its backend, hands it
// to the director and calls these.
#include "app/GameApp.h"
#include "engine/Director.h"

namespace {
GameApp app;
}

extern "C" {
__attribute__((visibility("default"))) void tradavoroLaunch(engine::Backend* backend)
{
    engine::Director::getInstance().setBackend(backend);
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
}
__attribute__((visibility("default"))) void tradavoroFrame() { engine::Director::getInstance().mainLoop(); }
__attribute__((visibility("default"))) void tradavoroBackground() { app.applicationDidEnterBackground(); }
__attribute__((visibility("default"))) void tradavoroForeground() { app.applicationWillEnterForeground(); }
// phase: 0 began, 1 moved, 2 ended, 3 cancelled; anything else is ignored.
__attribute__((visibility("default"))) void tradavoroTouch(int phase, int id, float x, float y)
{
    if (phase < 0 || phase > 3) return;
    engine::Director::getInstance().dispatchTouch(static_cast<engine::TouchPhase>(phase), id, x, y);
}
// Tears the running scene and every texture down before the host goes away.
__attribute__((visibility("default"))) void tradavoroEnd() { engine::Director::getInstance().end(); }
}
