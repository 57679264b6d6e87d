// Target handlers of card effects. The handlers are filled by the chance-card work.
#include "match/GameVantoria.h"

GameVantoria::MapBarButton GameVantoria::mapBarButton(float x, float y)
{
    if (!(291 < y && y < 349)) return mapBarNone;
    if (316 < x && x < 399) return mapBarPrevious;
    if (556 < x && x < 649) return mapBarNext;
    if (401 < x && x < 554) return mapBarConfirm;
    return mapBarNone;
}

void GameVantoria::touchesChanceOpen(float, float) {}
void GameVantoria::touchesChanceFranchiseOpen(float, float) {}
void GameVantoria::touchesChanceTollbreak(float, float) {}
void GameVantoria::touchesChanceUpgrade(float, float) {}
