// Store values, opening and closing stores, totals and the business profit.
#include <climits>

#include "state/Limits.h"
#include <map>

#include "tests/board/BoardFixture.h"

namespace {

// Each test begins with a stage 1 match whose dealt stores are closed again, so the stores it
// opens itself are the whole economy. The order matters, as emptyBoard works on the match that
// start creates.
class EconomyTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        start(1);
        emptyBoard();
    }
};

}  // namespace

TEST_F(EconomyTest, ValuesByLevel)
{
    struct Row {
        int level, money, property, income, storeClass;
    };
    // Levels up to 5, negative ones included, share one row. Past 15 money and property fall back
    // to 10 and 20, while income and class stay at their top values. Property does not simply rise
    // with the level: 14 gives 4000 but 15 just 1000.
    const Row rows[] = {
        {-5, 50, 20, 6, 0},     {0, 50, 20, 6, 0},      {5, 50, 20, 6, 0},      {6, 200, 150, 10, 1},
        {7, 300, 100, 10, 1},   {8, 400, 150, 12, 2},   {9, 500, 200, 12, 2},   {10, 650, 200, 14, 3},
        {11, 850, 400, 14, 3},  {12, 1250, 1000, 16, 4}, {13, 1850, 2000, 16, 4}, {14, 2550, 4000, 20, 5},
        {15, 3550, 1000, 20, 5}, {16, 10, 20, 20, 5},   {99, 10, 20, 20, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(game->getBaseincome(r.level), r.money);
        EXPECT_EQ(game->getProperty(r.level), r.property);
        EXPECT_EQ(game->getStoreIncome(r.level), r.income);
        EXPECT_EQ(game->getStoreClass(r.level), r.storeClass);
        EXPECT_EQ(game->getCapacity(r.level), 10000);
    }
}

TEST_F(EconomyTest, OpeningAStoreSetsItsFields)
{
    // Leftovers are planted on the empty lot, so that the zeros expected below show that opening a
    // store clears them.
    mapblock[13].customers = 7;
    mapblock[13].shownMoney = 999;
    game->setEmptyToStore(13, 1, 15);
    const BlockState& b = mapblock[13];
    EXPECT_EQ(b.kind, store);
    EXPECT_EQ(b.owner, 1);
    EXPECT_EQ(b.storeLevel, 15);
    EXPECT_EQ(b.storeMoney, 3550);
    EXPECT_EQ(b.propertyValue, 1000);
    EXPECT_EQ(b.toll, 100);
    EXPECT_EQ(b.customers, 0);
    EXPECT_EQ(b.capacity, 10000);
    EXPECT_EQ(b.shownMoney, 0);
    EXPECT_FALSE(b.infoPlate->isVisible());
    EXPECT_EQ(b.infoPlate->getPositionY(), b.posY + 13);
    for (engine::Label* l : b.infoLabel) EXPECT_FALSE(l->isVisible());
    // Neutral stores do not exist: the owner must be a player.
    game->setEmptyToStore(14, 2, 0);
    EXPECT_EQ(mapblock[14].kind, emptyLot);
}

TEST_F(EconomyTest, ClosingAndReopeningForTheOtherPlayerLeavesNothingOfTheOldStore)
{
    game->setEmptyToStore(10, 0, 12);
    BlockState& b = mapblock[10];
    b.storeMoney = 4321;
    game->resetStoreMoney(10);
    game->resetStoreInfo(10, 1);
    // Closing resets the kind and the toll and hides the sprites and labels, but owner and money
    // keep their old values. Code that reads either must check the kind first, or a closed lot
    // still looks like player 0's.
    game->setStoreToEmpty(10);
    EXPECT_EQ(b.kind, emptyLot);
    EXPECT_EQ(b.toll, 0);
    EXPECT_EQ(b.storeMoney, 4321) << "a closed lot keeps its last money";
    EXPECT_EQ(b.owner, 0);
    EXPECT_TRUE(visibleOf(blockSprites(b)).empty());
    for (engine::Label* l : b.infoLabel) EXPECT_FALSE(l->isVisible());

    game->setEmptyToStore(10, 1, 0);
    // The indexes below rely on blockSprites listing buildings before base tiles. Exactly two
    // visible sprites means that nothing of player 0's level 12 store is left on screen; the base
    // tile is picked by owner, here 1.
    const std::vector<engine::Sprite*> shown = visibleOf(blockSprites(b));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getFile(), "grp/building_ar_normalr.png");
    EXPECT_EQ(shown[1], b.baseTile[1]);
    EXPECT_EQ(b.storeMoney, 50);
    EXPECT_EQ(b.propertyValue, 20);
}

TEST_F(EconomyTest, NeutralBlocks)
{
    // Neutral blocks use owner 2, and the base tile with that index is placed but stays hidden.
    game->setEmptyToNeutral(24, eventBlock);
    EXPECT_EQ(mapblock[24].kind, eventBlock);
    EXPECT_EQ(mapblock[24].owner, 2);
    EXPECT_EQ(mapblock[24].storeLevel, 0);
    EXPECT_FALSE(mapblock[24].baseTile[2]->isVisible());
    EXPECT_EQ(mapblock[24].baseTile[2]->getPositionX(), mapblock[24].posX - 15);
}

// The records outlive the match screen; a new board must not inherit old stores' money.
TEST_F(EconomyTest, ANewMatchStartsFromCleanLots)
{
    // Every block is filled with stale values before the new match. Stores are skipped below,
    // because opening one gives it the money of its level.
    for (BlockState& b : mapblock) b.storeMoney = 777, b.customers = 5;
    start(2, false, 9);
    for (int b = 0; b < kBlockCount; ++b) {
        if (mapblock[b].kind == store) continue;
        EXPECT_EQ(mapblock[b].storeMoney, 0) << b;
        EXPECT_EQ(mapblock[b].customers, 0) << b;
    }
}

TEST_F(EconomyTest, TotalsAndBusinessProfit)
{
    // Ability counts twice in the profit, so 50 would add 100; without a store it must add
    // nothing.
    vantplayer[0].statC = 50;
    game->calcBusinessProfits(0);
    EXPECT_EQ(game->bizProfit0, 0) << "no stores, no profit, whatever the ability";

    // Player 0: two ordinary stores, one of class 1, one of class 5; player 1: one of class 4.
    game->setEmptyToStore(2, 0, 0);
    game->setEmptyToStore(3, 0, 4);
    game->setEmptyToStore(4, 0, 7);
    game->setEmptyToStore(5, 0, 14);
    game->setEmptyToStore(6, 1, 13);
    // The store opened here has level 15. If it were counted, player 0 would have five stores, two
    // of class 5 and 1000 more property, so the totals below would give it away.
    mapblock[7].inUse = false;  // a block off the board never counts
    game->setEmptyToStore(7, 0, 15);
    EXPECT_EQ(game->getHowmanyStore(0), 4);
    EXPECT_EQ(game->getHowmanyStore(1), 1);
    // The second argument is a store class, not a level: levels 0 and 4 are both class 0, level 7
    // is class 1 and level 14 is class 5.
    EXPECT_EQ(game->getHowmanyStoreTarget(0, 0), 2);
    EXPECT_EQ(game->getHowmanyStoreTarget(0, 1), 1);
    EXPECT_EQ(game->getHowmanyStoreTarget(0, 5), 1);
    EXPECT_EQ(game->getHowmanyStoreTarget(0, 4), 0);
    EXPECT_EQ(game->getHowmanyStoreTarget(0, 6), 0);
    EXPECT_EQ(game->getTotalProperty(0), 20 + 20 + 100 + 4000);
    EXPECT_EQ(game->getTotalProperty(1), 2000);

    struct Case {
        int triple, profit;
    };
    // Two class 0 stores at 6, one at 10, one at 20, and twice the ability of 50: 12 + 10 + 20 +
    // 100 = 142.
    const int base = 6 * 2 + 10 + 20 + 2 * 50;
    // The counter triples at exactly 3, giving 426. At 2 and 1 the profit is zero, and at 0 or
    // above 3 it is the plain sum.
    for (const Case& c : {Case{0, base}, Case{3, 3 * base}, Case{2, 0}, Case{1, 0}, Case{4, base}}) {
        vantplayer[0].cardEffect[23] = c.triple;
        game->calcBusinessProfits(0);
        EXPECT_EQ(game->bizProfit0, c.profit) << "triple counter " << c.triple;
    }
    vantplayer[1].statC = 3;
    vantplayer[1].cardEffect[23] = 0;
    game->calcBusinessProfits(1);
    // The level 13 store earns 16 and the ability of 3 adds 6. Each player's result goes to a
    // field of its own.
    EXPECT_EQ(game->bizProfit1, 16 + 6);

    // An ability no game reaches still gives a profit within the money cap, tripled or not.
    for (const Case& c : {Case{0, kMoneyMax}, Case{3, kMoneyMax}}) {
        vantplayer[0].cardEffect[23] = c.triple;
        // Twice INT_MAX no longer fits an int, so the sum must be limited without wrapping round
        // to a negative profit. The lower end below is held at the negative of the same cap.
        for (int statC : {INT_MAX, kMoneyMax}) {
            vantplayer[0].statC = statC;
            game->calcBusinessProfits(0);
            EXPECT_EQ(game->bizProfit0, c.profit) << "statC " << statC << ", triple counter " << c.triple;
        }
        vantplayer[0].statC = INT_MIN;
        game->calcBusinessProfits(0);
        EXPECT_EQ(game->bizProfit0, -kMoneyMax);
    }
}

TEST_F(EconomyTest, StoreToSellFirstIsARichestOne)
{
    // With no store to sell the result is -1, which must be checked before it is used as a block
    // index.
    EXPECT_EQ(game->getRandomExpensiveStore(0), -1);
    game->setEmptyToStore(3, 0, 0);
    game->setEmptyToStore(11, 0, 0);
    game->setEmptyToStore(19, 0, 0);
    game->setEmptyToStore(21, 1, 0);
    // Blocks 11 and 19 hold different amounts but count as equally rich; block 3 ranks below them.
    mapblock[3].storeMoney = 499;
    mapblock[11].storeMoney = 2600;
    mapblock[19].storeMoney = 3000;
    mapblock[21].storeMoney = 9000;  // the rival's
    std::map<int, int> picked;
    const int draws = 4000;
    // Indexing adds a key for whatever block comes back, so a map of two entries proves that
    // neither the poor store nor the rival's was picked. Over 4000 draws 0.05 is about six
    // standard deviations of an even split.
    for (int i = 0; i < draws; ++i) ++picked[game->getRandomExpensiveStore(0)];
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_NEAR(picked[11] / double(draws), 0.5, 0.05);
    EXPECT_NEAR(picked[19] / double(draws), 0.5, 0.05);

    // Ranks, not amounts: 501 and 1000 are equals, 500 is below them.
    emptyBoard();
    game->setEmptyToStore(3, 1, 0);
    game->setEmptyToStore(4, 1, 0);
    game->setEmptyToStore(5, 1, 0);
    // The three amounts sit on the edges of a rank: 500 is the last value below it, 501 and 1000
    // both lie within it.
    mapblock[3].storeMoney = 500;
    mapblock[4].storeMoney = 501;
    mapblock[5].storeMoney = 1000;
    picked.clear();
    for (int i = 0; i < 400; ++i) ++picked[game->getRandomExpensiveStore(1)];
    // Uses count, since indexing would insert the missing key. The other two need just to turn up,
    // as the even split was measured above.
    EXPECT_EQ(picked.count(3), 0u);
    EXPECT_GT(picked[4], 0);
    EXPECT_GT(picked[5], 0);
}
