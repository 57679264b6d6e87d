// Turn start, spin and will-outburst taps: use a card or roll, stop the roulette, take a
// roll back, and collect the reward of a lucky stop.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include <cstdlib>

#include "engine/Audio.h"
#include "input/MatchButtons.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"

namespace {

// What the tutorial's turn start waits for, for a tap on the button it holds back.
const char* lessonAtTurnStart()
{
    if (tutorTurn == 2 || tutorTurn == 11 || tutorTurn == 17) return "Not yet: this lesson rolls. Tap ROLL.";
    if (tutorTurn == 18) return "Not yet: this lesson plays a card. Tap USE CARD.";
    return "Not yet: do what the bubble says first.";
}

}  // namespace

void GameVantoria::touchesTurnStart(float x, float y)
{
    PlayerState& pl = vantplayer[record.curPlayer];
    if (kUseCardButton.hit(x, y)) {
        // The tutorial teaches cards at one step only.
        if (tutorialOn && tutorTurn != 18) {
            if (record.curPlayer == 0) {
                playSound(kSndButton);
                refuseInTutorial(lessonAtTurnStart());
            }
            return;
        }
        playSound(kSndButton);
        selectedCard = getNextChanceCard(-1, 3);
        if (!validCard(selectedCard)) {
            refuseAction("You have no chance cards.");
            return;
        }
        pl.state = stateCardUse;
        showChanceCard(selectedCard);
        actionTimer = 0;
        setVantPlayturnFrame(true);
        if (tutorialOn && tutorTurn == 18) {
            tutorTurn = 19;
            setShown(tutorPic[13], false);
            setShown(tutorPic[14], true);
        }
        return;
    }
    if (kRollButton.hit(x, y)) {
        if (tutorialOn && tutorTurn != 2 && tutorTurn != 11 && tutorTurn != 17) {
            if (record.curPlayer == 0) {
                playSound(kSndButton);
                refuseInTutorial(lessonAtTurnStart());
            }
            return;
        }
        playSound(kSndButton);
        enterSpin(false);
        setVantPlayturnFrame(true);
        if (!tutorialOn) return;
        if (tutorTurn == 2) {
            tutorTurn = 3;
            setShown(tutorPic[1], false);
            setShown(tutorPic[2], true);
        }
        if (tutorTurn == 11 && record.curPlayer == 0) {
            tutorTurn = 12;
            setShown(tutorPic[19], false);
            setShown(tutorPic[8], true);
        }
    }
}

void GameVantoria::touchesSpin(float x, float y)
{
    // A pressed roulette stops wherever the finger lifts.
    if (releaseSpinRoulette()) return;

    // Back: only a spin entered from the roll button can be taken back, and only before
    // the roulette is pressed. The tutorial's steps wait on the spin, so it has no back.
    if (spinArmed || tutorialOn || !kSpinBackButton.hit(x, y)) return;
    if (config.soundOn) engine::Audio::stopAllEffects();
    playSound(kSndButton);
    PlayerState& pl = vantplayer[record.curPlayer];
    pl.state = pl.jailed ? stateJail : stateTurnStart;
    for (engine::Sprite* s : dicePic) setShown(s, false);
    // The spin screen goes with it: left up, it would cover the turn panel for good.
    showSpinTable(false, false);
    setShown(diceBase2, false);
    setShown(spinArrow, false);
    for (engine::Sprite* n : needlePic) setShown(n, false);
    setVantPlayturnFrame(true);
}

void GameVantoria::touchesWillpower(float, float)
{
    PlayerState& pl = vantplayer[record.curPlayer];
    if (!landedOnHQ) {
        playSound(kSndDrawCards);
        if (tutorialOn || lrand48() % 100 < 50) {
            actionBlock = tutorialOn ? franchiseCard1 : getRandomChanceCard(mixedGroup);
            if (validCard(actionBlock)) {
                ++pl.cardCount[actionBlock];
                setShown(cardPic[actionBlock], true);
            }
        } else {
            // Jewels wait until the human's next pass of the headquarters.
            setShown(jewelBonusIcon, true);
            const int bonus = static_cast<int>(lrand48() % 2) + 1;
            setNumber(jewelGainLabel, bonus);
            pendingJewels += bonus;
            setNumber(pendingJewelLabel, pendingJewels);
            setShown(pendingJewelLabel, true);
            outburstFlag = -2;
        }
        landedOnHQ = true;
        return;
    }
    landedOnHQ = false;
    outburstFlag = 0;
    if (validCard(actionBlock)) setShown(cardPic[actionBlock], false);
    setShown(jewelBonusFlash, false);
    setShown(jewelGainLabel, false);
    setShown(willpowerPanel, false);
}
