// A booted game on the headless backend with a match started the way the menu starts one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.boot();
        setDefaultConfig();
    }
    void TearDown() override
    {
        held_.reset();
        fixedSeed = -1;
        tutorialOn = false;
    }

    GameVantoria* start(int stage, bool tutorial = false, long seed = 1)
    {
        fixedSeed = seed;
        MenuScene::startMatch(stage, tutorial);
        h.step();
        game = h.layer<GameVantoria>();
        return game;
    }

    // The match scene as its set-up leaves it, before any frame runs; the fixture owns it.
    GameVantoria* build(int stage, bool tutorial = false, long seed = 1)
    {
        fixedSeed = seed;
        MenuScene::prepareMatch(stage, tutorial);
        held_.reset(GameVantoria::scene());
        game = static_cast<GameVantoria*>(held_->getChildren().at(0));
        return game;
    }

    // Closes every dealt store, leaving a board of empty lots and the four special blocks.
    void emptyBoard()
    {
        for (int b = 0; b < kBlockCount; ++b)
            if (mapblock[b].kind == store) game->setStoreToEmpty(b);
    }

    static std::vector<int> storeBlocks()
    {
        std::vector<int> out;
        for (int b = 0; b < kBlockCount; ++b)
            if (mapblock[b].inUse && mapblock[b].kind == store) out.push_back(b);
        return out;
    }

    static std::vector<engine::Sprite*> blockSprites(const BlockState& b)
    {
        std::vector<engine::Sprite*> out;
        for (auto* s : b.building) out.push_back(s);
        for (auto* s : b.buildingMirror) out.push_back(s);
        for (auto* s : b.franchise) out.push_back(s);
        for (auto* s : b.franchiseMirror) out.push_back(s);
        for (auto* s : b.baseTile) out.push_back(s);
        for (auto* s : b.specialBuilding) out.push_back(s);
        out.push_back(b.infoPlate);
        for (auto& row : b.chip)
            for (auto* s : row) out.push_back(s);
        for (auto* s : b.salesStall) out.push_back(s);
        return out;
    }

    static std::vector<engine::Sprite*> visibleOf(const std::vector<engine::Sprite*>& sprites)
    {
        std::vector<engine::Sprite*> out;
        for (auto* s : sprites)
            if (s && s->isVisible()) out.push_back(s);
        return out;
    }

    GameHarness h;
    GameVantoria* game = nullptr;

private:
    std::unique_ptr<engine::Scene> held_;
};
