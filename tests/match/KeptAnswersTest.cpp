// The checks that keep their answer while none of the pictures they look at was shown or
// hidden (whether a panel stands over the board, the block in question, the rival's marks),
// or while what they are worked out from stays the same (the spin table's marks), must give,
// on every frame, the answer they would give if asked afresh. Played matches
// with panels, the pad, spins, the pause panel and both players' turns.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"

namespace {

// What the spin table's marks show: each picture's and label's visibility and place, and
// the labels' words.
std::string spinTableLook(GameVantoria& g)
{
    std::string out;
    auto add = [&out](const engine::Node* n) {
        out += n->isVisible() ? "+" : "-";
        out += std::to_string(n->getPositionX()) + "," + std::to_string(n->getPositionY()) + " ";
    };
    for (const engine::Sprite* s : g.spinCaption) add(s);
    for (const engine::Label* l : {g.statusLabel[2], g.jewelLabel, g.spinGoalLabel, g.spinJewelLabel, g.duelStakeLine[0],
                                   g.duelStakeLine[1], g.duelStakeLine[2], g.duelStakeLine[3]}) {
        add(l);
        out += l->getString() + " ";
    }
    return out;
}

TEST(KeptAnswers, AreWhatAskingAfreshGivesOnEveryFrame)
{
    GameHarness h;
    h.boot();
    long frames = 0, rivalPaid = 0, results = 0, spinFrames = 0;
    for (int seed : {11, 12}) {
        fixedSeed = seed;
        MenuScene::startMatch(seed == 11 ? 1 : 10, false);
        h.step();
        GameVantoria* g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        g->prologuePic->setVisible(false);
        Autoplay play(*g);
        // On to a little past the result picture, which changes the marks once more.
        int afterResult = 0;
        for (int frame = 0; frame < 60000 && afterResult < 60; ++frame) {
            if (g->gameOverPic->isVisible() || g->epiloguePic->isVisible()) ++afterResult;
            // Now and then the pause panel, for a few frames.
            if (frame % 700 == 300 && g->turnStartDelay == 0) h.tap(565, 170);
            if (frame % 700 == 306 && g->pauseOpen) h.tap(480, 240);
            if (!g->pauseOpen) play.act();
            h.step();
            ++frames;
            rivalPaid += g->rivalMoneyNote[0]->isVisible();
            results += g->gameOverPic->isVisible() || g->epiloguePic->isVisible();

            const bool over = g->panelOverBoard();
            g->overBoardStamp = 0;
            ASSERT_EQ(g->panelOverBoard(), over) << "seed " << seed << " frame " << frame;

            bool pad = false, freshPad = false;
            const int block = g->blockInQuestion(pad);
            ASSERT_EQ(g->findBlockInQuestion(freshPad), block) << "seed " << seed << " frame " << frame;
            ASSERT_EQ(freshPad, pad) << "seed " << seed << " frame " << frame;

            // Marking again from scratch shows or hides nothing the kept marks did not.
            const unsigned long long shownBefore = engine::shownChanges;
            const engine::Vec2 figureAt = g->rivalVeilFigure->getPosition();
            const int figureZ = g->rivalVeilFigure->getLocalZOrder();
            g->rivalMarksStamp = 0;
            g->markRivalTurn();
            ASSERT_EQ(engine::shownChanges, shownBefore) << "seed " << seed << " frame " << frame;
            ASSERT_EQ(g->rivalVeilFigure->getLocalZOrder(), figureZ) << "seed " << seed << " frame " << frame;
            ASSERT_EQ(g->rivalVeilFigure->getPosition().x, figureAt.x) << "seed " << seed << " frame " << frame;
            ASSERT_EQ(g->rivalVeilFigure->getPosition().y, figureAt.y) << "seed " << seed << " frame " << frame;

            const std::string look = spinTableLook(*g);
            g->spinTableKeyed = false;
            g->markSpinTable();
            ASSERT_EQ(spinTableLook(*g), look) << "seed " << seed << " frame " << frame;
            spinFrames += g->diceBase->isVisible();
        }
    }
    EXPECT_GT(frames, 12000);
    // The rival's toll note and the result pictures were among what was checked.
    EXPECT_GT(rivalPaid, 0);
    EXPECT_GT(results, 0);
    EXPECT_GT(spinFrames, 1000);
    fixedSeed = -1;
}

}  // namespace
