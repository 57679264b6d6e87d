/*
 * Keeps the figures of the ten stages in a constant table and copies one row into the shared
 * record on request; a separate list answers what opening the next stage costs.
 */
#include "board/StageTable.h"

#include "state/GameState.h"

namespace {

struct StageRow {
    int rivalStatA, rivalStatB, rivalStatC;
    int goalCash;
    int rewardMoney, koRewardMoney;
    int rewardJewels, koRewardJewels;
};

// Row n - 1 is stage n, in StageRow's order: stage 3 needs 4000 cash and pays 180, or 200 for a
// bankruptcy.
constexpr StageRow kStages[10] = {
    {1, 5, 1, 2000, 100, 110, 2, 3},        {1, 10, 1, 3000, 100, 110, 3, 4},
    {1, 10, 5, 4000, 180, 200, 5, 6},       {1, 10, 10, 5000, 200, 250, 10, 12},
    {1, 15, 15, 6000, 300, 400, 15, 20},    {1, 30, 10, 7000, 400, 450, 20, 25},
    {1, 40, 20, 10000, 500, 560, 23, 28},   {1, 30, 40, 12000, 500, 560, 27, 32},
    {1, 50, 30, 15000, 800, 1000, 35, 40},  {1, 70, 50, 15000, 2000, 2000, 45, 50},
};

}  // namespace

void ResetStageStats(int stage)
{
    if (stage < 1 || stage > 10) return;
    const StageRow& r = kStages[stage - 1];
    record.rivalStatA = r.rivalStatA;
    record.rivalStatB = r.rivalStatB;
    record.rivalStatC = r.rivalStatC;
    record.goalCash = r.goalCash;
    record.rewardMoney = r.rewardMoney;
    record.koRewardMoney = r.koRewardMoney;
    record.rewardJewels = r.rewardJewels;
    record.koRewardJewels = r.koRewardJewels;
}

int getStageOpenMoney(int stage)
{
    // Nine entries, as the tenth stage opens nothing: stage 1 gives 200, stage 9 gives 30000.
    static const int money[9] = {200, 500, 1500, 3000, 6000, 10000, 15000, 20000, 30000};
    if (stage < 1 || stage > 9) return 0;
    return money[stage - 1];
}
