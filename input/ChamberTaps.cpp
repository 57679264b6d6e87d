// Taps in jail (state 11) and on the jewel chamber and the event block (states 10 and 13):
// the drawn card, the duel's offer, the duel's stop and its ending.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include "input/MatchButtons.h"
#include "match/Sounds.h"

#include <cstdlib>

namespace {

// A duel ten jewels into the match is not offered again.
constexpr int kMaxDuelJewels = 9;

}  // namespace

void GameVantoria::touchesJail(float, float)
{
    if (!shown(jailPanel)) return;
    PlayerState& pl = vantplayer[record.curPlayer];
    // One waiting turn after the arrival, then free from the next turn on.
    if (pl.jailTurns < 1) ++pl.jailTurns;
    else pl.jailed = false;
    TurnOver();
}

void GameVantoria::touchesChamber(float x, float y)
{
    PlayerState& pl = vantplayer[record.curPlayer];

    if (actionTimer == 30) {
        // The drawn card has stopped blinking: this tap puts it away and opens the offer.
        actionTimer = 0;
        if (validCard(actionBlock)) setShown(cardPic[actionBlock], false);
        return;
    }

    if (actionTimer == 0 && (shown(chamberPanel) || shown(eventPanel))) {
        if (kBetButton.hit(x, y)) {
            chamberBetBlock = getChamberBetStoreBlock(1, 99);
            if (!validBlock(chamberBetBlock) || chamberJewelsWon > kMaxDuelJewels) {
                playSound(kSndButton);
                refuseAction(validBlock(chamberBetBlock) ? "You have won all the jewels this match gives."
                                                         : "No store of yours holds the 500 G stake.");
            } else {
                chamberStep = 0;
                chamberTimer = 0;
                actionTimer = 60;
                showSpinTable(true, false);
                setVantPlayturnFrame(false);
            }
        }
        if (kLeaveButton.hit(x, y)) TurnOver();
        return;
    }

    if (actionTimer == 0) {
        // The duel is over: settle a lost stake, clear the table and end the turn.
        if (shown(chamberBase[1]) && validBlock(chamberBetBlock)) {
            const BlockState& b = mapblock[chamberBetBlock];
            setStoreBombEffect(static_cast<int>(b.posX), static_cast<int>(b.posY), 0);
            playSound(kSndStoreExplode);
            setStoreToEmpty(chamberBetBlock);
        }
        setNumber(jewelLabel, config.jewels);
        for (engine::Sprite* n : needlePic) setShown(n, false);
        showSpinTable(false, false);
        setShown(diceBase2, false);
        setShown(diceBase3, false);
        for (engine::Sprite* s : chamberBase) setShown(s, false);
        setShown(chamberLabel, false);
        drawChamberCard(0, 0, 0, 0, 0, 0);
        // The table is cleared in the records too: the save does not hold it.
        for (int& c : record.chamberCards) c = 0;
        TurnOver();
        return;
    }

    if (actionTimer != 30 && chamberStep == 7) {
        // The stop of the duel's roulette deals the player's third card.
        setShown(diceBase1, false);
        chamberStep = 8;
        chamberTimer = 0;
        playSound(kSndCardGet);
        int* cards = record.chamberCards;
        if (record.curPlayer == 0) {
            const int chance = static_cast<int>(pl.statA * 0.26 + 10);
            cards[5] = lrand48() % 100 < chance ? getFixedChambercard(-1) : getRandomChambercard();
        } else {
            // The computer declines every duel; should it ever play, its card is a plain draw.
            cards[5] = getRandomChambercard();
        }
        drawChamberCard(cards[0], cards[1], cards[2], cards[3], cards[4], cards[5]);
    }
}
