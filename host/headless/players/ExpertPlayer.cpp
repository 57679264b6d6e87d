/*
 * Picks the expert's card for the turn, the amount to move out of its own store and the moment to
 * lift the finger from the roulette, reading the global match records and the GameVantoria passed
 * in. Outside the tutorial, releaseNow asks aimedFace for a face, turns it into a needle position
 * and, once the needle nears it, fixes the frame of the lift. aim_ and liftAt_ carry that decision
 * from frame to frame, so a hold has to begin with heldFrames == 1, which clears them.
 */
#include "host/headless/players/ExpertPlayer.h"

#include <cmath>

#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "rules/ChanceCards.h"

namespace {

constexpr int kNeedles = 20;
// Face of the rank each needle position points at (the roulette's picture).
constexpr int kNeedleFace[kNeedles] = {9, 9, 10, 10, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};

int firstNeedleOf(int face)
{
    for (int i = 0; i < kNeedles; ++i)
        if (kNeedleFace[i] == face) return i;
    return 0;
}

int richestRivalStore()
{
    int most = 0;
    for (int b = 0; b < boardSize(); ++b)
        if (mapblock[b].kind == store && mapblock[b].owner == 1 && mapblock[b].storeMoney > most)
            most = mapblock[b].storeMoney;
    return most;
}

// How good landing on block b is for the human.
double landingValue(int b)
{
    const BlockState& blk = mapblock[b];
    const PlayerState& me = vantplayer[0];
    switch (blk.kind) {
    case store:
        // A toll beyond the purse counts double plus 1000: with 300 in cash, a rival store of 400
        // scores -1800, far below jail, while one of 250 scores -250.
        if (blk.owner == 1) return blk.storeMoney > me.cash ? -2.0 * blk.storeMoney - 1000 : -blk.storeMoney;
        return 50 + 0.5 * blk.storeMoney;
    case emptyLot: return me.cash >= 201 ? 150 : 0;
    case headquarters: return 120;
    case jail: return -200;
    default: return 0;
    }
}

}  // namespace

int ExpertPlayer::reactionDelay()
{
    // Box-Muller on the player's own generator.
    const double u1 = 1.0 - uniform(), u2 = uniform();
    // uniform() stays below 1, so u1 is above 0 and the logarithm is finite.
    double d = kReactionMean + kReactionSd * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    if (d < kReactionMin) d = kReactionMin;
    if (d > kReactionMax) d = kReactionMax;
    return static_cast<int>(std::lround(d));
}

CardPlayer::Plan ExpertPlayer::planTurn(GameVantoria& g)
{
    bool usable[kCardKinds];
    affordable(usable);
    const PlayerState& me = vantplayer[0];
    Plan plan;
    for (int k = franchiseCard10; k >= franchiseCard1; --k) {
        if (!usable[k] || !g.CanOpenFranchise(k) || g.getNextEmptyOwnerBlock(-1) < 0) continue;
        plan.kind = k;
        plan.target = computersTarget(g, k);
        return plan;
    }
    // The loop above turned every franchise card down, so the computer's rule must not be offered
    // one.
    for (int k = franchiseCard1; k <= franchiseCard10; ++k) usable[k] = false;
    bool computers[kCardKinds];
    for (int k = 0; k < kCardKinds; ++k) computers[k] = usable[k] && !(k >= thirdCardCard && k <= profitTripleCard);
    computers[upgradeCard] = false;
    plan.kind = privately([&g, &computers] { return g.AI_chooseCard(0, 100, computers); });
    if (plan.kind >= 0) {
        plan.target = computersTarget(g, plan.kind);
        return plan;
    }
    const bool earns = g.getHowmanyStore(0) > 0;
    // Reached with a negative kind, which stays if no branch matches. The cardEffect tests keep a
    // card from being played again while its effect is still set.
    if (usable[willpowerCard] && !g.willpowerUsed[0]) plan.kind = willpowerCard;
    else if (usable[profitTripleCard] && earns && me.cardEffect[profitTripleCard] == 0) plan.kind = profitTripleCard;
    else if (usable[thirdCardCard] && earns && me.cardEffect[thirdCardCard] == 0) plan.kind = thirdCardCard;
    else if (usable[sureHitCard] && me.cardEffect[sureHitCard] == 0) plan.kind = sureHitCard;
    return plan;
}

int ExpertPlayer::ownStoreAmount(GameVantoria& g)
{
    const int b = record.targetBlock;
    const int s = mapblock[b].storeMoney;
    const int cash = vantplayer[0].cash;
    if (static_cast<long long>(cash) + s >= record.goalCash) return s;
    const int worst = richestRivalStore();
    // With 100 in cash and a richest rival store of 350 it takes 250, or the whole store if that
    // holds less.
    if (cash < worst) return worst - cash < s ? worst - cash : s;
    return CardPlayer::ownStoreAmount(g);
}

int ExpertPlayer::aimedFace(GameVantoria& g)
{
    const PlayerState& me = vantplayer[0];
    if (g.spinStep >= 4) {
        // The third card: the face that makes the best hand with the two on the table.
        int best = 1;
        float bestValue = -1;
        for (int face = 1; face <= 10; ++face) {
            float value = 0;
            for (int suit = 0; suit < 4; ++suit) {
                const int c = face + 10 * suit;
                // A card already on the table cannot be dealt again, so its face sums over fewer
                // suits.
                if (c == record.spinCardMove || c == record.spinCardLeft) continue;
                value += GameVantoria::spinHandMultiplier(
                    GameVantoria::spinHand(record.spinCardMove, record.spinCardLeft, c));
            }
            if (value > bestValue) {
                bestValue = value;
                best = face;
            }
        }
        return best;
    }
    int best = 1;
    double bestValue = -1e18;
    for (int face = 1; face <= 10; ++face) {
        const double value = landingValue((me.position + face) % boardSize());
        if (value > bestValue) {
            bestValue = value;
            best = face;
        }
    }
    return best;
}

bool ExpertPlayer::releaseNow(GameVantoria& g, int heldFrames)
{
    if (tutorialOn) return NovicePlayer::releaseNow(g, heldFrames);
    if (heldFrames == 1) {
        liftAt_ = -1;
        aim_ = -1;
    }
    // The needle turns only once the press has taken.
    if (g.spinStep != 1 && g.spinStep != 5) return heldFrames >= kMaxHoldFrames - 1;
    if (aim_ < 0) aim_ = firstNeedleOf(aimedFace(g));
    if (liftAt_ < 0) {
        const int lead = static_cast<int>(kReactionMean / 2);
        // The lead is 6 positions: for an aim of 4 the decision falls when needleIndex is 18,
        // since (18 + 6) % 20 is 4.
        if ((g.needleIndex + lead) % kNeedles == aim_) liftAt_ = heldFrames + reactionDelay();
        return false;
    }
    return heldFrames >= liftAt_;
}
