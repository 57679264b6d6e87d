/*
 * Passes each host call on to the shared Director, directly or through a temporary GameApp, which
 * holds no fields. What lasts between calls therefore sits in the director and the global records,
 * and launch() clears both before it binds the backend and starts the app.
 */
#include "app/HostApi.h"

#include "app/GameApp.h"
#include "engine/Director.h"
#include "match/SaveNotice.h"
#include "persistence/SettingsFile.h"
#include "state/GameState.h"

using engine::Director;

namespace game {

void resetToLaunchDefaults()
{
    Director::getInstance().reset();
    resetRecords();
    forgetSaveNotices();
}

void launch(engine::Backend& backend)
{
    resetToLaunchDefaults();
    Director::getInstance().setBackend(&backend);
    GameApp app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
}

void frame(bool draw) { Director::getInstance().runFrame(draw); }

int pace() { return isGameSpeed(gameSpeed) ? gameSpeed : 1; }

bool shownFrame(bool draw, FrameUpdate update, void* host)
{
    // Read once: a tap on the pause panel during these updates changes the next shown frame.
    const int n = pace();
    // At pace 4 with draw true, updates 1 to 3 get false and the fourth gets true.
    for (int i = 1; i <= n; ++i) {
        const bool last = draw && i == n;
        if (!update) frame(last);
        else if (!update(host, last)) return false;
    }
    return true;
}

void touch(engine::TouchPhase phase, int id, float x, float y)
{
    Director::getInstance().dispatchTouch(phase, id, x, y);
}

void background() { GameApp().applicationDidEnterBackground(); }

void foreground() { GameApp().applicationWillEnterForeground(); }

void end()
{
    Director& director = Director::getInstance();
    // Teardown runs while the backend is still bound; the pointer is cleared after it.
    director.end();
    director.setBackend(nullptr);
}

}  // namespace game
