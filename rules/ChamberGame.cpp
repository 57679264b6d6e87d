// The jewel-chamber duel: the player stakes his richest store, the house deals three cards
// face up, the player gets two and stops the roulette for the third. The better hand wins;
// a win pays jewels by the stake's money, a loss destroys the staked store (at the ending tap).
//
//   card draws     getRandomChambercard, getFixedChambercard, drawChamberCard
//   winner         chamberHand, chamberWinner, checkChambercardPair, chamberJewels
//   frame steps    doJewelChamberCardPlay (steps 0..9; the press and the stop are taps)
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/CardDeck.h"

#include <cstdlib>
#include <utility>

#include "match/SaveNotice.h"
#include "persistence/ProfileFile.h"
#include "state/Limits.h"

namespace {

constexpr int kNeedles = 20;
constexpr int kCards = 6;

// The house's row is 0..2; the player's centre, left and right cards are 3, 4, 5.
bool inDuel(int card)
{
    for (int c : record.chamberCards)
        if (c == card) return true;
    return false;
}

int rankOf(int card) { return (card - 1) % 10; }
int suitOf(int card) { return (card - 1) / 10; }

// Strength of a suit when two equal ranks meet: suit 0, then 2, then 1, then 3.
int suitStrength(int suit)
{
    static constexpr int kStrength[4] = {3, 1, 2, 0};
    return suit >= 0 && suit < 4 ? kStrength[suit] : -1;
}

// The card of the hand with the highest rank (the stronger suit when two share it).
int topCard(const int cards[3])
{
    int best = cards[0];
    for (int i = 1; i < 3; ++i) {
        const int c = cards[i];
        if (rankOf(c) > rankOf(best) || (rankOf(c) == rankOf(best) && suitStrength(suitOf(c)) > suitStrength(suitOf(best))))
            best = c;
    }
    return best;
}

// Rank shown twice in a pair hand, and whether one of those two cards is of suit 0.
void pairOf(const int cards[3], int& rank, bool& suitZero)
{
    rank = -1;
    suitZero = false;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (rankOf(cards[i]) == rankOf(cards[j])) {
                rank = rankOf(cards[i]);
                suitZero = suitOf(cards[i]) == 0 || suitOf(cards[j]) == 0;
            }
}

void showSlot(engine::Sprite* const* slot, int card)
{
    for (int i = 0; i < kDeckCards; ++i) setShown(slot[i], i == card - 1);
}

}  // namespace

// ---- card draws ---------------------------------------------------------------------

int GameVantoria::getRandomChambercard() { return drawFromDeck(inDuel); }

int GameVantoria::getFixedChambercard(int face)
{
    return drawOfFace(face == -1 ? pointedNeedleFace() : face, inDuel);
}

void GameVantoria::drawChamberCard(int a, int b, int c, int d, int e, int f)
{
    showSlot(chamberCardPic[0], a);
    showSlot(chamberCardPic[1], b);
    showSlot(chamberCardPic[2], c);
    // The player's cards sit in the spin slots: centre, left, right.
    showSlot(spinCardPic[0], d);
    showSlot(spinCardPic[1], e);
    showSlot(spinCardPic[2], f);
}

// ---- winner -------------------------------------------------------------------------

int GameVantoria::chamberHand(const int cards[3])
{
    int face[3], rank[3], suit[3];
    for (int i = 0; i < 3; ++i) {
        face[i] = cards[i] % 10;
        rank[i] = rankOf(cards[i]);
        suit[i] = suitOf(cards[i]);
    }
    int hand = 0;
    if (face[0] == face[1] || face[0] == face[2] || face[1] == face[2]) hand = 1;
    if (face[0] == face[1] && face[1] == face[2]) hand = 5;
    const bool flush = suit[0] == suit[1] && suit[1] == suit[2];
    if (flush) hand = 3;
    int r0 = rank[0], r1 = rank[1], r2 = rank[2];
    if (r0 > r1) std::swap(r0, r1);
    if (r1 > r2) std::swap(r1, r2);
    if (r0 > r1) std::swap(r0, r1);
    if (r0 + 1 == r1 && r0 + 2 == r2) hand = flush ? 6 : 4;
    return hand;
}

int GameVantoria::chamberWinner(const int house[3], const int player[3])
{
    const int h = chamberHand(house);
    const int p = chamberHand(player);
    if (h > p) return 1;
    if (p > h) return 0;

    if (h == 1) {
        int hRank = 0, pRank = 0;
        bool hZero = false, pZero = false;
        pairOf(house, hRank, hZero);
        pairOf(player, pRank, pZero);
        if (hRank != pRank) return pRank > hRank ? 0 : 1;
        return pZero && !hZero ? 0 : 1;
    }
    if (h == 5) return rankOf(player[0]) > rankOf(house[0]) ? 0 : 1;

    // No hand, flush, straight, straight flush: the highest card, then its suit.
    const int hTop = topCard(house);
    const int pTop = topCard(player);
    if (rankOf(hTop) != rankOf(pTop)) return rankOf(pTop) > rankOf(hTop) ? 0 : 1;
    return suitStrength(suitOf(pTop)) > suitStrength(suitOf(hTop)) ? 0 : 1;
}

int GameVantoria::checkChambercardPair()
{
    const int* c = record.chamberCards;
    const int house[3] = {c[0], c[1], c[2]};
    const int player[3] = {c[3], c[4], c[5]};
    return chamberWinner(house, player);
}

int GameVantoria::chamberJewels(int storeMoney, long r)
{
    if (storeMoney <= 1000) return 1;
    // 1001..2000 pays 1 or 2, 2001..3000 pays 2 or 3, ..., above 9000 pays 9 or 10.
    int base = (storeMoney - 1) / 1000;
    if (base > 9) base = 9;
    return base + static_cast<int>(r % 2);
}

// ---- frame steps --------------------------------------------------------------------

void GameVantoria::doJewelChamberCardPlay()
{
    int* cards = record.chamberCards;
    auto drawAll = [this, cards] { drawChamberCard(cards[0], cards[1], cards[2], cards[3], cards[4], cards[5]); };

    switch (chamberStep) {
    case 0: {
        ++chamberTimer;
        int dy = 0;
        if (chamberTimer <= 8) dy = 41;
        else if (chamberTimer <= 17) dy = 21;
        else if (chamberTimer <= 25) dy = 11;
        else if (chamberTimer <= 34) dy = 6;
        if (dy && diceBase) diceBase->setPosition(480, diceBase->getPositionY() - dy);
        if (chamberTimer == 35) {
            if (diceBase) diceBase->setPosition(480, 282);
            setShown(chamberBase[0], true);
            needleIndex = 0;
            for (int n = 0; n < kNeedles; ++n) setShown(needlePic[n], n == 0);
        }
        if (chamberTimer >= 36) {
            // A new game starts from a full deck, whatever the last one dealt.
            for (int i = 0; i < kCards; ++i) cards[i] = 0;
            cards[0] = getRandomChambercard();
            drawAll();
            chamberStep = 1;
            chamberTimer = 0;
            playSound(kSndCardGet);
        }
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        if (++chamberTimer > 60) {
            // House left, centre, right, then the player's left and centre card.
            static constexpr int kDealt[6] = {-1, 1, 2, 4, 3, -1};
            const int slot = kDealt[chamberStep];
            if (slot >= 0) cards[slot] = getRandomChambercard();
            ++chamberStep;
            drawAll();
            chamberTimer = 0;
            playSound(kSndCardGet);
        }
        break;
    case 6:
        setShown(spinArrow, frameCounter % 20 < 13);
        break;
    case 7:
        setShown(spinArrow, false);
        for (engine::Sprite* n : needlePic) setShown(n, false);
        setShown(needlePic[needleIndex % kNeedles], true);
        if (frameCounter % 2 == 0) needleIndex = (needleIndex + 1) % kNeedles;
        break;
    case 8:
        if (++chamberTimer > 60) {
            if (checkChambercardPair() == 0) {
                playSound(kSndPokerHigh);
                setShown(chamberBase[2], true);
                const int b = chamberBetBlock;
                const int stake = validBlock(b) ? mapblock[b].storeMoney : 0;
                const int jewels = chamberJewels(stake, stake > 1000 ? lrand48() : 0);
                chamberJewelsWon += jewels;
                config.jewels = addJewels(config.jewels, jewels);
                if (chamberLabel) {
                    chamberLabel->setFormat("%d", jewels);
                    chamberLabel->setVisible(true);
                }
                // The jewels stay in the profile in memory; the next save that works keeps them.
                noteSaved(saveConfig(), kJewelsNotSaved);
            } else {
                setShown(chamberBase[1], true);
            }
            chamberStep = 9;
            chamberTimer = 0;
        }
        break;
    case 9:
        if (++chamberTimer > 59) actionTimer = 0;
        break;
    default:
        break;
    }
}
