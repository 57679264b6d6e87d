// What the block a move ends on offers next: the arrival state of its dialog, the card
// drawn on the jewel chamber and the event block, jail, and the ability notices of the
// owner's high franchise stores.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"

void GameVantoria::arrivingAction(int b)
{
    if (!validBlock(b)) return;
    const int c = record.curPlayer;
    PlayerState& pl = vantplayer[c];
    BlockState& block = mapblock[b];

    // The chamber and the event block hand the player a card, which blinks on screen.
    auto drawArrivalCard = [&](int group) {
        actionTimer = 0;
        actionBlock = 0;
        playSound(kSndDrawCards);
        actionBlock = getRandomChanceCard(group);
        // A draw that found no card leaves nothing to show or count.
        if (actionBlock >= 0 && actionBlock < kCardKinds) {
            setShown(cardPic[actionBlock], true);
            ++pl.cardCount[actionBlock];
        }
        actionTimer = -60;
        setVantPlayturnFrame(true);
    };

    switch (block.kind) {
    case emptyLot:
        pl.state = stateEmptyLot;
        record.arrivalKind = 4;
        record.confirmTimer = 0;
        setVantPlayturnFrame(true);
        break;
    case headquarters:
        pl.state = stateHeadquarters;
        record.arrivalKind = -1;
        record.confirmTimer = 0;
        setVantPlayturnFrame(true);
        break;
    case jewelChamber:
        pl.state = stateJewelChamber;
        drawArrivalCard(franchiseGroup);
        break;
    case jail:
        pl.state = stateJail;
        actionTimer = 0;
        actionBlock = 0;
        pl.jailed = true;
        pl.jailTurns = 0;
        playSound(kSndJail);
        setVantPlayturnFrame(true);
        break;
    case eventBlock:
        pl.state = stateEventBlock;
        drawArrivalCard(chanceGroup);
        break;
    case store:
        if (block.owner == c) {
            // The owner's high franchise stores show their ability first; its tap moves on
            // to the own-store dialog.
            switch (block.storeLevel) {
            case 10:
            case 11:
                setShown(storeBonusPanel[0], true);
                landedOnHQ = false;
                break;
            case 12:
                setShown(storeBonusPanel[1], true);
                actionTimer = 0;
                break;
            case 13:
                setShown(storeBonusPanel[2], true);
                break;
            case 14:
                setShown(storeBonusPanel[3], true);
                break;
            default:
                pl.state = stateOwnStore;
                record.ownStorePicker = false;
                break;
            }
        } else {
            pl.state = stateEnemyStore;
        }
        record.arrivalKind = -1;
        record.confirmTimer = 0;
        record.targetBlock = b;
        setVantPlayturnFrame(true);
        break;
    default:
        break;
    }
}
