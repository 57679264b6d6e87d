// Starting a match the way the menu does: the stage's records, then the match scene.
#include "board/StageTable.h"
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"

void MenuScene::prepareMatch(int stage, bool tutorial)
{
    // A new game ends the saved one: it must not be offered to continue any more.
    removeSaveData();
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
}

void MenuScene::startMatch(int stage, bool tutorial)
{
    prepareMatch(stage, tutorial);
    engine::Director::getInstance().replaceScene(GameVantoria::scene());
}
