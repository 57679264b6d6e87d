// The 34 chance-card kinds, the index of a player's card counts and card effects. Below
// the rules so that the save loader can name them too.
#pragma once

#include "state/GameState.h"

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

static_assert(franchiseCard10 + 1 == kCardKinds, "every kind has its count and effect slot");
