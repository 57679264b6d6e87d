// Many frames of a match in progress allocate nothing: every node exists from the set-up
// on and texts go into reserved buffers. Global operator new is replaced here by a
// counting one, armed only for the measured stretch.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/harness/Autoplay.h"
#include "tests/turn/TurnFixture.h"

// GCC cannot see that the replaced new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n)
{
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n)
{
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

}  // namespace
