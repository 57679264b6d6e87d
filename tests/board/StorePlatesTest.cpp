// The numbers on the store plates follow their stores. A still frame compares the plates
// with the stores only while platesStale says something was written since the last
// comparison, so every way a store's money, level or kind changes must set it: while it
// is clear, each store's plate must show the store's own figures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/CardKinds.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"
#include "tests/turn/TurnFixture.h"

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

// The first store whose chip stacks are behind its money, or -1.
int chipsBehind()
{
    for (int b = 0; b < record.blockCount; ++b)
        if (mapblock[b].kind == store && mapblock[b].shownMoney != mapblock[b].storeMoney) return b;
    return -1;
}

// Whether the plates and chips may be left as they are by the frames to come: either they
// are flagged for comparing, or every store's plate and stacks already show its store.
bool platesTrusted(GameVantoria& g)
{
    return (g.platesStale || wrongPlate(g, false) == -1) && (g.chipsStale || chipsBehind() == -1);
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
            const int stale = g->platesStale ? -1 : wrongPlate(*g, false);
            ASSERT_EQ(stale, -1) << "seed " << seed << " frame " << frame << ": block " << stale << " shows "
                                 << mapblock[stale].infoLabel[0]->getString() << " for "
                                 << mapblock[stale].storeMoney << " and nothing says so";
            const int behind = g->chipsStale ? -1 : chipsBehind();
            ASSERT_EQ(behind, -1) << "seed " << seed << " frame " << frame << ": the chips of block " << behind
                                  << " are behind its money and nothing says so";
            ++checked;
        }
    }
    EXPECT_GT(checked, 10000);
    fixedSeed = -1;
}

// Every way the rules change a store, each on a rival store (block 6, 500 G, level 3) and
// an own store (block 9, 400 G, level 2) whose plates and chips were just brought up to date.
class StorePlateChange : public TurnTest {
protected:
    void SetUp() override
    {
        startStage(3);
        openStore(6, 1, 3, 500);
        openStore(9, 0, 2, 400);
        ASSERT_TRUE(stepUntil([&] { return !g->platesStale && !g->chipsStale; }, 300)) << "no still frame";
        ASSERT_EQ(wrongPlate(*g, false), -1);
        ASSERT_EQ(chipsBehind(), -1);
    }

    // The figures of blocks 6, 9 and 12, to tell whether a case changed anything.
    std::string figures() const
    {
        std::string out;
        for (int b : {6, 9, 12})
            out += std::to_string(mapblock[b].kind) + "/" + std::to_string(mapblock[b].owner) + "/" +
                   std::to_string(mapblock[b].storeLevel) + "/" + std::to_string(mapblock[b].storeMoney) + " ";
        return out;
    }

    // A still frame: the camera stays where it is.
    void stillFrame()
    {
        adjSx = adjSy = 0;
        g->adjObjectPos();
    }
};

TEST_F(StorePlateChange, EveryWayAStoreChangesReachesItsPlate)
{
    const struct {
        const char* what;
        std::function<void(GameVantoria&, GameHarness&)> change;
    } cases[] = {
        {"toll paid on the rival's store",
         [](GameVantoria& g, GameHarness&) {
             record.targetBlock = 6;
             g.touchesEnemyStore(480, 344);
         }},
        {"money taken out of the own store",
         [](GameVantoria& g, GameHarness&) {
             record.targetBlock = 9;
             g.fundDelta = 100;
             g.touchesOwnStore(480, 240);
         }},
        {"money put into the own store",
         [](GameVantoria& g, GameHarness&) {
             record.targetBlock = 9;
             vantplayer[0].cash = 1000;
             g.fundDelta = -50;
             g.touchesOwnStore(480, 240);
         }},
        {"level changed by the upgrade card",
         [](GameVantoria& g, GameHarness&) {
             g.actionBlock = 9;
             g.touchesChanceUpgrade(478, 320);
         }},
        {"sales cut card",
         [](GameVantoria& g, GameHarness&) {
             g.salesCutMode = true;
             g.actionBlock = 6;
             g.touchesChanceTollbreak(478, 320);
         }},
        {"draw-people card",
         [](GameVantoria& g, GameHarness&) {
             vantplayer[0].position = 9;
             vantplayer[0].cardCount[drawPeopleCard] = 1;
             config.jewels = 1000;
             g.selectedCard = drawPeopleCard;
             g.useChanceCard();
         }},
        {"lucky draw doubling",
         [](GameVantoria& g, GameHarness&) {
             g.luckyDrawBlocks[0] = 9;
             g.luckyDrawCount = 1;
             g.luckyDrawTimer = 59;
             g.runLuckyDraw();
         }},
        {"store bonus for every own store",
         [](GameVantoria& g, GameHarness&) { g.touchesStoreBonus(3, 0, 0); }},  // the family restaurant
        {"spin profit into the own stores", [](GameVantoria& g, GameHarness&) { g.paySpinProfit(); }},
        {"store opened by the open card",
         [](GameVantoria& g, GameHarness&) {
             g.selectedCard = openCard;
             g.actionBlock = 12;
             g.touchesChanceOpen(478, 320);
         }},
        {"franchise over the own store",
         [](GameVantoria& g, GameHarness&) {
             g.selectedCard = franchiseCard3;
             g.actionBlock = 9;
             g.touchesChanceFranchiseOpen(478, 320);
         }},
        {"forced sale",
         [](GameVantoria& g, GameHarness&) {
             g.forcedSaleBlock = 6;
             g.forcedSaleTimer = 1;
             g.runForcedSale();
         }},
        {"backup restored over the board",
         [](GameVantoria& g, GameHarness&) {
             g.BackupData();
             record.backup.blocks[9].storeMoney = 1234;
             record.backup.blocks[6].storeLevel = 8;
             g.RestoreData();
         }},
        {"saved match continued",
         [](GameVantoria& g, GameHarness& h) {
             mapblock[9].storeMoney = 4321;
             ASSERT_TRUE(saveData());
             // What the plates showed when it was saved is not what the continued match shows.
             g.resetStoreInfo(9, 2);
             ASSERT_TRUE(saveConfig());
             ASSERT_TRUE(MenuScene::continueMatch());
             h.step();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (HasFatalFailure()) return;
        const std::string before = figures();
        c.change(*g, h);
        if (HasFatalFailure()) return;
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(figures(), before) << "the case changed no store";
        EXPECT_TRUE(platesTrusted(*g)) << "block " << wrongPlate(*g, false) << " / " << chipsBehind()
                                       << " is left showing old figures";
        stillFrame();
        EXPECT_EQ(wrongPlate(*g, false), -1);
        for (int b : {6, 9, 12}) {
            if (mapblock[b].kind != store) {
                EXPECT_FALSE(mapblock[b].infoPlate->isVisible()) << "block " << b;
            }
        }
    }
}

}  // namespace
