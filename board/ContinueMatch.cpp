// Continuing a saved match: the set-up rebuilds the board from the loaded records instead
// of dealing, and the turn goes on at the human's turn start, as after a hand-over.
//
// The menu loads the save into the records before it opens the match scene. The screen
// build resets the records it lays out (blocks, pieces, camera), so the set-up first keeps
// a copy of them (BackupData) and, once every picture exists, copies the saved values back
// over the fresh ones and puts each picture where the values say (RestoreData).
#include <algorithm>
#include <iterator>

#include "board/StageTable.h"
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"

namespace {

template <class T, size_t N>
void copyNodes(T* (&to)[N], T* const (&from)[N])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

// The saved values of a block with the pictures of this screen.
BlockState withNodesOf(const BlockState& values, const BlockState& nodes)
{
    BlockState b = values;
    copyNodes(b.building, nodes.building);
    copyNodes(b.buildingMirror, nodes.buildingMirror);
    copyNodes(b.franchise, nodes.franchise);
    copyNodes(b.franchiseMirror, nodes.franchiseMirror);
    copyNodes(b.baseTile, nodes.baseTile);
    copyNodes(b.specialBuilding, nodes.specialBuilding);
    b.infoPlate = nodes.infoPlate;
    for (int row = 0; row < 3; ++row) copyNodes(b.chip[row], nodes.chip[row]);
    copyNodes(b.salesStall, nodes.salesStall);
    copyNodes(b.stepMarker, nodes.stepMarker);
    copyNodes(b.infoLabel, nodes.infoLabel);
    b.incomeLabel = nodes.incomeLabel;
    b.labelsMoney = nodes.labelsMoney;
    b.labelsLevel = nodes.labelsLevel;
    return b;
}

PlayerState withNodesOf(const PlayerState& values, const PlayerState& nodes)
{
    PlayerState p = values;
    copyNodes(p.pieceSprite, nodes.pieceSprite);
    p.portrait = nodes.portrait;
    return p;
}

}  // namespace

void GameVantoria::BackupData()
{
    MatchBackup& k = record.backup;
    std::copy(std::begin(vantplayer), std::end(vantplayer), std::begin(k.players));
    std::copy(std::begin(mapblock), std::end(mapblock), std::begin(k.blocks));
    k.scrSx = scrSx;
    k.scrSy = scrSy;
    k.adjSx = adjSx;
    k.adjSy = adjSy;
}

void GameVantoria::RestoreData()
{
    const MatchBackup& k = record.backup;
    scrSx = k.scrSx;
    scrSy = k.scrSy;
    adjSx = k.adjSx;
    adjSy = k.adjSy;

    for (int p = 0; p < 2; ++p) {
        PlayerState& pl = vantplayer[p];
        pl = withNodesOf(k.players[p], pl);
        for (engine::Sprite* s : pl.pieceSprite) setShown(s, false);
        const int shownSprite = pl.spriteSet + pl.walkFrame;
        if (shownSprite >= 0 && shownSprite < 14 && pl.pieceSprite[shownSprite]) {
            engine::Sprite* piece = pl.pieceSprite[shownSprite];
            piece->setPosition(pl.pieceX, pl.pieceY);
            piece->setFlippedX(pl.spriteFlip);
            piece->setVisible(true);
        }
    }
    piecesMoved = true;

    for (int i = 0; i < kBlockCount; ++i) {
        BlockState& b = mapblock[i];
        b = withNodesOf(k.blocks[i], b);
        if (b.kind != store) {
            // The special blocks keep their neutral tile where the camera has them.
            if (b.baseTile[2]) b.baseTile[2]->setPosition(b.posX - blockAnchorDx * b.facing, b.posY - blockAnchorDy);
            continue;
        }
        resetStoreGrp(i, b.storeLevel, b.posX + storeGrpDx, b.posY + storeGrpDy, true, 1.0f);
        if (b.owner >= 0 && b.owner < 3 && b.baseTile[b.owner]) {
            b.baseTile[b.owner]->setPosition(b.posX - blockAnchorDx * b.facing, b.posY - blockAnchorDy);
            b.baseTile[b.owner]->setVisible(true);
        }
        const int dx[3] = {chipDx0, chipDx1, chipDx2};
        const int dy[3] = {chipDy0, chipDy1, chipDy2};
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 9; ++c)
                if (b.chip[row][c]) b.chip[row][c]->setPosition(b.posX + dx[row] * b.facing, b.posY + dy[row] + chipStep * c);
        for (engine::Sprite* s : b.salesStall)
            if (s) {
                s->setPosition(b.posX + costpanX(i), b.posY + costpanY(i));
                s->setVisible(false);
            }
        resetStoreInfo(i, 0);
        // One short of the money, so the first refresh draws the chip stacks.
        b.shownMoney = b.storeMoney > 0 ? b.storeMoney - 1 : 0;
        resetStoreMoney(i);
    }
    record.resumeSaved = false;
}

void GameVantoria::fillUnsavedMatchFields()
{
    // The file keeps the goal and the ordinary rewards; the rival's abilities and the
    // bankruptcy rewards come from the stage table, as when the stage was started.
    const int goal = record.goalCash, money = record.rewardMoney, jewels = record.rewardJewels;
    ResetStageStats(record.stage);
    record.goalCash = goal;
    record.rewardMoney = money;
    record.rewardJewels = jewels;
    record.selectedStage = record.stage;
    tutorialOn = false;

    // The abilities are not saved either: the ones the deal gave.
    PlayerState& human = vantplayer[0];
    human.statA = config.baseStatA + config.costumeStatA;
    human.statB = config.baseStatB + config.costumeStatB;
    human.statC = config.baseStatC + config.costumeStatC;
    PlayerState& rival = vantplayer[1];
    rival.statA = record.rivalStatA;
    rival.statB = record.rivalStatB;
    rival.statC = record.rivalStatC;
}

void GameVantoria::startSavedTurn()
{
    // The human's turn begins as after a hand-over: banner up, panels back when it ends.
    record.curPlayer = 0;
    PlayerState& human = vantplayer[0];
    human.state = human.jailed ? stateJail : stateTurnStart;
    playSound(kSndTurn);
    if (turnBanner[0]) turnBanner[0]->setPosition(480, 320);
    setShown(turnBanner[0], true);
    setShown(turnBanner[1], false);
    turnStartDelay = 60;
    aiTimer = aiDEF_FPS / 2;
    aiStep = 0;
    refreshStatusLabels();
    showStepMarkers(0);
    setVantPlayturnFrame(false);
    checkOutOfCash();
}
