// Target handlers of card effects: while a targeting card is in play the map pad's bar
// steps the cursor through the blocks the card may hit (previous, next) and confirms the
// target. Confirming applies the card and hands the blink to the phase machine
// (actionTimer -120), which then starts the spin.
#include <cstdlib>

#include "input/MatchButtons.h"
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"

namespace {

constexpr int kEffectFrames = -120;

int percent() { return static_cast<int>(lrand48() % 100); }

}  // namespace

GameVantoria::MapBarButton GameVantoria::mapBarButton(float x, float y)
{
    if (kMapBarPrevious.hit(x, y)) return mapBarPrevious;
    if (kMapBarNext.hit(x, y)) return mapBarNext;
    if (kMapBarConfirm.hit(x, y)) return mapBarConfirm;
    return mapBarNone;
}

namespace {

// The kinds a target may be, tested again at confirm: the board may have changed under
// the cursor, and a block index of -1 must never reach the table.
bool isLot(int b) { return validBlock(b) && mapblock[b].kind == emptyLot; }
bool isStoreBlock(int b) { return validBlock(b) && mapblock[b].kind == store; }

int upgradedLevel()
{
    // Each test is a fresh draw: level 0 60%, 6..9 28%, 10..12 10.8%, 13..15 1.2%.
    if (percent() < 60) return 0;
    if (percent() < 70) return 6 + static_cast<int>(lrand48() % 4);
    if (percent() < 90) return 10 + static_cast<int>(lrand48() % 3);
    return 13 + static_cast<int>(lrand48() % 3);
}

}  // namespace

// Steps the cursor with the bar's previous / next buttons. A search that finds nothing
// leaves the cursor where it is. Returns the button hit.
GameVantoria::MapBarButton GameVantoria::stepTargetCursor(float x, float y, int previous, int next)
{
    const MapBarButton button = mapBarButton(x, y);
    if (button != mapBarPrevious && button != mapBarNext) return button;
    playSound(kSndButton);
    const int b = button == mapBarPrevious ? previous : next;
    if (validBlock(b)) {
        actionBlock = b;
        if (mapCursor) mapCursor->setPosition(mapblock[b].posX, mapblock[b].posY + 30);
    }
    return button;
}

// The target is taken: the pad goes away and the effect blinks on the block.
void GameVantoria::confirmTarget()
{
    setShown(mapCursor, false);
    setShown(mapControl, false);
    actionTimer = kEffectFrames;
}

void GameVantoria::touchesChanceOpen(float x, float y)
{
    // The bar is gone while the effect plays; a late tap must not build twice.
    if (actionTimer < 0) return;
    if (stepTargetCursor(x, y, getPrevEmptyBlock(actionBlock), getNextEmptyBlock(actionBlock)) != mapBarConfirm)
        return;
    const int b = actionBlock;
    if (!isLot(b)) {
        refuseAction("Pick an empty lot.");
        return;
    }
    const int me = record.curPlayer;
    if (isFranchiseCard(selectedCard)) {
        setEmptyToStore(b, me, franchiseLevelOf(selectedCard));
        playSound(kSndFranchise);
    } else {
        setEmptyToStore(b, me, 0);
        playSound(kSndOpen);
    }
    vantplayer[me].totalProperty = getTotalProperty(me);
    setLightEffect(static_cast<int>(mapblock[b].posX), static_cast<int>(mapblock[b].posY), 0);
    confirmTarget();
}

void GameVantoria::touchesChanceFranchiseOpen(float x, float y)
{
    if (actionTimer < 0) return;
    if (stepTargetCursor(x, y, getPrevEmptyOwnerBlock(actionBlock), getNextEmptyOwnerBlock(actionBlock)) !=
        mapBarConfirm)
        return;
    const int b = actionBlock;
    const int me = record.curPlayer;
    const bool ownStore = isStoreBlock(b) && mapblock[b].owner == me;
    if (!isFranchiseCard(selectedCard) || !(isLot(b) || ownStore)) {
        refuseAction("Pick an empty lot or one of your stores.");
        return;
    }
    playSound(kSndFranchise);
    // An own store gives way to the franchise.
    if (ownStore) setStoreToEmpty(b);
    setEmptyToStore(b, me, franchiseLevelOf(selectedCard));
    vantplayer[me].totalProperty = getTotalProperty(me);
    setFranchiseRemodelEffect(static_cast<int>(mapblock[b].posX), static_cast<int>(mapblock[b].posY), 0);
    if (tutorialOn && tutorTurn == 20) {
        // The last lesson is done: its bubble gives way to the closing one.
        tutorTurn = 21;
        setShown(tutorPic[15], false);
        setShown(tutorPic[16], true);
    }
    confirmTarget();
}

void GameVantoria::touchesChanceTollbreak(float x, float y)
{
    if (actionTimer < 0) return;
    if (stepTargetCursor(x, y, getPrevAllStoreBlock(1, 99, actionBlock), getNextAllStoreBlock(1, 99, actionBlock)) !=
        mapBarConfirm)
        return;
    const int b = actionBlock;
    if (!isStoreBlock(b)) {
        refuseAction("Pick a store.");
        return;
    }
    BlockState& blk = mapblock[b];
    const int px = static_cast<int>(blk.posX);
    const int py = static_cast<int>(blk.posY);
    if (salesCutMode) {
        blk.storeMoney -= static_cast<int>(blk.storeMoney * 0.4f);
        if (blk.storeMoney < 0) blk.storeMoney = 0;
        storeFiguresWritten();
        setBadPoibrakEffect(px, py, 0);
        playSound(kSndTollbreak);
    } else if (salesBoostMode) {
        blk.customers += 20;
        setGoodDrawtavoEffect(px, py, 0);
    }
    resetStoreInfo(b, 2);
    confirmTarget();
}

void GameVantoria::touchesChanceUpgrade(float x, float y)
{
    if (actionTimer < 0) return;
    const int me = record.curPlayer;
    if (stepTargetCursor(x, y, getPrevStoreBlock(me, 1, 99, actionBlock), getNextStoreBlock(me, 1, 99, actionBlock)) !=
        mapBarConfirm)
        return;
    const int b = actionBlock;
    if (!isStoreBlock(b)) {
        refuseAction("Pick one of your stores.");
        return;
    }
    // The store is rebuilt as a random type for the owner it had.
    const int owner = mapblock[b].owner;
    setStoreToEmpty(b);
    setEmptyToStore(b, owner, upgradedLevel());
    playSound(kSndRemodeling);
    setFranchiseRemodelEffect(static_cast<int>(mapblock[b].posX), static_cast<int>(mapblock[b].posY), 0);
    confirmTarget();
}
