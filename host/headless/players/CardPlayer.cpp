/*
 * Adds card play and own-store drags to the novice's touches, one gesture per call. choose clears
 * the state left from an earlier turn or panel, then lets NovicePlayer::choose run. onTurnStart
 * fixes a plan once per turn, and onCardUse carries it out over many calls, browsing to the card,
 * using it and walking to its target. steps_ bounds both walks, so a card or block that never
 * comes up cannot hold the turn forever.
 */
#include "host/headless/players/CardPlayer.h"

#include "host/headless/players/ScreenPoints.h"
#include "match/GameVantoria.h"
#include "rules/ChanceCards.h"

using namespace screen;

namespace {

// Enough taps to walk any hand or any row of blocks; a plan that needs more is dropped.
constexpr int kMaxSteps = 2 * kCardKinds;

bool targetMode(const GameVantoria& g)
{
    return g.franchiseMode || g.openMode || g.upgradeMode || g.salesCutMode || g.salesBoostMode;
}

}  // namespace

void CardPlayer::affordable(bool usable[kCardKinds])
{
    for (int k = 0; k < kCardKinds; ++k)
        usable[k] = vantplayer[0].cardCount[k] > 0 && (k == tripleCard || chanceCardPrice(k, 0) <= config.jewels);
}

bool CardPlayer::choose(GameVantoria& g, Gesture& out)
{
    // A new turn of ours starts after the rival's.
    if (record.curPlayer != 0) {
        decided_ = false;
        plan_ = Plan{};
    }
    // Leaving the own-store state rearms the drag for the next panel.
    if (vantplayer[0].state != stateOwnStore) dragged_ = false;
    return NovicePlayer::choose(g, out);
}

int CardPlayer::computersTarget(GameVantoria& g, int kind)
{
    if (isFranchiseCard(kind)) return privately([&g] { return g.getRandomEmptyOwnerBlock(); });
    if (kind == salesCutCard) return privately([&g] { return g.getExpensiveEnemyStoreBlock(1, 99); });
    if (kind == salesBoostCard) return privately([&g] { return g.getRandomUserStoreBlock(1, 99); });
    return -1;
}

CardPlayer::Plan CardPlayer::planTurn(GameVantoria& g)
{
    bool usable[kCardKinds];
    affordable(usable);
    usable[upgradeCard] = false;
    for (int k = thirdCardCard; k <= profitTripleCard; ++k) usable[k] = false;
    Plan plan;
    plan.kind = privately([&g, &usable] { return g.AI_chooseCard(0, 100, usable); });
    plan.target = computersTarget(g, plan.kind);
    return plan;
}

bool CardPlayer::onTurnStart(GameVantoria& g, Gesture& out)
{
    if (tutorialOn) return NovicePlayer::onTurnStart(g, out);
    if (!decided_) {
        decided_ = true;
        plan_ = planTurn(g);
        steps_ = 0;
    }
    // onCardUse clears the kind once the card is tried, while decided_ stays set, so coming back
    // here rolls instead of planning again.
    if (plan_.kind >= 0) return tapAt(out, kUseCardX, kUseCardY);
    return tapAt(out, kRollX, kRollY);
}

bool CardPlayer::onCardUse(GameVantoria& g, Gesture& out)
{
    if (tutorialOn) return NovicePlayer::onCardUse(g, out);
    if (targetMode(g)) {
        if (g.actionTimer < 0) return false;
        // steps_ grows only while the cursor is off the target. Once the limit is reached, the
        // block under the cursor is confirmed, as it is when target is -1.
        if (plan_.target >= 0 && g.actionBlock != plan_.target && steps_++ < kMaxSteps)
            return tapAt(out, kBarNextX, kBarY);
        return tapAt(out, kCentreX, kCentreY);
    }
    if (g.tripleMode) {
        tapAt(out, kCentreX, kCentreY);
        // The tap is filled in beforehand but counts only when the timer stands at zero.
        return g.actionTimer == 0;
    }
    // An effect is playing on the board.
    if (g.actionTimer < 0) return false;
    if (plan_.kind < 0 || steps_ >= kMaxSteps) return tapAt(out, kCancelX, kCancelY);
    if (g.selectedCard != plan_.kind) {
        ++steps_;
        if (g.selectedCard < plan_.kind) return tapAt(out, kNextCardX, kNextCardY);
        return tapAt(out, kPreviousCardX, kPreviousCardY);
    }
    // One try: a refused card leaves the browser open, and the next tap cancels it.
    plan_.kind = -1;
    // The target walk gets a full step budget of its own; plan_.target is kept for it although the
    // kind is gone.
    steps_ = 0;
    ++cardsPlayed;
    return tapAt(out, kUseX, kUseY);
}

int CardPlayer::ownStoreAmount(GameVantoria& g)
{
    return privately([&g] { return g.AI_ownStoreAmount(0); });
}

CardPlayer::Gesture CardPlayer::dragFor(GameVantoria& g, int amount)
{
    Gesture drag;
    drag.kind = Gesture::drag;
    drag.x = kSliderX;
    drag.y = drag.toY = kSliderY;
    const int b = record.targetBlock;
    const int s = mapblock[b].storeMoney;
    const int k = mapblock[b].capacity;
    const int c = vantplayer[0].cash;
    // The slider's scale: the store's money to the left, the purse or the store's free
    // room to the right (input/MatchTouches.cpp); half a step more lands on the amount.
    float offset = 0;
    if (amount > 0) {
        // Taking out everything aims 10 past the slider's end. Otherwise, with fundBase 1000, an
        // amount of 100 lies at 100.5 / 1000 of kSliderHalf.
        offset = amount >= s ? kSliderHalf + 10 : (amount + 0.5f) * kSliderHalf / static_cast<float>(g.fundBase);
    } else if (amount < 0) {
        // Putting money in is limited by the purse when cash is below the free room, else by the
        // room. With no range the offset stays 0.
        const int range = c < k - s ? c : k - g.fundBase;
        offset = range <= 0 ? 0 : -(-amount + 0.5f) * kSliderHalf / static_cast<float>(range);
        if (offset < -kSliderHalf) offset = -kSliderHalf + 1;
    }
    // Small amounts still move the finger at least one unit, in the right direction.
    if (offset > 0 && offset < 1) offset = 1;
    if (offset < 0 && offset > -1) offset = -1;
    // A positive offset, money out of the store, goes left.
    drag.toX = kSliderX - offset;
    return drag;
}

bool CardPlayer::onOwnStore(GameVantoria& g, Gesture& out)
{
    if (tutorialOn || dragged_ || g.fundDelta != 0) return NovicePlayer::onOwnStore(g, out);
    // Set before the checks below, so the amount is asked for once per panel even when no drag
    // follows; later calls go to the novice.
    dragged_ = true;
    const int b = record.targetBlock;
    if (b < 0 || b >= kBlockCount) return NovicePlayer::onOwnStore(g, out);
    const int amount = ownStoreAmount(g);
    if (amount == 0) return NovicePlayer::onOwnStore(g, out);
    ++storeMoves;
    out = dragFor(g, amount);
    return true;
}
