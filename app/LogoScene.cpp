/*
 * Shows the title picture and fills the global config and settings before the menu can open.
 * scene() wraps the layer from create(), whose init() does the loading. The touch listener lives
 * from onEnter() to onExit(), and a release replaces the scene with the menu.
 */
#include "app/LogoScene.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "match/Sounds.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SettingsFile.h"
#include "state/GameState.h"
#include "state/ShopState.h"

using engine::Director;

engine::Scene* LogoScene::scene()
{
    engine::Scene* s = engine::Scene::create();
    // When init() fails, create() has already deleted the layer, and the scene comes back without
    // it.
    if (LogoScene* layer = create()) s->addChild(layer);
    return s;
}

LogoScene* LogoScene::create()
{
    LogoScene* layer = new LogoScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return layer;
}

bool LogoScene::init()
{
    if (!Layer::init()) return false;
    titlePic = engine::Sprite::create("grp/title.png");
    titlePic->setPosition(480, 320);
    addChild(titlePic, 0);

    if (!loadConfig()) setDefaultConfig();
    loadSettings();
    // Derived from the level whether the profile was loaded or defaulted, replacing any earlier
    // value: level 1 gives 100, level 2 gives 150.
    config.expNeeded = config.level * 50 + 50;
    profileReady = true;
    admob_on = false;
    unityAdReady = false;
    return true;
}

void LogoScene::onEnter()
{
    Layer::onEnter();
    engine::TouchListener listener;
    listener.swallowTouches = true;
    listener.onTouchBegan = [](const engine::Touch&) { return true; };
    listener.onTouchMoved = [](const engine::Touch&) {};
    listener.onTouchCancelled = [](const engine::Touch&) {};
    listener.onTouchEnded = [](const engine::Touch&) {
        if (config.soundOn) engine::Audio::playEffect(kSndButton);
        Director::getInstance().replaceScene(MenuScene::scene());
    };
    Director::getInstance().addTouchListener(this, listener);
}

void LogoScene::onExit()
{
    Director::getInstance().removeTouchListeners(this);
    if (titlePic) {
        removeChild(titlePic, true);
        titlePic = nullptr;
    }
    // Comes after the picture's removal, so that its texture can count as unused.
    Director::getInstance().removeUnusedTextures();
    Layer::onExit();
}
