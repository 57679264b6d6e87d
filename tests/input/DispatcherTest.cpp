// The dispatcher's frame: the pause panel, the order of its tests, and taps that are no
// taps at all (off the screen, not numbers, a second finger, a release without a press).
#include <cmath>
#include <limits>

#include "persistence/SettingsFile.h"
#include "tests/input/TapFixture.h"

namespace {

using Dispatcher = TapTest;

constexpr float kPauseX = 565, kPauseY = 172;
constexpr float kRollX = 480, kRollY = 294;
constexpr float kResumeX = 480, kResumeY = 241;
constexpr float kGiveUpX = 480, kGiveUpY = 431;
constexpr float kYesX = 375, kYesY = 283;
constexpr float kNoX = 587, kNoY = 283;

TEST_F(Dispatcher, PauseOpensOverTheTurnPanelAndResumeBringsItBack)
{
    openStore(6, 1, 3, 500);
    tap(kPauseX, kPauseY);
    ASSERT_TRUE(g->pauseOpen);
    EXPECT_TRUE(g->pausePanel->isVisible());
    EXPECT_FALSE(g->turnPanel->isVisible());
    EXPECT_TRUE(g->infoLabel[0]->isVisible());
    EXPECT_TRUE(mapblock[6].infoPlate->isVisible()) << "the stores show their figures";
    EXPECT_EQ(g->pauseAnchorX, 480);
    EXPECT_EQ(g->pauseAnchorY, 320);

    // The same point is tapped again after the resume and rolls then, so it is the pause, not a
    // missed button, that stops this first tap.
    tap(kRollX, kRollY);
    EXPECT_TRUE(g->pauseOpen) << "the buttons under the panel are out of reach";
    EXPECT_EQ(vantplayer[0].state, stateTurnStart);

    tap(kResumeX, kResumeY);
    EXPECT_FALSE(g->pauseOpen);
    EXPECT_FALSE(g->pausePanel->isVisible());
    EXPECT_FALSE(g->infoLabel[0]->isVisible());
    EXPECT_TRUE(g->turnPanel->isVisible());
    tap(kRollX, kRollY);
    EXPECT_EQ(vantplayer[0].state, stateSpin);
}

TEST_F(Dispatcher, ThePausePanelsSpeedButtonCyclesThePaceAndKeepsIt)
{
    tap(kPauseX, kPauseY);
    ASSERT_TRUE(g->pauseOpen);
    EXPECT_EQ(g->speedLabel->getString(), "Speed x1");
    EXPECT_TRUE(g->speedLabel->isVisible());
    for (int expected : {2, 4, 1, 2}) {
        tap(640, 241);
        EXPECT_EQ(gameSpeed, expected);
        EXPECT_EQ(g->speedLabel->getString(), "Speed x" + std::to_string(expected));
        // Zero is no pace of the cycle, so the value checked below can only have come from the
        // file. Loading also puts the pace back, and the next tap steps on from it.
        gameSpeed = 0;
        ASSERT_TRUE(loadSettings()) << "kept in the settings file";
        EXPECT_EQ(gameSpeed, expected);
    }
    EXPECT_TRUE(g->pauseOpen) << "the panel stays up";
    tap(kResumeX, kResumeY);
    EXPECT_FALSE(g->speedLabel->isVisible());
    gameSpeed = 1;
}

TEST_F(Dispatcher, GivingUpAsksFirstThenShowsTheLossAndTheNextTapGoesToTheMenu)
{
    tap(kPauseX, kPauseY);
    tap(kGiveUpX, kGiveUpY);
    EXPECT_TRUE(g->quitPanel->isVisible());
    tap(kNoX, kNoY);
    EXPECT_FALSE(g->quitPanel->isVisible());
    EXPECT_TRUE(g->pauseOpen) << "no goes back to the pause panel";

    tap(kGiveUpX, kGiveUpY);
    // played() searches the whole list of effects, so it is emptied to leave only the sounds made
    // from here on.
    h.backend().effects.clear();
    tap(kResumeX, kResumeY);
    EXPECT_TRUE(g->pauseOpen) << "resume is not on the confirmation";
    tap(kYesX, kYesY);
    EXPECT_TRUE(played("sound/game_lose.mp3"));
    EXPECT_FALSE(g->pauseOpen);
    EXPECT_FALSE(g->pausePanel->isVisible());
    EXPECT_FALSE(g->quitPanel->isVisible());
    EXPECT_TRUE(g->gameOverPic->isVisible());
    EXPECT_EQ(g->resultReasonLabel->getString(), "You gave up the match.");
    EXPECT_FALSE(menuRunning());

    tap(100, 100);
    EXPECT_TRUE(menuRunning());
}

TEST_F(Dispatcher, AfterAnyTapWhilePausedTheCameraAnchorsAtTheCentre)
{
    tap(kPauseX, kPauseY);
    // Opening the panel has already set the anchor, so it is spoiled here; only the tap at 20, 20
    // can bring 480, 320 back.
    g->pauseAnchorX = g->pauseAnchorY = 0;
    tap(20, 20);
    EXPECT_TRUE(g->pauseOpen);
    EXPECT_EQ(g->pauseAnchorX, 480);
    EXPECT_EQ(g->pauseAnchorY, 320);
}

struct PauseRefusal {
    const char* what;
    // Puts one obstacle in the way. It may change the match it is given or the shared state
    // outside it, such as record or tutorialOn, so the loop clears both kinds after each case.
    std::function<void(GameVantoria&)> setUp;
};

TEST_F(Dispatcher, ThePauseButtonIsRefusedInEachOfItsFiveCases)
{
    // Pointers to members let one loop raise these nine flags one at a time and later clear them
    // all. Together they count as one of the five cases, though each gets its own entry: four
    // entries below and nine flags make thirteen rounds.
    bool GameVantoria::*modes[] = {&GameVantoria::teleportMode,   &GameVantoria::upgradeMode,
                                   &GameVantoria::salesCutMode,   &GameVantoria::openMode,
                                   &GameVantoria::tripleMode,     &GameVantoria::salesBoostMode,
                                   &GameVantoria::drawPeopleDone, &GameVantoria::foodPoisonMode,
                                   &GameVantoria::franchiseMode};
    std::vector<PauseRefusal> cases = {
        {"tutorial", [](GameVantoria&) { tutorialOn = true, tutorTurn = 2; }},
        {"spin panel up", [](GameVantoria& v) { v.diceBase->setVisible(true); }},
        {"no state panel", [](GameVantoria& v) { v.setVantPlayturnFrame(false); }},
        {"computer's turn", [](GameVantoria&) { record.curPlayer = 1; }},
    };
    // mode is captured by value, because the loop variable is gone by the time setUp is called.
    for (auto mode : modes) cases.push_back({"card action", [mode](GameVantoria& v) { v.*mode = true; }});

    for (const PauseRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*g);
        // The computer's taps come as points; the human's finger would not even reach the
        // dispatcher in the computer's turn.
        if (record.curPlayer == 1) g->touchesActions(565, 172);
        else tap(kPauseX, kPauseY);
        EXPECT_FALSE(g->pauseOpen);
        EXPECT_FALSE(g->pausePanel->isVisible());

        // Every obstacle is cleared, whichever case ran, so each round starts with the pause
        // button free. The tap that follows proves it: without that check, a leftover obstacle
        // could make the next refusal pass for the wrong reason.
        tutorialOn = false;
        record.curPlayer = 0;
        for (auto mode : modes) g->*mode = false;
        g->diceBase->setVisible(false);
        g->setVantPlayturnFrame(true);
        tap(kPauseX, kPauseY);
        ASSERT_TRUE(g->pauseOpen) << "open again once the case is gone";
        tap(kResumeX, kResumeY);
    }
}

TEST_F(Dispatcher, NoticesAndTimersComeFirstInTheirOrder)
{
    PlayerState& me = vantplayer[0];
    // Both notices up: the refusal goes first, then the forced sale.
    g->impossibleNotice->setVisible(true);
    g->forcedSaleNotice->setVisible(true);
    tap(kRollX, kRollY);
    EXPECT_FALSE(g->impossibleNotice->isVisible());
    EXPECT_TRUE(g->forcedSaleNotice->isVisible());
    EXPECT_EQ(g->forcedSaleTimer, 0);
    g->forcedSaleBlock = -1;
    // Sent as bare touches with no frame run afterwards, so the timer is still at its full 60 when
    // it is read.
    h.touch(engine::TouchPhase::Began, 700, 600);
    h.touch(engine::TouchPhase::Ended, 700, 600);
    EXPECT_FALSE(g->forcedSaleNotice->isVisible());
    EXPECT_EQ(g->forcedSaleTimer, 60);
    EXPECT_EQ(me.state, stateTurnStart);

    // The sale holds every tap, the salary panel included.
    g->salaryPanel->setVisible(true);
    // This is the roll button's point, given straight to the dispatcher. landedOnHQ tells whether
    // the salary panel took the tap: it stays false while forcedSaleTimer is above zero.
    g->touchesActions(480, 294);
    EXPECT_FALSE(g->landedOnHQ);
    EXPECT_EQ(me.state, stateTurnStart);
    g->forcedSaleTimer = 0;

    // The salary panel takes a tap on the roll button as its own.
    g->touchesActions(480, 294);
    EXPECT_TRUE(g->landedOnHQ);
    EXPECT_EQ(me.state, stateTurnStart);
}

TEST_F(Dispatcher, TapsOffTheScreenOrWithoutANumberOrAPressDoNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The notice is the detector: a tap that gets through hides it, so it stays visible only if
    // the bad taps were dropped.
    g->impossibleNotice->setVisible(true);
    // 961 and 641 are just past the far edges. NaN compares false with every number, so a test
    // such as x < 0 or x > 960 lets it through, and 1e30 is finite but too large for an int.
    const float points[][2] = {{-1, 320}, {961, 320}, {480, -1}, {480, 641}, {nan, 320}, {480, nan},
                               {inf, 320}, {-inf, 320}, {480, inf}, {1e30f, 1e30f}, {-1e30f, 320}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        tap(p[0], p[1]);
        EXPECT_TRUE(g->impossibleNotice->isVisible());
        // These calls skip the touch layer: the dispatcher has to refuse points off the screen by
        // itself.
        g->touchesActions(-5, 320);
        g->touchesActions(480, 100000);
        EXPECT_TRUE(g->impossibleNotice->isVisible());
    }

    // A release that was never pressed.
    h.touch(engine::TouchPhase::Ended, 480, 320);
    h.touch(engine::TouchPhase::Cancelled, 480, 320);
    EXPECT_TRUE(g->impossibleNotice->isVisible());

    // A second finger while the first is down is not followed.
    engine::Director& d = engine::Director::getInstance();
    d.dispatchTouch(engine::TouchPhase::Began, 0, 10, 600);
    // This point would hide the notice if it were followed, as the tap at 480, 320 does further
    // down; only the finger's number keeps it out.
    d.dispatchTouch(engine::TouchPhase::Began, 1, 480, 320);
    d.dispatchTouch(engine::TouchPhase::Ended, 1, 480, 320);
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    d.dispatchTouch(engine::TouchPhase::Ended, 0, 10, 600);
    EXPECT_FALSE(g->impossibleNotice->isVisible()) << "the first finger's tap counts";

    // A cancelled finger frees the screen for the next one.
    g->impossibleNotice->setVisible(true);
    d.dispatchTouch(engine::TouchPhase::Began, 3, 10, 600);
    d.dispatchTouch(engine::TouchPhase::Cancelled, 3, 10, 600);
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    tap(480, 320);
    EXPECT_FALSE(g->impossibleNotice->isVisible());
    EXPECT_EQ(vantplayer[0].state, stateTurnStart);

    // A finger whose release was lost on the way begins again and is followed afresh.
    tap(480, 294);
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    d.dispatchTouch(engine::TouchPhase::Began, 0, 10, 600);
    // Number 0 begins twice with no release between. If the first press still held the screen,
    // this one would be dropped and diceBase1 would stay hidden.
    d.dispatchTouch(engine::TouchPhase::Began, 0, 480, 90);
    EXPECT_TRUE(g->diceBase1->isVisible()) << "the new press reaches the roulette";
}

// The edges of the screen are still on it.
TEST_F(Dispatcher, TheScreensOwnEdgesAreOnIt)
{
    // Both ends of each range count, 0 to 960 and 0 to 640, while -1, 961 and 641 do not. The
    // notice is raised for each corner, since a tap that counts hides it.
    for (const auto& p : {std::pair<float, float>{0, 0}, {960, 640}, {0, 640}, {960, 0}}) {
        g->impossibleNotice->setVisible(true);
        tap(p.first, p.second);
        EXPECT_FALSE(g->impossibleNotice->isVisible());
    }
}

}  // namespace
