/*
 * Counts what the dealing gave each side in a match and works out the odds to hold it against. An
 * Observer hooks itself in with begin(); after that the draws arrive through countDraw, while
 * afterFrame() finds stops and hands by comparing the spin step with that of the frame before.
 * Both add to the same tally, and the hook and the pointer behind it are shared, so one observer
 * counts at a time. The odds functions use the cell layout of the counts.
 */
#include "host/headless/Luck.h"

#include "match/GameVantoria.h"
#include "rules/CardDeck.h"
#include "rules/ChanceCards.h"

namespace luck {

namespace {

Observer* watching = nullptr;

void countDraw(int group, int kind)
{
    if (!watching || group < 1 || group > kGroups) return;
    const int cell = drawCell(kind);
    if (cell < 0) return;
    ++watching->tally.side[record.curPlayer == 1 ? 1 : 0].draws[group - 1][cell];
}

constexpr int kDiceKinds[] = {0, 1, 2, 3, 4, 5, 16, 17, 18, 19};

// The last digit gives the face, 0 standing for ten: card 23 is a 3 and card 40 a 10. So the face
// less one indexes moveFaces.
int faceOf(int card)
{
    const int f = card % 10;
    return f == 0 ? 10 : f;
}

}  // namespace

void Tally::add(const Tally& o)
{
    for (int s = 0; s < 2; ++s) {
        Side& a = side[s];
        const Side& b = o.side[s];
        for (int i = 0; i < kFaces; ++i) a.moveFaces[i] += b.moveFaces[i];
        for (int i = 0; i < kHands; ++i) a.hands[i] += b.hands[i];
        a.stops += b.stops;
        a.luckyStops += b.luckyStops;
        a.luckyExpected += b.luckyExpected;
        for (int gr = 0; gr < kGroups; ++gr)
            for (int i = 0; i < kDrawCells; ++i) a.draws[gr][i] += b.draws[gr][i];
    }
}

int drawCell(int kind)
{
    if (kind < 0 || kind >= kCardKinds) return -1;
    return kind < 29 ? kind : 29;
}

std::vector<double> faceOdds() { return std::vector<double>(kFaces, 1.0 / kFaces); }

// Goes through every ordered triple of different cards, 40 * 39 * 38 = 59280 for a deck of 40, and
// counts the hands they make. spinHand must answer 0 to kHands - 1 here, as it indexes the vector
// directly.
std::vector<double> handOdds()
{
    std::vector<double> odds(kHands, 0.0);
    long n = 0;
    for (int m = 1; m <= kDeckCards; ++m)
        for (int l = 1; l <= kDeckCards; ++l)
            for (int r = 1; r <= kDeckCards; ++r) {
                if (m == l || m == r || l == r) continue;
                odds[GameVantoria::spinHand(m, l, r)] += 1;
                ++n;
            }
    for (double& o : odds) o /= static_cast<double>(n);
    return odds;
}

std::vector<double> drawOdds(int group)
{
    // The rules' draw (rules/ChanceCards.cpp) written as odds per cell.
    std::vector<double> chance(kDrawCells, 0.0), franchise(kDrawCells, 0.0);
    for (int k = 0; k < 24; ++k) {
        // Each of these two kinds passes its 1/24 on: 1/288 to each of the six low dice cards and
        // 1/192 to each of the four high ones, so the sum stays 1.
        if (k == salesBoostCard || k == etcCardA) {
            // Turned into a dice card: half 1..6, half 7..10.
            for (int d = 0; d < 6; ++d) chance[d] += 1.0 / 24 * 0.5 / 6;
            for (int d = 16; d < 20; ++d) chance[d] += 1.0 / 24 * 0.5 / 4;
        } else {
            chance[k] += 1.0 / 24;
        }
    }
    // Kinds 30 and 31 are in both loops and 29 to 33 share a cell, which gets 3 * 0.71 / 8 + 0.29
    // = 0.55625.
    for (int k = 24; k < 32; ++k) franchise[drawCell(k)] += 0.71 / 8;
    for (int k = 30; k < 34; ++k) franchise[drawCell(k)] += 0.29 / 4;
    if (group == chanceGroup) return chance;
    if (group == franchiseGroup) return franchise;
    std::vector<double> mixed(kDrawCells);
    for (int i = 0; i < kDrawCells; ++i) mixed[i] = 0.55 * chance[i] + 0.45 * franchise[i];
    return mixed;
}

void Observer::begin()
{
    watching = this;
    chanceDrawObserver = countDraw;
}

void Observer::end()
{
    // An earlier observer ending late must not unhook the one that took over.
    if (watching == this) {
        watching = nullptr;
        chanceDrawObserver = nullptr;
    }
}

// Must see every frame: a stop is the change of the step from 1 to 2, and a skipped frame could
// lose it.
void Observer::afterFrame(const GameVantoria& g)
{
    const int p = record.curPlayer == 1 ? 1 : 0;
    const PlayerState& pl = vantplayer[p];
    const bool spinning = pl.state == stateSpin && !tutorialOn;
    const bool panel = engine::shown(g.willpowerPanel);
    if (!spinning) {
        // Nothing is dealt outside the spin; the next one starts from a clean slate.
        previousStep_ = -1;
        // Kept current so that a panel already up is not taken for a lucky stop.
        panelShown_ = panel;
        return;
    }
    Side& side = tally.side[p];
    if (spinning && previousStep_ == 1 && g.spinStep == 2) {
        // The stop: a lucky one puts up the outburst panel.
        const bool lucky = panel && !panelShown_;
        if (p == 0 && !armedSure_) {
            ++side.stops;
            side.luckyStops += lucky;
            // The chance is a percentage: three stops at 20 add 0.6 to the expected count.
            side.luckyExpected += GameVantoria::luckyStopChance(statA_) / 100.0;
        }
        moveFromDeck_ = !lucky && !armedDice_ && record.spinCardMove >= 1;
        if (moveFromDeck_) ++side.moveFaces[faceOf(record.spinCardMove) - 1];
        thirdPressed_ = false;
    }
    if (spinning && (g.spinStep == 4 || g.spinStep == 5)) thirdPressed_ = true;
    if (spinning && previousStep_ == 6 && g.spinStep == 7 && moveFromDeck_ && !thirdPressed_) {
        const int hand = g.spinHand(record.spinCardMove, record.spinCardLeft, record.spinCardRight);
        if (hand >= 0 && hand < kHands) ++side.hands[hand];
        moveFromDeck_ = false;
    }
    // What the stop above reads, as it stood while the roulette was held.
    if (g.spinStep == 1) {
        armedDice_ = false;
        for (int k : kDiceKinds) armedDice_ = armedDice_ || pl.cardEffect[k] == 1;
        armedSure_ = pl.cardEffect[sureHitCard] == 1;
        statA_ = pl.statA;
    }
    panelShown_ = panel;
    previousStep_ = spinning ? g.spinStep : -1;
}

}  // namespace luck
