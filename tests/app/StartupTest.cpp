/*
 * Launches the game through a GameHarness and checks what a player or host would see: defaults,
 * the stored profile, the logo, pausing and a relaunch. config, record and the Director are
 * process-wide and outlive a harness, so several tests dirty them first and then expect boot() to
 * put them right. Nothing moves by itself: touches and state changes take effect when step() runs
 * a frame. A test that plants state must therefore choose its side of boot(), since the launch
 * overwrites what was set before it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/HostApi.h"
#include "app/LogoScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "state/GameState.h"
#include "state/ShopState.h"
#include "tests/harness/GameHarness.h"

using engine::Director;
using engine::TouchPhase;

namespace {

// A file that exists but cannot be opened for reading counts as missing here.
bool fileExists(const std::string& p)
{
    std::ifstream f(p);
    return f.good();
}

}  // namespace

TEST(Startup, FirstLaunchFillsDefaultsAndWritesNothing)
{
    GameHarness h;
    config.level = 42;  // leftovers of an earlier test must not survive a first launch
    admob_on = true;
    unityAdReady = true;
    h.boot();

    EXPECT_EQ(h.backend().viewName, "xTradavoroPlus");
    EXPECT_FALSE(Director::getInstance().isDisplayStats());
    EXPECT_DOUBLE_EQ(Director::getInstance().getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(h.layer<LogoScene>(), nullptr);
    ASSERT_EQ(h.visibleSpritesByPicture("grp/title.png").size(), 1u);
    EXPECT_FLOAT_EQ(h.layer<LogoScene>()->titlePic->getPositionX(), 480);

    EXPECT_TRUE(config.soundOn);
    EXPECT_TRUE(config.musicOn);
    EXPECT_EQ(config.jewels, 200);
    EXPECT_EQ(config.level, 1);
    EXPECT_EQ(config.experience, 0);
    EXPECT_EQ(config.expNeeded, 100);
    EXPECT_EQ(config.gaugePoints, 30);
    EXPECT_EQ(config.stagesOpen, 1);
    // Only the sum of the three base stats is fixed here, not how the points are spread.
    EXPECT_EQ(config.baseStatA + config.baseStatB + config.baseStatC, 3);
    EXPECT_EQ(config.costumeOwned[0], 1);
    EXPECT_EQ(config.costumeOwned[1], 1);
    EXPECT_EQ(config.costumeOwned[2], 0);
    EXPECT_EQ(costumeJewelCost[0] + costumeJewelCost[1], 0);
    // Both flags were raised just before boot(), so false here proves that the launch clears them.
    EXPECT_FALSE(admob_on);
    EXPECT_FALSE(unityAdReady);
    EXPECT_FALSE(fileExists(h.path("tradavorospec.cfg")));
}

TEST(Startup, StoredProfileIsUsedButExpNeededIsRecomputed)
{
    GameHarness h;
    setDefaultConfig();
    config.level = 7;
    config.jewels = 1234;
    config.expNeeded = 999;
    // saveConfig() runs before boot() in this test, so the Director is given the backend by hand
    // first.
    engine::Director::getInstance().setBackend(&h.backend());
    saveConfig();
    // Wipes the values in memory, so that level 7 and 1234 jewels can only come back from the
    // stored profile. The stored 999 must not come back: level 7 needs 400.
    setDefaultConfig();

    h.boot();
    EXPECT_EQ(config.level, 7);
    EXPECT_EQ(config.jewels, 1234);
    EXPECT_EQ(config.expNeeded, 400);
}

TEST(Startup, LogoTapOpensMenuWithButtonSoundOnlyWhenSoundIsOn)
{
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        GameHarness h;
        h.boot();
        // Set after boot(), because a launch without a stored profile turns the sound on again.
        config.soundOn = sound;
        h.touch(TouchPhase::Began, 100, 100);
        h.touch(TouchPhase::Moved, 120, 100);
        h.step();
        EXPECT_NE(h.layer<LogoScene>(), nullptr) << "only a released tap leaves the logo";
        EXPECT_TRUE(h.backend().effects.empty());

        h.touch(TouchPhase::Ended, 120, 100);
        EXPECT_NE(h.layer<LogoScene>(), nullptr) << "the switch waits for the next frame";
        h.step();
        EXPECT_EQ(dynamic_cast<MenuScene*>(h.scene()->getChildren()[0]) != nullptr, true);
        EXPECT_EQ(h.backend().effects.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_EQ(h.backend().effects[0], "sound/btn.mp3");
        }
        EXPECT_FALSE(Director::getInstance().getTextureCache().contains("grp/title.png"))
            << "leaving the logo drops its texture";
    }
}

TEST(Startup, BackgroundStopsFramesAndPausesMusicForegroundResumes)
{
    GameHarness h;
    h.boot();
    engine::Audio::playBackgroundMusic("sound/bgm.mp3", true);
    const unsigned long before = Director::getInstance().getTotalFrames();

    game::background();
    EXPECT_TRUE(h.backend().music.paused);
    // Ten steps while in the background must add no frame; the same ten after foreground() add
    // exactly ten.
    h.step(10);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), before);

    game::foreground();
    EXPECT_FALSE(h.backend().music.paused);
    EXPECT_TRUE(h.backend().music.playing);
    h.step(10);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), before + 10);
}

// As an Android activity recreated in a live process does it: the first game ends in the
// middle of a match with its frames stopped, and a launch on a new backend starts over.
TEST(Startup, ASecondLaunchInOneProcessStartsOverOnTheNewBackend)
{
    // Both games share this directory, as two launches of one installation would.
    const std::string dir = makeTempDir();
    {
        GameHarness first(std::string(), dir);
        first.boot();
        EXPECT_EQ(first.backend().viewName, "xTradavoroPlus");
        MenuScene::startMatch(3, false);
        first.step(5);
        ASSERT_NE(first.layer<GameVantoria>(), nullptr);
        // Leftovers in process-wide state, which ending the first game does not have to clear; the
        // second launch must reset them.
        record.spinCardMove = 19;
        tutorialOn = true;
        game::background();
    }
    GameHarness second(std::string(), dir);
    second.boot();
    EXPECT_EQ(second.backend().viewName, "xTradavoroPlus") << "the new backend gets its view";
    EXPECT_TRUE(Director::getInstance().isAnimating());
    // boot() accounts for this one frame, so any larger number would include frames of the first
    // game.
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 1u) << "frames count from the launch";
    EXPECT_NE(second.layer<LogoScene>(), nullptr);
    EXPECT_EQ(record.spinCardMove, 0);
    EXPECT_FALSE(tutorialOn);
    second.tap(480, 320);
    EXPECT_NE(dynamic_cast<MenuScene*>(second.scene()->getChildren()[0]), nullptr) << "and it answers taps";
    removeTree(dir);
}
