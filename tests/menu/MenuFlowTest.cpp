// From the logo through the menu into a stage, a won match, and back to the menu with the
// reward on screen and on disk.
#include <sys/stat.h>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "match/SaveNotice.h"
#include "persistence/ProfileFile.h"
#include "tests/menu/MenuFixture.h"

using engine::Director;

TEST_F(MenuTest, LogoMenuStageOneWonAndBackWithTheRewardAndTheNextStage)
{
    openMenu([] { config.totalMoney = 150; });  // stage 1's 100 brings it to the 200 that opens stage 2
    EXPECT_EQ(m->moneyLabel.text()->getString(), "150");
    openStageSelect();
    ASSERT_TRUE(m->stagePanel->isVisible());
    EXPECT_EQ(record.selectedStage, 1);
    EXPECT_EQ(m->stageDetailLabel[6]->getString(), "2000");
    tapAt(kStageStart);

    GameVantoria* g = h.layer<GameVantoria>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(record.stage, 1);
    EXPECT_EQ(record.goalCash, 2000);
    // The start tap takes the prologue away; the first turn banner runs out.
    ASSERT_TRUE(g->prologuePic->isVisible());
    h.tap(480, 320);
    EXPECT_FALSE(g->prologuePic->isVisible());
    for (int i = 0; i < 200 && g->turnStartDelay > 0; ++i) h.step();
    ASSERT_EQ(g->turnStartDelay, 0);

    // The human comes past the headquarters holding the goal cash.
    record.curPlayer = 0;
    vantplayer[0].cash = record.goalCash;
    g->checkGameEnds();
    ASSERT_TRUE(g->epiloguePic->isVisible());
    EXPECT_EQ(g->rewardMoneyLabel->getString(), "100");
    EXPECT_EQ(g->rewardJewelLabel->getString(), "2");

    // A tap on the win picture leads back to a fresh menu.
    h.tap(480, 320);
    m = h.layer<MenuScene>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->jewelLabel.text()->getString(), "202");
    EXPECT_EQ(m->moneyLabel.text()->getString(), "250");
    EXPECT_EQ(m->expLabel->getString(), "20/100");

    openStageSelect();
    EXPECT_EQ(record.selectedStage, 2) << "the next stage opened and is preselected";
    EXPECT_TRUE(m->stagePic[0]->isVisible());
    EXPECT_FALSE(m->stagePic[1]->isVisible());
    EXPECT_EQ(m->stageMoneyLabel[0].text()->getString(), "500");
    EXPECT_EQ(m->stageMoneyLabel[1].text()->getString(), "250");

    // The profile on disk holds the same.
    const ProfileData inMemory = config;
    setDefaultConfig();
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, inMemory.jewels);
    EXPECT_EQ(config.jewels, 202);
    EXPECT_EQ(config.totalMoney, 250);
    EXPECT_EQ(config.stagesOpen, 2);
    EXPECT_EQ(config.experience, 20);
    EXPECT_EQ(config.level, 1);
}

TEST_F(MenuTest, AFailedSaveIsReportedAndTheMenuGoesOn)
{
    openMenu();
    // A directory in the profile's place: the atomic save cannot rename over it.
    ASSERT_EQ(::mkdir(h.path("tradavorospec.cfg").c_str(), 0700), 0);
    testing::internal::CaptureStderr();
    tapAt(kSound);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not be saved"), std::string::npos) << log;
    ASSERT_FALSE(h.backend().messageBoxes.empty());
    EXPECT_EQ(h.backend().messageBoxes.back().title, kNotSavedTitle) << "the player is told";
    EXPECT_FALSE(config.soundOn) << "the switch still works";
    EXPECT_TRUE(m->soundOffMark->isVisible());
    h.step(3);
    EXPECT_EQ(h.layer<MenuScene>(), m);
}
