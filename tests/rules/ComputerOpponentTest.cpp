// The computer's turn: it decides, then taps the human's own buttons through the dispatcher.
#include "host/headless/players/NovicePlayer.h"
#include "host/headless/Simulator.h"
#include "rules/ChanceCards.h"
#include "tests/turn/TurnFixture.h"

namespace {

class ComputerTurn : public TurnTest {
protected:
    PlayerState& com = vantplayer[1];

    // Hands the turn to the computer with an empty hand and waits for its turn panel.
    void computersTurn()
    {
        for (PlayerState& p : vantplayer)
            for (int& c : p.cardCount) c = 0;
        g->TurnOver();
        ASSERT_EQ(record.curPlayer, 1);
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
        ASSERT_EQ(com.state, stateTurnStart);
        placePiece(1, 5);
    }

    // Steps until the computer leaves its turn panel; its state then.
    int stateAfterTurnStart()
    {
        stepUntil([&] { return com.state != stateTurnStart; }, 200);
        return com.state;
    }
};

TEST_F(ComputerTurn, RollsAtOnceWhenItsCardChanceFailsButTriesAFranchiseFirst)
{
    computersTurn();
    g->aiCardChance = 0;
    com.cardCount[financingCard] = 1;
    openStore(com.position, 0, 3, 5000);  // a financing card would pay here
    EXPECT_EQ(stateAfterTurnStart(), stateSpin);
    EXPECT_EQ(com.cardCount[financingCard], 1);

    g->TurnOver();
    computersTurn();
    g->aiCardChance = 0;
    com.cash = 5000;
    com.cardCount[franchiseCard1] = 1;
    EXPECT_EQ(stateAfterTurnStart(), stateCardUse);
    EXPECT_EQ(g->selectedCard, franchiseCard1);
    EXPECT_EQ(g->aiStep, 1);
    EXPECT_TRUE(g->cardPic[franchiseCard1]->isVisible());
}

TEST_F(ComputerTurn, AnUnaffordableFirstFranchiseIsSkippedAndOtherCardsAreTried)
{
    computersTurn();
    g->aiCardChance = 100;
    com.cash = 250;                          // franchise 1 needs 200, franchise 3 needs 600
    com.cardCount[franchiseCard1 + 2] = 1;  // the first held: too dear
    com.cardCount[franchiseCard1] = 0;
    com.cardCount[financingCard] = 1;
    openStore(com.position, 0, 3, 1000);     // exactly 1000 is enough for financing
    EXPECT_EQ(stateAfterTurnStart(), stateCardUse);
    EXPECT_EQ(g->selectedCard, financingCard);
    EXPECT_EQ(g->aiStep, 5);
    EXPECT_EQ(com.cardCount[franchiseCard1 + 2], 1);
}

TEST_F(ComputerTurn, NeverPlaysTheFourCardsKeptForTheHuman)
{
    computersTurn();
    g->aiCardChance = 100;
    for (int k = 20; k <= 23; ++k) com.cardCount[k] = 1;
    EXPECT_EQ(stateAfterTurnStart(), stateSpin);
    for (int k = 20; k <= 23; ++k) EXPECT_EQ(com.cardCount[k], 1) << "kind " << k;
}

TEST_F(ComputerTurn, ADiceCardAimsPastTheLastBlockAndTheMoveWrapsToIt)
{
    computersTurn();
    g->aiCardChance = 100;
    placePiece(1, 30);
    openStore(1, 1, 6, 100);  // three blocks ahead of block 30 on a 32-block board
    com.cardCount[diceCardFor(3)] = 1;
    com.cardCount[diceCardFor(5)] = 1;  // block 3 is no store of its own: not chosen
    EXPECT_EQ(stateAfterTurnStart(), stateCardUse);
    EXPECT_EQ(g->selectedCard, diceCardFor(3));
    ASSERT_TRUE(stepUntil([&] { return com.state == stateMovePending; }, 2000)) << "the computer spins by itself";
    EXPECT_EQ(record.spinCardMove % 10, 3) << "the armed dice card sets the move card";
    ASSERT_TRUE(stepUntil([&] { return com.position != 30; }, 2000));
    EXPECT_EQ(com.position, 1);
}

// The amounts the computer moves at its own store whose choice needs no draw.
TEST_F(ComputerTurn, OwnStoreAmountsFollowItsCashAndTheStoresMoney)
{
    struct Case {
        int cash, money;
        int cashAfter, moneyAfter;
    };
    const Case cases[] = {
        {300, 1000, 1100, 200},    // poor: takes 80% out
        {499, 9, 506, 2},          // 80% of 9 is 7
        {1000, 400, 900, 500},     // puts 100 in
        {2499, 499, 2399, 599},
        {2500, 400, 2200, 700},    // puts 300 in
        {4999, 0, 4699, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cash " << c.cash << ", store " << c.money);
        computersTurn();
        openStore(5, 1, 2, c.money);
        com.cash = c.cash;
        g->arrivingAction(5);
        ASSERT_EQ(com.state, stateOwnStore);
        g->aiTimer = 1;
        ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 0; }, 300)) << "OK ends the turn";
        EXPECT_EQ(com.cash, c.cashAfter);
        EXPECT_EQ(mapblock[5].storeMoney, c.moneyAfter);
    }
}

TEST_F(ComputerTurn, AtALevel15StoreItWaitsThenTeleportsToItsOtherStore)
{
    computersTurn();
    openStore(5, 1, 15, 0);
    openStore(20, 1, 15, 0);  // a second buffet is no destination
    openStore(12, 1, 3, 50);
    com.cash = 300;           // takes 80% of nothing: OK moves no money
    g->arrivingAction(5);
    g->aiTimer = 1;
    ASSERT_TRUE(stepUntil([&] { return g->storeBonusPanel[4]->isVisible(); }, 100));
    EXPECT_EQ(g->aiTimer, 60);
    ASSERT_TRUE(stepUntil([&] { return g->moveDelay > 0; }, 200));
    EXPECT_EQ(g->moveDest, 12);
    ASSERT_TRUE(stepUntil([&] { return com.position == 12; }, 200));
}

// With no other own store the computer's own rule picks an empty lot, else block
// blockCount - 2; the warp is its own piece's, in its own turn.
TEST_F(ComputerTurn, AtALevel15StoreWithNoOtherStoreItTeleportsItsOwnPieceInItsTurn)
{
    for (bool lotsLeft : {true, false}) {
        SCOPED_TRACE(lotsLeft ? "an empty lot left" : "no empty lot");
        computersTurn();
        clearBoard();
        openStore(5, 1, 15, 0);
        if (!lotsLeft)
            for (int b = 0; b < kBlockCount; ++b)
                if (mapblock[b].inUse && mapblock[b].kind == emptyLot) openStore(b, 0, 1, 10);
        placePiece(0, 3);
        com.cash = 300;
        g->arrivingAction(5);
        g->aiTimer = 1;
        ASSERT_TRUE(stepUntil([&] { return g->moveDelay > 0 || record.curPlayer != 1; }, 300));
        ASSERT_EQ(record.curPlayer, 1) << "the teleport is taken in the computer's turn";
        ASSERT_GT(g->moveDelay, 0);
        const int dest = g->moveDest;
        if (lotsLeft) EXPECT_EQ(mapblock[dest].kind, emptyLot);
        else EXPECT_EQ(dest, record.blockCount - 2);
        ASSERT_TRUE(stepUntil([&] { return g->moveDelay == 0; }, 200));
        EXPECT_EQ(com.position, dest) << "the computer's piece arrives";
        EXPECT_EQ(vantplayer[0].position, 3) << "the human's piece stays";
        EXPECT_EQ(record.curPlayer, 1);
        EXPECT_EQ(com.state, lotsLeft ? stateEmptyLot : stateEnemyStore) << "and the computer's arrival follows";
        g->TurnOver();
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
    }
}

// The human's finger on the slider strip of the computer's own-store panel takes nothing
// of the computer's, and a tap of the computer's that is swallowed all the same is tapped again.
TEST_F(ComputerTurn, AFingerOnItsOwnStoreSliderNeitherMovesItsMoneyNorStopsIt)
{
    for (bool fingerDown : {true, false}) {
        SCOPED_TRACE(fingerDown ? "the human's finger on the strip" : "a grab left over");
        computersTurn();
        openStore(5, 1, 2, 1000);
        com.cash = 1000;
        g->arrivingAction(5);
        ASSERT_EQ(com.state, stateOwnStore);
        if (fingerDown) {
            h.touch(engine::TouchPhase::Began, 480, 376);
            EXPECT_FALSE(g->fundDragging);
            h.touch(engine::TouchPhase::Moved, 300, 376);  // would take everything out
            EXPECT_EQ(g->fundDelta, 0);
        } else {
            g->fundDragging = true;
        }
        g->aiTimer = 1;
        ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 0; }, 300)) << "OK ends the computer's turn";
        if (fingerDown) h.touch(engine::TouchPhase::Ended, 300, 376);
        // Its own choices: 100 put in, nothing, or 10..50% taken out.
        EXPECT_GE(mapblock[5].storeMoney, 500);
        EXPECT_LE(mapblock[5].storeMoney, 1100);
        EXPECT_EQ(com.cash + mapblock[5].storeMoney, 2000);
    }
}

TEST_F(ComputerTurn, AlwaysDeclinesTheJewelChamberGame)
{
    computersTurn();
    openStore(3, 1, 5, 5000);  // a stake it could bet
    com.cash = 300;
    placePiece(1, 8);
    g->arrivingAction(8);
    ASSERT_EQ(com.state, stateJewelChamber);
    const int jewels = config.jewels;
    ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 0; }, 600)) << "leaves, and the turn ends";
    EXPECT_EQ(mapblock[3].storeMoney, 5000);
    EXPECT_EQ(mapblock[3].kind, store);
    EXPECT_EQ(config.jewels, jewels);
}

// The reference player and the computer finish whole matches, and a seed replays exactly.
TEST(WholeMatch, PlaysToAnEndAndTheSameSeedPlaysTheSameMatch)
{
    GameHarness h;
    h.boot();
    for (int stage : {1, 5}) {
        SCOPED_TRACE(stage);
        const MatchResult a = playMatch(stage, 7, 400000);
        EXPECT_GE(a.winner, 0) << "ended within the cap";
        EXPECT_GT(a.turns, 4);
        const MatchResult b = playMatch(stage, 7, 400000);
        EXPECT_EQ(a.winner, b.winner);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.humanCash, b.humanCash);
        EXPECT_EQ(a.computerCash, b.computerCash);
    }
    fixedSeed = -1;
}

}  // namespace

namespace {

TEST(ReferencePlayerTutorial, PlaysTheTutorialFromItsFirstPictureToTheMenu)
{
    GameHarness h;
    h.boot();
    fixedSeed = 1234;
    MenuScene::startMatch(1, true);
    h.step();
    ASSERT_NE(dynamic_cast<GameVantoria*>(h.layer<engine::Layer>()), nullptr);
    NovicePlayer player;
    int frames = 0, deepest = 0;
    bool closingBubble = false;
    while (frames < 20000 && player.step()) {
        ++frames;
        if (tutorTurn > deepest && tutorTurn != 22) deepest = tutorTurn;
        if (GameVantoria* g = dynamic_cast<GameVantoria*>(h.layer<engine::Layer>()))
            closingBubble = closingBubble || g->tutorPic[16]->isVisible();
    }
    h.step();
    EXPECT_NE(dynamic_cast<MenuScene*>(h.layer<engine::Layer>()), nullptr)
        << "stopped at tutorial step " << tutorTurn << " after " << frames << " frames";
    EXPECT_EQ(deepest, 21) << "every lesson up to the last";
    EXPECT_TRUE(closingBubble) << "\"Well done!\" showed before the menu";
    EXPECT_EQ(vantplayer[0].cardCount[24], 0) << "the free franchise card was played";
    fixedSeed = -1;
    tutorialOn = false;
}

}  // namespace
