#include "app/GameApp.h"

#include "app/LogoScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "match/SaveNotice.h"
#include "match/SceneFlow.h"
#include "match/ShopInbox.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"

using engine::Director;

namespace {

// Runs at the start of every frame, whatever scene runs.
void everyFrame()
{
    applyShopInbox();
    retryOwedSave();
}

}  // namespace

void GameApp::initGLContextAttrs()
{
    Director::getInstance().setContextAttributes({8, 8, 8, 8, 24, 8});
}

bool GameApp::applicationDidFinishLaunching()
{
    Director& director = Director::getInstance();
    if (!director.hasView()) director.createView("xTradavoroPlus");
    director.setDesignResolutionSize(960, 640);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.startAnimation();
    director.setFrameHook(everyFrame);
    setMatchExitScene(MenuScene::scene);
    director.runWithScene(LogoScene::scene());
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    // No frame runs in the background, and the app may be killed there: what the host
    // credited and what a failed save still owes go to disk now.
    applyShopInbox();
    saveOwedProfile();
    Director::getInstance().stopAnimation();
    engine::Audio::pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground()
{
    Director::getInstance().startAnimation();
    engine::Audio::resumeBackgroundMusic();
}
