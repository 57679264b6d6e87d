// The title screen: loads the profile once, then any released tap opens the menu.
#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"

class LogoScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static LogoScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Sprite* titlePic = nullptr;

private:
    LogoScene() = default;
};
