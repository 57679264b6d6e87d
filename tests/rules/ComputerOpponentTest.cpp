// The computer's turn: it decides, then taps the human's own buttons through the dispatcher.
#include "tests/turn/TurnFixture.h"

namespace {

constexpr int kFinancingCard = 6;
constexpr int kFranchiseCard1 = 24;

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
    com.cardCount[kFinancingCard] = 1;
    openStore(com.position, 0, 3, 5000);  // a financing card would pay here
    EXPECT_EQ(stateAfterTurnStart(), stateSpin);
    EXPECT_EQ(com.cardCount[kFinancingCard], 1);

    g->TurnOver();
    computersTurn();
    g->aiCardChance = 0;
    com.cash = 5000;
    com.cardCount[kFranchiseCard1] = 1;
    EXPECT_EQ(stateAfterTurnStart(), stateCardUse);
    EXPECT_EQ(g->selectedCard, kFranchiseCard1);
    EXPECT_EQ(g->aiStep, 1);
    EXPECT_TRUE(g->cardPic[kFranchiseCard1]->isVisible());
}

TEST_F(ComputerTurn, AnUnaffordableFirstFranchiseIsSkippedAndOtherCardsAreTried)
{
    computersTurn();
    g->aiCardChance = 100;
    com.cash = 250;                          // franchise 1 needs 200, franchise 3 needs 600
    com.cardCount[kFranchiseCard1 + 2] = 1;  // the first held: too dear
    com.cardCount[kFranchiseCard1] = 0;
    com.cardCount[kFinancingCard] = 1;
    openStore(com.position, 0, 3, 1000);     // exactly 1000 is enough for financing
    EXPECT_EQ(stateAfterTurnStart(), stateCardUse);
    EXPECT_EQ(g->selectedCard, kFinancingCard);
    EXPECT_EQ(g->aiStep, 5);
    EXPECT_EQ(com.cardCount[kFranchiseCard1 + 2], 1);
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

}  // namespace
