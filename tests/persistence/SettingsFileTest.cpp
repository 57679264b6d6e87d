// The settings file: the pace of play kept beside the profile, written as the profile is.
#include <cerrno>

#include "persistence/ProfileFile.h"
#include "persistence/SettingsFile.h"
#include "tests/persistence/PersistenceFixture.h"

namespace {

class SettingsFile : public PersistenceTest {
protected:
    // gameSpeed is a global that outlives the test, so it goes back to 1 here; otherwise the 4
    // left by the later tests would carry over into whatever runs next in the process.
    void TearDown() override
    {
        gameSpeed = 1;
        PersistenceTest::TearDown();
    }
};

TEST_F(SettingsFile, EachPaceLoadsBackAndTheButtonCyclesThem)
{
    for (int speed : kGameSpeeds) {
        SCOPED_TRACE(speed);
        gameSpeed = speed;
        ASSERT_TRUE(saveSettings());
        // Twelve bytes are three 4-byte ints: the magic at offset 0, the version at 4 and the pace
        // at 8. The next test edits them by these offsets.
        EXPECT_EQ(readBytes(kSettingsFileName).size(), 12u);
        // 0 is no valid pace, so a load that returned true without assigning gameSpeed would be
        // caught.
        gameSpeed = 0;
        ASSERT_TRUE(loadSettings());
        EXPECT_EQ(gameSpeed, speed);
    }
    EXPECT_EQ(nextGameSpeed(1), 2);
    EXPECT_EQ(nextGameSpeed(2), 4);
    EXPECT_EQ(nextGameSpeed(4), 1);
    // 3 is not in the cycle; an unknown pace goes to 1 and not to the next larger one.
    EXPECT_EQ(nextGameSpeed(3), 1);
    // The profile is a file of its own and keeps its layout.
    setDefaultConfig();
    ASSERT_TRUE(saveConfig());
    EXPECT_EQ(readBytes(kProfileFileName).size(), static_cast<size_t>(kProfileFileSize));
}

TEST_F(SettingsFile, AFileThatIsNotOursIsNotUsed)
{
    gameSpeed = 2;
    ASSERT_TRUE(saveSettings());
    const Bytes good = readBytes(kSettingsFileName);
    struct Case {
        const char* what;
        size_t offset;  // the int changed
        int value;
        bool cut;       // cut the file at offset instead
    } cases[] = {{"short", 8, 0, true},         {"empty", 0, 0, true},   {"other magic", 0, 7, false},
                 {"other version", 4, 2, false}, {"pace 3", 8, 3, false}, {"pace 0", 8, 0, false},
                 {"pace -4", 8, -4, false}};
    // Each case starts from a fresh copy of the good file, so just one thing is wrong at a time.
    // Cutting at 8, for example, keeps a valid magic and version but loses the pace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        if (c.cut) b.resize(c.offset);
        else putIntAt(b, c.offset, c.value);
        writeBytes(kSettingsFileName, b);
        // The good file holds 2, so 4 shows whether a refused load still let a value through.
        gameSpeed = 4;
        EXPECT_FALSE(loadSettings());
        EXPECT_EQ(gameSpeed, 4) << "left as it was";
    }
    ::unlink(path(kSettingsFileName).c_str());
    EXPECT_FALSE(loadSettings()) << "no file";
    EXPECT_EQ(gameSpeed, 4);
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFile)
{
    gameSpeed = 2;
    ASSERT_TRUE(saveSettings());
    const Bytes before = readBytes(kSettingsFileName);
    // The new bytes get written, but the step that would publish them fails.
    bzFile::hooks.rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    gameSpeed = 4;
    EXPECT_FALSE(saveSettings());
    // The hooks are static and would go on failing every rename until they are reset.
    bzFile::resetHooks();
    EXPECT_EQ(readBytes(kSettingsFileName), before);
    EXPECT_EQ(listing(), std::set<std::string>{kSettingsFileName}) << "no temporary left";
}

}  // namespace
