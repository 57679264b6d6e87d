// Starting a match the way the menu does: the stage's records, then the match scene.
#include "board/StageTable.h"
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"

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
