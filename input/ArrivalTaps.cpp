// Toll, empty lot, HQ and salary taps. Filled by the dispatcher work.
#include "match/GameVantoria.h"

void GameVantoria::touchesEnemyStore(float, float) {}
void GameVantoria::touchesEmptyLot(float, float) {}
void GameVantoria::touchesHQ(float, float) {}
void GameVantoria::touchesSalary(float, float) {}
