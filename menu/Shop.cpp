// Shop and rewarded ads. Filled by the shop work.
#include "menu/MenuScene.h"

void MenuScene::updateShopCredits() {}
void MenuScene::updateShopState() {}
void MenuScene::consumePendingPacks() {}
bool MenuScene::touchesShop(float, float) { return false; }
