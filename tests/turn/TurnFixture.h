// A match in progress on the headless harness, at the human's first turn with the board
// cleared of stores, plus helpers that drive the turn with taps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"

// Dice-card kinds by the face they force (faces 1..6 are kinds 0..5, 7..10 kinds 16..19).
inline int diceCardFor(int face) { return face <= 6 ? face - 1 : face + 9; }

class TurnTest : public ::testing::Test {
protected:
    // assetRoot: a pack whose picture sizes the match takes (by default every picture is 64 x 64).
    explicit TurnTest(const std::string& assetRoot = std::string()) : h(assetRoot) {}

    GameHarness h;
    GameVantoria* g = nullptr;

    void SetUp() override { startStage(1); }
    void TearDown() override
    {
        fixedSeed = -1;
        tutorialOn = false;
    }

    void startStage(int stage, bool emptyBoard = true)
    {
        fixedSeed = 1234;
        h.boot();
        MenuScene::startMatch(stage, false);
        h.step();
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        // The start tap takes the prologue away.
        h.tap(480, 320);
        ASSERT_FALSE(g->prologuePic->isVisible());
        ASSERT_TRUE(stepUntil([&] { return g->turnStartDelay == 0; }, 100));
        if (emptyBoard) clearBoard();
        // No lucky stops unless a test asks for one.
        vantplayer[0].statA = -100;
    }

    void clearBoard()
    {
        for (int b = 0; b < kBlockCount; ++b)
            if (mapblock[b].kind == store) g->setStoreToEmpty(b);
    }

    void openStore(int block, int owner, int level, int money)
    {
        g->setEmptyToStore(block, owner, level);
        mapblock[block].storeMoney = money;
    }

    // Stands player p's piece on block b as a warp would.
    void placePiece(int p, int b)
    {
        PlayerState& pl = vantplayer[p];
        pl.position = b;
        pl.pieceX = mapblock[b].posX - g->blockAnchorDx * mapblock[b].facing - 16 + 32 * p;
        pl.pieceY = mapblock[b].posY - g->blockAnchorDy;
    }

    bool stepUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            h.step();
        }
        return done();
    }

    PlayerState& current() { return vantplayer[record.curPlayer]; }

    // The roll button of the turn panel: the human's tap, or the computer's at its point.
    void roll()
    {
        if (record.curPlayer == 0) h.tap(480, 294);
        else g->touchesActions(480, 294);
        ASSERT_EQ(current().state, stateSpin);
        ASSERT_FALSE(g->spinArmed);
    }

    // A finger on the roulette, lifted three frames later, then the spin runs until the
    // piece is about to move. The computer's release is its own tap on the stop point.
    void spinAndWaitForMove()
    {
        ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
        h.touch(engine::TouchPhase::Began, 480, 90);
        ASSERT_TRUE(g->diceBase1->isVisible());
        h.step(3);
        h.touch(engine::TouchPhase::Ended, 480, 90);
        if (record.curPlayer == 1) g->touchesActions(480, 90);
        ASSERT_FALSE(g->diceBase1->isVisible());
        ASSERT_TRUE(stepUntil([&] { return current().state == stateMovePending; }, 600));
    }

    // Both taps of the salary panel, anywhere on the screen.
    void collectSalary()
    {
        ASSERT_TRUE(g->salaryPanel->isVisible());
        h.tap(700, 500);
        h.tap(700, 500);
        ASSERT_FALSE(g->salaryPanel->isVisible());
    }

    int visibleIndex(engine::Sprite* const* pics, int n)
    {
        for (int i = 0; i < n; ++i)
            if (pics[i]->isVisible()) return i;
        return -1;
    }
};
