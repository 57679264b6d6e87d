/*
 * Creates the match layer, runs its frame update, passes touches to the match and takes the screen
 * apart on leaving. The match is set up once in init, while onEnter only connects the touches. In
 * each frame the rules run first and the marking passes follow, so that they see the frame's final
 * state. On exit the touches are cut off first, then the layer's nodes are removed, and last the
 * shared block and player records forget their pictures while those nodes still exist.
 */
#include "match/GameVantoria.h"

#include "engine/Director.h"

using engine::Director;

// If the layer cannot be made, the scene is still returned, only without a match in it.
engine::Scene* GameVantoria::scene()
{
    engine::Scene* s = engine::Scene::create();
    if (GameVantoria* layer = create()) s->addChild(layer);
    return s;
}

// Returns null when init fails, after deleting the half-made layer, so the caller never has to
// clean up.
GameVantoria* GameVantoria::create()
{
    // Value-initialising the member aggregate zero-fills every field.
    GameVantoria* layer = new GameVantoria();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return layer;
}

bool GameVantoria::init()
{
    // The base layer comes first; if it fails, no match is set up and no update is scheduled.
    if (!Layer::init()) return false;
    initNewVantoria();
    scheduleUpdate([this](float dt) {
        updateGame(dt);
        // After the frame's rules: whatever they showed is marked in the same frame.
        markRivalTurn();
        markSpinTable();
        keepStepMarkersOffTheStatusBar();
        placePieceRings();
        showBlockCard();
        // Last, because the update and the passes before it may show or hide panels, and this one
        // hides effects according to what stands over the board by then.
        holdEffectsUnderPanels();
    });
    return true;
}

void GameVantoria::onEnter()
{
    Layer::onEnter();
    engine::TouchListener listener;
    listener.swallowTouches = true;
    // One finger at a time: a touch that begins while another is down is not claimed, so
    // none of its phases reach the match. The same finger beginning again lost its release
    // on the way and starts afresh.
    listener.onTouchBegan = [this](const engine::Touch& t) {
        // A negative touchFinger means no finger is down. With finger 0 held, a touch by finger 1
        // is refused, while finger 0 beginning again passes the test.
        if (touchFinger >= 0 && touchFinger != t.id) return false;
        const bool claimed = onTouchBegan(t.location.x, t.location.y);
        // A refused touch must not be stored: no end or cancel would follow to clear it, and other
        // fingers would stay locked out.
        if (claimed) touchFinger = t.id;
        return claimed;
    };
    listener.onTouchMoved = [this](const engine::Touch& t) { onTouchMoved(t.location.x, t.location.y); };
    listener.onTouchEnded = [this](const engine::Touch& t) {
        // Cleared on release and on cancel alike; an id left behind would make the test in
        // onTouchBegan refuse every other finger.
        touchFinger = -1;
        onTouchEnded(t.location.x, t.location.y);
    };
    listener.onTouchCancelled = [this](const engine::Touch& t) {
        touchFinger = -1;
        onTouchCancelled(t.location.x, t.location.y);
    };
    Director::getInstance().addTouchListener(this, listener);
}

namespace {

// Nulling the field makes a second drop harmless and leaves no pointer to a removed node.
template <class T>
void drop(engine::Node* layer, T*& node)
{
    if (node) layer->removeChild(node, true);
    node = nullptr;
}

// Takes a row of nodes one by one through the single-node form; the overload below does the same
// for a table, row by row, so removeMatchNodes can write the same call for each shape of field.
template <class T, size_t N>
void drop(engine::Node* layer, T* (&nodes)[N])
{
    for (auto& n : nodes) drop(layer, n);
}

template <class T, size_t R, size_t N>
void drop(engine::Node* layer, T* (&rows)[R][N])
{
    for (auto& row : rows) drop(layer, row);
}

// Only the pictures go; the slot's active flag, frame and delay stay as they were.
template <size_t N>
void dropPool(engine::Node* layer, EffectSlot (&pool)[N])
{
    for (auto& slot : pool) drop(layer, slot.pictures);
}

// The block and piece pictures die with this layer; the records outlive it, so their
// handles are forgotten rather than left pointing at freed nodes. Only this layer's own:
// the next match screen is built before this one is left and has filled the records again.
template <class T>
void forget(const engine::Node* layer, T*& node)
{
    // Reads the node's parent, so the node must still be alive. A handle the next match screen has
    // already filled has another parent and is kept.
    if (node && node->getParent() == layer) node = nullptr;
}

template <class T, size_t N>
void forget(const engine::Node* layer, T* (&nodes)[N])
{
    for (auto& n : nodes) forget(layer, n);
}

// Clears handles only and removes no node. A new picture field in the block or player records
// needs its line here, or it would point at a freed node once this layer is gone.
void forgetBoardNodes(const engine::Node* layer)
{
    for (BlockState& b : mapblock) {
        forget(layer, b.building), forget(layer, b.buildingMirror);
        forget(layer, b.franchise), forget(layer, b.franchiseMirror);
        forget(layer, b.baseTile), forget(layer, b.specialBuilding), forget(layer, b.infoPlate);
        for (auto& row : b.chip) forget(layer, row);
        forget(layer, b.salesStall), forget(layer, b.stepMarker);
        forget(layer, b.infoLabel), forget(layer, b.incomeLabel);
    }
    for (PlayerState& p : vantplayer) forget(layer, p.pieceSprite), forget(layer, p.portrait);
}

}  // namespace

// Each node field of the layer is taken off and nulled by name, so a new node field needs its own
// drop here. Pictures held by the block and player records are not touched; forgetBoardNodes deals
// with those handles.
void GameVantoria::removeMatchNodes()
{
    drop(this, boardPic);
    drop(this, turnPanel), drop(this, cardPanel), drop(this, dicePanel), drop(this, ownStorePanel);
    drop(this, enemyStorePanel), drop(this, emptyLotPanel), drop(this, chamberPanel), drop(this, jailPanel);
    drop(this, eventPanel), drop(this, hqPanel);
    drop(this, dicePic), drop(this, lotEventPic);
    drop(this, salaryPanel), drop(this, mapControl), drop(this, mapCursor);
    drop(this, cardPic);
    drop(this, dogDicePic);
    drop(this, forcedSaleNotice), drop(this, gameOverPic), drop(this, impossibleNotice);
    drop(this, prologuePic), drop(this, epiloguePic), drop(this, pauseButton);
    drop(this, scoreItemPic), drop(this, storeBonusPanel);
    drop(this, diceNoPic);
    drop(this, fundKnob), drop(this, loseMoneyPic), drop(this, getMoneyPic);
    drop(this, fundStoreLabel), drop(this, fundCashLabel), drop(this, fundThirdLabel), drop(this, enemyStoreLabel);
    drop(this, fundRangeLabel), drop(this, fundMovedLabel);
    drop(this, spinFaceLabel), drop(this, spinFaceLabel2), drop(this, loseMoneyLabel), drop(this, getMoneyLabel);
    drop(this, profitLabel);
    drop(this, salaryLabel), drop(this, cardCountLabel);
    drop(this, statusLabel), drop(this, jewelLabel);
    drop(this, rewardJewelLabel), drop(this, rewardMoneyLabel), drop(this, resultReasonLabel);
    drop(this, forcedSaleLabel);
    drop(this, turnBanner);
    drop(this, cashLabel);
    drop(this, turnMarker), drop(this, comThinking), drop(this, statusPlates);
    drop(this, rivalVeils), drop(this, rivalSpinVeil), drop(this, rivalSalaryVeil), drop(this, spinBackOff);
    drop(this, rivalMoneyNote), drop(this, pieceRing);
    drop(this, turnBannerFigure), drop(this, rivalVeilFigure), drop(this, rivalSpinVeilFigure);
    drop(this, rivalSalaryVeilFigure);
    drop(this, blockCardBase), drop(this, blockCardView), drop(this, blockCardTile), drop(this, blockCardRing);
    drop(this, blockCardBuilding), drop(this, blockCardFranchise);
    drop(this, blockCardTitle), drop(this, blockCardLine);
    drop(this, pausePanel), drop(this, quitPanel);
    drop(this, infoLabel), drop(this, speedLabel);
    dropPool(this, fungFx), dropPool(this, remodelFx), dropPool(this, poisonFx), dropPool(this, financeFx);
    dropPool(this, drawFx), dropPool(this, storeBombFx), dropPool(this, tollBombFx), dropPool(this, jewelFx);
    dropPool(this, moneyAFx), dropPool(this, moneyBigFx);
    dropPool(this, lightFx);
    dropPool(this, upgradeFx);
    // A text slot holds two separate nodes rather than a picture array, so dropPool does not fit.
    for (auto& slot : floatText) drop(this, slot.shadow), drop(this, slot.text);
    drop(this, spinCaption), drop(this, spinGoalLabel), drop(this, spinJewelLabel), drop(this, duelStakeLine);
    drop(this, diceBase), drop(this, diceBase1), drop(this, diceBase2), drop(this, diceBase3);
    drop(this, needlePic);
    drop(this, spinCardPic), drop(this, chamberCardPic);
    drop(this, diceBoomPic);
    drop(this, spinArrow);
    drop(this, chamberLabel);
    drop(this, diceCPic);
    drop(this, diceFloPic);
    drop(this, willpowerPanel);
    drop(this, jewelGetNotice), drop(this, jewelBonusIcon), drop(this, jewelBonusFlash);
    drop(this, pendingJewelLabel), drop(this, jewelGainLabel);
    drop(this, chamberBase);
    if (tutorialOn) drop(this, tutorPic);
    drop(this, tutorNotePlate), drop(this, tutorNote);
}

void GameVantoria::onExit()
{
    // First, so that no touch can reach a handler after the node fields have been nulled.
    Director::getInstance().removeTouchListeners(this);
    removeMatchNodes();
    // Must come before the layer is destroyed, since it asks the block and piece pictures for
    // their parent.
    forgetBoardNodes(this);
    // Purged only after the layer has let go of its pictures, so that its own fields no longer
    // hold them.
    Director::getInstance().purgeCachedData();
    Layer::onExit();
}
