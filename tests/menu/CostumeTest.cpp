// Experience and levels, costume bonuses, and the costume pages of the shop panel.
#include "persistence/ProfileFile.h"
#include "tests/menu/MenuFixture.h"

namespace {

// The slot centres of a costume page and its page buttons.
float slotX(int i) { return 194 + 164 * i; }
constexpr float kSlotY = 304;
constexpr float kNextPage[2] = {820, 304};
constexpr float kPreviousPage[2] = {60, 304};
constexpr float kBuyYes[2] = {376, 284};
constexpr float kBuyNo[2] = {587, 284};

}  // namespace

TEST(Experience, SeveralLevelsInOneCallAndNoLevelPastNinetyNine)
{
    struct Case {
        int level, experience, add;
        int level2, experience2, skillGained;
    };
    const Case cases[] = {
        {1, 0, 99, 1, 99, 0},
        {1, 90, 10, 2, 0, 1},
        {1, 0, 450, 4, 0, 3},          // 100 + 150 + 200
        {98, 4940, 10, 99, 0, 1},
        {99, 4990, 5020, 99, 10, 0},   // wraps once, level and points stay
        {99, 0, 15000, 99, 0, 0},      // three thresholds of 5000
        {1, 0, 1000000, 99, -1, 98},   // all the way up; past 99 it only wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.experience << " +" << c.add);
        GameHarness h;
        h.boot();
        config.level = c.level;
        config.experience = c.experience;
        config.expNeeded = (c.level + 1) * 50;
        h.tap(480, 320);
        MenuScene* m = h.layer<MenuScene>();
        ASSERT_NE(m, nullptr);
        m->addExperience(c.add);
        EXPECT_EQ(config.level, c.level2);
        EXPECT_EQ(config.experience, c.experience2 >= 0 ? c.experience2 : config.experience);
        EXPECT_LT(config.experience, config.expNeeded);
        EXPECT_EQ(config.skillPoints, c.skillGained);
        EXPECT_EQ(config.expNeeded, (c.level2 + 1) * 50);
        EXPECT_EQ(m->levelLabel->getString(), std::to_string(c.level2));
    }
}

TEST(CostumeStat, BonusTableOfTheWornCostume)
{
    struct Case {
        int costume, a, b, c;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{2, 0, 0, 5}, Case{7, 10, 5, 0}, Case{9, 15, 0, 0},
                         Case{13, 10, 0, 15}, Case{14, 0, 25, 0}, Case{19, 5, 25, 0}, Case{20, 0, 0, 0},
                         Case{-1, 0, 0, 0}}) {
        SCOPED_TRACE(c.costume);
        config.costume = c.costume;
        config.costumeStatA = config.costumeStatB = config.costumeStatC = 77;
        MenuScene::applyCostumeStat();
        EXPECT_EQ(config.costumeStatA, c.a);
        EXPECT_EQ(config.costumeStatB, c.b);
        EXPECT_EQ(config.costumeStatC, c.c);
    }
    config.costume = 0;
}

class CostumeTest : public MenuTest {
protected:
    void openShop(int stagesOpen, int jewels, int costume = 0)
    {
        openMenu([&] {
            config.stagesOpen = stagesOpen;
            config.jewels = jewels;
            config.costume = costume;
        });
        // The shop's own work shows the panel too; the menu opens it on the worn costume's page.
        tapAt(kShop);
        ASSERT_TRUE(m->shopPanel->isVisible());
    }
    int shownPage() const
    {
        int page = -1;
        for (int p = 0; p < 5; ++p)
            if (shown(m->costumePagePic[p])) page = page == -1 ? p : 99;
        return page;
    }
};

TEST_F(CostumeTest, ShopOpensOnTheWornCostumesPageAndThePageButtonsStopAtTheEnds)
{
    openShop(1, 200, 9);
    EXPECT_EQ(m->costumePage, 2);
    EXPECT_EQ(shownPage(), 2);
    // Costume 9 is slot 1 of page 2, and it is worn though not owned: the frame is on it.
    EXPECT_TRUE(shown(m->costumeSelectFrame));
    EXPECT_FLOAT_EQ(m->costumeSelectFrame->getPositionX() + 480, slotX(1));
    EXPECT_TRUE(shown(m->costumeLockPic[1]));

    for (int i = 0; i < 4; ++i) tapAt(kNextPage);
    EXPECT_EQ(shownPage(), 4);
    EXPECT_FALSE(shown(m->costumeSelectFrame));
    for (int i = 0; i < 6; ++i) tapAt(kPreviousPage);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(shown(m->costumeLockPic[0]));
    EXPECT_FALSE(shown(m->costumeLockPic[1]));
    EXPECT_TRUE(shown(m->costumeLockPic[2]));

    // Closing the shop (its own work) takes the costume pages with it.
    m->shopPanel->setVisible(false);
    EXPECT_FALSE(shown(m->costumePagePic[0]));
    EXPECT_FALSE(shown(m->costumeLockPic[2]));
}

TEST_F(CostumeTest, WearingAnOwnedCostumeChangesBonusesCharacterAndIsSaved)
{
    openShop(1, 200);
    h.tap(slotX(1), kSlotY);
    EXPECT_EQ(config.costume, 1);
    EXPECT_EQ(h.visibleSpritesByPicture("grp/charactor1_2.png").size(), 1u);
    EXPECT_EQ(h.visibleSpritesByPicture("grp/charactor1_1.png").size(), 0u);
    EXPECT_FLOAT_EQ(m->costumeSelectFrame->getPositionX() + 480, slotX(1));
    const std::string disk = profileOnDisk();
    ASSERT_EQ(disk.size(), 282u);
    EXPECT_EQ(disk[50], 1) << "the costume is stored";

    // Wearing a bought costume applies its bonus to the ability labels.
    config.costumeOwned[9] = 1;
    tapAt(kNextPage);
    tapAt(kNextPage);
    h.tap(slotX(1), kSlotY);
    EXPECT_EQ(config.costume, 9);
    EXPECT_EQ(config.costumeStatA, 15);
    EXPECT_EQ(m->abilityLabel[0].text()->getString(), "1 (+15)");
    EXPECT_EQ(h.visibleSpritesByPicture("grp/charactor5_2.png").size(), 1u);
}

TEST_F(CostumeTest, OnlyCostumesOfTheOpenStagesCanBeBought)
{
    openShop(2, 5000);
    // Stage 2 open: costumes up to 3 can be bought; 4 and later do nothing.
    tapAt(kNextPage);
    const int before = buttonSounds();
    h.tap(slotX(0), kSlotY);  // costume 4
    EXPECT_FALSE(m->costumeBuyDialog->isVisible());
    EXPECT_EQ(buttonSounds(), before);
    tapAt(kPreviousPage);
    h.tap(slotX(3), kSlotY);  // costume 3
    ASSERT_TRUE(m->costumeBuyDialog->isVisible());
    EXPECT_EQ(m->costumeToBuy, 3);
    EXPECT_EQ(m->costumePriceLabel->getString(), "300");
    EXPECT_TRUE(m->costumePriceLabel->isVisible());
}

TEST_F(CostumeTest, BuyingNeitherSavesNorWearsAndTooFewJewelsChangeNothing)
{
    openShop(3, 299);
    h.tap(slotX(2), kSlotY);  // costume 2, 300 jewels
    ASSERT_TRUE(m->costumeBuyDialog->isVisible());
    tapAt(kBuyYes);
    EXPECT_EQ(config.jewels, 299);
    EXPECT_EQ(config.costumeOwned[2], 0);
    EXPECT_TRUE(m->costumeBuyDialog->isVisible()) << "too few jewels: the dialog stays";
    tapAt(kBuyNo);
    EXPECT_FALSE(m->costumeBuyDialog->isVisible());
    EXPECT_FALSE(m->costumePriceLabel->isVisible());

    config.jewels = 1000;
    h.tap(slotX(2), kSlotY);
    // While the dialog is up the slots and page buttons underneath do not answer.
    tapAt(kNextPage);
    EXPECT_EQ(m->costumePage, 0);
    tapAt(kBuyYes);
    EXPECT_EQ(config.jewels, 700);
    EXPECT_EQ(config.costumeOwned[2], 1);
    EXPECT_EQ(config.costume, 0) << "not worn automatically";
    EXPECT_EQ(m->jewelLabel.text()->getString(), "700");
    EXPECT_FALSE(shown(m->costumeLockPic[2]));
    EXPECT_FALSE(m->costumeBuyDialog->isVisible());
    EXPECT_EQ(profileOnDisk(), "") << "buying does not save by itself";

    // The next save stores it: wearing it.
    h.tap(slotX(2), kSlotY);
    EXPECT_EQ(config.costume, 2);
    config.jewels = 0;  // what is on disk was saved above, not now
    const std::string disk = profileOnDisk();
    ASSERT_EQ(disk.size(), 282u);
    EXPECT_EQ(static_cast<unsigned char>(disk[34]) | static_cast<unsigned char>(disk[35]) << 8, 700);
    EXPECT_EQ(disk[82 + 4 * 2], 1);
}

TEST_F(CostumeTest, EachSlotSaysWhetherItIsWornOwnedOrWhatItCostsAndHowItOpens)
{
    openShop(2, 250, 1);
    config.costumeOwned[3] = 1;
    m->RedrawCostumePanel(0);
    auto caption = [&](int slot) {
        const std::string hint = shown(m->costumeHintLabel[slot]) ? " | " + m->costumeHintLabel[slot]->getString() : "";
        return m->costumeStateLabel[slot]->getString() + hint;
    };
    // Page 0: 0 owned, 1 worn, 2 buyable at stage 2 but 50 jewels short, 3 owned.
    EXPECT_EQ(caption(0), "Owned, tap to wear");
    EXPECT_EQ(caption(1), "Wearing");
    EXPECT_EQ(caption(2), "300 | 50 more jewels");
    EXPECT_EQ(caption(3), "Owned, tap to wear");
    // Page 2: costumes 8 and 9 open with stage 5, 10 and 11 with stage 6, whatever the jewels.
    tapAt(kNextPage);
    tapAt(kNextPage);
    EXPECT_EQ(caption(0), "350 | opens with stage 5");
    EXPECT_EQ(caption(1), "350 | opens with stage 5");
    EXPECT_EQ(caption(3), "350 | opens with stage 6");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown(m->costumeStateLabel[i])) << "the price of a locked costume shows";

    // A credit of jewels (a pack, an ad) updates the hint where the panel is open.
    tapAt(kPreviousPage);
    tapAt(kPreviousPage);
    config.jewels = 300;
    m->RedrawMenuInfos();
    EXPECT_EQ(caption(2), "300 | tap to buy");
    h.tap(slotX(2), kSlotY);
    tapAt(kBuyYes);
    EXPECT_EQ(caption(2), "Owned, tap to wear");
    h.tap(slotX(2), kSlotY);
    EXPECT_EQ(caption(2), "Wearing");
    EXPECT_EQ(caption(1), "Owned, tap to wear");
    // The captions come and go with the shop panel.
    m->shopPanel->setVisible(false);
    EXPECT_FALSE(shown(m->costumeStateLabel[2]));
}
