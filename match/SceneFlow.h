// Where a match goes when it is over. The app names that scene (the menu) at launch, so the
// match rooms need not know the menu that sits above them.
#pragma once

namespace engine {
class Scene;
}

using SceneMaker = engine::Scene* (*)();

void setMatchExitScene(SceneMaker make);
// A new scene to leave the match for; nullptr while the app has named none.
engine::Scene* newMatchExitScene();
