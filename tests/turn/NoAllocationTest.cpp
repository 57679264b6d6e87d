// Many frames of a match in progress allocate nothing: every node exists from the set-up
// on and texts go into reserved buffers. Global operator new is replaced here by a
// counting one, armed only for the measured stretch.
#include <atomic>
#include <cstdlib>
#include <new>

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

// Plays both sides, standing in for the taps the dispatcher and the computer will give.
class Autoplay {
public:
    Autoplay(GameHarness& h, GameVantoria* g) : h_(h), g_(g) {}

    struct Seen {
        int turns = 0, spins = 0, warps = 0, salaries = 0, openings = 0, forcedSales = 0, humanStarts = 0;
    };
    Seen seen;

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            act();
            h_.step();
        }
    }

private:
    void endTurn()
    {
        const int before = record.curPlayer;
        g_->TurnOver();
        if (record.curPlayer != before) {
            ++seen.turns;
            if (record.curPlayer == 0) ++seen.humanStarts;
        }
    }

    int moneyInStores(int p)
    {
        int sum = 0;
        for (const BlockState& b : mapblock)
            if (b.kind == store && b.owner == p) sum += b.storeMoney;
        return sum;
    }

    void act()
    {
        GameVantoria& g = *g_;
        if (g.turnStartDelay > 0 || g.gameOverPic->isVisible() || g.epiloguePic->isVisible()) return;
        PlayerState& p = vantplayer[record.curPlayer];
        if (g.forcedSaleNotice->isVisible()) {
            g.forcedSaleNotice->setVisible(false);
            g.forcedSaleTimer = 60;
            ++seen.forcedSales;
            return;
        }
        if (g.forcedSaleTimer > 0) return;
        if (g.salaryPanel->isVisible()) {
            g.salaryPanel->setVisible(false);
            ++seen.salaries;
            return;
        }
        if (g.willpowerPanel->isVisible()) {
            g.willpowerPanel->setVisible(false);
            g.outburstFlag = 0;
            return;
        }
        for (engine::Sprite* n : g.storeBonusPanel) {
            if (!n->isVisible()) continue;
            n->setVisible(false);
            p.state = stateOwnStore;
            return;
        }
        if (g.moveDelay > 0) {
            if (g.moveDelay == 40) ++seen.warps;
            return;
        }
        switch (p.state) {
        case stateTurnStart:
            g.enterSpin(false);
            ++seen.spins;
            held_ = 0;
            break;
        case stateSpin:
            if ((g.spinStep == 0 && g.spinTimer > 40) || g.spinStep == 4) g.pressSpinRoulette(480, 90);
            else if ((g.spinStep == 1 || g.spinStep == 5) && ++held_ > 9) g.releaseSpinRoulette();
            break;
        case stateEmptyLot:
            if (record.confirmTimer != 0) break;
            if (p.cash >= 100) {
                p.cash -= 100;
                record.confirmTimer = 1;
                ++seen.openings;
            } else {
                endTurn();
            }
            break;
        case stateEnemyStore: {
            // The toll may leave an owner of stores a little in debt, which a forced sale
            // settles; nobody goes bankrupt, so the match runs on.
            const int toll = mapblock[record.targetBlock].storeMoney;
            const int stores = moneyInStores(record.curPlayer);
            const int most = p.cash + (stores > 300 ? 300 : (stores > 0 ? stores - 1 : 0));
            p.cash -= toll < most ? toll : most;
            endTurn();
            break;
        }
        case stateJewelChamber:
        case stateEventBlock:
            if (g.actionTimer == 30) endTurn();
            break;
        case stateJail:
            p.jailed = false;
            endTurn();
            break;
        case stateOwnStore:
        case stateHeadquarters:
            endTurn();
            break;
        default:
            break;
        }
    }

    GameHarness& h_;
    GameVantoria* g_;
    int held_ = 0;
};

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

    Autoplay play(h, g);
    play.frames(600);  // warm-up: every kind of step has run once
    play.seen = {};

    h.backend().recordEffects = false;
    allocations = 0;
    counting = true;
    play.frames(24000);
    counting = false;
    h.backend().recordEffects = true;
    const long during = allocations.load();

    // The counter itself counts.
    counting = true;
    delete new int(1);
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
