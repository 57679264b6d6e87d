#include "menu/MenuScene.h"

// Replaced by the stage table.
void MenuScene::ResetStageStats(int) {}
void MenuScene::startMatch(int, bool) {}
int getStageOpenMoney(int) { return 0; }
