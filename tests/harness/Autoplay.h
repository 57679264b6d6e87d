// Plays both sides of a match by standing in for the taps the action dispatcher and the
// computer opponent will give, so long stretches of play can run in tests and benchmarks.
#pragma once

#include "match/GameVantoria.h"
#include "state/GameState.h"

class Autoplay {
public:
    explicit Autoplay(GameVantoria& g) : g_(&g) {}

    struct Seen {
        int turns = 0, spins = 0, warps = 0, salaries = 0, openings = 0, forcedSales = 0, humanStarts = 0;
    };
    Seen seen;

    // One round of taps for whatever the match waits on; call it before each frame.
    void act()
    {
        GameVantoria& g = *g_;
        if (g.turnStartDelay > 0 || g.gameOverPic->isVisible() || g.epiloguePic->isVisible()) return;
        PlayerState& p = vantplayer[record.curPlayer];
        if (g.forcedSaleNotice->isVisible()) {
            g.forcedSaleNotice->setVisible(false);
            g.forcedSaleTimer = 60;
            ++seen.forcedSales;
            return;
        }
        if (g.forcedSaleTimer > 0) return;
        if (g.salaryPanel->isVisible()) {
            g.salaryPanel->setVisible(false);
            ++seen.salaries;
            return;
        }
        if (g.willpowerPanel->isVisible()) {
            g.willpowerPanel->setVisible(false);
            g.outburstFlag = 0;
            return;
        }
        for (engine::Sprite* n : g.storeBonusPanel) {
            if (!n->isVisible()) continue;
            n->setVisible(false);
            p.state = stateOwnStore;
            return;
        }
        if (g.moveDelay > 0) {
            if (g.moveDelay == 40) ++seen.warps;
            return;
        }
        switch (p.state) {
        case stateTurnStart:
            g.enterSpin(false);
            ++seen.spins;
            held_ = 0;
            break;
        case stateSpin:
            if ((g.spinStep == 0 && g.spinTimer > 40) || g.spinStep == 4) g.pressSpinRoulette(480, 90);
            else if ((g.spinStep == 1 || g.spinStep == 5) && ++held_ > 9) g.releaseSpinRoulette();
            break;
        case stateEmptyLot:
            if (record.confirmTimer != 0) break;
            if (p.cash >= 100) {
                p.cash -= 100;
                record.confirmTimer = 1;
                ++seen.openings;
            } else {
                endTurn();
            }
            break;
        case stateEnemyStore: {
            // The toll may leave an owner of stores a little in debt, which a forced sale
            // settles; nobody goes bankrupt, so the match runs on.
            // A loaded match may name no block: no toll then.
            const bool onBoard = record.targetBlock >= 0 && record.targetBlock < kBlockCount;
            const int toll = onBoard ? mapblock[record.targetBlock].storeMoney : 0;
            const int stores = moneyInStores(record.curPlayer);
            const int most = p.cash + (stores > 300 ? 300 : (stores > 0 ? stores - 1 : 0));
            p.cash -= toll < most ? toll : most;
            endTurn();
            break;
        }
        case stateJewelChamber:
        case stateEventBlock:
            if (g.actionTimer == 30) endTurn();
            break;
        case stateJail:
            p.jailed = false;
            endTurn();
            break;
        case stateOwnStore:
        case stateHeadquarters:
            endTurn();
            break;
        default:
            break;
        }
    }

private:
    void endTurn()
    {
        const int before = record.curPlayer;
        g_->TurnOver();
        if (record.curPlayer != before) {
            ++seen.turns;
            if (record.curPlayer == 0) ++seen.humanStarts;
        }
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
};
