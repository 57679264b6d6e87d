// Own store panel, store bonus panels and the teleport pick. Filled by the own-store work.
#include "match/GameVantoria.h"

void GameVantoria::touchesOwnStore(float, float) {}
void GameVantoria::touchesStoreBonus(int, float, float) {}
void GameVantoria::touchesChanceTeleport(float, float) {}
