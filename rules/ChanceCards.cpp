// Chance cards: drawing a card kind for the event block, the jewel chamber and the mixed
// draws.
#include <cstdlib>

#include "match/GameVantoria.h"

namespace {

constexpr int kFranchiseCard10 = 33;

// The jewel chamber's franchise draw: 24..31 mostly, 30..33 otherwise.
int drawFranchiseKind()
{
    if (lrand48() % 100 < 71) return 24 + static_cast<int>(lrand48() % 8);
    return 30 + static_cast<int>(lrand48() % 4);
}

}  // namespace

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

    if (kind == kFranchiseCard10) {
        // The rarest franchise comes once per player; later draws become franchise 6..9.
        PlayerState& pl = vantplayer[record.curPlayer == 1 ? 1 : 0];
        if (pl.franchise10Drawn) kind = 29 + static_cast<int>(lrand48() % 4);
        else pl.franchise10Drawn = true;
    }

    // Kinds 9 and 14 are never handed out: they turn into a dice card.
    if (kind == 9 || kind == 14) {
        if (lrand48() % 100 < 50) kind = static_cast<int>(lrand48() % 6);
        else kind = 16 + static_cast<int>(lrand48() % 4);
    }
    return kind;
}

// Browsing and franchise rules arrive with the card browser; until then nothing is held.
int GameVantoria::getNextChanceCard(int, int) { return -1; }
int GameVantoria::getPrevChanceCard(int, int) { return -1; }
bool GameVantoria::CanOpenFranchise(int) { return false; }
