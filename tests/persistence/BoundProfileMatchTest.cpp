// Whole matches played on profiles whose every value sits at a bound of its range, loaded
// from the file as the game loads them. The sanitizer suites run these too: no overflow, no
// out-of-range index on the way, and the win reward keeps everything inside the caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"
#include "state/Limits.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"

namespace {

struct BoundProfile {
    const char* what;
    void (*fill)(ProfileData&);
};
void PrintTo(const BoundProfile& c, std::ostream* os) { *os << c.what; }

void lowest(ProfileData& c)
{
    std::memset(&c, 0, sizeof c);
    c.level = 1;
    c.stagesOpen = 1;
    c.costumeOwned[0] = c.costumeOwned[1] = 1;
}

void highest(ProfileData& c)
{
    std::memset(&c, 0, sizeof c);
    c.soundOn = c.musicOn = true;
    c.jewelsUsed = kJewelsMax;
    c.gaugePoints = kGaugePointsMax;
    c.jewels = kJewelsMax;
    c.totalMoney = kMoneyMax;
    c.adTime = kAdTimeMax;
    c.hasPurchased = 1;
    c.costume = 19;  // the largest bonus: B +25
    c.baseStatA = c.baseStatB = c.baseStatC = kAbilityMax;
    c.skillPoints = kSkillPointsMax;
    c.level = kLevelMax;
    c.experience = expNeededFor(kLevelMax) - 1;
    c.stagesOpen = kStagesOpenMax;
    for (int& owned : c.costumeOwned) owned = 1;
}

// One win from the top level, with everything else at its upper bound.
void lastLevel(ProfileData& c)
{
    highest(c);
    c.level = kLevelMax - 1;
    c.experience = expNeededFor(kLevelMax - 1) - 1;
    c.skillPoints = 0;
}

class BoundProfileMatch : public ::testing::TestWithParam<BoundProfile> {
protected:
    void SetUp() override { std::memcpy(&savedConfig_, &config, sizeof config); }
    void TearDown() override
    {
        fixedSeed = -1;
        tutorialOn = false;
        std::memcpy(&config, &savedConfig_, sizeof config);
    }

    // The profile file of these values, written with the game's own writer.
    void writeProfile(const ProfileData& p)
    {
        const ProfileData before = config;
        config = p;
        saveConfig();
        config = before;
    }

    ProfileData savedConfig_;
};

bool inCaps(const ProfileData& c)
{
    return c.jewels >= 0 && c.jewels <= kJewelsMax && c.totalMoney >= 0 && c.totalMoney <= kMoneyMax &&
           c.level >= 1 && c.level <= kLevelMax && c.experience >= 0 && c.experience < c.expNeeded &&
           c.skillPoints >= 0 && c.skillPoints <= kSkillPointsMax && c.stagesOpen >= 1 &&
           c.stagesOpen <= kStagesOpenMax;
}

TEST_P(BoundProfileMatch, PlaysToTheEndAndTheRewardStaysInsideTheCaps)
{
    ProfileData bound;
    GetParam().fill(bound);
    GameHarness h;
    fixedSeed = 77;
    writeProfile(bound);
    h.boot();  // the logo scene loads the profile
    ASSERT_EQ(config.jewels, bound.jewels) << "a profile at its bounds loads as it is";
    ASSERT_EQ(config.baseStatC, bound.baseStatC);
    ASSERT_EQ(config.stagesOpen, bound.stagesOpen);

    MenuScene::startMatch(1, false);
    h.step();
    GameVantoria* g = h.layer<GameVantoria>();
    ASSERT_NE(g, nullptr);
    g->prologuePic->setVisible(false);

    Autoplay play(*g);
    int frames = 0;
    while (frames < 40000 && !g->epiloguePic->isVisible() && !g->gameOverPic->isVisible()) {
        play.act();
        h.step();
        ++frames;
    }
    ASSERT_TRUE(g->epiloguePic->isVisible() || g->gameOverPic->isVisible()) << "the match ends";
    EXPECT_GT(play.seen.turns, 4);
    for (const PlayerState& p : vantplayer) {
        EXPECT_LE(p.cash, kMoneyMax);
        EXPECT_GE(p.cash, -kMoneyMax);
    }
    if (!g->epiloguePic->isVisible()) {
        // Lost: the human comes past the headquarters with the goal cash after all.
        record.curPlayer = 0;
        vantplayer[0].cash = record.goalCash;
        g->checkGameEnds();
    }
    EXPECT_TRUE(record.rewardGiven);
    EXPECT_TRUE(inCaps(config));
    EXPECT_EQ(config.totalMoney, std::min<long long>(kMoneyMax, 1LL * bound.totalMoney + record.rewardMoney));
    EXPECT_GE(config.jewels, std::min<long long>(kJewelsMax, 1LL * bound.jewels + record.rewardJewels));
    EXPECT_EQ(config.level, bound.level == kLevelMax - 1 ? kLevelMax : bound.level);

    // What the win saved loads back as it is.
    const ProfileData won = config;
    setDefaultConfig();
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, won.jewels);
    EXPECT_EQ(config.level, won.level);
    EXPECT_EQ(config.experience, won.experience);
    EXPECT_EQ(config.stagesOpen, won.stagesOpen);
    EXPECT_FALSE(loadData(false)) << "a won match leaves no save to continue";
    saveData();
    EXPECT_TRUE(loadData(true)) << "the match at its reward still fits the save's ranges";
}

INSTANTIATE_TEST_SUITE_P(Profiles, BoundProfileMatch,
                         ::testing::Values(BoundProfile{"Lowest", lowest}, BoundProfile{"Highest", highest},
                                           BoundProfile{"LastLevel", lastLevel}),
                         [](const ::testing::TestParamInfo<BoundProfile>& info) { return info.param.what; });

}  // namespace
