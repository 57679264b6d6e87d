// Block search queries: card targeting, the computer's choices and the dialogs ask these
// for a block of some sort. They only read the board and return a block index, or -1
// when nothing qualifies.
//
// Every query walks the blocks in index order, skips blocks not in use and collects at
// most 32 candidates. Levels are given counting from 1 (1, 99 means any level).
//
//   random picks      getRandomEnemyStoreBlock, getRandomUserStoreBlock,
//                     getRandomEmptyBlock, getRandomEmptyOwnerBlock
//   richest picks     getExpensiveEnemyStoreBlock, getChamberBetStoreBlock
//   cursor steps      getNext/Prev StoreBlock, EnemyStoreBlock, AllStoreBlock,
//                     EmptyBlock, EmptyOwnerBlock
#include <cstdlib>

#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "rules/ChanceCards.h"

namespace {

constexpr int kMaxCandidates = 32;

struct Candidates {
    int block[kMaxCandidates];
    int n = 0;
};

template <class Pred>
Candidates collect(Pred accepts)
{
    Candidates c;
    for (int b = 0; b < boardSize() && c.n < kMaxCandidates; ++b)
        if (mapblock[b].inUse && accepts(mapblock[b])) c.block[c.n++] = b;
    return c;
}

bool isStore(const BlockState& b) { return b.kind == store; }
bool isEmptyLot(const BlockState& b) { return b.kind == emptyLot; }
bool levelInRange(const BlockState& b, int minLv, int maxLv)
{
    return minLv - 1 <= b.storeLevel && b.storeLevel <= maxLv - 1;
}

// One draw for the whole choice.
int pickRandom(const Candidates& c) { return c.n > 0 ? c.block[lrand48() % c.n] : -1; }

// The cursor's step through the candidates, wrapping at both ends. A cursor that is not on
// a candidate (its block stopped qualifying) finds nothing, unless only one is left.
int stepFrom(const Candidates& c, int from, bool forward)
{
    if (c.n == 0) return -1;
    if (c.n == 1) return c.block[0];
    if (from == -1) return c.block[0];
    for (int i = 0; i < c.n; ++i) {
        if (c.block[i] != from) continue;
        if (forward) return c.block[i + 1 < c.n ? i + 1 : 0];
        return c.block[i > 0 ? i - 1 : c.n - 1];
    }
    return -1;
}

// The richest candidate; the first in block order wins a tie.
int pickRichest(const Candidates& c)
{
    int best = -1;
    for (int i = 0; i < c.n; ++i)
        if (best < 0 || mapblock[c.block[i]].storeMoney > mapblock[best].storeMoney) best = c.block[i];
    return best;
}

bool upgradeCardInPlay(int selectedCard)
{
    return vantplayer[record.curPlayer == 1 ? 1 : 0].state == stateCardUse && selectedCard == upgradeCard;
}

int me() { return record.curPlayer; }

}  // namespace

// ---- random picks ---------------------------------------------------------------------

int GameVantoria::getRandomEnemyStoreBlock(int minLv, int maxLv)
{
    // The upgrade card is worth playing only on a rich enemy store.
    const bool richOnly = upgradeCardInPlay(selectedCard);
    return pickRandom(collect([&](const BlockState& b) {
        return isStore(b) && b.owner != me() && levelInRange(b, minLv, maxLv) && (!richOnly || b.storeMoney >= 3000);
    }));
}

int GameVantoria::getRandomUserStoreBlock(int minLv, int maxLv)
{
    const bool teleport = teleportMode;
    const bool poorOnly = !teleport && upgradeCardInPlay(selectedCard);
    return pickRandom(collect([&](const BlockState& b) {
        if (!isStore(b) || b.owner != me() || !levelInRange(b, minLv, maxLv)) return false;
        if (teleport) return b.storeLevel != 15;
        return !poorOnly || b.storeMoney < 100;
    }));
}

int GameVantoria::getRandomEmptyBlock() { return pickRandom(collect(isEmptyLot)); }

int GameVantoria::getRandomEmptyOwnerBlock()
{
    const Candidates lots = collect(isEmptyLot);
    if (lots.n > 0) return pickRandom(lots);
    const Candidates broke = collect([](const BlockState& b) { return isStore(b) && b.owner == me() && b.storeMoney < 1; });
    if (broke.n > 0) return pickRandom(broke);

    int poorest = -1;
    int bound = 10000;
    for (int b = 0; b < boardSize(); ++b) {
        const BlockState& blk = mapblock[b];
        if (blk.inUse && isStore(blk) && blk.owner == me() && blk.storeMoney < bound) {
            bound = blk.storeMoney;
            poorest = b;
        }
    }
    return poorest;
}

// ---- richest picks --------------------------------------------------------------------

int GameVantoria::getExpensiveEnemyStoreBlock(int minLv, int maxLv)
{
    return pickRichest(collect([&](const BlockState& b) {
        return isStore(b) && b.owner != me() && levelInRange(b, minLv, maxLv) && b.storeMoney > 1000;
    }));
}

int GameVantoria::getChamberBetStoreBlock(int minLv, int maxLv)
{
    return pickRichest(collect([&](const BlockState& b) {
        return isStore(b) && b.owner == me() && levelInRange(b, minLv, maxLv) && b.storeMoney >= 500;
    }));
}

// ---- cursor steps ---------------------------------------------------------------------

namespace {

// The upgrade card may be aimed at any store, whoever owns it.
Candidates storesOf(int player, int minLv, int maxLv, bool anyOwner)
{
    return collect([&](const BlockState& b) {
        return isStore(b) && (anyOwner || b.owner == player) && levelInRange(b, minLv, maxLv);
    });
}

Candidates storesNotOf(int player, int minLv, int maxLv)
{
    return collect([&](const BlockState& b) { return isStore(b) && b.owner != player && levelInRange(b, minLv, maxLv); });
}

Candidates allStores(int minLv, int maxLv)
{
    return collect([&](const BlockState& b) { return isStore(b) && levelInRange(b, minLv, maxLv); });
}

// Lots and own stores; a teleport only lands on own stores below the top level.
Candidates lotsAndOwnStores(bool teleport)
{
    return collect([&](const BlockState& b) {
        if (teleport) return isStore(b) && b.owner == me() && b.storeLevel < 15;
        return isEmptyLot(b) || (isStore(b) && b.owner == me());
    });
}

}  // namespace

int GameVantoria::getNextStoreBlock(int player, int minLv, int maxLv, int from)
{
    return stepFrom(storesOf(player, minLv, maxLv, upgradeCardInPlay(selectedCard)), from, true);
}

int GameVantoria::getPrevStoreBlock(int player, int minLv, int maxLv, int from)
{
    return stepFrom(storesOf(player, minLv, maxLv, upgradeCardInPlay(selectedCard)), from, false);
}

int GameVantoria::getNextEnemyStoreBlock(int player, int minLv, int maxLv, int from)
{
    return stepFrom(storesNotOf(player, minLv, maxLv), from, true);
}

int GameVantoria::getPrevEnemyStoreBlock(int player, int minLv, int maxLv, int from)
{
    return stepFrom(storesNotOf(player, minLv, maxLv), from, false);
}

int GameVantoria::getNextAllStoreBlock(int minLv, int maxLv, int from) { return stepFrom(allStores(minLv, maxLv), from, true); }
int GameVantoria::getPrevAllStoreBlock(int minLv, int maxLv, int from) { return stepFrom(allStores(minLv, maxLv), from, false); }
int GameVantoria::getNextEmptyBlock(int from) { return stepFrom(collect(isEmptyLot), from, true); }
int GameVantoria::getPrevEmptyBlock(int from) { return stepFrom(collect(isEmptyLot), from, false); }
int GameVantoria::getNextEmptyOwnerBlock(int from) { return stepFrom(lotsAndOwnStores(teleportMode), from, true); }
int GameVantoria::getPrevEmptyOwnerBlock(int from) { return stepFrom(lotsAndOwnStores(teleportMode), from, false); }
