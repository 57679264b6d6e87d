// The stage table the menu writes into the match record, and the money that opens stages.
#include <gtest/gtest.h>

#include "board/StageTable.h"
#include "state/GameState.h"
#include "state/Limits.h"

// Each row holds one stage's eight figures in the order of Row's fields. ResetStageStats writes
// them into the global record, so the call has to come before the figures are read.
TEST(StageTable, RowsOfTheTenStages)
{
    struct Row {
        int rivalA, rivalB, rivalC, goal, reward, koReward, jewels, koJewels;
    };
    const Row rows[10] = {
        {1, 5, 1, 2000, 100, 110, 2, 3},       {1, 10, 1, 3000, 100, 110, 3, 4},
        {1, 10, 5, 4000, 180, 200, 5, 6},      {1, 10, 10, 5000, 200, 250, 10, 12},
        {1, 15, 15, 6000, 300, 400, 15, 20},   {1, 30, 10, 7000, 400, 450, 20, 25},
        {1, 40, 20, 10000, 500, 560, 23, 28},  {1, 30, 40, 12000, 500, 560, 27, 32},
        {1, 50, 30, 15000, 800, 1000, 35, 40}, {1, 70, 50, 15000, 2000, 2000, 45, 50},
    };
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        // Stages count from 1 and the array from 0: stage 6 reads rows[5], with goal 7000 and
        // rewards 400 and 450.
        const Row& r = rows[stage - 1];
        ResetStageStats(stage);
        EXPECT_EQ(record.rivalStatA, r.rivalA);
        EXPECT_EQ(record.rivalStatB, r.rivalB);
        EXPECT_EQ(record.rivalStatC, r.rivalC);
        EXPECT_EQ(record.goalCash, r.goal);
        EXPECT_EQ(record.rewardMoney, r.reward);
        EXPECT_EQ(record.koRewardMoney, r.koReward);
        EXPECT_EQ(record.rewardJewels, r.jewels);
        EXPECT_EQ(record.koRewardJewels, r.koJewels);
    }
}

TEST(StageTable, OtherStagesLeaveTheRecordAlone)
{
    // Stage 6 fills the record with known figures, so a later write by a stage outside the table
    // would show.
    ResetStageStats(6);
    // 0 and 11 are the nearest numbers on either side of the table, the other two lie further out.
    for (int stage : {0, -1, 11, 1 << 30}) {
        ResetStageStats(stage);
        EXPECT_EQ(record.goalCash, 7000) << stage;
        EXPECT_EQ(record.rivalStatB, 30) << stage;
        EXPECT_EQ(record.koRewardJewels, 25) << stage;
    }
}

TEST(StageTable, MoneyToOpenTheNextStage)
{
    // Indexed by the stage itself, with a 0 at each end: stage 1 gives 200, stage 9 gives 30000,
    // and stage 10 has no next stage to pay for.
    const int open[] = {0, 200, 500, 1500, 3000, 6000, 10000, 15000, 20000, 30000, 0, 0};
    for (int stage = 0; stage <= 11; ++stage) EXPECT_EQ(getStageOpenMoney(stage), open[stage]) << stage;
    EXPECT_EQ(getStageOpenMoney(-7), 0);
}

// The save loader keeps a match's goal and rewards within the table's extremes.
TEST(StageTable, RowsLieWithinTheBoundsTheSaveLoaderKeeps)
{
    // With the rows above, the limits must admit goals from 2000 to 15000, rewards up to 2000 and
    // jewels up to 50. A row changed beyond a limit needs the limit changed with it.
    for (int stage = 1; stage <= kStages; ++stage) {
        SCOPED_TRACE(stage);
        ResetStageStats(stage);
        EXPECT_GE(record.goalCash, kGoalCashMin);
        EXPECT_LE(record.goalCash, kGoalCashMax);
        EXPECT_LE(record.rewardMoney, kRewardMoneyMax);
        EXPECT_LE(record.koRewardMoney, kRewardMoneyMax);
        EXPECT_LE(record.rewardJewels, kRewardJewelsMax);
        EXPECT_LE(record.koRewardJewels, kRewardJewelsMax);
    }
}
