// Toll, empty lot, HQ and salary taps: the panels of a move that ends on a rival's store,
// an empty lot or the headquarters, and the salary panel of a pass of the headquarters.
#include <cstdio>

#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include "input/MatchButtons.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"
#include "state/Limits.h"

namespace {

constexpr int kStorePrice = 100;
constexpr float kMaxDiscount = 0.7f;

}  // namespace

void GameVantoria::touchesEnemyStore(float x, float y)
{
    if (record.confirmTimer != 0 || !kPayTollButton.hit(x, y)) return;
    if (!validBlock(record.targetBlock)) {
        refuseAction(nullptr);
        return;
    }
    PlayerState& pl = vantplayer[record.curPlayer];
    BlockState& b = mapblock[record.targetBlock];
    playSound(kSndToll);
    // The bargain ability takes a share off the toll; it never adds to it.
    float discount = pl.statB * 0.005f;
    if (discount > kMaxDiscount) discount = kMaxDiscount;
    if (discount < 0) discount = 0;
    const int s = b.storeMoney;
    const int toll = s - static_cast<int>(s * discount);
    pl.cash = addMoney(pl.cash, -toll);  // may go below zero: the hand-over settles the debt
    setShown(loseMoneyPic, true);
    if (loseMoneyLabel) {
        loseMoneyLabel->setFormat("- %d G", toll);
        loseMoneyLabel->setVisible(true);
    }
    loseMoneyTimer = 60;
    setTollBombEffect(static_cast<int>(pl.pieceX), static_cast<int>(pl.pieceY), 0);
    // A paid store draws more customers; its owner collects through the own-store panel.
    // The cap stops the doubling only: a store already holding more keeps it.
    if (b.storeMoney < b.capacity) b.storeMoney = clampInt(2LL * b.storeMoney, 0, b.capacity);
    storeFiguresWritten();
    TurnOver();
}

void GameVantoria::touchesEmptyLot(float x, float y)
{
    if (record.confirmTimer != 0) return;
    PlayerState& pl = vantplayer[record.curPlayer];
    if (kOpenStoreButton.hit(x, y)) {
        playSound(kSndButton);
        if (pl.cash < kStorePrice) {
            char why[64];
            std::snprintf(why, sizeof why, "A store costs %d G: you have %d G.", kStorePrice, pl.cash);
            refuseAction(why);
            return;
        }
        pl.cash -= kStorePrice;
        setNewMessage(2, 480, 320, kStorePrice, 0);
        // The frame update opens the store, plays its animation and ends the turn.
        record.confirmTimer = 1;
        if (tutorialOn && tutorTurn == 10) {
            tutorTurn = 11;
            setShown(tutorPic[7], false);
        }
        return;
    }
    if (kPassButton.hit(x, y)) {
        playSound(kSndButton);
        // This lesson is about opening a store.
        if (tutorialOn && tutorTurn == 10) {
            refuseInTutorial("This lesson opens a store: tap OPEN.");
            return;
        }
        for (engine::Sprite* s : lotEventPic) setShown(s, false);
        TurnOver();
    }
}

void GameVantoria::touchesHQ(float x, float y)
{
    if (record.confirmTimer != 0) return;
    if (!landedOnHQ) {
        playSound(kSndButton);
        if (validCard(actionBlock)) setShown(cardPic[actionBlock], false);
        TurnOver();
        return;
    }
    int group = 0;
    if (kFranchiseDrawButton.hit(x, y)) group = franchiseGroup;
    else if (kChanceDrawButton.hit(x, y)) group = chanceGroup;
    if (group == 0) return;
    playSound(kSndDrawCards);
    actionBlock = getRandomChanceCard(group);
    if (validCard(actionBlock)) {
        ++vantplayer[record.curPlayer].cardCount[actionBlock];
        setShown(cardPic[actionBlock], true);
    }
    landedOnHQ = false;
}

void GameVantoria::touchesSalary(float, float)
{
    PlayerState& pl = vantplayer[record.curPlayer];
    if (!landedOnHQ) {
        landedOnHQ = true;
        playSound(kSndDrawCards);
        actionBlock = getRandomChanceCard(mixedGroup);
        if (validCard(actionBlock)) {
            ++pl.cardCount[actionBlock];
            setShown(cardPic[actionBlock], true);
        }
        return;
    }
    setShown(salaryPanel, false);
    setShown(salaryLabel, false);
    if (validCard(actionBlock)) setShown(cardPic[actionBlock], false);
    ++pl.salaryLevel;
}
