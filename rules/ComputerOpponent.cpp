// The computer opponent. It plays player 1 with the human's own buttons: every decision
// ends in a tap of the action dispatcher at a fixed design point, with a pause between
// taps so the human can follow.
//
//   decision step     doComputerStep (notices first, then the action by state)
//   card decisions    AI_have*Card, aiPlayCard
//   by state          aiTurnStart, aiCardStep, aiOwnStore
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/ChanceCards.h"
#include "rules/ComputerTaps.h"

#include <cstdlib>

#include "engine/Audio.h"

namespace {

using namespace computerTaps;

bool holds(int p, int kind) { return vantplayer[p].cardCount[kind] > 0; }

// Counts the wait down; true when the wait is over and the computer acts now.
bool countDown(int& timer) { return --timer < 1; }

int pct() { return static_cast<int>(lrand48() % 100); }

}  // namespace

// ---- decision step ---------------------------------------------------------------------

bool GameVantoria::doComputerStep()
{
    if (aiTimer == -1 && shown(forcedSaleNotice)) aiTimer = aiDEF_FPS;

    if (aiTimer >= 0) {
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
        if (forcedSaleTimer > 0) {
            if (countDown(aiTimer)) {
                touchesActions(kTapX, kRollY);
                aiTimer = aiDEF_FPS + 10;
            }
        } else if (luckyDrawTimer > 0) {
            aiTimer = aiDEF_FPS;
        } else {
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
                    // The computer picks its teleport target itself instead of browsing, and
                    // only when the panel took the tap: its own piece, in its own turn.
                    if (teleportMode && record.curPlayer == 1 && moveDelay < 1) {
                        actionBlock = getRandomUserStoreBlock(1, 99);
                        if (actionBlock < 0) actionBlock = getRandomEmptyBlock();
                        if (actionBlock < 0) actionBlock = boardSize() - 2;
                        pickOnMap(actionBlock);
                        moveDelay = 60;
                        moveDest = actionBlock;
                    }
                    aiTimer = 2 * aiDEF_FPS;
                }
                return true;
            }
        }
    }

    PlayerState& me = vantplayer[1];
    if (aiTimer < 0 || me.moving != 0) return false;
    if (!countDown(aiTimer)) return false;
    aiTimer = 0;

    switch (me.state) {
    case stateTurnStart:
        if (aiStep == 0) aiTurnStart();
        break;
    case stateCardUse:
        aiCardStep();
        break;
    case stateSpin:
        if (spinTimer > 40) {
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
        break;
    case stateEmptyLot:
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
    return false;
}

void GameVantoria::aiTurnStart()
{
    if (AI_haveFranchiseCard(1) < 0) {
        bool played = false;
        if (pct() < aiCardChance) {
            int (GameVantoria::*const tries[])(int) = {
                &GameVantoria::AI_haveFinancingCard, &GameVantoria::AI_haveDiceCard,
                &GameVantoria::AI_haveOpenCard,      &GameVantoria::AI_haveDrawpeopleCard,
                &GameVantoria::AI_haveSalesTollCard, &GameVantoria::AI_haveFoodpoisoningCard,
                &GameVantoria::AI_haveUpgradeCard,   &GameVantoria::AI_haveTripleCard,
                &GameVantoria::AI_haveETCCard,
            };
            for (auto decide : tries)
                if ((this->*decide)(1) >= 0) {
                    played = true;
                    break;
                }
        }
        if (!played) {
            touchesActions(kTapX, kRollY);
            aiTimer = aiDEF_FPS;
        }
    }
}

void GameVantoria::aiCardStep()
{
    auto next = [this](int timer, int step) {
        aiTimer = timer;
        aiStep = step;
    };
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

void GameVantoria::aiOwnStore()
{
    const int b = record.targetBlock;
    const long long cash = vantplayer[1].cash;
    const long long money = validBlock(b) ? mapblock[b].storeMoney : 0;
    // Positive takes money out of the store, negative puts cash in.
    long long amount = 0;
    if (cash < 500) {
        amount = static_cast<long long>(static_cast<float>(money) * 0.8f);
    } else if (cash < 5000 && money < 3000) {
        if (cash < 2500) {
            if (money < 500) amount = -100;
            else if (pct() < 25) amount = -100;
            else if (pct() < 33) amount = 0;
            else amount = money * ((lrand48() % 9) * 5 + 10) / 100;
        } else {
            if (money < 500) amount = -300;
            else if (pct() < 33) amount = -200;
            else if (pct() < 50) amount = 0;
            else amount = money * ((lrand48() % 5) * 5 + 10) / 100;
        }
    } else if (cash < 5000) {
        amount = pct() < 50 ? money * ((lrand48() % 7) * 5 + 20) / 100 : 0;
    } else if (money < 3000) {
        amount = pct() < 50 ? -(cash * 10 / 100) : 0;
    } else {
        amount = pct() < 50 ? money * 30 / 100 : 0;
    }
    fundDelta = static_cast<int>(amount);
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
    if (validCard(selectedCard)) setShown(cardPic[selectedCard], false);
    selectedCard = kind;
    showChanceCard(kind);
    aiTimer = kind == tripleCard ? 60 : aiDEF_FPS;
    aiStep = step;
    return kind;
}

int GameVantoria::AI_haveFranchiseCard(int p)
{
    for (int k = franchiseCard1; k <= franchiseCard10; ++k) {
        if (!holds(p, k)) continue;
        // Only the first franchise card held is considered.
        if (getRandomEmptyOwnerBlock() >= 0 && CanOpenFranchise(k)) return aiPlayCard(k, 1);
        return -1;
    }
    return -1;
}

int GameVantoria::AI_haveDiceCard(int p)
{
    static constexpr int kinds[] = {0, 1, 2, 3, 4, 5, 16, 17, 18, 19};
    for (int k : kinds) {
        if (!holds(p, k)) continue;
        const int face = k < 6 ? k + 1 : k - 9;
        const int b = (vantplayer[p].position + face) % boardSize();
        if (b < 0) continue;
        const BlockState& block = mapblock[b];
        if (block.kind == store && block.owner == p && block.storeLevel > 5) return aiPlayCard(k, 4);
    }
    return -1;
}

int GameVantoria::AI_haveFinancingCard(int p)
{
    if (!holds(p, financingCard)) return -1;
    const int b = vantplayer[p].position;
    if (!validBlock(b) || mapblock[b].kind != store || mapblock[b].storeMoney < 1000) return -1;
    return aiPlayCard(financingCard, 5);
}

int GameVantoria::AI_haveSalesTollCard(int p)
{
    if (holds(p, salesCutCard) && getExpensiveEnemyStoreBlock(1, 99) >= 0) return aiPlayCard(salesCutCard, 6);
    if (holds(p, salesBoostCard) && getRandomUserStoreBlock(1, 99) >= 0) return aiPlayCard(salesBoostCard, 6);
    return -1;
}

int GameVantoria::AI_haveDrawpeopleCard(int p)
{
    if (!holds(p, drawPeopleCard)) return -1;
    const int b = vantplayer[p].position;
    if (!validBlock(b)) return -1;
    const BlockState& block = mapblock[b];
    if (block.kind != store || block.owner != p || block.storeMoney < 400) return -1;
    actionBlock = b;
    return aiPlayCard(drawPeopleCard, 17);
}

int GameVantoria::AI_haveFoodpoisoningCard(int p)
{
    if (!holds(p, foodPoisoningCard)) return -1;
    const int b = vantplayer[p].position;
    if (!validBlock(b)) return -1;
    const BlockState& block = mapblock[b];
    if (block.kind != store || block.owner == p || block.storeLevel < 6 || block.storeLevel > 11) return -1;
    actionBlock = b;
    return aiPlayCard(foodPoisoningCard, 18);
}

int GameVantoria::AI_haveOpenCard(int p)
{
    if (!holds(p, openCard) || getRandomEmptyBlock() < 0) return -1;
    return aiPlayCard(openCard, 8);
}

int GameVantoria::AI_haveUpgradeCard(int p)
{
    if (!holds(p, upgradeCard) || getExpensiveEnemyStoreBlock(1, 99) < 0) return -1;
    return aiPlayCard(upgradeCard, 9);
}

int GameVantoria::AI_haveTripleCard(int p)
{
    if (!holds(p, tripleCard)) return -1;
    return aiPlayCard(tripleCard, 12);
}

int GameVantoria::AI_haveETCCard(int p)
{
    if (holds(p, etcCardA) && pct() < 50) return aiPlayCard(etcCardA, 16);
    if (holds(p, luckyDrawCard) && vantplayer[p].cash * 1.2f < vantplayer[1 - p].cash)
        return aiPlayCard(luckyDrawCard, 16);
    return -1;
}
