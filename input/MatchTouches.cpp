#include "match/GameVantoria.h"

// The match claims every touch so nothing underneath reacts; what each tap does on the
// match screen is decided by the action dispatcher.
bool GameVantoria::onTouchBegan(float, float) { return true; }
void GameVantoria::onTouchMoved(float, float) {}
void GameVantoria::onTouchEnded(float, float) {}
void GameVantoria::onTouchCancelled(float, float) {}
