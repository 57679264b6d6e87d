// Drawing chance cards: the kinds each group yields and how often.
#include <array>

#include "tests/board/BoardFixture.h"

namespace {

// Large enough for a narrow tolerance: a share near 0.1 then has a standard deviation of about
// 0.0007.
constexpr int kDraws = 200000;

class ChanceDrawTest : public BoardFixture {
protected:
    // The generator is seeded after start, so the draw sequence does not depend on how many
    // numbers the deal used up.
    void SetUp() override
    {
        BoardFixture::SetUp();
        start(1);
        srand48(2024);
        record.curPlayer = 0;
    }

    // Share of each kind over kDraws draws; clearFlag re-arms franchise card 10 before every draw.
    std::array<double, kCardKinds> shares(int group, bool clearFlag)
    {
        // Re-arming touches player 0 alone, which works because SetUp makes that player current.
        // The range is tested twice since EXPECT_TRUE does not stop the test, and a bad kind must
        // not index the array.
        std::array<int, kCardKinds> counts{};
        for (int i = 0; i < kDraws; ++i) {
            if (clearFlag) vantplayer[0].franchise10Drawn = false;
            const int kind = game->getRandomChanceCard(group);
            EXPECT_TRUE(kind >= 0 && kind < kCardKinds) << kind;
            if (kind >= 0 && kind < kCardKinds) ++counts[kind];
        }
        std::array<double, kCardKinds> out{};
        for (int k = 0; k < kCardKinds; ++k) out[k] = counts[k] / double(kDraws);
        return out;
    }
};

// Six standard deviations of a share near 0.1 over 200000 draws is about 0.004.
constexpr double kTolerance = 0.004;

}  // namespace

TEST_F(ChanceDrawTest, FranchiseDrawsFollowTheTwoBranches)
{
    // The numbers fit two branches: 0.71 spread evenly over kinds 24..31, which is 0.08875 each,
    // and 0.29 over 30..33, which is 0.0725 each. Kinds 30 and 31 lie in both and get 0.16125.
    const std::array<double, kCardKinds> s = shares(2, true);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(s[k], 0) << k;
    for (int k = 24; k <= 29; ++k) EXPECT_NEAR(s[k], 0.08875, kTolerance) << k;
    EXPECT_NEAR(s[30], 0.16125, kTolerance);
    EXPECT_NEAR(s[31], 0.16125, kTolerance);
    EXPECT_NEAR(s[32], 0.0725, kTolerance);
    EXPECT_NEAR(s[33], 0.0725, kTolerance);
}

TEST_F(ChanceDrawTest, FranchiseTenComesOnceThenBecomesSixToNine)
{
    vantplayer[0].franchise10Drawn = false;
    int firstTen = -1;
    for (int i = 0; i < 1000 && firstTen < 0; ++i)
        if (game->getRandomChanceCard(2) == 33) firstTen = i;
    ASSERT_GE(firstTen, 0);
    EXPECT_TRUE(vantplayer[0].franchise10Drawn);

    // The flag stays set from the loop above, so kind 33 is closed for this whole run. Its share
    // of 0.0725 is split over kinds 29..32, adding 0.018125 to each; kind 29 rises to 0.106875.
    const std::array<double, kCardKinds> s = shares(2, false);
    EXPECT_EQ(s[33], 0);
    const double replaced = 0.0725 / 4;
    for (int k = 24; k <= 28; ++k) EXPECT_NEAR(s[k], 0.08875, kTolerance) << k;
    EXPECT_NEAR(s[29], 0.08875 + replaced, kTolerance);
    EXPECT_NEAR(s[30], 0.16125 + replaced, kTolerance);
    EXPECT_NEAR(s[31], 0.16125 + replaced, kTolerance);
    EXPECT_NEAR(s[32], 0.0725 + replaced, kTolerance);
}

TEST_F(ChanceDrawTest, TheFlagIsTheCurrentPlayers)
{
    // The two flags are set against each other: if the draw looked at player 0 while player 1 is
    // current, kind 33 could not appear.
    vantplayer[0].franchise10Drawn = true;
    vantplayer[1].franchise10Drawn = false;
    record.curPlayer = 1;
    bool drewTen = false;
    for (int i = 0; i < 2000 && !drewTen; ++i) drewTen = game->getRandomChanceCard(2) == 33;
    EXPECT_TRUE(drewTen);
    EXPECT_TRUE(vantplayer[1].franchise10Drawn);
}

TEST_F(ChanceDrawTest, EventDrawsNeverGiveNineOrFourteen)
{
    const std::array<double, kCardKinds> s = shares(1, true);
    EXPECT_EQ(s[9], 0);
    EXPECT_EQ(s[14], 0);
    for (int k = 24; k < kCardKinds; ++k) EXPECT_EQ(s[k], 0) << k;
    // 9 and 14 turn into dice cards: half into 1..6, half into 7..10.
    const double plain = 1.0 / 24;
    // Kinds 0..5 are the dice cards 1..6 and 16..19 are 7..10. The two barred kinds free 2/24;
    // half of it over six kinds lifts each to about 0.0486, half over four kinds to about 0.0521.
    for (int k = 0; k <= 5; ++k) EXPECT_NEAR(s[k], plain + 2 * plain * 0.5 / 6, kTolerance) << k;
    for (int k = 16; k <= 19; ++k) EXPECT_NEAR(s[k], plain + 2 * plain * 0.5 / 4, kTolerance) << k;
    for (int k : {6, 7, 8, 10, 11, 12, 13, 15, 20, 21, 22, 23}) EXPECT_NEAR(s[k], plain, kTolerance) << k;
}

TEST_F(ChanceDrawTest, MixedDrawsAndUnknownGroups)
{
    const std::array<double, kCardKinds> s = shares(3, true);
    // Group 3 mixes the other two: 0.55 for kinds 0..23 and 0.45 for franchise cards, so kind 33
    // comes to 0.45 * 0.0725, about 0.033.
    double chance = 0;
    for (int k = 0; k < 24; ++k) chance += s[k];
    EXPECT_NEAR(chance, 0.55, kTolerance);
    EXPECT_EQ(s[9] + s[14], 0);
    EXPECT_NEAR(s[33], 0.45 * 0.0725, kTolerance);
    // An unknown group yields 0, which is also a valid kind, so a caller cannot tell the two
    // apart.
    for (int group : {0, 4, -1}) EXPECT_EQ(game->getRandomChanceCard(group), 0) << group;
}
