/*
 * Checks the three-card spin of a turn: how a hand is ranked, how cards are drawn without repeats,
 * how presses and stops drive the roulette, and how profit is paid out. The hand test calls static
 * functions, while the others run on TurnTest, which leaves an empty board at the human's turn.
 * They share match state through record, vantplayer and mapblock, and advance it with h.step or
 * stepUntil. The payout tests skip the roulette by setting cards, spinStep and spinTimer by hand,
 * so these must be in place before the first step.
 */
#include <set>
#include <vector>

#include "state/Limits.h"
#include "tests/turn/TurnFixture.h"

namespace {

// Cards run from 1 to 40. The last digit is the rank, with 0 read as ten, and each run of ten
// numbers is one suit, so 28, 9 and 40 are an 8, a 9 and a 10 of three suits.
struct HandCase {
    int move, left, right;
    int hand;
    const char* what;
};

TEST(SpinHand, HandsOfThreeCards)
{
    const HandCase cases[] = {
        {1, 13, 25, 0, "nothing"},
        {4, 14, 29, 1, "pair"},
        {7, 17, 3, 2, "pair of sevens"},
        {7, 17, 27, 5, "three sevens are three of a kind, not a pair of sevens"},
        {3, 13, 33, 5, "three of a kind"},
        {1, 5, 9, 3, "flush"},
        {1, 12, 23, 4, "straight 1-2-3"},
        {28, 9, 40, 4, "straight 8-9-10"},
        {9, 20, 31, 0, "9-10-1 does not wrap into a straight"},
        {9, 10, 1, 3, "9-10-1 of one suit is only a flush"},
        {12, 11, 13, 6, "straight flush"},
        {10, 20, 40, 5, "three tens"},
    };
    for (const HandCase& c : cases)
        EXPECT_EQ(GameVantoria::spinHand(c.move, c.left, c.right), c.hand) << c.what;

    // Indexed by the hand code of the table above. Codes 2 and 3, the pair of sevens and the
    // flush, share 1.5, so a payout alone cannot tell them apart.
    const float multipliers[7] = {0, 0.5f, 1.5f, 1.5f, 2, 7, 9};
    for (int hand = 0; hand <= 6; ++hand) EXPECT_FLOAT_EQ(GameVantoria::spinHandMultiplier(hand), multipliers[hand]);
    // Codes just outside 0..6 on both sides must pay nothing.
    EXPECT_FLOAT_EQ(GameVantoria::spinHandMultiplier(-1), 0);
    EXPECT_FLOAT_EQ(GameVantoria::spinHandMultiplier(7), 0);
}

using SpinDraws = TurnTest;

TEST_F(SpinDraws, PointedNeedleGivesItsFaceAndCardsInUseAreSkipped)
{
    // Two neighbouring needles share a face and the ring starts at 9, so the face is (p / 2 + 8) %
    // 10 + 1: needle 4 gives (2 + 8) % 10 + 1 = 1.
    const int faceOfNeedle[20] = {9, 9, 10, 10, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    // Zero marks a slot without a card, so no card is excluded from the draws yet.
    record.spinCardMove = record.spinCardLeft = record.spinCardRight = 0;
    for (int p = 0; p < 20; ++p) {
        // One needle alone may show, because the argument -1 makes the draw take its face from the
        // visible needle.
        for (engine::Sprite* n : g->needlePic) n->setVisible(false);
        g->needlePic[p]->setVisible(true);
        // Only the face is fixed by the needle. Several draws give different suits a chance to
        // appear, and each must keep the face.
        for (int draw = 0; draw < 8; ++draw) {
            const int c = g->getFixedSpincard(-1);
            ASSERT_GE(c, 1);
            ASSERT_LE(c, 40);
            EXPECT_EQ((c % 10 == 0 ? 10 : c % 10), faceOfNeedle[p]) << "needle " << p;
        }
    }

    // Three of the four fives are on the table: only the fourth is left.
    record.spinCardMove = 5, record.spinCardLeft = 25, record.spinCardRight = 35;
    for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(g->getFixedSpincard(5), 15);

    // A face outside 1..10 never yields the non-card 0.
    record.spinCardMove = record.spinCardLeft = record.spinCardRight = 0;
    // Face 0 has to come out as a ten, that is 10, 20, 30 or 40.
    for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(g->getFixedSpincard(0) % 10, 0);
    // Needed besides the loop, since 0 % 10 is 0 too and would pass there.
    EXPECT_GT(g->getFixedSpincard(0), 0);
}

TEST_F(SpinDraws, RandomCardNeverRepeatsACardOnTheTable)
{
    // The taken cards sit at both ends of the range, so plain bounds of 3 and 39 are enough to
    // show that none of them is drawn.
    record.spinCardMove = 1, record.spinCardLeft = 2, record.spinCardRight = 40;
    std::set<int> seen;
    // An even spread gives each of the 37 free cards about 54 draws, so a card absent from the set
    // points to a draw that cannot reach it.
    for (int i = 0; i < 2000; ++i) {
        const int c = g->getRandomSpincard();
        ASSERT_GE(c, 3);
        ASSERT_LE(c, 39);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 37u) << "every free card can come";
}

TEST_F(SpinDraws, DrawDiceNumShowsOnlyTheDealtCards)
{
    // Card c is picture c - 1 of its row, so 12, 7 and 40 show indexes 11, 6 and 39.
    g->drawDiceNum(12, 7, 40);
    EXPECT_EQ(visibleIndex(g->spinCardPic[0], 40), 11);
    EXPECT_EQ(visibleIndex(g->spinCardPic[1], 40), 6);
    EXPECT_EQ(visibleIndex(g->spinCardPic[2], 40), 39);
    // Zeros must also hide what the previous call showed; visibleIndex returns -1 only when the
    // whole row is hidden.
    g->drawDiceNum(0, 0, 0);
    for (auto& row : g->spinCardPic) EXPECT_EQ(visibleIndex(row, 40), -1);
    g->drawDiceNum(41, -3, 0);  // no such cards: nothing to show
    for (auto& row : g->spinCardPic) EXPECT_EQ(visibleIndex(row, 40), -1);
}

using SpinRoll = TurnTest;

TEST_F(SpinRoll, PanelSlidesInAndRouletteOnlyTakesAPressAfterFortyFrames)
{
    g->enterSpin(false);
    EXPECT_EQ(current().state, stateSpin);
    EXPECT_TRUE(g->diceBase->isVisible());
    // The panel starts 640 above its resting place at 282 and must have arrived within 35 frames.
    EXPECT_FLOAT_EQ(g->diceBase->getPositionY(), 922);
    h.step(35);
    EXPECT_FLOAT_EQ(g->diceBase->getPositionY(), 282);
    EXPECT_TRUE(g->diceBase2->isVisible());

    // stepUntil tests before it steps, so it halts on exactly 40, the last frame that refuses a
    // press. The single step below then reaches the first frame that takes one.
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer == 40; }, 20));
    EXPECT_FALSE(g->pressSpinRoulette(480, 90));
    EXPECT_FALSE(g->diceBase1->isVisible());
    h.step();
    // Tried only after the timer has opened, so the refusal can come from the position alone.
    EXPECT_FALSE(g->pressSpinRoulette(480, 131)) << "outside the roulette";
    EXPECT_TRUE(g->pressSpinRoulette(480, 90));
    EXPECT_TRUE(g->diceBase1->isVisible());
    EXPECT_EQ(g->spinStep, 1);

    // While turning, exactly one needle shows and it advances every other frame.
    const int before = g->needleIndex;
    h.step(20);
    // Adding 20 before the remainder handles the wrap past the last needle: from 15 to 5 gives (5
    // - 15 + 20) % 20 = 10.
    EXPECT_EQ((g->needleIndex - before + 20) % 20, 10);
    int needles = 0;
    for (engine::Sprite* n : g->needlePic) needles += n->isVisible();
    EXPECT_EQ(needles, 1);
    EXPECT_FALSE(g->spinArrow->isVisible());
}

TEST_F(SpinRoll, FaceTenMovesTenBlocksAndShowsTen)
{
    PlayerState& me = vantplayer[0];
    // diceCardFor(10) is 19, the slot that forces a ten. Tens are the special case here, as their
    // card number ends in 0 while the move must be 10 blocks.
    me.cardEffect[diceCardFor(10)] = 1;
    roll();
    spinAndWaitForMove();
    EXPECT_EQ(record.spinCardMove % 10, 0);
    EXPECT_EQ(g->spinFaceLabel->getString(), "10");
    EXPECT_EQ(me.cardEffect[diceCardFor(10)], 0) << "the dice card is used up";
    EXPECT_NE(record.spinCardLeft, 0);
    EXPECT_NE(record.spinCardRight, 0);
    ASSERT_TRUE(stepUntil([&] { return g->moveDelay > 0; }, 40));
    EXPECT_EQ(me.moveTarget, 10);
    EXPECT_EQ(g->moveDest, 10);
}

TEST_F(SpinRoll, TwoArmedDiceCardsTheLaterDecidesAndBothAreUsed)
{
    PlayerState& me = vantplayer[0];
    me.cardEffect[diceCardFor(2)] = 1;
    // Slots 1 and 17 are armed together. The higher slot wins with face 8, and the losing one is
    // cleared as well rather than kept for a later turn.
    me.cardEffect[diceCardFor(8)] = 1;
    roll();
    spinAndWaitForMove();
    EXPECT_EQ(record.spinCardMove % 10, 8);
    EXPECT_EQ(me.cardEffect[diceCardFor(2)], 0);
    EXPECT_EQ(me.cardEffect[diceCardFor(8)], 0);
}

TEST_F(SpinRoll, SureHitGivesThePointedRankAndHoldsTheMatchForTheReward)
{
    PlayerState& me = vantplayer[0];
    me.cardEffect[21] = 1;
    roll();
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    ASSERT_TRUE(g->pressSpinRoulette(480, 90));
    // Lets the needle travel before the stop, so the rank is compared with wherever it has got to.
    h.step(5);
    // Read before the release, while the needle that decides the card is still the one on show.
    int pointed = -1;
    for (int p = 0; p < 20; ++p)
        if (g->needlePic[p]->isVisible()) pointed = p;
    ASSERT_GE(pointed, 0);
    const int faceOfNeedle[20] = {9, 9, 10, 10, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    ASSERT_TRUE(g->releaseSpinRoulette());
    EXPECT_EQ(record.spinCardMove % 10 == 0 ? 10 : record.spinCardMove % 10, faceOfNeedle[pointed]);
    EXPECT_EQ(me.cardEffect[21], 0);
    EXPECT_TRUE(g->willpowerPanel->isVisible());
    EXPECT_EQ(g->outburstFlag, -1);

    const int timer = g->spinTimer;
    // The timer must stand still for as long as the reward panel is open; the taps that follow let
    // the spin go on.
    h.step(30);
    EXPECT_EQ(g->spinTimer, timer) << "the spin waits for the reward choice";
    // The reward's two taps close the panel.
    h.tap(480, 320);
    h.tap(480, 320);
    EXPECT_FALSE(g->willpowerPanel->isVisible());
    ASSERT_TRUE(stepUntil([&] { return me.state == stateMovePending; }, 600));
}

TEST_F(SpinRoll, ThirdCardCardSpinsAgainForTheHumanButNeverForTheComputer)
{
    PlayerState& me = vantplayer[0];
    me.cardEffect[20] = 1;
    roll();
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    ASSERT_TRUE(g->pressSpinRoulette(480, 90));
    h.step(2);
    ASSERT_TRUE(g->releaseSpinRoulette());
    // Step 4 is the pause before the extra spin. The right card is still 0 there, as the second
    // stop is what deals it.
    ASSERT_TRUE(stepUntil([&] { return g->spinStep == 4; }, 300));
    EXPECT_EQ(record.spinCardRight, 0);
    h.step(40);
    EXPECT_EQ(g->spinStep, 4) << "waits for the second press";
    ASSERT_TRUE(g->pressSpinRoulette(480, 90));
    EXPECT_EQ(g->spinStep, 5);
    h.step(7);
    int pointed = -1;
    for (int p = 0; p < 20; ++p)
        if (g->needlePic[p]->isVisible()) pointed = p;
    ASSERT_TRUE(g->releaseSpinRoulette());
    const int faceOfNeedle[20] = {9, 9, 10, 10, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    EXPECT_EQ(record.spinCardRight % 10 == 0 ? 10 : record.spinCardRight % 10, faceOfNeedle[pointed])
        << "the armed card makes the stop a sure hit";
    EXPECT_EQ(me.cardEffect[20], 0);
    EXPECT_FALSE(g->willpowerPanel->isVisible()) << "no banner on the second stop";
    ASSERT_TRUE(stepUntil([&] { return me.state == stateMovePending; }, 600));

    // The computer holding the same cards gets neither the sure hit nor the third spin.
    g->TurnOver();
    ASSERT_EQ(record.curPlayer, 1);
    // The new turn has a start delay, which must run out before the computer can roll.
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    PlayerState& com = vantplayer[1];
    com.cardEffect[20] = 1;
    // Slot 21 would open the reward panel for the human. For the computer it must stay armed and
    // the panel hidden.
    com.cardEffect[21] = 1;
    g->aiTimer = -1;  // the test presses the computer's roulette itself
    roll();
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    g->onTouchBegan(480, 90);
    ASSERT_TRUE(g->diceBase1->isVisible());
    h.step(2);
    g->touchesActions(480, 90);  // the computer's stop
    EXPECT_FALSE(g->willpowerPanel->isVisible());
    EXPECT_EQ(com.cardEffect[21], 1);
    bool sawThirdSpin = false;
    // The step is sampled on every frame, before the end condition returns, because a look at the
    // final state would miss a step 4 that had come and gone.
    ASSERT_TRUE(stepUntil([&] {
        sawThirdSpin = sawThirdSpin || g->spinStep == 4;
        return com.state == stateMovePending;
    }, 600));
    EXPECT_FALSE(sawThirdSpin);
    EXPECT_NE(record.spinCardRight, 0);
}

// ---- the payout ----------------------------------------------------------------

struct StoreAt {
    int block, level;
};

// One payout scenario: the cards, the human's stores and statC going in, and the text, cash, store
// money and kind of effect expected out. storeGain runs parallel to stores.
struct PayoutCase {
    const char* what;
    int cards[3];
    std::vector<StoreAt> stores;
    int statC;
    const char* profitText;  // the profit number shown
    int cashGain;
    std::vector<int> storeGain;  // per store, in the order above
    bool bigEffect;
};

using SpinPayout = TurnTest;

TEST_F(SpinPayout, ProfitTimesTheHandIsPaidIntoCashAndEveryOwnStore)
{
    // Business profit: 6 per ordinary store, 10 per level 6..7, 20 per level 14..15, plus 2 x statC.
    const PayoutCase cases[] = {
        // P = 6 + 6 + 10 + 2*5 = 32; three of a kind x7: shown 32 + 224 = 256.
        {"three sevens with stores", {7, 17, 27}, {{3, 0}, {5, 0}, {9, 6}}, 5, "256", 256, {48, 48, 80}, true},
        // P = 20 + 2*1 = 22; pair x0.5: shown int(22 + 11) = 33, cash 22 + 11, bonus int(0.5*20)+20.
        {"pair with a franchise store", {4, 14, 29}, {{12, 14}}, 1, "33", 33, {30}, false},
        // P = 6 + 2*2 = 10; no hand: cash + 10, the store gets its plain income.
        {"no hand", {1, 13, 25}, {{2, 0}}, 2, "10", 10, {6}, false},
        // No store: no profit at all, shown as "--", and no block is touched.
        {"no stores", {7, 17, 27}, {}, 40, "--", 0, {}, true},
    };
    for (const PayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one match, so stores left by the previous case would add to this one's
        // profit.
        clearBoard();
        const int otherStore = 20;
        openStore(otherStore, 1, 0, 300);  // the rival's store gets nothing
        std::vector<int> before;
        for (const StoreAt& s : c.stores) {
            openStore(s.block, 0, s.level, 100);
            before.push_back(mapblock[s.block].storeMoney);
        }
        PlayerState& me = vantplayer[0];
        me.statC = c.statC;
        me.state = stateSpin;
        const int cash = me.cash;
        record.spinCardMove = c.cards[0], record.spinCardLeft = c.cards[1], record.spinCardRight = c.cards[2];
        g->diceBase->setVisible(true);
        // Enters the spin near its end, so that the next frame computes the profit and moves to
        // step 7.
        g->spinStep = 6;
        g->spinTimer = 60;

        h.step();
        EXPECT_EQ(g->spinStep, 7);
        EXPECT_EQ(g->spinFaceLabel2->getString(), c.profitText);
        EXPECT_TRUE(g->spinFaceLabel2->isVisible());

        // Halts on the frame where cash and store money have been paid. The income labels are
        // checked for visibility one frame later.
        ASSERT_TRUE(stepUntil([&] { return g->spinStep == 8 && g->spinTimer == 21; }, 300));
        EXPECT_EQ(me.cash - cash, c.cashGain);
        // Each store starts one effect, all of them in the same one of the two pools, and the
        // other pool stays idle. Without stores both counts are 0.
        int big = 0, small = 0;
        for (const EffectSlot& s : g->moneyBigFx) big += s.active;
        for (const EffectSlot& s : g->moneyAFx) small += s.active;
        EXPECT_EQ(c.bigEffect ? big : small, static_cast<int>(c.stores.size()));
        EXPECT_EQ(c.bigEffect ? small : big, 0);
        for (size_t i = 0; i < c.stores.size(); ++i) {
            const BlockState& b = mapblock[c.stores[i].block];
            EXPECT_EQ(b.storeMoney - before[i], c.storeGain[i]);
            char text[16];
            std::snprintf(text, sizeof text, "+%d$", c.storeGain[i]);
            EXPECT_EQ(b.incomeLabel->getString(), text);
            // Placed over the store where the camera has it now.
            EXPECT_FLOAT_EQ(b.incomeLabel->getPositionX(), b.posX);
            EXPECT_FLOAT_EQ(b.incomeLabel->getPositionY(), b.posY);
        }
        EXPECT_EQ(mapblock[otherStore].storeMoney, 300);

        h.step();
        for (const StoreAt& s : c.stores) EXPECT_TRUE(mapblock[s.block].incomeLabel->isVisible());
        EXPECT_FALSE(mapblock[otherStore].incomeLabel->isVisible());
        ASSERT_TRUE(stepUntil([&] { return me.state == stateMovePending; }, 100));
        EXPECT_EQ(me.moveCountdown, 30);
        for (const StoreAt& s : c.stores) EXPECT_FALSE(mapblock[s.block].incomeLabel->isVisible());
        EXPECT_FALSE(g->diceBase->isVisible());
        // Let the move run out before the next case.
        g->moveDelay = 0;
        me.state = stateTurnStart;
        // Gives running effects time to end, since the next case counts active slots from zero.
        h.step(60);
        for (EffectSlot& s : g->moneyBigFx) ASSERT_FALSE(s.active);
        for (EffectSlot& s : g->moneyAFx) ASSERT_FALSE(s.active);
    }
}

TEST_F(SpinPayout, CashAndStoreMoneyStopAtTheMoneyCap)
{
    clearBoard();
    // Both balances start 5 below the cap and both gains are far larger. The profit is 20 + 2 * 99
    // = 218, so three sevens bring 218 + 1526 = 1744 in cash, and the store earns 20 + 140 = 160.
    openStore(3, 0, 14, kMoneyMax - 5);
    PlayerState& me = vantplayer[0];
    me.cash = kMoneyMax - 5;
    me.statC = 99;
    me.state = stateSpin;
    record.spinCardMove = 7, record.spinCardLeft = 17, record.spinCardRight = 27;  // three sevens
    g->diceBase->setVisible(true);
    g->spinStep = 6;
    g->spinTimer = 60;
    ASSERT_TRUE(stepUntil([&] { return g->spinStep == 8 && g->spinTimer == 21; }, 300));
    EXPECT_EQ(me.cash, kMoneyMax);
    EXPECT_EQ(mapblock[3].storeMoney, kMoneyMax);
}

}  // namespace
