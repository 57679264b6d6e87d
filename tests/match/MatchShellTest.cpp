/*
 * Drives a match scene in and out through the director and checks what survives the change. Each
 * test boots its own harness, and enterMatch swaps in a match and steps one frame before handing
 * back its layer. Board and player picture handles live in globals that outlast a scene, so the
 * last two tests check them when a match gives way to the menu and to another match.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "tests/harness/GameHarness.h"

using engine::Director;

namespace {

GameVantoria* enterMatch(GameHarness& h)
{
    record.newMatch = true;
    Director::getInstance().replaceScene(GameVantoria::scene());
    h.step();
    return h.layer<GameVantoria>();
}

}  // namespace

TEST(MatchShell, EnteringTwiceBuildsAFreshZeroFilledObject)
{
    GameHarness h;
    h.boot();
    GameVantoria* first = enterMatch(h);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->turnStartDelay, 60) << "the frame update is scheduled: the first turn banner counts down";
    // Nonzero marks, so that a value carried over into the second match would show against the
    // zeros expected below.
    first->aiTimer = 77;
    first->pendingJewels = 5;
    first->teleportMode = true;
    first->luckyDrawBlocks[4] = 9;

    Director::getInstance().replaceScene(MenuScene::scene());
    h.step();
    EXPECT_GE(h.backend().purgeCalls, 1) << "leaving the match purges cached data";
    EXPECT_FALSE(Director::getInstance().getTextureCache().contains("grp/map_basepan.png"));

    GameVantoria* second = enterMatch(h);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->aiTimer, 0);
    EXPECT_EQ(second->pendingJewels, 0);
    EXPECT_FALSE(second->teleportMode);
    EXPECT_EQ(second->luckyDrawBlocks[4], 0);
    EXPECT_FALSE(record.newMatch);
}

TEST(MatchShell, UpdateRunsOnlyWhileTheSceneRuns)
{
    GameHarness h;
    h.boot();
    GameVantoria* game = enterMatch(h);
    ASSERT_NE(game, nullptr);
    // The first turn banner counts down once per frame of the update.
    const int before = game->turnStartDelay;
    // Leaves room for the five counted frames below: from 59, say, the counter holds at 59 while
    // stopped, then reaches 54.
    ASSERT_GT(before, 10);
    Director::getInstance().stopAnimation();
    h.step(5);
    EXPECT_EQ(game->turnStartDelay, before);
    Director::getInstance().startAnimation();
    h.step(5);
    EXPECT_EQ(game->turnStartDelay, before - 5);
}

TEST(MatchShell, MatchClaimsAndSwallowsTouches)
{
    GameHarness h;
    h.boot();
    GameVantoria* game = enterMatch(h);
    ASSERT_NE(game, nullptr);
    // A tap on the match screen must not reach the scene underneath or switch scenes.
    h.tap(480, 320);
    h.step();
    EXPECT_EQ(h.layer<GameVantoria>(), game);
}

TEST(MatchShell, LeavingForgetsTheBoardPictureHandles)
{
    GameHarness h;
    h.boot();
    ASSERT_NE(enterMatch(h), nullptr);
    // Set before leaving, so the nulls below show that the handles were cleared, not that they
    // were never filled.
    ASSERT_NE(mapblock[5].stepMarker[0], nullptr);
    ASSERT_NE(vantplayer[1].pieceSprite[0], nullptr);
    Director::getInstance().replaceScene(MenuScene::scene());
    h.step();
    EXPECT_EQ(mapblock[5].stepMarker[0], nullptr);
    EXPECT_EQ(mapblock[12].chip[2][8], nullptr);
    EXPECT_EQ(vantplayer[1].pieceSprite[0], nullptr);
    EXPECT_EQ(vantplayer[0].portrait, nullptr);
}

TEST(MatchShell, AMatchStartedFromAMatchKeepsItsOwnHandles)
{
    GameHarness h;
    h.boot();
    ASSERT_NE(enterMatch(h), nullptr);
    GameVantoria* second = enterMatch(h);  // built while the first is still running
    ASSERT_NE(second, nullptr);
    ASSERT_NE(mapblock[5].stepMarker[0], nullptr);
    // The second match fills the shared handles before the first is torn down, so a teardown that
    // cleared them regardless of owner would leave null here.
    EXPECT_EQ(mapblock[5].stepMarker[0]->getParent(), second);
    EXPECT_EQ(vantplayer[0].portrait->getParent(), second);
}
