// The match screen's touch callbacks. They are thin: touch-began presses the roulettes and
// grabs the own-store slider, touch-moved drags it, touch-ended takes the full-screen
// pictures away, walks the tutorial on and hands every other tap of the human to the
// action dispatcher. The board never scrolls under a finger: the camera follows the pieces.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/SceneFlow.h"
#include "match/Sounds.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "input/MatchButtons.h"

namespace {

constexpr float kKnobY = 377;
constexpr float kSliderMid = 480;
constexpr float kSliderHalf = 101;  // pixels from the middle of the strip to either end

// Points off the design screen (or not numbers at all) are no touch on this game.
bool onDesignScreen(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y) && x >= 0 && x <= engine::kDesignWidth && y >= 0 &&
           y <= engine::kDesignHeight;
}

// Tutorial steps that only wait for a tap anywhere.
struct TutorialTap {
    int step;
    int next;
    int hide;
    int show;
};
constexpr TutorialTap kTutorialTaps[] = {
    {1, 2, 0, 1}, {5, 6, 4, 5}, {6, 7, 5, -1}, {8, 9, 6, -1}, {13, 14, 9, -1}, {15, 16, 10, 11}, {22, 18, 12, -1},
};
constexpr int kTutorialEnd = 21;

}  // namespace

void GameVantoria::switchToMenu()
{
    unscheduleUpdate();
    if (engine::Scene* menu = newMatchExitScene()) engine::Director::getInstance().replaceScene(menu);
}

bool GameVantoria::onTouchBegan(float x, float y)
{
    if (!onDesignScreen(x, y) || turnStartDelay >= 1) return true;
    const int st = vantplayer[record.curPlayer].state;

    // Only the human's own slider: the computer's panel takes no finger.
    if (st == stateOwnStore && record.curPlayer == 0 && record.confirmTimer == 0 && kFundSlider.hit(x, y))
        fundDragging = true;

    // Whoever's turn it is: the roulette is a physical button on the screen.
    if (st == stateSpin) pressSpinRoulette(x, y);

    if ((st == stateJewelChamber || st == stateEventBlock) && chamberStep == 6 && kRouletteButton.hit(x, y)) {
        if (config.soundOn) engine::Audio::stopAllEffects();
        playSound(kSndSpin);
        if (!shown(diceBase1)) {
            setShown(diceBase1, true);
            chamberStep = 7;
        }
    }
    return true;
}

void GameVantoria::onTouchMoved(float x, float y)
{
    if (!onDesignScreen(x, y) || turnStartDelay >= 1 || !fundDragging || record.curPlayer != 0) return;
    if (!validBlock(record.targetBlock)) return;
    const BlockState& blk = mapblock[record.targetBlock];
    const int s = blk.storeMoney;
    const int k = blk.capacity;
    const int c = vantplayer[record.curPlayer].cash;
    const int b = fundBase;

    // The knob stands where the amount puts it within its range; an empty range keeps it
    // in the middle rather than dividing by zero.
    auto placeKnob = [&](int range) {
        float knobX = kSliderMid;
        if (range != 0) knobX = kSliderMid - static_cast<int>(static_cast<float>(fundDelta) / range * kSliderHalf);
        if (fundKnob) fundKnob->setPosition(knobX, kKnobY);
        setNumber(fundStoreLabel, s - fundDelta);
        setNumber(fundCashLabel, c + fundDelta);
        showFundMoved();
        playSound(kSndButton);
    };

    if (x < kSliderMid && s > 9) {
        // Taking money out of the store.
        fundDelta = x < kFundSlider.left ? s : static_cast<int>((kSliderMid - x) * b / kSliderHalf);
        placeKnob(b);
    }
    if (x > kSliderMid && c > 9) {
        // Putting money in: the purse or the store's free room, whichever is smaller.
        if (c < k - s) {
            fundDelta = x > kFundSlider.right ? -c : static_cast<int>((kSliderMid - x) * c / kSliderHalf);
            placeKnob(c);
        } else {
            fundDelta = x > kFundSlider.right ? s - k : static_cast<int>((kSliderMid - x) * (k - b) / kSliderHalf);
            placeKnob(k - b);
        }
    }
    if (x == kSliderMid) {
        fundDelta = 0;
        placeKnob(0);
    }
}

void GameVantoria::onTouchEnded(float x, float y)
{
    if (!onDesignScreen(x, y)) return;

    if (shown(prologuePic)) {
        playSound(kSndButton);
        setShown(prologuePic, false);
        setShown(turnMarker[0], true);
        refreshStatusLabels();
        if (tutorialOn) {
            tutorTurn = 1;
            setShown(tutorPic[0], true);
        }
        return;
    }

    if (tutorialOn) {
        if (tutorTurn == kTutorialEnd) {
            if (config.soundOn) engine::Audio::stopBackgroundMusic();
            // The tutorial is over; its save is not a match to continue.
            endUnwonMatch();
            switchToMenu();
            return;
        }
        for (const TutorialTap& t : kTutorialTaps) {
            if (t.step != tutorTurn) continue;
            tutorTurn = t.next;
            setShown(tutorPic[t.hide], false);
            if (t.show >= 0) setShown(tutorPic[t.show], true);
            return;
        }
    }

    if (shown(epiloguePic) || shown(gameOverPic)) {
        switchToMenu();
        return;
    }

    // The computer presses its own buttons; a touch in its turn reaches none of them.
    if (record.curPlayer == 0) touchesActions(static_cast<int>(x), static_cast<int>(y));
}

void GameVantoria::onTouchCancelled(float, float) {}
