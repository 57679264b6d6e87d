/*
 * Checks the card duel offered on the jewel chamber and event blocks, and the turns spent in jail.
 * A duel is staked on one of the player's stores and goes through numbered steps: cards are dealt
 * on a timer, the roulette waits for a press and a release, and the result is read from
 * record.chamberCards. A win pays jewels and saves them at once, while a loss takes the store at
 * the tap that ends the turn. The helpers of ChamberTaps must run in that order, since each starts
 * from the state the one before left.
 */
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "match/SaveNotice.h"
#include "persistence/ProfileFile.h"
#include "persistence/bzFile.h"
#include "tests/turn/TurnFixture.h"

namespace {

// Card number of a face 1..10 in a suit 0..3.
constexpr int card(int face, int suit) { return suit * 10 + face; }

// ---- who wins a duel ----------------------------------------------------------------

struct DuelCase {
    // A hand is three card numbers. Both hands here are dealt by the test, so a case can single
    // out one rule.
    const char* what;
    int house[3];
    int player[3];
    int winner;  // 0 player, 1 house
};

using Duel = TurnTest;

TEST_F(Duel, WinnerByHandKindsAndTieRules)
{
    const DuelCase cases[] = {
        // A better kind of hand wins, whatever the cards.
        {"pair beats no hand", {card(10, 0), card(9, 0), card(2, 1)}, {card(4, 0), card(4, 1), card(9, 2)}, 0},
        {"no hand loses to a pair", {card(3, 1), card(3, 2), card(1, 3)}, {card(10, 0), card(8, 1), card(5, 2)}, 1},
        {"flush beats pair", {card(9, 0), card(9, 1), card(10, 2)}, {card(1, 3), card(3, 3), card(6, 3)}, 0},
        {"straight beats flush", {card(2, 0), card(7, 0), card(10, 0)}, {card(1, 1), card(2, 2), card(3, 3)}, 0},
        {"three of a kind beats straight", {card(8, 0), card(9, 1), card(10, 2)}, {card(2, 0), card(2, 1), card(2, 3)}, 0},
        {"straight flush beats three of a kind", {card(10, 0), card(10, 1), card(10, 2)},
         {card(1, 3), card(2, 3), card(3, 3)}, 0},
        {"two sevens are only a pair against a flush", {card(7, 0), card(7, 1), card(10, 0)},
         {card(1, 2), card(4, 2), card(6, 2)}, 0},
        {"two sevens lose to two eights", {card(7, 0), card(7, 1), card(10, 0)}, {card(8, 2), card(8, 3), card(1, 1)}, 0},
        {"9-10-1 is no straight: a pair of ones beats it", {card(9, 0), card(10, 1), card(1, 2)},
         {card(1, 0), card(1, 3), card(2, 1)}, 0},

        // No hand: the highest rank, then its suit (0, 2, 1, 3).
        {"ten high beats nine high", {card(9, 0), card(7, 0), card(2, 1)}, {card(10, 3), card(1, 1), card(4, 2)}, 0},
        {"a one is the lowest rank", {card(1, 0), card(5, 1), card(8, 2)}, {card(9, 3), card(2, 1), card(4, 2)}, 0},
        {"ten of suit 1 loses to ten of suit 2", {card(10, 1), card(3, 0), card(5, 2)},
         {card(10, 2), card(2, 1), card(6, 3)}, 0},
        {"ten of suit 0 beats ten of suit 2", {card(10, 0), card(3, 1), card(5, 2)},
         {card(10, 2), card(2, 1), card(6, 3)}, 1},
        {"ten of suit 1 beats ten of suit 3", {card(10, 3), card(3, 0), card(5, 2)},
         {card(10, 1), card(2, 0), card(6, 3)}, 0},
        {"the lower cards do not count", {card(10, 2), card(9, 0), card(7, 1)}, {card(10, 0), card(1, 1), card(2, 3)}, 0},

        // Flushes, straights and straight flushes: the same highest-card rule.
        {"flush ten high beats flush nine high", {card(1, 0), card(3, 0), card(9, 0)},
         {card(2, 1), card(4, 1), card(10, 1)}, 0},
        {"straight 8-9-10 beats straight 1-2-3", {card(8, 0), card(9, 1), card(10, 2)},
         {card(1, 1), card(2, 2), card(3, 0)}, 1},
        {"equal straights: five of suit 0 beats five of suit 3", {card(3, 0), card(4, 1), card(5, 3)},
         {card(3, 2), card(4, 3), card(5, 0)}, 0},
        {"equal straights: five of suit 2 beats five of suit 1", {card(3, 0), card(4, 0), card(5, 1)},
         {card(3, 3), card(4, 1), card(5, 2)}, 0},
        {"straight flush 2-3-4 beats 1-2-3", {card(1, 0), card(2, 0), card(3, 0)}, {card(2, 1), card(3, 1), card(4, 1)}, 0},

        // Pairs: the pair's rank, then the suit-0 card of that rank; kickers never count.
        {"pair of sixes beats pair of fives with a ten", {card(5, 0), card(5, 1), card(10, 0)},
         {card(6, 2), card(6, 3), card(1, 1)}, 0},
        {"equal pairs: the player holds the suit-0 eight", {card(8, 1), card(8, 2), card(10, 3)},
         {card(8, 0), card(8, 3), card(2, 1)}, 0},
        {"equal pairs: the house holds the suit-0 eight", {card(8, 0), card(8, 3), card(2, 1)},
         {card(8, 1), card(8, 2), card(10, 3)}, 1},

        // Three of a kind: the rank.
        {"three tens beat three nines", {card(9, 0), card(9, 1), card(9, 2)}, {card(10, 1), card(10, 2), card(10, 3)}, 0},
        {"three twos beat three ones", {card(2, 0), card(2, 1), card(2, 3)}, {card(1, 0), card(1, 1), card(1, 2)}, 1},
    };
    for (const DuelCase& c : cases) {
        // House row in 0..2; the player's centre, left and right cards in 3..5.
        std::copy(c.house, c.house + 3, record.chamberCards);
        // The player's part starts at index 3, right behind the house's three cards.
        std::copy(c.player, c.player + 3, record.chamberCards + 3);
        EXPECT_EQ(g->checkChambercardPair(), c.winner) << c.what;
        // The player's three cards in another order are the same hand.
        std::rotate(record.chamberCards + 3, record.chamberCards + 4, record.chamberCards + 6);
        // The rotation turns centre, left, right into left, right, centre. A pair or straight must
        // be found wherever its cards lie, and a tie must still go to the same side.
        EXPECT_EQ(g->checkChambercardPair(), c.winner) << c.what << " (cards in another order)";
    }
}

TEST(DuelJewels, ByTheStakesMoney)
{
    // The stake is rounded up to whole thousands: an odd draw pays that number and an even one a
    // jewel less, at least 1 and at most 10. 4500 rounds up to 5 and pays 4 or 5; 9000 still pays
    // 8 or 9, and 9001 is the first to pay 9 or 10.
    struct {
        int money;
        int even, odd;  // jewels for an even and an odd draw
    } const cases[] = {{0, 1, 1},       {500, 1, 1},     {1000, 1, 1},    {1001, 1, 2},    {2000, 1, 2},
                       {2001, 2, 3},    {3000, 2, 3},    {4500, 4, 5},    {8000, 7, 8},    {9000, 8, 9},
                       {9001, 9, 10},   {250000, 9, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameVantoria::chamberJewels(c.money, 4), c.even) << c.money;
        EXPECT_EQ(GameVantoria::chamberJewels(c.money, 7), c.odd) << c.money;
    }
}

}  // namespace

namespace {

// Looks through all effects recorded since a test last cleared the list. A check that a sound did
// not play therefore means little unless the list was cleared first.
bool played(GameHarness& h, const char* sound)
{
    const auto& e = h.backend().effects;
    return std::find(e.begin(), e.end(), sound) != e.end();
}

// Picture i shows card i + 1, so the result can be compared directly with a number in
// record.chamberCards, where 0 means not dealt. The -1 sticks once a second card is found, as the
// value is then no longer 0.
int shownCard(engine::Sprite* const* slot)
{
    int card = 0;
    for (int i = 0; i < 40; ++i)
        if (slot[i]->isVisible()) card = card == 0 ? i + 1 : -1;
    return card;  // -1: more than one card shown
}

class ChamberTaps : public TurnTest {
protected:
    static constexpr int kChamber = 8;
    static constexpr int kEvent = 24;

    void tap(float x, float y) { h.tap(x, y); }

    // The human on the jewel chamber or the event block, the drawn card put away, the offer up.
    void standOn(int block)
    {
        // The landing draws a card, and the offer cannot be used until the card has blinked (timer
        // at 30) and a tap has put it away (timer at 0). Tests that tap the bet or leave button
        // rely on this.
        placePiece(0, block);
        g->arrivingAction(block);
        ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 30; }, 100));
        tap(480, 320);
        ASSERT_EQ(g->actionTimer, 0);
    }

    // The bet tap; the stake must come out as block b. The duel's first frame has run after it.
    void startDuel(int b)
    {
        tap(480, 430);
        // The game picks the stake itself; this makes sure it took the store the test means to win
        // or lose.
        ASSERT_EQ(g->chamberBetBlock, b);
        ASSERT_EQ(g->actionTimer, 60);
        ASSERT_TRUE(g->diceBase->isVisible());
        ASSERT_FALSE(g->chamberPanel->isVisible() || g->eventPanel->isVisible());
    }

    // A finger on the roulette once it waits at step 6, three frames of turning, the stop.
    void pressAndStop()
    {
        // The first card falls 35 frames after startDuel and step 6 comes 5 x 61 frames later, 340
        // in all, so 400 leave some room.
        ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 6; }, 400));
        h.touch(engine::TouchPhase::Began, 480, 90);
        ASSERT_EQ(g->chamberStep, 7);
        ASSERT_TRUE(g->diceBase1->isVisible());
        h.step(3);
        h.touch(engine::TouchPhase::Ended, 480, 90);
        ASSERT_EQ(g->chamberStep, 8);
    }

    // Plays a whole duel with the hands fixed once the third card is dealt.
    void playDuel(int b, const int house[3], const int player[3])
    {
        // The hands are written after the third card is dealt and before the result is reached.
        // Any earlier and the deal would overwrite them; any later and the winner would already be
        // settled. The card pictures still show what was dealt.
        startDuel(b);
        pressAndStop();
        std::copy(house, house + 3, record.chamberCards);
        std::copy(player, player + 3, record.chamberCards + 3);
        ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 9; }, 100));
    }

    // A nine-high hand without a combination and a pair of sixes. The pair wins from either side
    // of the table, so swapping the two arguments of playDuel is enough to choose the winner.
    const int low[3] = {card(2, 1), card(5, 2), card(9, 3)};
    const int pair[3] = {card(6, 0), card(6, 1), card(3, 2)};
};

TEST_F(ChamberTaps, DealIsPacedFrameByFrame)
{
    openStore(5, 0, 0, 800);
    standOn(kChamber);
    h.backend().effects.clear();
    startDuel(5);

    // One frame has run since the bet, so the panel has come down one step of 41 from 922; 282
    // below is where it stops.
    EXPECT_FLOAT_EQ(g->diceBase->getPositionY(), 922 - 41) << "the panel slides in as the spin panel does";
    h.step(34);
    EXPECT_EQ(g->chamberStep, 0);
    EXPECT_FLOAT_EQ(g->diceBase->getPositionY(), 282);
    EXPECT_TRUE(g->chamberBase[0]->isVisible()) << "the table";
    EXPECT_EQ(visibleIndex(g->needlePic, 20), 0);
    EXPECT_FALSE(played(h, "sound/card_get.mp3"));

    h.step();
    ASSERT_EQ(g->chamberStep, 1);
    int* cards = record.chamberCards;
    EXPECT_GE(cards[0], 1);
    EXPECT_LE(cards[0], 40);
    // Zero marks a card not yet dealt. Only the house's centre card, index 0, is out at this
    // point.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(cards[i], 0);
    EXPECT_EQ(shownCard(g->chamberCardPic[0]), cards[0]);
    EXPECT_EQ(shownCard(g->spinCardPic[0]), 0);
    EXPECT_TRUE(played(h, "sound/card_get.mp3"));

    // A card every 61 frames: house centre, house right, player's left, player's centre.
    const int dealt[4] = {1, 2, 4, 3};
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        if (step == 3) {
            // Too early for the roulette: a finger on it does nothing.
            h.touch(engine::TouchPhase::Began, 480, 90);
            EXPECT_FALSE(g->diceBase1->isVisible());
            h.touch(engine::TouchPhase::Ended, 480, 90);
            EXPECT_EQ(g->chamberStep, 3);
        }
        h.backend().effects.clear();
        // Sixty frames change nothing and the next one moves on, which fixes the pause at exactly
        // 61. The fifth pause ends with the sound alone: no card is dealt, and the duel stops at
        // step 6 to wait for a finger.
        h.step(60);
        EXPECT_EQ(g->chamberStep, step);
        h.step();
        ASSERT_EQ(g->chamberStep, step + 1);
        EXPECT_TRUE(played(h, "sound/card_get.mp3"));
        if (step <= 4) {
            EXPECT_GE(cards[dealt[step - 1]], 1);
            EXPECT_LE(cards[dealt[step - 1]], 40);
        }
    }
    EXPECT_EQ(cards[5], 0) << "the third card waits for the roulette";
    EXPECT_EQ(shownCard(g->chamberCardPic[1]), cards[1]);
    EXPECT_EQ(shownCard(g->chamberCardPic[2]), cards[2]);
    EXPECT_EQ(shownCard(g->spinCardPic[0]), cards[3]) << "player's centre card";
    EXPECT_EQ(shownCard(g->spinCardPic[1]), cards[4]) << "player's left card";
    EXPECT_EQ(shownCard(g->spinCardPic[2]), 0);
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_NE(cards[i], cards[j]);

    // The arrow invites the press: shown 13 frames of every 20.
    int arrowFrames = 0;
    // The window is one full blink long, so the count is 13 wherever in the blink it starts.
    for (int f = 0; f < 20; ++f) {
        h.step();
        arrowFrames += g->spinArrow->isVisible();
    }
    EXPECT_EQ(arrowFrames, 13);
    EXPECT_EQ(g->chamberStep, 6) << "nothing deals the third card but the stop";

    // Pressed, the roulette turns one position every two frames.
    h.touch(engine::TouchPhase::Began, 480, 90);
    ASSERT_EQ(g->chamberStep, 7);
    const int before = g->needleIndex;
    h.step(20);
    EXPECT_FALSE(g->spinArrow->isVisible());
    // Adding 20 before the remainder handles a needle that has gone round: from 15 to 5 gives (5 -
    // 15 + 20) % 20 = 10, which is 20 frames at two frames a position.
    EXPECT_EQ((g->needleIndex - before + 20) % 20, 10);
    int needlesShown = 0;
    for (engine::Sprite* n : g->needlePic) needlesShown += n->isVisible();
    EXPECT_EQ(needlesShown, 1);
    const int shownNeedle = visibleIndex(g->needlePic, 20);
    // The picture may trail the index by one position. Adding 19 modulo 20 gives the position
    // before, also at 0, where it is 19.
    EXPECT_TRUE(shownNeedle == g->needleIndex || shownNeedle == (g->needleIndex + 19) % 20) << shownNeedle;
}

TEST_F(ChamberTaps, TheStopDealsThePlayersThirdCard)
{
    openStore(5, 0, 0, 800);
    standOn(kChamber);
    startDuel(5);
    ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 6; }, 400));
    h.touch(engine::TouchPhase::Began, 480, 90);
    h.step(5);
    // A lucky stop is certain with this much strength: the pointed rank.
    vantplayer[0].statA = 1000;
    // Read while the finger is still down, because this is the position the stop must use.
    const int pointedFace = g->pointedNeedleFace();
    h.backend().effects.clear();
    h.touch(engine::TouchPhase::Ended, 480, 90);

    EXPECT_EQ(g->chamberStep, 8);
    EXPECT_EQ(g->chamberTimer, 0);
    EXPECT_FALSE(g->diceBase1->isVisible());
    EXPECT_TRUE(played(h, "sound/card_get.mp3"));
    const int third = record.chamberCards[5];
    ASSERT_GE(third, 1);
    // Faces run from 1 to 10 within each suit, so a remainder of 0 means ten: card 30 is 2 x 10 +
    // 10, the ten of suit 2.
    EXPECT_EQ(third % 10 == 0 ? 10 : third % 10, pointedFace);
    // The rank is given by the roulette, but the card must still be one that is not on the table
    // already.
    for (int i = 0; i < 5; ++i) EXPECT_NE(record.chamberCards[i], third);
    EXPECT_EQ(shownCard(g->spinCardPic[2]), third);

    // A second tap during the count to the result changes nothing.
    tap(480, 320);
    EXPECT_EQ(record.chamberCards[5], third);
    EXPECT_EQ(g->chamberStep, 8);
}

TEST_F(ChamberTaps, AWonDuelPaysJewelsSavesAndChangesNoStore)
{
    struct {
        int stake;
        int least, most;
    } const cases[] = {{1000, 1, 1}, {1001, 1, 2}, {5600, 5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stake);
        // The case before ended the human's turn, so it has to be handed back before the next
        // duel.
        record.curPlayer = 0;
        clearBoard();
        openStore(5, 0, 5, c.stake);
        const int capacity = mapblock[5].capacity;
        standOn(kChamber);
        config.jewels = 40;
        // The game adds up the jewels won in a match. Starting from zero lets the total be
        // compared with this one win and keeps it away from the limit of ten.
        g->chamberJewelsWon = 0;
        ::remove(h.path(kProfileFileName).c_str());
        // The profile file has just been deleted, so the load further down can succeed only if the
        // duel itself wrote a new one.
        h.backend().effects.clear();
        playDuel(5, low, pair);

        // The amount depends on a random draw, so the case gives a range: a stake of 5600 rounds
        // up to 6 thousands and pays 5 or 6. Later checks use the amount really won.
        const int won = config.jewels - 40;
        EXPECT_GE(won, c.least);
        EXPECT_LE(won, c.most);
        EXPECT_EQ(g->chamberJewelsWon, won);
        EXPECT_TRUE(g->chamberBase[2]->isVisible()) << "the won picture";
        EXPECT_FALSE(g->chamberBase[1]->isVisible());
        EXPECT_TRUE(g->chamberLabel->isVisible());
        EXPECT_EQ(g->chamberLabel->getString(), std::to_string(won));
        EXPECT_TRUE(played(h, "sound/poker_high.mp3"));
        // The profile on disk has the jewels.
        config.jewels = 0;
        ASSERT_TRUE(loadConfig());
        EXPECT_EQ(config.jewels, 40 + won);

        // 60 frames of the result, then the next tap ends the turn.
        h.step(59);
        // The result holds for exactly 60 frames, during which the timer keeps its value; it drops
        // to 0 on the last, and only then does a tap end the turn.
        EXPECT_EQ(g->actionTimer, 60);
        h.step();
        EXPECT_EQ(g->actionTimer, 0);
        tap(480, 320);
        EXPECT_EQ(record.curPlayer, 1);
        // The store was only a pledge: kind, money and capacity must be what they were before the
        // duel.
        EXPECT_EQ(mapblock[5].kind, store);
        EXPECT_EQ(mapblock[5].storeMoney, c.stake);
        EXPECT_EQ(mapblock[5].capacity, capacity);
        EXPECT_EQ(g->jewelLabel->getString(), std::to_string(40 + won));
        for (engine::Sprite* s : g->chamberBase) EXPECT_FALSE(s->isVisible());
        EXPECT_FALSE(g->chamberLabel->isVisible());
        EXPECT_FALSE(g->diceBase->isVisible());
        EXPECT_EQ(visibleIndex(g->needlePic, 20), -1);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(shownCard(g->chamberCardPic[r]), 0);
            EXPECT_EQ(shownCard(g->spinCardPic[r]), 0);
        }
        // Lets the change of turn finish, so the next case does not start in the middle of it.
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

TEST_F(ChamberTaps, ALostDuelTurnsTheStakeIntoAnEmptyLotBeforeTheTurnEnds)
{
    openStore(5, 0, 3, 2500);
    // A second store of the same owner, to show that the loss is limited to the stake.
    openStore(9, 0, 3, 700);
    standOn(kEvent);
    config.jewels = 40;
    // Played from the event block this time, where the duel works the same as on the jewel
    // chamber.
    playDuel(5, pair, low);
    EXPECT_TRUE(g->chamberBase[1]->isVisible()) << "the lost picture";
    EXPECT_FALSE(g->chamberBase[2]->isVisible());
    EXPECT_EQ(config.jewels, 40);
    EXPECT_EQ(mapblock[5].kind, store) << "the stake stands until the ending tap";

    ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 0; }, 100));
    // Cleared just before the ending tap, so the explosion heard afterwards belongs to that tap
    // and not to the duel.
    h.backend().effects.clear();
    tap(480, 320);
    EXPECT_EQ(mapblock[5].kind, emptyLot);
    EXPECT_EQ(mapblock[9].kind, store) << "only the stake is lost";
    EXPECT_EQ(mapblock[9].storeMoney, 700);
    EXPECT_TRUE(played(h, "sound/ef_store_explode.mp3"));
    EXPECT_TRUE(g->storeBombFx[0].active);
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_FALSE(g->chamberBase[1]->isVisible());
}

TEST_F(ChamberTaps, AStakeOffTheBoardIsNeverIndexed)
{
    openStore(5, 0, 3, 900);
    standOn(kChamber);
    playDuel(5, pair, low);
    ASSERT_TRUE(g->chamberBase[1]->isVisible());
    ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 0; }, 100));
    // The ending tap finds the store to remove through this field. With a number off the board
    // there is nothing to remove, so the store on 5 stays, but the turn must still end or the
    // match would be stuck.
    g->chamberBetBlock = 77;
    tap(480, 320);
    EXPECT_EQ(record.curPlayer, 1) << "the game is cleared and the turn ends";
    EXPECT_EQ(mapblock[5].kind, store);
}

TEST_F(ChamberTaps, AFailedSaveKeepsTheWonJewelsForTheNextSave)
{
    openStore(5, 0, 3, 800);
    standOn(kChamber);
    config.jewels = 40;
    // Puts a profile with 40 jewels on disk first, so there is an old file that the failed save
    // must leave alone.
    ASSERT_TRUE(saveConfig());
    // Makes the rename step of the save fail. The won jewels can then reach memory but not the
    // file.
    bzFile::hooks.rename = [](const char*, const char*) { return -1; };
    testing::internal::CaptureStderr();
    playDuel(5, low, pair);
    const std::string log = testing::internal::GetCapturedStderr();
    // Reached even if an assertion inside playDuel fails, since that leaves only the helper.
    // Without it the saves further down would fail as well.
    bzFile::resetHooks();

    // A stake of 800 pays 1 jewel for an even and an odd draw alike, so 40 + 1 is certain.
    EXPECT_EQ(config.jewels, 41);
    EXPECT_NE(log.find("could not be saved"), std::string::npos) << log;
    ASSERT_FALSE(h.backend().messageBoxes.empty());
    EXPECT_EQ(h.backend().messageBoxes.back().title, kNotSavedTitle) << "the player is told";
    // Loading overwrites config, so the jewels held in memory are set aside and put back for the
    // save that must succeed.
    const ProfileData inMemory = config;
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, 40) << "the old file is left as it was";
    config = inMemory;
    ASSERT_TRUE(saveConfig());
    config.jewels = 0;
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, 41);
}

TEST_F(ChamberTaps, TheDrawnCardBlinksThenOneTapOpensTheOffer)
{
    placePiece(0, kChamber);
    g->arrivingAction(kChamber);
    const int drawn = g->actionBlock;
    // Ten of the 60 blinking frames, so the timer is still below zero and taps have to be ignored.
    h.step(10);
    ASSERT_LT(g->actionTimer, 0);
    tap(480, 320);
    tap(480, 430);  // on the bet button
    EXPECT_LT(g->actionTimer, 0) << "taps while the card blinks do nothing";
    EXPECT_EQ(g->chamberStep, 0);
    EXPECT_FALSE(g->diceBase->isVisible());

    ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 30; }, 100));
    EXPECT_TRUE(g->cardPic[drawn]->isVisible());
    // The tap lies on the bet button on purpose. It is used up by putting the card away, so a
    // player tapping quickly cannot stake a store by accident.
    tap(480, 430);
    EXPECT_EQ(g->actionTimer, 0);
    EXPECT_FALSE(g->cardPic[drawn]->isVisible());
    EXPECT_TRUE(g->chamberPanel->isVisible());
    EXPECT_FALSE(g->diceBase->isVisible()) << "that tap only put the card away";
}

TEST_F(ChamberTaps, LeaveEndsTheTurnOnBothBlocks)
{
    for (int block : {kChamber, kEvent}) {
        SCOPED_TRACE(block);
        record.curPlayer = 0;
        standOn(block);
        h.backend().effects.clear();
        // Leaving passes the turn without the button sound, unlike the refused bet.
        tap(480, 250);
        EXPECT_EQ(record.curPlayer, 1);
        EXPECT_FALSE(played(h, "sound/btn.mp3"));
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

TEST_F(ChamberTaps, TheBetIsRefusedWithoutAStakeOrAfterTenJewels)
{
    // The two refusals are kept apart: 499 is one short of the smallest stake with no jewels won,
    // while 600 would do as a stake but the match's ten jewels are used up.
    struct {
        const char* what;
        int storeMoney;
        int jewelsWon;
        const char* why;  // the reason on the notice
    } const cases[] = {{"no store holds 500", 499, 0, "No store of yours holds the 500 G stake."},
                       {"ten jewels won this match", 600, 10, "You have won all the jewels this match gives."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record.curPlayer = 0;
        clearBoard();
        openStore(5, 0, 3, c.storeMoney);
        openStore(6, 1, 3, 5000);  // the opponent's store is never a stake
        standOn(kChamber);
        // Set after the landing and right before the bet, the moment at which the limit is tested.
        g->chamberJewelsWon = c.jewelsWon;
        h.backend().effects.clear();
        tap(480, 430);
        EXPECT_TRUE(g->impossibleNotice->isVisible());
        EXPECT_TRUE(g->tutorNote->isVisible());
        EXPECT_EQ(g->tutorNote->getString(), c.why);
        // The refusal leaves the offer open and the turn with the player, who can still choose to
        // leave.
        EXPECT_EQ(g->actionTimer, 0);
        EXPECT_FALSE(g->diceBase->isVisible());
        EXPECT_TRUE(g->chamberPanel->isVisible());
        EXPECT_EQ(record.curPlayer, 0);
        EXPECT_TRUE(played(h, "sound/btn.mp3"));
        // The tap on leave only takes the notice away; the next one leaves.
        tap(480, 250);
        EXPECT_FALSE(g->impossibleNotice->isVisible());
        EXPECT_FALSE(g->tutorNote->isVisible()) << "the reason goes with the notice";
        EXPECT_EQ(record.curPlayer, 0);
        tap(480, 250);
        EXPECT_EQ(record.curPlayer, 1);
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

using Jail = TurnTest;

TEST_F(Jail, TwoTapsOnTwoTurnsThenFree)
{
    placePiece(0, 16);
    g->arrivingAction(16);
    ASSERT_TRUE(g->jailPanel->isVisible());
    h.backend().effects.clear();
    // The first tap is counted but does not free the player. It ends the turn, so the sentence
    // costs one turn for each tap.
    h.tap(480, 294);
    EXPECT_TRUE(vantplayer[0].jailed);
    EXPECT_EQ(vantplayer[0].jailTurns, 1);
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_FALSE(played(h, "sound/btn.mp3"));

    // The computer's turn passes; the human's next turn starts in jail.
    g->TurnOver();
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    ASSERT_EQ(record.curPlayer, 0);
    EXPECT_EQ(vantplayer[0].state, stateJail);
    EXPECT_TRUE(g->jailPanel->isVisible());
    // A tap far from the panel's middle counts as well. This second one lifts the sentence but
    // still gives up the turn; the player moves again from the turn after.
    h.tap(100, 600);
    EXPECT_FALSE(vantplayer[0].jailed);
    EXPECT_EQ(record.curPlayer, 1);

    g->TurnOver();
    ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    EXPECT_EQ(vantplayer[0].state, stateTurnStart);
    EXPECT_EQ(vantplayer[0].position, 16) << "sitting out never moves the piece";
}

}  // namespace
