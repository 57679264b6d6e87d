// The card catalogue, browsing the hand by group, and the franchise cash test.
#include <cstring>

#include "rules/ChanceCards.h"
#include "tests/board/BoardFixture.h"

namespace {

// Checks card rules by calling them directly, with no taps or frames. Each test starts from a
// built board with player 0 to move and both hands empty, then fills in just the cards or cash it
// needs. Browsing and the franchise test read the player named by record.curPlayer, so switching
// that index switches whose hand and cash count.
class ChanceCardsTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        build(1);
        record.curPlayer = 0;
        for (PlayerState& p : vantplayer) std::memset(p.cardCount, 0, sizeof p.cardCount);
    }
};

}  // namespace

TEST_F(ChanceCardsTest, PricesAndNames)
{
    struct Row {
        int first, last, cost;
    };
    // Both ends of a range are included, and the ranges join without gaps from 0 to 33, so the
    // final count proves that no kind lacks a price.
    const Row rows[] = {{0, 5, 1},   {6, 6, 2},   {7, 7, 2},   {8, 9, 3},   {10, 10, 1}, {11, 11, 3},
                        {12, 12, 3}, {13, 13, 0}, {14, 14, 1}, {15, 15, 3}, {16, 19, 1}, {20, 21, 2},
                        {22, 22, 2}, {23, 23, 2}, {24, 27, 1}, {28, 32, 3}, {33, 33, 4}};
    int covered = 0;
    for (const Row& r : rows)
        for (int k = r.first; k <= r.last; ++k, ++covered) {
            EXPECT_EQ(chanceCardInfo(k).cost, r.cost) << k;
            EXPECT_EQ(chanceCardPrice(k, 0), r.cost) << k;
            EXPECT_EQ(chanceCardPrice(k, 1), 0) << "the computer pays nothing, kind " << k;
        }
    EXPECT_EQ(covered, kCardKinds);
    EXPECT_STREQ(chanceCardInfo(diceCard7).name, "diceCard7");
    EXPECT_STREQ(chanceCardInfo(luckyDrawCard).name, "luckyDrawCard");
    EXPECT_STREQ(chanceCardInfo(franchiseCard10).name, "franchiseCard10");
    // One past the last kind gives an empty name, and a negative kind costs 0, so callers get an
    // answer for both.
    EXPECT_STREQ(chanceCardInfo(34).name, "");
    EXPECT_EQ(chanceCardPrice(-1, 0), 0);
}

TEST_F(ChanceCardsTest, BrowsingStaysInTheGroupWithoutWrapping)
{
    for (int k : {2, 13, 24, 33}) vantplayer[0].cardCount[k] = 1;
    vantplayer[1].cardCount[5] = 1;  // the other hand is never looked at
    struct Case {
        bool next;
        int from, group, expected;
    };
    // Group 1 finds 2 and 13, group 2 finds 24 and 33, group 3 finds all four, and groups 0 and 4
    // find none. The start need not be held, in the group or even a valid kind: previous from 40
    // in group 3 gives 33. -1 means nothing further that way.
    const Case cases[] = {
        {true, -1, 3, 2},   {true, 2, 3, 13},    {true, 13, 3, 24},  {true, 33, 3, -1}, {true, 13, 1, -1},
        {true, -1, 1, 2},   {true, -1, 2, 24},   {true, 2, 2, 24},   {true, 24, 2, 33}, {true, 3, 0, -1},
        {false, 24, 2, -1}, {false, 33, 2, 24},  {false, 24, 3, 13}, {false, 2, 3, -1}, {false, 13, 1, 2},
        {false, 40, 3, 33}, {false, 30, 1, 13},  {false, -1, 3, -1}, {false, 3, 4, -1},
    };
    for (const Case& c : cases) {
        const int got = c.next ? game->getNextChanceCard(c.from, c.group) : game->getPrevChanceCard(c.from, c.group);
        EXPECT_EQ(got, c.expected) << (c.next ? "next" : "previous") << " from " << c.from << " group " << c.group;
    }
    record.curPlayer = 1;
    EXPECT_EQ(game->getNextChanceCard(-1, 3), 5);
    EXPECT_EQ(game->getNextChanceCard(5, 3), -1);
}

TEST_F(ChanceCardsTest, FranchiseNeedsTheCashOfItsKind)
{
    // Indexed by distance from franchiseCard1. The amounts do not rise steadily: the tenth needs
    // 2500, less than the ninth's 5000.
    const int cash[10] = {200, 300, 600, 700, 1000, 1300, 2000, 3000, 5000, 2500};
    for (int p = 0; p < 2; ++p) {
        record.curPlayer = p;
        for (int i = 0; i < 10; ++i) {
            const int kind = franchiseCard1 + i;
            vantplayer[p].cash = cash[i] - 1;
            // The other player is made rich, so a check that read the wrong player's cash would
            // fail here.
            vantplayer[1 - p].cash = 100000;
            EXPECT_FALSE(game->CanOpenFranchise(kind)) << kind;
            vantplayer[p].cash = cash[i];
            EXPECT_TRUE(game->CanOpenFranchise(kind)) << kind;
        }
    }
    // Ample cash leaves the kind as the only ground for refusal; 23 and 34 lie just outside the
    // franchise range.
    vantplayer[record.curPlayer].cash = 1000000;
    for (int kind : {-1, 0, 13, 23, 34}) EXPECT_FALSE(game->CanOpenFranchise(kind)) << kind;
}
