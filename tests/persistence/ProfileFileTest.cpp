#include <cerrno>

#include "PersistenceFixture.h"
#include "persistence/ProfileFile.h"

namespace {

using ProfileFileTest = PersistenceTest;

const std::string kCfg = kProfileFileName;
const std::string kBad = kCfg + ".bad";

// A profile with a different value in every stored field, each inside its range.
void fillDistinctProfile()
{
    setDefaultConfig();
    config.soundOn = true;
    config.musicOn = false;
    config.jewelsUsed = 101;
    for (int i = 0; i < 6; ++i) config.profileSpare[i] = 201 + i;
    config.gaugePoints = 29;
    config.jewels = 302;
    config.totalMoney = 303;
    config.adTime = 304;
    config.hasPurchased = 1;
    config.costume = 13;
    config.baseStatA = 36;
    config.baseStatB = 37;
    config.baseStatC = 38;
    config.skillPoints = 9;
    config.level = 12;
    config.experience = 310;
    config.expNeeded = 999;
    config.costumeStatA = 71;
    config.costumeStatB = 72;
    config.costumeStatC = 73;
    config.stagesOpen = 7;
    for (int i = 0; i < kCostumes; ++i) config.costumeOwned[i] = i % 3 == 2 ? 0 : 1;
}

Bytes distinctProfileBytes()
{
    Bytes b(kProfileFileSize, 0);
    b[0] = 1;
    b[1] = 0;
    putIntAt(b, 2, 101);
    for (int i = 0; i < 6; ++i) putIntAt(b, 6 + 4 * i, 201 + i);
    const int tail[] = {29, 302, 303, 304, 1, 13, 36, 37, 38, 9, 12, 310, 7};
    for (int i = 0; i < 13; ++i) putIntAt(b, 30 + 4 * i, tail[i]);
    for (int i = 0; i < kCostumes; ++i) putIntAt(b, 82 + 4 * i, i % 3 == 2 ? 0 : 1);
    return b;  // 162..281: reserved zeros
}

Bytes profilePrefix(size_t n)
{
    Bytes b = distinctProfileBytes();
    b.resize(n);
    return b;
}

TEST_F(ProfileFileTest, FreshProfileBytes)
{
    setDefaultConfig();
    saveConfig();
    Bytes expected(kProfileFileSize, 0);
    expected[0] = expected[1] = 1;
    putIntAt(expected, 30, 30);   // gaugePoints
    putIntAt(expected, 34, 200);  // jewels
    for (int off : {54, 58, 62, 70, 78, 82, 86}) putIntAt(expected, off, 1);
    EXPECT_EQ(readBytes(kCfg), expected);
}

TEST_F(ProfileFileTest, EveryFieldAtItsOffset)
{
    fillDistinctProfile();
    saveConfig();
    EXPECT_EQ(readBytes(kCfg), distinctProfileBytes());
    EXPECT_EQ(listing(), std::set<std::string>{kCfg});
}

TEST_F(ProfileFileTest, RoundTripKeepsUnstoredFields)
{
    fillDistinctProfile();
    saveConfig();
    const Bytes written = readBytes(kCfg);

    setDefaultConfig();
    config.expNeeded = 5;
    config.costumeStatA = 3;
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.level, 12);
    EXPECT_FALSE(config.musicOn);
    EXPECT_EQ(config.costume, 13);
    EXPECT_EQ(config.costumeOwned[17], 0);
    EXPECT_EQ(config.costumeOwned[19], 1);
    // Never read from the file: recomputed from the level and the worn costume (13: +10, 0, +15).
    EXPECT_EQ(config.expNeeded, 650);
    EXPECT_EQ(config.costumeStatA, 10);
    EXPECT_EQ(config.costumeStatB, 0);
    EXPECT_EQ(config.costumeStatC, 15);

    saveConfig();
    EXPECT_EQ(readBytes(kCfg), written);
}

TEST_F(ProfileFileTest, MissingFileLeavesConfigAndCreatesNothing)
{
    fillDistinctProfile();
    const ProfileData before = config;
    EXPECT_FALSE(loadConfig());
    EXPECT_EQ(std::memcmp(&before, &config, sizeof before), 0);
    EXPECT_TRUE(listing().empty());
}

TEST_F(ProfileFileTest, TrailingBytesAreIgnored)
{
    Bytes b = distinctProfileBytes();
    b.insert(b.end(), {9, 9, 9, 9, 9});
    writeBytes(kCfg, b);
    setDefaultConfig();
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, 302);
    EXPECT_EQ(config.costumeOwned[17], 0);
    EXPECT_EQ(readBytes(kCfg), b);
}

struct BadProfile {
    const char* what;
    Bytes bytes;
};
void PrintTo(const BadProfile& c, std::ostream* os) { *os << c.what; }

class ProfileRefusedTest : public PersistenceTest, public ::testing::WithParamInterface<BadProfile> {};

TEST_P(ProfileRefusedTest, ConfigUntouchedAndFileKeptAside)
{
    writeBytes(kCfg, GetParam().bytes);
    setDefaultConfig();
    config.jewels = 777;
    const ProfileData before = config;

    EXPECT_FALSE(loadConfig());
    EXPECT_EQ(std::memcmp(&before, &config, sizeof before), 0);
    EXPECT_FALSE(exists(kCfg));
    EXPECT_EQ(readBytes(kBad), GetParam().bytes);

    // The next save writes a new profile and does not destroy the one kept aside.
    saveConfig();
    EXPECT_EQ(readBytes(kCfg).size(), static_cast<size_t>(kProfileFileSize));
    EXPECT_EQ(readBytes(kBad), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileRefusedTest,
    ::testing::Values(BadProfile{"Empty", {}}, BadProfile{"OneByte", {1}},
                      BadProfile{"OneShort", profilePrefix(kProfileFileSize - 1)},
                      BadProfile{"HalfWritten", profilePrefix(100)}),
    [](const ::testing::TestParamInfo<BadProfile>& info) { return info.param.what; });

TEST_F(ProfileFileTest, UnreadableProfileIsKeptAside)
{
    ASSERT_EQ(::mkdir(path(kCfg).c_str(), 0755), 0);  // opens, but is not a file
    setDefaultConfig();
    const ProfileData before = config;
    EXPECT_FALSE(loadConfig());
    EXPECT_EQ(std::memcmp(&before, &config, sizeof before), 0);
    EXPECT_TRUE(exists(kBad));
    saveConfig();
    EXPECT_EQ(readBytes(kCfg).size(), static_cast<size_t>(kProfileFileSize));
}

// A save that fails at any step keeps the previous profile loadable.
TEST_F(ProfileFileTest, FailedSaveKeepsPreviousProfile)
{
    struct Step {
        const char* what;
        bzFile::Hooks hooks;
    };
    const Step steps[] = {
        {"write", {[](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; }, bzFile::hooks.fsync,
                   bzFile::hooks.rename}},
        {"fsync", {bzFile::hooks.write, [](int) { errno = EIO; return -1; }, bzFile::hooks.rename}},
        {"rename", {bzFile::hooks.write, bzFile::hooks.fsync,
                    [](const char*, const char*) { errno = EIO; return -1; }}},
    };
    fillDistinctProfile();
    saveConfig();
    const Bytes previous = readBytes(kCfg);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        setDefaultConfig();
        bzFile::hooks = s.hooks;
        saveConfig();
        bzFile::resetHooks();
        EXPECT_EQ(readBytes(kCfg), previous);
        EXPECT_EQ(listing(), std::set<std::string>{kCfg});
        ASSERT_TRUE(loadConfig());
        EXPECT_EQ(config.jewels, 302);
    }
}

}  // namespace
