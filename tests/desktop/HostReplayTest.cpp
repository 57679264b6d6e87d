// One tap script, the same seed, two hosts: the desktop program and the bare headless
// backend (no store behind it) must end in the same state dump, also after the menu has been
// crossed into a second match.
#include <nlohmann/json.hpp>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "host/desktop/Recording.h"
#include "host/desktop/StateDump.h"
#include "host/headless/HeadlessBackend.h"
#include "state/Random.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

// The headless host's loop with the desktop's input timing: taps for frame F just before F.
nlohmann::json headlessDump(const std::vector<desktop::ScriptedTap>& taps, long seed, long frames,
                            const std::string& dir)
{
    engine::HeadlessBackend backend(dir, TRADAVORO_ASSET_DIR);
    backend.recordEffects = false;
    game::launch(backend);
    fixedSeed = seed;
    engine::Director& director = engine::Director::getInstance();
    size_t next = 0;
    while (static_cast<long>(director.getTotalFrames()) < frames) {
        const long f = static_cast<long>(director.getTotalFrames());
        for (; next < taps.size() && taps[next].frame <= f; ++next)
            game::touch(taps[next].phase, 0, taps[next].x, taps[next].y);
        game::frame();
    }
    nlohmann::json dump = nlohmann::json::parse(desktop::stateJson());
    game::end();
    fixedSeed = -1;
    return dump;
}

}  // namespace

TEST(HostReplay, ATapScriptThroughTheMenuIntoASecondMatchEndsAlikeOnBothHosts)
{
    const std::string script = std::string(TRADAVORO_SOURCE_DIR) + "/tests/desktop/data/two-matches.taps";
    std::vector<desktop::ScriptedTap> taps;
    std::string error;
    ASSERT_TRUE(desktop::parseTapScript(desktoptest::readText(script), taps, error)) << error;
    const long kFrames = 1500, kSeed = 7;

    desktoptest::TempDir dir;
    const std::string cmd = "XDG_DATA_HOME='" + dir.path + "xdg' '" + TRADAVORO_DESKTOP_BIN +
                            "' --offscreen --taps '" + script + "' --frames " + std::to_string(kFrames) +
                            " --seed " + std::to_string(kSeed) + " --dump-state '" + dir.path +
                            "desktop.json' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const nlohmann::json desktopDump = nlohmann::json::parse(desktoptest::readText(dir.path + "desktop.json"));

    const std::string headlessDir = dir.path + "headless/";
    ASSERT_EQ(std::system(("mkdir -p '" + headlessDir + "'").c_str()), 0);
    const nlohmann::json headless = headlessDump(taps, kSeed, kFrames, headlessDir);

    // The script must really have reached the second match's play.
    EXPECT_EQ(headless["record"]["stage"], 1);
    EXPECT_GT(headless["vantplayer"][0]["cash"].get<int>(), 1000);
    for (const char* part : {"config", "record", "vantplayer", "mapblock"})
        EXPECT_EQ(headless[part], desktopDump[part]) << part << " differs";
}
