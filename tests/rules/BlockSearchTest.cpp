// Block searches over small hand-made boards: which blocks qualify, how the cursor steps,
// and how the random and richest picks choose.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "rules/ChanceCards.h"
#include "tests/board/BoardFixture.h"

namespace {

class BlockSearchTest : public BoardFixture {
protected:
    // The neutral state in which the plain search rules hold: it is the human's turn, no card is
    // selected and no teleport is under way. Tests of the special rules change these fields one at
    // a time.
    void SetUp() override
    {
        BoardFixture::SetUp();
        build(1);
        record.curPlayer = 0;
        vantplayer[0].state = stateTurnStart;
        vantplayer[1].state = stateTurnStart;
        game->selectedCard = -1;
        game->teleportMode = false;
    }

    // One character per block: 'H' headquarters, 'C' jewel chamber, 'J' jail, '.' empty lot,
    // 'a' a store of the human, 'b' a store of the computer, '-' a block not in use.
    // Stores start at level 0 with 200 in the till.
    void lay(const char* blocks)
    {
        // The string's length is the board's length, so a '-' inside it is a block on the board
        // that is out of use, not the end of the board.
        record.blockCount = static_cast<int>(std::strlen(blocks));
        // Runs over the whole array, not just the string, so that blocks from an earlier and
        // longer layout do not survive a second call.
        for (int b = 0; b < kBlockCount; ++b) {
            BlockState& blk = mapblock[b];
            const char c = b < record.blockCount ? blocks[b] : '-';
            blk.inUse = c != '-';
            // An unused block gets the kind of an empty lot on purpose: only inUse keeps it out of
            // the lot searches.
            blk.kind = c == 'H' ? headquarters : c == 'C' ? jewelChamber : c == 'J' ? jail
                     : c == '.' ? emptyLot : (c == 'a' || c == 'b') ? store : emptyLot;
            // 0 is the human, 1 the computer and 2 nobody.
            blk.owner = c == 'b' ? 1 : c == 'a' ? 0 : 2;
            blk.storeLevel = 0;
            blk.storeMoney = c == 'a' || c == 'b' ? 200 : 0;
            blk.capacity = 1000;
        }
    }

    // The level here is the stored one, counting from 0; the searches take levels counting from 1.
    static void set(int b, int level, int money)
    {
        mapblock[b].storeLevel = level;
        mapblock[b].storeMoney = money;
    }

    // The card's rules need both the card phase and the selected card, so both are set, for
    // whoever's turn it is.
    void playUpgradeCard()
    {
        vantplayer[record.curPlayer].state = stateCardUse;
        game->selectedCard = upgradeCard;
    }

    // Every block a random pick gives over forty seeds, in block order.
    static std::vector<int> sample(const std::function<int()>& query)
    {
        // Each seed restarts the generator, so the result is the same on every run. The picks are
        // collected without duplicates and sorted, so that they can be compared with a plain list
        // of candidates.
        std::vector<int> seen;
        for (long seed = 1; seed <= 40; ++seed) {
            srand48(seed);
            const int b = query();
            if (std::find(seen.begin(), seen.end(), b) == seen.end()) seen.push_back(b);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }

    // The value the next lrand48() call gives, leaving the generator where it was.
    static long peekRandom(long seed)
    {
        // Seeded a second time after the draw, so that the query called next sees the value just
        // returned.
        srand48(seed);
        const long r = lrand48();
        srand48(seed);
        return r;
    }
};

struct StepCase {
    const char* what;
    std::function<int(GameVantoria*)> query;
    int expected;
};

}  // namespace

// Board: 0 H, 1 a, 2 ., 3 b, 4 ., 5 a, 6 J, 7 a. Own stores 1 5 7, enemy store 3, lots 2 4.
TEST_F(BlockSearchTest, CursorStepsWrapAndRefuseACursorOffTheList)
{
    lay("Ha.b.aJa");
    // A store query takes the owner (left out for all stores and enemies of a given player aside),
    // the lowest and highest level, and the cursor. A cursor of -1 gives the first match in either
    // direction. Otherwise the cursor has to be in the list itself: own stores are 1 5 7, so 7
    // steps on to 1, but 3 gives -1. A list of one block is the exception, as enemy store 3 is
    // found even from 30, past the end of the board.
    const StepCase cases[] = {
        {"next own from the start", [](GameVantoria* g) { return g->getNextStoreBlock(0, 1, 99, -1); }, 1},
        {"previous own from the start", [](GameVantoria* g) { return g->getPrevStoreBlock(0, 1, 99, -1); }, 1},
        {"next own", [](GameVantoria* g) { return g->getNextStoreBlock(0, 1, 99, 1); }, 5},
        {"next own wraps", [](GameVantoria* g) { return g->getNextStoreBlock(0, 1, 99, 7); }, 1},
        {"previous own wraps", [](GameVantoria* g) { return g->getPrevStoreBlock(0, 1, 99, 1); }, 7},
        {"previous own", [](GameVantoria* g) { return g->getPrevStoreBlock(0, 1, 99, 7); }, 5},
        {"own from an enemy store", [](GameVantoria* g) { return g->getNextStoreBlock(0, 1, 99, 3); }, -1},
        {"the computer's own", [](GameVantoria* g) { return g->getNextStoreBlock(1, 1, 99, -1); }, 3},
        {"single enemy from anywhere", [](GameVantoria* g) { return g->getNextEnemyStoreBlock(0, 1, 99, 5); }, 3},
        {"single enemy backwards", [](GameVantoria* g) { return g->getPrevEnemyStoreBlock(0, 1, 99, 30); }, 3},
        {"enemies of the computer", [](GameVantoria* g) { return g->getPrevEnemyStoreBlock(1, 1, 99, 1); }, 7},
        {"all stores", [](GameVantoria* g) { return g->getNextAllStoreBlock(1, 99, 3); }, 5},
        {"all stores backwards wrap", [](GameVantoria* g) { return g->getPrevAllStoreBlock(1, 99, 1); }, 7},
        {"next lot wraps", [](GameVantoria* g) { return g->getNextEmptyBlock(4); }, 2},
        {"previous lot wraps", [](GameVantoria* g) { return g->getPrevEmptyBlock(2); }, 4},
        {"lot from a store", [](GameVantoria* g) { return g->getNextEmptyBlock(1); }, -1},
        {"lots and own stores", [](GameVantoria* g) { return g->getNextEmptyOwnerBlock(2); }, 4},
        {"lots and own stores back", [](GameVantoria* g) { return g->getPrevEmptyOwnerBlock(1); }, 7},
        {"lots and own stores skip enemies", [](GameVantoria* g) { return g->getNextEmptyOwnerBlock(3); }, -1},
    };
    for (const StepCase& c : cases) EXPECT_EQ(c.query(game), c.expected) << c.what;
}

TEST_F(BlockSearchTest, LevelsCountFromOneAndUnusedBlocksNeverQualify)
{
    lay("Ha.b.aJa--a");
    set(5, 6, 200);   // franchise store 1
    set(7, 15, 200);  // franchise store 10
    // The bounds are the stored level plus one, so 1 to 1 means stored level 0, held by blocks 1
    // and 10. Block 5 with stored level 6 answers to 7, and block 7 with stored level 15 answers
    // to 16.
    const StepCase cases[] = {
        {"plain stores only", [](GameVantoria* g) { return g->getNextStoreBlock(0, 1, 1, 1); }, 10},
        {"plain stores wrap", [](GameVantoria* g) { return g->getNextStoreBlock(0, 1, 1, 10); }, 1},
        {"franchises only", [](GameVantoria* g) { return g->getNextStoreBlock(0, 7, 16, 5); }, 7},
        {"level 6 alone", [](GameVantoria* g) { return g->getNextStoreBlock(0, 7, 7, 1); }, 5},
        {"top level alone", [](GameVantoria* g) { return g->getNextAllStoreBlock(16, 16, -1); }, 7},
        {"no level in range", [](GameVantoria* g) { return g->getNextAllStoreBlock(17, 99, -1); }, -1},
    };
    for (const StepCase& c : cases) EXPECT_EQ(c.query(game), c.expected) << c.what;

    // Block 8 and 9 are out of use whatever they hold.
    mapblock[8].kind = store, mapblock[8].owner = 0;
    // Walks from 7 past 8 and 9 to the store at 10, although 8 now has the right kind and owner.
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 7), 10);
    // Blocks past the board's end are never walked.
    lay("Ha.a");
    mapblock[5].inUse = true, mapblock[5].kind = store, mapblock[5].owner = 0;
    // The board is four blocks long, so the step from 3 wraps to 1 and never sees the store
    // planted at 5.
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 3), 1);
}

TEST_F(BlockSearchTest, ACursorOnABlockThatStoppedQualifying)
{
    lay("Ha.b.aJa");
    game->setStoreToEmpty(5);
    EXPECT_EQ(mapblock[5].kind, emptyLot);
    // Stores 1 and 7 are left and the cursor's block is in neither place of that list, so there is
    // no position to step from.
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 5), -1) << "two stores remain";
    EXPECT_EQ(game->getPrevStoreBlock(0, 1, 99, 5), -1);
    game->setStoreToEmpty(7);
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 5), 1) << "a single candidate is found from anywhere";
    EXPECT_EQ(game->getPrevStoreBlock(0, 1, 99, 7), 1);
}

TEST_F(BlockSearchTest, EmptyBoardFindsNothing)
{
    lay("HCJ-");
    // With no candidates there is nothing to step to, and a random pick cannot take a draw modulo
    // zero, so -1 has to come back from every kind of search.
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, -1), -1);
    EXPECT_EQ(game->getPrevAllStoreBlock(1, 99, -1), -1);
    EXPECT_EQ(game->getNextEmptyBlock(-1), -1);
    EXPECT_EQ(game->getPrevEmptyOwnerBlock(-1), -1);
    EXPECT_EQ(game->getRandomEnemyStoreBlock(1, 99), -1);
    EXPECT_EQ(game->getRandomUserStoreBlock(1, 99), -1);
    EXPECT_EQ(game->getRandomEmptyBlock(), -1);
    EXPECT_EQ(game->getRandomEmptyOwnerBlock(), -1);
    EXPECT_EQ(game->getExpensiveEnemyStoreBlock(1, 99), -1);
    EXPECT_EQ(game->getChamberBetStoreBlock(1, 99), -1);
}

TEST_F(BlockSearchTest, RandomPicksTakeOneDrawModuloTheCandidates)
{
    lay("Hb.a.bab.Jb.a");
    // Enemy stores 1 5 7 10, own stores 3 6 12, lots 2 4 8 11.
    struct Pick {
        const char* what;
        std::function<int(GameVantoria*)> query;
        std::vector<int> candidates;
    };
    // The candidates stand in block order, because the draw is an index into that order. The last
    // pick may choose among lots and own stores, but lists only the lots, since own stores come
    // into play when no lot is left.
    const Pick picks[] = {
        {"enemy store", [](GameVantoria* g) { return g->getRandomEnemyStoreBlock(1, 99); }, {1, 5, 7, 10}},
        {"own store", [](GameVantoria* g) { return g->getRandomUserStoreBlock(1, 99); }, {3, 6, 12}},
        {"empty lot", [](GameVantoria* g) { return g->getRandomEmptyBlock(); }, {2, 4, 8, 11}},
        {"lot before own store", [](GameVantoria* g) { return g->getRandomEmptyOwnerBlock(); }, {2, 4, 8, 11}},
    };
    for (const Pick& p : picks) {
        for (long seed : {1L, 7L, 99L, 12345L}) {
            const long r = peekRandom(seed);
            const int got = p.query(game);
            // With four candidates, a draw whose remainder is 2 picks the third, such as block 7
            // among the enemy stores.
            EXPECT_EQ(got, p.candidates[r % p.candidates.size()]) << p.what << " seed " << seed;
            // The second value after this seed is noted first. If the query takes one draw, the
            // next call after it must give that same value; no draw or two draws would shift the
            // sequence.
            srand48(seed);
            lrand48();
            const long second = lrand48();
            srand48(seed);
            p.query(game);
            EXPECT_EQ(lrand48(), second) << p.what << ": exactly one draw";
        }
    }
}

TEST_F(BlockSearchTest, RandomEmptyOwnerFallsBackToBrokeThenPoorestOwnStore)
{
    lay("HabaJba");
    // No lot: own stores 1 3 6; the one with no money is chosen.
    set(1, 0, 300), set(3, 0, 0), set(6, 0, 50);
    set(5, 0, 0);  // the enemy's empty till does not count
    // Several seeds, because store 3 is the only own store without money and the draw must make no
    // difference.
    for (long seed : {3L, 4L, 5L}) {
        srand48(seed);
        EXPECT_EQ(game->getRandomEmptyOwnerBlock(), 3) << seed;
    }
    // None broke: the poorest, the first in block order on a tie.
    set(3, 0, 80), set(6, 0, 50), set(1, 0, 50);
    // Stores 1 and 6 both hold 50, so the lower block wins. With 51 in store 1 the choice moves to
    // 6.
    EXPECT_EQ(game->getRandomEmptyOwnerBlock(), 1);
    set(1, 0, 51);
    EXPECT_EQ(game->getRandomEmptyOwnerBlock(), 6);
    // The search for the poorest starts below 10000.
    set(1, 0, 10000), set(3, 0, 12000), set(6, 0, 10000);
    // The comparison is strict: 10000, 12000 and 10000 are all too rich, so no store is found
    // although the player owns three. At 9999, store 6 qualifies again.
    EXPECT_EQ(game->getRandomEmptyOwnerBlock(), -1);
    set(6, 0, 9999);
    EXPECT_EQ(game->getRandomEmptyOwnerBlock(), 6);
    // A lot anywhere wins over every store.
    mapblock[2].kind = emptyLot;
    // Block 2 was an enemy store and only its kind is changed, which is enough to make it a lot;
    // its remaining owner does not count.
    EXPECT_EQ(game->getRandomEmptyOwnerBlock(), 2);
}

TEST_F(BlockSearchTest, RichestPicksAndTheirThresholds)
{
    lay("HbbbaaaJb");
    struct Case {
        int enemy1, enemy2, enemy3, enemy8;  // money of the computer's stores 1 2 3 8
        int own4, own5, own6;
        int expensive, chamberBet;
    };
    // The two thresholds differ in kind: an enemy store needs more than 1000, while an own store
    // needs 500 or more. In the third row stores 2 and 3 tie at 5000 and stores 5 and 6 at 800,
    // giving 2 and 5.
    const Case cases[] = {
        {1000, 1000, 1000, 1000, 499, 499, 499, -1, -1},  // exactly 1000 and 499 never qualify
        {1000, 1001, 1000, 900, 500, 499, 0, 2, 4},       // 1001 and exactly 500 do
        {3000, 5000, 5000, 4000, 600, 800, 800, 2, 5},    // ties go to the first in block order
        {1200, 1100, 900, 1300, 900, 100, 1200, 8, 6},
    };
    for (const Case& c : cases) {
        set(1, 0, c.enemy1), set(2, 0, c.enemy2), set(3, 0, c.enemy3), set(8, 0, c.enemy8);
        set(4, 0, c.own4), set(5, 0, c.own5), set(6, 0, c.own6);
        EXPECT_EQ(game->getExpensiveEnemyStoreBlock(1, 99), c.expensive) << c.enemy1 << "/" << c.enemy2;
        EXPECT_EQ(game->getChamberBetStoreBlock(1, 99), c.chamberBet) << c.own4 << "/" << c.own5;
    }
    // Level ranges hold for both, and the roles swap with the current player.
    set(2, 6, 5000), set(1, 0, 2000);
    // The money of the last row still stands apart from the two stores just changed. Block 2 is
    // richer with 5000, but its stored level 6 counts as 7 and falls outside 1 to 1, so block 1
    // with 2000 wins.
    EXPECT_EQ(game->getExpensiveEnemyStoreBlock(1, 1), 1);
    // Now blocks 1 2 3 8 are the current player's own. A range up to 99 finds 2 with 5000, and one
    // up to 6 leaves it out and finds 1. The enemy stores are 4 5 6 with 900, 100 and 1200, of
    // which only 6 is above 1000.
    record.curPlayer = 1;
    EXPECT_EQ(game->getChamberBetStoreBlock(1, 99), 2);
    EXPECT_EQ(game->getChamberBetStoreBlock(1, 6), 1);
    EXPECT_EQ(game->getExpensiveEnemyStoreBlock(1, 99), 6);
}

TEST_F(BlockSearchTest, UpgradeCardInPlayWidensAndNarrowsTheSearches)
{
    lay("Hab.abJ");
    set(1, 0, 50), set(4, 0, 400);      // own
    set(2, 0, 3000), set(5, 0, 2999);   // enemy
    // Lambdas, so that the same searches can be sampled before and after the card is played.
    const auto enemy = [&] { return game->getRandomEnemyStoreBlock(1, 99); };
    const auto own = [&] { return game->getRandomUserStoreBlock(1, 99); };

    EXPECT_EQ(sample(enemy), (std::vector<int>{2, 5}));
    EXPECT_EQ(sample(own), (std::vector<int>{1, 4}));
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 1), 4);

    playUpgradeCard();
    // The limit includes 3000: store 2 holds exactly that and stays, store 5 with 2999 drops out.
    EXPECT_EQ(sample(enemy), (std::vector<int>{2})) << "only enemy stores of 3000 or more";
    EXPECT_EQ(sample(own), (std::vector<int>{1})) << "only own stores below 100";
    // The list is now 1 2 4 5, so the step from 1 stops at the enemy's store 2 instead of going on
    // to 4. Backwards from 1 it wraps to 5, and the owner passed in no longer matters.
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 1), 2) << "every store, whoever owns it";
    EXPECT_EQ(game->getPrevStoreBlock(1, 1, 99, 1), 5);
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 3), -1) << "a lot is still no store";

    // Another card selected, or the card shown outside the card phase: the plain rules.
    game->selectedCard = openCard;
    // The player is still in the card phase here, so this shows that the phase alone is not
    // enough. Below, the right card outside that phase is not enough either.
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 1), 4);
    game->selectedCard = upgradeCard;
    vantplayer[0].state = stateSpin;
    EXPECT_EQ(game->getNextStoreBlock(0, 1, 99, 1), 4);
}

TEST_F(BlockSearchTest, TeleportChoiceLandsOnlyOnOwnStoresBelowTheTop)
{
    lay("Ha.a.abJa");
    set(1, 15, 50), set(3, 14, 0), set(5, 6, 300), set(8, 0, 20);
    game->teleportMode = true;
    // Block 1 has stored level 15 and is passed over, while block 3 with 14 still counts. The
    // targets are 3 5 8, so stepping on from 8 wraps to 3, and back from 3 to 8.
    EXPECT_EQ(game->getNextEmptyOwnerBlock(-1), 3);
    EXPECT_EQ(game->getNextEmptyOwnerBlock(3), 5);
    EXPECT_EQ(game->getNextEmptyOwnerBlock(8), 3);
    EXPECT_EQ(game->getPrevEmptyOwnerBlock(3), 8);
    EXPECT_EQ(game->getNextEmptyOwnerBlock(2), -1) << "lots are no teleport targets";
    EXPECT_EQ(game->getNextEmptyOwnerBlock(1), -1) << "nor the top-level store";

    // The random pick skips level 15 and ignores the upgrade card's money rule.
    playUpgradeCard();
    // The card's limit of 100 would drop store 5, which holds 300, and keep store 1, which holds
    // 50. Teleport mode turns both around.
    EXPECT_EQ(sample([&] { return game->getRandomUserStoreBlock(1, 99); }), (std::vector<int>{3, 5, 8}));
    game->teleportMode = false;
    // With teleport mode off the search covers lots and own stores of any level again, so it
    // starts at store 1 and steps to lot 2. The upgrade card is still in play and does not affect
    // it.
    EXPECT_EQ(game->getNextEmptyOwnerBlock(-1), 1);
    EXPECT_EQ(game->getNextEmptyOwnerBlock(1), 2);
}
