#include "match/GameVantoria.h"

// Replaced by the full phase machine.
void GameVantoria::updateGame(float) { ++frameCounter; }
