// The human's turn on an emptied board with an empty hand, plus the taps of the card
// browser and of the map pad's bar.
#pragma once

#include <cstring>

#include "match/MatchHelpers.h"
#include "rules/ChanceCards.h"
#include "tests/turn/TurnFixture.h"

class CardTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        prepareHands();
    }

    // The tutorial match instead, at the human's first turn on an emptied board.
    void startTutorial()
    {
        fixedSeed = 1234;
        h.boot();
        MenuScene::startMatch(1, true);
        h.step();
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        h.tap(480, 320);
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
        clearBoard();
        prepareHands();
    }

    void prepareHands()
    {
        config.jewels = 40;
        config.jewelsUsed = 0;
        for (PlayerState& p : vantplayer) {
            std::memset(p.cardCount, 0, sizeof p.cardCount);
            std::memset(p.cardEffect, 0, sizeof p.cardEffect);
            p.cash = 100000;
        }
        placePiece(0, 1);
    }

    void give(int kind, int n = 1) { current().cardCount[kind] += n; }

    // The turn panel's use-card button: the browser opens on the first held kind.
    void openBrowser()
    {
        ASSERT_EQ(current().state, stateTurnStart);
        tapAt(480, 399);
    }

    // Opens the browser and browses to kind.
    void select(int kind)
    {
        openBrowser();
        while (g->selectedCard >= 0 && g->selectedCard < kind) {
            const int was = g->selectedCard;
            tapNext();
            if (g->selectedCard == was) break;
        }
        ASSERT_EQ(g->selectedCard, kind);
    }

    // The human taps the screen; the computer presses the same point through the
    // dispatcher, as its decision step does.
    void tapAt(float x, float y)
    {
        if (record.curPlayer == 0) {
            h.tap(x, y);
        } else {
            g->touchesActions(static_cast<int>(x), static_cast<int>(y));
            h.step();
        }
    }
    void tapUse() { tapAt(480, 226); }
    void tapCancel() { tapAt(410, 167); }
    void tapPrevious() { tapAt(402, 472); }
    void tapNext() { tapAt(558, 476); }
    void tapBarPrevious() { tapAt(357, 320); }
    void tapBarNext() { tapAt(602, 320); }
    void tapBarConfirm() { tapAt(477, 320); }

    // The refusal: the notice is up (the next tap takes it away).
    bool refused() const { return shown(g->impossibleNotice); }
    // The tap that takes the notice away does nothing else.
    void dismiss()
    {
        ASSERT_TRUE(refused());
        tapAt(700, 600);
        ASSERT_FALSE(refused());
    }

    bool inSpin() { return current().state == stateSpin && g->spinArmed && shown(g->diceBase); }

    bool anyMode() const
    {
        return g->teleportMode || g->upgradeMode || g->salesCutMode || g->openMode || g->tripleMode ||
               g->salesBoostMode || g->drawPeopleDone || g->foodPoisonMode || g->franchiseMode;
    }
};
