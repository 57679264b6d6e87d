// The own-store panel (state 6), where money moves between the store and the purse in steps
// of 10 or by the slider; the five store bonus panels of the franchise stores; and the
// buffet's teleport pick on the map.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include <cstdio>

#include "input/MatchButtons.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"
#include "state/Limits.h"

namespace {

constexpr int kBuffetLevel = 15;
constexpr int kSandchickPanel = 0, kSteakPanel = 1, kSaladbarPanel = 2, kFamilyrestoPanel = 3, kBuffetPanel = 4;

// Knob offset from the centre for a share of the range, truncated as the slider always was.
int knobOffset(int delta, int range)
{
    if (range == 0) return 0;
    return static_cast<int>(static_cast<float>(delta) / static_cast<float>(range) * 101);
}

}  // namespace

// ---- own store panel ----------------------------------------------------------------

void GameVantoria::refreshFundSlider()
{
    const int b = record.targetBlock;
    if (!validBlock(b)) return;
    const BlockState& blk = mapblock[b];
    const int cash = vantplayer[record.curPlayer].cash;
    const int s = blk.storeMoney;
    const int k = blk.capacity;
    int x = 480;
    if (fundDelta > 0) x = 480 - knobOffset(fundDelta, fundBase);
    else if (fundDelta < 0 && cash < k - s) x = 480 - knobOffset(fundDelta, cash);
    else if (fundDelta < 0) x = 480 - knobOffset(fundDelta, k - fundBase);
    if (fundKnob) fundKnob->setPosition(static_cast<float>(x), 377);
    setNumber(fundStoreLabel, s - fundDelta);
    setNumber(fundCashLabel, cash + fundDelta);
    showFundMoved();
}

void GameVantoria::showFundMoved()
{
    if (!fundMovedLabel) return;
    // The knob's scale is the whole range, which may be the whole purse: the words tell a
    // small move that the knob hardly shows.
    if (fundDelta > 0) fundMovedLabel->setFormat("%d out", fundDelta);
    else if (fundDelta < 0) fundMovedLabel->setFormat("%d in", -fundDelta);
    else fundMovedLabel->setString("0");
}

void GameVantoria::touchesOwnStore(float x, float y)
{
    if (record.confirmTimer != 0) return;
    if (fundDragging) {
        // The release of a slider drag: it only settles the knob, it never presses a button.
        fundDragging = false;
        refreshFundSlider();
        return;
    }

    PlayerState& pl = vantplayer[record.curPlayer];
    const int b = record.targetBlock;
    const bool onBoard = validBlock(b);
    const int s = onBoard ? mapblock[b].storeMoney : 0;
    const int k = onBoard ? mapblock[b].capacity : 0;

    if (kTakeTenButton.hit(x, y)) {
        if (!onBoard) {
            refuseAction(nullptr);
        } else if (s - fundDelta >= 10) {
            playSound(kSndButton);
            fundDelta += 10;
            refreshFundSlider();
        }
    }
    if (kPutTenButton.hit(x, y)) {
        if (!onBoard) {
            refuseAction(nullptr);
        } else if (pl.cash >= 10 && k - s + fundDelta >= 10 && pl.cash + fundDelta >= 10) {
            playSound(kSndButton);
            fundDelta -= 10;
            refreshFundSlider();
        }
    }
    if (kOwnStoreOkButton.hit(x, y)) {
        if (tutorialOn && tutorTurn == 16) {
            // The lesson asks to leave at least 100 in the store.
            if (s - fundDelta < 100) {
                playSound(kSndButton);
                char why[96];
                std::snprintf(why, sizeof why, "The store must keep at least 100 G: put in %d G more.",
                              100 - (s - fundDelta));
                refuseInTutorial(why);
                return;
            }
            tutorTurn = 17;
            setShown(tutorPic[11], false);
        }
        playSound(kSndButton);
        if (onBoard && fundDelta != 0) {
            mapblock[b].storeMoney -= fundDelta;
            storeFiguresWritten();
            pl.cash += fundDelta;
            if (fundDelta > 0) setNewMessage(1, 480, 320, fundDelta, 0);
            else setNewMessage(2, 480, 320, -fundDelta, 0);
            // Moved once: a stray tap on the panel cannot move it again.
            fundDelta = 0;
        }
        const int here = pl.position;
        if (validBlock(here) && mapblock[here].kind == store && mapblock[here].storeLevel == kBuffetLevel)
            setShown(storeBonusPanel[kBuffetPanel], true);
        else
            TurnOver();
    }
}

// ---- store bonus panels -------------------------------------------------------------

void GameVantoria::touchesStoreBonus(int panel, float, float)
{
    if (panel < 0 || panel > kBuffetPanel) return;
    const int c = record.curPlayer;
    PlayerState& pl = vantplayer[c];
    auto backToOwnStore = [this, panel, &pl] {
        setShown(storeBonusPanel[panel], false);
        pl.state = stateOwnStore;
        record.ownStorePicker = false;
        setVantPlayturnFrame(true);
    };

    switch (panel) {
    case kSandchickPanel:
        if (!landedOnHQ) {
            playSound(kSndDrawCards);
            actionBlock = getRandomChanceCard(mixedGroup);
            if (validCard(actionBlock)) {
                ++pl.cardCount[actionBlock];
                setShown(cardPic[actionBlock], true);
            }
            landedOnHQ = true;
        } else {
            landedOnHQ = false;
            if (validCard(actionBlock)) setShown(cardPic[actionBlock], false);
            backToOwnStore();
        }
        break;
    case kSteakPanel: {
        playSound(kSndButton);
        const int gain = static_cast<int>(pl.cash * 0.1f);
        setNewMessage(1, 480, 320 - 20 * c, gain, 0);
        pl.cash = addMoney(pl.cash, gain);
        backToOwnStore();
        break;
    }
    case kSaladbarPanel: {
        playSound(kSndButton);
        const int q = c == 0 ? 1 : 0;
        PlayerState& other = vantplayer[q];
        const int loss = static_cast<int>(other.cash * 0.1f);
        setNewMessage(5, 480, 320 - 20 * q, loss, 0);
        other.cash -= loss;
        backToOwnStore();
        break;
    }
    case kFamilyrestoPanel:
        playSound(kSndMoneyBig);
        for (int b = 0; b < kBlockCount; ++b) {
            BlockState& blk = mapblock[b];
            if (!blk.inUse || blk.kind != store || blk.owner != c) continue;
            // A store already holding its capacity or more keeps what it has.
            if (blk.storeMoney >= blk.capacity) continue;
            blk.storeMoney += 100;
            if (blk.storeMoney > blk.capacity) blk.storeMoney = blk.capacity;
            storeFiguresWritten();
        }
        setNewMessage(6, 480, 320, 0, 0);
        backToOwnStore();
        break;
    case kBuffetPanel:
        playSound(kSndButton);
        setShown(storeBonusPanel[panel], false);
        teleportMode = true;
        actionBlock = getNextEmptyOwnerBlock(-1);
        if (!validBlock(actionBlock) && record.curPlayer == 0) {
            // No store to go to: the buffet gives nothing and the turn ends as it would have.
            teleportMode = false;
            TurnOver();
            break;
        }
        // The computer goes on with a target of its own rule right after this tap.
        pickOnMap(actionBlock);
        setVantPlayturnFrame(false);
        break;
    default:
        break;
    }
}

// ---- the buffet's teleport ----------------------------------------------------------

void GameVantoria::touchesChanceTeleport(float x, float y)
{
    switch (mapBarButton(x, y)) {
    case mapBarPrevious:
        playSound(kSndButton);
        actionBlock = getPrevEmptyOwnerBlock(actionBlock);
        break;
    case mapBarNext:
        playSound(kSndButton);
        actionBlock = getNextEmptyOwnerBlock(actionBlock);
        break;
    case mapBarConfirm:
        if (moveDelay >= 1) break;
        if (!validBlock(actionBlock)) {
            // The cursor stands on no block; next or previous picks one again.
            refuseAction("Pick a block first: tap < or >.");
            break;
        }
        moveDelay = 60;
        moveDest = actionBlock;
        setShown(mapCursor, false);
        setShown(mapControl, false);
        break;
    default:
        break;
    }
}
