#include "menu/MenuScene.h"

#include "engine/Director.h"

engine::Scene* MenuScene::scene()
{
    engine::Scene* s = engine::Scene::create();
    if (MenuScene* layer = create()) s->addChild(layer);
    return s;
}

MenuScene* MenuScene::create()
{
    MenuScene* layer = new MenuScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return layer;
}

bool MenuScene::init() { return Layer::init(); }

void MenuScene::onExit()
{
    removeAllChildren();
    engine::Director::getInstance().purgeCachedData();
    Layer::onExit();
}
