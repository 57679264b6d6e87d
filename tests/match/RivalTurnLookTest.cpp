// The computer's turn looks like the computer's: while it plays, each of its panels and its
// spin sit under its veil (its title, its colour, the buttons drawn over); while the human
// plays, no veil shows. A whole match played by the reference player, every frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "host/headless/ReferencePlayer.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"

namespace {

TEST(RivalTurnLook, TheComputersPanelsAreVeiledAndTheHumansAreNot)
{
    GameHarness h;
    h.boot();
    fixedSeed = 7;
    MenuScene::startMatch(3, false);
    h.step();

    ReferencePlayer player;
    std::map<std::string, long> firstSeen;
    int wrong = 0;
    for (int frame = 0; frame < 40000 && player.step(); ++frame) {
        GameVantoria* g = h.layer<GameVantoria>();
        if (!g) break;
        const bool rival = record.curPlayer == 1;
        const bool spin = g->diceBase->isVisible() && g->diceBase->getPositionY() == 282;
        const std::pair<const engine::Node*, const char*> panels[] = {
            {g->turnPanel, "turn-start"},      {g->cardPanel, "card-browser"}, {g->ownStorePanel, "own-store"},
            {g->enemyStorePanel, "toll"},      {g->emptyLotPanel, "empty-lot"}, {g->hqPanel, "hq"},
            {g->chamberPanel, "jewel-chamber"}, {g->jailPanel, "jail"},        {g->eventPanel, "event"},
            {g->salaryPanel, "salary"},        {g->mapControl, "map-pick"},
        };
        for (const auto& [node, name] : panels) {
            if (!node->isVisible() || spin) continue;
            const std::string key = std::string(name) + (rival ? "-rival" : "-you");
            firstSeen.emplace(key, static_cast<long>(engine::Director::getInstance().getTotalFrames()) - 1);
            if (g->rivalVeil->isVisible() != rival && wrong++ < 5)
                ADD_FAILURE() << key << " at frame " << frame << ": veil " << g->rivalVeil->isVisible();
        }
        if (spin) {
            const std::string key = std::string(g->diceBase3->isVisible() ? "spin-hand" : "spin") +
                                    (rival ? "-rival" : "-you");
            firstSeen.emplace(key, static_cast<long>(engine::Director::getInstance().getTotalFrames()));
            if (g->rivalSpinVeil->isVisible() != rival && wrong++ < 5)
                ADD_FAILURE() << key << " at frame " << frame << ": veil " << g->rivalSpinVeil->isVisible();
            // Back takes back only the human's roll.
            EXPECT_EQ(g->spinBackOff->isVisible(), rival || g->spinArmed);
        }
        if (!g->diceBase->isVisible()) {
            EXPECT_FALSE(g->rivalSpinVeil->isVisible());
        }
    }
    for (const char* key : {"turn-start-you", "turn-start-rival", "spin-you", "spin-rival", "spin-hand-rival"})
        EXPECT_TRUE(firstSeen.count(key)) << key << " never showed";

    fixedSeed = -1;
}

}  // namespace
