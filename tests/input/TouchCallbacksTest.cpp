// The match screen's touch callbacks: the start picture, the end pictures back to the
// menu, the own-store slider drag and the jewel-chamber roulette press.
#include "tests/input/TapFixture.h"

namespace {

using TouchCallbacks = TapTest;
using engine::TouchPhase;

TEST_F(TouchCallbacks, TheStartTapTakesThePrologueAwayShowsTheFiguresAndPressesNothing)
{
    MenuScene::startMatch(2, false);
    h.step();
    // The new scene takes over on the frame just stepped, so g is fetched again; the pointer from
    // the fixture would still mean the earlier match.
    g = h.layer<GameVantoria>();
    ASSERT_TRUE(g->prologuePic->isVisible());
    // The turn banner runs out under the picture, so at the tap only the picture stands between
    // the finger and the roll button.
    h.step(70);
    ASSERT_EQ(g->turnStartDelay, 0);
    for (engine::Label* l : g->cashLabel) l->setVisible(false);

    tap(480, 294);
    EXPECT_FALSE(g->prologuePic->isVisible());
    EXPECT_EQ(vantplayer[0].state, stateTurnStart) << "the tap on the picture is not a roll";
    EXPECT_TRUE(g->turnMarker[0]->isVisible());
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(g->cashLabel[p]->isVisible());
        EXPECT_EQ(g->cashLabel[p]->getString(), std::to_string(vantplayer[p].cash));
        EXPECT_TRUE(g->profitLabel[p]->isVisible());
    }
    EXPECT_EQ(g->profitLabel[0]->getString(), std::to_string(g->bizProfit0));
    EXPECT_EQ(g->profitLabel[1]->getString(), std::to_string(g->bizProfit1));
    EXPECT_TRUE(played("sound/btn.mp3"));
}

TEST_F(TouchCallbacks, ATapOnTheWinOrTheLossPictureStopsTheMatchAndOpensTheMenu)
{
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        startStage(1);
        (won ? g->epiloguePic : g->gameOverPic)->setVisible(true);
        // Bare touches run no frame, so the pending scene can be seen before h.step() changes to
        // it. The point is the roll button's, which must not answer through the picture.
        h.touch(TouchPhase::Began, 480, 294);
        h.touch(TouchPhase::Ended, 480, 294);
        EXPECT_EQ(vantplayer[0].state, stateTurnStart);
        EXPECT_TRUE(engine::Director::getInstance().hasPendingScene());
        h.step();
        EXPECT_TRUE(menuRunning());
    }
}

struct DragCase {
    const char* what;
    int storeMoney;
    int cash;
    float x;
    // Positive takes money out of the store into the purse, negative puts it in.
    int delta;  // fundDelta after the move
    float knobX;
};

TEST_F(TouchCallbacks, TheSliderMovesMoneyBetweenStoreAndPurseWithinWhatEachCanTake)
{
    // The figures follow limit * offset / 101, cut to a whole number, where the offset is the
    // finger's distance from 480, at most 101. At 430 that is 1000 * 50 / 101 = 495, and the knob
    // stands 495 * 101 / 1000 = 49 points to the left, at 431. The limit out is the store's money;
    // the limit in is the smaller of the purse and the room up to 10000, so 9800 leaves 200. A
    // limit of 9 or 0 moves nothing.
    const DragCase cases[] = {
        {"all out, past the strip", 1000, 500, 300, 1000, 379},
        {"part out", 1000, 500, 430, 495, 431},
        {"the whole purse in", 1000, 500, 700, -500, 581},
        {"part of the purse in", 1000, 500, 530, -247, 529},
        {"the middle", 1000, 500, 480, 0, 480},
        {"fills the store", 9800, 5000, 700, -200, 581},
        {"part of the free room", 9800, 5000, 531, -100, 530},
        {"a full store takes nothing", 10000, 5000, 700, 0, 480},
        {"too little in the store to take", 9, 500, 300, 0, 480},
        {"too little in the purse to put", 1000, 9, 700, 0, 480},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        openStore(6, 0, 3, c.storeMoney);
        PlayerState& me = vantplayer[0];
        me.cash = c.cash;
        me.state = stateTurnStart;
        arriveAt(6);
        ASSERT_EQ(me.state, stateOwnStore);
        ASSERT_EQ(g->fundBase, c.storeMoney);

        h.touch(TouchPhase::Began, 480, 376);
        ASSERT_TRUE(g->fundDragging);
        h.touch(TouchPhase::Moved, c.x, 376);
        EXPECT_EQ(g->fundDelta, c.delta);
        EXPECT_FLOAT_EQ(g->fundKnob->getPositionX(), c.knobX);
        EXPECT_FLOAT_EQ(g->fundKnob->getPositionY(), 377);
        if (c.delta != 0) {
            // The two labels preview the result and keep the sum: 495 taken out with 1000 in the
            // store and 500 in the purse shows 505 and 995.
            EXPECT_EQ(g->fundStoreLabel->getString(), std::to_string(c.storeMoney - c.delta));
            EXPECT_EQ(g->fundCashLabel->getString(), std::to_string(c.cash + c.delta));
        }
        EXPECT_EQ(mapblock[6].storeMoney, c.storeMoney) << "nothing moves before OK";
        EXPECT_EQ(me.cash, c.cash);
        // Far off the strip the drag keeps going.
        h.touch(TouchPhase::Moved, 480, 600);
        EXPECT_EQ(g->fundDelta, 0);
        h.touch(TouchPhase::Cancelled, 480, 600);
        g->fundDragging = false;
        g->setVantPlayturnFrame(false);
    }
}

TEST_F(TouchCallbacks, TheSliderIsGrabbedOnlyOnItsStripOnTheOwnStorePanel)
{
    openStore(6, 0, 3, 1000);
    arriveAt(6);
    struct Grab {
        const char* what;
        float x, y;
        int confirmTimer, delay;
        bool grabs;
    };
    // 381 grabs and 380 does not, so the left edge itself is outside. The last two points are good
    // ones and fail only through their timers.
    const Grab grabs[] = {
        {"on the strip", 381, 357, 0, 0, true},
        {"on its left edge", 380, 376, 0, 0, false},
        {"above it", 480, 396, 0, 0, false},
        {"while confirming", 480, 376, 5, 0, false},
        {"during the turn banner", 480, 376, 0, 30, false},
    };
    for (const Grab& c : grabs) {
        SCOPED_TRACE(c.what);
        record.confirmTimer = c.confirmTimer;
        g->turnStartDelay = c.delay;
        g->fundDragging = false;
        h.touch(TouchPhase::Began, c.x, c.y);
        EXPECT_EQ(g->fundDragging, c.grabs);
        // 300 is left of the strip, so a held slider takes out the whole 1000, and one that was
        // not grabbed leaves fundDelta at 0.
        h.touch(TouchPhase::Moved, 300, c.y);
        EXPECT_EQ(g->fundDelta, c.grabs ? 1000 : 0);
        h.touch(TouchPhase::Cancelled, 300, c.y);
        g->fundDelta = 0;
    }
    record.confirmTimer = 0;
    g->turnStartDelay = 0;
}

TEST_F(TouchCallbacks, TheJewelChamberRoulettePressesAtItsOwnStep)
{
    PlayerState& me = vantplayer[0];
    for (int st : {stateJewelChamber, stateEventBlock}) {
        SCOPED_TRACE(st);
        me.state = st;
        // Step 5 is one too early; step 6 takes the press, which moves the step on to 7. Each
        // press ends in a cancel, which frees the finger without a release that could stop the
        // roulette.
        g->chamberStep = 5;
        h.touch(TouchPhase::Began, 480, 90);
        EXPECT_FALSE(g->diceBase1->isVisible());
        h.touch(TouchPhase::Cancelled, 480, 90);
        g->chamberStep = 6;
        h.touch(TouchPhase::Began, 480, 131);
        EXPECT_FALSE(g->diceBase1->isVisible()) << "above the roulette";
        h.touch(TouchPhase::Cancelled, 480, 131);
        h.backend().effects.clear();
        h.touch(TouchPhase::Began, 480, 90);
        EXPECT_TRUE(g->diceBase1->isVisible());
        EXPECT_EQ(g->chamberStep, 7);
        EXPECT_TRUE(played("sound/spin.mp3"));
        h.touch(TouchPhase::Cancelled, 480, 90);
        g->diceBase1->setVisible(false);
    }
}

}  // namespace
