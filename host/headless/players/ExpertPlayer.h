// The expert: the card player's rules, and what a skilled person adds to them.
//
// - Cards, in this order, at most one a turn: the best franchise it can afford (the
//   highest level whose cash test the rules pass and whose jewel price it can pay); then
//   the computer's card rules as the card player asks them; then the cards only the human
//   can play: the willpower card (once a match, at once), the profit-triple card and the
//   third-card card when it owns a store, the sure-hit card whenever held.
// - Its own stores: takes everything out when the purse and the store together reach the
//   goal cash (the hand-over that follows ends the match); takes out what it needs to cover
//   the richest rival store (the worst toll it may meet) when its purse is below that;
//   otherwise moves what the computer's own-store rule names.
// - The roulette: it picks the face whose block is best to land on (the toll of a rival
//   store counts against it, an own store, an empty lot it can open or the headquarters
//   count for it) and lifts its finger as a person does, not frame-perfectly: when the
//   needle is half its mean reaction time ahead of the face's first position it decides,
//   and the lift follows after a reaction delay drawn from a normal distribution, mean 12
//   frames (200 ms), standard deviation 3 frames (50 ms), clipped to 6..24 frames. The
//   needle moves one position every two frames, so the stop scatters over about three
//   positions around the aim. A third-card spin aims at the face that makes the best hand
//   with the two cards already dealt.
#pragma once

#include "host/headless/players/CardPlayer.h"

class ExpertPlayer : public CardPlayer {
public:
    static constexpr double kReactionMean = 12, kReactionSd = 3, kReactionMin = 6, kReactionMax = 24;

    explicit ExpertPlayer(long seed) : CardPlayer(seed) {}
    const char* name() const override { return "expert"; }

    // A reaction delay in frames, drawn from the stated distribution.
    int reactionDelay();

protected:
    Plan planTurn(GameVantoria& g) override;
    int ownStoreAmount(GameVantoria& g) override;
    bool releaseNow(GameVantoria& g, int heldFrames) override;

private:
    // The face 1..10 to stop on now.
    int aimedFace(GameVantoria& g);
    int liftAt_ = -1;  // heldFrames at which the finger comes up; -1 not decided
    int aim_ = -1;
};
