// The chance-card catalogue: the 34 kinds, their names, jewel prices and draw groups.
#pragma once

enum cardKind : int {
    diceCard1 = 0,
    diceCard2,
    diceCard3,
    diceCard4,
    diceCard5,
    diceCard6,
    financingCard = 6,
    openCard = 7,
    salesCutCard = 8,
    salesBoostCard = 9,
    drawPeopleCard = 10,
    foodPoisoningCard = 11,
    upgradeCard = 12,
    tripleCard = 13,
    etcCardA = 14,
    luckyDrawCard = 15,
    diceCard7 = 16,
    diceCard8,
    diceCard9,
    diceCard10,
    thirdCardCard = 20,
    sureHitCard = 21,
    willpowerCard = 22,
    profitTripleCard = 23,
    franchiseCard1 = 24,
    franchiseCard2,
    franchiseCard3,
    franchiseCard4,
    franchiseCard5,
    franchiseCard6,
    franchiseCard7,
    franchiseCard8,
    franchiseCard9,
    franchiseCard10 = 33,
};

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

// When set, told of every kind getRandomChanceCard hands out and the group it drew from:
// the simulator counts the draws against their odds. The game never sets it.
extern void (*chanceDrawObserver)(int group, int kind);
