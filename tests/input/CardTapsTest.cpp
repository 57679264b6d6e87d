// The card browser and the use rule of every card kind, played by taps.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "input/MatchButtons.h"
#include "match/SaveNotice.h"
#include "persistence/ProfileFile.h"
#include "tests/input/CardFixture.h"
#include "tools/panel_rects.h"

namespace {

using CardBrowser = CardTest;

// An empty hand leaves the turn panel in charge, and one held card is enough to open the browser.
// The same button tap is made twice, so the hand is the only thing that differs between the two
// halves.
TEST_F(CardBrowser, WithNoCardHeldTheUseCardButtonIsRefused)
{
    openBrowser();
    EXPECT_TRUE(refused());
    EXPECT_EQ(current().state, stateTurnStart);
    EXPECT_FALSE(shown(g->cardPanel));
    // The notice swallows the next tap. Without this call the second openBrowser would spend its
    // tap on the notice and the state would stay at stateTurnStart.
    dismiss();
    EXPECT_EQ(current().state, stateTurnStart);
    EXPECT_TRUE(shown(g->turnPanel));

    give(diceCard9);
    openBrowser();
    EXPECT_EQ(current().state, stateCardUse);
    EXPECT_EQ(g->selectedCard, diceCard9);
    EXPECT_TRUE(shown(g->cardPanel));
    EXPECT_TRUE(shown(g->cardPic[diceCard9]));
    EXPECT_EQ(g->cardCountLabel->getString(), "x1");
}

// The hand holds three kinds with gaps between them, so each step must skip the kinds with a count
// of zero. The browser does not wrap round: a tap past either end leaves the selection, the
// picture and the count as they were.
TEST_F(CardBrowser, PreviousAndNextStopAtTheEndsOfTheHand)
{
    give(diceCard4);
    give(thirdCardCard, 2);
    give(franchiseCard3);
    openBrowser();
    ASSERT_EQ(g->selectedCard, diceCard4);
    tapPrevious();
    EXPECT_EQ(g->selectedCard, diceCard4) << "previous at the first held kind";
    EXPECT_TRUE(shown(g->cardPic[diceCard4]));

    tapNext();
    EXPECT_EQ(g->selectedCard, thirdCardCard);
    EXPECT_FALSE(shown(g->cardPic[diceCard4]));
    EXPECT_TRUE(shown(g->cardPic[thirdCardCard]));
    EXPECT_EQ(g->cardCountLabel->getString(), "x2");
    tapNext();
    // The first next reached franchiseCard3; this second one is the tap past the end.
    tapNext();
    EXPECT_EQ(g->selectedCard, franchiseCard3) << "next at the last held kind";
    EXPECT_TRUE(shown(g->cardPic[franchiseCard3]));
    EXPECT_EQ(g->cardCountLabel->getString(), "x1");
    tapPrevious();
    EXPECT_EQ(g->selectedCard, thirdCardCard);
    EXPECT_FALSE(shown(g->cardPic[franchiseCard3]));

    // A tap beside the buttons does nothing.
    tapAt(432, 472);
    tapAt(300, 100);
    EXPECT_EQ(g->selectedCard, thirdCardCard);
    EXPECT_EQ(current().state, stateCardUse);
    EXPECT_EQ(current().cardCount[thirdCardCard], 2);
}

TEST_F(CardBrowser, CancelReturnsToTheTurnPanelWithTheHandUntouched)
{
    give(sureHitCard);
    openBrowser();
    tapCancel();
    EXPECT_EQ(current().state, stateTurnStart);
    EXPECT_TRUE(shown(g->turnPanel));
    EXPECT_FALSE(shown(g->cardPanel));
    EXPECT_FALSE(shown(g->cardPic[sureHitCard]));
    EXPECT_FALSE(shown(g->cardCountLabel));
    EXPECT_EQ(current().cardCount[sureHitCard], 1);
    // The price is taken on use, not on opening, so a cancelled card costs nothing of the 40
    // jewels.
    EXPECT_EQ(config.jewels, 40);
}

// ---- every kind: its price, and what playing it visibly does ----------------------------

class EveryKind : public CardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The base set-up must run first: it empties the hands and places the human's piece before
        // the stores below are opened.
        CardTest::SetUp();
        // Each player stands on an own store with money to spare; the other holds one too,
        // and there are empty lots for the cards that open stores.
        openStore(1, 0, 0, 1500);
        // Both stores hold 1500, so either player gets the same figures and expectPlayed needs no
        // branch by player: financing pays 750, draw people makes 2250, lucky draw makes 3000.
        openStore(2, 1, 0, 1500);
        placePiece(0, 1);
        placePiece(1, 2);
    }

    void playAs(int player)
    {
        // The player is set before anything else, because give and select work on current() and
        // tapAt picks the human or the computer path from curPlayer. The method ends right after
        // the Use tap, so the caller decides whether a refusal is expected.
        record.curPlayer = player;
        give(GetParam());
        select(GetParam());
        tapUse();
    }

    // What the player sees once the card is played.
    void expectPlayed(int kind)
    {
        // Call this last and straight after an accepted Use tap: some branches step frames and
        // change the board. The position is read once at the start, so it is the block the card
        // was played on, 1 for the human and 2 for the computer.
        PlayerState& pl = current();
        const int here = pl.position;
        switch (kind) {
        case openCard:
        case salesCutCard:
        case salesBoostCard:
        case upgradeCard:
            // These four kinds wait for a block to be picked on the map pad, so the state stays at
            // stateCardUse instead of going on to the spin.
            EXPECT_TRUE(shown(g->mapControl));
            EXPECT_TRUE(shown(g->mapCursor));
            EXPECT_FALSE(shown(g->cardPic[kind]));
            EXPECT_EQ(pl.state, stateCardUse);
            EXPECT_TRUE(kind == openCard ? g->openMode
                        : kind == upgradeCard ? g->upgradeMode
                        : kind == salesCutCard ? g->salesCutMode : g->salesBoostMode);
            return;
        case drawPeopleCard:
            // The crowd adds half of what the store holds: 1500 + 750 = 2250, both in the block
            // and on its label, with no frame stepped in between.
            EXPECT_EQ(mapblock[here].storeMoney, 2250);
            EXPECT_EQ(mapblock[here].infoLabel[0]->getString(), "2250");
            EXPECT_TRUE(g->drawFx[0].active);
            return;
        case foodPoisoningCard:
            EXPECT_TRUE(g->foodPoisonMode);
            EXPECT_TRUE(g->poisonFx[0].active);
            // The store is still there while it fades. After 60 frames the lot is empty and the
            // spin has begun, so both are checked after this step.
            h.step(60);
            EXPECT_EQ(mapblock[here].kind, emptyLot);
            EXPECT_TRUE(inSpin());
            return;
        case tripleCard: {
            EXPECT_TRUE(g->tripleMode);
            // In triple mode actionBlock holds the kind of the drawn card, not a block of the
            // board. It is checked with validCard first because the next line uses it as an index
            // into cardCount.
            ASSERT_TRUE(validCard(g->actionBlock));
            EXPECT_GE(pl.cardCount[g->actionBlock], 1);
            // The drawn card blinks until actionTimer reaches 0, so its picture is checked only
            // after that; during the blink it may be hidden.
            ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 0; }, 70));
            EXPECT_TRUE(shown(g->cardPic[g->actionBlock])) << "the drawn card";
            return;
        }
        case luckyDrawCard:
            // Each player owns a single store here, so just one can be chosen. The count is
            // asserted before the first entry of luckyDrawBlocks is read.
            ASSERT_EQ(g->luckyDrawCount, 1);
            EXPECT_EQ(g->luckyDrawBlocks[0], here);
            // The doubling happens in the frame loop and not in the tap, so frames must pass
            // before 1500 becomes 3000.
            h.step(2);
            EXPECT_EQ(mapblock[here].storeMoney, 3000);
            EXPECT_TRUE(g->drawFx[0].active);
            return;
        default: break;
        }
        if (isFranchiseCard(kind)) {
            EXPECT_TRUE(g->franchiseMode);
            EXPECT_TRUE(shown(g->mapControl));
            EXPECT_TRUE(shown(g->mapCursor));
            // The expected block is asked from the game with -1, one before block 0, so the check
            // holds for the human and the computer without a fixed number.
            EXPECT_EQ(g->actionBlock, g->getNextEmptyOwnerBlock(-1));
            return;
        }
        // The rest go straight on to the spin.
        EXPECT_TRUE(inSpin()) << kind;
        EXPECT_FALSE(shown(g->cardPanel));
        EXPECT_FALSE(shown(g->cardPic[kind]));
        EXPECT_FALSE(shown(g->cardCountLabel));
        if (kind == financingCard) {
            EXPECT_TRUE(shown(g->getMoneyLabel));
            EXPECT_EQ(g->getMoneyLabel->getString(), "+ 750 G");
            // Half of 1500 is 750, on top of the 100000 that prepareHands gave each player.
            EXPECT_EQ(pl.cash, 100750);
        } else if (kind == willpowerCard) {
            // Willpower is tracked by a flag for each player instead of a cardEffect counter, so
            // it has its own check.
            EXPECT_TRUE(g->willpowerUsed[record.curPlayer]);
        } else if (kind == profitTripleCard) {
            // The counter starts at 3 for this kind, while the remaining kinds that reach this
            // point set theirs to 1.
            EXPECT_EQ(pl.cardEffect[kind], 3);
        } else {
            EXPECT_EQ(pl.cardEffect[kind], 1);
        }
    }
};

TEST_P(EveryKind, TheHumanPaysTheCatalogPriceAndSeesTheEffect)
{
    const int kind = GetParam();
    const int price = chanceCardInfo(kind).cost;
    // A card that can be used with 0 jewels has no case of being one jewel short, so the refusal
    // half below does not apply to it.
    if (kind == tripleCard) {
        config.jewels = 0;
        playAs(0);
        EXPECT_FALSE(refused()) << "the triple card is free";
        EXPECT_EQ(config.jewels, 0);
        expectPlayed(kind);
        return;
    }
    // The two sides of the limit are tried in turn: one jewel short is refused and changes neither
    // hand nor jewels, while the exact price is accepted and leaves 0.
    config.jewels = price - 1;
    playAs(0);
    EXPECT_TRUE(refused());
    EXPECT_EQ(current().cardCount[kind], 1);
    EXPECT_EQ(config.jewels, price - 1);
    EXPECT_EQ(current().state, stateCardUse);
    EXPECT_FALSE(anyMode());
    dismiss();

    // The refusal left the browser open on the same kind, so a second Use tap is enough and no new
    // select is needed.
    config.jewels = price;
    tapUse();
    ASSERT_FALSE(refused());
    EXPECT_EQ(current().cardCount[kind], 0);
    EXPECT_EQ(config.jewels, 0);
    EXPECT_EQ(config.jewelsUsed, price);
    EXPECT_EQ(g->jewelLabel->getString(), "0");
    expectPlayed(kind);
}

// With 0 jewels in the profile, a price check or a charge applied to the computer would show up as
// a refusal or a changed count. The jewels belong to the human's profile and must stay untouched.
TEST_P(EveryKind, TheComputerPlaysForNothing)
{
    const int kind = GetParam();
    config.jewels = 0;
    playAs(1);
    ASSERT_FALSE(refused());
    EXPECT_EQ(current().cardCount[kind], 0);
    EXPECT_EQ(config.jewels, 0);
    EXPECT_EQ(config.jewelsUsed, 0);
    // The price message still runs, with nothing to show.
    bool priceMessage = false;
    // The message may sit in any slot, so all of them are searched for an active one of kind 3.
    for (const FloatTextSlot& t : g->floatText) priceMessage = priceMessage || (t.active && t.kind == 3);
    EXPECT_TRUE(priceMessage);
    expectPlayed(kind);
}

// googletest makes these names part of the test names, so each card name must be unique and free
// of spaces and punctuation.
std::string kindName(const ::testing::TestParamInfo<int>& info) { return chanceCardInfo(info.param).name; }

// The end of Range is exclusive, so the kinds run from 0 to kCardKinds - 1.
INSTANTIATE_TEST_SUITE_P(AllKinds, EveryKind, ::testing::Range(0, kCardKinds), kindName);

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string and no
// error, so a caller must check the size before trusting a comparison.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CardBrowser, EveryJewelPaymentIsSavedAndAFailedSaveKeepsTheGameGoing)
{
    const std::string profile = h.path(kProfileFileName);
    // Puts a profile on disk to compare with. The size check below rules out an empty read, which
    // would make the later comparison pass for nothing.
    saveConfig();
    const std::string before = fileBytes(profile);
    ASSERT_EQ(before.size(), static_cast<size_t>(kProfileFileSize));

    // The save cannot write its temporary file: the payment stands in memory and the
    // profile on disk stays whole.
    const std::string blocker = profile + ".tmp";
    // A directory cannot be opened for writing as a file, so taking the temporary file's name this
    // way makes the save fail.
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    give(diceCard2, 2);
    select(diceCard2);
    // The capture starts after select, so the log holds just what the Use tap writes.
    testing::internal::CaptureStderr();
    tapUse();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not be saved"), std::string::npos) << log;
    ASSERT_FALSE(h.backend().messageBoxes.empty());
    EXPECT_EQ(h.backend().messageBoxes.back().title, kNotSavedTitle) << "the player is told";
    // The card costs 1, so 40 becomes 39 although the save failed.
    EXPECT_EQ(config.jewels, 39);
    EXPECT_TRUE(inSpin());
    EXPECT_EQ(fileBytes(profile), before);

    ::rmdir(blocker.c_str());
    // The first card already led to the spin, and openBrowser asserts stateTurnStart, so the state
    // is put back by hand to play the second card.
    current().state = stateTurnStart;
    select(diceCard2);
    tapUse();
    EXPECT_EQ(config.jewels, 38);
    ASSERT_NE(fileBytes(profile), before);
    // Memory is overwritten first, so the values checked below can only come from the file. It
    // holds both payments, 38 left and 2 used, because the second save wrote the totals, including
    // the payment whose own save had failed.
    config.jewels = 0;
    config.jewelsUsed = 0;
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, 38);
    EXPECT_EQ(config.jewelsUsed, 2);
}

// ---- the rules of single kinds ------------------------------------------------------------

TEST_F(CardBrowser, WithNoJewelsOnlyTheTripleCardCanBeUsed)
{
    config.jewels = 0;
    // With one card of each kind held, the browser opens on kind 0 and each next moves on by
    // exactly one, which the loop below relies on.
    for (int k = 0; k < kCardKinds; ++k) give(k);
    openBrowser();
    for (int k = 0; k < kCardKinds; ++k) {
        ASSERT_EQ(g->selectedCard, k);
        // Using the triple card would succeed and leave the browser, so it is stepped over.
        if (k != tripleCard) {
            tapUse();
            EXPECT_TRUE(refused()) << k;
            dismiss();
        }
        tapNext();
    }
    for (int k = 0; k < kCardKinds; ++k) EXPECT_EQ(current().cardCount[k], 1) << k;
    EXPECT_EQ(current().state, stateCardUse);
    EXPECT_FALSE(anyMode());
}

// The gain is the block's money field halved and rounded down, whoever owns the block: 801 gives
// 400 and 77 gives 38. With nothing in the field the card is still accepted and pays 0.
TEST_F(CardBrowser, FinancingTakesHalfOfWhateverTheBlockHolds)
{
    struct Case {
        const char* where;
        int block;
        int money;  // the block's money field
        bool closeFirst;
        int gain;
    };
    const Case cases[] = {
        {"headquarters", 0, 0, false, 0},
        {"a lot that never held a store", 3, 0, false, 0},
        {"a lot whose store was closed", 4, 801, true, 400},
        {"an own store", 5, 300, false, 150},
        {"the opponent's store", 6, 77, false, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Blocks from 4 up get a store, the one on block 6 for the opponent; the lower ones just
        // have their money field set.
        if (c.block >= 4) openStore(c.block, c.block == 6 ? 1 : 0, 0, c.money);
        else mapblock[c.block].storeMoney = c.money;
        // Closing a store keeps its last money in the field.
        if (c.closeFirst) g->setStoreToEmpty(c.block);
        placePiece(0, c.block);
        // The cash is reset so each gain reads directly as the amount above 1000, and the state
        // because the previous case ended in the spin.
        current().cash = 1000;
        current().state = stateTurnStart;
        give(financingCard);
        select(financingCard);
        tapUse();
        EXPECT_EQ(current().cash, 1000 + c.gain);
        EXPECT_EQ(g->getMoneyLabel->getString(), "+ " + std::to_string(c.gain) + " G");
        EXPECT_TRUE(inSpin());
        h.step(60);
        EXPECT_FALSE(shown(g->getMoneyLabel)) << "the notice goes after 60 frames";
        EXPECT_FALSE(shown(g->getMoneyPic));
    }
}

// The store belongs to the opponent and stays so; it goes from 1000 to 1500. drawPeopleDone blocks
// a second use until the spin begins, and a refused use takes neither card nor jewel.
TEST_F(CardBrowser, DrawPeopleWorksOnTheOpponentsStoreOncePerCardPhase)
{
    openStore(5, 1, 0, 1000);
    placePiece(0, 5);
    give(drawPeopleCard, 2);
    select(drawPeopleCard);
    tapUse();
    EXPECT_EQ(mapblock[5].storeMoney, 1500);
    EXPECT_EQ(mapblock[5].owner, 1);
    EXPECT_TRUE(g->drawPeopleDone);
    EXPECT_EQ(current().cardCount[drawPeopleCard], 1);

    // While the crowd comes in a second one is refused.
    tapUse();
    EXPECT_TRUE(refused());
    dismiss();
    EXPECT_EQ(mapblock[5].storeMoney, 1500);
    EXPECT_EQ(current().cardCount[drawPeopleCard], 1);
    EXPECT_EQ(config.jewels, 39);
    // Nor does the hidden cancel button strand the effect.
    tapCancel();
    EXPECT_EQ(current().state, stateCardUse);

    // The end of the effect clears the flag and the timer by itself, without another tap.
    ASSERT_TRUE(stepUntil([&] { return current().state == stateSpin; }, 130));
    EXPECT_FALSE(g->drawPeopleDone);
    EXPECT_EQ(g->actionTimer, 0);
    EXPECT_TRUE(inSpin());
}

TEST_F(CardBrowser, DrawPeopleAndFoodPoisoningNeedAStoreUnderThePiece)
{
    struct Case {
        const char* what;
        int kind;
        int block, owner, level;  // owner -1: no store there
        bool accepted;
    };
    // The level limit for poison lies between 11, which is accepted, and 12, which is refused.
    // Ownership does not matter: one accepted store is the opponent's and the other the human's.
    const Case cases[] = {
        {"people on a lot", drawPeopleCard, 3, -1, 0, false},
        {"people at the jail", drawPeopleCard, 16, -1, 0, false},
        {"poison on a lot", foodPoisoningCard, 3, -1, 0, false},
        {"poison at the headquarters", foodPoisoningCard, 0, -1, 0, false},
        {"poison at level 12", foodPoisoningCard, 4, 1, 12, false},
        {"poison at level 15", foodPoisoningCard, 4, 1, 15, false},
        {"poison at level 11", foodPoisoningCard, 4, 1, 11, true},
        {"poison on an own store", foodPoisoningCard, 5, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        if (c.owner >= 0) openStore(c.block, c.owner, c.level, 500);
        placePiece(0, c.block);
        current().state = stateTurnStart;
        give(c.kind);
        select(c.kind);
        tapUse();
        EXPECT_EQ(refused(), !c.accepted);
        if (!c.accepted) {
            dismiss();
            EXPECT_EQ(current().cardCount[c.kind], 1);
            EXPECT_FALSE(anyMode());
            // give adds to the hand, so a card left over here would make the next refused case of
            // the same kind count 2 instead of 1.
            current().cardCount[c.kind] = 0;
            continue;
        }
        EXPECT_TRUE(g->foodPoisonMode);
        // Halfway through the fade the block is still a store. The wait below allows 40 more
        // frames, enough for the rest of the 60.
        h.step(30);
        EXPECT_EQ(mapblock[c.block].kind, store) << "the store fades for 60 frames";
        ASSERT_TRUE(stepUntil([&] { return current().state == stateSpin; }, 40));
        EXPECT_EQ(mapblock[c.block].kind, emptyLot);
        EXPECT_FALSE(g->foodPoisonMode);
    }
}

TEST_F(CardBrowser, WillpowerOncePerMatchForEachPlayer)
{
    PlayerState& me = vantplayer[0];
    // Three different values show that each stat gets 30 added: 10, 20 and 30 become 40, 50 and
    // 60.
    me.statA = 10, me.statB = 20, me.statC = 30;
    give(willpowerCard, 2);
    select(willpowerCard);
    tapUse();
    EXPECT_EQ(me.statB, 50);
    EXPECT_TRUE(g->willpowerUsed[0]);
    EXPECT_TRUE(g->financeFx[0].active);

    // The next card phase, before the headquarters ends it.
    me.state = stateTurnStart;
    // The first use armed the spin, so its dice display is hidden by hand along with the state
    // change to imitate a new card phase.
    g->diceBase->setVisible(false);
    select(willpowerCard);
    tapUse();
    EXPECT_TRUE(refused());
    dismiss();
    EXPECT_EQ(me.cardCount[willpowerCard], 1);
    // Still 40 and not 70: the refused second use added nothing.
    EXPECT_EQ(me.statA, 40);
    EXPECT_EQ(me.statC, 60);

    // The computer has its own.
    record.curPlayer = 1;
    // The stat starts at 0, so the 30 checked below is the whole bonus. That the human's flag is
    // already set must not matter.
    vantplayer[1].statA = 0;
    give(willpowerCard);
    select(willpowerCard);
    tapUse();
    EXPECT_FALSE(refused());
    EXPECT_EQ(vantplayer[1].statA, 30);
    EXPECT_TRUE(g->willpowerUsed[1]);
}

TEST_F(CardBrowser, ProfitTripleIsRefusedWhileItCountsDown)
{
    give(profitTripleCard, 2);
    for (int counter : {1, 2, 3}) {
        current().cardEffect[profitTripleCard] = counter;
        // After a refusal the state is still stateCardUse, while select needs stateTurnStart.
        current().state = stateTurnStart;
        select(profitTripleCard);
        tapUse();
        EXPECT_TRUE(refused()) << counter;
        dismiss();
    }
    EXPECT_EQ(current().cardCount[profitTripleCard], 2);
    // The last refusal left the browser open on this kind, so clearing the counter and tapping Use
    // again is enough. The accepted use sets the counter to 3 and takes one of the two cards.
    current().cardEffect[profitTripleCard] = 0;
    tapUse();
    EXPECT_FALSE(refused());
    EXPECT_EQ(current().cardEffect[profitTripleCard], 3);
    EXPECT_EQ(current().cardCount[profitTripleCard], 1);
}

TEST_F(CardBrowser, OpenCardWithNoEmptyLotIsRefused)
{
    // Fills each empty lot, even blocks for the human and odd ones for the computer. Blocks of
    // other kinds are left alone, so no empty lot remains to open a store on.
    for (int b = 0; b < kBlockCount; ++b)
        if (mapblock[b].kind == emptyLot) openStore(b, b % 2, 0, 100);
    give(openCard);
    select(openCard);
    tapUse();
    EXPECT_TRUE(refused());
    EXPECT_EQ(current().cardCount[openCard], 1);
    EXPECT_FALSE(g->openMode);
    EXPECT_FALSE(shown(g->mapControl));
}

// cardEffect[tripleCard] counts the draws not yet tapped away. It is 3 while the first card is up,
// and each tap after the blink lowers it: 3, 2, 1, 0. At 0 the mode ends and the spin starts.
TEST_F(CardBrowser, TripleCardDrawsThreeCardsOnePerTapThenSpins)
{
    give(tripleCard);
    select(tripleCard);
    tapUse();
    ASSERT_TRUE(g->tripleMode);
    // The Use tap itself draws the first card, so the list starts with it and the loop adds just
    // the second and third.
    std::vector<int> drawn{g->actionBlock};
    for (int tap = 1; tap <= 3; ++tap) {
        SCOPED_TRACE(tap);
        const int shownKind = g->actionBlock;
        // A tap while the drawn card blinks does nothing.
        tapAt(100, 600);
        EXPECT_EQ(g->actionBlock, shownKind);
        EXPECT_EQ(current().cardEffect[tripleCard], 4 - tap);
        ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 0; }, 70));
        EXPECT_TRUE(shown(g->cardPic[shownKind])) << "the drawn card stays up for the next tap";
        EXPECT_EQ(current().state, stateCardUse);

        tapAt(100, 600);
        EXPECT_EQ(current().cardEffect[tripleCard], 3 - tap);
        // The third tap draws nothing, so actionBlock is not recorded after it.
        if (tap < 3) drawn.push_back(g->actionBlock);
    }
    EXPECT_FALSE(g->tripleMode);
    EXPECT_TRUE(inSpin());
    for (int k = 0; k < kCardKinds; ++k) EXPECT_FALSE(shown(g->cardPic[k])) << k;

    ASSERT_EQ(drawn.size(), 3u);
    int held = 0;
    for (int k = 0; k < kCardKinds; ++k) held += current().cardCount[k];
    EXPECT_EQ(held, 3) << "the triple card is spent, three cards are drawn";
    // The same kind may be drawn twice, so each drawn kind is checked for at least one card, and
    // the total of 3 above covers repeats.
    for (int k : drawn) EXPECT_GE(current().cardCount[k], 1);
}

TEST_F(CardBrowser, LuckyDrawDoublesUpToFiveOwnStoresThatAreNotFull)
{
    // Own stores on 1..9 but 8 (the chamber), three of them full; enemy stores on 10..12.
    // Block 0 is made an own store: it must never take part.
    std::set<int> eligible;
    // Stores 2, 5 and 9 are full at 10000, which leaves 1, 3, 4, 6 and 7: exactly five. A correct
    // draw must therefore pick all of them, whatever the seed.
    for (int b : {1, 2, 3, 4, 5, 6, 7, 9}) {
        const bool full = b == 2 || b == 5 || b == 9;
        openStore(b, 0, 0, full ? 10000 : 100 * b);
        if (!full) eligible.insert(b);
    }
    for (int b : {10, 11, 12}) openStore(b, 1, 0, 100);
    // With 1 of 10000 in it, block 0 would qualify by owner and money alone, so leaving it out
    // must rest on the block itself.
    mapblock[0].kind = store, mapblock[0].owner = 0, mapblock[0].storeMoney = 1, mapblock[0].capacity = 10000;

    for (long seed = 1; seed <= 25; ++seed) {
        srand48(seed);
        g->chooseLuckyDrawStores();
        ASSERT_EQ(g->luckyDrawCount, 5) << seed;
        // A set drops repeats, so a size of 5 proves that no store was chosen twice.
        std::set<int> chosen(g->luckyDrawBlocks, g->luckyDrawBlocks + 5);
        EXPECT_EQ(chosen.size(), 5u);
        for (int b : chosen) EXPECT_TRUE(eligible.count(b)) << b;
    }
    // Zeroed so that nothing started by the direct calls above runs on in the frames stepped for
    // the played card.
    g->luckyDrawTimer = 0;

    // Played: the chosen stores double one every 60 frames, last chosen first, then the spin.
    mapblock[0].kind = headquarters;
    // Closing three of the five leaves only 6 and 7 to double, so the order and the timing can be
    // followed store by store.
    for (int b : {1, 3, 4}) g->setStoreToEmpty(b);
    std::set<int> left{6, 7};
    give(luckyDrawCard);
    select(luckyDrawCard);
    tapUse();
    ASSERT_EQ(g->luckyDrawCount, 2);
    EXPECT_EQ(std::set<int>(g->luckyDrawBlocks, g->luckyDrawBlocks + 2), left);
    // The draw works from the end of the list, so index 1 doubles before index 0. If block 7 is
    // first, it goes from 700 to 1400 while block 6 still holds 600.
    const int first = g->luckyDrawBlocks[1];
    const int second = g->luckyDrawBlocks[0];
    EXPECT_FALSE(shown(g->cardPic[luckyDrawCard]));
    EXPECT_EQ(current().state, stateCardUse);
    ASSERT_TRUE(stepUntil([&] { return mapblock[first].storeMoney == 200 * first; }, 5));
    EXPECT_EQ(mapblock[second].storeMoney, 100 * second);
    // Counts the frames between the two doublings. The limit of 100 ends the loop if the second
    // one does not come, and the check for 60 then fails.
    int gap = 0;
    while (mapblock[second].storeMoney == 100 * second && gap < 100) h.step(), ++gap;
    EXPECT_EQ(gap, 60);
    EXPECT_EQ(mapblock[second].storeMoney, 200 * second);
    EXPECT_EQ(current().state, stateCardUse);
    // The spin waits for a further pause after the last doubling, so the state was still
    // stateCardUse just above.
    ASSERT_TRUE(stepUntil([&] { return current().state == stateSpin; }, 60));
    EXPECT_TRUE(inSpin());
    EXPECT_EQ(g->luckyDrawTimer, 0);
}

// The human's one store is full and the other belongs to the opponent, so nothing can be chosen.
// The card is accepted all the same: it is spent, its price of 3 takes 40 jewels to 37, and the
// spin follows at once.
TEST_F(CardBrowser, LuckyDrawWithNothingToDoubleGoesOnToTheSpin)
{
    openStore(5, 0, 0, 10000);
    openStore(6, 1, 0, 10);
    give(luckyDrawCard);
    select(luckyDrawCard);
    tapUse();
    EXPECT_EQ(g->luckyDrawCount, 0);
    EXPECT_EQ(g->luckyDrawTimer, 0);
    EXPECT_TRUE(inSpin());
    EXPECT_EQ(current().cardCount[luckyDrawCard], 0);
    EXPECT_EQ(config.jewels, 37);
    EXPECT_EQ(mapblock[6].storeMoney, 10);
}

}  // namespace

// ---- the drawn buttons are the ones the taps hit ---------------------------------------

namespace {

// The painted rectangles are matched by picture and caption. The browser's must equal the tap
// rectangles edge for edge, while the bar is probed with points, since its hit test is a function.
TEST(CardButtons, TheAssetPackPaintsTheBrowserAndTheMapBarWhereTheTapsHit)
{
    using tradavoro_assets::ButtonRect;
    using tradavoro_assets::kButtonRects;
    struct Browser {
        const char* caption;
        TapRect rect;
    };
    const Browser browser[] = {{"Cancel", kCardCancelButton},
                               {"<", kCardPreviousButton},
                               {">", kCardNextButton},
                               {"Use", kCardUseButton}};
    struct Bar {
        const char* caption;
        GameVantoria::MapBarButton button;
    };
    const Bar bar[] = {{"<", GameVantoria::mapBarPrevious}, {">", GameVantoria::mapBarNext}, {"OK", GameVantoria::mapBarConfirm}};

    int browserSeen = 0, barSeen = 0;
    for (const ButtonRect& r : kButtonRects) {
        if (std::strcmp(r.picture, "grp/mapui2_usecard.png") == 0) {
            for (const Browser& b : browser) {
                if (std::strcmp(r.caption, b.caption) != 0) continue;
                ++browserSeen;
                EXPECT_EQ(r.x0, b.rect.left) << b.caption;
                EXPECT_EQ(r.x1, b.rect.right) << b.caption;
                // y0 is the lower edge and y1 the upper one, so y grows upwards in both tables.
                EXPECT_EQ(r.y0, b.rect.bottom) << b.caption;
                EXPECT_EQ(r.y1, b.rect.top) << b.caption;
            }
        }
        if (std::strcmp(r.picture, "grp/dice_map_control.png") == 0) {
            for (const Bar& b : bar) {
                if (std::strcmp(r.caption, b.caption) != 0) continue;
                ++barSeen;
                const float midX = (r.x0 + r.x1) / 2.0f;
                const float midY = (r.y0 + r.y1) / 2.0f;
                EXPECT_EQ(GameVantoria::mapBarButton(midX, midY), b.button) << b.caption;
                // Points half a unit inside the left edge and the top right corner must hit, so
                // the tap area reaches as far as the painted one.
                EXPECT_EQ(GameVantoria::mapBarButton(r.x0 + 0.5f, midY), b.button) << b.caption;
                EXPECT_EQ(GameVantoria::mapBarButton(r.x1 - 0.5f, r.y1 - 0.5f), b.button) << b.caption;
                // A point exactly on the left or top edge must miss, so the tap area is not larger
                // than the painted button on those sides.
                EXPECT_NE(GameVantoria::mapBarButton(r.x0, midY), b.button) << b.caption << ": edges miss";
                EXPECT_NE(GameVantoria::mapBarButton(midX, r.y1), b.button) << b.caption << ": edges miss";
            }
        }
    }
    // The loops check nothing when a picture or caption is not found. These counts make a missing
    // or doubled button fail the test.
    EXPECT_EQ(browserSeen, 4);
    EXPECT_EQ(barSeen, 3);
}

}  // namespace
