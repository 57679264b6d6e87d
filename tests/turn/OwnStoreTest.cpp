/*
 * Checks the money panel a player gets on an own store, and the bonus panels of the store levels
 * 10 and 12 to 15, by tapping and dragging at screen points as a player would. A move is only
 * pending at first: fundDelta holds it, positive for money out of the store and negative for money
 * into it, while the labels show the outcome. OK then books it into storeMoney and cash and
 * normally ends the turn. Rounds that follow an OK therefore wait out the turn banner, take
 * curPlayer back to 0 and clear the board before they arrive again.
 */
#include <algorithm>
#include <string>

#include "tests/turn/TurnFixture.h"

namespace {

// Searches everything the backend has recorded, not just the last sound. A test that asks about
// one tap has to clear the effects right before it, or an earlier click would answer for it.
bool played(GameHarness& h, const char* sound)
{
    const auto& e = h.backend().effects;
    return std::find(e.begin(), e.end(), sound) != e.end();
}

// Buttons of the own-store panel.
constexpr float kTakeX = 417, kPutX = 547, kStepY = 320;
constexpr float kOkX = 480, kOkY = 240;

class OwnStore : public TurnTest {
protected:
    // The block used unless a test names another. clearBoard empties it between rounds, so each
    // arrival has to open the store again.
    static constexpr int kStore = 5;

    // The human arrives on an own store of the level holding `money`, with `cash` in the purse.
    void arriveOnStore(int level, int money, int cash, int block = kStore)
    {
        // The store and the purse come before the arrival, because arrivingAction picks the
        // player's state from what stands on the block and the panel opens on the amounts it finds
        // there.
        openStore(block, 0, level, money);
        vantplayer[0].cash = cash;
        placePiece(0, block);
        g->arrivingAction(block);
    }

    void tap(float x, float y) { h.tap(x, y); }

    // A finger put on the slider strip, moved to x, lifted at (endX, endY).
    void drag(float x, float endX = 480, float endY = 377)
    {
        // The finger goes down at 480, where the knob rests while nothing is moved. By default it
        // is also lifted there, so a drag to 200 that still takes everything shows that the last
        // move counts and not the place of the lift.
        h.touch(engine::TouchPhase::Began, 480, 377);
        h.step();
        h.touch(engine::TouchPhase::Moved, x, 377);
        h.step();
        h.touch(engine::TouchPhase::Ended, endX, endY);
        h.step();
    }

    // The rising texts started so far, as "kind:text".
    std::vector<std::string> banners() const
    {
        // Slots keep their text after use, so only active ones count. Tests that compare the whole
        // list switch all slots off first, otherwise texts from the arrival or an earlier round
        // would be in it.
        std::vector<std::string> out;
        for (const FloatTextSlot& t : g->floatText)
            if (t.active) out.push_back(std::to_string(t.kind) + ":" + t.text->getString());
        return out;
    }

    float knobX() const { return g->fundKnob->getPositionX(); }
};

TEST_F(OwnStore, TakeAndPutMoveTenAtATimeWithinTheirLimits)
{
    // With 25 in the store two takes leave 5, and a third would need 10 from those 5, so it has to
    // be ignored without a click.
    arriveOnStore(3, 25, 500);
    ASSERT_EQ(vantplayer[0].state, stateOwnStore);
    ASSERT_TRUE(g->ownStorePanel->isVisible());
    EXPECT_EQ(g->fundBase, 25);
    h.backend().effects.clear();

    tap(kTakeX, kStepY);
    tap(kTakeX, kStepY);
    EXPECT_EQ(g->fundDelta, 20);
    EXPECT_EQ(g->fundStoreLabel->getString(), "5");
    EXPECT_EQ(g->fundCashLabel->getString(), "520");
    EXPECT_TRUE(played(h, "sound/btn.mp3"));
    h.backend().effects.clear();
    tap(kTakeX, kStepY);
    EXPECT_EQ(g->fundDelta, 20) << "fewer than 10 would be left in the store";
    EXPECT_FALSE(played(h, "sound/btn.mp3"));
    // The labels already read 5 and 520 here, yet the board and the purse keep 25 and 500: the
    // panel works on the pending amount alone.
    EXPECT_EQ(mapblock[kStore].storeMoney, 25) << "nothing moves before OK";
    EXPECT_EQ(vantplayer[0].cash, 500);

    tap(kPutX, kStepY);
    EXPECT_EQ(g->fundDelta, 10) << "put undoes a take";

    // Taps on the panel edges miss.
    tap(370, kStepY);
    // This point is 20 below the middle of the put button, so the button has to end before that.
    tap(kPutX, 340);
    EXPECT_EQ(g->fundDelta, 10);
}

TEST_F(OwnStore, PutIsIgnoredInEachOfItsThreeCases)
{
    // A negative money stands for that much below the capacity. In the last row 25 are free: two
    // puts use 20, the third would need 30, so the third and fourth change nothing and fundDelta
    // stays at -20. In the row before it the purse of 25 allows two puts and keeps 5.
    struct {
        const char* what;
        int money, cash;
        int puts;        // taps on put
        int delta;       // fundDelta after them
    } const cases[] = {
        {"less than 10 cash", 100, 9, 1, 0},
        {"less than 10 of free room", -5, 500, 1, 0},  // money: capacity - 5
        {"the purse would drop below 10", 100, 25, 3, -20},
        {"free room used up by earlier puts", -25, 500, 4, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record.curPlayer = 0;
        clearBoard();
        // Opened empty just to learn the capacity of level 3, which the negative rows need.
        // arriveOnStore opens it again with the real amount.
        openStore(kStore, 0, 3, 0);
        const int money = c.money < 0 ? mapblock[kStore].capacity + c.money : c.money;
        arriveOnStore(3, money, c.cash);
        for (int i = 0; i < c.puts; ++i) tap(kPutX, kStepY);
        EXPECT_EQ(g->fundDelta, c.delta);
    }
}

TEST_F(OwnStore, OkMovesTheMoneyShowsTheAmountAndEndsTheTurn)
{
    // Money and cash add up to 800 in each row, before and after OK: what leaves one side arrives
    // on the other. The banner tells it from the purse's side, so putting 30 in reads -30.
    struct {
        const char* what;
        int takes, puts;
        int money, cash;  // after OK
        const char* banner;
    } const cases[] = {
        {"nothing moved", 0, 0, 300, 500, nullptr},
        {"put 30 in", 0, 3, 330, 470, "2:-30 G"},
        {"took 20 out", 2, 0, 280, 520, "1:+20 G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record.curPlayer = 0;
        clearBoard();
        arriveOnStore(3, 300, 500);
        // Drops the texts of the previous round, since the list of banners is compared as a whole
        // below.
        for (FloatTextSlot& t : g->floatText) t.active = false;
        for (int i = 0; i < c.takes; ++i) tap(kTakeX, kStepY);
        for (int i = 0; i < c.puts; ++i) tap(kPutX, kStepY);
        h.backend().effects.clear();
        tap(kOkX, kOkY);
        EXPECT_EQ(mapblock[kStore].storeMoney, c.money);
        EXPECT_EQ(vantplayer[0].cash, c.cash);
        // A null banner asks for no text at all: OK with nothing moved must not announce an amount
        // of 0.
        const std::vector<std::string> shown = banners();
        if (c.banner) EXPECT_EQ(shown, std::vector<std::string>{c.banner});
        else EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(played(h, "sound/btn.mp3"));
        EXPECT_EQ(record.curPlayer, 1) << "the turn ends";
        // The next round arrives again at once, so the banner of the turn just handed over has to
        // run out first.
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

TEST_F(OwnStore, TheKnobShowsTheShareMovedOfItsRange)
{
    // Store 1000 of a larger capacity; the purse decides the put range when it is the smaller.
    struct {
        // The knob runs 101 to each side of 480, scaled by what that side can move and cut to
        // whole units. Half of 1000 taken gives 101 * 500 / 1000 = 50, so 480 - 50 = 430. Putting
        // 100 of a purse of 500 gives 101 * 100 / 500 = 20, so 480 + 20 = 500.
        const char* what;
        int cash, money, delta;
        float x;
    } const cases[] = {
        {"nothing moved", 500, 1000, 0, 480},
        {"half taken", 500, 1000, 500, 430},
        {"all taken", 500, 1000, 1000, 379},
        {"all the purse put in", 500, 1000, -500, 581},
        {"a fifth of the purse", 500, 1000, -100, 500},
        {"the store filled up", 1000000, -1, 0, 581},  // delta: money - capacity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record.curPlayer = 0;
        clearBoard();
        openStore(kStore, 0, 3, 0);
        const int k = mapblock[kStore].capacity;
        // The last row, marked by -1, starts half full. Its free room is then far below the purse
        // of 1000000, so the room sets the put range and filling it moves the knob fully right.
        const int money = c.money < 0 ? k / 2 : c.money;
        // Above 2000 the free room beside 1000 stored money is larger than the purse of 500, which
        // the rows scaled by the purse depend on.
        ASSERT_GT(k, 2000);
        arriveOnStore(3, money, c.cash);
        // Written directly to reach amounts no single tap gives, so the knob and the labels have
        // to be refreshed by hand.
        g->fundDelta = c.money < 0 ? money - k : c.delta;
        g->refreshFundSlider();
        EXPECT_FLOAT_EQ(knobX(), c.x);
        EXPECT_FLOAT_EQ(g->fundKnob->getPositionY(), 377);
        EXPECT_EQ(g->fundStoreLabel->getString(), std::to_string(money - g->fundDelta));
        EXPECT_EQ(g->fundCashLabel->getString(), std::to_string(c.cash + g->fundDelta));
    }
}

TEST_F(OwnStore, DraggingFullyLeftTakesAllAndFullyRightPutsInWhatFits)
{
    // The drags to 200 and 700 go far past the knob's ends at 379 and 581, so they check the
    // clamping too. Fully right puts in the smaller of purse and free room: 500 of 500 in one row,
    // 120 of 5000 in the other.
    struct {
        const char* what;
        int money, cash;  // money < 0: that much below capacity
        float x;
        int delta;  // < -1000000: minus the free room
    } const cases[] = {
        {"fully left", 370, 500, 200, 370},
        {"fully right, the purse is smaller", 300, 500, 700, -500},
        {"fully right, the free room is smaller", -120, 5000, 700, -120},
        {"back to the middle", 300, 500, 480, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record.curPlayer = 0;
        clearBoard();
        openStore(kStore, 0, 3, 0);
        const int k = mapblock[kStore].capacity;
        const int money = c.money < 0 ? k + c.money : c.money;
        arriveOnStore(3, money, c.cash);
        // Under the track: what each end moves, and what has moved.
        EXPECT_EQ(g->fundRangeLabel[0]->getString(), "take " + std::to_string(money));
        // The same minimum that limits the drag, so the words under the track promise exactly what
        // its end moves.
        EXPECT_EQ(g->fundRangeLabel[1]->getString(), "put " + std::to_string(std::min(c.cash, k - money)));
        EXPECT_EQ(g->fundMovedLabel->getString(), "0");
        EXPECT_TRUE(g->fundRangeLabel[1]->isVisible() && g->fundMovedLabel->isVisible());
        drag(c.x);
        EXPECT_EQ(g->fundDelta, c.delta);
        // The direction is told by the word and not by a sign: a fundDelta of -120 reads "120 in".
        EXPECT_EQ(g->fundMovedLabel->getString(), c.delta > 0   ? std::to_string(c.delta) + " out"
                                                  : c.delta < 0 ? std::to_string(-c.delta) + " in"
                                                                : "0");
        EXPECT_FALSE(g->fundDragging) << "the release settles the drag";
        EXPECT_EQ(g->fundStoreLabel->getString(), std::to_string(money - c.delta));
        EXPECT_EQ(g->fundCashLabel->getString(), std::to_string(c.cash + c.delta));
        EXPECT_FLOAT_EQ(knobX(), c.delta > 0 ? 379 : c.delta < 0 ? 581 : 480);
        // OK books what the labels showed after the drag, even an amount that taps of ten could
        // not reach.
        tap(kOkX, kOkY);
        EXPECT_EQ(mapblock[kStore].storeMoney, money - c.delta);
        EXPECT_EQ(vantplayer[0].cash, c.cash + c.delta);
        EXPECT_FALSE(g->fundMovedLabel->isVisible()) << "the words go with the panel";
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

TEST_F(OwnStore, ADragThatEndsOnOkDoesNotPressOk)
{
    arriveOnStore(3, 300, 500);
    // The finger is lifted right on the OK button. The touch began on the slider and stays with
    // it, so the lift merely ends the drag and the 300 remain pending.
    drag(200, kOkX, kOkY);
    EXPECT_FALSE(g->fundDragging);
    EXPECT_EQ(g->fundDelta, 300);
    EXPECT_FLOAT_EQ(knobX(), 379);
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_EQ(mapblock[kStore].storeMoney, 300);
    // The next tap on OK does press it.
    tap(kOkX, kOkY);
    EXPECT_EQ(mapblock[kStore].storeMoney, 0);
    EXPECT_EQ(vantplayer[0].cash, 800);
    EXPECT_EQ(record.curPlayer, 1);
}

TEST_F(OwnStore, TapsWaitForAConfirmation)
{
    arriveOnStore(3, 300, 500);
    // Any tap on the panel has to wait while a confirmation is running, since the turn is already
    // being decided.
    record.confirmTimer = 5;
    tap(kTakeX, kStepY);
    tap(kOkX, kOkY);
    EXPECT_EQ(g->fundDelta, 0);
    EXPECT_EQ(record.curPlayer, 0);
    // Set by hand to stand for a drag in progress. The lift of the next tap would normally settle
    // it, so the flag staying true shows that the touch was dropped before that step.
    g->fundDragging = true;
    tap(kOkX, kOkY);
    EXPECT_TRUE(g->fundDragging) << "not even a drag is settled";
}

TEST_F(OwnStore, AStoreOffTheBoardIsRefusedAndTheTurnCanStillEnd)
{
    arriveOnStore(3, 300, 500);
    // One below the first block, one past the last and one far outside. The block number is an
    // index into the board, so take and put have to refuse it before they read a store.
    for (int bad : {-1, kBlockCount, 1000}) {
        SCOPED_TRACE(bad);
        record.targetBlock = bad;
        tap(kTakeX, kStepY);
        EXPECT_TRUE(g->impossibleNotice->isVisible());
        // The notice must be gone before the put is tried, or its being visible afterwards would
        // prove nothing.
        tap(480, 600);  // takes the notice away
        tap(kPutX, kStepY);
        EXPECT_TRUE(g->impossibleNotice->isVisible());
        tap(480, 600);
        EXPECT_EQ(g->fundDelta, 0);
    }
    // targetBlock is still 1000 here. OK has to get by without a valid store and end the turn, or
    // the player would be stuck on the panel.
    tap(kOkX, kOkY);
    EXPECT_EQ(vantplayer[0].cash, 500);
    EXPECT_EQ(mapblock[kStore].storeMoney, 300);
    EXPECT_EQ(record.curPlayer, 1);
}

TEST_F(OwnStore, TheBuffetStoreShowsItsPanelInsteadOfEndingTheTurn)
{
    // Level 15 is the one whose bonus comes after the money panel: OK books the ten taken and then
    // opens the bonus panel, and the turn stays with the player.
    arriveOnStore(15, 300, 500);
    ASSERT_EQ(vantplayer[0].state, stateOwnStore);
    tap(kTakeX, kStepY);
    tap(kOkX, kOkY);
    EXPECT_EQ(vantplayer[0].cash, 510);
    EXPECT_TRUE(g->storeBonusPanel[4]->isVisible());
    EXPECT_EQ(record.curPlayer, 0);
    // The turn goes on after this OK, so a pending amount left standing could be booked a second
    // time.
    EXPECT_EQ(g->fundDelta, 0) << "the money moved once";
}

TEST_F(OwnStore, TheTutorialLessonAsksToLeaveAHundred)
{
    fixedSeed = 1234;
    MenuScene::startMatch(1, true);
    h.step();
    // startMatch sets up a new match, so the fixture's pointer has to be fetched again before
    // anything goes through g.
    g = h.layer<GameVantoria>();
    ASSERT_TRUE(tutorialOn);
    h.tap(480, 320);
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    clearBoard();
    // Jumps straight to the lesson about the store's money. The picture that belongs to it is
    // shown by hand below, since the steps leading up to it were not played.
    tutorTurn = 16;
    arriveOnStore(3, 150, 500);
    g->tutorPic[11]->setVisible(true);
    // Six takes leave 150 - 60 = 90, which is 10 short of the required 100. The single put further
    // down makes it exactly 100, and that is enough.
    for (int i = 0; i < 6; ++i) tap(kTakeX, kStepY);
    h.backend().effects.clear();
    tap(kOkX, kOkY);
    EXPECT_EQ(tutorTurn, 16) << "90 left: the tap is refused";
    EXPECT_TRUE(g->impossibleNotice->isVisible());
    EXPECT_EQ(g->tutorNote->getString(), "The store must keep at least 100 G: put in 10 G more.");
    EXPECT_EQ(mapblock[kStore].storeMoney, 150) << "nothing moved";
    EXPECT_EQ(record.curPlayer, 0);
    // The refusal keeps the pending 60, so after this tap one put is all the lesson still needs.
    tap(480, 320);  // the notice away
    EXPECT_FALSE(g->tutorNote->isVisible());
    tap(kPutX, kStepY);
    tap(kOkX, kOkY);
    EXPECT_EQ(tutorTurn, 17);
    EXPECT_FALSE(g->tutorPic[11]->isVisible());
    EXPECT_EQ(mapblock[kStore].storeMoney, 100);
}

// ---- store bonus panels -------------------------------------------------------------

using StoreBonus = OwnStore;

TEST_F(StoreBonus, SandchickDrawsACardThenGoesBackToTheStore)
{
    arriveOnStore(10, 300, 500);
    ASSERT_TRUE(g->storeBonusPanel[0]->isVisible());
    // Kept for all kinds, so the end of the test can show that one card came in and no other count
    // changed.
    int held[kCardKinds];
    std::copy(vantplayer[0].cardCount, vantplayer[0].cardCount + kCardKinds, held);
    h.backend().effects.clear();

    tap(480, 320);
    // After a draw actionBlock holds a card kind and not a block, hence the check against
    // kCardKinds before it is used as an index.
    const int drawn = g->actionBlock;
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, kCardKinds);
    EXPECT_EQ(vantplayer[0].cardCount[drawn], held[drawn] + 1);
    EXPECT_TRUE(g->cardPic[drawn]->isVisible());
    EXPECT_TRUE(g->storeBonusPanel[0]->isVisible());
    EXPECT_TRUE(played(h, "sound/drawcards.wav"));
    EXPECT_NE(vantplayer[0].state, stateOwnStore);

    // The first tap draws and shows the card, the second puts it away and opens the money panel.
    // The second must not draw again.
    tap(480, 320);
    EXPECT_FALSE(g->storeBonusPanel[0]->isVisible());
    EXPECT_FALSE(g->cardPic[drawn]->isVisible());
    EXPECT_FALSE(g->landedOnHQ);
    EXPECT_EQ(vantplayer[0].state, stateOwnStore);
    EXPECT_TRUE(g->ownStorePanel->isVisible());
    for (int k = 0; k < kCardKinds; ++k) EXPECT_EQ(vantplayer[0].cardCount[k], held[k] + (k == drawn));
}

TEST_F(StoreBonus, SteakAndSaladbarMoveATenthOfCash)
{
    // A tenth is cut to whole numbers: 1234 gives 123, 999 gives 99 and 5 gives 0, which is still
    // announced. The saladbar takes its 99 from the opponent without paying them to the player,
    // whose 300 stay.
    struct {
        const char* what;
        int level;
        int mine, theirs;            // cash before
        int mineAfter, theirsAfter;  // cash after
        const char* banner;
    } const cases[] = {
        {"steak on 1234", 12, 1234, 800, 1357, 800, "1:+123 G"},
        {"steak on 5", 12, 5, 800, 5, 800, "1:+0 G"},
        {"saladbar on 999", 13, 300, 999, 300, 900, "5:Franchise: -99 G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record.curPlayer = 0;
        clearBoard();
        vantplayer[1].cash = c.theirs;
        arriveOnStore(c.level, 300, c.mine);
        for (FloatTextSlot& t : g->floatText) t.active = false;
        // Holds from level 12 on, so 12 is panel 1 and 13 is panel 2. Level 10 uses panel 0 and
        // does not fit this formula.
        const int panel = c.level - 11;
        ASSERT_TRUE(g->storeBonusPanel[panel]->isVisible());
        tap(480, 320);
        EXPECT_EQ(vantplayer[0].cash, c.mineAfter);
        EXPECT_EQ(vantplayer[1].cash, c.theirsAfter);
        EXPECT_EQ(banners(), std::vector<std::string>{c.banner});
        EXPECT_FALSE(g->storeBonusPanel[panel]->isVisible());
        EXPECT_EQ(vantplayer[0].state, stateOwnStore);
        EXPECT_EQ(g->fundCashLabel->getString(), std::to_string(c.mineAfter)) << "the panel opens on the new cash";
    }
}

TEST_F(StoreBonus, FamilyrestoFillsOwnStoresUpToCapacityOnly)
{
    openStore(3, 0, 2, 0);
    const int k3 = mapblock[3].capacity;
    // Only 40 are free, so the bonus of 100 has to stop at the capacity.
    mapblock[3].storeMoney = k3 - 40;
    openStore(7, 0, 0, 10);
    openStore(9, 0, 1, 0);
    mapblock[9].storeMoney = mapblock[9].capacity + 50;  // spin bonuses may pass capacity
    openStore(11, 1, 0, 10);
    arriveOnStore(14, 300, 500);
    ASSERT_TRUE(g->storeBonusPanel[3]->isVisible());
    const int k5 = mapblock[kStore].capacity;
    const int over9 = mapblock[9].storeMoney;
    h.backend().effects.clear();

    tap(480, 320);
    EXPECT_EQ(mapblock[3].storeMoney, k3);
    EXPECT_EQ(mapblock[7].storeMoney, 110);
    EXPECT_EQ(mapblock[kStore].storeMoney, std::min(400, k5));
    // Simply cutting money + 100 to the capacity would cost this store the 50 it holds above it.
    EXPECT_EQ(mapblock[9].storeMoney, over9) << "a bonus never takes money away";
    EXPECT_EQ(mapblock[11].storeMoney, 10) << "the opponent's store";
    EXPECT_TRUE(played(h, "sound/money_big.mp3"));
    EXPECT_EQ(vantplayer[0].state, stateOwnStore);
}

TEST_F(StoreBonus, BuffetWithNowhereToGoEndsTheTurn)
{
    // The buffet itself is no destination, and there is no other own store.
    arriveOnStore(15, 300, 500);
    tap(kOkX, kOkY);
    ASSERT_TRUE(g->storeBonusPanel[4]->isVisible());
    // With an own store elsewhere this tap would start the choice on the map. Without one there
    // would be nothing to confirm there, so the turn has to end right away.
    tap(480, 320);
    EXPECT_FALSE(g->storeBonusPanel[4]->isVisible());
    EXPECT_FALSE(g->teleportMode);
    EXPECT_FALSE(g->mapCursor->isVisible());
    EXPECT_EQ(record.curPlayer, 1);
}

TEST_F(StoreBonus, ABonusTapDuringTheTurnBannerStillApplies)
{
    arriveOnStore(12, 300, 1234);
    // The banner holds the timers but not this tap: a tenth of 1234 is paid as usual, giving 1357.
    g->turnStartDelay = 30;
    tap(480, 320);
    EXPECT_EQ(vantplayer[0].cash, 1357);
    EXPECT_FALSE(g->storeBonusPanel[1]->isVisible());
}

TEST_F(StoreBonus, BuffetTeleportsToAnOwnStoreChosenOnTheMap)
{
    // The own stores are 5, 9 and 20, and the buffet stands on 5, so 9 and 20 remain to choose
    // from.
    openStore(9, 0, 3, 100);
    openStore(20, 0, 0, 100);
    openStore(12, 1, 0, 100);  // the opponent's store is no destination
    arriveOnStore(15, 300, 500);
    tap(kOkX, kOkY);
    h.backend().effects.clear();
    tap(480, 320);
    EXPECT_FALSE(g->storeBonusPanel[4]->isVisible());
    ASSERT_TRUE(g->teleportMode);
    EXPECT_EQ(g->actionBlock, 9) << "the first own store other than the buffet";
    EXPECT_TRUE(g->mapCursor->isVisible());
    EXPECT_TRUE(g->mapControl->isVisible());
    EXPECT_FALSE(g->ownStorePanel->isVisible());
    EXPECT_TRUE(played(h, "sound/btn.mp3"));

    // Next and previous walk the own stores below the buffet's level, round the board.
    const struct {
        float x;
        int block;
    } walk[] = {{600, 20}, {600, 9}, {350, 20}, {350, 9}, {600, 20}};
    // With two destinations both directions alternate: next from 20 skips the buffet on 5 and
    // comes back to 9, previous from 9 wraps round to 20. The walk ends on 20, which the confirm
    // below relies on.
    for (const auto& w : walk) {
        tap(w.x, 320);
        EXPECT_EQ(g->actionBlock, w.block);
    }
    EXPECT_FLOAT_EQ(g->mapCursor->getPositionX(), mapblock[20].posX);
    EXPECT_FLOAT_EQ(g->mapCursor->getPositionY(), mapblock[20].posY + 30);
    tap(480, 200);  // off the bar
    EXPECT_EQ(g->moveDelay, 0);

    tap(480, 320);
    EXPECT_EQ(g->moveDest, 20);
    EXPECT_GE(g->moveDelay, 57);
    EXPECT_FALSE(g->mapCursor->isVisible());
    // Both the choice and the confirm are tried again while the warp runs. If either got through,
    // the piece would head for a block other than the one confirmed.
    tap(600, 320);
    tap(480, 320);
    EXPECT_EQ(g->moveDest, 20) << "a second confirm during the warp changes nothing";

    ASSERT_TRUE(stepUntil([&] { return g->moveDelay == 0; }, 100));
    EXPECT_EQ(vantplayer[0].position, 20);
    EXPECT_EQ(vantplayer[0].state, stateOwnStore);
    // The money panel works on targetBlock, so it has to follow the piece or taps would move the
    // money of the store left behind.
    EXPECT_EQ(record.targetBlock, 20);
    EXPECT_FALSE(g->teleportMode);
    EXPECT_EQ(record.curPlayer, 0) << "the turn goes on at the new store";
    EXPECT_TRUE(g->ownStorePanel->isVisible());
}

}  // namespace
