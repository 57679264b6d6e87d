// Continuing a match after the app was closed: the records of the continued match equal the
// ones before closing, whether the game was torn down or killed; the save is gone once a
// match is won, lost or replaced by a new game; a save the game did not write is set aside
// and not offered.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/desktop/StateDump.h"
#include "match/GameVantoria.h"
#include "menu/MenuRects.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string readText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a new process holds before the game touches anything.
void forgetEverything()
{
    record = MatchRecord();
    for (PlayerState& p : vantplayer) p = PlayerState();
    for (BlockState& b : mapblock) b = BlockState();
    config = ProfileData();
    scrSx = scrSy = adjSx = adjSy = 0;
    tutorialOn = false;
    fixedSeed = -1;
}

GameVantoria* startStage(GameHarness& h, int stage, long seed)
{
    fixedSeed = seed;
    h.boot();
    MenuScene::startMatch(stage, false);
    h.step();
    GameVantoria* g = h.layer<GameVantoria>();
    if (g) g->prologuePic->setVisible(false);
    return g;
}

// A fresh launch in dir: logo, the tap to the menu, then the menu's Continue button.
GameVantoria* launchAndContinue(GameHarness& h)
{
    h.boot();
    h.tap(480, 320);
    MenuScene* menu = h.layer<MenuScene>();
    if (!menu || !menu->continueButton->isVisible()) return nullptr;
    h.tap((kContinueButton.left + kContinueButton.right) / 2, (kContinueButton.bottom + kContinueButton.top) / 2);
    return h.layer<GameVantoria>();
}

constexpr int kTurns = 4;
constexpr int kAfterSave = 150;  // past the banner: the camera and the chip stacks settle too

enum class Close { tearDown, kill };

class ContinueMatch : public ::testing::TestWithParam<Close> {
protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override
    {
        forgetEverything();
        removeTree(dir_);
    }
    std::string dir_;
};

TEST_P(ContinueMatch, RebuildsTheRecordsOfTheClosedMatch)
{
    const std::string before = dir_ + "before.json";
    // The first launch plays and is closed at a human turn start; it leaves its records in before.json.
    auto firstLaunch = [&] {
        GameHarness h(std::string(), dir_);
        GameVantoria* g = startStage(h, 3, 4242);
        if (!g || !playToHumanTurn(h, *g, kTurns, kAfterSave)) return false;
        std::ofstream(before, std::ios::binary) << desktop::stateJson();
        return true;
    };
    if (GetParam() == Close::kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed as a phone kills an app: no tear-down, no destructor, no exit handler.
            if (firstLaunch()) kill(getpid(), SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first launch did not reach the turn";
    } else {
        ASSERT_TRUE(firstLaunch());
    }
    forgetEverything();
    ASSERT_TRUE(exists(dir_ + kSaveFileName));

    GameHarness h(std::string(), dir_);
    GameVantoria* g = launchAndContinue(h);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->prologuePic->isVisible()) << "a continued match is not dealt";
    EXPECT_TRUE(g->turnBanner[0]->isVisible()) << "the human's turn begins";
    EXPECT_EQ(g->turnStartDelay, 59);
    h.step(kAfterSave - 1);
    EXPECT_EQ(desktop::stateJson(), readText(before));

    // The board shows what the records say: every store's building and base tile.
    for (int b = 0; b < kBlockCount; ++b) {
        const BlockState& blk = mapblock[b];
        if (blk.kind != store) continue;
        engine::Sprite* building = blk.storeLevel < 6 ? (blk.flipped ? blk.buildingMirror : blk.building)[blk.owner]
                                                      : (blk.flipped ? blk.franchiseMirror : blk.franchise)[blk.storeLevel - 6];
        EXPECT_TRUE(building->isVisible()) << b;
        EXPECT_EQ(building->getPosition().x, blk.posX) << b;
        EXPECT_TRUE(blk.baseTile[blk.owner]->isVisible()) << b;
    }
    EXPECT_TRUE(g->turnPanel->isVisible()) << "the turn panel after the banner";
    EXPECT_EQ(g->cashLabel[0]->getString(), std::to_string(vantplayer[0].cash));
}

INSTANTIATE_TEST_SUITE_P(Closed, ContinueMatch, ::testing::Values(Close::tearDown, Close::kill),
                         [](const auto& info) { return info.param == Close::kill ? "Killed" : "TornDown"; });

// After a duel whose stake was lost, continuing gives the records of the closed match: the
// duel's table and the closed store's chip count are not left in memory only.
TEST(ContinueAfterADuel, RebuildsTheRecordsOfTheClosedMatch)
{
    const std::string dir = makeTempDir();
    const std::string before = dir + "before.json";
    bool found = false;
    for (long seed = 1; seed <= 20 && !found; ++seed) {
        GameHarness h(std::string(), dir);
        GameVantoria* g = startStage(h, 3, seed);
        ASSERT_NE(g, nullptr);
        Autoplay play(*g);
        int starts = 0;
        for (int i = 0; i < 30000 && !g->gameOverPic->isVisible() && !g->epiloguePic->isVisible(); ++i) {
            play.act();
            h.step();
            if (play.seen.humanStarts == starts) continue;
            starts = play.seen.humanStarts;
            bool closedStore = false;
            for (const BlockState& b : mapblock) closedStore |= b.kind == emptyLot && b.storeMoney > 0;
            if (play.seen.duels > 0 && closedStore) {
                h.step(kAfterSave);
                found = vantplayer[0].state == stateTurnStart || vantplayer[0].state == stateJail;
                break;
            }
        }
        if (found) std::ofstream(before, std::ios::binary) << desktop::stateJson();
    }
    ASSERT_TRUE(found) << "no match of stage 3 lost a duel's stake";
    forgetEverything();
    {
        GameHarness h(std::string(), dir);
        ASSERT_NE(launchAndContinue(h), nullptr);
        h.step(kAfterSave - 1);
        // The match's records; the profile's jewels are the profile file's own matter.
        const auto match = [](const std::string& dump) { return dump.substr(dump.find("\"record\"")); };
        EXPECT_EQ(match(desktop::stateJson()), match(readText(before)));
    }
    forgetEverything();
    removeTree(dir);
}

// Every save the game writes while both sides play matches of every stage is one it
// continues: the writer never writes what its own reader refuses or has to repair.
TEST(SavesOnDisk, EverySaveTheGameWritesLoadsWithoutARepair)
{
    GameHarness h;
    h.boot();
    int saves = 0;
    for (int stage = 1; stage <= 10; ++stage) {
        for (long seed : {1, 2}) {
            fixedSeed = seed;
            MenuScene::startMatch(stage, false);
            h.step();
            GameVantoria* g = h.layer<GameVantoria>();
            ASSERT_NE(g, nullptr);
            g->prologuePic->setVisible(false);
            Autoplay play(*g);
            int last = record.curPlayer;
            auto handedOver = [&] {
                const bool toHuman = last == 1 && record.curPlayer == 0;
                last = record.curPlayer;
                if (!toHuman) return;
                ++saves;
                EXPECT_EQ(checkSaveData(), SavedMatch::ready)
                    << "stage " << stage << ", seed " << seed << ", human turn " << play.seen.humanStarts;
            };
            for (int i = 0; i < 60000 && !g->gameOverPic->isVisible() && !g->epiloguePic->isVisible(); ++i) {
                play.act();
                handedOver();
                h.step();
                handedOver();
            }
        }
    }
    EXPECT_GT(saves, 300);
    forgetEverything();
}

class SaveLifetime : public ::testing::Test {
protected:
    void TearDown() override { forgetEverything(); }
    GameHarness h;
    GameVantoria* g = nullptr;
    std::string save() const { return h.path(kSaveFileName); }
    bool booted_ = false;

    // A match at the human's turn start with its save on disk.
    void savedMatch()
    {
        if (!booted_) h.boot();
        booted_ = true;
        fixedSeed = 99;
        MenuScene::startMatch(2, false);
        h.step();
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        g->prologuePic->setVisible(false);
        ASSERT_TRUE(playToHumanTurn(h, *g, 1, 0));
        ASSERT_TRUE(exists(save()));
        ASSERT_TRUE(MenuScene::findSavedMatch());
    }
};

// A phone that closes the app during the first turn still has the match to continue.
TEST_F(SaveLifetime, TheFirstTurnIsSavedAndContinuesOnTheDealtBoard)
{
    h.boot();
    fixedSeed = 31;
    MenuScene::startMatch(4, false);
    h.step();
    ASSERT_NE(h.layer<GameVantoria>(), nullptr);
    ASSERT_TRUE(exists(save())) << "saved before the first hand-over";
    ASSERT_EQ(checkSaveData(), SavedMatch::ready);
    BlockState dealt[kBlockCount];
    std::copy(std::begin(mapblock), std::end(mapblock), dealt);
    const int cash[2] = {vantplayer[0].cash, vantplayer[1].cash};

    forgetEverything();
    // As a launch: the profile first, which names the match in play.
    ASSERT_TRUE(loadConfig());
    ASSERT_TRUE(MenuScene::continueMatch());
    h.step();
    ASSERT_NE(h.layer<GameVantoria>(), nullptr);
    EXPECT_EQ(record.stage, 4);
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_EQ(vantplayer[0].state, stateTurnStart);
    EXPECT_EQ(vantplayer[0].cash, cash[0]);
    EXPECT_EQ(vantplayer[1].cash, cash[1]);
    for (int b = 0; b < kBlockCount; ++b) {
        EXPECT_EQ(mapblock[b].kind, dealt[b].kind) << b;
        EXPECT_EQ(mapblock[b].owner, dealt[b].owner) << b;
        EXPECT_EQ(mapblock[b].storeLevel, dealt[b].storeLevel) << b;
        EXPECT_EQ(mapblock[b].storeMoney, dealt[b].storeMoney) << b;
    }
}

TEST_F(SaveLifetime, IsGoneOnceTheMatchIsWonLostOrReplaced)
{
    const struct {
        const char* how;
        void (*end)(GameVantoria&, GameHarness&);
    } endings[] = {
        {"given up",
         [](GameVantoria& g, GameHarness& h) {
             h.step(g.turnStartDelay + 1);
             h.tap(565, 170);  // pause
             h.tap(480, 430);  // give up
             h.tap(375, 280);  // yes
             EXPECT_TRUE(g.gameOverPic->isVisible());
         }},
        {"won at the headquarters",
         [](GameVantoria& g, GameHarness&) {
             record.curPlayer = 0;
             vantplayer[0].cash = record.goalCash;
             g.checkGameEnds();
         }},
        {"lost at the headquarters",
         [](GameVantoria& g, GameHarness&) {
             record.curPlayer = 1;
             vantplayer[1].cash = record.goalCash;
             g.checkGameEnds();
         }},
        {"won by the rival's bankruptcy",
         [](GameVantoria& g, GameHarness&) {
             for (BlockState& b : mapblock)
                 if (b.kind == store && b.owner == 1) g.setStoreToEmpty(static_cast<int>(&b - mapblock));
             record.curPlayer = 1;
             vantplayer[1].cash = -1;
             g.checkOutOfCash();
         }},
        {"lost by bankruptcy",
         [](GameVantoria& g, GameHarness&) {
             for (BlockState& b : mapblock)
                 if (b.kind == store && b.owner == 0) g.setStoreToEmpty(static_cast<int>(&b - mapblock));
             record.curPlayer = 0;
             vantplayer[0].cash = -1;
             g.checkOutOfCash();
         }},
        {"replaced by a new game", [](GameVantoria&, GameHarness&) { MenuScene::prepareMatch(1, false); }},
        {"replaced by the tutorial", [](GameVantoria&, GameHarness&) { MenuScene::prepareMatch(1, true); }},
    };
    for (const auto& e : endings) {
        savedMatch();
        e.end(*g, h);
        EXPECT_FALSE(exists(save())) << e.how;
        EXPECT_FALSE(exists(save() + ".tmp")) << e.how;
        EXPECT_FALSE(MenuScene::findSavedMatch()) << e.how;
        EXPECT_FALSE(MenuScene::continueMatch()) << e.how;
        tutorialOn = false;
    }
}

TEST_F(SaveLifetime, ASaveTheGameDidNotWriteIsSetAsideAndNotOffered)
{
    savedMatch();
    std::string good = readText(save());
    ASSERT_EQ(good.size(), static_cast<size_t>(kSaveFileSize));
    auto withIntOver = [](std::string s, size_t at, int v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xff);
        return s;
    };
    auto withInt = [&](size_t at, int v) { return withIntOver(good, at, v); };
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"short", good.substr(0, good.size() - 1)},
        {"long", good + '\0'},
        {"empty", std::string()},
        {"version 3", withInt(0, 3)},
        {"stage 11", withInt(54, 11)},
        {"current player 2", withInt(13, 2)},
        {"human piece on block 32", withInt(71 + 25, 32)},
        {"block 5 owned by player 3", withInt(783 + 5 * 58 + 26, 3)},
        {"block 7 at store level 16", withInt(783 + 7 * 58 + 30, 16)},
        {"block 5 a store of nobody's", withIntOver(withInt(783 + 5 * 58 + 1, store), 783 + 5 * 58 + 26, 2)},
    };
    for (const auto& c : bad) {
        std::ofstream(save(), std::ios::binary | std::ios::trunc) << c.bytes;
        ::remove((save() + ".bad").c_str());
        EXPECT_FALSE(MenuScene::findSavedMatch()) << c.what;
        EXPECT_FALSE(exists(save())) << c.what;
        EXPECT_EQ(readText(save() + ".bad"), c.bytes) << c.what << ": kept aside as it was";
        EXPECT_FALSE(MenuScene::continueMatch()) << c.what;
    }

    // What earlier games wrote for a move held by an ability notice is harmless: it continues.
    for (int p = 0; p < 2; ++p) {
        std::ofstream(save(), std::ios::binary | std::ios::trunc) << withInt(71 + 356 * p + 13, -57);
        EXPECT_TRUE(MenuScene::findSavedMatch()) << "player " << p << "'s countdown below 0";
        ASSERT_TRUE(loadData(true));
        EXPECT_EQ(vantplayer[p].moveCountdown, 0);
    }

    // A save written once more after a rewarded win is a finished match: removed, not kept.
    std::string won = good;
    won[70] = 1;
    std::ofstream(save(), std::ios::binary | std::ios::trunc) << won;
    ::remove((save() + ".bad").c_str());
    EXPECT_FALSE(MenuScene::findSavedMatch());
    EXPECT_FALSE(exists(save()));
    EXPECT_FALSE(exists(save() + ".bad"));

    // The good file is offered again.
    std::ofstream(save(), std::ios::binary | std::ios::trunc) << good;
    EXPECT_TRUE(MenuScene::findSavedMatch());
}

}  // namespace
