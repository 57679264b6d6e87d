/*
 * Plays player 0 through a match by sending touches to the director. Each call of step() runs one
 * frame: it finds the match layer, then either carries on a held touch or, once the pause after
 * the last tap is over, asks choose() for a point and touches it. choose() reads what is on the
 * screen and the state of the turn, and hands the tutorial's special steps to chooseInTutorial().
 * The pause and the hold are counters kept between calls, so a press may span many frames.
 */
#include "host/headless/ReferencePlayer.h"

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "state/GameState.h"

namespace {

GameVantoria* runningMatch()
{
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    if (!s || s->getChildren().empty()) return nullptr;
    // The match scene's only child is the match layer; anything else is another screen.
    return dynamic_cast<GameVantoria*>(s->getChildren()[0]);
}

void touch(engine::TouchPhase phase, float x, float y)
{
    engine::Director::getInstance().dispatchTouch(phase, 0, x, y);
}

// Button centres of the match screen.
constexpr float kCentreX = 480, kCentreY = 320;
constexpr float kRollX = 478, kRollY = 296;
constexpr float kRouletteX = 480, kRouletteY = 90;
constexpr float kOwnStoreOkX = 480, kOwnStoreOkY = 240;
constexpr float kPayX = 480, kPayY = 344;
constexpr float kOpenX = 482, kOpenY = 399;
constexpr float kPassX = 482, kPassY = 295;
constexpr float kHQDrawX = 482, kHQDrawY = 289;
constexpr float kLeaveX = 479, kLeaveY = 252;
constexpr float kResumeX = 480, kResumeY = 241;
constexpr float kCancelX = 411, kCancelY = 167;
constexpr float kUseCardX = 478, kUseCardY = 399;
constexpr float kUseX = 479, kUseY = 226;
constexpr float kPutTenX = 547, kPutTenY = 320;

// Tutorial steps that wait for a tap anywhere.
bool tapOnlyLesson(int turn)
{
    return turn == 1 || turn == 3 || turn == 5 || turn == 6 || turn == 8 || turn == 13 || turn == 15 ||
           turn == 21 || turn == 22;
}

// The tutorial's stops count only on the marked section of the roulette.
bool needleLesson() { return tutorialOn && (tutorTurn == 4 || tutorTurn == 12); }

}  // namespace

// Read off the screen: the epilogue picture means player 0 has won, the game-over picture player
// 1, and -1 that the match is still on.
int ReferencePlayer::winner(const GameVantoria& g)
{
    if (engine::shown(g.epiloguePic)) return 0;
    if (engine::shown(g.gameOverPic)) return 1;
    return -1;
}

// The tests run from what covers the screen down to the turn's state, so a notice or panel is
// dealt with before the button under it. The point starts at the centre, so a bare return true
// taps there; after false, the point and hold mean nothing.
bool ReferencePlayer::choose(const GameVantoria& g, float& x, float& y, bool& hold)
{
    hold = false;
    x = kCentreX;
    y = kCentreY;
    if (engine::shown(g.prologuePic)) return true;
    // The tutorial's tap-only lessons take a tap whoever's turn it is.
    if (tutorialOn && tapOnlyLesson(tutorTurn)) return true;
    if (record.curPlayer != 0) return false;
    if (engine::shown(g.impossibleNotice) || engine::shown(g.forcedSaleNotice)) return true;
    if (g.forcedSaleTimer > 0 || g.luckyDrawTimer > 0) return false;
    if (engine::shown(g.willpowerPanel) && g.outburstFlag < 0) return true;
    for (const engine::Sprite* panel : g.storeBonusPanel)
        if (engine::shown(panel)) return true;
    if (g.turnStartDelay > 0) return false;
    if (g.pauseOpen) {
        x = kResumeX;
        y = kResumeY;
        return true;
    }
    if (engine::shown(g.salaryPanel)) return true;
    // A teleport pick: the first block offered is as good as any.
    if (g.teleportMode) return g.moveDelay < 1;
    if (g.moveDelay > 0) return false;

    // A lesson that asks for nothing special falls through to the ordinary choice below.
    if (tutorialOn && chooseInTutorial(g, x, y, hold)) return true;

    const PlayerState& me = vantplayer[0];
    switch (me.state) {
    case stateTurnStart:
        x = kRollX;
        y = kRollY;
        return true;
    case stateCardUse:
        if (g.franchiseMode || g.openMode || g.upgradeMode || g.salesCutMode || g.salesBoostMode) {
            // A target on the map: the one offered first.
            return g.actionTimer >= 0;
        }
        x = kCancelX;
        y = kCancelY;
        return true;
    case stateSpin:
        x = kRouletteX;
        y = kRouletteY;
        hold = true;
        return (g.spinStep == 0 && g.spinTimer > 40) || g.spinStep == 4;
    case stateOwnStore:
        x = kOwnStoreOkX;
        y = kOwnStoreOkY;
        return record.confirmTimer == 0;
    case stateEnemyStore:
        x = kPayX;
        y = kPayY;
        return record.confirmTimer == 0;
    case stateEmptyLot:
        // Keeps a reserve for tolls, as the computer does.
        if (me.cash >= 201) {
            x = kOpenX;
            y = kOpenY;
        } else {
            x = kPassX;
            y = kPassY;
        }
        return record.confirmTimer == 0;
    case stateHeadquarters:
        x = kHQDrawX;
        y = kHQDrawY;
        return record.confirmTimer == 0;
    case stateJewelChamber:
    case stateEventBlock:
        x = kLeaveX;
        y = kLeaveY;
        return true;
    case stateJail:
        return true;
    default:
        return false;
    }
}

bool ReferencePlayer::chooseInTutorial(const GameVantoria& g, float& x, float& y, bool& hold)
{
    const PlayerState& me = vantplayer[0];
    if (tutorTurn == 18 && me.state == stateTurnStart) {
        x = kUseCardX;
        y = kUseCardY;
        return true;
    }
    if (tutorTurn == 19 && me.state == stateCardUse) {
        x = kUseX;
        y = kUseY;
        return true;
    }
    if (tutorTurn == 10 && me.state == stateEmptyLot) {
        x = kOpenX;
        y = kOpenY;
        return record.confirmTimer == 0;
    }
    if (tutorTurn == 16 && me.state == stateOwnStore) {
        // The lesson's OK wants at least 100 left in the store: put money in until it is.
        const int b = record.targetBlock;
        // Money put in makes fundDelta negative: 70 in the store and a delta of -20 leave 90, so
        // one more ten is added, and at 100 OK follows. With less than 10 in cash OK is pressed
        // anyway, which keeps the player from tapping for money it lacks.
        const int left = validBlock(b) ? mapblock[b].storeMoney - g.fundDelta : 0;
        if (left < 100 && me.cash > 9) {
            x = kPutTenX;
            y = kPutTenY;
        } else {
            x = kOwnStoreOkX;
            y = kOwnStoreOkY;
        }
        return true;
    }
    (void)hold;
    return false;
}

// An ordinary hold ends when its countdown does. In the needle lessons it ends when picture 12 or
// 13 is showing, with kMaxHoldFrames as the limit in case neither comes up.
bool ReferencePlayer::releaseNow(const GameVantoria& g) const
{
    if (!needleLesson()) return holding_ <= 0;
    if (held_ >= kMaxHoldFrames) return true;
    return engine::shown(g.needlePic[12]) || engine::shown(g.needlePic[13]);
}

// Returns false, without running a frame, when there is no match layer or the match is decided.
bool ReferencePlayer::step()
{
    engine::Director& director = engine::Director::getInstance();
    GameVantoria* g = runningMatch();
    if (!g || winner(*g) >= 0) return false;

    // held_ keeps the hold going after holding_ has run out, as a needle lesson may need. With
    // kHoldFrames at 3 the press sets 3 and 1, and the next calls give 2 and 2, 1 and 3, then 0
    // and 4, where the touch ends.
    if (holding_ > 0 || held_ > 0) {
        --holding_;
        ++held_;
        if (releaseNow(*g)) {
            touch(engine::TouchPhase::Ended, holdX_, holdY_);
            holding_ = 0;
            held_ = 0;
        }
        director.mainLoop();
        return true;
    }
    float x = 0, y = 0;
    bool hold = false;
    if (wait_ > 0) {
        --wait_;
    } else if (choose(*g, x, y, hold)) {
        ++taps;
        // Not counted down during a hold, so the pause starts after the release.
        wait_ = kThinkFrames;
        touch(engine::TouchPhase::Began, x, y);
        if (hold) {
            holding_ = kHoldFrames;
            held_ = 1;
            holdX_ = x;
            holdY_ = y;
        } else {
            touch(engine::TouchPhase::Ended, x, y);
        }
    }
    director.mainLoop();
    return true;
}
