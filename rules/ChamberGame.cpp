// The jewel-chamber duel. Filled by the own-store and duel work.
#include "match/GameVantoria.h"

int GameVantoria::getRandomChambercard() { return 1; }
int GameVantoria::getFixedChambercard(int) { return 1; }
void GameVantoria::drawChamberCard(int, int, int, int, int, int) {}
int GameVantoria::checkChambercardPair() { return 1; }
void GameVantoria::doJewelChamberCardPlay() {}
