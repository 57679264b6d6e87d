// The tutorial played with taps: its tap-only steps, the buttons it holds back, its needle
// check, its reward, its end, and one playthrough from the first picture to the menu.
#include "board/SpinTableLook.h"
#include "input/MatchButtons.h"
#include "tests/input/TapFixture.h"

namespace {

using engine::TouchPhase;

class TutorialTaps : public TapTest {
protected:
    void SetUp() override
    {
        fixedSeed = 1234;
        h.boot();
        MenuScene::startMatch(1, true);
        h.step();
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(tutorialOn);
        ASSERT_TRUE(g->prologuePic->isVisible());
    }

    // The start picture away and the turn banner over.
    void start()
    {
        tap(480, 320);
        ASSERT_EQ(tutorTurn, 1);
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }

    // Only tutorPic[k] (of the numbered ones) is on screen, or none when k is -1.
    void expectOnlyPicture(int k)
    {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(g->tutorPic[i]->isVisible(), i == k) << "tutorPic " << i;
    }

    // Holds the roulette down until the needle points at the marked section, then lets go.
    void stopOnTheMarkedSection()
    {
        ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
        h.touch(TouchPhase::Began, 480, 90);
        ASSERT_TRUE(g->diceBase1->isVisible());
        ASSERT_TRUE(stepUntil([&] { return g->needlePic[12]->isVisible() || g->needlePic[13]->isVisible(); }, 60));
        h.touch(TouchPhase::Ended, 480, 90);
        ASSERT_FALSE(g->diceBase1->isVisible());
    }

    // The computer plays its own turn; the test waits until the turn comes back.
    void playComputerTurn()
    {
        ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 0 && g->turnStartDelay == 0; }, 3000));
    }
};

TEST_F(TutorialTaps, TapOnlyStepsAdvanceThePicturesAndReachNoButton)
{
    start();
    struct Step {
        int turn, next, hide, show;
    };
    const Step steps[] = {{1, 2, 0, 1},  {5, 6, 4, 5},   {6, 7, 5, -1},  {8, 9, 6, -1},
                          {13, 14, 9, -1}, {15, 16, 10, 11}, {22, 18, 12, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.turn);
        for (engine::Sprite* p : g->tutorPic) p->setVisible(false);
        tutorTurn = s.turn;
        g->tutorPic[s.hide]->setVisible(true);
        vantplayer[0].state = stateTurnStart;
        h.touch(TouchPhase::Began, 480, 294);
        h.touch(TouchPhase::Ended, 480, 294);
        EXPECT_EQ(tutorTurn, s.next);
        expectOnlyPicture(s.show);
        EXPECT_EQ(vantplayer[0].state, stateTurnStart) << "the tap was the tutorial's, not the roll's";
    }
}

TEST_F(TutorialTaps, TheTurnButtonsWaitForTheirLesson)
{
    start();
    PlayerState& me = vantplayer[0];
    // A button the lesson holds back is refused with the lesson's reason, and the tap that
    // closes the notice takes the reason away with it.
    for (int turn : {3, 4, 7, 9, 10, 12, 14, 16, 18, 19, 20}) {
        SCOPED_TRACE(turn);
        tutorTurn = turn;
        me.state = stateTurnStart;
        tap(480, 294);
        EXPECT_EQ(me.state, stateTurnStart) << "roll";
        EXPECT_TRUE(g->impossibleNotice->isVisible());
        EXPECT_TRUE(g->tutorNote->isVisible() && g->tutorNotePlate->isVisible());
        EXPECT_EQ(g->tutorNote->getString().find("USE CARD") != std::string::npos, turn == 18)
            << g->tutorNote->getString();
        tap(480, 320);
        EXPECT_FALSE(g->impossibleNotice->isVisible());
        EXPECT_FALSE(g->tutorNote->isVisible() || g->tutorNotePlate->isVisible());
        tap(480, 399);
        EXPECT_EQ(me.state, stateTurnStart) << "use card";
        // At its own step the card button answers; with nothing held it refuses for that, not the lesson.
        EXPECT_TRUE(g->impossibleNotice->isVisible());
        EXPECT_TRUE(g->tutorNote->isVisible());
        EXPECT_EQ(g->tutorNote->getString() == "You have no chance cards.", turn == 18) << g->tutorNote->getString();
        tap(480, 320);
        EXPECT_EQ(tutorTurn, turn);
    }
    for (int turn : {2, 11, 17}) {
        SCOPED_TRACE(turn);
        tutorTurn = turn;
        me.state = stateTurnStart;
        g->diceBase->setVisible(false);
        tap(480, 399);
        EXPECT_EQ(me.state, stateTurnStart) << "use card";
        EXPECT_NE(g->tutorNote->getString().find("Tap ROLL"), std::string::npos) << g->tutorNote->getString();
        tap(480, 320);
        tap(480, 294);
        EXPECT_EQ(me.state, stateSpin);
        tap(40, 24);
        EXPECT_EQ(me.state, stateSpin) << "no back in the tutorial";
    }
}

TEST_F(TutorialTaps, AStopOffTheMarkedSectionIsUndone)
{
    start();
    tap(480, 320);
    tap(480, 294);
    tap(480, 320);  // tutorTurn 3: the touch only turns the page
    ASSERT_EQ(tutorTurn, 4);
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    h.touch(TouchPhase::Began, 480, 90);
    ASSERT_TRUE(stepUntil([&] { return !g->needlePic[12]->isVisible() && !g->needlePic[13]->isVisible(); }, 60));
    int pointed = -1;
    for (int p = 0; p < 20; ++p)
        if (g->needlePic[p]->isVisible()) pointed = p;
    h.touch(TouchPhase::Ended, 480, 90);
    EXPECT_FALSE(g->diceBase1->isVisible());
    EXPECT_EQ(g->spinStep, 0);
    // The reason, without a notice to close: the next press tries again at once.
    EXPECT_FALSE(g->impossibleNotice->isVisible());
    ASSERT_TRUE(g->tutorNote->isVisible());
    EXPECT_NE(g->tutorNote->getString().find(pointed < 12 ? "Too early" : "Too late"), std::string::npos)
        << g->tutorNote->getString();
    // Under the button, off the table's cards and captions (its plate is drawn clear of them).
    EXPECT_LT(g->tutorNotePlate->getPositionY(), kRouletteButton.bottom);
    EXPECT_GT(g->tutorNotePlate->getPositionX() - 392 / 2, kSpinTableJewels.x1) << "clear of the jewel plate";
    EXPECT_EQ(g->tutorNote->getPositionY(), g->tutorNotePlate->getPositionY());
    for (engine::Sprite* n : g->needlePic) EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(record.spinCardMove, 0);
    EXPECT_EQ(tutorTurn, 4);
    stopOnTheMarkedSection();
    EXPECT_EQ(record.spinCardMove, 7);
    EXPECT_EQ(tutorTurn, 5);
}

TEST_F(TutorialTaps, TheRewardIsAlwaysTheFirstFranchiseCard)
{
    start();
    PlayerState& me = vantplayer[0];
    for (int i = 0; i < 5; ++i) {
        g->willpowerPanel->setVisible(true);
        g->outburstFlag = -1;
        g->landedOnHQ = false;
        tutorTurn = 14;
        tap(480, 320);
        EXPECT_EQ(me.cardCount[24], i + 1);
        EXPECT_TRUE(g->cardPic[24]->isVisible());
        EXPECT_EQ(g->pendingJewels, 0);
        tap(480, 320);
        EXPECT_FALSE(g->cardPic[24]->isVisible());
        EXPECT_FALSE(g->willpowerPanel->isVisible());
    }
}

TEST_F(TutorialTaps, TheLastStepStopsTheMusicAndGoesToTheMenu)
{
    start();
    config.soundOn = true;
    ASSERT_TRUE(h.backend().music.playing);
    tutorTurn = 21;
    tap(480, 294);
    EXPECT_FALSE(h.backend().music.playing);
    EXPECT_TRUE(menuRunning());
}

// From the first picture to the menu with taps only; the computer plays its own turns.
TEST_F(TutorialTaps, PlaythroughFromTheFirstPictureToTheMenu)
{
    PlayerState& me = vantplayer[0];
    tap(480, 320);
    EXPECT_EQ(tutorTurn, 1);
    expectOnlyPicture(0);
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));

    tap(480, 320);
    EXPECT_EQ(tutorTurn, 2);
    expectOnlyPicture(1);

    tap(480, 294);  // roll
    EXPECT_EQ(me.state, stateSpin);
    EXPECT_EQ(tutorTurn, 3);
    expectOnlyPicture(2);

    tap(700, 500);
    EXPECT_EQ(tutorTurn, 4);
    expectOnlyPicture(3);

    stopOnTheMarkedSection();
    EXPECT_EQ(tutorTurn, 5);
    EXPECT_EQ(record.spinCardMove, 7);
    expectOnlyPicture(4);
    tap(480, 320);
    EXPECT_EQ(tutorTurn, 6);
    expectOnlyPicture(5);
    tap(480, 320);
    EXPECT_EQ(tutorTurn, 7);
    ASSERT_TRUE(stepUntil([&] { return tutorTurn == 8; }, 300)) << "the third card is dealt";
    expectOnlyPicture(6);
    tap(480, 320);
    EXPECT_EQ(tutorTurn, 9);

    // The piece comes to the empty lot 7, where the lesson is opening a store.
    ASSERT_TRUE(stepUntil([&] { return me.state == stateEmptyLot; }, 400));
    EXPECT_EQ(me.position, 7);
    EXPECT_EQ(tutorTurn, 10);
    expectOnlyPicture(7);
    tap(480, 294);  // pass is not this lesson: refused, with the reason
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    EXPECT_NE(g->tutorNote->getString().find("OPEN"), std::string::npos);
    tap(480, 320);
    EXPECT_FALSE(g->impossibleNotice->isVisible());
    const int cash = me.cash;
    tap(480, 399);  // open
    EXPECT_EQ(tutorTurn, 11);
    EXPECT_EQ(me.cash, cash - 100);
    expectOnlyPicture(-1);
    ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 1; }, 200));
    EXPECT_EQ(mapblock[7].owner, 0);

    playComputerTurn();
    EXPECT_EQ(tutorTurn, 11);
    expectOnlyPicture(19);

    tap(480, 294);  // roll
    EXPECT_EQ(tutorTurn, 12);
    expectOnlyPicture(8);
    stopOnTheMarkedSection();
    EXPECT_EQ(tutorTurn, 13);
    expectOnlyPicture(9);
    EXPECT_TRUE(g->willpowerPanel->isVisible());

    tap(480, 320);
    EXPECT_EQ(tutorTurn, 14);
    expectOnlyPicture(-1);
    tap(480, 320);  // the reward
    EXPECT_EQ(me.cardCount[24], 1);
    tap(480, 320);
    EXPECT_FALSE(g->willpowerPanel->isVisible());

    // The piece comes to its own store 12.
    ASSERT_TRUE(stepUntil([&] { return me.state == stateOwnStore; }, 600));
    EXPECT_EQ(me.position, 12);
    EXPECT_EQ(tutorTurn, 15);
    expectOnlyPicture(10);
    tap(480, 320);
    EXPECT_EQ(tutorTurn, 16);
    expectOnlyPicture(11);
    EXPECT_TRUE(g->ownStorePanel->isVisible());

    // The lesson leaves at least 100 in the store and closes the panel.
    tap(480, 240);  // OK with too little left in the store: refused, saying how much is missing
    EXPECT_EQ(tutorTurn, 16);
    ASSERT_LT(mapblock[12].storeMoney, 100);
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    EXPECT_NE(g->tutorNote->getString().find(std::to_string(100 - mapblock[12].storeMoney) + " G more"),
              std::string::npos)
        << g->tutorNote->getString();
    tap(480, 320);
    while (mapblock[12].storeMoney - g->fundDelta < 100 && me.cash + g->fundDelta >= 10) tap(547, 320);  // put 10
    tap(480, 240);
    EXPECT_EQ(tutorTurn, 17);
    expectOnlyPicture(-1);
    ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 1; }, 200));

    // The computer's six brings it to the human's store: the toll lesson holds its turn.
    ASSERT_TRUE(stepUntil([&] { return tutorTurn == 22; }, 3000));
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_EQ(vantplayer[1].position, 12);
    EXPECT_EQ(vantplayer[1].state, stateEnemyStore);
    expectOnlyPicture(12);
    const int storeMoney = mapblock[12].storeMoney;
    const int computerCash = vantplayer[1].cash;
    h.step(30);
    EXPECT_EQ(vantplayer[1].state, stateEnemyStore) << "the match waits for the lesson's tap";
    tap(480, 320);
    EXPECT_EQ(tutorTurn, 18);
    expectOnlyPicture(-1);
    playComputerTurn();
    EXPECT_LT(vantplayer[1].cash, computerCash) << "the computer paid the toll";
    EXPECT_GT(mapblock[12].storeMoney, storeMoney) << "and the paid store's money grew";

    // The card lesson: the reward's franchise card, free, on a lot or an own store.
    EXPECT_EQ(tutorTurn, 18);
    expectOnlyPicture(13);
    const int jewels = config.jewels;
    tap(480, 399);  // use card
    EXPECT_EQ(tutorTurn, 19);
    EXPECT_EQ(me.state, stateCardUse);
    EXPECT_EQ(g->selectedCard, 24);
    expectOnlyPicture(14);
    // Cancel takes the lesson back to its turn panel, and the card can be taken up again.
    tap(411, 167);  // cancel
    EXPECT_EQ(me.state, stateTurnStart);
    EXPECT_EQ(tutorTurn, 18);
    expectOnlyPicture(13);
    tap(480, 399);  // use card
    EXPECT_EQ(tutorTurn, 19);
    ASSERT_EQ(me.state, stateCardUse);
    expectOnlyPicture(14);
    tap(480, 226);  // use
    EXPECT_EQ(tutorTurn, 20);
    expectOnlyPicture(15);
    EXPECT_EQ(config.jewels, jewels) << "the lesson's card is free";
    EXPECT_EQ(me.cardCount[24], 0);
    ASSERT_TRUE(g->franchiseMode);
    const int target = g->actionBlock;
    tap(477, 320);  // confirm
    EXPECT_EQ(tutorTurn, 21);
    EXPECT_EQ(mapblock[target].kind, store);
    EXPECT_EQ(mapblock[target].owner, 0);
    EXPECT_EQ(mapblock[target].storeLevel, 6);
    expectOnlyPicture(16);  // "Well done!"

    // The last tap ends the tutorial.
    tap(480, 320);
    EXPECT_TRUE(menuRunning());
}

}  // namespace
