// Many frames of a match in progress allocate nothing: every node exists from the set-up
// on and texts go into reserved buffers. Allocations are counted by the test programs' global
// operator new (tests/harness/CountingNew.cpp), armed only for the measured stretch.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/harness/Autoplay.h"
#include "tests/harness/CountingNew.h"
#include "tests/turn/TurnFixture.h"

using alloccount::allocations;
using alloccount::counting;

namespace {

// The self-check allocates through pointers the optimiser cannot see through: a
// new-expression whose result is unused may legally be removed, and then checks nothing.
void* (*volatile newThroughPointer)(std::size_t) = static_cast<void* (*)(std::size_t)>(::operator new);
void (*volatile deleteThroughPointer)(void*) = static_cast<void (*)(void*)>(::operator delete);

class NoAllocation : public TurnTest {
protected:
    // The richest board: stores of every class on both sides.
    void SetUp() override { startStage(10, false); }
};

TEST_F(NoAllocation, RunningMatchAllocatesNothingAfterSetUp)
{
    record.goalCash = 1 << 30;  // the match must not end on the way
    vantplayer[0].cash = vantplayer[1].cash = 400;
    vantplayer[0].statA = 60;  // lucky stops now and then
    vantplayer[0].cardEffect[20] = 1;

    // Walked as a drawing host walks it: the drawing walk and its re-sorts allocate nothing either.
    h.backend().walkTree = true;
    Autoplay play(*g);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            play.act();
            h.step();
        }
    };
    frames(600);  // warm-up: every kind of step has run once
    play.seen = {};

    h.backend().recordEffects = false;
    allocations = 0;
    counting = true;
    frames(24000);
    counting = false;
    h.backend().recordEffects = true;
    const long during = allocations.load();

    // The counter itself counts.
    counting = true;
    deleteThroughPointer(newThroughPointer(sizeof(int)));
    counting = false;
    ASSERT_EQ(allocations.load(), during + 1);

    EXPECT_EQ(during, 0);
    EXPECT_FALSE(g->gameOverPic->isVisible());
    EXPECT_FALSE(g->epiloguePic->isVisible());
    EXPECT_GT(play.seen.turns, 20);
    EXPECT_GT(play.seen.humanStarts, 10) << "hand-overs to the human save the match";
    EXPECT_GT(play.seen.spins, 30);
    EXPECT_GT(play.seen.warps, 30);
    EXPECT_GT(play.seen.salaries, 2);
    EXPECT_GT(play.seen.openings, 5);
    EXPECT_GT(play.seen.forcedSales, 2);
}

// The taps that do not end the turn allocate nothing either: roll and back, a refusal
// and its dismissal, the pause panel with the give-up question.
TEST_F(NoAllocation, TapsOnTheTurnPanelAllocateNothing)
{
    for (int k = 0; k < kCardKinds; ++k) vantplayer[0].cardCount[k] = 0;
    const int taps[][2] = {{480, 294}, {40, 24},   {480, 399}, {480, 320}, {565, 172},
                           {480, 431}, {587, 283}, {480, 241}, {100, 100}};
    const auto round = [&] {
        for (const auto& t : taps) g->touchesActions(t[0], t[1]);
    };
    round();  // warm-up
    ASSERT_EQ(vantplayer[0].state, stateTurnStart);
    ASSERT_FALSE(g->pauseOpen);

    h.backend().recordEffects = false;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 200; ++i) round();
    counting = false;
    h.backend().recordEffects = true;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(vantplayer[0].state, stateTurnStart) << "every round leaves the turn panel as it found it";
    EXPECT_FALSE(g->pauseOpen);
    EXPECT_FALSE(g->impossibleNotice->isVisible());
}

TEST_F(NoAllocation, AJewelChamberDuelAllocatesNothing)
{
    // Won (the jewels are saved into the profile) and lost (the stake explodes).
    const int house[2][3] = {{2, 15, 29}, {6, 16, 23}};
    const int player[2][3] = {{6, 16, 23}, {2, 15, 29}};
    for (int outcome = 0; outcome < 2; ++outcome) {
        SCOPED_TRACE(outcome);
        record.curPlayer = 0;
        clearBoard();
        openStore(5, 0, 3, 2500);
        placePiece(0, 8);
        g->arrivingAction(8);
        ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 30; }, 100));
        Autoplay play(*g);
        const int jewels = config.jewels;
        h.backend().recordEffects = false;
        allocations = 0;
        counting = true;
        for (int f = 0; f < 800 && record.curPlayer == 0; ++f) {
            if (g->chamberStep == 8 && g->chamberTimer == 1) {
                std::copy(house[outcome], house[outcome] + 3, record.chamberCards);
                std::copy(player[outcome], player[outcome] + 3, record.chamberCards + 3);
            }
            play.act();
            h.step();
        }
        counting = false;
        h.backend().recordEffects = true;
        EXPECT_EQ(allocations.load(), 0);
        EXPECT_EQ(play.seen.duels, 1);
        EXPECT_EQ(record.curPlayer, 1) << "the duel was played to its end";
        EXPECT_EQ(mapblock[5].kind, outcome == 0 ? store : emptyLot);
        EXPECT_EQ(config.jewels > jewels, outcome == 0);
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

}  // namespace
