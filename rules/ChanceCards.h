// The chance-card catalogue: the 34 kinds (state/CardKinds.h), their names, jewel prices and
// draw groups.
#pragma once

#include "state/CardKinds.h"

// Which hand a draw or a browse walks: 1 the event block's chance cards, 2 the jewel
// chamber's franchise cards, 3 every kind.
enum cardGroup : int {
    chanceGroup = 1,
    franchiseGroup = 2,
    mixedGroup = 3,
};

struct ChanceCardInfo {
    const char* name;
    int cost;  // jewels the human pays to play it
};

// The catalogue row of a kind; an unknown kind gets an empty name and cost 0.
const ChanceCardInfo& chanceCardInfo(int kind);
// Jewels the current player pays for kind: the table price for the human, 0 for the computer.
int chanceCardPrice(int kind, int player);
inline bool isFranchiseCard(int kind) { return kind >= franchiseCard1 && kind <= franchiseCard10; }
// The franchise store level a franchise card builds (6..15).
inline int franchiseLevelOf(int kind) { return kind - 18; }
// Cash a player must hold to build the franchise of a franchise card; 0 for another kind.
int franchiseCash(int kind);

// When set, told of every kind getRandomChanceCard hands out and the group it drew from:
// the simulator counts the draws against their odds. The game never sets it.
extern void (*chanceDrawObserver)(int group, int kind);
