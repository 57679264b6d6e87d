// The store economy: opening and closing stores, store values by level, totals and the
// per-turn business profit.
#include <cstdlib>

#include "match/GameVantoria.h"
#include "rules/ChanceCards.h"
#include "state/Limits.h"

namespace {

constexpr int kClassIncome[6] = {6, 10, 12, 14, 16, 20};
// The store levels of each class that count towards the profit, lowest and highest.
constexpr int kClassLevels[6][2] = {{0, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}};

bool ownedStore(const BlockState& b, int player) { return b.inUse && b.kind == store && b.owner == player; }

}  // namespace

int GameVantoria::getStoreClass(int level)
{
    if (level <= 5) return 0;
    if (level <= 7) return 1;
    if (level <= 9) return 2;
    if (level <= 11) return 3;
    if (level <= 13) return 4;
    return 5;
}

int GameVantoria::getStoreIncome(int level) { return kClassIncome[getStoreClass(level)]; }

int GameVantoria::getBaseincome(int level)
{
    static const int money[16] = {50, 50, 50, 50, 50, 50, 200, 300, 400, 500, 650, 850, 1250, 1850, 2550, 3550};
    if (level < 0) return 50;
    if (level > 15) return 10;
    return money[level];
}

int GameVantoria::getCapacity(int) { return kStoreCapacity; }

int GameVantoria::getProperty(int level)
{
    static const int value[16] = {20, 20, 20, 20, 20, 20, 150, 100, 150, 200, 200, 400, 1000, 2000, 4000, 1000};
    if (level < 0 || level > 15) return 20;
    return value[level];
}

void GameVantoria::setEmptyToStore(int block, int owner, int level)
{
    if (!validBlock(block) || (owner != 0 && owner != 1)) return;
    BlockState& b = mapblock[block];
    b.kind = store;
    b.owner = owner;
    b.storeLevel = level;
    b.toll = 100;
    b.customers = 0;
    b.capacity = getCapacity(level);
    b.storeMoney = getBaseincome(level);
    b.shownMoney = 0;
    b.propertyValue = getProperty(level);

    if (b.infoPlate) {
        b.infoPlate->setVisible(false);
        b.infoPlate->setPosition(b.posX + costpanX(block), b.posY + costpanY(block));
    }
    resetStoreInfo(block, 0);
    if (engine::Sprite* tile = b.baseTile[owner]) {
        tile->setVisible(true);
        tile->setPosition(b.posX - blockAnchorDx * b.facing, b.posY - blockAnchorDy);
    }
    resetStoreGrp(block, level, b.posX, b.posY, true, 1);
}

void GameVantoria::setStoreToEmpty(int block)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    // Owner, level and money stay: they are overwritten when a store opens again.
    b.kind = emptyLot;
    b.toll = 0;
    b.customers = 0;
    // No chips are left to show (the save does not hold the count either).
    b.shownMoney = 0;

    if (b.infoPlate) b.infoPlate->setVisible(false);
    resetStoreInfo(block, 0);
    auto hide = [](engine::Sprite* s) {
        if (s) s->setVisible(false);
    };
    for (engine::Sprite* s : b.baseTile) hide(s);
    for (engine::Sprite* s : b.building) hide(s);
    for (engine::Sprite* s : b.buildingMirror) hide(s);
    for (engine::Sprite* s : b.franchise) hide(s);
    for (engine::Sprite* s : b.franchiseMirror) hide(s);
    // The kind is already a lot here, so the info refresh above hid the "---" line, not the badge.
    for (engine::Sprite* s : b.salesStall) hide(s);
    hideStoreMoney(block);
}

void GameVantoria::setEmptyToNeutral(int block, int kind)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    b.kind = kind;
    b.owner = 2;
    b.storeLevel = 0;
    storeFiguresWritten();
    // Placed but left hidden: the board picture itself shows the special blocks.
    if (b.baseTile[2]) b.baseTile[2]->setPosition(b.posX - blockAnchorDx * b.facing, b.posY - blockAnchorDy);
}

int GameVantoria::getTotalProperty(int player)
{
    int total = 0;
    for (const BlockState& b : mapblock)
        if (ownedStore(b, player)) total += b.propertyValue;
    return total;
}

int GameVantoria::getHowmanyStore(int player)
{
    int n = 0;
    for (const BlockState& b : mapblock)
        if (ownedStore(b, player)) ++n;
    return n;
}

int GameVantoria::getHowmanyStoreTarget(int player, int storeClass)
{
    if (storeClass < 0 || storeClass > 5) return 0;
    int n = 0;
    for (const BlockState& b : mapblock)
        if (ownedStore(b, player) && b.storeLevel >= kClassLevels[storeClass][0] &&
            b.storeLevel <= kClassLevels[storeClass][1])
            ++n;
    return n;
}

void GameVantoria::calcBusinessProfits(int player)
{
    if (player != 0 && player != 1) return;
    long long profit = 0;
    // The stores of each class (getHowmanyStoreTarget), counted in one pass.
    int stores = 0, ofClass[6] = {};
    for (const BlockState& b : mapblock) {
        if (!ownedStore(b, player)) continue;
        ++stores;
        for (int c = 0; c < 6; ++c)
            if (b.storeLevel >= kClassLevels[c][0] && b.storeLevel <= kClassLevels[c][1]) ++ofClass[c];
    }
    if (stores > 0) {
        for (int c = 0; c < 6; ++c) profit += kClassIncome[c] * ofClass[c];
        profit += 2LL * vantplayer[player].statC;
        const int triple = vantplayer[player].cardEffect[profitTripleCard];
        if (triple == 3) profit *= 3;
        else if (triple == 1 || triple == 2) profit = 0;
    }
    // Abilities are bounded, but the profit is money all the same: never past the cap.
    (player == 0 ? bizProfit0 : bizProfit1) = clampInt(profit, -kMoneyMax, kMoneyMax);
}

int GameVantoria::getRandomExpensiveStore(int player)
{
    auto rank = [](int money) {
        if (money <= 500) return 1;
        if (money <= 1000) return 2;
        if (money <= 2500) return 3;
        return 4;
    };
    int best = 0;
    int count = 0;
    int candidates[kBlockCount];
    for (int b = 0; b < kBlockCount; ++b) {
        if (!ownedStore(mapblock[b], player)) continue;
        const int r = rank(mapblock[b].storeMoney);
        if (r > best) {
            best = r;
            count = 0;
        }
        if (r == best) candidates[count++] = b;
    }
    if (count == 0) return -1;
    return candidates[lrand48() % count];
}
