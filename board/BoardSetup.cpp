#include "match/GameVantoria.h"

// Replaced by the full board construction.
void GameVantoria::initNewVantoria()
{
    boardPic = engine::Sprite::create("grp/map_basepan.png");
    boardPic->setAnchorPoint(0, 0);
    addChild(boardPic, 0);
    record.newMatch = false;
}
