// Plays both sides of a match with the taps a player gives: the roulette press goes to
// the touch-began handler, every other tap to the action dispatcher at the computer's fixed
// points, for either player. The human also moves money on his own stores and stakes a
// store on the jewel-chamber duel whenever the bet is open to him. Long stretches of play
// can run in tests and benchmarks; a tap allocates nothing.
#pragma once

#include "input/MatchButtons.h"
#include "match/GameVantoria.h"
#include "rules/ComputerTaps.h"
#include "state/GameState.h"
#include "tests/harness/GameHarness.h"

class Autoplay {
public:
    explicit Autoplay(GameVantoria& g) : g_(&g) {}

    struct Seen {
        int turns = 0, spins = 0, warps = 0, salaries = 0, openings = 0, forcedSales = 0, humanStarts = 0;
        int duels = 0;
    };
    Seen seen;

    // One round of taps for whatever the match waits on; call it before each frame.
    void act()
    {
        GameVantoria& g = *g_;
        const int player = record.curPlayer;
        countHandOver(player);
        if (g.turnStartDelay > 0 || g.gameOverPic->isVisible() || g.epiloguePic->isVisible()) return;
        PlayerState& p = vantplayer[player];
        if (g.impossibleNotice->isVisible()) {
            tap(computerTaps::kTapX, computerTaps::kCentreY);
            return;
        }
        if (g.forcedSaleNotice->isVisible()) {
            tap(computerTaps::kTapX, computerTaps::kRollY);
            ++seen.forcedSales;
            return;
        }
        if (g.forcedSaleTimer > 0) return;
        if (g.willpowerPanel->isVisible() && g.outburstFlag < 0) {
            tap(computerTaps::kTapX, computerTaps::kCentreY);
            return;
        }
        for (engine::Sprite* n : g.storeBonusPanel) {
            if (!n->isVisible()) continue;
            tap(computerTaps::kTapX, computerTaps::kCentreY);
            return;
        }
        if (g.salaryPanel->isVisible()) {
            tap(computerTaps::kTapX, computerTaps::kRollY);
            if (!g.salaryPanel->isVisible()) ++seen.salaries;
            return;
        }
        if (g.moveDelay > 0) {
            if (g.moveDelay == 40) ++seen.warps;
            return;
        }
        if (g.teleportMode) {
            // The buffet's pick: the first store offered.
            tap(computerTaps::kTapX, computerTaps::kCentreY);
            return;
        }
        switch (p.state) {
        case stateTurnStart:
            tap(computerTaps::kTapX, computerTaps::kRollY);
            if (p.state == stateSpin) ++seen.spins;
            held_ = 0;
            break;
        case stateSpin:
            if ((g.spinStep == 0 && g.spinTimer > 40) || g.spinStep == 4) g.onTouchBegan(computerTaps::kTapX, computerTaps::kStopY);
            else if ((g.spinStep == 1 || g.spinStep == 5) && ++held_ > 9) tap(computerTaps::kTapX, computerTaps::kStopY);
            break;
        case stateEmptyLot:
            if (record.confirmTimer != 0) break;
            if (p.cash >= 100) {
                tap(computerTaps::kTapX, computerTaps::kCardY);
                if (record.confirmTimer == 1) ++seen.openings;
            } else {
                tap(computerTaps::kTapX, computerTaps::kRollY);
            }
            break;
        case stateEnemyStore: {
            // The toll may leave an owner of stores a little in debt, which a forced sale
            // settles; nobody goes bankrupt, so the match runs on.
            // A loaded match may name no block: no toll then.
            const int toll = validBlock(record.targetBlock) ? mapblock[record.targetBlock].storeMoney : 0;
            const int stores = moneyInStores(player);
            const int most = p.cash + (stores > 300 ? 300 : (stores > 0 ? stores - 1 : 0));
            if (toll > most) p.cash += toll - most;
            tap(computerTaps::kTapX, computerTaps::kTollY);
            break;
        }
        case stateHeadquarters:
            tap(computerTaps::kTapX, computerTaps::kHQY);
            break;
        case stateJewelChamber:
        case stateEventBlock:
            playChamber(player);
            break;
        case stateJail:
            tap(computerTaps::kTapX, computerTaps::kRollY);
            break;
        case stateOwnStore:
            if (record.confirmTimer != 0) break;
            if (player == 0) tapOn(kTakeTenButton);
            tap(computerTaps::kTapX, computerTaps::kOwnStoreOkY);
            break;
        default:
            break;
        }
    }

private:
    // At the computer's points, for either player.
    void tap(int x, int y) { g_->touchesActions(x, y); }
    // The computer never presses these: the human's taps hit their centres.
    void tapOn(const TapRect& b) { tap(static_cast<int>((b.left + b.right) / 2), static_cast<int>((b.bottom + b.top) / 2)); }

    // The drawn card, the offer (the computer always leaves), the duel's press and stop, the ending.
    void playChamber(int player)
    {
        GameVantoria& g = *g_;
        if (g.actionTimer == 30) {
            tap(computerTaps::kTapX, computerTaps::kCentreY);
        } else if (g.actionTimer == 0 && (g.chamberPanel->isVisible() || g.eventPanel->isVisible())) {
            const bool open = g.getChamberBetStoreBlock(1, 99) >= 0 && g.chamberJewelsWon <= 9;
            if (player == 0 && open) {
                tapOn(kBetButton);
                if (g.actionTimer == 60) ++seen.duels;
                held_ = 0;
            } else {
                tap(computerTaps::kTapX, computerTaps::kChamberLeaveY);
            }
        } else if (g.actionTimer == 0) {
            tap(computerTaps::kTapX, computerTaps::kCentreY);
        } else if (g.actionTimer == 60 && g.chamberStep == 6) {
            g.onTouchBegan(computerTaps::kTapX, computerTaps::kStopY);
        } else if (g.actionTimer == 60 && g.chamberStep == 7 && ++held_ > 9) {
            tap(computerTaps::kTapX, computerTaps::kStopY);
        }
    }

    void endTurn() { g_->TurnOver(); }

    // Every hand-over, whether a tap or the frame update made it.
    void countHandOver(int now)
    {
        if (last_ >= 0 && now != last_) {
            ++seen.turns;
            if (now == 0) ++seen.humanStarts;
        }
        last_ = now;
    }

    int moneyInStores(int p)
    {
        int sum = 0;
        for (const BlockState& b : mapblock)
            if (b.kind == store && b.owner == p) sum += b.storeMoney;
        return sum;
    }

    GameVantoria* g_;
    int held_ = 0;
    int last_ = -1;
};

// Plays both sides until the human's turn has begun `turns` times more, then lets the turn
// start run `frames` frames: the human is at a turn start, the save written at its hand-over.
inline bool playToHumanTurn(GameHarness& h, GameVantoria& g, int turns, int frames)
{
    Autoplay play(g);
    for (int i = 0; i < 30000 && play.seen.humanStarts < turns; ++i) {
        play.act();
        h.step();
    }
    if (play.seen.humanStarts < turns || g.gameOverPic->isVisible() || g.epiloguePic->isVisible()) return false;
    h.step(frames);
    return vantplayer[0].state == stateTurnStart || vantplayer[0].state == stateJail;
}
