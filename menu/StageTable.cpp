// The ten stages: the rival's abilities, the cash that wins, the rewards, the money that
// opens the next stage, and starting a match the way the menu does.
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"

namespace {

struct StageRow {
    int rivalStatA, rivalStatB, rivalStatC;
    int goalCash;
    int rewardMoney, koRewardMoney;
    int rewardJewels, koRewardJewels;
};

constexpr StageRow kStages[10] = {
    {1, 5, 1, 2000, 100, 110, 2, 3},        {1, 10, 1, 3000, 100, 110, 3, 4},
    {1, 10, 5, 4000, 180, 200, 5, 6},       {1, 10, 10, 5000, 200, 250, 10, 12},
    {1, 15, 15, 6000, 300, 400, 15, 20},    {1, 30, 10, 7000, 400, 450, 20, 25},
    {1, 40, 20, 10000, 500, 560, 23, 28},   {1, 30, 40, 12000, 500, 560, 27, 32},
    {1, 50, 30, 15000, 800, 1000, 35, 40},  {1, 70, 50, 15000, 2000, 2000, 45, 50},
};

}  // namespace

void MenuScene::ResetStageStats(int stage)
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
    static const int money[9] = {200, 500, 1500, 3000, 6000, 10000, 15000, 20000, 30000};
    if (stage < 1 || stage > 9) return 0;
    return money[stage - 1];
}

void MenuScene::prepareMatch(int stage, bool tutorial)
{
    if (tutorial) {
        record.selectedStage = 1;
        ResetStageStats(1);
        tutorialOn = true;
        tutorTurn = 1;
    } else {
        record.selectedStage = stage;
        tutorialOn = false;
        ResetStageStats(stage);
    }
    record.newMatch = true;
    record.resumeSaved = false;
    record.rewardGiven = false;
    record.stage = record.selectedStage;
    config.jewelsUsed = 0;
    // A new game ends the saved one. Once the profile names the new match the old save is
    // over even where it cannot be removed; the profile goes to disk ahead of the first save
    // of the new match, or sooner when the old save stays.
    record.matchStamp = config.matchCounter = nextMatchStamp(config.matchCounter);
    config.liveMatch = record.matchStamp;
    oweProfileSave();
    removeSaveData();
}

void MenuScene::startMatch(int stage, bool tutorial)
{
    prepareMatch(stage, tutorial);
    engine::Director::getInstance().replaceScene(GameVantoria::scene());
}
