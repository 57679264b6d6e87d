// The card player: the novice's play, plus cards and its own stores by the computer's own
// rules, asked of the very decision functions the computer uses (rules/ComputerOpponent.cpp)
// and carried out by touches, paying the human's jewel prices.
//
// - At each of its turn starts it asks the computer's card choice for player 0 with the
//   kinds it can pay for now (jewel price within the profile's jewels; the triple card is
//   free). It looks at its cards every turn: the computer's per-stage chance of looking
//   (aiCardChance) is the computer's handicap, not a rule of which card to play. It leaves
//   out the upgrade card, because the human's remodel only reaches its own stores while
//   the computer's rule aims it at the rival's, and kinds 20..23, which the computer never
//   plays. At most one card a turn, as the computer.
// - It plays a card as a person does: the card button, previous / next in the browser until
//   the card shows, use; a target on the map is walked to with the bar's next button (the
//   block the computer would pick: a random empty lot or own store for a franchise, the
//   richest rival store for the sales cut, a random own store for the sales boost), then
//   confirmed. A refused card is put back and the turn goes on with the roll.
// - On its own store it moves the amount the computer's own-store rule names, by dragging
//   the slider to where that amount lies (a finger lands to within the slider's steps), then
//   confirms.
// - Where the rules draw a random choice (a coin, a random target) it draws from its own
//   generator, so the game's sequence is the same as if it had not thought at all.
// - In the tutorial it plays the lessons as the novice does.
#pragma once

#include "host/headless/players/NovicePlayer.h"
#include "state/GameState.h"

class CardPlayer : public NovicePlayer {
public:
    explicit CardPlayer(long seed) : NovicePlayer(seed) {}
    const char* name() const override { return "card"; }

    long cardsPlayed = 0;
    long storeMoves = 0;

protected:
    // A card to play this turn and the block it is aimed at (-1: the first offered).
    struct Plan {
        int kind = -1;
        int target = -1;
    };

    bool choose(GameVantoria& g, Gesture& out) override;
    bool onTurnStart(GameVantoria& g, Gesture& out) override;
    bool onCardUse(GameVantoria& g, Gesture& out) override;
    bool onOwnStore(GameVantoria& g, Gesture& out) override;

    // The card of this turn; kind -1 plays none.
    virtual Plan planTurn(GameVantoria& g);
    // The amount to move on the own-store panel now (positive out of the store).
    virtual int ownStoreAmount(GameVantoria& g);

    // Kinds the human can pay for now, by the human's prices.
    static void affordable(bool usable[kCardKinds]);
    // The block the computer's rules aim kind at, drawn privately.
    int computersTarget(GameVantoria& g, int kind);
    // The slider drag that moves amount (positive out of the store).
    static Gesture dragFor(GameVantoria& g, int amount);

private:
    bool decided_ = false;   // this turn's card is chosen
    bool dragged_ = false;   // this own-store panel's amount is set
    Plan plan_;
    int steps_ = 0;          // taps spent browsing or walking the cursor
};
