/*
 * Turns what the match shows at the moment into at most one gesture for player 0. choose goes
 * through pictures, notices, panels and timers first, then lets chooseInTutorial take a lesson's
 * step, and last switches on the player's state, partly through hooks that subclasses override.
 * The gesture is often filled in before it is known whether it may be made, so out means something
 * only when the result is true. A press from onSpin stays down until releaseNow, asked on the
 * following frames, returns true.
 */
#include "host/headless/players/NovicePlayer.h"

#include "host/headless/players/ScreenPoints.h"
#include "match/GameVantoria.h"
#include "state/GameState.h"

namespace {

// Tutorial steps that wait for a tap anywhere.
bool tapOnlyLesson(int turn)
{
    return turn == 1 || turn == 3 || turn == 5 || turn == 6 || turn == 8 || turn == 13 || turn == 15 ||
           turn == 21 || turn == 22;
}

// The tutorial's stops count only on the marked section of the roulette.
bool needleLesson() { return tutorialOn && (tutorTurn == 4 || tutorTurn == 12); }

}  // namespace

using namespace screen;

// Returns true so that a caller can pass the result straight on; callers that must wait ignore it
// and return their own condition.
bool NovicePlayer::tapAt(Gesture& out, float x, float y)
{
    out.kind = Gesture::tap;
    out.x = x;
    out.y = y;
    return true;
}

bool NovicePlayer::choose(GameVantoria& g, Gesture& out)
{
    // The default gesture: the branches below that simply return true send this centre tap.
    tapAt(out, kCentreX, kCentreY);
    if (engine::shown(g.prologuePic)) return true;
    // The tutorial's tap-only lessons take a tap whoever's turn it is.
    if (tutorialOn && tapOnlyLesson(tutorTurn)) return true;
    if (record.curPlayer != 0) return false;
    // Tested before the timers below, so a notice is dismissed even while one of them runs.
    if (engine::shown(g.impossibleNotice) || engine::shown(g.forcedSaleNotice)) return true;
    if (g.forcedSaleTimer > 0 || g.luckyDrawTimer > 0) return false;
    if (engine::shown(g.willpowerPanel) && g.outburstFlag < 0) return true;
    for (const engine::Sprite* panel : g.storeBonusPanel)
        if (engine::shown(panel)) return true;
    if (g.turnStartDelay > 0) return false;
    if (g.pauseOpen) return tapAt(out, kResumeX, kResumeY);
    if (engine::shown(g.salaryPanel)) return true;
    // A teleport pick: the first block offered is as good as any.
    if (g.teleportMode) return g.moveDelay < 1;
    if (g.moveDelay > 0) return false;

    if (tutorialOn && chooseInTutorial(g, out)) return true;

    const PlayerState& me = vantplayer[0];
    switch (me.state) {
    case stateTurnStart:
        return onTurnStart(g, out);
    case stateCardUse:
        return onCardUse(g, out);
    case stateSpin:
        return onSpin(g, out);
    case stateOwnStore:
        // The timer is tested first, so an overriding onOwnStore is not asked before the panel can
        // take a touch.
        return record.confirmTimer == 0 && onOwnStore(g, out);
    case stateEnemyStore:
        tapAt(out, kPayX, kPayY);
        return record.confirmTimer == 0;
    case stateEmptyLot:
        // Keeps a reserve for tolls, as the computer does.
        if (me.cash >= 201) tapAt(out, kOpenX, kOpenY);
        else tapAt(out, kPassX, kPassY);
        return record.confirmTimer == 0;
    case stateHeadquarters:
        tapAt(out, kHQDrawX, kHQDrawY);
        return record.confirmTimer == 0;
    case stateJewelChamber:
    case stateEventBlock:
        return tapAt(out, kLeaveX, kLeaveY);
    case stateJail:
        return true;
    default:
        return false;
    }
}

bool NovicePlayer::onTurnStart(GameVantoria&, Gesture& out) { return tapAt(out, kRollX, kRollY); }

bool NovicePlayer::onCardUse(GameVantoria& g, Gesture& out)
{
    if (g.franchiseMode || g.openMode || g.upgradeMode || g.salesCutMode || g.salesBoostMode) {
        // A target on the map: the one offered first.
        tapAt(out, kCentreX, kCentreY);
        return g.actionTimer >= 0;
    }
    return tapAt(out, kCancelX, kCancelY);
}

bool NovicePlayer::onSpin(GameVantoria& g, Gesture& out)
{
    tapAt(out, kRouletteX, kRouletteY);
    out.kind = Gesture::press;
    // Two moments need a press: the first spin, once spinTimer has passed 40, and step 4, where
    // the third card is spun for.
    return (g.spinStep == 0 && g.spinTimer > 40) || g.spinStep == 4;
}

bool NovicePlayer::onOwnStore(GameVantoria&, Gesture& out) { return tapAt(out, kOwnStoreOkX, kOwnStoreOkY); }

bool NovicePlayer::chooseInTutorial(GameVantoria& g, Gesture& out)
{
    const PlayerState& me = vantplayer[0];
    if (tutorTurn == 18 && me.state == stateTurnStart) return tapAt(out, kUseCardX, kUseCardY);
    if (tutorTurn == 19 && me.state == stateCardUse) return tapAt(out, kUseX, kUseY);
    if (tutorTurn == 10 && me.state == stateEmptyLot) {
        tapAt(out, kOpenX, kOpenY);
        return record.confirmTimer == 0;
    }
    if (tutorTurn == 16 && me.state == stateOwnStore) {
        // The lesson's OK wants at least 100 left in the store: put money in until it is.
        const int b = record.targetBlock;
        const int left = validBlock(b) ? mapblock[b].storeMoney - g.fundDelta : 0;
        // With 85 in the store and a fundDelta of 0, left is 85 and ten more goes in; at a
        // fundDelta of -20 it is 105 and OK is tapped. A purse of 9 or less cannot pay ten, so OK
        // is tapped then too.
        if (left < 100 && me.cash > 9) return tapAt(out, kPutTenX, kPutTenY);
        return tapAt(out, kOwnStoreOkX, kOwnStoreOkY);
    }
    return false;
}

bool NovicePlayer::releaseNow(GameVantoria& g, int heldFrames)
{
    if (!needleLesson()) return heldFrames >= kHoldFrames;
    // The lesson ignores heldFrames and waits for one of these two needle pictures; kMaxHoldFrames
    // in TouchPlayer::step still ends the hold.
    return engine::shown(g.needlePic[12]) || engine::shown(g.needlePic[13]);
}
