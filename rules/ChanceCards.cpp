// Chance cards: the catalogue, drawing a kind for the event block, the jewel chamber and
// the mixed draws, browsing the current player's hand, and the computer's cash test for
// franchise cards.
#include "rules/ChanceCards.h"

#include <cstdlib>

#include "match/GameVantoria.h"

namespace {

constexpr ChanceCardInfo kCatalogue[34] = {
    {"diceCard1", 1},        {"diceCard2", 1},       {"diceCard3", 1},         {"diceCard4", 1},
    {"diceCard5", 1},        {"diceCard6", 1},       {"financingCard", 2},     {"openCard", 2},
    {"salesCutCard", 3},     {"salesBoostCard", 3},  {"drawPeopleCard", 1},    {"foodPoisoningCard", 3},
    {"upgradeCard", 3},      {"tripleCard", 0},      {"etcCardA", 1},          {"luckyDrawCard", 3},
    {"diceCard7", 1},        {"diceCard8", 1},       {"diceCard9", 1},         {"diceCard10", 1},
    {"thirdCardCard", 2},    {"sureHitCard", 2},     {"willpowerCard", 2},     {"profitTripleCard", 2},
    {"franchiseCard1", 1},   {"franchiseCard2", 1},  {"franchiseCard3", 1},    {"franchiseCard4", 1},
    {"franchiseCard5", 3},   {"franchiseCard6", 3},  {"franchiseCard7", 3},    {"franchiseCard8", 3},
    {"franchiseCard9", 3},   {"franchiseCard10", 4},
};
static_assert(sizeof kCatalogue / sizeof kCatalogue[0] == kCardKinds, "one catalogue row per card kind");

constexpr ChanceCardInfo kUnknownCard = {"", 0};

// Cash the computer wants in hand before it builds each franchise (franchise cards 1..10).
constexpr int kFranchiseCash[10] = {200, 300, 600, 700, 1000, 1300, 2000, 3000, 5000, 2500};

// The kinds a browse of the group walks, first and last.
bool groupBounds(int group, int& first, int& last)
{
    switch (group) {
    case chanceGroup: first = 0, last = franchiseCard1 - 1; return true;
    case franchiseGroup: first = franchiseCard1, last = franchiseCard10; return true;
    case mixedGroup: first = 0, last = franchiseCard10; return true;
    default: return false;
    }
}

const PlayerState& currentPlayer() { return vantplayer[record.curPlayer == 1 ? 1 : 0]; }

// The jewel chamber's franchise draw: 24..31 mostly, 30..33 otherwise.
int drawFranchiseKind()
{
    if (lrand48() % 100 < 71) return franchiseCard1 + static_cast<int>(lrand48() % 8);
    return franchiseCard7 + static_cast<int>(lrand48() % 4);
}

}  // namespace

void (*chanceDrawObserver)(int group, int kind) = nullptr;

int GameVantoria::getRandomChanceCard(int group)
{
    int kind = 0;
    if (group == 1) {
        kind = static_cast<int>(lrand48() % 24);
    } else if (group == 2) {
        kind = drawFranchiseKind();
    } else if (group == 3) {
        if (lrand48() % 100 < 55) kind = static_cast<int>(lrand48() % 24);
        else kind = drawFranchiseKind();
    }

    if (kind == franchiseCard10) {
        // The rarest franchise comes once per player; later draws become franchise 6..9.
        PlayerState& pl = vantplayer[record.curPlayer == 1 ? 1 : 0];
        if (pl.franchise10Drawn) kind = 29 + static_cast<int>(lrand48() % 4);
        else pl.franchise10Drawn = true;
    }

    // Kinds 9 and 14 are never handed out: they turn into a dice card.
    if (kind == salesBoostCard || kind == etcCardA) {
        if (lrand48() % 100 < 50) kind = static_cast<int>(lrand48() % 6);
        else kind = 16 + static_cast<int>(lrand48() % 4);
    }
    if (chanceDrawObserver) chanceDrawObserver(group, kind);
    return kind;
}

const ChanceCardInfo& chanceCardInfo(int kind)
{
    return kind >= 0 && kind < kCardKinds ? kCatalogue[kind] : kUnknownCard;
}

int chanceCardPrice(int kind, int player) { return player == 1 ? 0 : chanceCardInfo(kind).cost; }

int GameVantoria::getNextChanceCard(int from, int group)
{
    int first = 0, last = 0;
    if (!groupBounds(group, first, last)) return -1;
    const PlayerState& pl = currentPlayer();
    for (int k = from + 1 > first ? from + 1 : first; k <= last; ++k)
        if (pl.cardCount[k] > 0) return k;
    return -1;
}

int GameVantoria::getPrevChanceCard(int from, int group)
{
    int first = 0, last = 0;
    if (!groupBounds(group, first, last)) return -1;
    const PlayerState& pl = currentPlayer();
    for (int k = from - 1 < last ? from - 1 : last; k >= first; --k)
        if (pl.cardCount[k] > 0) return k;
    return -1;
}

int franchiseCash(int kind) { return isFranchiseCard(kind) ? kFranchiseCash[kind - franchiseCard1] : 0; }

bool GameVantoria::CanOpenFranchise(int kind)
{
    if (!isFranchiseCard(kind)) return false;
    return currentPlayer().cash >= franchiseCash(kind);
}
