#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/SaveFile.h"
#include "state/BoardGeometry.h"
#include "state/Limits.h"

namespace {

using SaveFileTest = PersistenceTest;

const std::string kSav = kSaveFileName;
constexpr size_t kPlayers = 71, kPlayerSize = 356, kBlocks = 783, kBlockSize = 58, kScroll = 2639;

engine::Sprite* fakeNode(int n) { return reinterpret_cast<engine::Sprite*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }

// A match with a different value in nearly every field, each inside its range (fields with
// a single legal value hold it). `salt` and `flag` give a second, different match.
void fillMatch(int salt, bool flag)
{
    const float scrollX = static_cast<float>(salt) + 1.5f, scrollY = static_cast<float>(salt) + 2.5f;
    static const int kinds[6] = {emptyLot, headquarters, jewelChamber, jail, store, eventBlock};
    MatchRecord& r = record;
    r.resumeSaved = flag;
    r.selectedStage = salt + 1;
    r.matchDealt = flag ? 1 : 0;
    r.newMatch = flag;
    r.blockCount = kBlockCount;
    r.curPlayer = flag ? 1 : 0;
    r.spinCardMove = 1 + (salt + 4) % 40;
    r.spinCardLeft = 1 + (salt + 5) % 40;
    r.spinCardRight = 1 + (salt + 6) % 40;
    for (int i = 0; i < 6; ++i) r.chamberCards[i] = salt + 40 + i;
    r.arrivalKind = flag ? 4 : -1;
    r.confirmTimer = -(salt + 9);
    r.targetBlock = flag ? 17 : -1;
    r.pendingMode = 0;
    r.ownStorePicker = !flag;
    r.rivalStatA = salt + 50;
    r.rivalStatB = salt + 51;
    r.rivalStatC = salt + 52;
    r.goalCash = 2013 + salt;
    r.rewardMoney = salt + 14;
    r.koRewardMoney = salt + 53;
    r.rewardJewels = salt % 30 + 15;
    r.koRewardJewels = salt + 54;
    r.rewardGiven = flag;
    r.reservedA = 0;
    r.stage = flag ? 9 : 2;
    r.reservedB = 0;
    r.matchStamp = salt + 60;
    r.backup.scrSx = static_cast<float>(salt) + 0.5f;

    for (int p = 0; p < 2; ++p) {
        PlayerState& v = vantplayer[p];
        const int s = salt + 1000 * (p + 1);
        v.active = flag;
        v.playerNo = p + 1;
        v.moving = 0;
        v.state = p == 0 ? (flag ? stateTurnStart : stateJail) : (flag ? stateEnemyStore : stateEventBlock);
        v.moveCountdown = s % 30;
        v.cash = -(s + 5);
        v.totalProperty = s + 6;
        v.position = (salt + 5 * p + 3) % kBlockCount;
        v.nextBlock = (s + 8) % kBlockCount;
        v.moveTarget = (salt + 5 * p + 9) % kBlockCount;
        v.walkDir = (s + 10) % 4;
        v.walkAngle = 0;
        v.walkSpeed = 0;
        v.pieceX = static_cast<float>(s % 1000) + 0.75f;
        v.pieceY = static_cast<float>(s % 500) + 0.125f;
        v.walkHold = 0;
        v.spriteSet = flag ? 7 : 0;
        v.walkFrame = p + (flag ? 2 : 4);
        v.spriteFlip = !flag;
        v.playerReserved = 0;
        for (int k = 0; k < kCardKinds; ++k) {
            v.cardCount[k] = s + 100 + k;
            v.cardEffect[k] = (s + k) % (k == 13 || k == 23 ? 4 : 2);
        }
        v.jailed = flag;
        v.franchise10Drawn = !flag;
        v.jailTurns = s + 13;
        v.salaryLevel = s + 14;
        v.statA = s + 15;
        v.statB = s + 16;
        v.statC = s + 17;
        for (int i = 0; i < 14; ++i) v.pieceSprite[i] = fakeNode(salt + p * 20 + i);
        v.portrait = fakeNode(salt + p * 20 + 15);
    }
    for (int i = 0; i < kBlockCount; ++i) {
        BlockState& b = mapblock[i];
        const int s = salt + 3000 + 100 * i;
        b.inUse = flag;
        b.kind = kinds[(i + salt) % 6];
        b.mapX = boardBlockX(i);
        b.mapY = boardBlockY(i);
        b.flipped = boardBlockFlipped(i);
        b.facing = b.flipped ? -1.0f : 1.0f;
        b.posX = b.mapX + kBlockAnchorDx * b.facing - scrollX;
        b.posY = static_cast<float>(b.mapY + kBlockAnchorDy) - scrollY;
        b.owner = (i + salt) % 3;
        b.storeLevel = (i + salt) % 16;
        b.prevLevel = 0;
        b.toll = (i + salt) % 2 * 100;
        b.customers = s + 8;
        b.capacity = kStoreCapacity;
        b.propertyValue = (s + 10) % (kPropertyValueMax + 1);
        b.storeMoney = s + 11;
        b.shownMoney = s + 12;
        b.infoPlate = fakeNode(salt + i);
        b.chip[2][8] = fakeNode(salt + i + 1);
    }
    scrSx = scrollX;
    scrSy = scrollY;
    adjSx = 3.25f;
    adjSy = flag ? -4.75f : 4.75f;
}

void putFloatAt(Bytes& b, size_t off, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putIntAt(b, off, static_cast<int>(u));
}

// The file the globals should produce, from the offsets of the file's layout.
Bytes expectedFile()
{
    Bytes e(kSaveFileSize, 0);
    const MatchRecord& r = record;
    putIntAt(e, 0, 2);
    putIntAt(e, 4, r.matchDealt);
    e[8] = r.newMatch;
    putIntAt(e, 9, r.blockCount);
    putIntAt(e, 13, r.curPlayer);
    putIntAt(e, 17, r.spinCardMove);
    putIntAt(e, 21, r.spinCardLeft);
    putIntAt(e, 25, r.spinCardRight);
    putIntAt(e, 29, r.arrivalKind);
    putIntAt(e, 33, r.confirmTimer);
    putIntAt(e, 37, r.targetBlock);
    putIntAt(e, 41, r.pendingMode);
    e[45] = r.ownStorePicker;
    putIntAt(e, 46, r.goalCash);
    putIntAt(e, 50, r.reservedA);
    putIntAt(e, 54, r.stage);
    putIntAt(e, 58, r.rewardMoney);
    putIntAt(e, 62, r.rewardJewels);
    putIntAt(e, 66, r.reservedB);
    e[70] = r.rewardGiven;
    for (int p = 0; p < 2; ++p) {
        const PlayerState& v = vantplayer[p];
        const size_t o = kPlayers + kPlayerSize * p;
        e[o] = v.active;
        const int ints1[] = {v.playerNo, v.moving,   v.state,      v.moveCountdown, v.cash,
                             v.totalProperty, v.position, v.nextBlock, v.moveTarget, v.walkDir};
        for (int i = 0; i < 10; ++i) putIntAt(e, o + 1 + 4 * i, ints1[i]);
        putFloatAt(e, o + 41, v.walkAngle);
        putFloatAt(e, o + 45, v.walkSpeed);
        putFloatAt(e, o + 49, v.pieceX);
        putFloatAt(e, o + 53, v.pieceY);
        putIntAt(e, o + 57, v.walkHold);
        putIntAt(e, o + 61, v.spriteSet);
        putIntAt(e, o + 65, v.walkFrame);
        e[o + 69] = v.spriteFlip;
        putIntAt(e, o + 70, v.playerReserved);
        for (int k = 0; k < kCardKinds; ++k) {
            putIntAt(e, o + 74 + 8 * k, v.cardCount[k]);
            putIntAt(e, o + 78 + 8 * k, v.cardEffect[k]);
        }
        e[o + 346] = v.jailed;
        e[o + 347] = v.franchise10Drawn;
        putIntAt(e, o + 348, v.salaryLevel);
        putIntAt(e, o + 352, v.jailTurns);
    }
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockState& b = mapblock[i];
        const size_t o = kBlocks + kBlockSize * i;
        e[o] = b.inUse;
        putIntAt(e, o + 1, b.kind);
        putIntAt(e, o + 5, b.mapX);
        putIntAt(e, o + 9, b.mapY);
        e[o + 13] = b.flipped;
        putFloatAt(e, o + 14, b.posX);
        putFloatAt(e, o + 18, b.posY);
        putFloatAt(e, o + 22, b.facing);
        putIntAt(e, o + 26, b.owner);
        putIntAt(e, o + 30, b.storeLevel);
        putIntAt(e, o + 34, b.prevLevel);
        putIntAt(e, o + 38, b.toll);
        putIntAt(e, o + 42, b.customers);
        putIntAt(e, o + 46, b.storeMoney);
        putIntAt(e, o + 50, b.capacity);
        putIntAt(e, o + 54, b.propertyValue);
    }
    putFloatAt(e, kScroll, scrSx);
    putFloatAt(e, kScroll + 4, scrSy);
    putFloatAt(e, kScroll + 8, adjSx);
    putFloatAt(e, kScroll + 12, adjSy);
    putIntAt(e, kScroll + 16, r.matchStamp);
    return e;  // 2659..2734: reserved zeros
}

// Raw copies of everything loadData may touch, to show that a refused file changed nothing.
struct Snapshot {
    Bytes bytes;
    Snapshot()
    {
        append(&record, sizeof record);
        append(vantplayer, sizeof vantplayer);
        append(mapblock, sizeof mapblock);
        const float scroll[4] = {scrSx, scrSy, adjSx, adjSy};
        append(scroll, sizeof scroll);
    }
    void append(const void* p, size_t n)
    {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    }
};

TEST_F(SaveFileTest, AllZeroMatch)
{
    std::memset(&record, 0, sizeof record);
    std::memset(vantplayer, 0, sizeof vantplayer);
    std::memset(mapblock, 0, sizeof mapblock);
    scrSx = scrSy = adjSx = adjSy = 0;
    saveData();
    Bytes expected(kSaveFileSize, 0);
    expected[0] = 0x02;
    EXPECT_EQ(readBytes(kSav), expected);
    EXPECT_EQ(listing(), std::set<std::string>{kSav});
}

TEST_F(SaveFileTest, EveryFieldAtItsOffset)
{
    fillMatch(0, true);
    saveData();
    const Bytes file = readBytes(kSav);
    ASSERT_EQ(file.size(), static_cast<size_t>(kSaveFileSize));
    EXPECT_EQ(file, expectedFile());
    // The two orders that differ from the record, spelled out.
    EXPECT_EQ(intAt(file, kPlayers + kPlayerSize + 348), vantplayer[1].salaryLevel);
    EXPECT_EQ(intAt(file, kPlayers + kPlayerSize + 352), vantplayer[1].jailTurns);
    EXPECT_EQ(intAt(file, kBlocks + kBlockSize * 31 + 46), mapblock[31].storeMoney);
    EXPECT_EQ(intAt(file, kBlocks + kBlockSize * 31 + 54), mapblock[31].propertyValue);
}

TEST_F(SaveFileTest, RoundTripRestoresStoredFieldsOnly)
{
    fillMatch(0, true);
    saveData();
    const Bytes written = readBytes(kSav);

    fillMatch(77, false);
    const MatchRecord other = record;
    const PlayerState otherPlayer = vantplayer[1];
    const BlockState otherBlock = mapblock[20];
    ASSERT_TRUE(loadData(true));

    // Everything the file holds came back: saving again writes the same bytes.
    saveData();
    EXPECT_EQ(readBytes(kSav), written);
    EXPECT_TRUE(record.rewardGiven);
    EXPECT_EQ(vantplayer[1].salaryLevel, 2014);
    EXPECT_EQ(vantplayer[1].jailTurns, 2013);
    EXPECT_EQ(mapblock[20].storeMoney, 5011);
    EXPECT_EQ(scrSx, 1.5f);

    // What the file does not hold kept what memory held.
    EXPECT_EQ(record.resumeSaved, other.resumeSaved);
    EXPECT_EQ(record.selectedStage, other.selectedStage);
    EXPECT_EQ(record.chamberCards[5], other.chamberCards[5]);
    EXPECT_EQ(record.rivalStatC, other.rivalStatC);
    EXPECT_EQ(record.koRewardMoney, other.koRewardMoney);
    EXPECT_EQ(record.koRewardJewels, other.koRewardJewels);
    EXPECT_EQ(record.backup.scrSx, other.backup.scrSx);
    EXPECT_EQ(vantplayer[1].statB, otherPlayer.statB);
    EXPECT_EQ(mapblock[20].shownMoney, otherBlock.shownMoney);
    EXPECT_EQ(std::memcmp(vantplayer[1].pieceSprite, otherPlayer.pieceSprite, sizeof otherPlayer.pieceSprite), 0);
    EXPECT_EQ(vantplayer[1].portrait, otherPlayer.portrait);
    EXPECT_EQ(mapblock[20].infoPlate, otherBlock.infoPlate);
    EXPECT_EQ(mapblock[20].chip[2][8], otherBlock.chip[2][8]);
}

TEST_F(SaveFileTest, MissingFile)
{
    EXPECT_FALSE(loadData(false));
    EXPECT_FALSE(loadData(true));
}

struct BadSave {
    const char* what;
    long size;     // bytes of a good file kept (negative: appended)
    int version;
};
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.what; }

class SaveRefusedTest : public PersistenceTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(SaveRefusedTest, ChangesNothing)
{
    fillMatch(0, true);
    saveData();
    Bytes b = readBytes(kSav);
    putIntAt(b, 0, GetParam().version);
    if (GetParam().size >= 0) b.resize(static_cast<size_t>(GetParam().size));
    else b.insert(b.end(), static_cast<size_t>(-GetParam().size), 0);
    writeBytes(kSav, b);

    fillMatch(77, false);
    const Snapshot before;
    EXPECT_FALSE(loadData(true));
    EXPECT_EQ(Snapshot().bytes, before.bytes);
    EXPECT_TRUE(loadData(false));  // it opens; only the full read refuses it
    EXPECT_EQ(readBytes(kSav), b);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveRefusedTest,
                         ::testing::Values(BadSave{"Empty", 0, 2}, BadSave{"VersionOnly", 4, 2},
                                           BadSave{"LastPlayer", 783, 2}, BadSave{"OneShort", kSaveFileSize - 1, 2},
                                           BadSave{"OneLong", -1, 2}, BadSave{"Version1", kSaveFileSize, 1},
                                           BadSave{"Version3", kSaveFileSize, 3}),
                         [](const ::testing::TestParamInfo<BadSave>& info) { return info.param.what; });

TEST_F(SaveFileTest, FailedSaveKeepsPreviousFile)
{
    fillMatch(0, true);
    saveData();
    const Bytes previous = readBytes(kSav);
    fillMatch(77, false);
    bzFile::hooks.fsync = [](int) { errno = EIO; return -1; };
    saveData();
    bzFile::resetHooks();
    EXPECT_EQ(readBytes(kSav), previous);
    EXPECT_EQ(listing(), std::set<std::string>{kSav});
}

// ---- range rules -----------------------------------------------------------------------

// One stored int and its rule: values in lo..hi (or listed as kept) load unchanged; other
// values load as `outside` says, or the whole file is refused.
struct SaveIntRule {
    std::string what;
    size_t offset;
    int lo, hi;
    enum { nearestBound, fallback, refused } outside;
    std::function<int()> fallbackValue;  // read after the load: may depend on other fields
    std::function<int()> loaded;
    std::vector<int> alsoKept;      // legal values outside lo..hi
    std::vector<int> alsoOutside;   // further values to try
};
void PrintTo(const SaveIntRule& c, std::ostream* os) { *os << c.what; }

std::function<int()> constant(int v) { return [v] { return v; }; }

std::vector<SaveIntRule> saveIntRules()
{
    using R = SaveIntRule;
    std::vector<R> rules = {
        {"MatchDealt", 4, 0, 1, R::fallback, constant(1), [] { return record.matchDealt; }, {}, {}},
        {"BlockCount", 9, 32, 32, R::refused, {}, [] { return record.blockCount; }, {}, {0, 1, 31, 33, -32}},
        {"CurPlayer", 13, 0, 1, R::fallback, constant(0), [] { return record.curPlayer; }, {}, {}},
        {"SpinCardMove", 17, 0, 40, R::fallback, constant(0), [] { return record.spinCardMove; }, {}, {}},
        {"SpinCardLeft", 21, 0, 40, R::fallback, constant(0), [] { return record.spinCardLeft; }, {}, {}},
        {"SpinCardRight", 25, 0, 40, R::fallback, constant(0), [] { return record.spinCardRight; }, {}, {}},
        {"ArrivalKind", 29, -1, 0, R::fallback, constant(-1), [] { return record.arrivalKind; }, {4}, {3, 5}},
        {"ConfirmTimer", 33, -120, 1, R::fallback, constant(0), [] { return record.confirmTimer; }, {}, {}},
        {"TargetBlock", 37, -1, 31, R::fallback, constant(-1), [] { return record.targetBlock; }, {}, {}},
        {"PendingMode", 41, 0, 0, R::fallback, constant(0), [] { return record.pendingMode; }, {}, {}},
        {"GoalCash", 46, 2000, 15000, R::nearestBound, {}, [] { return record.goalCash; }, {}, {0, -5}},
        {"ReservedA", 50, 0, 0, R::fallback, constant(0), [] { return record.reservedA; }, {}, {}},
        {"Stage", 54, 1, 10, R::fallback, constant(1), [] { return record.stage; }, {}, {}},
        {"RewardMoney", 58, 0, 2000, R::nearestBound, {}, [] { return record.rewardMoney; }, {}, {}},
        {"RewardJewels", 62, 0, 50, R::nearestBound, {}, [] { return record.rewardJewels; }, {}, {}},
        {"ReservedB", 66, 0, 0, R::fallback, constant(0), [] { return record.reservedB; }, {}, {}},
        {"MatchStamp", kScroll + 16, 0, INT_MAX, R::fallback, constant(0), [] { return record.matchStamp; }, {}, {}},
    };
    for (int p = 0; p < 2; ++p) {
        const size_t o = kPlayers + kPlayerSize * p;
        PlayerState* v = &vantplayer[p];
        const std::string n = "Player" + std::to_string(p);
        const auto add = [&](const char* what, size_t off, int lo, int hi, decltype(R::outside) out,
                             std::function<int()> fb, int PlayerState::*field, std::vector<int> kept = {}) {
            rules.push_back({n + what, o + off, lo, hi, out, fb, [v, field] { return v->*field; }, kept, {}});
        };
        add("PlayerNo", 1, p + 1, p + 1, R::fallback, constant(p + 1), &PlayerState::playerNo);
        add("Moving", 5, 0, 0, R::fallback, constant(0), &PlayerState::moving);
        // A state that is not a phase of the game starts the turn (in jail for a jailed player).
        add("State", 9, 1, 4, R::fallback, [v] { return v->jailed ? 11 : 1; }, &PlayerState::state, {6, 7, 8, 9, 10, 11, 13});
        add("MoveCountdown", 13, 0, 30, R::fallback, constant(0), &PlayerState::moveCountdown);
        add("Cash", 17, -kMoneyMax, kMoneyMax, R::nearestBound, {}, &PlayerState::cash);
        add("TotalProperty", 21, 0, 32 * 4000, R::nearestBound, {}, &PlayerState::totalProperty);
        add("Position", 25, 0, 31, R::fallback, constant(0), &PlayerState::position);
        add("NextBlock", 29, 0, 31, R::fallback, constant(0), &PlayerState::nextBlock);
        add("MoveTarget", 33, 0, 31, R::fallback, [v] { return v->position; }, &PlayerState::moveTarget);
        add("WalkDir", 37, 0, 3, R::fallback, constant(0), &PlayerState::walkDir);
        add("WalkHold", 57, 0, 0, R::fallback, constant(0), &PlayerState::walkHold);
        add("SpriteSet", 61, 0, 0, R::fallback, constant(0), &PlayerState::spriteSet, {7});
        add("WalkFrame", 65, 0, 6, R::fallback, constant(0), &PlayerState::walkFrame);
        add("PlayerReserved", 70, 0, 0, R::fallback, constant(0), &PlayerState::playerReserved);
        add("SalaryLevel", 348, 1, kCountMax, R::nearestBound, {}, &PlayerState::salaryLevel);
        add("JailTurns", 352, 0, kCountMax, R::nearestBound, {}, &PlayerState::jailTurns);
        for (int k : {0, 13, 23, 33}) {
            const std::string c = std::to_string(k);
            rules.push_back({n + "CardCount" + c, o + 74 + 8 * k, 0, kCountMax, R::nearestBound, {},
                             [v, k] { return v->cardCount[k]; }, {}, {}});
            rules.push_back({n + "CardEffect" + c, o + 78 + 8 * k, 0, k == 13 || k == 23 ? 3 : 1, R::fallback,
                             constant(0), [v, k] { return v->cardEffect[k]; }, {}, {}});
        }
    }
    for (int i : {4, 25}) {
        const size_t o = kBlocks + kBlockSize * i;
        BlockState* b = &mapblock[i];
        const std::string n = "Block" + std::to_string(i);
        const auto add = [&](const char* what, size_t off, int lo, int hi, decltype(R::outside) out,
                             std::function<int()> fb, int BlockState::*field, std::vector<int> kept = {}) {
            rules.push_back({n + what, o + off, lo, hi, out, fb, [b, field] { return b->*field; }, kept, {}});
        };
        add("Kind", 1, 1, 4, R::fallback, constant(emptyLot), &BlockState::kind, {6, 7});
        // Where a block lies is fixed by the board.
        add("MapX", 5, boardBlockX(i), boardBlockX(i), R::fallback, constant(boardBlockX(i)), &BlockState::mapX);
        add("MapY", 9, boardBlockY(i), boardBlockY(i), R::fallback, constant(boardBlockY(i)), &BlockState::mapY);
        add("Owner", 26, 0, 2, R::fallback, constant(2), &BlockState::owner);
        add("StoreLevel", 30, 0, 15, R::fallback, constant(0), &BlockState::storeLevel);
        add("PrevLevel", 34, 0, 0, R::fallback, constant(0), &BlockState::prevLevel);
        add("Toll", 38, 0, 0, R::fallback, [b] { return b->kind == store ? 100 : 0; }, &BlockState::toll, {100});
        add("Customers", 42, 0, kCountMax, R::nearestBound, {}, &BlockState::customers);
        add("StoreMoney", 46, 0, kMoneyMax, R::nearestBound, {}, &BlockState::storeMoney);
        add("Capacity", 50, 10000, 10000, R::fallback, constant(10000), &BlockState::capacity);
        add("PropertyValue", 54, 0, 4000, R::nearestBound, {}, &BlockState::propertyValue);
    }
    return rules;
}

class SaveIntRuleTest : public PersistenceTest, public ::testing::WithParamInterface<SaveIntRule> {
protected:
    Bytes file_;
    void SetUp() override
    {
        PersistenceTest::SetUp();
        fillMatch(0, true);
        saveData();
        file_ = readBytes(kSav);
    }
    // Loads the match with one field replaced over a different match in memory.
    bool load(int stored)
    {
        Bytes b = file_;
        putIntAt(b, GetParam().offset, stored);
        writeBytes(kSav, b);
        fillMatch(77, false);
        const Snapshot before;
        const bool ok = loadData(true);
        if (!ok) EXPECT_EQ(Snapshot().bytes, before.bytes) << "a refused file changes nothing";
        else EXPECT_EQ(vantplayer[1].salaryLevel, GetParam().what == "Player1SalaryLevel" ? vantplayer[1].salaryLevel : 2014);
        return ok;
    }
};

TEST_P(SaveIntRuleTest, InsideKeptOutsideBroughtInOrRefused)
{
    const SaveIntRule& r = GetParam();
    std::vector<int> kept = r.alsoKept;
    kept.push_back(r.lo);
    kept.push_back(r.hi);
    for (int v : kept) {
        ASSERT_TRUE(load(v)) << "stored " << v;
        EXPECT_EQ(r.loaded(), v) << "stored " << v;
    }
    std::vector<int> outside = r.alsoOutside;
    for (int v : {INT_MIN, INT_MAX}) outside.push_back(v);
    if (r.lo > INT_MIN) outside.push_back(r.lo - 1);
    if (r.hi < INT_MAX) outside.push_back(r.hi + 1);
    for (int v : outside) {
        if ((v >= r.lo && v <= r.hi) || std::count(kept.begin(), kept.end(), v)) continue;
        if (r.outside == SaveIntRule::refused) {
            EXPECT_FALSE(load(v)) << "stored " << v;
            continue;
        }
        ASSERT_TRUE(load(v)) << "stored " << v;
        const int expected = r.outside == SaveIntRule::fallback ? r.fallbackValue() : (v < r.lo ? r.lo : r.hi);
        EXPECT_EQ(r.loaded(), expected) << "stored " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SaveIntRuleTest, ::testing::ValuesIn(saveIntRules()),
                         [](const ::testing::TestParamInfo<SaveIntRule>& info) { return info.param.what; });

// Stored floats: finite values within the board load unchanged; anything else (past the
// board, NaN, infinities) loads as the board's geometry puts it.
struct SaveFloatRule {
    std::string what;
    size_t offset;
    float lo, hi;  // kept inside; lo > hi: never kept, always placed by the board
    std::function<float()> fallbackValue;
    std::function<float()> loaded;
};
void PrintTo(const SaveFloatRule& c, std::ostream* os) { *os << c.what; }

void putFloat(Bytes& b, size_t off, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putIntAt(b, off, static_cast<int>(u));
}

std::vector<SaveFloatRule> saveFloatRules()
{
    const float e = kBoardExtent;
    // The scroll of fillMatch(0, ...): places on the board picture are layer places plus it.
    const float sx = 1.5f, sy = 2.5f;
    std::vector<SaveFloatRule> rules = {
        {"ScrollX", kScroll, 0, e, [] { return 0.0f; }, [] { return scrSx; }},
        {"ScrollY", kScroll + 4, 0, e, [] { return 0.0f; }, [] { return scrSy; }},
        {"StepX", kScroll + 8, -e, e, [] { return 0.0f; }, [] { return adjSx; }},
        {"StepY", kScroll + 12, -e, e, [] { return 0.0f; }, [] { return adjSy; }},
    };
    for (int p = 0; p < 2; ++p) {
        const size_t o = kPlayers + kPlayerSize * p;
        PlayerState* v = &vantplayer[p];
        const std::string n = "Player" + std::to_string(p);
        rules.push_back({n + "WalkAngle", o + 41, 0, 0, [] { return 0.0f; }, [v] { return v->walkAngle; }});
        rules.push_back({n + "WalkSpeed", o + 45, 0, 0, [] { return 0.0f; }, [v] { return v->walkSpeed; }});
        // A piece off the board picture stands beside its block again.
        rules.push_back({n + "PieceX", o + 49, -sx, e - sx,
                         [v, p] {
                             const BlockState& b = mapblock[v->position];
                             return b.posX - 15 * b.facing - 16 + 32 * p;
                         },
                         [v] { return v->pieceX; }});
        rules.push_back({n + "PieceY", o + 53, -sy, e - sy, [v] { return mapblock[v->position].posY - 18; },
                         [v] { return v->pieceY; }});
    }
    for (int i : {3, 25}) {  // a plain block and a mirrored one
        const size_t o = kBlocks + kBlockSize * i;
        BlockState* b = &mapblock[i];
        const std::string n = "Block" + std::to_string(i);
        const float facing = boardBlockFlipped(i) ? -1.0f : 1.0f;
        // Where a block stands is the board's: its table place, scrolled by the camera.
        const auto x = [i, facing] { return boardBlockX(i) + 15 * facing - scrSx; };
        const auto y = [i] { return boardBlockY(i) + 18 - scrSy; };
        rules.push_back({n + "PosX", o + 14, 1, 0, x, [b] { return b->posX; }});
        rules.push_back({n + "PosY", o + 18, 1, 0, y, [b] { return b->posY; }});
        rules.push_back({n + "Facing", o + 22, facing, facing, [facing] { return facing; }, [b] { return b->facing; }});
    }
    return rules;
}

class SaveFloatRuleTest : public PersistenceTest, public ::testing::WithParamInterface<SaveFloatRule> {};

TEST_P(SaveFloatRuleTest, OnTheBoardKeptOtherwisePlacedByTheBoard)
{
    const SaveFloatRule& r = GetParam();
    fillMatch(0, true);
    saveData();
    const Bytes file = readBytes(kSav);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {r.lo, r.hi, r.lo - 1, r.hi + 1, nan, inf, -inf, FLT_MAX, -FLT_MAX, 1e20f, 100.25f};
    for (float f : values) {
        Bytes b = file;
        putFloat(b, r.offset, f);
        writeBytes(kSav, b);
        fillMatch(77, false);
        ASSERT_TRUE(loadData(true)) << "stored " << f;
        const bool inside = f >= r.lo && f <= r.hi;
        EXPECT_FLOAT_EQ(r.loaded(), inside ? f : r.fallbackValue()) << "stored " << f;
        EXPECT_TRUE(std::isfinite(r.loaded()));
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SaveFloatRuleTest, ::testing::ValuesIn(saveFloatRules()),
                         [](const ::testing::TestParamInfo<SaveFloatRule>& info) { return info.param.what; });

}  // namespace
