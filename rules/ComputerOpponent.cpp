// The computer opponent. It plays player 1 with the human's own buttons: every decision
// ends in a tap of the action dispatcher at a fixed design point, with a pause between
// taps so the human can follow.
//
//   decision step     doComputerStep: aiAnswerNotices first, then aiActByState
//   by state          aiTurnStart, aiCardStep, aiOwnStore (with its amount, AI_ownStoreAmount)
//   card decisions    AI_wants*Card: the queries, which tap nothing; AI_have*Card plays what they name
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"
#include "rules/ComputerTaps.h"

#include <cstdlib>

#include "engine/Audio.h"

namespace {

using namespace computerTaps;

// Held, and (when the caller names the kinds it may play) one of those.
bool holds(int p, int kind, const bool* usable)
{
    // The kind indexes cardCount directly, so callers pass only real card kinds. A null usable
    // list means no filter: a held card is then enough.
    return vantplayer[p].cardCount[kind] > 0 && (!usable || usable[kind]);
}

// Counts the wait down; true when the wait is over and the computer acts now.
bool countDown(int& timer) { return --timer < 1; }

// Yields 0 to 99, so pct() < n holds for about n draws in a hundred.
int pct() { return static_cast<int>(lrand48() % 100); }

}  // namespace

// ---- decision step ---------------------------------------------------------------------

bool GameVantoria::doComputerStep()
{
    // A timer of -1 parks the computer, and aiAnswerNotices does nothing while it is negative. The
    // forced sale notice can come up in that state, so the timer must be restarted before the call
    // below.
    if (aiTimer == -1 && shown(forcedSaleNotice)) aiTimer = aiDEF_FPS;
    if (aiAnswerNotices()) return true;

    PlayerState& me = vantplayer[1];
    if (aiTimer < 0 || me.moving != 0) return false;
    if (!countDown(aiTimer)) return false;
    // Zero, unlike -1, keeps the computer awake: a state handler that sets no new wait is called
    // again on the next step. aiSpin relies on this to poll the roulette.
    aiTimer = 0;
    aiActByState();
    return false;
}

// Returns true while a notice holds the step, both during the wait and on the tap itself, so that
// no state decision is made underneath it. False lets doComputerStep go on to the state.
bool GameVantoria::aiAnswerNotices()
{
    if (aiTimer < 0) return false;
    if (shown(salaryPanel)) {
        if (countDown(aiTimer)) {
            touchesActions(kTapX, kRollY);
            aiTimer = 2 * aiDEF_FPS;
        }
        return true;
    }
    if (shown(forcedSaleNotice)) {
        if (countDown(aiTimer)) {
            touchesActions(kTapX, kRollY);
            aiTimer = aiDEF_FPS + 10;
        }
        return true;
    }
    // A forced sale and the lucky draw run on; the computer goes on by its state after them.
    if (forcedSaleTimer > 0) {
        // Because this branch returns false, doComputerStep goes on to count the same timer, so a
        // wait can lose two counts in one step here.
        if (countDown(aiTimer)) {
            touchesActions(kTapX, kRollY);
            aiTimer = aiDEF_FPS + 10;
        }
        return false;
    }
    if (luckyDrawTimer > 0) {
        // The wait is refilled on every step of the draw, so it cannot run out before the draw
        // ends, and a pause still follows.
        aiTimer = aiDEF_FPS;
        return false;
    }
    // Panels 0 to 3 need only the confirming tap. Panel 4 is handled apart because it also needs a
    // target block.
    for (int i = 0; i < 4; ++i) {
        if (!shown(storeBonusPanel[i])) continue;
        if (countDown(aiTimer)) {
            touchesActions(kTapX, kCentreY);
            aiTimer = 2 * aiDEF_FPS;
        }
        return true;
    }
    if (shown(storeBonusPanel[4])) {
        if (countDown(aiTimer)) {
            touchesActions(kTapX, kCentreY);
            // Must follow the tap: the pick gives up unless teleportMode is on by then.
            aiPickTeleportTarget();
            aiTimer = 2 * aiDEF_FPS;
        }
        return true;
    }
    return false;
}

void GameVantoria::aiPickTeleportTarget()
{
    // The computer picks its teleport target itself instead of browsing, and only when the
    // panel took the tap: its own piece, in its own turn.
    if (!teleportMode || record.curPlayer != 1 || moveDelay >= 1) return;
    // Each fallback is used only when the one before finds no block, so actionBlock is settled
    // before it is shown on the map and copied to moveDest.
    actionBlock = getRandomUserStoreBlock(1, 99);
    if (actionBlock < 0) actionBlock = getRandomEmptyBlock();
    if (actionBlock < 0) actionBlock = boardSize() - 2;
    pickOnMap(actionBlock);
    moveDelay = 60;
    moveDest = actionBlock;
}

void GameVantoria::aiSpin()
{
    // The same wait a human press has to pass. Step 1 does not advance spinTimer, so once the
    // roulette is pressed the stop tap follows on the next call.
    if (spinTimer <= 40) return;
    if (spinStep == 0) {
        engine::Audio::stopAllEffects();
        playSound(kSndButton);
        setShown(diceBase1, true);
        spinStep = 1;
    } else if (spinStep == 1) {
        touchesActions(kTapX, kStopY);
        aiTimer = aiDEF_FPS;
    }
}

void GameVantoria::aiActByState()
{
    const PlayerState& me = vantplayer[1];
    switch (me.state) {
    case stateTurnStart:
        // A non-zero aiStep means a card has already been chosen and its taps are pending, so no
        // second choice is made.
        if (aiStep == 0) aiTurnStart();
        break;
    case stateCardUse:
        aiCardStep();
        break;
    case stateSpin:
        aiSpin();
        break;
    case stateEmptyLot:
        // With 200 or less in cash it passes; from 201 it opens a store. The turn needs no further
        // tap here, so the timer is parked.
        touchesActions(kTapX, me.cash < 201 ? kRollY : kCardY);
        aiTimer = -1;
        break;
    case stateEnemyStore:
        touchesActions(kTapX, kTollY);
        aiTimer = -1;
        break;
    case stateOwnStore:
        aiOwnStore();
        break;
    case stateJewelChamber:
    case stateEventBlock:
        // Never takes the jewel-chamber game: the first tap dismisses the card, the next leaves.
        touchesActions(kTapX, kChamberLeaveY);
        aiTimer = 2 * aiDEF_FPS;
        break;
    case stateJail:
        // Up to 5000 in cash it taps the upper button and keeps its timer running to act again;
        // above that it taps the other button and parks.
        if (me.cash < 5001) {
            touchesActions(kTapX, kJailUpperY);
            aiTimer = aiDEF_FPS;
        } else {
            touchesActions(kTapX, kRollY);
            aiTimer = -1;
        }
        break;
    case stateHeadquarters:
        touchesActions(kTapX, kHQY);
        aiTimer = 2 * aiDEF_FPS;
        break;
    default:
        break;
    }
}

void GameVantoria::aiTurnStart()
{
    const int kind = AI_chooseCard(1, aiCardChance);
    if (kind >= 0) {
        aiPlayWanted(1, kind);
        return;
    }
    touchesActions(kTapX, kRollY);
    aiTimer = aiDEF_FPS;
}

int GameVantoria::AI_chooseCard(int p, int chance, const bool* usable)
{
    // A playable franchise card skips the chance roll. Otherwise the roll decides whether other
    // cards are looked at: with chance 30, rolls 0 to 29 go on and 30 to 99 return the -1 already
    // in franchise.
    const int franchise = AI_wantsFranchiseCard(p, usable);
    if (franchise >= 0 || pct() >= chance) return franchise;
    // The order is the priority: the first query that names a kind wins and the later ones are not
    // asked.
    int (GameVantoria::*const tries[])(int, const bool*) = {
        &GameVantoria::AI_wantsFinancingCard, &GameVantoria::AI_wantsDiceCard,
        &GameVantoria::AI_wantsOpenCard,      &GameVantoria::AI_wantsDrawpeopleCard,
        &GameVantoria::AI_wantsSalesTollCard, &GameVantoria::AI_wantsFoodpoisoningCard,
        &GameVantoria::AI_wantsUpgradeCard,   &GameVantoria::AI_wantsTripleCard,
        &GameVantoria::AI_wantsETCCard,
    };
    for (auto wants : tries) {
        const int kind = (this->*wants)(p, usable);
        if (kind >= 0) return kind;
    }
    return -1;
}

void GameVantoria::aiCardStep()
{
    auto next = [this](int timer, int step) {
        aiTimer = timer;
        aiStep = step;
    };
    // aiCardStepOf gives the entry step for a card; the other steps are follow-ups. Every chain
    // ends in step 3, which confirms once more and parks the timer. The triple card, for example,
    // runs 12, 13, 14, 15, 3.
    switch (aiStep) {
    case 1:
        touchesActions(kTapX, kUseY);
        actionBlock = getRandomEmptyOwnerBlock();
        franchiseMode = true;
        if (validBlock(actionBlock)) pickOnMap(actionBlock);
        next(aiDEF_FPS, 2);
        break;
    case 2:
    case 7:
    case 11:
        touchesActions(kTapX, kCentreY);
        next(180, 3);
        break;
    case 3:
        touchesActions(kTapX, kCentreY);
        aiTimer = -1;
        break;
    case 4:
    case 5:
        touchesActions(kTapX, kUseY);
        next(60, 3);
        break;
    case 6:
        touchesActions(kTapX, kUseY);
        if (selectedCard == salesCutCard || selectedCard == foodPoisoningCard)
            actionBlock = getExpensiveEnemyStoreBlock(1, 99);
        else
            actionBlock = getRandomUserStoreBlock(1, 99);
        // The mode is set and the card browser's picture and label are hidden before the map shows
        // the target.
        if (selectedCard == salesCutCard) salesCutMode = true;
        else salesBoostMode = true;
        if (validCard(selectedCard)) setShown(cardPic[selectedCard], false);
        setShown(cardCountLabel, false);
        setVantPlayturnFrame(false);
        if (validBlock(actionBlock)) pickOnMap(actionBlock);
        next(aiDEF_FPS, 7);
        break;
    case 8:
        touchesActions(kTapX, kUseY);
        actionBlock = getNextEmptyBlock(-1);
        if (validBlock(actionBlock)) pickOnMap(actionBlock);
        next(aiDEF_FPS, 7);
        break;
    case 9:
        touchesActions(kTapX, kUseY);
        actionBlock = getExpensiveEnemyStoreBlock(1, 99);
        if (validBlock(actionBlock)) pickOnMap(actionBlock);
        next(aiDEF_FPS, 11);
        break;
    case 12:
        touchesActions(kTapX, kUseY);
        next(60, 13);
        break;
    case 13:
    case 14:
    case 15:
        touchesActions(kTapX, kCentreY);
        next(60, aiStep == 15 ? 3 : aiStep + 1);
        break;
    case 16:
        touchesActions(kTapX, kUseY);
        next(60, 3);
        break;
    case 17:
        touchesActions(kTapX, kUseY);
        next(180, 3);
        break;
    case 18:
        touchesActions(kTapX, kUseY);
        next(120, 3);
        break;
    default:
        break;
    }
}

int GameVantoria::AI_ownStoreAmount(int p)
{
    // The sums are done in long long so that money times a percentage cannot overflow an int; only
    // the result is narrowed.
    const int b = record.targetBlock;
    const long long cash = vantplayer[p == 0 ? 0 : 1].cash;
    const long long money = validBlock(b) ? mapblock[b].storeMoney : 0;
    // Positive takes money out of the store, negative puts cash in.
    long long amount = 0;
    if (cash < 500) {
        amount = static_cast<long long>(static_cast<float>(money) * 0.8f);
    } else if (cash < 5000 && money < 3000) {
        if (cash < 2500) {
            // The draws are nested, so the odds apply to what is left: 25% put 100 in, about 25%
            // do nothing and about 50% take 10 to 50% out in steps of 5. With 2000 in the store
            // and a draw of 3, the share is 25% and 500 comes out.
            if (money < 500) amount = -100;
            else if (pct() < 25) amount = -100;
            else if (pct() < 33) amount = 0;
            else amount = money * ((lrand48() % 9) * 5 + 10) / 100;
        } else {
            // Here each outcome has about a third of the odds: put 200 in, do nothing, or take 10
            // to 30% out.
            if (money < 500) amount = -300;
            else if (pct() < 33) amount = -200;
            else if (pct() < 50) amount = 0;
            else amount = money * ((lrand48() % 5) * 5 + 10) / 100;
        }
    } else if (cash < 5000) {
        amount = pct() < 50 ? money * ((lrand48() % 7) * 5 + 20) / 100 : 0;
    } else if (money < 3000) {
        // Half the time a tenth of the cash goes in: 6000 in cash gives -600.
        amount = pct() < 50 ? -(cash * 10 / 100) : 0;
    } else {
        amount = pct() < 50 ? money * 30 / 100 : 0;
    }
    return static_cast<int>(amount);
}

void GameVantoria::aiOwnStore()
{
    // Kept from before the tap, so the level test at the end looks at the store the OK was meant
    // for.
    const int b = record.targetBlock;
    // Has to be in place before the OK tap is handled.
    fundDelta = AI_ownStoreAmount(1);
    touchesActions(kTapX, kOwnStoreOkY);
    if (record.curPlayer == 1 && vantplayer[1].state == stateOwnStore && shown(ownStorePanel) &&
        !shown(storeBonusPanel[4])) {
        // The panel is still up: the OK was swallowed, so it decides and taps again.
        aiTimer = aiDEF_FPS;
        return;
    }
    // A level-15 store offers the teleport next: wait for its notice.
    aiTimer = validBlock(b) && mapblock[b].storeLevel == 15 ? 60 : -1;
}

// ---- card decisions --------------------------------------------------------------------

int GameVantoria::aiPlayCard(int kind, int step)
{
    touchesActions(kTapX, kCardY);
    // Hides the picture of the card selected so far; once selectedCard is overwritten, its index
    // is lost.
    if (validCard(selectedCard)) setShown(cardPic[selectedCard], false);
    selectedCard = kind;
    showChanceCard(kind);
    aiTimer = kind == tripleCard ? 60 : aiDEF_FPS;
    aiStep = step;
    return kind;
}

int GameVantoria::aiCardStepOf(int kind)
{
    // Maps a kind to its entry step in aiCardStep. Dice cards 0 to 5 and 16 to 19 share one step;
    // a kind without a step gets 0, on which aiCardStep does nothing.
    if (kind >= franchiseCard1 && kind <= franchiseCard10) return 1;
    if ((kind >= 0 && kind <= 5) || (kind >= 16 && kind <= 19)) return 4;
    switch (kind) {
    case financingCard: return 5;
    case salesCutCard:
    case salesBoostCard: return 6;
    case drawPeopleCard: return 17;
    case foodPoisoningCard: return 18;
    case openCard: return 8;
    case upgradeCard: return 9;
    case tripleCard: return 12;
    case etcCardA:
    case luckyDrawCard: return 16;
    default: return 0;
    }
}

int GameVantoria::aiPlayWanted(int p, int kind)
{
    // Lets the AI_have calls pass a query's -1 straight through without tapping anything.
    if (kind < 0) return -1;
    // The people draw and the poisoning act on the block under the piece.
    if (kind == drawPeopleCard || kind == foodPoisoningCard) actionBlock = vantplayer[p].position;
    return aiPlayCard(kind, aiCardStepOf(kind));
}

int GameVantoria::AI_haveFranchiseCard(int p) { return aiPlayWanted(p, AI_wantsFranchiseCard(p)); }
int GameVantoria::AI_haveDiceCard(int p) { return aiPlayWanted(p, AI_wantsDiceCard(p)); }
int GameVantoria::AI_haveFinancingCard(int p) { return aiPlayWanted(p, AI_wantsFinancingCard(p)); }
int GameVantoria::AI_haveSalesTollCard(int p) { return aiPlayWanted(p, AI_wantsSalesTollCard(p)); }
int GameVantoria::AI_haveDrawpeopleCard(int p) { return aiPlayWanted(p, AI_wantsDrawpeopleCard(p)); }
int GameVantoria::AI_haveFoodpoisoningCard(int p) { return aiPlayWanted(p, AI_wantsFoodpoisoningCard(p)); }
int GameVantoria::AI_haveOpenCard(int p) { return aiPlayWanted(p, AI_wantsOpenCard(p)); }
int GameVantoria::AI_haveUpgradeCard(int p) { return aiPlayWanted(p, AI_wantsUpgradeCard(p)); }
int GameVantoria::AI_haveTripleCard(int p) { return aiPlayWanted(p, AI_wantsTripleCard(p)); }
int GameVantoria::AI_haveETCCard(int p) { return aiPlayWanted(p, AI_wantsETCCard(p)); }

int GameVantoria::AI_wantsFranchiseCard(int p, const bool* usable)
{
    for (int k = franchiseCard1; k <= franchiseCard10; ++k) {
        if (!holds(p, k, usable)) continue;
        // Only the first franchise card held is considered.
        return getRandomEmptyOwnerBlock() >= 0 && CanOpenFranchise(k) ? k : -1;
    }
    return -1;
}

int GameVantoria::AI_wantsDiceCard(int p, const bool* usable)
{
    static constexpr int kinds[] = {0, 1, 2, 3, 4, 5, 16, 17, 18, 19};
    for (int k : kinds) {
        if (!holds(p, k, usable)) continue;
        // Kinds 0 to 5 move 1 to 6 and kinds 16 to 19 move 7 to 10, so kind 17 gives 8. The modulo
        // below wraps the landing block past the end of the board.
        const int face = k < 6 ? k + 1 : k - 9;
        const int b = (vantplayer[p].position + face) % boardSize();
        if (b < 0) continue;
        const BlockState& block = mapblock[b];
        // Worth playing only to land on an own store of level 6 or more, where the franchise
        // levels begin.
        if (block.kind == store && block.owner == p && block.storeLevel > 5) return k;
    }
    return -1;
}

int GameVantoria::AI_wantsFinancingCard(int p, const bool* usable)
{
    if (!holds(p, financingCard, usable)) return -1;
    const int b = vantplayer[p].position;
    // validBlock comes first because the later tests index mapblock. A store holding exactly 1000
    // qualifies.
    if (!validBlock(b) || mapblock[b].kind != store || mapblock[b].storeMoney < 1000) return -1;
    return financingCard;
}

int GameVantoria::AI_wantsSalesTollCard(int p, const bool* usable)
{
    // Only the sign of the block matters here; aiCardStep looks up the target again once the card
    // is used.
    if (holds(p, salesCutCard, usable) && getExpensiveEnemyStoreBlock(1, 99) >= 0) return salesCutCard;
    if (holds(p, salesBoostCard, usable) && getRandomUserStoreBlock(1, 99) >= 0) return salesBoostCard;
    return -1;
}

int GameVantoria::AI_wantsDrawpeopleCard(int p, const bool* usable)
{
    if (!holds(p, drawPeopleCard, usable)) return -1;
    const int b = vantplayer[p].position;
    if (!validBlock(b)) return -1;
    const BlockState& block = mapblock[b];
    if (block.kind != store || block.owner != p || block.storeMoney < 400) return -1;
    return drawPeopleCard;
}

int GameVantoria::AI_wantsFoodpoisoningCard(int p, const bool* usable)
{
    if (!holds(p, foodPoisoningCard, usable)) return -1;
    const int b = vantplayer[p].position;
    if (!validBlock(b)) return -1;
    const BlockState& block = mapblock[b];
    // The target must be a store p does not own, at levels 6 to 11 inclusive.
    if (block.kind != store || block.owner == p || block.storeLevel < 6 || block.storeLevel > 11) return -1;
    return foodPoisoningCard;
}

int GameVantoria::AI_wantsOpenCard(int p, const bool* usable)
{
    if (!holds(p, openCard, usable) || getRandomEmptyBlock() < 0) return -1;
    return openCard;
}

int GameVantoria::AI_wantsUpgradeCard(int p, const bool* usable)
{
    // Step 9 aims the card at the block this same lookup finds, so without one the card stays in
    // hand.
    if (!holds(p, upgradeCard, usable) || getExpensiveEnemyStoreBlock(1, 99) < 0) return -1;
    return upgradeCard;
}

int GameVantoria::AI_wantsTripleCard(int p, const bool* usable)
{
    return holds(p, tripleCard, usable) ? tripleCard : -1;
}

int GameVantoria::AI_wantsETCCard(int p, const bool* usable)
{
    if (holds(p, etcCardA, usable) && pct() < 50) return etcCardA;
    // Played only when the other player has more than 1.2 times p's cash: with 1000, the rival
    // needs over 1200. The 1 - p index requires p to be 0 or 1.
    if (holds(p, luckyDrawCard, usable) && vantplayer[p].cash * 1.2f < vantplayer[1 - p].cash) return luckyDrawCard;
    return -1;
}
