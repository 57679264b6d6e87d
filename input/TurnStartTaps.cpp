// Turn start, spin and will-outburst taps. Filled by the dispatcher work.
#include "match/GameVantoria.h"

void GameVantoria::touchesTurnStart(float, float) {}
void GameVantoria::touchesSpin(float, float) {}
void GameVantoria::touchesWillpower(float, float) {}
