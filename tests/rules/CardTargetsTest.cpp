// Picking a card's target on the map: the bar's previous / next / confirm, what confirm
// builds, and the blink that ends in the spin.
#include <algorithm>
#include <array>
#include <string>

#include "tests/input/CardFixture.h"

namespace {

// Plays targeting cards by tapping through the use button and the map bar, then reads the result
// straight from the board globals. Using a card turns on a mode and puts g->actionBlock on the
// first block that qualifies. The bar moves that index, and confirm applies the card to mapblock
// and starts the timed blink. A test that plays a second card first waits for the spin, or puts
// the state back by hand, because taps during the blink are ignored.
class CardTargets : public CardTest {
protected:
    // Plays the card as the browser's use button does.
    void play(int kind)
    {
        give(kind);
        select(kind);
        tapUse();
        // A fatal assertion leaves only this helper, so after a refusal the calling test still
        // runs on.
        ASSERT_FALSE(refused()) << kind;
    }

    // Searches the whole effect log, so a test clears the log just before the action whose sound
    // it wants to prove.
    bool played(const std::string& sound)
    {
        const auto& fx = h.backend().effects;
        return std::find(fx.begin(), fx.end(), sound) != fx.end();
    }

    bool cursorOn(int b)
    {
        return shown(g->mapCursor) && g->mapCursor->getPositionX() == mapblock[b].posX &&
               g->mapCursor->getPositionY() == mapblock[b].posY + 30;
    }
};

TEST_F(CardTargets, OpenCardStepsThroughTheLotsAndOpensAStore)
{
    // Lots left: 3, 9, 30 (the rest of the board is built over).
    for (int b = 0; b < kBlockCount; ++b)
        if (mapblock[b].kind == emptyLot && b != 3 && b != 9 && b != 30) openStore(b, 1, 0, 100);
    play(openCard);
    EXPECT_EQ(g->actionBlock, 3);
    EXPECT_TRUE(shown(g->mapControl));
    EXPECT_TRUE(cursorOn(3));

    tapBarNext();
    EXPECT_EQ(g->actionBlock, 9);
    EXPECT_TRUE(cursorOn(9));
    // Two steps back from 9: the first lands on 3, the second goes past the start of the list to
    // 30.
    tapBarPrevious();
    tapBarPrevious();
    EXPECT_EQ(g->actionBlock, 30) << "previous wraps to the last lot";
    tapBarNext();
    EXPECT_EQ(g->actionBlock, 3);
    tapAt(300, 320);  // beside the bar
    tapAt(477, 350);  // above the bar
    EXPECT_EQ(g->actionBlock, 3);
    EXPECT_EQ(mapblock[3].kind, emptyLot);

    h.backend().effects.clear();
    tapBarConfirm();
    EXPECT_EQ(mapblock[3].kind, store);
    EXPECT_EQ(mapblock[3].owner, 0);
    EXPECT_EQ(mapblock[3].storeLevel, 0);
    EXPECT_TRUE(played("sound/open.wav"));
    EXPECT_TRUE(g->lightFx[0].active);
    EXPECT_FALSE(shown(g->mapControl));
    EXPECT_FALSE(shown(g->mapCursor));
    // The timer is negative while the effect blinks and reads zero once the spin has begun.
    EXPECT_EQ(g->actionTimer, -119);
    // The stored total must already match a fresh calculation, so confirm has to refresh it after
    // building.
    EXPECT_EQ(current().totalProperty, g->getTotalProperty(0));
}

// Every targeting card blinks its block for 120 frames after confirm, then the spin starts
// with the mode cleared.
TEST_F(CardTargets, TheEffectBlinksThenTheSpinBegins)
{
    for (int kind : {openCard, salesCutCard, salesBoostCard, upgradeCard, franchiseCard1}) {
        SCOPED_TRACE(chanceCardInfo(kind).name);
        clearBoard();
        // One store for each side gives every kind in the list a target, whichever owner it looks
        // for.
        openStore(5, 1, 0, 2000);
        openStore(6, 0, 0, 2000);
        // The round before ended in the spin, so the turn is put back to its start by hand.
        current().state = stateTurnStart;
        g->diceBase->setVisible(false);
        play(kind);
        tapBarConfirm();
        const int target = g->actionBlock;
        // Read after confirm has done its work, so the later comparison covers only the extra
        // taps. Inside this loop the local name hides the block kind called store.
        const int store = mapblock[target].kind;
        // Taps on the bar while it blinks change nothing.
        tapBarNext();
        tapBarConfirm();
        EXPECT_EQ(g->actionBlock, target);
        EXPECT_EQ(mapblock[target].kind, store);
        // The taps since confirm have already used frames, so the count starts at 5 and the 120 is
        // measured from confirm, not from this loop.
        int frames = 5;
        while (current().state == stateCardUse && frames < 200) h.step(), ++frames;
        EXPECT_EQ(frames, 120);
        EXPECT_TRUE(inSpin());
        EXPECT_FALSE(anyMode());
        EXPECT_EQ(g->actionTimer, 0);
    }
}

TEST_F(CardTargets, FranchiseCardReplacesAnOwnStoreOrFillsALot)
{
    openStore(2, 1, 0, 500);  // the opponent's: never offered
    openStore(4, 0, 0, 500);
    // The piece stands on 10, yet the first target is block 1: the list follows board order, not
    // the piece.
    placePiece(0, 10);
    play(franchiseCard5);
    EXPECT_EQ(g->actionBlock, 1) << "lots and own stores, from the first";
    // From 1 the list goes to 3, passing over the opponent's store on 2.
    tapBarNext();
    EXPECT_EQ(g->actionBlock, 3);
    tapBarNext();
    EXPECT_EQ(g->actionBlock, 4);
    h.backend().effects.clear();
    tapBarConfirm();
    EXPECT_EQ(mapblock[4].kind, store);
    EXPECT_EQ(mapblock[4].owner, 0);
    // The level is the card's number plus 5: card 5 gives 10 here, and card 2 gives 7 below.
    EXPECT_EQ(mapblock[4].storeLevel, 10);
    EXPECT_EQ(mapblock[4].storeMoney, g->getBaseincome(10)) << "a fresh store";
    EXPECT_TRUE(played("sound/ef_franchise.mp3"));
    EXPECT_TRUE(g->remodelFx[0].active);
    EXPECT_EQ(mapblock[2].owner, 1);

    // The open card's handler builds a franchise too when the shown card is one.
    ASSERT_TRUE(stepUntil([&] { return inSpin(); }, 130));
    current().state = stateTurnStart;
    give(franchiseCard2);
    select(franchiseCard2);
    // The mode is set without tapping use, so confirm takes the open card's path while a franchise
    // card is the selected one.
    g->openMode = true;
    g->actionBlock = 3;
    // Confirm still builds with none of the card left in hand, so it does not depend on the count.
    current().cardCount[franchiseCard2] = 0;
    tapBarConfirm();
    EXPECT_EQ(mapblock[3].storeLevel, 7);
}

TEST_F(CardTargets, FranchiseCardNeedsItsCash)
{
    // One short of the 5000 this card needs. The refusal must come before any payment, leaving
    // both the card and the jewels untouched.
    current().cash = 4999;
    give(franchiseCard9);
    select(franchiseCard9);
    tapUse();
    EXPECT_TRUE(refused());
    dismiss();
    EXPECT_EQ(current().cardCount[franchiseCard9], 1);
    EXPECT_EQ(config.jewels, 40);
    current().cash = 5000;
    // The card is not selected again: the selection outlives the dismissed refusal.
    tapUse();
    EXPECT_FALSE(refused());
    EXPECT_TRUE(g->franchiseMode);
}

using TutorialFranchise = CardTargets;

TEST_F(TutorialFranchise, IsFreeAndItsConfirmEndsTheLesson)
{
    startTutorial();
    tutorTurn = 18;
    // With no jewels at all, the card can only be accepted if the lesson charges nothing for it.
    config.jewels = 0;
    give(franchiseCard1);
    openBrowser();
    ASSERT_EQ(tutorTurn, 19);
    EXPECT_TRUE(shown(g->tutorPic[14]));
    tapUse();
    EXPECT_FALSE(refused());
    EXPECT_EQ(tutorTurn, 20);
    EXPECT_FALSE(shown(g->tutorPic[14]));
    EXPECT_TRUE(shown(g->tutorPic[15]));
    EXPECT_EQ(config.jewels, 0);
    EXPECT_EQ(config.jewelsUsed, 0);
    EXPECT_TRUE(g->franchiseMode);
    tapBarConfirm();
    EXPECT_EQ(tutorTurn, 21);
    EXPECT_EQ(mapblock[1].storeLevel, 6);
    // The lesson is over: the next tap goes back to the menu.
    h.tap(480, 320);
    h.step();
    ASSERT_NE(h.scene(), nullptr);
    EXPECT_NE(dynamic_cast<MenuScene*>(h.scene()->getChildren()[0]), nullptr);
}

TEST_F(TutorialFranchise, CostsItsPriceOutsideTheLessonStep)
{
    startTutorial();
    tutorTurn = 18;
    config.jewels = 0;
    give(franchiseCard1);
    openBrowser();
    // Only the step number differs from the free lesson above; off that step the same card with no
    // jewels is refused and kept.
    tutorTurn = 25;
    tapUse();
    EXPECT_TRUE(refused());
    EXPECT_EQ(current().cardCount[franchiseCard1], 1);
}

TEST_F(CardTargets, SalesCutTakesFortyPercentAndSalesBoostBringsCustomers)
{
    struct Case {
        int money, after;
    };
    // The cut is rounded down to a whole number: 999 loses 399, not 399.6, and keeps 600, while 1
    // loses nothing.
    const Case cuts[] = {{999, 600}, {1000, 600}, {5, 3}, {1, 1}, {0, 0}};
    for (const Case& c : cuts) {
        SCOPED_TRACE(c.money);
        clearBoard();
        openStore(7, 1, 0, c.money);
        current().state = stateTurnStart;
        play(salesCutCard);
        EXPECT_EQ(g->actionBlock, 7);
        tapBarConfirm();
        EXPECT_EQ(mapblock[7].storeMoney, c.after);
        EXPECT_EQ(mapblock[7].infoLabel[0]->getString(), std::to_string(c.after));
        EXPECT_TRUE(g->poisonFx[0].active || g->poisonFx[1].active);
        // The blink has to run out before the next case can play its card; 130 steps leave a
        // little room over its 120 frames.
        ASSERT_TRUE(stepUntil([&] { return inSpin(); }, 130));
    }

    // The boost walks every store, whoever owns it.
    clearBoard();
    openStore(7, 1, 0, 300);
    openStore(12, 0, 0, 300);
    mapblock[12].customers = 5;
    current().state = stateTurnStart;
    play(salesBoostCard);
    // With two stores, one step back from the first, 7, wraps to the last, 12.
    tapBarPrevious();
    EXPECT_EQ(g->actionBlock, 12);
    tapBarConfirm();
    // The boost adds 20 customers to the 5 already there and leaves the money and the other store
    // alone.
    EXPECT_EQ(mapblock[12].customers, 25);
    EXPECT_EQ(mapblock[12].storeMoney, 300);
    EXPECT_EQ(mapblock[7].customers, 0);
    EXPECT_TRUE(g->drawFx[0].active);
}

TEST_F(CardTargets, UpgradeRebuildsForTheSameOwner)
{
    openStore(3, 1, 0, 2500);
    openStore(6, 0, 7, 100);
    openStore(9, 1, 0, 1800);
    // The human may aim at any store; the first store on the board comes first.
    play(upgradeCard);
    EXPECT_EQ(g->actionBlock, 3);
    tapBarNext();
    tapBarNext();
    EXPECT_EQ(g->actionBlock, 9);
    h.backend().effects.clear();
    tapBarConfirm();
    EXPECT_EQ(mapblock[9].kind, store);
    EXPECT_EQ(mapblock[9].owner, 1);
    const int level = mapblock[9].storeLevel;
    // The level is drawn at random, so only the possible set is checked: 0, or 6 to 15.
    EXPECT_TRUE(level == 0 || (level >= 6 && level <= 15)) << level;
    // The old 1800 is not carried over; the money restarts at the base income of the drawn level.
    EXPECT_EQ(mapblock[9].storeMoney, g->getBaseincome(level));
    EXPECT_TRUE(played("sound/ef_remodeling.mp3"));
    EXPECT_TRUE(g->remodelFx[0].active);

    // The computer aims straight at the richest enemy store.
    ASSERT_TRUE(stepUntil([&] { return inSpin(); }, 130));
    record.curPlayer = 1;
    mapblock[6].storeMoney = 1200;
    // Block 3 holds more, 2500, but belongs to the computer itself. Among the human's stores 1500
    // beats the 1200 on block 6, so 20 is the answer.
    openStore(20, 0, 0, 1500);
    play(upgradeCard);
    EXPECT_EQ(g->actionBlock, 20);
}

TEST_F(CardTargets, ConfirmOnABlockThatNoLongerQualifiesIsRefused)
{
    play(openCard);
    const int b = g->actionBlock;
    // The lot is built over between aiming and confirming, so confirm has to test the block again.
    openStore(b, 1, 0, 100);
    tapBarConfirm();
    EXPECT_TRUE(refused());
    dismiss();
    EXPECT_EQ(mapblock[b].owner, 1);
    EXPECT_EQ(g->actionTimer, 0);
    // The mode stays on after the refusal and no blink starts, so another target can still be
    // chosen.
    EXPECT_TRUE(g->openMode);
}

// Each test of the level draw is a fresh draw: 0 60%, 6..9 28%, 10..12 10.8%, 13..15 1.2%.
TEST_F(CardTargets, UpgradeLevelDistribution)
{
    openStore(5, 0, 0, 100);
    give(upgradeCard);
    select(upgradeCard);
    g->upgradeMode = true;
    srand48(77);
    // At this count the standard deviation of a 60% share is about 0.00155, and five of them give
    // roughly the 0.008 allowed below.
    constexpr int kDraws = 100000;
    std::array<int, 16> levels{};
    for (int i = 0; i < kDraws; ++i) {
        g->actionBlock = 5;
        // Confirm leaves the timer running, and a running timer blocks taps, so it is cleared
        // before each draw.
        g->actionTimer = 0;
        // Calling the handler directly steps no frames, which spares each draw its blink.
        g->touchesChanceUpgrade(477, 320);
        ++levels[mapblock[5].storeLevel];
    }
    const auto share = [&](int lo, int hi) {
        int n = 0;
        for (int l = lo; l <= hi; ++l) n += levels[l];
        return n / double(kDraws);
    };
    // Five standard deviations of each share.
    EXPECT_NEAR(share(0, 0), 0.60, 0.008);
    EXPECT_EQ(share(1, 5), 0);
    EXPECT_NEAR(share(6, 9), 0.28, 0.008);
    EXPECT_NEAR(share(10, 12), 0.108, 0.005);
    EXPECT_NEAR(share(13, 15), 0.012, 0.0018);
    // Levels within a band are equally likely: 0.28 / 4 = 0.07, 0.108 / 3 = 0.036 and 0.012 / 3 =
    // 0.004.
    for (int l = 6; l <= 9; ++l) EXPECT_NEAR(share(l, l), 0.07, 0.004) << l;
    for (int l = 10; l <= 12; ++l) EXPECT_NEAR(share(l, l), 0.036, 0.003) << l;
    for (int l = 13; l <= 15; ++l) EXPECT_NEAR(share(l, l), 0.004, 0.001) << l;
}

}  // namespace
