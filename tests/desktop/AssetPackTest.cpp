// The generated pack holds every picture and sound the game asks for: what the SDL backend
// is asked for while the logo, the menu and dealt matches of every stage run, and every
// sound name written in the game's source (many sounds only play deep into a match).
#include <dirent.h>

#include <fstream>
#include <sstream>

#include "engine/Director.h"
#include "state/GameState.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

// A sound is in the pack under its name or its base name with another audio extension.
bool packHas(const std::set<std::string>& pack, const std::string& name)
{
    if (pack.count(name)) return true;
    if (name.rfind("sound/", 0) != 0) return false;
    const std::string base = name.substr(0, name.rfind('.'));
    for (const char* ext : {".wav", ".ogg", ".mp3"})
        if (pack.count(base + ext)) return true;
    return false;
}

std::vector<std::string> sourceFiles()
{
    std::vector<std::string> files;
    for (const char* dir : {"app", "match", "board", "rules", "input", "menu"}) {
        const std::string path = std::string(TRADAVORO_SOURCE_DIR) + "/" + dir + "/";
        DIR* d = opendir(path.c_str());
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && (name.substr(name.size() - 4) == ".cpp" || name.substr(name.size() - 2) == ".h"))
                files.push_back(path + name);
        }
        closedir(d);
    }
    return files;
}

class AssetPackTest : public desktoptest::SdlGameFixture {};

TEST_F(AssetPackTest, EverythingTheLogoMenuAndDealtMatchesAskForIsInThePack)
{
    const std::set<std::string> pack = desktoptest::packManifest();
    ASSERT_FALSE(pack.empty()) << "no manifest in " << desktoptest::packDir();
    std::set<std::string> asked;
    for (int stage = 1; stage <= 11; ++stage) {
        SCOPED_TRACE(stage <= 10 ? "stage " + std::to_string(stage) : std::string("tutorial"));
        launch();
        ASSERT_TRUE(backend().audioAvailable()) << "sounds are checked through the dummy audio driver";
        // The logo's tap leads to the menu, as a player would go.
        engine::Director::getInstance().dispatchTouch(engine::TouchPhase::Began, 0, 480, 320);
        engine::Director::getInstance().dispatchTouch(engine::TouchPhase::Ended, 0, 480, 320);
        step(2);
        // The first stage runs on for a few seconds of play; the others only deal.
        ASSERT_NE(deal(stage <= 10 ? stage : 1, stage, stage == 1 ? 120 : 2, stage > 10), nullptr);
        for (const std::string& m : backend().missingAssets()) ADD_FAILURE() << "the pack lacks " << m;
        asked.insert(backend().requestedAssets().begin(), backend().requestedAssets().end());
    }
    int sounds = 0;
    for (const std::string& name : asked) {
        if (name == "fonts/arial.ttf") continue;  // the system's Liberation Sans stands in for it
        sounds += name.rfind("sound/", 0) == 0;
        EXPECT_TRUE(packHas(pack, name)) << name << " is not in the manifest";
    }
    EXPECT_TRUE(asked.count("grp/map_basepan.png"));
    EXPECT_TRUE(asked.count("grp/title.png"));
    EXPECT_GE(sounds, 2) << "at least the button sound and the music were asked for";
}

TEST_F(AssetPackTest, EverySoundAndFixedPictureNamedInTheGameIsInThePack)
{
    const std::set<std::string> pack = desktoptest::packManifest();
    ASSERT_FALSE(pack.empty()) << "no manifest in " << desktoptest::packDir();
    // Literal names only: numbered pictures ("grp/card%d_%d.png") are checked by running the game.
    std::set<std::string> named;
    for (const std::string& file : sourceFiles()) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (const char* prefix : {"\"sound/", "\"grp/"}) {
            for (size_t at = s.find(prefix); at != std::string::npos; at = s.find(prefix, at + 1)) {
                const size_t end = s.find('"', at + 1);
                if (end == std::string::npos) break;
                const std::string name = s.substr(at + 1, end - at - 1);
                const bool picture = name.rfind("grp/", 0) == 0;
                if (name.find('%') == std::string::npos && (!picture || name.size() > 8) &&
                    (!picture || name.substr(name.size() - 4) == ".png"))
                    named.insert(name);
            }
        }
    }
    int sounds = 0;
    for (const std::string& name : named) {
        sounds += name.rfind("sound/", 0) == 0;
        EXPECT_TRUE(packHas(pack, name)) << name << " is named in the game and missing from the pack";
    }
    EXPECT_GE(sounds, 10) << "the game's sounds were found in its source";
}

}  // namespace
