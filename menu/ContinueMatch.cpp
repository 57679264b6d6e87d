// The menu's side of continuing a match: whether the save offers one, and opening it.
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuRects.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "persistence/bzFile.h"
#include "state/GameState.h"

bool MenuScene::findSavedMatch()
{
    switch (checkSaveData()) {
    case SavedMatch::ready:
        return true;
    case SavedMatch::finished:
        // Over: won, lost, given up or replaced, and never continued. It goes once the profile
        // on disk says so too; until then the disk still holds it as the match in play, so a
        // win whose reward could not be saved is not lost with it.
        if (saveOwedProfile()) removeSaveData();
        return false;
    case SavedMatch::damaged:
        // Kept for recovery by hand, out of the way of the next save.
        bzFile::setAside(kSaveFileName);
        return false;
    case SavedMatch::none:
        break;
    }
    return false;
}

bool MenuScene::continueMatch()
{
    if (!findSavedMatch() || !loadData(true)) return false;
    if (record.matchStamp == 0) {
        // A save from before matches were stamped, stamped now. The profile goes first: a
        // kill between the two leaves an unstamped save, which is still continued.
        record.matchStamp = config.matchCounter = nextMatchStamp(config.matchCounter);
        config.liveMatch = record.matchStamp;
        if (saveConfig()) saveData();
    }
    record.newMatch = false;
    record.resumeSaved = true;
    engine::Director::getInstance().replaceScene(GameVantoria::scene());
    return true;
}

bool MenuScene::touchesContinue(float x, float y)
{
    if (!continueButton || !continueButton->isVisible()) return false;
    if (!kContinueButton.hit(x, y)) return false;
    playMenuSound();
    if (!continueMatch()) {
        // The file went away, or was damaged, since the menu opened.
        continueButton->setVisible(false);
        return true;
    }
    leaving = true;
    unscheduleUpdate();
    // Leaving the menu stores what was bought in it.
    saveMenuProfile();
    return true;
}
