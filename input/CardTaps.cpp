// Card browser and card use (state 2): the taps of the card panel, the use rule of every
// card kind, and the draw-three tap of the triple card.
//
//   routing           touchesCardBrowser: target handlers by mode, the draw-three tap,
//                     then cancel, previous, next, use
//   use rules         useChanceCard and one rule per group of kinds
//   lucky draw        chooseLuckyDrawStores
#include <cstdlib>

#include <cstdio>

#include "match/GameVantoria.h"
#include "input/MatchButtons.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"
#include "state/Limits.h"

namespace {

constexpr int kMaxLuckyStores = 5;

}  // namespace

void GameVantoria::touchesCardBrowser(float x, float y)
{
    if (teleportMode) {
        touchesChanceTeleport(x, y);
    } else if (upgradeMode) {
        touchesChanceUpgrade(x, y);
    } else if (openMode) {
        if (actionTimer >= 0) touchesChanceOpen(x, y);
    } else if (franchiseMode) {
        if (actionTimer >= 0) touchesChanceFranchiseOpen(x, y);
    } else if (salesCutMode || salesBoostMode) {
        touchesChanceTollbreak(x, y);
    } else if (tripleMode) {
        drawThreeTap();
    } else if (actionTimer < 0) {
        // A card's effect is still playing on the board (the people draw, the poisoning):
        // the browser is hidden, and leaving it or playing another card now would strand
        // the effect. A tap on the use button is refused; the others do nothing.
        if (kCardUseButton.hit(x, y)) {
            playSound(kSndUseCard);
            refuseAction("Wait: the last card is still at work.");
        }
    } else if (kCardCancelButton.hit(x, y)) {
        playSound(kSndButton);
        if (tutorialOn && tutorTurn == 19) {
            // The card lesson goes back to its turn panel, where use card opens it again.
            tutorTurn = 18;
            setShown(tutorPic[14], false);
        }
        vantplayer[record.curPlayer].state = stateTurnStart;
        setVantPlayturnFrame(true);
        closeCardBrowser();
    } else if (kCardPreviousButton.hit(x, y)) {
        playSound(kSndButton);
        browseChanceCard(getPrevChanceCard(selectedCard, mixedGroup));
    } else if (kCardNextButton.hit(x, y)) {
        playSound(kSndButton);
        browseChanceCard(getNextChanceCard(selectedCard, mixedGroup));
    } else if (kCardUseButton.hit(x, y)) {
        playSound(kSndUseCard);
        useChanceCard();
    }
}

void GameVantoria::browseChanceCard(int kind)
{
    // At either end of the hand the shown card stays.
    if (!validCard(kind)) return;
    if (validCard(selectedCard)) setShown(cardPic[selectedCard], false);
    selectedCard = kind;
    showChanceCard(kind);
}

void GameVantoria::drawThreeTap()
{
    if (actionTimer != 0) return;
    playSound(kSndButton);
    PlayerState& pl = vantplayer[record.curPlayer];
    const int slot = validCard(selectedCard) ? selectedCard : tripleCard;
    if (--pl.cardEffect[slot] >= 1) {
        playSound(kSndDrawCards);
        if (validCard(actionBlock)) setShown(cardPic[actionBlock], false);
        drawTripleCard();
        return;
    }
    tripleMode = false;
    enterSpin(true);
    setVantPlayturnFrame(false);
    closeCardBrowser();
}

// One card of the mixed group into the hand, shown blinking while actionTimer runs up.
void GameVantoria::drawTripleCard()
{
    actionBlock = getRandomChanceCard(mixedGroup);
    if (validCard(actionBlock)) {
        ++vantplayer[record.curPlayer].cardCount[actionBlock];
        setShown(cardPic[actionBlock], true);
    }
    actionTimer = -60;
}

// ---- use rules ------------------------------------------------------------------------

namespace {

// The piece's drawing point, where the power-up effects play.
int pieceX(const PlayerState& pl) { return static_cast<int>(pl.pieceX); }
int pieceY(const PlayerState& pl) { return static_cast<int>(pl.pieceY); }

}  // namespace

void GameVantoria::spendChanceCard(int kind, int price)
{
    --vantplayer[record.curPlayer].cardCount[kind];
    payJewels(price);
}

// The card shown in the browser leaves the screen: the target is picked on the board.
void GameVantoria::hideShownCard()
{
    if (validCard(selectedCard)) setShown(cardPic[selectedCard], false);
    setShown(cardCountLabel, false);
    setVantPlayturnFrame(false);
}

void GameVantoria::useChanceCard()
{
    const int me = record.curPlayer;
    PlayerState& pl = vantplayer[me];
    const int kind = selectedCard;
    if (!validCard(kind) || pl.cardCount[kind] < 1) {
        refuseAction("You hold no card of this kind.");
        return;
    }
    const int price = chanceCardPrice(kind, me);
    if (isFranchiseCard(kind)) {
        useFranchiseCard(kind, price);
        return;
    }
    // The triple card is free for both players.
    if (kind == tripleCard ? config.jewels < 0 : config.jewels < price) {
        refuseForJewels(price);
        return;
    }

    switch (kind) {
    case financingCard: {
        // Half of whatever the block under the piece holds, a special block's 0 included.
        const int here = pl.position;
        const int m = validBlock(here) ? mapblock[here].storeMoney / 2 : 0;
        spendChanceCard(kind, price);
        setShown(getMoneyPic, true);
        if (getMoneyLabel) {
            getMoneyLabel->setFormat("+ %d G", m);
            getMoneyLabel->setVisible(true);
        }
        getMoneyTimer = 60;
        playSound(kSndFinance);
        setPowerUpFinanceEffect(pieceX(pl), pieceY(pl), 0);
        pl.cash = addMoney(pl.cash, m);
        break;
    }
    case upgradeCard: {
        // The computer aims at the richest enemy store; the human browses from the first store.
        const int target = me == 1 ? getExpensiveEnemyStoreBlock(1, 99) : getNextStoreBlock(me, 1, 99, -1);
        if (!validBlock(target)) {
            refuseAction(me == 1 ? "The rival has no store to upgrade." : "You have no store to upgrade.");
            return;
        }
        actionBlock = target;
        spendChanceCard(kind, price);
        upgradeMode = true;
        hideShownCard();
        pickOnMap(target);
        return;
    }
    case openCard:
    case salesCutCard:
    case salesBoostCard: {
        const int target = kind == openCard ? getNextEmptyBlock(-1) : getNextAllStoreBlock(1, 99, -1);
        if (!validBlock(target)) {
            refuseAction(kind == openCard ? "No empty lot is left on the board." : "There is no store on the board.");
            return;
        }
        actionBlock = target;
        spendChanceCard(kind, price);
        if (kind == openCard) openMode = true;
        else if (kind == salesCutCard) salesCutMode = true;
        else salesBoostMode = true;
        hideShownCard();
        pickOnMap(target);
        return;
    }
    case drawPeopleCard: {
        const int here = pl.position;
        if (drawPeopleDone || !validBlock(here) || mapblock[here].kind != store) {
            refuseAction(drawPeopleDone ? "Wait: the last card is still at work." : "This card works only on a store.");
            return;
        }
        actionBlock = here;
        spendChanceCard(kind, price);
        hideShownCard();
        BlockState& blk = mapblock[here];
        blk.storeMoney = clampInt(blk.storeMoney + blk.storeMoney / 2LL, 0, kMoneyMax);
        storeFiguresWritten();
        setGoodDrawtavoEffect(static_cast<int>(blk.posX), static_cast<int>(blk.posY), 0);
        playSound(kSndDrawTradavoro);
        resetStoreInfo(here, 2);
        drawPeopleDone = true;
        actionTimer = -120;
        return;
    }
    case foodPoisoningCard: {
        const int here = pl.position;
        if (!validBlock(here) || mapblock[here].kind != store || mapblock[here].storeLevel >= 12) {
            refuseAction(validBlock(here) && mapblock[here].kind == store ? "This store is too big for this card."
                                                                         : "This card works only on a store.");
            return;
        }
        actionBlock = here;
        spendChanceCard(kind, price);
        hideShownCard();
        const BlockState& blk = mapblock[here];
        setBadPoibrakEffect(static_cast<int>(blk.posX - blk.facing * 25), static_cast<int>(blk.posY - 15), 0);
        playSound(kSndTollbreak);
        // The phase machine fades the store out and closes it when the timer is back at 0.
        foodPoisonMode = true;
        actionTimer = -60;
        return;
    }
    case tripleCard:
        spendChanceCard(kind, 0);
        tripleMode = true;
        playSound(kSndDrawCards);
        pl.cardEffect[tripleCard] = 3;
        hideShownCard();
        drawTripleCard();
        return;
    case luckyDrawCard:
        spendChanceCard(kind, price);
        chooseLuckyDrawStores();
        setVantPlayturnFrame(false);
        closeCardBrowser();
        // With no store to double the turn goes on to the spin as after the doublings.
        if (luckyDrawCount == 0) enterSpin(true);
        return;
    case thirdCardCard:
    case sureHitCard:
        spendChanceCard(kind, price);
        if (kind == sureHitCard) setPowerUpFinanceEffect(pieceX(pl), pieceY(pl), 0);
        pl.cardEffect[kind] = 1;
        break;
    case willpowerCard:
        if (willpowerUsed[me == 1 ? 1 : 0]) {
            refuseAction("Willpower is already on until the HQ.");
            return;
        }
        spendChanceCard(kind, price);
        setPowerUpFinanceEffect(pieceX(pl), pieceY(pl), 0);
        willpowerUsed[me == 1 ? 1 : 0] = true;
        pl.statA += 30;
        pl.statB += 30;
        pl.statC += 30;
        break;
    case profitTripleCard:
        if (pl.cardEffect[profitTripleCard] != 0) {
            refuseAction("The triple profit is already on.");
            return;
        }
        spendChanceCard(kind, price);
        pl.cardEffect[profitTripleCard] = 3;
        break;
    default:
        // The dice cards and etcCardA: armed for the coming spin.
        spendChanceCard(kind, price);
        pl.cardEffect[kind] = 1;
        break;
    }

    // The card needs no target: straight on to the spin.
    enterSpin(true);
    setVantPlayturnFrame(false);
    closeCardBrowser();
}

void GameVantoria::useFranchiseCard(int kind, int price)
{
    // The tutorial hands this card over for free.
    if (tutorialOn && tutorTurn == 19) {
        tutorTurn = 20;
        setShown(tutorPic[14], false);
        setShown(tutorPic[15], true);
        price = 0;
    }
    if (config.jewels < price) {
        refuseForJewels(price);
        return;
    }
    const int target = getNextEmptyOwnerBlock(-1);
    if (!validBlock(target)) {
        refuseAction("No empty lot or store of yours to build on.");
        return;
    }
    if (!CanOpenFranchise(kind)) {
        char why[64];
        std::snprintf(why, sizeof why, "This franchise needs %d G in your purse.", franchiseCash(kind));
        refuseAction(why);
        return;
    }
    actionBlock = target;
    spendChanceCard(kind, price);
    franchiseMode = true;
    hideShownCard();
    pickOnMap(target);
}

// Up to five of the current player's stores that are not full, in a random order of the
// blocks after the headquarters.
void GameVantoria::chooseLuckyDrawStores()
{
    const int count = boardSize();
    const int n = count - 1;
    int order[kBlockCount];
    for (int i = 0; i < n; ++i) order[i] = -1;
    for (int i = 0; i < n; ++i) {
        int s = static_cast<int>(lrand48() % count) - 1;
        if (s < 0) s = 0;
        while (order[s] != -1) s = s + 1 < n ? s + 1 : 0;
        order[s] = i + 1;
    }

    luckyDrawCount = 0;
    luckyDrawTimer = 0;
    for (int i = 0; i < n && luckyDrawCount < kMaxLuckyStores; ++i) {
        const BlockState& b = mapblock[order[i]];
        if (b.kind == store && b.owner == record.curPlayer && b.storeMoney < b.capacity) {
            luckyDrawBlocks[luckyDrawCount++] = order[i];
            luckyDrawTimer = 60;
        }
    }
}
