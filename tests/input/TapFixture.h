// A match at the human's first turn, played with touches at design points.
#pragma once

#include <algorithm>
#include <string>

#include "tests/turn/TurnFixture.h"

class TapTest : public TurnTest {
protected:
    // A finger down and up at one point, a frame apart.
    void tap(float x, float y) { h.tap(x, y); }

    // Stands the current player on block b and runs its arrival, as the end of a move does.
    void arriveAt(int b)
    {
        placePiece(record.curPlayer, b);
        g->arrivingAction(b);
    }

    // The roll button, then frames until the roulette takes a press.
    void rollAndWaitForRoulette()
    {
        tap(480, 294);
        ASSERT_EQ(current().state, stateSpin);
        ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    }

    // Hands the turn to the computer and back, so the human's turn starts afresh.
    void nextHumanTurn()
    {
        for (int i = 0; i < 2 && (i == 0 || record.curPlayer != 0); ++i) g->TurnOver();
        ASSERT_EQ(record.curPlayer, 0);
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 70));
    }

    bool played(const std::string& sound)
    {
        const auto& e = h.backend().effects;
        return std::find(e.begin(), e.end(), sound) != e.end();
    }

    bool floatTextShows(const std::string& text) const
    {
        for (const FloatTextSlot& t : g->floatText)
            if (t.active && t.text->getString() == text) return true;
        return false;
    }

    bool menuRunning() const { return dynamic_cast<MenuScene*>(h.layer<engine::Layer>()) != nullptr; }
};
