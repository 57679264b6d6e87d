// The action dispatcher: every tap on the match screen comes here, the human's from the
// touch-ended handler and the computer's as fixed points. It settles what the tap means
// in a fixed order (modal notices, blocking timers, reward panels, the pause panel, then
// the current player's state) and leaves whatever takes time to the frame update.
//
//   order of tests      touchesActions
//   shared routines     refuseAction, closeCardBrowser, pickOnMap, payJewels, showChanceCard
//   pause panel         touchesPause (and the pause button inside touchesActions)
#include <cstdio>

#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"

#include "engine/Types.h"
#include "board/SpinTableLook.h"
#include "input/MatchButtons.h"
#include "match/SaveNotice.h"
#include "persistence/ProfileFile.h"
#include "persistence/SettingsFile.h"
#include "state/Limits.h"

namespace {

bool onDesignScreen(int x, int y) { return x >= 0 && x <= engine::kDesignWidth && y >= 0 && y <= engine::kDesignHeight; }

}  // namespace

void GameVantoria::touchesActions(int ix, int iy)
{
    // The computer's points are always on screen; anything else is not a tap on this game.
    if (!onDesignScreen(ix, iy)) return;
    const float x = static_cast<float>(ix);
    const float y = static_cast<float>(iy);

    if (shown(impossibleNotice)) {
        playSound(kSndButton);
        setShown(impossibleNotice, false);
        hideTutorialNote();
        return;
    }
    if (shown(forcedSaleNotice)) {
        playSound(kSndButton);
        setShown(forcedSaleNotice, false);
        setShown(forcedSaleLabel, false);
        forcedSaleTimer = 60;
        return;
    }
    if (forcedSaleTimer > 0 || luckyDrawTimer > 0) return;
    if (shown(willpowerPanel) && outburstFlag < 0) {
        touchesWillpower(x, y);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (shown(storeBonusPanel[i])) {
            touchesStoreBonus(i, x, y);
            return;
        }
    }
    if (turnStartDelay > 0) return;
    if (pauseOpen) {
        touchesPause(x, y);
        return;
    }
    if (shown(salaryPanel)) {
        touchesSalary(x, y);
        return;
    }

    PlayerState& pl = vantplayer[record.curPlayer];
    const bool cardAction = teleportMode || upgradeMode || salesCutMode || openMode || tripleMode ||
                            salesBoostMode || drawPeopleDone || foodPoisonMode || franchiseMode;
    // A refused pause press falls through: under it may lie an anywhere-tap of the state.
    if (kPauseButton.hit(x, y) && !cardAction && !shown(diceBase) && !tutorialOn && isFrameInfoBtnShow() &&
        record.curPlayer == 0) {
        playSound(kSndButton);
        pauseOpen = true;
        pauseAnchorX = 480;
        pauseAnchorY = 320;
        setVantPlayturnFrame(false);
        if (pl.state == stateCardUse && validCard(selectedCard)) {
            setShown(cardPic[selectedCard], false);
            setShown(cardCountLabel, false);
        }
        showDMInfo();
        return;
    }
    if (teleportMode) {
        touchesChanceTeleport(x, y);
        return;
    }

    switch (pl.state) {
    case stateTurnStart: touchesTurnStart(x, y); break;
    case stateCardUse: touchesCardBrowser(x, y); break;
    case stateSpin: touchesSpin(x, y); break;
    case stateOwnStore: touchesOwnStore(x, y); break;
    case stateEnemyStore: touchesEnemyStore(x, y); break;
    case stateEmptyLot: touchesEmptyLot(x, y); break;
    case stateHeadquarters: touchesHQ(x, y); break;
    case stateJewelChamber:
    case stateEventBlock: touchesChamber(x, y); break;
    case stateJail: touchesJail(x, y); break;
    default: break;  // moving: taps wait
    }
}

// ---- shared routines ----------------------------------------------------------------

void GameVantoria::refuseAction(const char* why)
{
    setShown(impossibleNotice, true);
    // Without a reason the notice's own line stands: "That cannot be done right now."
    if (why) showReason(why, 480, 318);
}

void GameVantoria::refuseForJewels(int price)
{
    char why[64];
    std::snprintf(why, sizeof why, "This card costs %d jewels: you have %d.", price, config.jewels);
    refuseAction(why);
}

void GameVantoria::noteInTutorial(const char* why)
{
    // Under the roulette button, on the table's rim: the lesson's cards, captions and dial stay
    // clear, and so does the table's jewel plate at its left (the note's plate is 392 wide).
    showReason(why, kSpinTableJewels.x1 + 4 + 196, 28);
}

void GameVantoria::showReason(const char* why, float x, float y)
{
    if (!tutorNote) return;
    tutorNote->setString(why);
    tutorNote->setPosition(x, y);
    if (tutorNotePlate) tutorNotePlate->setPosition(x, y);
    setShown(tutorNotePlate, true);
    setShown(tutorNote, true);
}

void GameVantoria::hideTutorialNote()
{
    setShown(tutorNotePlate, false);
    setShown(tutorNote, false);
}

void GameVantoria::closeCardBrowser()
{
    for (engine::Sprite* c : cardPic) setShown(c, false);
    setShown(cardCountLabel, false);
}

void GameVantoria::pickOnMap(int block)
{
    if (!validBlock(block)) return;
    setShown(mapControl, true);
    if (mapCursor) {
        mapCursor->setPosition(mapblock[block].posX, mapblock[block].posY + 30);
        mapCursor->setVisible(true);
    }
}

void GameVantoria::payJewels(int cost)
{
    config.jewels -= cost;
    config.jewelsUsed = addJewels(config.jewelsUsed, cost);
    // The payment stands in memory either way; the next save writes it.
    noteSaved(saveConfig(), kJewelsNotSaved);
    setNewMessage(3, 480, 320, cost, 0);
    setNumber(jewelLabel, config.jewels);
}

void GameVantoria::showChanceCard(int kind)
{
    if (!validCard(kind)) return;
    setShown(cardPic[kind], true);
    if (cardCountLabel) {
        cardCountLabel->setFormat("x%d", vantplayer[record.curPlayer].cardCount[kind]);
        cardCountLabel->setVisible(true);
    }
}

// ---- pause panel --------------------------------------------------------------------

void GameVantoria::touchesPause(float x, float y)
{
    const PlayerState& pl = vantplayer[record.curPlayer];
    if (!shown(quitPanel)) {
        if (kResumeButton.hit(x, y)) {
            playSound(kSndButton);
            pauseOpen = false;
            setVantPlayturnFrame(true);
            hideDMInfo();
            if (pl.state == stateCardUse) showChanceCard(selectedCard);
        } else if (kGiveUpButton.hit(x, y)) {
            playSound(kSndButton);
            setShown(quitPanel, true);
        } else if (kPauseSpeedButton.hit(x, y)) {
            // The pace of play, kept for the next launch; the rules never see it.
            playSound(kSndButton);
            gameSpeed = nextGameSpeed(gameSpeed);
            saveSettings();
            setShown(speedLabel, true);
            speedLabel->setFormat("Speed x%d", gameSpeed);
        }
    } else if (kQuitYesButton.hit(x, y)) {
        playSound(kSndLose);
        pauseOpen = false;
        setVantPlayturnFrame(true);
        setShown(pausePanel, false);
        setShown(quitPanel, false);
        hideDMInfo();
        // The next tap takes the player back to the menu; a match given up is not continued.
        showResult(false, "You gave up the match.");
        endUnwonMatch();
    } else if (kQuitNoButton.hit(x, y)) {
        playSound(kSndButton);
        setShown(quitPanel, false);
    }
    pauseAnchorX = 480;
    pauseAnchorY = 320;
}
