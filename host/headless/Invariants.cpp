#include "host/headless/Invariants.h"

#include <cstdio>

#include "match/GameVantoria.h"
#include "state/GameState.h"
#include "state/Limits.h"

namespace {

bool validState(int s)
{
    return (s >= stateTurnStart && s <= stateMovePending) || (s >= stateOwnStore && s <= stateJail) ||
           s == stateEventBlock;
}

template <class... A>
bool fail(char* why, size_t size, const char* format, A... args)
{
    std::snprintf(why, size, format, args...);
    return false;
}

}  // namespace

bool InvariantWatch::check(GameVantoria& g, char* why, size_t size)
{
    const bool ok = checkFrame(g, why, size);
    for (int p = 0; p < 2; ++p) cash_[p] = vantplayer[p].cash;
    saladBarShown_ = engine::shown(g.storeBonusPanel[2]);
    flashed_ = engine::shown(g.willpowerPanel);
    frameCounter_ = g.frameCounter;
    player_ = record.curPlayer;
    primed_ = true;
    return ok;
}

bool InvariantWatch::checkFrame(GameVantoria& g, char* why, size_t size) const
{
    const int n = record.blockCount;
    if (record.curPlayer != 0 && record.curPlayer != 1)
        return fail(why, size, "curPlayer %d", record.curPlayer);
    if (n < 1 || n > kBlockCount) return fail(why, size, "blockCount %d", n);
    if (record.targetBlock < -1 || record.targetBlock >= kBlockCount)
        return fail(why, size, "targetBlock %d", record.targetBlock);
    if (g.selectedCard < -1 || g.selectedCard >= kCardKinds)
        return fail(why, size, "selectedCard %d", g.selectedCard);
    for (int p = 0; p < 2; ++p) {
        const PlayerState& pl = vantplayer[p];
        if (pl.position < 0 || pl.position >= n) return fail(why, size, "player %d position %d", p, pl.position);
        if (!validState(pl.state)) return fail(why, size, "player %d state %d", p, pl.state);
        for (int k = 0; k < kCardKinds; ++k)
            if (pl.cardCount[k] < 0) return fail(why, size, "player %d holds %d of card %d", p, pl.cardCount[k], k);
        if (pl.cash > kMoneyMax || pl.cash < -kMoneyMax) return fail(why, size, "player %d cash %d", p, pl.cash);
    }
    for (int b = 0; b < n; ++b) {
        const BlockState& blk = mapblock[b];
        if (blk.kind == store) {
            if (blk.owner != 0 && blk.owner != 1) return fail(why, size, "store %d owner %d", b, blk.owner);
            if (blk.storeLevel < 0 || blk.storeLevel > 15)
                return fail(why, size, "store %d level %d", b, blk.storeLevel);
            if (blk.storeMoney < 0 || blk.storeMoney > kMoneyMax)
                return fail(why, size, "store %d money %d", b, blk.storeMoney);
        }
    }
    // Cash moves only on its owner's turn (tolls go into the store, not to the owner;
    // every payment, profit and sale is the current player's), but for the one transfer
    // the rules make from the rival: the salad bar's tenth of the rival's cash.
    for (int p = 0; p < 2 && primed_; ++p) {
        const int now = vantplayer[p].cash;
        const bool saladBar = saladBarShown_ && now == cash_[p] - static_cast<int>(cash_[p] * 0.1f);
        if (now != cash_[p] && p != record.curPlayer && p != player_ && !saladBar)
            return fail(why, size, "player %d cash %d -> %d in the other's turn", p, cash_[p], now);
    }
    // The property totals are refreshed every 120th frame, at the end of its update (the
    // outburst panel's flashing counts frames too, without the refresh).
    const bool flashing = engine::shown(g.willpowerPanel);
    if (g.frameCounter % 120 == 1 && g.frameCounter == frameCounter_ + 1 && !flashing && !flashed_)
        for (int p = 0; p < 2; ++p)
            if (vantplayer[p].totalProperty != g.getTotalProperty(p))
                return fail(why, size, "player %d property %d, its stores %d", p, vantplayer[p].totalProperty,
                            g.getTotalProperty(p));
    return true;
}

