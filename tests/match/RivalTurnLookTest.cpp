// The computer's turn looks like the computer's: while it plays, each of its panels and its
// spin sit under its veil (its title, its colour, the buttons drawn over); while the human
// plays, no veil shows. A whole match played by the reference player, every frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/FigureFrames.h"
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
            const engine::Sprite* veil = node == g->salaryPanel ? g->rivalSalaryVeil : g->rivalVeil;
            if (veil->isVisible() != rival && wrong++ < 5)
                ADD_FAILURE() << key << " at frame " << frame << ": veil " << veil->isVisible();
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
        // The players' own figures come and go with the pictures they stand in.
        const std::pair<const engine::Sprite*, const engine::Sprite*> figures[] = {
            {g->rivalVeilFigure, g->rivalVeil},
            {g->rivalSpinVeilFigure, g->rivalSpinVeil},
            {g->rivalSalaryVeilFigure, g->rivalSalaryVeil},
            {g->turnBannerFigure[0], g->turnBanner[0]},
            {g->turnBannerFigure[1], g->turnBanner[1]},
        };
        for (const auto& [figure, pic] : figures)
            if (figure->isVisible() != pic->isVisible() && wrong++ < 5)
                ADD_FAILURE() << pic->getFile() << " at frame " << frame << ": figure " << figure->isVisible();
    }
    for (const char* key : {"turn-start-you", "turn-start-rival", "spin-you", "spin-rival", "spin-hand-rival"})
        EXPECT_TRUE(firstSeen.count(key)) << key << " never showed";

    fixedSeed = -1;
}

TEST(RivalTurnLook, TheBannersAndRibbonsStandEachPlayersOwnFigureInTheirFrames)
{
    GameHarness h;
    h.boot();
    fixedSeed = 7;
    config.costume = 5;  // the stage-3 rival's character: the rival wears its other outfit
    MenuScene::startMatch(3, false);
    h.step();
    GameVantoria* g = h.layer<GameVantoria>();
    ASSERT_NE(g, nullptr);
    const struct {
        const engine::Sprite* figure;
        const engine::Sprite* frame;
        FigureFrame at;
        int player;
    } cases[] = {
        {g->turnBannerFigure[0], g->turnBanner[0], kTurnBannerFigure, 0},
        {g->turnBannerFigure[1], g->turnBanner[1], kTurnBannerFigure, 1},
        {g->rivalVeilFigure, g->rivalVeil, kRivalPanelFigure, 1},
        {g->rivalSpinVeilFigure, g->rivalSpinVeil, kRivalSpinFigure, 1},
        {g->rivalSalaryVeilFigure, g->rivalSalaryVeil, kRivalSalaryFigure, 1},
    };
    EXPECT_EQ(vantplayer[0].portrait->getFile(), "grp/charactor3_2.png");
    EXPECT_EQ(vantplayer[1].portrait->getFile(), "grp/charactor3_1.png");
    for (const auto& c : cases) {
        ASSERT_NE(c.figure, nullptr);
        SCOPED_TRACE(c.frame->getFile());
        EXPECT_EQ(c.figure->getFile(), vantplayer[c.player].portrait->getFile()) << "the figure on the board";
        EXPECT_EQ(c.figure->getLocalZOrder(), c.frame->getLocalZOrder());
        // Its picture (56 x 90 here) drawn within the disc, its middle near the disc's centre.
        EXPECT_NEAR(c.figure->getPositionX(), c.at.x, 0.5f);
        EXPECT_NEAR(c.figure->getPositionY(), c.at.y, 4);
        EXPECT_LE(45 * c.figure->getScale(), c.at.radius);
        EXPECT_GE(45 * c.figure->getScale(), c.at.radius * 0.8f) << "as large as the frame allows";
    }
    fixedSeed = -1;
}

}  // namespace
