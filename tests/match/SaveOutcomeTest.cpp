// What the next launch finds after a match ended, whether the game was killed half-way
// through its file steps or the file system refused them: a won match is rewarded once and
// never continued, an abandoned one is never continued, and a refused save is told to the
// player, leaves the old file whole and is written by a later save once the disk recovers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "match/GameVantoria.h"
#include "match/SaveNotice.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "persistence/bzFile.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "state/ShopState.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/GameHarness.h"
#include "tests/shop/ShopFixture.h"

namespace {

using Bytes = std::vector<char>;

constexpr const char* kNotSaved = "Not Saved";

// ---- a kill before the n-th file step ---------------------------------------------

namespace kill {
constexpr int kStatus = 77;
int at = 0;
int seen = 0;
void step()
{
    if (++seen == at) ::_exit(kStatus);
}
int open(const char* p, int flags, mode_t mode) { return step(), ::open(p, flags, mode); }
ssize_t write(int fd, const void* d, size_t n) { return step(), ::write(fd, d, n); }
int fsync(int fd) { return step(), ::fsync(fd); }
int rename(const char* a, const char* b) { return step(), ::rename(a, b); }
int unlink(const char* p) { return step(), ::unlink(p); }
}  // namespace kill

// ---- a file system that refuses ---------------------------------------------------

enum class Disk { fine, full, readOnly, unwritable };

namespace faulty {
Disk disk = Disk::fine;
// Where a directory refuses changes: EROFS or EACCES; 0 where it takes them.
int refusal() { return disk == Disk::readOnly ? EROFS : disk == Disk::unwritable ? EACCES : 0; }
int open(const char* p, int flags, mode_t mode)
{
    if (refusal()) return errno = refusal(), -1;
    return ::open(p, flags, mode);
}
ssize_t write(int fd, const void* d, size_t n)
{
    if (disk == Disk::full) return errno = ENOSPC, -1;
    return ::write(fd, d, n);
}
int rename(const char* a, const char* b)
{
    if (refusal()) return errno = refusal(), -1;
    return ::rename(a, b);
}
int unlink(const char* p)
{
    if (refusal()) return errno = refusal(), -1;
    return ::unlink(p);
}
}  // namespace faulty

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// What the next launch reads: the profile, and whether its menu offers the saved match.
struct NextLaunch {
    bool profile = false;
    int totalMoney = 0;
    int jewels = 0;
    bool continuable = false;
};

NextLaunch nextLaunch()
{
    const ProfileData running = config;
    setDefaultConfig();
    NextLaunch n;
    n.profile = loadConfig();
    n.totalMoney = config.totalMoney;
    n.jewels = config.jewels;
    n.continuable = checkSaveData() == SavedMatch::ready;
    config = running;
    return n;
}

// A stage-2 match at the human's second turn start, its save and the profile on disk.
class SaveOutcome : public ::testing::Test {
public:
    GameHarness h;
    GameVantoria* g = nullptr;
    std::string cfg, sav;

    void SetUp() override
    {
        resetShopGlobals();
        cfg = h.path(kProfileFileName);
        sav = h.path(kSaveFileName);
        h.boot();
        freshMatch();
    }

    void TearDown() override
    {
        bzFile::resetHooks();
        faulty::disk = Disk::fine;
        setNoSaveCanBeKept(false);
        fixedSeed = -1;
        resetShopGlobals();
    }

    // The same match each time, played to the human's second turn start.
    void freshMatch()
    {
        fixedSeed = 99;
        MenuScene::startMatch(2, false);
        h.step();
        g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr);
        g->prologuePic->setVisible(false);
        ASSERT_TRUE(playToHumanTurn(h, *g, 1, 0));
        ASSERT_TRUE(saveConfig());
        ASSERT_TRUE(exists(sav));
        ASSERT_EQ(checkSaveData(), SavedMatch::ready);
        h.backend().messageBoxes.clear();
    }

    void useFaultyDisk(Disk d)
    {
        bzFile::hooks.open = faulty::open;
        bzFile::hooks.write = faulty::write;
        bzFile::hooks.rename = faulty::rename;
        bzFile::hooks.unlink = faulty::unlink;
        faulty::disk = d;
    }

    int toldNotSaved()
    {
        const auto& boxes = h.backend().messageBoxes;
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.title == kNotSaved; }));
    }

    // Back to the menu with the tap on the final picture; the menu looks for a saved match.
    bool menuOffersContinue()
    {
        h.tap(480, 320);
        h.step(2);
        MenuScene* m = h.layer<MenuScene>();
        return m && m->continueButton && m->continueButton->isVisible();
    }
};

// How a won match ends, and the money its reward adds.
struct Win {
    const char* how;
    void (*end)(GameVantoria&);
    int (*reward)();
};

const Win kWins[] = {
    {"at the goal",
     [](GameVantoria& g) {
         record.curPlayer = 0;
         vantplayer[0].cash = record.goalCash;
         g.checkGameEnds();
     },
     [] { return record.rewardMoney; }},
    {"by the rival's bankruptcy",
     [](GameVantoria& g) {
         for (int b = 0; b < kBlockCount; ++b)
             if (mapblock[b].kind == store && mapblock[b].owner == 1) g.setStoreToEmpty(b);
         record.curPlayer = 1;
         vantplayer[1].cash = -1;
         g.checkOutOfCash();
     },
     [] { return record.koRewardMoney; }},
};

// A fork of the game ends the match and is killed before its n-th file step, n = 1, 2, ...
// until one runs to the end. Whatever was left on disk, the next launch finds either the
// reward and no match to continue, or no reward and the match to play on from its last
// turn start; never both, never neither.
TEST_F(SaveOutcome, AWinKilledAtAnyFileStepIsRewardedOnceOrLeftToPlay)
{
    const Bytes profile0 = readFile(cfg), save0 = readFile(sav);
    for (const Win& w : kWins) {
        SCOPED_TRACE(w.how);
        const int money0 = config.totalMoney;
        const int reward = w.reward();
        ASSERT_GT(reward, 0);
        bool ranThrough = false;
        for (int n = 1; n < 200 && !ranThrough; ++n) {
            SCOPED_TRACE("killed before file step " + std::to_string(n));
            writeFile(cfg, profile0);
            writeFile(sav, save0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                kill::at = n;
                bzFile::hooks = {kill::open, kill::write, kill::fsync, kill::rename, kill::unlink};
                w.end(*g);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ranThrough = WEXITSTATUS(status) == 0;
            ASSERT_TRUE(ranThrough || WEXITSTATUS(status) == kill::kStatus);

            const NextLaunch next = nextLaunch();
            ASSERT_TRUE(next.profile);
            const bool rewarded = next.totalMoney == money0 + reward;
            EXPECT_TRUE(rewarded || next.totalMoney == money0) << next.totalMoney;
            EXPECT_NE(rewarded, next.continuable) << (rewarded ? "rewarded and still continuable" : "neither rewarded nor continuable");
            if (ranThrough) {
                EXPECT_TRUE(rewarded);
            }
        }
        EXPECT_TRUE(ranThrough);
    }
}

// A win the disk refuses: the player is told, the files stay as they were (the next launch
// can still play the match on, unrewarded), this run does not offer the won match again,
// and once the disk takes writes again the next save stores the reward and ends the match.
TEST_F(SaveOutcome, AWinTheDiskRefusesIsToldKeptAndSavedLater)
{
    for (Disk d : {Disk::full, Disk::readOnly}) {
        SCOPED_TRACE(d == Disk::full ? "full disk" : "read-only directory");
        if (d != Disk::full) freshMatch();
        const Bytes profile0 = readFile(cfg), save0 = readFile(sav);
        const int money0 = config.totalMoney;

        useFaultyDisk(d);
        kWins[0].end(*g);
        EXPECT_EQ(toldNotSaved(), 1);
        EXPECT_EQ(readFile(cfg), profile0) << "the old profile is kept whole";
        EXPECT_EQ(readFile(sav), save0) << "the save is kept whole";
        NextLaunch next = nextLaunch();
        EXPECT_EQ(next.totalMoney, money0);
        EXPECT_TRUE(next.continuable) << "nothing of the win reached the disk: the match is not lost";
        EXPECT_FALSE(menuOffersContinue()) << "this run knows the match is won";

        // The disk takes writes again: within two seconds the game saves what it holds.
        faulty::disk = Disk::fine;
        h.step(130);
        next = nextLaunch();
        EXPECT_EQ(next.totalMoney, money0 + record.rewardMoney);
        EXPECT_FALSE(next.continuable);
        bzFile::resetHooks();
    }
}

// A match ended without a win while the directory takes no changes stays over once the
// disk recovers: it is not offered by this run nor, after the next save, by the next launch.
TEST_F(SaveOutcome, AnAbandonedMatchIsNeverContinuedAfterTheDiskRecovers)
{
    const struct {
        const char* how;
        void (*end)(SaveOutcome&);
    } endings[] = {
        {"a new game", [](SaveOutcome&) { MenuScene::prepareMatch(1, false); }},
        {"given up",
         [](SaveOutcome& t) {
             t.h.step(t.g->turnStartDelay + 1);
             t.h.tap(565, 170);  // pause
             t.h.tap(480, 430);  // give up
             t.h.tap(375, 280);  // yes
             EXPECT_TRUE(t.g->gameOverPic->isVisible());
         }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.how);
        if (&e != endings) freshMatch();
        const Bytes save0 = readFile(sav);
        useFaultyDisk(Disk::unwritable);
        e.end(*this);
        EXPECT_FALSE(MenuScene::findSavedMatch());
        EXPECT_EQ(readFile(sav), save0) << "the refused removal left the save as it was";

        faulty::disk = Disk::fine;
        EXPECT_FALSE(MenuScene::findSavedMatch()) << "the disk recovered: the menu looks again";
        EXPECT_FALSE(nextLaunch().continuable);
        bzFile::resetHooks();
    }
}

// A save refused at the turn start is told once however many turns it fails, and the save
// left on disk is the last one that worked.
TEST_F(SaveOutcome, ARefusedTurnStartSaveIsToldOnce)
{
    const Bytes save0 = readFile(sav);
    useFaultyDisk(Disk::full);
    ASSERT_TRUE(playToHumanTurn(h, *g, 2, 0));
    EXPECT_EQ(toldNotSaved(), 1);
    EXPECT_EQ(readFile(sav), save0);
    faulty::disk = Disk::fine;
    ASSERT_TRUE(playToHumanTurn(h, *g, 1, 0));
    EXPECT_NE(readFile(sav), save0) << "the next turn start saves again";
}

// Where no save can ever be kept (a browser without storage), every kind of save fails: the
// turn start's, the profile's, the win's. The player is told once for all of them, in the
// words for this case, and nothing is tried again.
TEST_F(SaveOutcome, WhereNothingCanBeKeptEverySaveFailsAndIsToldOnce)
{
    static int writes;
    writes = 0;
    bzFile::afterDurableChange = [](const char*) { return ++writes, false; };
    setNoSaveCanBeKept(true);
    ASSERT_TRUE(playToHumanTurn(h, *g, 2, 0));
    const int turnWrites = writes;
    EXPECT_GE(turnWrites, 2) << "each turn start wrote its save";
    EXPECT_FALSE(saveConfig());
    kWins[0].end(*g);
    ASSERT_EQ(toldNotSaved(), 1);
    EXPECT_EQ(h.backend().messageBoxes.back().text, kNothingKept);
    EXPECT_TRUE(profileSaveOwed());
    const int endWrites = writes;
    EXPECT_GT(endWrites, turnWrites + 1) << "the win wrote the profile";
    h.step(400);
    EXPECT_EQ(writes, endWrites) << "nothing is tried again";
    EXPECT_EQ(toldNotSaved(), 1);
}

// A consumed pack on a full disk: its box, then the word that it is not saved; the jewels
// are written by the first save that works, without waiting for the menu.
TEST_F(SaveOutcome, ACreditTheDiskRefusesIsToldAndSavedOnceTheDiskRecovers)
{
    const Bytes profile0 = readFile(cfg);
    const int jewels0 = config.jewels;
    useFaultyDisk(Disk::full);
    postConsumeDone(0);
    h.step();
    EXPECT_EQ(config.jewels, jewels0 + 2200);
    EXPECT_EQ(toldNotSaved(), 1);
    EXPECT_EQ(readFile(cfg), profile0);
    faulty::disk = Disk::fine;
    h.step(130);
    EXPECT_EQ(nextLaunch().jewels, jewels0 + 2200);
}

// A save written before matches were stamped (0 at the head of its reserved tail) by a
// profile that never stamped one is continued, and stamped as it is continued.
TEST_F(SaveOutcome, AnUnstampedSaveIsContinuedAndStamped)
{
    constexpr size_t kStampAt = 2655;
    Bytes b = readFile(sav);
    ASSERT_EQ(b.size(), static_cast<size_t>(kSaveFileSize));
    std::fill(b.begin() + kStampAt, b.begin() + kStampAt + 4, 0);
    writeFile(sav, b);
    config.matchCounter = config.liveMatch = 0;
    ASSERT_TRUE(saveConfig());
    ASSERT_TRUE(nextLaunch().continuable);

    ASSERT_TRUE(MenuScene::continueMatch());
    h.step(2);
    EXPECT_EQ(record.matchStamp, 1);
    EXPECT_EQ(config.liveMatch, 1);
    const Bytes stamped = readFile(sav);
    ASSERT_EQ(stamped.size(), static_cast<size_t>(kSaveFileSize));
    EXPECT_EQ(stamped[kStampAt], 1);
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + kStampAt, stamped.begin())) << "the rest is the match as it was";
    EXPECT_TRUE(nextLaunch().continuable);
}

// Frames stop while the app is in the background; a credit posted then is applied and
// saved by the background call itself.
TEST_F(SaveOutcome, ACreditIsOnDiskWhenTheAppGoesToTheBackground)
{
    const int jewels0 = config.jewels;
    postConsumeDone(1);
    GameApp app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(nextLaunch().jewels, jewels0 + 1000);
    app.applicationWillEnterForeground();
    h.step();
    EXPECT_EQ(config.jewels, jewels0 + 1000) << "applied once";
}

}  // namespace
