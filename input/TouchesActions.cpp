// The action dispatcher. Filled by the dispatcher work.
#include "match/GameVantoria.h"

void GameVantoria::touchesActions(int, int) {}
void GameVantoria::refuseAction() {}
void GameVantoria::closeCardBrowser() {}
void GameVantoria::pickOnMap(int) {}
void GameVantoria::payJewels(int) {}
void GameVantoria::showChanceCard(int) {}
void GameVantoria::touchesPause(float, float) {}
