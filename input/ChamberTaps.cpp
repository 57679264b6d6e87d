// Jail, jewel chamber and event block taps. Filled by the own-store and duel work.
#include "match/GameVantoria.h"

void GameVantoria::touchesJail(float, float) {}
void GameVantoria::touchesChamber(float, float) {}
