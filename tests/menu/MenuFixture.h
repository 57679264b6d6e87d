// The menu on the headless harness, reached from the logo by a tap as a player does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "tests/harness/GameHarness.h"

class MenuTest : public ::testing::Test {
protected:
    GameHarness h;
    MenuScene* m = nullptr;

    void TearDown() override { tutorialOn = false; }

    // Boots, lets `prepare` change the loaded profile, then taps the logo away.
    void openMenu(const std::function<void()>& prepare = {})
    {
        h.boot();
        if (prepare) prepare();
        h.tap(480, 320);
        m = h.layer<MenuScene>();
        ASSERT_NE(m, nullptr);
        h.backend().effects.clear();  // the logo's tap sound
    }

    // Ends the running game and forgets the profile on disk, for the next openMenu.
    void restart()
    {
        engine::Director::getInstance().end();
        std::remove(h.path("tradavorospec.cfg").c_str());
        m = nullptr;
    }

    // Button sounds played so far.
    int buttonSounds() const
    {
        const auto& e = const_cast<GameHarness&>(h).backend().effects;
        return static_cast<int>(std::count(e.begin(), e.end(), std::string("sound/btn.mp3")));
    }

    // The profile file as it is on disk ("" when there is none).
    std::string profileOnDisk() const
    {
        std::ifstream f(h.path("tradavorospec.cfg"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    static bool shown(const engine::Node* n) { return n && GameHarness::shown(n); }

    // Main menu points (centres of the buttons).
    static constexpr float kStart[2] = {190, 477};
    static constexpr float kNewGame[2] = {170, 477};
    static constexpr float kTutorial[2] = {458, 477};
    static constexpr float kHelp[2] = {190, 148};
    static constexpr float kShop[2] = {190, 313};
    static constexpr float kBuyExp[2] = {678, 130};
    static constexpr float kAbility[3][2] = {{494, 290}, {617, 290}, {744, 290}};
    static constexpr float kReset[2] = {883, 302};
    static constexpr float kMusic[2] = {835, 35};
    static constexpr float kSound[2] = {920, 35};
    static constexpr float kYes[2] = {375, 377};
    static constexpr float kNo[2] = {587, 377};
    static constexpr float kExpLarge[2] = {347, 437};
    static constexpr float kExpSmall[2] = {618, 437};
    static constexpr float kStageStart[2] = {880, 30};
    static constexpr float kStageBack[2] = {80, 30};

    void tapAt(const float (&p)[2]) { h.tap(p[0], p[1]); }
    // Centre of stage button i (0..9).
    void tapStage(int i) { h.tap((i % 5) * 167 + 146, 487 - (i / 5) * 165); }
    // Start, then new game: the stage select opens.
    void openStageSelect()
    {
        tapAt(kStart);
        tapAt(kNewGame);
    }
};
