// Target handlers of card effects. Filled by the chance-card work.
#include "match/GameVantoria.h"

void GameVantoria::touchesChanceOpen(float, float) {}
void GameVantoria::touchesChanceFranchiseOpen(float, float) {}
void GameVantoria::touchesChanceTollbreak(float, float) {}
void GameVantoria::touchesChanceUpgrade(float, float) {}
