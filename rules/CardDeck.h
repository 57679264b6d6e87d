// The deck of 40 cards the spin and the jewel-chamber duel both deal from: cards 1..40 in
// four suits of ten, each face 1..10 once per suit.
#pragma once

#include <cstdlib>

constexpr int kDeckCards = 40;

// A card drawn uniformly among those `taken` does not hold: one lrand48() call, or 0 when
// every card is out.
template <class Taken>
int drawFromDeck(Taken taken)
{
    int candidates[kDeckCards];
    int n = 0;
    for (int c = 1; c <= kDeckCards; ++c)
        if (!taken(c)) candidates[n++] = c;
    return n > 0 ? candidates[lrand48() % n] : 0;
}

// A card of the face among those not taken, or 0 when none is left. A face outside 1..10
// counts as 0, which leaves only the tens (card 0 is "no card").
template <class Taken>
int drawOfFace(int face, Taken taken)
{
    if (face < 1 || face > 10) face = 0;
    int candidates[4];
    int n = 0;
    for (int suit = 0; suit < 4; ++suit) {
        const int c = face + 10 * suit;
        if (c >= 1 && c <= kDeckCards && !taken(c)) candidates[n++] = c;
    }
    return n > 0 ? candidates[lrand48() % n] : 0;
}
