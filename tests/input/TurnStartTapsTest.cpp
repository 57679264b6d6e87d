// Turn start and spin taps, and the will-outburst reward, played with touches.
#include "tests/input/TapFixture.h"

namespace {

using TurnStartTaps = TapTest;

constexpr float kUseX = 480, kUseY = 399;
constexpr float kRollX = 480, kRollY = 294;
constexpr float kBackX = 40, kBackY = 24;

TEST_F(TurnStartTaps, UseCardWithNothingHeldIsRefusedAndTheNextTapOnlyHidesTheNotice)
{
    PlayerState& me = vantplayer[0];
    for (int& n : me.cardCount) n = 0;
    const int cash = me.cash;
    tap(kUseX, kUseY);
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    EXPECT_EQ(g->tutorNote->getString(), "You have no chance cards.");
    EXPECT_EQ(me.state, stateTurnStart);
    EXPECT_EQ(me.cash, cash);
    EXPECT_TRUE(played("sound/btn.mp3"));

    // The same point is tapped twice: the first tap is spent on the notice, the second starts the
    // spin.
    tap(kRollX, kRollY);
    EXPECT_FALSE(g->impossibleNotice->isVisible());
    EXPECT_EQ(me.state, stateTurnStart) << "the tap only took the notice away";

    tap(kRollX, kRollY);
    EXPECT_EQ(me.state, stateSpin);
    EXPECT_FALSE(g->spinArmed);
    EXPECT_TRUE(g->diceBase->isVisible());
    EXPECT_FALSE(g->turnPanel->isVisible());
}

TEST_F(TurnStartTaps, DuringTheTurnBannerRollDoesNothing)
{
    // Two turns handed over bring the human back with a fresh banner; ten frames later it is still
    // running.
    g->TurnOver();
    g->TurnOver();
    ASSERT_EQ(record.curPlayer, 0);
    h.step(10);
    ASSERT_GT(g->turnStartDelay, 0);
    tap(kRollX, kRollY);
    EXPECT_EQ(vantplayer[0].state, stateTurnStart);
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 70));
    tap(kRollX, kRollY);
    EXPECT_EQ(vantplayer[0].state, stateSpin);
}

TEST_F(TurnStartTaps, TheComputersTurnTakesNoTapButTheRouletteStillPresses)
{
    g->TurnOver();
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 70));
    g->aiTimer = -1;  // the test gives the computer's taps itself
    PlayerState& com = vantplayer[1];
    tap(kRollX, kRollY);
    EXPECT_EQ(com.state, stateTurnStart) << "the human's finger reaches no button";

    // The computer's own roll is the same point through the dispatcher.
    g->touchesActions(480, 294);
    ASSERT_EQ(com.state, stateSpin);
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    // A press reaches the roulette in the computer's turn too. In the human's turn the release
    // would then stop it; here the release is ignored, and only a point given to touchesActions
    // moves spinStep from 1 to 2.
    h.touch(engine::TouchPhase::Began, 480, 90);
    EXPECT_TRUE(g->diceBase1->isVisible());
    EXPECT_EQ(g->spinStep, 1);
    h.step();
    h.touch(engine::TouchPhase::Ended, 480, 90);
    EXPECT_EQ(g->spinStep, 1) << "the release is the computer's own stop tap";
    g->touchesActions(480, 90);
    EXPECT_EQ(g->spinStep, 2);
    EXPECT_FALSE(g->diceBase1->isVisible());
}

TEST_F(TurnStartTaps, TheRoulettePressesOnlyOnceTheSpinPanelHasSettled)
{
    tap(kRollX, kRollY);
    // 40 is the last value at which the roulette refuses a press. The refused tap spans a frame,
    // which takes the timer past 40, so the very same tap works the next time.
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer == 40; }, 200));
    tap(480, 90);
    EXPECT_FALSE(g->diceBase1->isVisible());
    EXPECT_EQ(g->spinStep, 0);
    EXPECT_EQ(vantplayer[0].state, stateSpin);

    h.backend().effects.clear();
    tap(480, 90);
    EXPECT_EQ(g->spinStep, 2) << "pressed at touch-began, stopped at touch-ended";
    EXPECT_TRUE(played("sound/spin.mp3"));
    EXPECT_TRUE(played("sound/card_get.mp3"));
    // The face is the last digit of the move, with 10 in place of 0: by this rule 13 shows 3 and
    // 20 shows 10. The picture's index is the move less one, since moves count from 1.
    const int face = record.spinCardMove % 10 == 0 ? 10 : record.spinCardMove % 10;
    EXPECT_EQ(g->spinFaceLabel->getString(), std::to_string(face));
    EXPECT_TRUE(g->spinFaceLabel->isVisible());
    EXPECT_TRUE(g->spinCardPic[0][record.spinCardMove - 1]->isVisible());
}

struct BackCase {
    const char* what;
    bool armed;
    bool jailed;
    int state;  // after the back tap
};

TEST_F(TurnStartTaps, BackTakesARollBackUnlessACardStartedTheSpin)
{
    const BackCase cases[] = {
        {"rolled", false, false, stateTurnStart},
        {"rolled in jail", false, true, stateJail},
        {"after a card", true, false, stateSpin},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState& me = vantplayer[0];
        me.jailed = c.jailed;
        me.state = stateTurnStart;
        // Called directly, so a spin started by a card needs no card played. armed forbids the way
        // back; jailed picks the panel the player returns to.
        g->enterSpin(c.armed);
        ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
        // Sixty points to the right misses the button, so the next tap's effect belongs to the
        // button and not to the whole screen.
        tap(kBackX + 60, kBackY);
        EXPECT_EQ(me.state, stateSpin) << "beside the back button";
        tap(kBackX, kBackY);
        EXPECT_EQ(me.state, c.state);
        if (c.state != stateSpin) {
            EXPECT_FALSE(g->diceBase->isVisible());
            EXPECT_FALSE(g->diceBase2->isVisible());
            EXPECT_EQ(g->turnPanel->isVisible(), c.state == stateTurnStart);
            EXPECT_EQ(g->jailPanel->isVisible(), c.state == stateJail);
        } else {
            EXPECT_TRUE(g->diceBase->isVisible());
        }
        g->setVantPlayturnFrame(false);
        g->diceBase->setVisible(false);
        g->diceBase2->setVisible(false);
        me.jailed = false;
    }
}

TEST_F(TurnStartTaps, ALuckyStopOffersTheRewardAndItsTwoTapsCloseIt)
{
    PlayerState& me = vantplayer[0];
    me.cardEffect[21] = 1;  // sure hit
    rollAndWaitForRoulette();
    tap(480, 90);
    ASSERT_TRUE(g->willpowerPanel->isVisible());
    ASSERT_EQ(g->outburstFlag, -1);
    // The drawn kind is random, so the total over all kinds is compared and not one count.
    const int held = [&] {
        int n = 0;
        for (int k : me.cardCount) n += k;
        return n;
    }();
    const int pending = g->pendingJewels;
    const int jewels = config.jewels;

    tap(100, 600);
    EXPECT_TRUE(played("sound/drawcards.wav"));
    int nowHeld = 0;
    for (int k : me.cardCount) nowHeld += k;
    const bool gotCard = nowHeld == held + 1;
    EXPECT_TRUE(gotCard || g->pendingJewels > pending);
    // landedOnHQ marks that the reward has been drawn, so the next tap closes the panel instead of
    // drawing again.
    EXPECT_TRUE(g->landedOnHQ);
    tap(100, 600);
    EXPECT_FALSE(g->willpowerPanel->isVisible());
    EXPECT_EQ(g->outburstFlag, 0);
    EXPECT_FALSE(g->landedOnHQ);
    EXPECT_EQ(config.jewels, jewels);
    for (engine::Sprite* c : g->cardPic) EXPECT_FALSE(c->isVisible());
    ASSERT_TRUE(stepUntil([&] { return me.state == stateMovePending; }, 600)) << "the spin goes on";
}

// Many rewards, each offered as a lucky stop leaves it: cards and jewels come about
// evenly, and jewels only ever wait for the next pass of the headquarters.
TEST_F(TurnStartTaps, RewardJewelsArePendingOnlyAndCardsAreCounted)
{
    PlayerState& me = vantplayer[0];
    me.state = stateSpin;
    int cards = 0, jewelDraws = 0;
    const int jewels = config.jewels;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Setting these three fields offers a reward without a spin: panel up, flag at -1, and
        // landedOnHQ false so that the next tap draws.
        g->willpowerPanel->setVisible(true);
        g->outburstFlag = -1;
        g->landedOnHQ = false;
        int before[kCardKinds];
        std::copy(std::begin(me.cardCount), std::end(me.cardCount), before);
        const int pending = g->pendingJewels;

        g->touchesActions(480, 320);
        // extra adds up the changes in every kind, and drawn keeps the kind that changed. With
        // extra at 1 it is a valid index; in a jewel draw it stays -1 and is not used.
        int drawn = -1, extra = 0;
        for (int k = 0; k < kCardKinds; ++k) {
            extra += me.cardCount[k] - before[k];
            if (me.cardCount[k] != before[k]) drawn = k;
        }
        if (extra == 1) {
            ++cards;
            EXPECT_EQ(g->pendingJewels, pending);
            EXPECT_TRUE(g->cardPic[drawn]->isVisible());
            // actionBlock holds the drawn card's kind here, not a block.
            EXPECT_EQ(g->actionBlock, drawn);
        } else {
            ++jewelDraws;
            EXPECT_EQ(extra, 0);
            const int gain = g->pendingJewels - pending;
            EXPECT_TRUE(gain == 1 || gain == 2) << gain;
            EXPECT_EQ(g->jewelGainLabel->getString(), std::to_string(gain));
            EXPECT_EQ(g->pendingJewelLabel->getString(), std::to_string(g->pendingJewels));
            EXPECT_TRUE(g->jewelBonusIcon->isVisible());
            EXPECT_EQ(g->outburstFlag, -2);
        }
        EXPECT_EQ(config.jewels, jewels);

        g->touchesActions(480, 320);
        EXPECT_FALSE(g->willpowerPanel->isVisible());
        EXPECT_FALSE(g->jewelGainLabel->isVisible());
        EXPECT_FALSE(g->jewelBonusFlash->isVisible());
        // The first rounds may draw only cards, and then there is nothing pending to show.
        if (g->pendingJewels > 0) {
            EXPECT_TRUE(g->jewelBonusIcon->isVisible()) << "the pending jewels stay on show";
            EXPECT_TRUE(g->pendingJewelLabel->isVisible());
        }
    }
    // About twenty of each are expected in forty draws. Asking for nine leaves room for an uneven
    // run and still fails if one sort hardly comes.
    EXPECT_GT(cards, 8);
    EXPECT_GT(jewelDraws, 8);
}

// The reward panel is served before the turn banner's wait and before the pause panel.
TEST_F(TurnStartTaps, TheRewardPanelComesBeforeTheBlockingTimers)
{
    g->willpowerPanel->setVisible(true);
    g->outburstFlag = -1;
    g->landedOnHQ = false;
    // This banner delay would hold a roll tap. No frame runs in this test, so it is still 30 at
    // the last tap too, and the panel closes in spite of it.
    g->turnStartDelay = 30;
    g->touchesActions(480, 320);
    EXPECT_TRUE(g->landedOnHQ) << "the first reward tap was taken";

    // The lucky draw's timer is checked before the reward, so the panel waits for it, though not
    // for the banner.
    g->luckyDrawTimer = 30;
    g->touchesActions(480, 320);
    EXPECT_TRUE(g->willpowerPanel->isVisible()) << "a lucky draw holds every tap";
    g->luckyDrawTimer = 0;
    g->touchesActions(480, 320);
    EXPECT_FALSE(g->willpowerPanel->isVisible());
}

}  // namespace
