// The pace of play as every host runs it: one shown frame is 1, 2 or 4 frame updates, the last
// one drawn, through the host API and the shared object's entry the Android host calls.
#include <gtest/gtest.h>

#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "persistence/SettingsFile.h"
#include "state/GameState.h"
#include "tests/harness/GameHarness.h"

extern "C" void tradavoroFrame();

using engine::Director;

namespace {

unsigned long frames() { return Director::getInstance().getTotalFrames(); }

// A host's own update: records the draw it was given and stops after `stopAfter` updates.
struct CountingHost {
    std::vector<bool> draws;
    int stopAfter = 1000;
    static bool update(void* self, bool draw)
    {
        auto* h = static_cast<CountingHost*>(self);
        h->draws.push_back(draw);
        game::frame(draw);
        return static_cast<int>(h->draws.size()) < h->stopAfter;
    }
};

}  // namespace

TEST(Pace, AShownFrameRunsThePacesUpdatesAndDrawsOnlyTheLast)
{
    GameHarness h;
    h.boot();
    const struct {
        int speed;
        int updates;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {3, 1}, {0, 1}, {-4, 1}, {8, 1}};
    for (const auto& c : cases) {
        gameSpeed = c.speed;
        EXPECT_EQ(game::pace(), c.updates) << "speed " << c.speed;
        unsigned long before = frames();
        EXPECT_TRUE(game::shownFrame());
        EXPECT_EQ(frames() - before, static_cast<unsigned long>(c.updates)) << "host API, speed " << c.speed;
        before = frames();
        tradavoroFrame();
        EXPECT_EQ(frames() - before, static_cast<unsigned long>(c.updates)) << "Android entry, speed " << c.speed;

        CountingHost host;
        EXPECT_TRUE(game::shownFrame(true, CountingHost::update, &host));
        std::vector<bool> expected(c.updates, false);
        expected.back() = true;
        EXPECT_EQ(host.draws, expected) << "speed " << c.speed;
        host.draws.clear();
        EXPECT_TRUE(game::shownFrame(false, CountingHost::update, &host));
        EXPECT_EQ(host.draws, std::vector<bool>(c.updates, false)) << "nothing drawn, speed " << c.speed;
    }
}

TEST(Pace, AHostThatStopsEndsTheShownFrameThere)
{
    GameHarness h;
    h.boot();
    gameSpeed = 4;
    CountingHost host;
    host.stopAfter = 2;  // a frame limit reached halfway
    const unsigned long before = frames();
    EXPECT_FALSE(game::shownFrame(true, CountingHost::update, &host));
    EXPECT_EQ(frames() - before, 2u);
    EXPECT_EQ(host.draws, (std::vector<bool>{false, false}));
}

TEST(Pace, TheKeptPaceRunsTheAndroidEntryFromLaunchAndAPauseTapChangesTheNext)
{
    const std::string dir = makeTempDir();
    {
        GameHarness first("", dir);
        gameSpeed = 4;
        ASSERT_TRUE(saveSettings());
    }
    GameHarness h("", dir);
    EXPECT_EQ(gameSpeed, 1) << "the launch defaults";
    h.boot();
    EXPECT_EQ(gameSpeed, 4) << "kept in the settings file";
    unsigned long before = frames();
    tradavoroFrame();
    EXPECT_EQ(frames() - before, 4u);

    // A change made during a shown frame (the pause panel's Speed) takes the next one.
    struct ChangesPace {
        int seen = 0;
        static bool update(void* self, bool draw)
        {
            game::frame(draw);
            if (++static_cast<ChangesPace*>(self)->seen == 1) gameSpeed = nextGameSpeed(gameSpeed);
            return true;
        }
    } host;
    before = frames();
    EXPECT_TRUE(game::shownFrame(true, ChangesPace::update, &host));
    EXPECT_EQ(frames() - before, 4u) << "the pace is read once a shown frame";
    EXPECT_EQ(gameSpeed, 1);
    before = frames();
    tradavoroFrame();
    EXPECT_EQ(frames() - before, 1u);
    removeTree(dir);
}
