// Block search queries. Filled by the chance-card work; until then nothing is found.
#include "match/GameVantoria.h"

int GameVantoria::getRandomEnemyStoreBlock(int, int) { return -1; }
int GameVantoria::getRandomUserStoreBlock(int, int) { return -1; }
int GameVantoria::getRandomEmptyBlock() { return -1; }
int GameVantoria::getRandomEmptyOwnerBlock() { return -1; }
int GameVantoria::getExpensiveEnemyStoreBlock(int, int) { return -1; }
int GameVantoria::getChamberBetStoreBlock(int, int) { return -1; }
int GameVantoria::getNextStoreBlock(int, int, int, int) { return -1; }
int GameVantoria::getPrevStoreBlock(int, int, int, int) { return -1; }
int GameVantoria::getNextEnemyStoreBlock(int, int, int, int) { return -1; }
int GameVantoria::getPrevEnemyStoreBlock(int, int, int, int) { return -1; }
int GameVantoria::getNextAllStoreBlock(int, int, int) { return -1; }
int GameVantoria::getPrevAllStoreBlock(int, int, int) { return -1; }
int GameVantoria::getNextEmptyBlock(int) { return -1; }
int GameVantoria::getPrevEmptyBlock(int) { return -1; }
int GameVantoria::getNextEmptyOwnerBlock(int) { return -1; }
int GameVantoria::getPrevEmptyOwnerBlock(int) { return -1; }
