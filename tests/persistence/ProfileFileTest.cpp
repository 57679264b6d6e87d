#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/ProfileFile.h"
#include "state/Limits.h"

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
    config.matchCounter = 411;
    config.liveMatch = 410;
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
    putIntAt(b, 162, 411);  // matchCounter
    putIntAt(b, 166, 410);  // liveMatch
    return b;  // 170..281: reserved zeros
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
    bzFile::Hooks failingWrite = bzFile::hooks, failingFsync = bzFile::hooks, failingRename = bzFile::hooks;
    failingWrite.write = [](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; };
    failingFsync.fsync = [](int) { errno = EIO; return -1; };
    failingRename.rename = [](const char*, const char*) { errno = EIO; return -1; };
    const Step steps[] = {{"write", failingWrite}, {"fsync", failingFsync}, {"rename", failingRename}};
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

// ---- range rules -----------------------------------------------------------------------

// What a loaded value out of its range becomes.
enum class Outside { nearestBound, fallback };

struct ProfileRule {
    const char* what;
    size_t offset;
    int lo, hi;  // the range: values inside load unchanged
    Outside outside;
    int fallback;
    int (*loaded)();
    std::vector<std::pair<int, int>> extra;  // further stored -> loaded cases
};
void PrintTo(const ProfileRule& c, std::ostream* os) { *os << c.what; }

int expectedOutside(const ProfileRule& r, int v)
{
    if (r.outside == Outside::fallback) return r.fallback;
    return v < r.lo ? r.lo : r.hi;
}

class ProfileRuleTest : public PersistenceTest, public ::testing::WithParamInterface<ProfileRule> {
protected:
    // Loads the distinct profile with one field replaced; the rest must load as written.
    int load(int stored)
    {
        Bytes b = distinctProfileBytes();
        putIntAt(b, GetParam().offset, stored);
        writeBytes(kCfg, b);
        setDefaultConfig();
        EXPECT_TRUE(loadConfig());
        EXPECT_EQ(config.gaugePoints, GetParam().offset == 30 ? config.gaugePoints : 29) << "the rest loads";
        return GetParam().loaded();
    }
};

TEST_P(ProfileRuleTest, InsideKeptOutsideBroughtIn)
{
    const ProfileRule& r = GetParam();
    for (int v : {r.lo, r.hi}) EXPECT_EQ(load(v), v) << "stored " << v;
    std::vector<int> outside = {INT_MIN, INT_MAX};
    if (r.lo > INT_MIN) outside.push_back(r.lo - 1);
    if (r.hi < INT_MAX) outside.push_back(r.hi + 1);
    for (int v : outside) {
        if (v >= r.lo && v <= r.hi) continue;
        EXPECT_EQ(load(v), expectedOutside(r, v)) << "stored " << v;
    }
    for (const auto& [stored, loaded] : r.extra) EXPECT_EQ(load(stored), loaded) << "stored " << stored;
}

#define FIELD(f) [] { return config.f; }

INSTANTIATE_TEST_SUITE_P(
    Fields, ProfileRuleTest,
    ::testing::Values(
        ProfileRule{"JewelsUsed", 2, 0, kJewelsMax, Outside::nearestBound, 0, FIELD(jewelsUsed), {}},
        ProfileRule{"ProfileSpare", 6, INT_MIN, INT_MAX, Outside::nearestBound, 0, FIELD(profileSpare[0]), {{-7, -7}}},
        ProfileRule{"GaugePoints", 30, 0, 30, Outside::nearestBound, 0, FIELD(gaugePoints), {}},
        ProfileRule{"Jewels", 34, 0, kJewelsMax, Outside::nearestBound, 0, FIELD(jewels), {}},
        ProfileRule{"TotalMoney", 38, 0, kMoneyMax, Outside::nearestBound, 0, FIELD(totalMoney), {}},
        ProfileRule{"AdTime", 42, 0, 31 * 1440 + 23 * 60 + 59, Outside::fallback, 0, FIELD(adTime), {}},
        ProfileRule{"HasPurchased", 46, 0, 1, Outside::fallback, 1, FIELD(hasPurchased), {}},
        ProfileRule{"Costume", 50, 0, 19, Outside::fallback, 0, FIELD(costume), {{20, 0}, {-1, 0}}},
        ProfileRule{"BaseStatA", 54, 0, 99, Outside::nearestBound, 0, FIELD(baseStatA), {}},
        ProfileRule{"BaseStatB", 58, 0, 99, Outside::nearestBound, 0, FIELD(baseStatB), {}},
        ProfileRule{"BaseStatC", 62, 0, 99, Outside::nearestBound, 0, FIELD(baseStatC), {}},
        ProfileRule{"SkillPoints", 66, 0, 98, Outside::nearestBound, 0, FIELD(skillPoints), {}},
        ProfileRule{"Level", 70, 1, 99, Outside::nearestBound, 0, FIELD(level), {{-40, 1}, {100000, 99}}},
        // Level 12 needs 650 for the next level.
        ProfileRule{"Experience", 74, 0, 649, Outside::nearestBound, 0, FIELD(experience), {}},
        // Every win from the last stage on opens one more.
        ProfileRule{"StagesOpen", 78, 1, kStagesOpenMax, Outside::nearestBound, 0, FIELD(stagesOpen), {{11, 11}}},
        ProfileRule{"CostumeOwned0", 82, 1, 1, Outside::fallback, 1, FIELD(costumeOwned[0]), {}},
        ProfileRule{"CostumeOwned1", 86, 1, 1, Outside::fallback, 1, FIELD(costumeOwned[1]), {}},
        ProfileRule{"CostumeOwned19", 82 + 4 * 19, 0, 1, Outside::fallback, 1, FIELD(costumeOwned[19]), {}},
        ProfileRule{"MatchCounter", 162, 0, INT_MAX, Outside::nearestBound, 0, FIELD(matchCounter), {}},
        // Only a stamp already handed out (the distinct profile's counter is 411) names a match.
        ProfileRule{"LiveMatch", 166, 0, 411, Outside::fallback, 0, FIELD(liveMatch), {}}),
    [](const ::testing::TestParamInfo<ProfileRule>& info) { return info.param.what; });

#undef FIELD

// What the file does not hold follows from what it does.
TEST_F(ProfileFileTest, ThresholdAndCostumeBonusFollowTheLoadedValues)
{
    const struct {
        int level, costume;
        int expNeeded, a, b, c;
    } cases[] = {{1, 0, 100, 0, 0, 0}, {98, 9, 4950, 15, 0, 0}, {99, 14, 5000, 0, 25, 0}, {500, 19, 5000, 5, 25, 0}};
    for (const auto& k : cases) {
        Bytes b = distinctProfileBytes();
        putIntAt(b, 70, k.level);
        putIntAt(b, 50, k.costume);
        writeBytes(kCfg, b);
        setDefaultConfig();
        config.costumeStatB = 1000;
        ASSERT_TRUE(loadConfig());
        EXPECT_EQ(config.expNeeded, k.expNeeded) << "level " << k.level;
        EXPECT_EQ(config.costumeStatA, k.a) << "costume " << k.costume;
        EXPECT_EQ(config.costumeStatB, k.b) << "costume " << k.costume;
        EXPECT_EQ(config.costumeStatC, k.c) << "costume " << k.costume;
    }
}

}  // namespace
