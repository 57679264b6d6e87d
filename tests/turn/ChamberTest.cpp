#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "persistence/ProfileFile.h"
#include "persistence/bzFile.h"
#include "tests/turn/TurnFixture.h"

namespace {

// Card number of a face 1..10 in a suit 0..3.
constexpr int card(int face, int suit) { return suit * 10 + face; }

// ---- who wins a duel ----------------------------------------------------------------

struct DuelCase {
    const char* what;
    int house[3];
    int player[3];
    int winner;  // 0 player, 1 house
};

using Duel = TurnTest;

TEST_F(Duel, WinnerByHandKindsAndTieRules)
{
    const DuelCase cases[] = {
        // A better kind of hand wins, whatever the cards.
        {"pair beats no hand", {card(10, 0), card(9, 0), card(2, 1)}, {card(4, 0), card(4, 1), card(9, 2)}, 0},
        {"no hand loses to a pair", {card(3, 1), card(3, 2), card(1, 3)}, {card(10, 0), card(8, 1), card(5, 2)}, 1},
        {"flush beats pair", {card(9, 0), card(9, 1), card(10, 2)}, {card(1, 3), card(3, 3), card(6, 3)}, 0},
        {"straight beats flush", {card(2, 0), card(7, 0), card(10, 0)}, {card(1, 1), card(2, 2), card(3, 3)}, 0},
        {"three of a kind beats straight", {card(8, 0), card(9, 1), card(10, 2)}, {card(2, 0), card(2, 1), card(2, 3)}, 0},
        {"straight flush beats three of a kind", {card(10, 0), card(10, 1), card(10, 2)},
         {card(1, 3), card(2, 3), card(3, 3)}, 0},
        {"two sevens are only a pair against a flush", {card(7, 0), card(7, 1), card(10, 0)},
         {card(1, 2), card(4, 2), card(6, 2)}, 0},
        {"two sevens lose to two eights", {card(7, 0), card(7, 1), card(10, 0)}, {card(8, 2), card(8, 3), card(1, 1)}, 0},
        {"9-10-1 is no straight: a pair of ones beats it", {card(9, 0), card(10, 1), card(1, 2)},
         {card(1, 0), card(1, 3), card(2, 1)}, 0},

        // No hand: the highest rank, then its suit (0, 2, 1, 3).
        {"ten high beats nine high", {card(9, 0), card(7, 0), card(2, 1)}, {card(10, 3), card(1, 1), card(4, 2)}, 0},
        {"a one is the lowest rank", {card(1, 0), card(5, 1), card(8, 2)}, {card(9, 3), card(2, 1), card(4, 2)}, 0},
        {"ten of suit 1 loses to ten of suit 2", {card(10, 1), card(3, 0), card(5, 2)},
         {card(10, 2), card(2, 1), card(6, 3)}, 0},
        {"ten of suit 0 beats ten of suit 2", {card(10, 0), card(3, 1), card(5, 2)},
         {card(10, 2), card(2, 1), card(6, 3)}, 1},
        {"ten of suit 1 beats ten of suit 3", {card(10, 3), card(3, 0), card(5, 2)},
         {card(10, 1), card(2, 0), card(6, 3)}, 0},
        {"the lower cards do not count", {card(10, 2), card(9, 0), card(7, 1)}, {card(10, 0), card(1, 1), card(2, 3)}, 0},

        // Flushes, straights and straight flushes: the same highest-card rule.
        {"flush ten high beats flush nine high", {card(1, 0), card(3, 0), card(9, 0)},
         {card(2, 1), card(4, 1), card(10, 1)}, 0},
        {"straight 8-9-10 beats straight 1-2-3", {card(8, 0), card(9, 1), card(10, 2)},
         {card(1, 1), card(2, 2), card(3, 0)}, 1},
        {"equal straights: five of suit 0 beats five of suit 3", {card(3, 0), card(4, 1), card(5, 3)},
         {card(3, 2), card(4, 3), card(5, 0)}, 0},
        {"equal straights: five of suit 2 beats five of suit 1", {card(3, 0), card(4, 0), card(5, 1)},
         {card(3, 3), card(4, 1), card(5, 2)}, 0},
        {"straight flush 2-3-4 beats 1-2-3", {card(1, 0), card(2, 0), card(3, 0)}, {card(2, 1), card(3, 1), card(4, 1)}, 0},

        // Pairs: the pair's rank, then the suit-0 card of that rank; kickers never count.
        {"pair of sixes beats pair of fives with a ten", {card(5, 0), card(5, 1), card(10, 0)},
         {card(6, 2), card(6, 3), card(1, 1)}, 0},
        {"equal pairs: the player holds the suit-0 eight", {card(8, 1), card(8, 2), card(10, 3)},
         {card(8, 0), card(8, 3), card(2, 1)}, 0},
        {"equal pairs: the house holds the suit-0 eight", {card(8, 0), card(8, 3), card(2, 1)},
         {card(8, 1), card(8, 2), card(10, 3)}, 1},

        // Three of a kind: the rank.
        {"three tens beat three nines", {card(9, 0), card(9, 1), card(9, 2)}, {card(10, 1), card(10, 2), card(10, 3)}, 0},
        {"three twos beat three ones", {card(2, 0), card(2, 1), card(2, 3)}, {card(1, 0), card(1, 1), card(1, 2)}, 1},
    };
    for (const DuelCase& c : cases) {
        // House row in 0..2; the player's centre, left and right cards in 3..5.
        std::copy(c.house, c.house + 3, record.chamberCards);
        std::copy(c.player, c.player + 3, record.chamberCards + 3);
        EXPECT_EQ(g->checkChambercardPair(), c.winner) << c.what;
        // The player's three cards in another order are the same hand.
        std::rotate(record.chamberCards + 3, record.chamberCards + 4, record.chamberCards + 6);
        EXPECT_EQ(g->checkChambercardPair(), c.winner) << c.what << " (cards in another order)";
    }
}

TEST(DuelJewels, ByTheStakesMoney)
{
    struct {
        int money;
        int even, odd;  // jewels for an even and an odd draw
    } const cases[] = {{0, 1, 1},       {500, 1, 1},     {1000, 1, 1},    {1001, 1, 2},    {2000, 1, 2},
                       {2001, 2, 3},    {3000, 2, 3},    {4500, 4, 5},    {8000, 7, 8},    {9000, 8, 9},
                       {9001, 9, 10},   {250000, 9, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameVantoria::chamberJewels(c.money, 4), c.even) << c.money;
        EXPECT_EQ(GameVantoria::chamberJewels(c.money, 7), c.odd) << c.money;
    }
}

}  // namespace
