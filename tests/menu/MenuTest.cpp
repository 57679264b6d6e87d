// The main menu, the stage select and the help book, played by taps.
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "persistence/ProfileFile.h"
#include "menu/StageFigures.h"
#include "state/ShopState.h"
#include "tests/menu/MenuFixture.h"

using engine::Director;

// The openMenu callback writes into the global config, and the checks then read the same values
// back from the labels, so a failure points at how the menu turns profile fields into text and
// gauge widths.
TEST_F(MenuTest, SetUpShowsTheProfileWithTheCostumeBonusAndOnlyTheWornCharacter)
{
    openMenu([] {
        config.costume = 9;  // A +15
        config.baseStatA = 4;
        config.jewels = 321;
        config.totalMoney = 777;
        config.skillPoints = 2;
        config.level = 3;
        config.experience = 50;
        config.expNeeded = 200;
    });
    // The costume bonus stays apart from the base value: 4 plus a bonus of 15 reads "4 (+15)", not
    // 19. The next label has no bonus and shows the bare number.
    EXPECT_EQ(m->abilityLabel[0].text()->getString(), "4 (+15)");
    EXPECT_EQ(m->abilityLabel[1].text()->getString(), "1");
    EXPECT_EQ(m->gaugeLabel.text()->getString(), "30/30");
    EXPECT_EQ(m->jewelLabel.text()->getString(), "321");
    EXPECT_EQ(m->moneyLabel.text()->getString(), "777");
    EXPECT_EQ(m->skillPointLabel->getString(), "2");
    EXPECT_EQ(m->levelLabel->getString(), "3");
    EXPECT_EQ(m->expLabel->getString(), "50/200");
    // The gauge is cut from its texture rather than scaled: the full width of 203 times 50/200
    // gives 50.75, while the height stays whole.
    EXPECT_FLOAT_EQ(m->expGauge->getTextureRect().width, 203 * 50 / 200.f);
    EXPECT_FLOAT_EQ(m->expGauge->getTextureRect().height, 24);

    // Outlined: four black copies one pixel off the white text.
    const engine::Label* white = m->jewelLabel.copies[4];
    EXPECT_FLOAT_EQ(white->getPositionX(), 311);
    EXPECT_FLOAT_EQ(m->jewelLabel.copies[0]->getPositionX(), 310);
    EXPECT_EQ(m->jewelLabel.copies[0]->getColor().r, 0);
    EXPECT_EQ(m->jewelLabel.copies[3]->getString(), "321");

    const auto worn = h.visibleSpritesByPicture("grp/charactor5_2.png");
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_FLOAT_EQ(worn[0]->getScale(), 1.5f);
    EXPECT_EQ(h.visibleSpritesByPicture("grp/charactor1_1.png").size(), 0u);
    // The character that is not worn still has its sprite, just hidden, so changing costume is a
    // matter of visibility.
    EXPECT_EQ(h.spritesByPicture("grp/charactor1_1.png").size(), 1u);
    // Everything but the main menu starts hidden.
    for (const char* pic : {"grp/stage_base.png", "grp/helpbase_vela.png", "grp/shop_base.png", "grp/costume_page3.png",
                            "grp/titlemenupop1.png", "grp/titlemenupop4.png", "grp/help_vela1.png"})
        EXPECT_EQ(h.visibleSpritesByPicture(pic).size(), 0u) << pic;
    EXPECT_EQ(h.spritesByPicture("grp/costume_lock.png").size(), 4u);
}

TEST_F(MenuTest, SwitchMarksAndTheirTaps)
{
    struct Case {
        bool sound, music, soundMark, musicMark;
    };
    // Sound off marks both switches even when the music setting is on, as the third case shows.
    // Keep that case last: the checks after the loop start from the menu it leaves open, with
    // sound off and music on.
    for (const Case c : {Case{true, true, false, false}, Case{true, false, false, true}, Case{false, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.sound << c.music);
        restart();
        openMenu([&] {
            config.soundOn = c.sound;
            config.musicOn = c.music;
        });
        EXPECT_EQ(m->soundOffMark->isVisible(), c.soundMark);
        EXPECT_EQ(m->musicOffMark->isVisible(), c.musicMark);
    }

    // The music switch does nothing while sound is off.
    EXPECT_FALSE(config.soundOn);
    const bool music = config.musicOn;
    tapAt(kMusic);
    EXPECT_EQ(config.musicOn, music);
    // An ignored tap must not write the profile either. Nothing has been saved since the menu was
    // opened, so the helper finds no content.
    EXPECT_EQ(profileOnDisk(), "");
    EXPECT_EQ(buttonSounds(), 0);

    // Switching sound on is silent; switching it off is heard. Both are saved.
    tapAt(kSound);
    EXPECT_TRUE(config.soundOn);
    EXPECT_FALSE(m->soundOffMark->isVisible());
    EXPECT_FALSE(m->musicOffMark->isVisible());
    EXPECT_EQ(buttonSounds(), 0);
    // Each later save is compared with this same length of 282 bytes, so adding or removing a
    // stored profile field changes this number here and in the other tests that check it.
    EXPECT_EQ(profileOnDisk().size(), 282u);

    tapAt(kMusic);
    EXPECT_FALSE(config.musicOn);
    EXPECT_TRUE(m->musicOffMark->isVisible());
    EXPECT_EQ(buttonSounds(), 1);
    // Byte 1 of the file holds the music switch and byte 0 the sound switch, so these checks pin
    // the file's layout as well as the fact that it was saved.
    EXPECT_EQ(profileOnDisk()[1], 0);

    tapAt(kSound);
    EXPECT_FALSE(config.soundOn);
    EXPECT_TRUE(m->soundOffMark->isVisible());
    EXPECT_EQ(buttonSounds(), 2);
    EXPECT_EQ(profileOnDisk()[0], 0);
}

TEST_F(MenuTest, WithThreeStagesOpenOnlyThreeStageButtonsReact)
{
    openMenu([] { config.stagesOpen = 3; });
    openStageSelect();
    ASSERT_TRUE(m->stagePanel->isVisible());
    EXPECT_EQ(record.selectedStage, 3) << "a new game preselects the highest open stage";
    EXPECT_TRUE(m->stagePic[0]->isVisible());
    EXPECT_TRUE(m->stagePic[1]->isVisible());
    // Stage 1 has no picture of its own in this array, so stage s sits at index s - 2: stage 2 at
    // 0, stage 10 at 8.
    for (int s = 4; s <= 10; ++s) EXPECT_FALSE(m->stagePic[s - 2]->isVisible()) << "stage " << s;

    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Going back to 3 before each tap makes an ignored tap visible as an unchanged 3. Tapping
        // stage 3 itself also leaves 3, so for that button the sound count is what proves it
        // reacted.
        record.selectedStage = 3;
        const int before = buttonSounds();
        tapStage(i);
        EXPECT_EQ(record.selectedStage, i < 3 ? i + 1 : 3);
        EXPECT_EQ(buttonSounds() - before, i < 3 ? 1 : 0);
    }
    // The figures follow the selected stage.
    tapStage(1);
    // tapStage counts from 0, so tapStage(1) picks stage 2, whose goal is 3000.
    EXPECT_EQ(record.goalCash, 3000);
    // The cursor shares its x with the picture of stage 2, which the layout test puts at 313, 487,
    // and stands 65 above it.
    EXPECT_FLOAT_EQ(m->stageCursor->getPositionX(), 313);
    EXPECT_FLOAT_EQ(m->stageCursor->getPositionY(), 552);
    // Index 6 is the goal cash and must agree with record.goalCash checked above.
    const char* expected[9] = {"1", "10", "1", "1", "1", "1", "3000", "3", "100"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m->stageDetailLabel[i]->getString(), expected[i]) << i;
    EXPECT_EQ(m->stageMoneyLabel[0].text()->getString(), "1500");

    tapAt(kStageBack);
    EXPECT_FALSE(m->stagePanel->isVisible());
    EXPECT_FALSE(m->stagePic[0]->isVisible());
    EXPECT_FALSE(m->stageDetailLabel[6]->isVisible());
}

// Read from its box upwards, every figure of the stage panel meets its own caption first,
// with no box of another caption in between.
TEST(StageFigures, EachFigureReadsUnderItsOwnCaption)
{
    // A caption counts as standing over a figure if its x lies within the box widened by 30 on
    // both sides, since a caption need not be centred on its box.
    auto column = [](const StageFigure& f, int x) { return x > f.x0 - 30 && x < f.x1 + 30; };
    for (const StageFigure& f : kStageFigures) {
        SCOPED_TRACE(testing::Message() << f.caption << " at " << f.labelX << "," << f.labelY);
        EXPECT_TRUE(f.labelX > f.x0 && f.labelX < f.x1 && f.labelY > f.y0 && f.labelY < f.y1) << "in its box";
        const StageFigure* first = nullptr;
        // Y grows upwards, so the captions above the box are those with captionY beyond y1, and
        // the lowest of them is the one a reader meets first. The search takes in the captions of
        // all figures, which is how a wrong one can win.
        for (const StageFigure& c : kStageFigures)
            if (c.captionY > f.y1 && column(f, c.captionX) && (!first || c.captionY < first->captionY)) first = &c;
        ASSERT_NE(first, nullptr) << "a caption over it";
        EXPECT_STREQ(first->caption, f.caption);
        for (const StageFigure& o : kStageFigures) {
            if (&o == &f) continue;
            // The comparisons are strict, so boxes that share an edge do not overlap.
            const bool overlaps = o.x0 < f.x1 && f.x0 < o.x1 && o.y0 < f.y1 && f.y0 < o.y1;
            EXPECT_FALSE(overlaps) << "box of " << o.caption << " at " << o.labelX << "," << o.labelY;
            // Another box lies between when it shares some x range with this one, starts at or
            // above its top and ends at or below the caption found.
            const bool between = o.x0 < f.x1 && f.x0 < o.x1 && o.y0 >= f.y1 && o.y1 <= first->captionY;
            // Figures may be stacked under one shared caption, so a box in between is wrong only
            // if its caption differs. Building a std::string compares the text; comparing the two
            // pointers would not.
            if (std::string(o.caption) != f.caption) {
                EXPECT_FALSE(between) << "under the box of " << o.caption;
            }
        }
    }
}

TEST_F(MenuTest, ANewGameWithStagesOpenOutsideTheTableSelectsStageOne)
{
    // The two values lie just outside the stages 1 to 10, one on each side, so both an index below
    // the table and one past it are tried.
    for (int open : {0, 11}) {
        SCOPED_TRACE(open);
        restart();
        openMenu();
        config.stagesOpen = open;  // as a profile written elsewhere could hold
        openStageSelect();
        EXPECT_EQ(record.selectedStage, 1);
        EXPECT_EQ(record.goalCash, 2000);
        EXPECT_FLOAT_EQ(m->stageCursor->getPositionX(), 146);
        // With 11 the picture of stage 10 is shown, so the pictures still follow the open count
        // even though the selection falls back to stage 1.
        EXPECT_EQ(m->stagePic[8]->isVisible(), open == 11);
    }
}

TEST_F(MenuTest, StartingAStageLeavesTheMenuForTheMatchAndIgnoresFurtherTaps)
{
    openMenu([] {
        config.stagesOpen = 4;
        config.jewelsUsed = 9;
    });
    openStageSelect();
    tapStage(1);
    // Both flags are set as if left over from an earlier match, so that the checks below prove
    // that starting a stage clears them.
    record.resumeSaved = true;
    record.rewardGiven = true;

    // The touches go straight to the Director because tapAt also lets the scene change take place,
    // as the tutorial test relies on. Here the menu has to be examined after the tap but before
    // that change.
    Director::getInstance().dispatchTouch(engine::TouchPhase::Began, 0, kStageStart[0], kStageStart[1]);
    Director::getInstance().dispatchTouch(engine::TouchPhase::Ended, 0, kStageStart[0], kStageStart[1]);
    EXPECT_TRUE(m->leaving);
    EXPECT_FALSE(m->isScheduled()) << "the menu's update stops";
    // Before the switch: the stage panel and the main menu no longer answer.
    Director::getInstance().dispatchTouch(engine::TouchPhase::Began, 0, 146, 487);
    // This point is the button of stage 1. A menu that still answered would change the selection
    // from 2 to 1.
    Director::getInstance().dispatchTouch(engine::TouchPhase::Ended, 0, 146, 487);
    EXPECT_EQ(record.selectedStage, 2);

    // The new match scene is built at once and deals from these (it consumes newMatch).
    EXPECT_FALSE(record.resumeSaved);
    EXPECT_FALSE(record.rewardGiven);
    EXPECT_EQ(record.stage, 2);
    EXPECT_EQ(config.jewelsUsed, 0);
    EXPECT_FALSE(tutorialOn);

    // The replacement takes effect in this frame. From here on m must not be used, since its menu
    // has left.
    h.step();
    ASSERT_NE(h.layer<GameVantoria>(), nullptr);
    EXPECT_FALSE(Director::getInstance().getTextureCache().contains("grp/mainmenu.png"))
        << "leaving the menu drops its pictures";
    EXPECT_EQ(record.goalCash, 3000);
}

TEST_F(MenuTest, TheTutorialChoiceStartsTheTutorialOfStageOne)
{
    openMenu([] { config.stagesOpen = 5; });
    tapAt(kStart);
    EXPECT_TRUE(m->popup[popStartChoice]->isVisible());
    tapAt(kTutorial);
    ASSERT_NE(h.layer<GameVantoria>(), nullptr);
    EXPECT_TRUE(tutorialOn);
    // Five stages are open and a new game would preselect the highest, but the tutorial overrides
    // that with stage 1 and its goal of 2000.
    EXPECT_EQ(record.selectedStage, 1);
    EXPECT_EQ(record.stage, 1);
    EXPECT_EQ(record.goalCash, 2000);
}

TEST_F(MenuTest, ATapBesideTheStartChoiceClosesIt)
{
    openMenu();
    tapAt(kStart);
    // The point is well away from the popup, which is centred at 292, 476. Closing it must not
    // fall through to the stage select.
    h.tap(700, 600);
    EXPECT_FALSE(m->popup[popStartChoice]->isVisible());
    EXPECT_FALSE(m->stagePanel->isVisible());
}

TEST_F(MenuTest, LargeExperienceOfferNeedsFiftyJewelsAndFlowsInOverTwentyFiveFrames)
{
    openMenu([] { config.jewels = 49; });
    tapAt(kBuyExp);
    ASSERT_TRUE(m->popup[popExpOffer]->isVisible());
    ASSERT_TRUE(m->expPanel->isVisible());
    const int before = buttonSounds();
    tapAt(kExpLarge);
    // A refused offer still clicks, so the sound alone does not show that a purchase was possible;
    // the hidden confirmation and the unchanged jewels do.
    EXPECT_EQ(buttonSounds(), before + 1);
    EXPECT_FALSE(m->popup[popConfirm]->isVisible());
    EXPECT_EQ(config.jewels, 49);

    config.jewels = 50;
    tapAt(kExpLarge);
    ASSERT_TRUE(m->popup[popConfirm]->isVisible());
    // Sent without tapAt so that no frame runs between the purchase and the check of
    // pendingExpLarge; otherwise part of the 2500 would already have flowed in.
    Director::getInstance().dispatchTouch(engine::TouchPhase::Began, 0, kYes[0], kYes[1]);
    Director::getInstance().dispatchTouch(engine::TouchPhase::Ended, 0, kYes[0], kYes[1]);
    EXPECT_EQ(config.jewels, 0);
    EXPECT_EQ(m->jewelLabel.text()->getString(), "0");
    EXPECT_FALSE(m->popup[popConfirm]->isVisible());
    EXPECT_FALSE(m->popup[popExpOffer]->isVisible());
    EXPECT_FALSE(m->expPanel->isVisible());
    EXPECT_EQ(m->pendingExpLarge, 2500);

    // Level 1 with 0 of 100: 2500 experience is levels 2..9 (100 + 150 + ... + 450 = 2200)
    // and 300 of the 500 toward level 10.
    h.step(24);
    // Each frame moves 100 from the pending amount to the profile, so 24 frames deliver 2400 and
    // leave 100 for the last one.
    EXPECT_EQ(m->pendingExpLarge, 100);
    EXPECT_EQ(profileOnDisk(), "") << "saved only once it is all in";
    h.step();
    EXPECT_EQ(m->pendingExpLarge, 0);
    EXPECT_EQ(config.level, 9);
    EXPECT_EQ(config.experience, 300);
    // One skill point comes with each level gained: from level 1 to 9 makes 8, although all of
    // them came from a single purchase.
    EXPECT_EQ(config.skillPoints, 8);
    EXPECT_EQ(m->levelLabel->getString(), "9");
    EXPECT_EQ(m->skillPointLabel->getString(), "8");
    EXPECT_EQ(m->expLabel->getString(), "300/500");
    EXPECT_EQ(profileOnDisk().size(), 282u);

    // With experience pending the offer cannot be opened again.
    m->pendingExpSmall = 500;
    // The pending amount was set by hand above, so this tap tests the block alone, without another
    // purchase.
    tapAt(kBuyExp);
    EXPECT_FALSE(m->expPanel->isVisible());
}

TEST_F(MenuTest, SmallExperienceOfferCostsFiveAndAddsTenAFrame)
{
    openMenu([] { config.jewels = 5; });
    tapAt(kBuyExp);
    tapAt(kExpSmall);
    ASSERT_TRUE(m->popup[popConfirm]->isVisible());
    // As with the large offer, the frames must be counted from the purchase itself, so the touches
    // bypass tapAt and the 3 frames below give exactly 30.
    Director::getInstance().dispatchTouch(engine::TouchPhase::Began, 0, kYes[0], kYes[1]);
    Director::getInstance().dispatchTouch(engine::TouchPhase::Ended, 0, kYes[0], kYes[1]);
    EXPECT_EQ(config.jewels, 0);
    h.step(3);
    EXPECT_EQ(config.experience, 30);
    // Together with the 3 frames above this makes 25 frames of 10, or 250. That is exactly 100 +
    // 150, so the case also shows that reaching the needed amount, without exceeding it, raises
    // the level.
    h.step(22);
    EXPECT_EQ(m->pendingExpSmall, 0);
    EXPECT_EQ(config.level, 3);  // 100 + 150
    EXPECT_EQ(config.experience, 0);

    // No and close put everything away without charging.
    config.jewels = 40;
    tapAt(kBuyExp);
    tapAt(kExpSmall);
    tapAt(kNo);
    EXPECT_FALSE(m->popup[popExpOffer]->isVisible());
    EXPECT_EQ(config.jewels, 40);
    tapAt(kBuyExp);
    h.tap(480, 336);  // close
    EXPECT_FALSE(m->popup[popExpOffer]->isVisible());
    EXPECT_FALSE(m->expPanel->isVisible());
    // With four jewels only the panel lights up.
    config.jewels = 4;
    tapAt(kBuyExp);
    EXPECT_TRUE(m->expPanel->isVisible());
    EXPECT_FALSE(m->popup[popExpOffer]->isVisible());
}

TEST_F(MenuTest, ResetGivesTheSkillPointsBackForLevelJewels)
{
    struct Case {
        int jewels;
        int skillPoints, jewelsAfter, statA;
    };
    // The refund is what each ability holds above 1: 5, 1 and 3 give 4 + 0 + 2 = 6, added to the 2
    // points already there. The price is the level, so 10 jewels become 3, while 6 jewels are one
    // short of 7 and change nothing.
    for (const Case c : {Case{10, 6 + 2, 3, 1}, Case{6, 2, 6, 5}}) {
        SCOPED_TRACE(c.jewels);
        restart();
        openMenu([&] {
            config.baseStatA = 5;
            config.baseStatB = 1;
            config.baseStatC = 3;
            config.level = 7;
            config.expNeeded = 400;
            config.skillPoints = 2;
            config.jewels = c.jewels;
        });
        tapAt(kReset);
        ASSERT_TRUE(m->popup[popReset]->isVisible());
        EXPECT_TRUE(m->resetPanel->isVisible());
        EXPECT_EQ(m->resetCostLabel->getString(), "7");
        EXPECT_TRUE(m->resetCostLabel->isVisible());
        tapAt(kYes);
        EXPECT_EQ(config.skillPoints, c.skillPoints);
        EXPECT_EQ(config.jewels, c.jewelsAfter);
        EXPECT_EQ(config.baseStatA, c.statA);
        // Ability C is not in the table, since it follows A: back to 1 after a reset, still 3
        // after a refusal.
        EXPECT_EQ(config.baseStatC, c.statA == 1 ? 1 : 3);
        EXPECT_EQ(m->popup[popReset]->isVisible(), c.jewels < 7) << "too few jewels: the question stays";
        // The profile reaches the disk only when the reset went through; a refusal writes nothing.
        EXPECT_EQ(profileOnDisk().empty(), c.jewels < 7);
        if (c.jewels < 7) {
            tapAt(kNo);
            EXPECT_FALSE(m->popup[popReset]->isVisible());
            EXPECT_FALSE(m->resetCostLabel->isVisible());
            EXPECT_FALSE(m->resetPanel->isVisible());
        } else {
            EXPECT_EQ(m->skillPointLabel->getString(), "8");
            EXPECT_EQ(m->jewelLabel.text()->getString(), "3");
        }
    }
}

TEST_F(MenuTest, AbilitiesTakeASkillPointEachAndStopAtNinetyNine)
{
    openMenu([] {
        config.skillPoints = 2;
        config.baseStatB = 99;
    });
    tapAt(kAbility[0]);
    ASSERT_TRUE(m->popup[popConfirm]->isVisible());
    EXPECT_TRUE(m->abilityPanel[0]->isVisible());
    tapAt(kYes);
    EXPECT_EQ(config.baseStatA, 2);
    EXPECT_EQ(config.skillPoints, 1);
    EXPECT_EQ(m->abilityLabel[0].text()->getString(), "2");
    EXPECT_FALSE(m->abilityPanel[0]->isVisible());
    EXPECT_EQ(profileOnDisk().size(), 282u);

    // At 99 the panel lights up but there is nothing to confirm.
    tapAt(kAbility[1]);
    EXPECT_TRUE(m->abilityPanel[1]->isVisible());
    EXPECT_FALSE(m->popup[popConfirm]->isVisible());
    // No confirmation is open, so this tap on the place of its Yes button must not spend a point
    // or push B beyond 99.
    tapAt(kYes);
    EXPECT_EQ(config.baseStatB, 99);
    EXPECT_EQ(config.skillPoints, 1);

    tapAt(kAbility[2]);
    tapAt(kNo);
    EXPECT_EQ(config.baseStatC, 1);
    EXPECT_EQ(config.skillPoints, 1);
    EXPECT_FALSE(m->abilityPanel[2]->isVisible());

    // Without skill points the buttons do nothing.
    config.skillPoints = 0;
    // Unlike an offer that costs too many jewels, an ability tapped without points stays silent,
    // so the sound count must not move.
    const int before = buttonSounds();
    tapAt(kAbility[2]);
    EXPECT_FALSE(m->abilityPanel[2]->isVisible());
    EXPECT_EQ(buttonSounds(), before);
}

TEST_F(MenuTest, HelpBookTurnsThirteenPagesAndCloses)
{
    openMenu();
    tapAt(kHelp);
    ASSERT_TRUE(m->helpOpen);
    EXPECT_TRUE(m->helpFrame->isVisible());
    EXPECT_EQ(h.visibleSpritesByPicture("grp/help_vela1.png").size(), 1u);
    h.tap(180, 320);  // previous, at the first page
    EXPECT_EQ(m->helpPage, 0);
    // Twelve taps lead from page 0 to page 12; the other two try to turn past the end and must
    // leave the last page in place.
    for (int i = 0; i < 14; ++i) h.tap(770, 320);
    // helpPage counts from 0 while the picture names count from 1, so page 12 shows help_vela13.
    EXPECT_EQ(m->helpPage, 12);
    EXPECT_EQ(h.visibleSpritesByPicture("grp/help_vela13.png").size(), 1u);
    EXPECT_EQ(h.visibleSpritesByPicture("grp/help_vela12.png").size(), 0u);
    h.tap(180, 320);
    EXPECT_EQ(h.visibleSpritesByPicture("grp/help_vela12.png").size(), 1u);
    // Taps on the menu underneath do nothing while the book is open.
    tapAt(kStart);
    EXPECT_FALSE(m->popup[popStartChoice]->isVisible());
    // This tap closes the book. The checks below include the pages, because hiding the frame alone
    // could leave a page standing over the menu.
    h.tap(60, 40);
    EXPECT_FALSE(m->helpOpen);
    EXPECT_FALSE(m->helpFrame->isVisible());
    for (int p = 1; p <= 13; ++p)
        EXPECT_EQ(h.visibleSpritesByPicture("grp/help_vela" + std::to_string(p) + ".png").size(), 0u);
}

TEST_F(MenuTest, LeavingRemovesEveryNodeAndPurges)
{
    openMenu();
    const int purges = h.backend().purgeCalls;
    // Taken before the switch, because m cannot be asked once its scene has been replaced. A node
    // left over or built twice would make the new menu's count differ.
    const size_t nodes = m->getChildren().size();
    EXPECT_GT(nodes, 100u);
    Director::getInstance().replaceScene(MenuScene::scene());
    h.step();
    EXPECT_GT(h.backend().purgeCalls, purges);
    EXPECT_EQ(h.layer<MenuScene>()->getChildren().size(), nodes) << "a fresh menu, built the same";
}

TEST_F(MenuTest, NodesSitWhereTheLayoutPutsThem)
{
    openMenu();
    struct Row {
        const engine::Node* node;
        float x, y;
        int z;
    };
    // The z values carry the stacking: the reset cost at 53 is drawn over its popup at 49, the
    // confirmation at 51 over the start choice at 48, and the help pages at 99 over their frame at
    // 98.
    const Row rows[] = {
        {m->background, 480, 320, 0},          {m->soundOffMark, 930, 30, 1},
        {m->musicOffMark, 839, 30, 1},         {m->abilityPanel[0], 494, 289, 5},
        {m->abilityPanel[2], 744, 289, 5},     {m->resetPanel, 885, 303, 5},
        {m->expPanel, 678, 130, 5},            {m->stagePanel, 480, 320, 20},
        {m->stagePic[0], 313, 487, 21},        {m->stagePic[4], 146, 322, 21},
        {m->stagePic[8], 814, 322, 21},        {m->gaugeLabel.text(), 126, 609, 19},
        {m->moneyLabel.text(), 499, 609, 19},  {m->abilityLabel[2].text(), 856, 385, 7},
        {m->skillPointLabel, 780, 337, 7},     {m->levelLabel, 599, 219, 7},
        {m->expLabel, 819, 222, 7},            {m->expGauge, 722, 222, 5},
        {m->stageMoneyLabel[1].text(), 842, 194, 21}, {m->stageDetailLabel[0], 272, 103, 21},
        {m->stageDetailLabel[5], 544, 70, 21}, {m->popup[popConfirm], 480, 415, 51},
        {m->popup[popReset], 480, 415, 49},    {m->popup[popStartChoice], 292, 476, 48},
        {m->popup[popAdBadge], 359, 386, 7},   {m->popup[popAdButton], 115, 40, 7},
        {m->resetCostLabel, 497, 432, 53},     {m->helpPagePic[12], 480, 320, 99},
        {m->helpFrame, 480, 320, 98},          {m->characterPic[19], 500, 442, 7},
    };
    for (const Row& r : rows) {
        // A missing node ends the test here, before the checks below dereference it.
        ASSERT_NE(r.node, nullptr);
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_FLOAT_EQ(r.node->getPositionX(), r.x);
        EXPECT_FLOAT_EQ(r.node->getPositionY(), r.y);
        EXPECT_EQ(r.node->getLocalZOrder(), r.z);
    }
    // Anchored at its left edge, the gauge grows to the right as its texture rectangle widens; any
    // other anchor would move its start along with the experience.
    EXPECT_FLOAT_EQ(m->expGauge->getAnchorPoint().x, 0);
    EXPECT_EQ(m->abilityLabel[0].text()->getFontSize(), 26);
    EXPECT_EQ(m->levelLabel->getColor().r, 0);
}

TEST_F(MenuTest, TheShopsGlobalsNameTheLabelsOfTheMenuThatRuns)
{
    // Stale purchase state is planted before the menu opens, to show that opening it resets both
    // values.
    iap_state = 4;
    buyDone = true;
    openMenu();
    EXPECT_EQ(iap_state, 0);
    EXPECT_FALSE(buyDone);
    EXPECT_EQ(iap_txt, m->shopStatusLabel);
    EXPECT_EQ(iap_price_txt[2], m->shopPriceLabel[2]);

    // The next menu is built before this one leaves; leaving must not forget the new labels.
    Director::getInstance().replaceScene(MenuScene::scene());
    h.step();
    MenuScene* next = h.layer<MenuScene>();
    ASSERT_NE(next, m);
    // The new menu has already stored its labels in the globals when the old one goes. Clearing
    // them unconditionally on leaving would lose the new menu's labels, so the old one may clear
    // only its own.
    EXPECT_EQ(iap_txt, next->shopStatusLabel);

    MenuScene::startMatch(1, false);
    h.step();
    // No new menu has taken over this time, so the globals must become null rather than keep
    // pointing at labels of a menu that is gone.
    EXPECT_EQ(iap_txt, nullptr);
    EXPECT_EQ(iap_price_txt[0], nullptr);
}
