// The simulator's watchdog writes a stuck match as a desktop recording: the desktop program
// must play it back to the very records the simulator stopped at, for every player strength.
#include <nlohmann/json.hpp>

#include "app/HostApi.h"
#include "host/desktop/StateDump.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/Simulator.h"
#include "state/Random.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

// One match as a simulator worker plays it: a headless backend with the pack's picture sizes,
// launched once, the match asked for after the first frame.
nlohmann::json simulatedDump(const MatchPlan& plan, const std::string& dir, MatchResult& result)
{
    engine::HeadlessBackend backend(dir, TRADAVORO_ASSET_DIR);
    backend.recordEffects = false;
    game::launch(backend);
    game::frame();
    result = playMatch(plan);
    nlohmann::json dump = nlohmann::json::parse(desktop::stateJson());
    game::end();
    fixedSeed = -1;
    return dump;
}

}  // namespace

TEST(StuckRecord, ReplaysOnTheDesktopToTheRecordsTheWatchdogStoppedAt)
{
    // A small frame budget makes the watchdog stop matches that are under way: hand-overs,
    // the computer's turns, the camera following the pieces, holds and a drag.
    struct Case {
        int strength;
        int stage;
        long seed;
        long budget;
    };
    const Case cases[] = {{0, 3, 170394413, 500}, {1, 3, 139354819, 500}, {2, 5, 53225225, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strengthName(c.strength));
        desktoptest::TempDir dir;
        const std::string simDir = dir.path + "sim/";
        ASSERT_EQ(std::system(("mkdir -p '" + simDir + "'").c_str()), 0);
        MatchPlan plan;
        plan.strength = c.strength;
        plan.stage = c.stage;
        plan.seed = c.seed;
        plan.watchdogFrames = c.budget;
        plan.stuckRecordDir = dir.path;
        MatchResult r{};
        const nlohmann::json simulated = simulatedDump(plan, simDir, r);
        ASSERT_TRUE(r.stuck);
        ASSERT_STRNE(r.stuckRecord, "");
        EXPECT_GE(r.turns, 1) << "stopped in the computer's turn or later";

        const std::string cmd = "XDG_DATA_HOME='" + dir.path + "xdg' '" + TRADAVORO_DESKTOP_BIN + "' --replay '" +
                                r.stuckRecord + "' --offscreen --speed 4 --dump-state '" + dir.path +
                                "desktop.json' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const nlohmann::json replayed = nlohmann::json::parse(desktoptest::readText(dir.path + "desktop.json"));
        for (const char* part : {"config", "record", "vantplayer", "mapblock"})
            EXPECT_TRUE(simulated[part] == replayed[part])
                << part << " differs: " << nlohmann::json::diff(simulated[part], replayed[part]).dump().substr(0, 600);
    }
}
