// A match in progress on the headless harness, at the human's first turn with the board
// cleared of stores, plus helpers that drive the turn the way the taps will.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"

// Dice-card kinds by the face they force (faces 1..6 are kinds 0..5, 7..10 kinds 16..19).
inline int diceCardFor(int face) { return face <= 6 ? face - 1 : face + 9; }

class TurnTest : public ::testing::Test {
protected:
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
        g->prologuePic->setVisible(false);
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

    // Presses and releases the roulette as the touch handler and the dispatcher do, then
    // runs the spin until the piece is about to move.
    void spinAndWaitForMove()
    {
        ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
        ASSERT_TRUE(g->pressSpinRoulette(480, 90));
        h.step(3);
        ASSERT_TRUE(g->releaseSpinRoulette());
        ASSERT_TRUE(stepUntil([&] { return current().state == stateMovePending; }, 600));
    }

    int visibleIndex(engine::Sprite* const* pics, int n)
    {
        for (int i = 0; i < n; ++i)
            if (pics[i]->isVisible()) return i;
        return -1;
    }
};
