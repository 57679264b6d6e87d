// Eighteen autoplayed matches (seeds 1-6 x stages 1, 5, 10), both sides tapping through the
// dispatcher, with a hash of every record taken every 97 frames. The hashes are committed:
// a refactor must leave them as they are, and a change of behaviour must say so by
// rewriting them (TRADAVORO_GOLDEN_WRITE=1 writes the file instead of checking it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Director.h"
#include "host/desktop/StateDump.h"
#include "host/headless/HeadlessBackend.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr long kFrameCap = 60000;
constexpr int kEvery = 97;

std::uint64_t fnv1a(const std::string& s, std::uint64_t h)
{
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// One line: stage, seed, frames played, the hash of all the samples.
std::string playAndHash(int stage, int seed)
{
    const std::string dir = makeTempDir();
    engine::HeadlessBackend backend(dir);
    backend.recordEffects = false;
    engine::Director& d = engine::Director::getInstance();
    d.end();
    d.setBackend(&backend);
    setDefaultConfig();
    config.soundOn = false;
    fixedSeed = seed;
    MenuScene::startMatch(stage, false);
    d.mainLoop();
    auto* g = static_cast<GameVantoria*>(d.getRunningScene()->getChildren()[0]);
    g->prologuePic->setVisible(false);
    Autoplay play(*g);
    std::uint64_t h = 1469598103934665603ull;
    long frames = 0;
    while (frames < kFrameCap && !g->gameOverPic->isVisible() && !g->epiloguePic->isVisible()) {
        play.act();
        d.mainLoop();
        ++frames;
        if (frames % kEvery == 0) h = fnv1a(desktop::stateJson(), h);
    }
    h = fnv1a(desktop::stateJson(), h);
    d.end();
    d.setBackend(nullptr);
    fixedSeed = -1;
    removeTree(dir);
    std::ostringstream line;
    line << stage << ' ' << seed << ' ' << frames << ' ' << std::hex << h;
    return line.str();
}

}  // namespace

TEST(GoldenPlay, EighteenAutoplayedMatchesKeepTheirRecords)
{
    std::string all;
    for (int stage : {1, 5, 10})
        for (int seed = 1; seed <= 6; ++seed) all += playAndHash(stage, seed) + "\n";
    const std::string file = std::string(TRADAVORO_SOURCE_DIR) + "/tests/data/golden-autoplay.txt";
    if (std::getenv("TRADAVORO_GOLDEN_WRITE")) {
        std::ofstream(file) << all;
        GTEST_SKIP() << "wrote " << file;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(all, want.str());
}
