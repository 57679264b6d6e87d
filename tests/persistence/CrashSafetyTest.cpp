// A process killed at any moment of a save leaves either the old profile or the new one,
// never a mixture, a short file or nothing.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "PersistenceFixture.h"
#include "persistence/ProfileFile.h"

namespace {

using CrashSafetyTest = PersistenceTest;

void profileA() { setDefaultConfig(); }

void profileB()
{
    setDefaultConfig();
    config.soundOn = false;
    config.jewels = 123456;
    config.level = 42;
    config.stagesOpen = 9;
    config.costume = 7;
    for (int& owned : config.costumeOwned) owned = 1;
}

void sleepMicros(long us)
{
    timespec ts = {us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

TEST_F(CrashSafetyTest, KilledDuringRepeatedSavesLeavesOldOrNewProfile)
{
    const std::string cfg = kProfileFileName;
    profileB();
    saveConfig();
    const Bytes bytesB = readBytes(cfg);
    profileA();
    saveConfig();
    const Bytes bytesA = readBytes(cfg);
    ASSERT_NE(bytesA, bytesB);

    // How long one save takes here, so that the kills spread over whole saves.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) saveConfig();
    const long saveMicros = std::max<long>(
        20, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 10);

    std::mt19937 rng(12345);
    std::uniform_int_distribution<long> delay(0, 3 * saveMicros);
    const int kTrials = 300;
    int killedMidSave = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save B, A, B, A ... and report each finished save with one byte.
            ::close(done[0]);
            for (int k = 1; k < 100000; ++k) {
                if (k % 2) profileB();
                else profileA();
                saveConfig();
                if (::write(done[1], "s", 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(done[1]);
        char c;
        ASSERT_EQ(::read(done[0], &c, 1), 1);  // the child is running and has saved once
        sleepMicros(delay(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        long finished = 1;
        char buf[256];
        for (ssize_t n; (n = ::read(done[0], buf, sizeof buf)) > 0;) finished += n;
        ::close(done[0]);

        if (exists(cfg + ".tmp")) ++killedMidSave;
        // After n reported saves the file is save n, or save n + 1 when the kill fell between
        // its rename and its report. Odd saves are B.
        const Bytes& reported = finished % 2 ? bytesB : bytesA;
        const Bytes& following = finished % 2 ? bytesA : bytesB;
        const Bytes onDisk = readBytes(cfg);
        ASSERT_TRUE(onDisk == reported || onDisk == following)
            << "after " << finished << " saves the profile holds " << onDisk.size() << " unexpected bytes";

        setDefaultConfig();
        config.jewels = -1;
        ASSERT_TRUE(loadConfig());
        EXPECT_EQ(config.jewels, onDisk == bytesB ? 123456 : 200);
        EXPECT_EQ(listing(), std::set<std::string>{cfg}) << "the dead save's temporary was not cleaned up";
        // Start the next trial from A, as the first save of each child writes B.
        profileA();
        saveConfig();
    }
    // Otherwise the kills all fell between saves and the test proved little.
    EXPECT_GT(killedMidSave, 0);
}

}  // namespace
