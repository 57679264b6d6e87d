// Rising money texts and frame-by-frame picture effects. Both are fixed pools of nodes
// built hidden with the match screen; starting one only takes a free slot and sets
// numbers, so nothing is allocated while the match runs. A full pool drops the request.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include <cstdio>

namespace {

// Also the height a text climbs, since updateMessages lifts it by one each update: a text started
// at y 320 is hidden at 380.
constexpr int kTextFrames = 60;

// Pictures per animation and frames each picture stays.
struct EffectShape {
    // Must not exceed the size of the slot's picture array: startEffect and advanceEffect index up
    // to this count without checking it.
    int pictures;
    // Must be at least 1, as advanceEffect divides by it. Once its delay is over an effect takes
    // pictures times this many updates: 7 x 6 = 42 for kFung, 12 x 5 = 60 for kMoneyBig.
    int framesPerPicture;
};

// A pool's starting method and updateEffects must name the same shape, or some pictures would be
// moved but not played, or played where an earlier effect left them.
constexpr EffectShape kFung{7, 6};
constexpr EffectShape kLight{7, 6};
constexpr EffectShape kUpgrade{5, 6};
constexpr EffectShape kRemodel{6, 6};
constexpr EffectShape kPoison{6, 6};
constexpr EffectShape kDraw{7, 6};
constexpr EffectShape kMoneyA{7, 6};
constexpr EffectShape kMoneyBig{12, 5};
constexpr EffectShape kFinance{6, 6};
constexpr EffectShape kStoreBomb{10, 6};
constexpr EffectShape kTollBomb{10, 6};
constexpr EffectShape kJewel{10, 6};

// Taking the array by reference lets the compiler supply N, so pools of different sizes share one
// body. A slot that is still playing is never restarted or moved.
template <size_t N>
void startEffect(EffectSlot (&pool)[N], const EffectShape& shape, int x, int y, int delay)
{
    for (EffectSlot& slot : pool) {
        if (slot.active) continue;
        slot.active = true;
        // A reused slot still carries the end count of its last run. Left at 42 in a seven-picture
        // effect, it would make advanceEffect ask for picture 42 / 6 = 7, one past the last.
        slot.frame = 0;
        slot.delay = delay;
        // The pictures are only placed here; advanceEffect shows the first one when the delay has
        // run out.
        for (int i = 0; i < shape.pictures; ++i)
            if (slot.pictures[i]) slot.pictures[i]->setPosition(static_cast<float>(x), static_cast<float>(y));
        return;
    }
}

// live: the pool's count of playing slots; the scan stops after the last of them.
template <size_t N>
void advanceEffect(EffectSlot (&pool)[N], const EffectShape& shape, int live)
{
    const int p = shape.framesPerPicture;
    // Index of the last frame, counted from 0: 7 pictures of 6 frames give 41.
    const int last = shape.pictures * p - 1;
    for (EffectSlot& slot : pool) {
        // live is a copy, so a slot that ends during this pass does not cut the scan short. Slots
        // still waiting out their delay are active and count too.
        if (live <= 0) return;
        if (!slot.active) continue;
        --live;
        // The delay is lowered before it is tested, so 0 and 1 both start on the first update,
        // while 3 goes 2, 1, 0 and starts on the third.
        if (--slot.delay >= 1) continue;
        // A playing slot arrives here with -1 on each later update; setting it back to 0 keeps it
        // from sinking further.
        slot.delay = 0;
        // At 6 frames per picture, frame 6 hides picture 0 and the next line shows picture 1.
        // Picture 0 has no predecessor, and the test keeps the index from becoming -1.
        if (slot.frame > p - 1) setShown(slot.pictures[slot.frame / p - 1], false);
        // Repeated on every frame, not just when the picture changes: this brings back a picture
        // that holdEffectsUnderPanels has hidden.
        setShown(slot.pictures[slot.frame / p], true);
        ++slot.frame;
        // After frame 41 of 42 the count is 42 and the slot is free again. The last picture is
        // hidden in the same call that showed it, so it is seen for one frame less than the
        // others.
        if (slot.frame > last) {
            slot.active = false;
            for (int i = 0; i < shape.pictures; ++i) setShown(slot.pictures[i], false);
        }
    }
}

// Both nodes take their place from the slot, the shadow one unit right and one down, so moving a
// text means changing t.x or t.y and calling this.
void placeText(FloatTextSlot& t)
{
    if (t.shadow) t.shadow->setPosition(static_cast<float>(t.x + 1), static_cast<float>(t.y - 1));
    if (t.text) t.text->setPosition(static_cast<float>(t.x), static_cast<float>(t.y));
}

}  // namespace

// ---- rising texts -------------------------------------------------------------

void GameVantoria::setNewMessage(int kind, int x, int y, int amount, int)
{
    // kind picks the words and the colour. The sign is part of the words, so callers pass a
    // positive amount: touchesOwnStore turns a fundDelta of -30 into 30, which reads "-30 G".
    for (FloatTextSlot& t : floatText) {
        if (t.active) continue;
        t.active = true;
        t.x = x;
        t.y = y;
        t.timer = kTextFrames;
        t.kind = kind;

        // Starts empty because kind 3 with amount 0 and an unknown kind write nothing. The empty
        // string then replaces the slot's old words, and the slot still runs its full time.
        char buf[48] = "";
        engine::Color3B colour{255, 255, 255};
        switch (kind) {
        case 1:
            std::snprintf(buf, sizeof buf, "+%d G", amount);
            break;
        case 2:
            std::snprintf(buf, sizeof buf, "-%d G", amount);
            colour = {255, 50, 50};
            break;
        case 3:
            // A card the computer plays for free costs nothing worth showing.
            if (amount != 0) std::snprintf(buf, sizeof buf, "-%d RovIdire", amount);
            colour = {50, 50, 255};
            break;
        case 4:
            std::snprintf(buf, sizeof buf, "Financing: +%d G", amount);
            colour = {50, 255, 50};
            break;
        case 5:
            std::snprintf(buf, sizeof buf, "Franchise: -%d G", amount);
            // In touchesStoreBonus the loser is the player whose turn it is not. On player 1's
            // turn that is the human, so the loss is red; on the human's own turn the rival's loss
            // is green.
            colour = record.curPlayer == 1 ? engine::Color3B{255, 50, 50} : engine::Color3B{50, 255, 50};
            break;
        case 6:
            // The amount is not read: the caller passes 0, and a store near its capacity gains
            // less than 100.
            std::snprintf(buf, sizeof buf, "Franchise: Your Store +100G");
            colour = {50, 255, 50};
            break;
        default:
            break;
        }
        if (t.shadow) t.shadow->setString(buf);
        if (t.text) {
            t.text->setString(buf);
            t.text->setTextColor(colour);
        }
        // A reused slot's nodes still stand where its last text ended, so they are moved before
        // they are shown.
        placeText(t);
        setShown(t.shadow, true);
        setShown(t.text, true);
        return;
    }
}

void GameVantoria::updateMessages()
{
    if (liveTexts == 0) return;
    for (FloatTextSlot& t : floatText) {
        if (!t.active) continue;
        ++t.y;
        placeText(t);
        // Lowered before the test, so a timer of 60 ends on the 60th update; only then can
        // setNewMessage take the slot again.
        if (--t.timer < 1) {
            t.active = false;
            setShown(t.shadow, false);
            setShown(t.text, false);
        }
    }
}

// ---- picture effects ------------------------------------------------------------

void GameVantoria::setFungEffect(int x, int y, int delay) { startEffect(fungFx, kFung, x, y, delay); }
void GameVantoria::setLightEffect(int x, int y, int delay) { startEffect(lightFx, kLight, x, y, delay); }
void GameVantoria::setFranchiseRemodelEffect(int x, int y, int delay) { startEffect(remodelFx, kRemodel, x, y, delay); }
void GameVantoria::setBadPoibrakEffect(int x, int y, int delay) { startEffect(poisonFx, kPoison, x, y, delay); }
void GameVantoria::setGoodDrawtavoEffect(int x, int y, int delay) { startEffect(drawFx, kDraw, x, y, delay); }
void GameVantoria::setMoneyAEffect(int x, int y, int delay) { startEffect(moneyAFx, kMoneyA, x, y, delay); }
void GameVantoria::setMoneyBigEffect(int x, int y, int delay) { startEffect(moneyBigFx, kMoneyBig, x, y, delay); }
void GameVantoria::setPowerUpFinanceEffect(int x, int y, int delay) { startEffect(financeFx, kFinance, x, y, delay); }
void GameVantoria::setStoreBombEffect(int x, int y, int delay) { startEffect(storeBombFx, kStoreBomb, x, y, delay); }
void GameVantoria::setTollBombEffect(int x, int y, int delay) { startEffect(tollBombFx, kTollBomb, x, y, delay); }
void GameVantoria::setJewelEffect(int x, int y, int delay) { startEffect(jewelFx, kJewel, x, y, delay); }

// Delays and frames are counted in calls of this method, not in seconds, so a second call per
// frame would play every running effect twice as fast.
void GameVantoria::updateEffects()
{
    if (liveEffectsTotal == 0) return;
    // auto& keeps the pool's array type, from which advanceEffect deduces its size; a plain auto
    // parameter would decay to a pointer and not compile.
    const auto advance = [this](auto& pool, const EffectShape& shape, EffectPool kind) {
        if (liveEffects[kind] > 0) advanceEffect(pool, shape, liveEffects[kind]);
    };
    advance(fungFx, kFung, fungPool);
    advance(remodelFx, kRemodel, remodelPool);
    advance(poisonFx, kPoison, poisonPool);
    advance(drawFx, kDraw, drawPool);
    advance(financeFx, kFinance, financePool);
    advance(storeBombFx, kStoreBomb, storeBombPool);
    advance(tollBombFx, kTollBomb, tollBombPool);
    advance(jewelFx, kJewel, jewelPool);
    advance(moneyAFx, kMoneyA, moneyAPool);
    advance(moneyBigFx, kMoneyBig, moneyBigPool);
    advance(lightFx, kLight, lightPool);
    advance(upgradeFx, kUpgrade, upgradePool);
}

// ---- effects under the panels -------------------------------------------------------

namespace {

// The panels, tables and notices that stand over the board.
engine::Sprite* GameVantoria::* const kOverBoard[] = {
    &GameVantoria::turnPanel,      &GameVantoria::cardPanel,       &GameVantoria::dicePanel,
    &GameVantoria::ownStorePanel,  &GameVantoria::enemyStorePanel, &GameVantoria::emptyLotPanel,
    &GameVantoria::chamberPanel,   &GameVantoria::jailPanel,       &GameVantoria::eventPanel,
    &GameVantoria::hqPanel,        &GameVantoria::mapControl,      &GameVantoria::salaryPanel,
    &GameVantoria::diceBase,       &GameVantoria::diceBase1,       &GameVantoria::willpowerPanel,
    &GameVantoria::forcedSaleNotice, &GameVantoria::impossibleNotice, &GameVantoria::pausePanel};

}  // namespace

// panelOverBoard trusts its stored answer while engine::shownChanges stands still, so each sprite
// it tests has to be watched here. Null sprites are skipped.
void GameVantoria::watchPanels()
{
    auto watch = [](engine::Sprite* p) {
        if (p) p->watchShown();
    };
    for (auto panel : kOverBoard) watch(this->*panel);
    for (engine::Sprite* p : storeBonusPanel) watch(p);
    // The rest of what the block card and the rival's marks look at, and the marks
    // themselves: whatever else shows or hides one is noticed too.
    for (engine::Sprite* p : {prologuePic, epiloguePic, gameOverPic, spinBackOff, rivalSpinVeil, rivalSalaryVeil,
                              rivalVeilFigure, rivalSpinVeilFigure, rivalSalaryVeilFigure, loseMoneyPic, getMoneyPic})
        watch(p);
    for (engine::Sprite* p : turnBanner) watch(p);
    for (engine::Sprite* p : turnMarker) watch(p);
    for (engine::Sprite* p : rivalMoneyNote) watch(p);
    for (engine::Sprite* p : turnBannerFigure) watch(p);
    for (engine::Sprite* p : rivalVeils) watch(p);
}

// Tells whether any panel covers the board, testing them again only when the stamp differs from
// engine::shownChanges. A stamp of 0 means there is no stored answer yet, so the panels are
// tested.
bool GameVantoria::panelOverBoard()
{
    if (overBoardStamp != 0 && overBoardStamp == engine::shownChanges) return overBoard;
    bool up = false;
    for (auto panel : kOverBoard) up = up || shown(this->*panel);
    for (const engine::Sprite* p : storeBonusPanel) up = up || shown(p);
    overBoard = up;
    overBoardStamp = engine::shownChanges;
    return up;
}

// Has to run after the frame's effect and panel changes, or a picture shown later in the frame
// would lie over the panel. Only visibility changes here: timers, delays and frames are left
// alone, so a held effect does not start over.
void GameVantoria::holdEffectsUnderPanels()
{
    if (liveEffectsTotal == 0 && liveTexts == 0) return;
    const bool hold = panelOverBoard();
    // A held text shows again when the panel goes; a held picture is shown again by the
    // next frame of its effect.
    if (liveTexts > 0) {
        for (FloatTextSlot& t : floatText) {
            if (!t.active) continue;
            setShown(t.shadow, !hold);
            setShown(t.text, !hold);
        }
    }
    if (!hold || liveEffectsTotal == 0) return;
    const auto hide = [this](auto& pool, EffectPool kind) {
        int live = liveEffects[kind];
        for (EffectSlot& slot : pool) {
            if (live <= 0) return;
            if (!slot.active) continue;
            --live;
            // Goes over the whole picture array and so needs no shape, unlike advanceEffect.
            for (engine::Sprite* s : slot.pictures) setShown(s, false);
        }
    };
    // The jewel sparkle belongs to the jewel figure at the bottom, not to the board.
    hide(fungFx, fungPool), hide(remodelFx, remodelPool), hide(poisonFx, poisonPool), hide(drawFx, drawPool);
    hide(financeFx, financePool), hide(storeBombFx, storeBombPool), hide(tollBombFx, tollBombPool);
    hide(moneyAFx, moneyAPool), hide(moneyBigFx, moneyBigPool), hide(lightFx, lightPool);
    hide(upgradeFx, upgradePool);
}
