/*
 * Holds one replaceable maker function, run afresh for each scene requested.
 */
#include "match/SceneFlow.h"

namespace {
SceneMaker matchExit = nullptr;
}

void setMatchExitScene(SceneMaker make) { matchExit = make; }

engine::Scene* newMatchExitScene() { return matchExit ? matchExit() : nullptr; }
