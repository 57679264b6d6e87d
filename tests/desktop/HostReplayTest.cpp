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
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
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

// The README's peak-memory command plays this script: it must go on playing two whole
// matches from the logo (a change of the rules or the screens can leave it tapping at
// nothing), each won and left for the menu.
TEST(HostReplay, TheTwoPlayedMatchesScriptPlaysBothMatchesToTheirEnd)
{
    const std::string script = std::string(TRADAVORO_SOURCE_DIR) + "/scripts/two-played-matches.taps";
    std::vector<desktop::ScriptedTap> taps;
    std::string error;
    ASSERT_TRUE(desktop::parseTapScript(desktoptest::readText(script), taps, error)) << error;
    const long kFrames = 37134, kSeed = 5;

    desktoptest::TempDir dir;
    engine::HeadlessBackend backend(dir.path, TRADAVORO_ASSET_DIR);
    backend.recordEffects = false;
    game::launch(backend);
    fixedSeed = kSeed;
    engine::Director& director = engine::Director::getInstance();
    struct Played {
        int stage;
        bool won;
    };
    std::vector<Played> matches;
    bool inMatch = false;
    size_t next = 0;
    while (static_cast<long>(director.getTotalFrames()) < kFrames) {
        const long f = static_cast<long>(director.getTotalFrames());
        for (; next < taps.size() && taps[next].frame <= f; ++next)
            game::touch(taps[next].phase, 0, taps[next].x, taps[next].y);
        game::frame();
        const engine::Scene* s = director.getRunningScene();
        engine::Node* layer = s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
        auto* match = dynamic_cast<GameVantoria*>(layer);
        if (match && !inMatch) matches.push_back({record.stage, false});
        inMatch = match != nullptr;
        if (match && engine::shown(match->epiloguePic)) matches.back().won = true;
    }
    const engine::Scene* last = director.getRunningScene();
    const bool inMenu = last && !last->getChildren().empty() && dynamic_cast<MenuScene*>(last->getChildren()[0]);
    game::end();
    fixedSeed = -1;

    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].stage, 1);
    EXPECT_TRUE(matches[0].won);
    EXPECT_EQ(matches[1].stage, 1);
    EXPECT_TRUE(matches[1].won);
    EXPECT_TRUE(inMenu) << "the run ends back in the menu";
}
