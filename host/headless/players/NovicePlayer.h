// The novice: a newcomer who only ever presses the obvious button. It rolls at every turn
// start and never plays a card, takes nothing out of its stores and puts nothing in,
// opens a store on an empty lot when it keeps 201 in hand afterwards (the computer's own
// reserve for tolls), pays every toll, draws at the headquarters, leaves the jewel chamber,
// and holds the roulette for a fixed 12 frames, so its stops land where the needle is then.
// It plays the tutorial's lessons as they ask.
//
// The card and expert strengths build on it: every choice it makes is a hook they may
// take over (host/headless/players/CardPlayer.h, ExpertPlayer.h).
#pragma once

#include "host/headless/players/TouchPlayer.h"

class NovicePlayer : public TouchPlayer {
public:
    // Frames a roulette is held down before it is released.
    static constexpr int kHoldFrames = 12;

    explicit NovicePlayer(long seed = 1) : TouchPlayer(seed) {}
    const char* name() const override { return "novice"; }

protected:
    bool choose(GameVantoria& g, Gesture& out) override;
    bool releaseNow(GameVantoria& g, int heldFrames) override;

    // ---- the choices a stronger player makes differently ----
    // The turn menu (state 1): the novice rolls.
    virtual bool onTurnStart(GameVantoria& g, Gesture& out);
    // The card browser and a target on the map (state 2).
    virtual bool onCardUse(GameVantoria& g, Gesture& out);
    // The roulette (state 3): when to press it.
    virtual bool onSpin(GameVantoria& g, Gesture& out);
    // The own-store panel (state 6): the novice confirms the panel as it opens.
    virtual bool onOwnStore(GameVantoria& g, Gesture& out);

    static bool tapAt(Gesture& out, float x, float y);

private:
    bool chooseInTutorial(GameVantoria& g, Gesture& out);
};
