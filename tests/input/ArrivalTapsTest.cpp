// Toll, empty lot, headquarters and salary taps, played with touches.
#include "state/Limits.h"
#include "tests/input/TapFixture.h"

namespace {

using ArrivalTaps = TapTest;

// Points that lie inside the pay, open and pass buttons. They share one x and differ in height, so
// the panel that is open decides what a tap means.
constexpr float kPayX = 480, kPayY = 344;
constexpr float kOpenX = 480, kOpenY = 399;
constexpr float kPassX = 480, kPassY = 294;

// What the store holds, the payer's bargain ability, and the toll that must leave the purse.
struct TollCase {
    int storeMoney;
    int statB;
    int toll;
};

// Each point of statB takes half a percent off the toll, up to 70 %, which is reached at 140. So
// 1000 G with 50 points costs 750 G, and with 200 or 900 points 300 G. The discount is cut to
// whole G before it is taken off: 333 - 16 = 317.
TEST_F(ArrivalTaps, TheTollTakesTheBargainDiscountAndDoublesTheStoreUpToItsCapacity)
{
    const TollCase cases[] = {
        {1000, 50, 750},  // a quarter off
        {1000, 0, 1000},
        {1000, 200, 300},  // the discount stops at 70 %
        {1000, 900, 300},
        {333, 10, 317},   // 333 x 0.05 = 16.65, truncated
        {1000, -40, 1000},  // an ability below zero never adds to the toll
        {7000, 0, 7000},  // doubling stops at the capacity
        {20000, 0, 20000},  // over its capacity (spin payouts): the cap takes nothing away
        {0, 0, 0},
    };
    for (const TollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storeMoney << " G, bargain " << c.statB);
        // The payment changes the store and the purses, so each case builds its board again.
        clearBoard();
        openStore(6, 1, 3, c.storeMoney);
        PlayerState& me = vantplayer[0];
        me.cash = 30000;
        me.statB = c.statB;
        vantplayer[1].cash = 500;
        arriveAt(6);
        ASSERT_EQ(me.state, stateEnemyStore);
        ASSERT_TRUE(g->enemyStorePanel->isVisible());
        // Drops the sounds of the arrival, so that the toll sound found below comes from the tap.
        h.backend().effects.clear();

        tap(kPayX, kPayY);
        EXPECT_EQ(me.cash, 30000 - c.toll);
        EXPECT_EQ(vantplayer[1].cash, 500) << "the owner collects from the store later";
        const int capacity = mapblock[6].capacity;
        // Makes sure that the 20000 G row really lies above the capacity; otherwise it would test
        // plain doubling.
        ASSERT_LT(capacity, 20000);
        // The doubled amount is cut to the capacity, but the result is not allowed below what was
        // there: 333 becomes 666, while 20000 stays 20000.
        EXPECT_EQ(mapblock[6].storeMoney, std::max(c.storeMoney, std::min(2 * c.storeMoney, capacity)));
        EXPECT_TRUE(g->loseMoneyPic->isVisible());
        EXPECT_EQ(g->loseMoneyLabel->getString(), "- " + std::to_string(c.toll) + " G");
        EXPECT_TRUE(g->tollBombFx[0].active);
        EXPECT_TRUE(played("sound/ef_toll.mp3"));
        EXPECT_EQ(record.curPlayer, 1);
        nextHumanTurn();
        // Switched off by hand, or the next case would find the effect of this one still active
        // and pass without a new one.
        g->tollBombFx[0].active = false;
    }
}

TEST_F(ArrivalTaps, ATollBeyondThePurseLeavesTheDebtToTheHandOver)
{
    openStore(6, 1, 3, 900);
    // A store of the player's own gives him something to sell, which is why the turn stays with
    // him after the toll.
    openStore(3, 0, 0, 1000);
    PlayerState& me = vantplayer[0];
    me.cash = 100;
    me.statB = 0;
    arriveAt(6);
    tap(kPayX, kPayY);
    // No discount applies, so 100 - 900 = -800: the toll is taken in full and the purse goes below
    // zero.
    EXPECT_EQ(me.cash, -800);
    EXPECT_EQ(record.curPlayer, 0) << "the player keeps the turn to sell";
    EXPECT_TRUE(g->forcedSaleNotice->isVisible());
}

TEST_F(ArrivalTaps, ATollAtTheMoneyCapNeitherOverflowsThePurseNorTheStore)
{
    openStore(6, 1, 3, kMoneyMax);
    PlayerState& me = vantplayer[0];
    me.cash = -kMoneyMax + 5;
    me.statB = 0;
    arriveAt(6);
    tap(kPayX, kPayY);
    // The purse starts 5 G above its lowest value, so the toll must stop there and not take the
    // full amount.
    EXPECT_EQ(me.cash, -kMoneyMax);
    EXPECT_EQ(mapblock[6].storeMoney, kMoneyMax) << "a store over its capacity keeps what it holds";
}

TEST_F(ArrivalTaps, TheTollTakesNoTapOutsidePayNorWhileConfirming)
{
    openStore(6, 1, 3, 500);
    PlayerState& me = vantplayer[0];
    const int cash = me.cash;
    arriveAt(6);
    tap(kPayX, 300);
    EXPECT_EQ(me.cash, cash);
    // A timer other than zero means a confirmation is running. The touch goes straight to the
    // match without a frame in between, because a frame update would act on the timer before the
    // tap is judged.
    record.confirmTimer = -5;
    g->touchesActions(480, 356);
    EXPECT_EQ(me.cash, cash);
    record.confirmTimer = 0;

    // A target the panel cannot name is refused, never read.
    record.targetBlock = kBlockCount;
    tap(kPayX, kPayY);
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    EXPECT_FALSE(g->tutorNote->isVisible()) << "no reason to give: the notice's own words";
    EXPECT_EQ(me.cash, cash);
    // The panel's state is unchanged, so the refused tap has not cost the player his turn.
    EXPECT_EQ(me.state, stateEnemyStore);
}

struct OpenCase {
    int cash;
    bool opens;
};

TEST_F(ArrivalTaps, OpeningAStoreCostsAHundredAndIsRefusedBelow)
{
    // 99 and 100 lie on the two sides of the price. The exact price is enough and may leave the
    // purse empty.
    for (const OpenCase& c : {OpenCase{99, false}, OpenCase{100, true}, OpenCase{5000, true}}) {
        SCOPED_TRACE(c.cash);
        clearBoard();
        PlayerState& me = vantplayer[0];
        me.cash = c.cash;
        arriveAt(5);
        ASSERT_EQ(me.state, stateEmptyLot);
        tap(kOpenX, kOpenY);
        if (!c.opens) {
            EXPECT_TRUE(g->impossibleNotice->isVisible());
            EXPECT_EQ(g->tutorNote->getString(), "A store costs 100 G: you have 99 G.");
            EXPECT_EQ(me.cash, c.cash);
            EXPECT_EQ(record.confirmTimer, 0);
            tap(kOpenX, kOpenY);
            EXPECT_FALSE(g->impossibleNotice->isVisible());
            EXPECT_EQ(me.cash, c.cash) << "the dismissing tap buys nothing";
            tap(kPassX, kPassY);
            EXPECT_EQ(record.curPlayer, 1);
            EXPECT_EQ(mapblock[5].kind, emptyLot);
        } else {
            // The price is paid at the tap, but the lot becomes a store when the turn is handed
            // over, so both moments are checked.
            EXPECT_EQ(me.cash, c.cash - 100);
            EXPECT_TRUE(floatTextShows("-100 G"));
            // The frame update has taken the confirmation; further taps wait for the hand-over.
            EXPECT_EQ(record.confirmTimer, -120);
            tap(kOpenX, kOpenY);
            tap(kPassX, kPassY);
            EXPECT_EQ(me.cash, c.cash - 100);
            EXPECT_EQ(record.curPlayer, 0);
            // 130 frames leave a little room beyond the 120 of the confirmation.
            ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 1; }, 130));
            EXPECT_EQ(mapblock[5].kind, store);
            EXPECT_EQ(mapblock[5].owner, 0);
        }
        nextHumanTurn();
    }
}

TEST_F(ArrivalTaps, TheComputersRollPointPassesAnEmptyLot)
{
    g->TurnOver();
    // The new turn starts with a delay; the computer's tap is tried once it has run out.
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 70));
    PlayerState& com = vantplayer[1];
    com.cash = 5000;
    arriveAt(5);
    ASSERT_EQ(com.state, stateEmptyLot);
    // This point presses roll at the start of a turn, but on an empty lot it falls on pass. The
    // computer therefore buys nothing, even with 5000 G in its purse.
    g->touchesActions(480, 294);
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_EQ(com.cash, 5000);
    EXPECT_EQ(mapblock[5].kind, emptyLot);
}

TEST_F(ArrivalTaps, TheHeadquartersOffersOneDrawThenAnyTapEndsTheTurn)
{
    struct DrawCase {
        float y;
        int lowest, highest;
    };
    // The button at 290 draws from the franchise cards, numbers 24 to 33, and the one at 392 from
    // the chance cards, 0 to 23.
    for (const DrawCase& c : {DrawCase{290, 24, 33}, DrawCase{392, 0, 23}}) {
        SCOPED_TRACE(c.y);
        PlayerState& me = vantplayer[0];
        int before[kCardKinds];
        std::copy(std::begin(me.cardCount), std::end(me.cardCount), before);
        arriveAt(0);
        // arriveAt alone leaves the headquarters as it is after the draw; this flag makes the draw
        // available.
        g->landedOnHQ = true;
        ASSERT_TRUE(g->hqPanel->isVisible());
        tap(480, 200);
        EXPECT_TRUE(g->landedOnHQ) << "no draw outside the two buttons";

        tap(480, c.y);
        // actionBlock holds the number of the drawn card, which is random, so the test checks its
        // range and then follows that card.
        const int k = g->actionBlock;
        ASSERT_GE(k, c.lowest);
        ASSERT_LE(k, c.highest);
        EXPECT_EQ(me.cardCount[k], before[k] + 1);
        EXPECT_TRUE(g->cardPic[k]->isVisible());
        EXPECT_FALSE(g->landedOnHQ);
        EXPECT_EQ(record.curPlayer, 0);

        tap(480, c.y);
        EXPECT_FALSE(g->cardPic[k]->isVisible());
        EXPECT_EQ(record.curPlayer, 1);
        int drawn = 0;
        // Summing over all kinds shows that the second tap, on the same button, did not draw
        // again.
        for (int j = 0; j < kCardKinds; ++j) drawn += me.cardCount[j] - before[j];
        EXPECT_EQ(drawn, 1);
        nextHumanTurn();
    }
}

TEST_F(ArrivalTaps, TwoSalaryTapsGiveOneCardAndOneSalaryLevel)
{
    PlayerState& me = vantplayer[0];
    placePiece(0, 28);
    // Forces a six. From block 28 the piece passes the headquarters at block 0 and ends on block
    // 2, so the salary panel opens in the middle of the move.
    me.cardEffect[diceCardFor(6)] = 1;
    rollAndWaitForRoulette();
    tap(480, 90);
    ASSERT_TRUE(stepUntil([&] { return g->salaryPanel->isVisible(); }, 600));
    ASSERT_FALSE(g->landedOnHQ);
    const int level = me.salaryLevel;
    int held = 0;
    for (int k : me.cardCount) held += k;

    tap(700, 100);
    int nowHeld = 0;
    for (int k : me.cardCount) nowHeld += k;
    EXPECT_EQ(nowHeld, held + 1) << "the card comes with the first tap";
    EXPECT_TRUE(g->cardPic[g->actionBlock]->isVisible());
    EXPECT_EQ(me.salaryLevel, level);
    EXPECT_TRUE(g->salaryPanel->isVisible());

    // The second tap closes the panel and raises the level without another card. The move that the
    // panel interrupted then runs on to its end.
    tap(700, 100);
    EXPECT_FALSE(g->salaryPanel->isVisible());
    EXPECT_FALSE(g->salaryLabel->isVisible());
    for (engine::Sprite* c : g->cardPic) EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(me.salaryLevel, level + 1);
    nowHeld = 0;
    for (int k : me.cardCount) nowHeld += k;
    EXPECT_EQ(nowHeld, held + 1);
    ASSERT_TRUE(stepUntil([&] { return me.position == 2; }, 10)) << "the move arrives";
    EXPECT_EQ(me.state, stateEmptyLot);
}

}  // namespace
