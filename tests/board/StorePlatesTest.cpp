// The numbers on the store plates follow their stores. They are relabelled only when a
// store's money or level differs from what its plate was last given, so the record of
// what each plate shows must never disagree with its labels, and a store changed under a
// still camera must show its new numbers after the next frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"

namespace {

// The first store whose plate does not show the numbers given (mirrored: the numbers the
// block says its labels were last given, where it says so), or -1.
int wrongPlate(GameVantoria& g, bool mirrored)
{
    for (int b = 0; b < record.blockCount; ++b) {
        const BlockState& blk = mapblock[b];
        if (mirrored ? blk.labelsMoney < 0 : blk.kind != store) continue;
        const int money = mirrored ? blk.labelsMoney : blk.storeMoney;
        const int level = mirrored ? blk.labelsLevel : blk.storeLevel;
        if (blk.infoLabel[0]->getString() != std::to_string(money)) return b;
        if (blk.infoLabel[2]->getString() != std::to_string(g.getStoreIncome(level))) return b;
    }
    return -1;
}

TEST(StorePlates, WhatEachPlateWasGivenIsWhatItShowsAfterEveryFrame)
{
    GameHarness h;
    h.boot();
    long checked = 0;
    for (int seed : {3, 4}) {
        fixedSeed = seed;
        MenuScene::startMatch(5, false);
        h.step();
        GameVantoria* g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        g->prologuePic->setVisible(false);
        Autoplay play(*g);
        for (int frame = 0; frame < 12000 && !g->gameOverPic->isVisible() && !g->epiloguePic->isVisible(); ++frame) {
            play.act();
            h.step();
            const int b = wrongPlate(*g, true);
            ASSERT_EQ(b, -1) << "seed " << seed << " frame " << frame << ": block " << b << " shows "
                             << mapblock[b].infoLabel[0]->getString() << " for " << mapblock[b].labelsMoney;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10000);
    fixedSeed = -1;
}

TEST(StorePlates, AStoreChangedUnderAStillCameraIsRelabelledInTheNextFrame)
{
    GameHarness h;
    h.boot();
    fixedSeed = 5;
    MenuScene::startMatch(3, false);
    h.step();
    GameVantoria* g = h.layer<GameVantoria>();
    ASSERT_NE(g, nullptr);
    g->prologuePic->setVisible(false);
    g->setEmptyToStore(6, 1, 4);
    // Past the turn banner: the human's turn panel waits for a tap, the camera stands still.
    h.step(300);
    ASSERT_EQ(g->turnStartDelay, 0);
    ASSERT_EQ(record.curPlayer, 0);
    ASSERT_EQ(wrongPlate(*g, false), -1);
    // Changed behind the display's back, as the rules write the records.
    mapblock[6].storeMoney += 123;
    h.step();
    EXPECT_EQ(wrongPlate(*g, false), -1) << "money";
    mapblock[6].storeLevel = 9;
    h.step();
    EXPECT_EQ(wrongPlate(*g, false), -1) << "level";
    // Back to the numbers it showed before: still the store's own.
    mapblock[6].storeMoney -= 123;
    mapblock[6].storeLevel = 4;
    h.step();
    EXPECT_EQ(wrongPlate(*g, false), -1) << "back";
    fixedSeed = -1;
}

}  // namespace
