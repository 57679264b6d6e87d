#include "app/HostApi.h"

#include "app/GameApp.h"
#include "engine/Director.h"
#include "match/SaveNotice.h"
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

void touch(engine::TouchPhase phase, int id, float x, float y)
{
    Director::getInstance().dispatchTouch(phase, id, x, y);
}

void background() { GameApp().applicationDidEnterBackground(); }

void foreground() { GameApp().applicationWillEnterForeground(); }

void end()
{
    Director& director = Director::getInstance();
    director.end();
    director.setBackend(nullptr);
}

}  // namespace game
