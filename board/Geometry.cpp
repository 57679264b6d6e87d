// Board geometry and camera: where each block lies on the board picture, which sides are
// drawn mirrored, and how the camera scrolls the picture and everything placed on it.
#include "match/GameVantoria.h"
#include "state/BoardGeometry.h"

namespace {

constexpr int kShape = 2;  // the diamond board, the only shape in use

}  // namespace

int GameVantoria::getMapBlockPosX(int shape, int block)
{
    return shape == kShape && validBlock(block) ? boardBlockX(block) : 0;
}

int GameVantoria::getMapBlockPosY(int shape, int block)
{
    return shape == kShape && validBlock(block) ? boardBlockY(block) : 0;
}

bool GameVantoria::getMapBlockFlip(int shape, int block)
{
    return shape == kShape && boardBlockFlipped(block);
}

int GameVantoria::costpanX(int block) { return block > 21 ? -12 : 12; }

int GameVantoria::costpanY(int) { return 13; }

void GameVantoria::adjScreenPos(float x, float y)
{
    adjSx = x - screenSize.width / 2;
    adjSy = y - screenSize.height / 2;
    scrSx += adjSx;
    scrSy += adjSy;

    // A board smaller than the screen stays at the origin instead of scrolling negative.
    float maxX = mapSize.width - screenSize.width;
    float maxY = mapSize.height - screenSize.height;
    if (maxX < 0) maxX = 0;
    if (maxY < 0) maxY = 0;
    if (scrSx < 0) {
        adjSx -= scrSx;
        scrSx = 0;
    }
    if (scrSx > maxX) {
        adjSx -= scrSx - maxX;
        scrSx = maxX;
    }
    if (scrSy < 0) {
        adjSy -= scrSy;
        scrSy = 0;
    }
    if (scrSy > maxY) {
        adjSy -= scrSy - maxY;
        scrSy = maxY;
    }
    if (boardPic) boardPic->setPosition(-scrSx, -scrSy);
}

void GameVantoria::placeStoreObjects(int b)
{
    BlockState& blk = mapblock[b];
    const float x = blk.posX;
    const float y = blk.posY;
    if (blk.owner == 0 || blk.owner == 1) {
        if (blk.building[blk.owner]) blk.building[blk.owner]->setPosition(x, y);
        if (blk.buildingMirror[blk.owner]) blk.buildingMirror[blk.owner]->setPosition(x, y);
    }
    for (int n = 0; n < 10; ++n) {
        if (blk.franchise[n]) blk.franchise[n]->setPosition(x, y);
        if (blk.franchiseMirror[n]) blk.franchiseMirror[n]->setPosition(x, y);
    }
    placeBaseTile(b);
    const int dx[3] = {chipDx0, chipDx1, chipDx2};
    const int dy[3] = {chipDy0, chipDy1, chipDy2};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 9; ++c)
            if (blk.chip[row][c]) blk.chip[row][c]->setPosition(x + dx[row] * blk.facing, y + dy[row] + chipStep * c);
    if (blk.infoPlate) blk.infoPlate->setPosition(x + costpanX(b), y + costpanY(b));
    resetStoreInfo(b, 2);
}

void GameVantoria::placeBaseTile(int b)
{
    BlockState& blk = mapblock[b];
    if (blk.owner >= 0 && blk.owner < 3 && blk.baseTile[blk.owner])
        blk.baseTile[blk.owner]->setPosition(blk.posX - blockAnchorDx * blk.facing, blk.posY - blockAnchorDy);
}

void GameVantoria::adjObjectPos()
{
    // A still camera leaves every object where it is; only the plates' texts follow the money.
    if (adjSx == 0 && adjSy == 0 && boardObjectsPlaced) {
        if (!platesStale) return;
        platesStale = false;
        const int count = record.blockCount < kBlockCount ? record.blockCount : kBlockCount;
        for (int b = 0; b < count; ++b) {
            const BlockState& blk = mapblock[b];
            if (blk.kind == store && (blk.labelsMoney != blk.storeMoney || blk.labelsLevel != blk.storeLevel))
                refreshStoreTexts(b);
        }
        return;
    }
    boardObjectsPlaced = true;

    for (PlayerState& pl : vantplayer) {
        if (!pl.active) continue;
        pl.pieceX -= adjSx;
        pl.pieceY -= adjSy;
    }

    for (int b = 0; b < record.blockCount && b < kBlockCount; ++b) {
        BlockState& blk = mapblock[b];
        blk.posX -= adjSx;
        blk.posY -= adjSy;
        // The numbers ahead of a piece stay on their blocks while the camera follows the piece.
        placeStepMarkers(b);
        if (blk.kind == store) {
            placeStoreObjects(b);
        } else if (blk.kind == jail) {
            placeBaseTile(b);
            if (blk.specialBuilding[1]) blk.specialBuilding[1]->setPosition(blk.posX, blk.posY);
        }
    }

    if (pauseOpen) {
        pauseAnchorX = static_cast<int>(pauseAnchorX - adjSx);
        pauseAnchorY = static_cast<int>(pauseAnchorY - adjSy);
    }
}
