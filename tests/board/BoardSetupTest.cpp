// The deal of a new match: stores, cash, starting hands, and the state the set-up leaves.
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "tests/board/BoardFixture.h"

namespace {

using OwnerLevel = std::pair<int, int>;

// Stores dealt per stage, as (owner, level) with their multiplicity.
std::map<OwnerLevel, int> expectedStores(int stage)
{
    // Each entry reads {{owner, level}, count}, with owner 0 the human and 1 the computer. The
    // counts of a row add up to the stage's store total: stage 2 gives 1 + 1 + 6 + 4 = 12. Equal
    // pairs must be merged into one entry, because a map keeps just the first of two equal keys.
    switch (stage) {
    case 1: return {{{0, 6}, 1}, {{0, 7}, 1}, {{0, 0}, 8}, {{1, 0}, 2}};
    case 2: return {{{0, 6}, 1}, {{0, 7}, 1}, {{0, 0}, 6}, {{1, 0}, 4}};
    case 3: return {{{1, 6}, 1}, {{1, 7}, 1}, {{0, 0}, 6}, {{1, 0}, 2}};
    case 4: return {{{1, 6}, 1}, {{1, 7}, 1}, {{0, 0}, 4}, {{1, 0}, 2}};
    case 5: return {{{1, 6}, 1}, {{1, 7}, 1}, {{1, 8}, 1}, {{1, 0}, 1}, {{0, 0}, 4}};
    case 6: return {{{1, 10}, 1}, {{1, 7}, 1}, {{1, 8}, 1}, {{1, 9}, 1}, {{1, 0}, 2}, {{0, 6}, 1}, {{0, 7}, 1}, {{0, 0}, 2}};
    case 7: return {{{1, 8}, 1}, {{1, 10}, 1}, {{1, 11}, 1}, {{1, 15}, 1}, {{1, 0}, 2}, {{0, 8}, 1}, {{0, 11}, 1}, {{0, 0}, 2}};
    case 8: return {{{1, 10}, 1}, {{1, 11}, 1}, {{1, 13}, 1}, {{1, 12}, 3}, {{1, 0}, 2}, {{0, 10}, 1}, {{0, 13}, 1}};
    case 9: return {{{1, 10}, 1}, {{1, 11}, 1}, {{1, 13}, 4}, {{1, 14}, 2}, {{0, 11}, 1}, {{0, 12}, 1}};
    case 10:
        return {{{1, 6}, 1}, {{1, 7}, 1}, {{1, 8}, 1}, {{1, 9}, 1}, {{1, 10}, 1}, {{1, 11}, 1},
                {{1, 12}, 1}, {{1, 13}, 1}, {{1, 14}, 1}, {{1, 15}, 1}, {{0, 0}, 2}};
    }
    // A stage outside 1..10 expects an empty board.
    return {};
}

std::map<OwnerLevel, int> dealtStores()
{
    // Indexing a missing pair inserts it with count 0, so the increment needs no special first
    // case. Positions are dropped on purpose: the result can be compared with expectedStores
    // whatever lots the seed picked.
    std::map<OwnerLevel, int> out;
    for (const BlockState& b : mapblock)
        if (b.inUse && b.kind == store) ++out[{b.owner, b.storeLevel}];
    return out;
}

int sum(const int* counts, int from, int to)
{
    // Both ends are inclusive, hence the + 1 for accumulate's half-open range: from 24 to 29 adds
    // six kinds. The last index must stay below kCardKinds.
    return std::accumulate(counts + from, counts + to + 1, 0);
}

// Adds nothing to the fixture but a suite name. SetUp has booted the game and set the default
// config, yet no match is running until a test calls start or build.
class DealTest : public BoardFixture {};

}  // namespace

TEST_F(DealTest, EveryStageDealsItsStoresOnceAwayFromTheSpecialBlocks)
{
    // Indexed by stage - 1. These totals repeat the sums of the expectedStores rows, so a change
    // to a stage's deal has to be made in both places.
    const std::size_t lengths[10] = {12, 12, 10, 8, 8, 10, 10, 10, 10, 12};
    for (int stage = 1; stage <= 10; ++stage) {
        // What is dealt must not depend on the seed; just the positions may. The same expectations
        // therefore run for several seeds.
        for (long seed : {1L, 7L, 424242L, 1700000000L}) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " seed " << seed);
            ASSERT_NE(start(stage, false, seed), nullptr);
            EXPECT_EQ(storeBlocks().size(), lengths[stage - 1]);
            EXPECT_EQ(dealtStores(), expectedStores(stage));
            EXPECT_EQ(mapblock[0].kind, headquarters);
            EXPECT_EQ(mapblock[8].kind, jewelChamber);
            EXPECT_EQ(mapblock[16].kind, jail);
            EXPECT_EQ(mapblock[24].kind, eventBlock);
            // Owner 2 stands for neither player. The headquarters on block 0 is left out of this
            // check.
            for (int b : {8, 16, 24}) EXPECT_EQ(mapblock[b].owner, 2);
            // The multiples of 8 are the four special corners checked above. Any other block must
            // be a plain lot or a store, so a store dealt onto a corner or a stray special block
            // fails here.
            for (int b = 1; b < kBlockCount; ++b)
                if (b % 8 != 0) {
                    EXPECT_TRUE(mapblock[b].kind == emptyLot || mapblock[b].kind == store) << b;
                }
        }
    }
}

TEST_F(DealTest, StorePositionsChangeWithTheSeed)
{
    // Equal layouts collapse in the set. More than one entry proves that the seed matters without
    // demanding six different layouts, since two seeds may happen to agree.
    std::set<std::vector<int>> layouts;
    for (long seed = 1; seed <= 6; ++seed) {
        start(4, false, seed);
        layouts.insert(storeBlocks());
    }
    EXPECT_GT(layouts.size(), 1u);
    // The same seed is played twice through a full match start, so the second deal also has to be
    // independent of what the first match left behind.
    start(4, false, 3);
    const std::vector<int> again = storeBlocks();
    start(4, false, 3);
    EXPECT_EQ(storeBlocks(), again) << "a fixed seed replays the deal";
}

TEST_F(DealTest, TutorialBoardIsFixedAndBothHandsAreEmpty)
{
    for (long seed : {1L, 99L, 123456L}) {
        SCOPED_TRACE(seed);
        ASSERT_NE(start(1, true, seed), nullptr);
        // Five stores, each of level 0. Together with the three positions of player 0 and the two
        // of player 1 checked below, this total leaves no room for a store anywhere else.
        const std::map<OwnerLevel, int> fiveStores{{{0, 0}, 3}, {{1, 0}, 2}};
        EXPECT_EQ(dealtStores(), fiveStores);
        for (int b : {5, 12, 20}) EXPECT_EQ(mapblock[b].kind == store && mapblock[b].owner == 0, true) << b;
        for (int b : {9, 14}) EXPECT_EQ(mapblock[b].kind == store && mapblock[b].owner == 1, true) << b;
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(sum(vantplayer[p].cardCount, 0, kCardKinds - 1), 0) << p;
            EXPECT_EQ(vantplayer[p].cash, p == 0 ? 1000 : 500);
        }
        EXPECT_TRUE(tutorialOn);
        EXPECT_EQ(tutorTurn, 0);
        // The tutorial pictures must exist after the first frame but stay hidden, so a null
        // pointer stops the test before it is dereferenced.
        for (engine::Sprite* pic : game->tutorPic) {
            ASSERT_NE(pic, nullptr);
            EXPECT_FALSE(pic->isVisible());
        }
    }
}

TEST_F(DealTest, StartingCashByStage)
{
    // The three tables are indexed by stage - 1. The computer starts poorer than the human in
    // stages 1 and 2, for example 500 against 1000, and its cash stops growing at 3000 from stage
    // 6.
    const int human[10] = {1000, 1000, 1000, 1000, 2000, 2000, 3000, 4000, 4000, 4000};
    const int computer[10] = {500, 1000, 1500, 2000, 2500, 3000, 3000, 3000, 3000, 3000};
    const int aiChance[10] = {50, 50, 60, 60, 70, 70, 80, 80, 90, 90};
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        start(stage);
        EXPECT_EQ(vantplayer[0].cash, human[stage - 1]);
        EXPECT_EQ(vantplayer[1].cash, computer[stage - 1]);
        EXPECT_EQ(game->aiCardChance, aiChance[stage - 1]);
        // A set flag keeps kind 33 out of that player's franchise draws. Stages 7 and 10 are also
        // the two whose deal gives the computer a level 15 store.
        EXPECT_EQ(vantplayer[1].franchise10Drawn, stage == 7 || stage == 10);
        EXPECT_FALSE(vantplayer[0].franchise10Drawn);
    }
}

// Hands of the stages that add cards ("one of"): every grant lands, collisions included.
TEST_F(DealTest, RandomHandsAddUpWhateverTheDraws)
{
    for (long seed = 1; seed <= 6; ++seed) {
        for (int stage : {1, 3, 4, 5, 7}) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " seed " << seed);
            start(stage, false, seed);
            const int* hc = vantplayer[0].cardCount;
            const int* cc = vantplayer[1].cardCount;
            EXPECT_EQ(hc[9] + hc[14] + cc[9] + cc[14], 0) << "kinds 9 and 14 are never dealt";
            // One card of each of these four kinds is a fixed grant. The check is "at least",
            // because a random card may land on the same kind.
            for (int k : {20, 21, 22, 23}) EXPECT_GE(hc[k], 1) << k;
            if (stage <= 4) {
                // Five random cards plus the four fixed ones. Totals are compared instead of
                // single counts, because two draws of one kind give a count of 2 and still add up
                // to 9.
                EXPECT_EQ(sum(hc, 0, 23), 5 + 4);
                EXPECT_EQ(sum(hc, 24, 29), 1);
                // Up to stage 4 the computer's hand grows with the stage number: one card in stage
                // 1, four in stage 4.
                EXPECT_EQ(sum(cc, 0, 23), stage);
                EXPECT_EQ(sum(cc, 24, 33), 0);
            } else {
                // From stage 5 the human gets one more random card but no franchise card; the
                // single card from 24..29 goes to the computer instead.
                EXPECT_EQ(sum(hc, 0, 23), 6 + 4);
                EXPECT_EQ(sum(hc, 24, 33), 0);
                EXPECT_EQ(sum(cc, 0, 23), 4);
                EXPECT_EQ(sum(cc, 24, 29), 1);
            }
            EXPECT_EQ(sum(hc, 30, 33) + sum(cc, 30, 33), 0);
            for (int p = 0; p < 2; ++p) EXPECT_EQ(sum(vantplayer[p].cardEffect, 0, kCardKinds - 1), 0);
        }
    }
}

// The late stages overwrite some counts ("set to"): the random draws before them never show.
TEST_F(DealTest, LateStageHandsOverwriteTheFixedKinds)
{
    // randomCards is how many cards are drawn before the fixed counts are written over them, so it
    // is an upper limit for the cards found outside the named kinds.
    struct Fixed {
        int stage;
        int randomCards;
        std::map<int, int> counts;  // exact counts of the named kinds
    };
    const Fixed cases[] = {
        {8, 5, {{12, 1}, {11, 1}, {32, 1}}},
        {9, 2, {{12, 1}, {11, 2}, {21, 2}, {20, 2}, {32, 1}}},
        {10, 2, {{12, 2}, {11, 3}, {21, 2}, {20, 2}, {32, 1}, {29, 1}}},
    };
    for (const Fixed& c : cases) {
        int collisions = 0;
        for (long seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "stage " << c.stage << " seed " << seed);
            start(c.stage, false, seed);
            const int* hc = vantplayer[0].cardCount;
            for (const auto& [kind, count] : c.counts) {
                EXPECT_EQ(hc[kind], count) << "kind " << kind;
            }
            // Cards of kinds the row does not name can only come from the random draws. A draw
            // that hit a named kind was overwritten and is missing here: in stage 8, one such hit
            // among five draws leaves 4 and adds 1 to collisions.
            int others = 0;
            for (int k = 0; k < kCardKinds; ++k)
                if (!c.counts.count(k)) others += hc[k];
            EXPECT_LE(others, c.randomCards);
            // Stage 10 sets both 29 and 32, the other two stages just 32. Any further franchise
            // card would mean that a random draw had left the range 0..23.
            EXPECT_EQ(sum(hc, 24, 33), c.stage == 10 ? 2 : 1);
            collisions += c.randomCards - others;
            EXPECT_EQ(sum(vantplayer[1].cardCount, 0, 23), 4);
            EXPECT_EQ(sum(vantplayer[1].cardCount, 24, 29), 1);
        }
        // Without a single collision in 20 seeds the test would pass without having exercised the
        // overwriting at all.
        EXPECT_GT(collisions, 0) << "some random draw hit an overwritten kind";
    }
}

TEST_F(DealTest, AbilitiesComeFromTheProfileAndTheStage)
{
    // The profile has to be filled in before start, which works out the human's abilities as base
    // plus costume: 4 + 1 = 5, 7 + 0 = 7 and 2 + 5 = 7. The computer's values below come from
    // stage 6 and ignore the profile.
    config.baseStatA = 4, config.baseStatB = 7, config.baseStatC = 2;
    config.costumeStatA = 1, config.costumeStatB = 0, config.costumeStatC = 5;
    start(6);
    EXPECT_EQ(vantplayer[0].statA, 5);
    EXPECT_EQ(vantplayer[0].statB, 7);
    EXPECT_EQ(vantplayer[0].statC, 7);
    EXPECT_EQ(vantplayer[1].statA, 1);
    EXPECT_EQ(vantplayer[1].statB, 30);
    EXPECT_EQ(vantplayer[1].statC, 10);
}

TEST_F(DealTest, StagesOutsideTheTableDealNoStores)
{
    struct Case {
        int stage;
        int humanCash, computerCash;
    };
    // Below the first stage nobody gets starting cash; past the last the last row's cash holds.
    for (const Case& c : {Case{0, 500, 500}, Case{-3, 500, 500}, Case{11, 4000, 3000}, Case{1000, 4000, 3000}}) {
        SCOPED_TRACE(c.stage);
        ASSERT_NE(start(c.stage), nullptr);
        EXPECT_TRUE(storeBlocks().empty());
        EXPECT_EQ(vantplayer[0].cash, c.humanCash);
        EXPECT_EQ(vantplayer[1].cash, c.computerCash);
        // The special blocks and the end of the set-up do not depend on the stage table, so even a
        // match without stores has its corners and is no longer marked as new.
        EXPECT_EQ(mapblock[8].kind, jewelChamber);
        EXPECT_FALSE(record.newMatch);
        EXPECT_EQ(game->aiCardChance, c.stage < 1 ? 50 : 90);
    }
}

TEST_F(DealTest, SetUpEndsInTheFirstTurn)
{
    // Uses build instead of start, because start runs a frame and these values are to be read
    // exactly as the set-up leaves them.
    build(2);
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_FALSE(record.newMatch);
    EXPECT_EQ(record.blockCount, 32);
    EXPECT_EQ(game->turnStartDelay, 60);
    EXPECT_TRUE(game->turnPanel->isVisible());
    EXPECT_TRUE(game->prologuePic->isVisible());
    EXPECT_TRUE(game->isFrameInfoBtnShow());
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(vantplayer[p].state, stateTurnStart);
        EXPECT_EQ(vantplayer[p].position, 0);
        EXPECT_FALSE(game->willpowerUsed[p]);
    }
    // Markers 1..10 count the steps ahead of a piece on the headquarters.
    for (int b = 0; b < kBlockCount; ++b)
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(mapblock[b].stepMarker[n]->isVisible(), b >= 1 && b <= 10 && n == b - 1) << b << " " << n;
    EXPECT_EQ(h.backend().music.file, "sound/bgm.mp3");
    EXPECT_TRUE(h.backend().music.playing);
    EXPECT_TRUE(h.backend().music.loop);
}

TEST_F(DealTest, MusicNeedsBothSwitches)
{
    for (auto [sound, music] : {std::pair{true, false}, std::pair{false, true}}) {
        // Clears what the backend recorded, so that the check sees just the music of this start.
        h.backend().music = {};
        config.soundOn = sound;
        config.musicOn = music;
        start(1);
        EXPECT_FALSE(h.backend().music.playing);
    }
}

TEST_F(DealTest, StartingAMatchSetsTheRecordsLikeTheMenu)
{
    // Leaves stale values of an earlier match behind, so that the zero and false checks below
    // prove a reset and not merely a default.
    config.jewelsUsed = 17;
    record.rewardGiven = true;
    record.resumeSaved = true;
    start(5);
    EXPECT_EQ(record.selectedStage, 5);
    EXPECT_EQ(record.stage, 5);
    EXPECT_EQ(record.goalCash, 6000);
    EXPECT_EQ(config.jewelsUsed, 0);
    EXPECT_FALSE(record.rewardGiven);
    EXPECT_FALSE(record.resumeSaved);
    EXPECT_FALSE(tutorialOn);

    // Asks for stage 7 on purpose: with the tutorial on, the requested stage is ignored, and the
    // goal falls to 2000 with it.
    start(7, true);
    EXPECT_EQ(record.stage, 1) << "the tutorial is always stage 1";
    EXPECT_EQ(record.goalCash, 2000);
    EXPECT_TRUE(tutorialOn);
}
