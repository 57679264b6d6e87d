// The frame update: everything in a match that takes time. Taps only leave state words
// (the player state, timers, mode flags); this runs them, once per frame, in a fixed order:
//
//   1-2   rising texts and effects (always)
//   3-4   tutorial and outburst holds
//   5-7   jewel bonus blink, chip refresh, money notices
//   8     turn banner (holds the rest)
//   9-10  forced sale, lucky draw
//   11    the computer's decision step
//   12    modal pictures (hold the rest)
//   13-14 camera
//   15-18 state rules, or the warp
#include "board/SpinTableLook.h"
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/SaveNotice.h"
#include "match/Sounds.h"
#include "persistence/ProfileFile.h"
#include "state/Limits.h"

void GameVantoria::updateGame(float)
{
    updateMessages();
    updateEffects();

    if (tutorialOn && (tutorTurn == 5 || tutorTurn == 6 || tutorTurn == 8 || tutorTurn == 13 || tutorTurn == 22))
        return;

    if (outburstFlag < 0 && shown(willpowerPanel)) {
        if (outburstFlag == -2) {
            ++frameCounter;
            const bool on = frameCounter % 24 < 16;
            setShown(jewelBonusFlash, on);
            setShown(jewelGainLabel, on);
        }
        return;
    }

    if (jewelBonusTimer > 0) {
        if (--jewelBonusTimer < 1) {
            jewelBonusTimer = 0;
            setShown(jewelBonusIcon, false);
            setShown(pendingJewelLabel, false);
            setShown(jewelGetNotice, false);
        } else {
            const bool on = frameCounter % 18 < 12;
            setShown(jewelBonusIcon, on);
            setShown(pendingJewelLabel, on);
        }
    }

    if (chipsStale && frameCounter % 10 == 0) {
        bool behind = false;
        for (int b = 0; b < boardSize(); ++b) {
            BlockState& blk = mapblock[b];
            if (blk.kind != store || blk.shownMoney == blk.storeMoney) continue;
            resetStoreMoney(b);
            behind = behind || blk.shownMoney != blk.storeMoney;
        }
        chipsStale = behind;
    }

    if (loseMoneyTimer > 0 && --loseMoneyTimer == 0) {
        setShown(loseMoneyLabel, false);
        setShown(loseMoneyPic, false);
    }
    if (getMoneyTimer > 0 && --getMoneyTimer == 0) {
        setShown(getMoneyLabel, false);
        setShown(getMoneyPic, false);
    }

    if (turnStartDelay >= 1) {
        runTurnBanner();
        return;
    }

    runForcedSale();
    runLuckyDraw();

    if (record.curPlayer == 1 && doComputerStep()) return;

    if (shown(prologuePic) || shown(epiloguePic) || shown(impossibleNotice) || shown(forcedSaleNotice) ||
        shown(gameOverPic) || shown(salaryPanel))
        return;

    if (pauseOpen) {
        // The camera holds still under the pause panel: no shift left over from the last frame.
        adjSx = adjSy = 0;
    } else {
        focusCamera();
    }
    adjObjectPos();

    if (moveDelay < 1) runStateRules();
    else runWarp();
}

void GameVantoria::runForcedSale()
{
    if (forcedSaleTimer <= 0) return;
    --forcedSaleTimer;
    const int b = forcedSaleBlock;
    if (forcedSaleTimer == 0) {
        if (validBlock(b)) setStoreToEmpty(b);
        TurnOver();
        return;
    }
    if (!validBlock(b)) return;
    BlockState& block = mapblock[b];
    if (forcedSaleTimer == 58) {
        // The seller's cash after the sale never exceeds a tenth of the goal.
        PlayerState& seller = vantplayer[record.curPlayer];
        int proceeds = block.storeMoney;
        const int cap = static_cast<int>(record.goalCash * 0.1f);
        if (seller.cash + proceeds > cap) proceeds = cap - seller.cash;
        seller.cash += proceeds;
        setNewMessage(1, 480, 320, proceeds, 0);
        setStoreBombEffect(static_cast<int>(block.posX), static_cast<int>(block.posY), 0);
        playSound(kSndStoreExplode);
    }
    resetStoreGrp(b, block.storeLevel, 0, 0, true, forcedSaleTimer / 60.0f);
}

void GameVantoria::runLuckyDraw()
{
    if (luckyDrawTimer <= 0) return;
    --luckyDrawTimer;
    // Stores are doubled from the last chosen to the first.
    const bool listed = luckyDrawCount >= 1 && luckyDrawCount <= 5;
    const int b = listed ? luckyDrawBlocks[luckyDrawCount - 1] : -1;
    if (luckyDrawTimer == 58 && validBlock(b)) {
        BlockState& block = mapblock[b];
        block.storeMoney = block.storeMoney * 2 > block.capacity ? block.capacity : block.storeMoney * 2;
        storeFiguresWritten();
        setGoodDrawtavoEffect(static_cast<int>(block.posX), static_cast<int>(block.posY), 0);
        playSound(kSndDrawTradavoro);
    }
    if (luckyDrawTimer < 1) {
        if (--luckyDrawCount <= 0 || !listed) {
            luckyDrawCount = 0;
            luckyDrawTimer = 0;
            enterSpin(true);
        } else {
            luckyDrawTimer = 60;
        }
    }
}

void GameVantoria::focusCamera()
{
    const PlayerState& pl = vantplayer[record.curPlayer];
    int block = -1;
    bool onBlock = false;
    if (upgradeMode || openMode || franchiseMode || salesCutMode || salesBoostMode || drawPeopleDone ||
        foodPoisonMode || teleportMode) {
        block = actionBlock;
        onBlock = true;
    }
    if (forcedSaleTimer > 0) {
        block = forcedSaleBlock;
        onBlock = true;
    }
    if (luckyDrawTimer > 0) {
        block = luckyDrawCount >= 1 && luckyDrawCount <= 5 ? luckyDrawBlocks[luckyDrawCount - 1] : -1;
        onBlock = true;
    }
    if (!onBlock) {
        adjScreenPos(pl.pieceX, pl.pieceY);
        return;
    }
    // A search that found no block leaves the camera where it is.
    if (!validBlock(block)) return;
    const BlockState& b = mapblock[block];
    adjScreenPos(b.posX, b.posY);
    if (mapCursor) mapCursor->setPosition(b.posX, b.posY + 30);
}

void GameVantoria::runStateRules()
{
    const int st = vantplayer[record.curPlayer].state;
    if (st == stateSpin) doDiceRolling();
    else if (st == stateCardUse && actionTimer < 0) runCardEffect();
    else if (st == stateJewelChamber || st == stateEventBlock) runChamberCardBlink();
    else if (st == stateMovePending) runMoveStart();
    else if (st == stateEmptyLot) runStoreOpening();

    for (PlayerState& p : vantplayer) {
        if (!p.active || p.moving != 0) continue;
        const int i = p.spriteSet + p.walkFrame;
        engine::Sprite* piece = i >= 0 && i < 14 ? p.pieceSprite[i] : nullptr;
        if (piece && (piece->getPositionX() != p.pieceX || piece->getPositionY() != p.pieceY)) {
            piece->setPosition(p.pieceX, p.pieceY);
            piecesMoved = true;
        }
    }

    if (frameCounter % 120 == 0) {
        vantplayer[0].totalProperty = getTotalProperty(0);
        vantplayer[1].totalProperty = getTotalProperty(1);
        refreshStatusLabels();
    }

    if (shown(jewelBonusIcon) && frameCounter % 60 == 0) setJewelEffect(473, 599, 0);
    ++frameCounter;
}

void GameVantoria::runCardEffect()
{
    const int b = actionBlock;
    const bool onBoard = validBlock(b);
    const int level = onBoard ? mapblock[b].storeLevel : 0;
    const bool on = actionTimer % 30 >= -15;

    if (upgradeMode) {
        if (onBoard) resetStoreInfo(b, on ? 1 : 0);
    } else if (openMode || franchiseMode) {
        if (onBoard) resetStoreGrp(b, level, 0, 0, on, 1);
    } else if (salesCutMode || salesBoostMode) {
        if (onBoard) resetStoreInfo(b, on ? 1 : 0);
    } else if (drawPeopleDone) {
    } else if (foodPoisonMode) {
        if (onBoard) resetStoreGrp(b, level, 0, 0, false, -actionTimer / 60.0f);
    } else if (tripleMode) {
        // Here actionBlock names the card kind being drawn, not a block.
        if (validCard(b)) setShown(cardPic[b], actionTimer % 20 < -10);
    }

    if (++actionTimer < 0) return;
    actionTimer = 0;
    if (upgradeMode) {
        if (onBoard) resetStoreInfo(b, 0);
        upgradeMode = false;
    } else if (openMode || franchiseMode) {
        if (onBoard) resetStoreGrp(b, level, 0, 0, true, 1);
        openMode = franchiseMode = false;
    } else if (salesCutMode || salesBoostMode) {
        if (onBoard) resetStoreInfo(b, 0);
        salesCutMode = salesBoostMode = drawPeopleDone = foodPoisonMode = false;
    } else if (drawPeopleDone) {
        drawPeopleDone = false;
    } else if (foodPoisonMode) {
        if (onBoard) setStoreToEmpty(b);
        foodPoisonMode = false;
    } else if (tripleMode) {
        // The next draw is tapped; the card stays up until then.
        if (validCard(b)) setShown(cardPic[b], true);
        return;
    }
    enterSpin(true);
    setVantPlayturnFrame(false);
}

void GameVantoria::runChamberCardBlink()
{
    if (actionTimer < 0) {
        if (validCard(actionBlock)) setShown(cardPic[actionBlock], actionTimer % 20 < -10);
        if (++actionTimer == 0) {
            actionTimer = 30;
            if (validCard(actionBlock)) setShown(cardPic[actionBlock], true);
        }
    }
    // A taken bet sets actionTimer to 60 for as long as the duel runs.
    if (actionTimer == 60) doJewelChamberCardPlay();
}

void GameVantoria::runMoveStart()
{
    PlayerState& pl = vantplayer[record.curPlayer];
    if (--pl.moveCountdown >= 1) return;
    // Run out: it waits at 0 while an ability notice is still up.
    pl.moveCountdown = 0;
    for (engine::Sprite* n : storeBonusPanel)
        if (shown(n)) return;
    int steps = record.spinCardMove % 10;
    if (steps == 0) steps = 10;
    // Wraps with the board's size, however far the move and whatever the position.
    const int n = boardSize();
    pl.moveTarget = ((pl.position + steps) % n + n) % n;
    moveDest = pl.moveTarget;
    moveDelay = 40;
    setVantPlayturnFrame(false);
}

void GameVantoria::runStoreOpening()
{
    PlayerState& pl = vantplayer[record.curPlayer];
    const int b = pl.position;
    if (!validBlock(b)) return;
    if (record.confirmTimer >= 1) {
        if (--record.confirmTimer < 1) {
            record.confirmTimer = 0;
            for (engine::Sprite* s : lotEventPic) setShown(s, false);
            setVantPlayturnFrame(false);
            setEmptyToStore(b, record.curPlayer, 0);
            setLightEffect(static_cast<int>(mapblock[b].posX), static_cast<int>(mapblock[b].posY), 0);
            playSound(kSndOpen);
            record.confirmTimer = -120;
        }
    } else if (record.confirmTimer < 0) {
        resetStoreGrp(b, mapblock[b].storeLevel, 0, 0, record.confirmTimer % 30 < -15, 1);
        if (++record.confirmTimer == 0) {
            resetStoreGrp(b, mapblock[b].storeLevel, 0, 0, true, 1);
            TurnOver();
        }
    }
}

void GameVantoria::runTurnBanner()
{
    const int now = record.curPlayer;
    if (--turnStartDelay < 1) {
        turnStartDelay = 0;
        setShown(turnBanner[0], false);
        setShown(turnBanner[1], false);
        if (turnMarker[now]) {
            turnMarker[now]->setScaleX(1);
            turnMarker[now]->setVisible(true);
        }
        setVantPlayturnFrame(true);
    } else {
        setShown(turnMarker[now], turnStartDelay % 20 < 13);
    }
}

void GameVantoria::runWarp()
{
    PlayerState& pl = vantplayer[record.curPlayer];
    const int shownSprite = pl.spriteSet + pl.walkFrame;
    engine::Sprite* piece = shownSprite >= 0 && shownSprite < 14 ? pl.pieceSprite[shownSprite] : nullptr;

    if (moveDelay == 39) {
        setFungEffect(static_cast<int>(pl.pieceX), static_cast<int>(pl.pieceY), 0);
        playSound(kSndMovement);
    } else if (moveDelay == 35) {
        setShown(piece, false);
    } else if (moveDelay == 20 && validBlock(moveDest)) {
        // The human stands 16 pixels left of the block's point, the computer 16 right.
        const BlockState& dest = mapblock[moveDest];
        pl.pieceX = dest.posX - blockAnchorDx * dest.facing - 16 + 32 * record.curPlayer;
        pl.pieceY = dest.posY - blockAnchorDy;
        playSound(kSndMovement);
        setFungEffect(static_cast<int>(pl.pieceX), static_cast<int>(pl.pieceY), 0);
        if (piece) {
            piece->setPosition(pl.pieceX, pl.pieceY);
            piece->setVisible(true);
            piecesMoved = true;
        }
    } else if (moveDelay == 2 && moveDest >= 0 && moveDest < pl.position) {
        // The move came past the headquarters.
        setShown(salaryPanel, true);
        actionBlock = 0;
        const int c = record.curPlayer;
        if (willpowerUsed[c]) {
            willpowerUsed[c] = false;
            pl.statA -= 30;
            pl.statB -= 30;
            pl.statC -= 30;
        }
        landedOnHQ = moveDest == 0;
        if (shown(jewelBonusIcon) && c == 0) {
            jewelBonusTimer = 90;
            config.jewels = addJewels(config.jewels, pendingJewels);
            pendingJewels = 0;
            noteSaved(saveConfig(), kJewelsNotSaved);
            setNumber(jewelLabel, config.jewels);
            setShown(jewelGetNotice, true);
        }
        playSound(kSndGoodEvent);
        checkGameEnds();
    }

    if (--moveDelay >= 1) return;
    for (engine::Sprite* n : storeBonusPanel) {
        if (shown(n)) {
            // An ability notice still up: the arrival waits for it instead of being lost.
            moveDelay = 1;
            return;
        }
    }
    pl.moveTarget = moveDest;
    pl.position = pl.moveTarget;
    moveDelay = 0;
    teleportMode = false;
    setShown(mapControl, false);
    setShown(mapCursor, false);
    exchangePlayerZ();
    arrivingAction(moveDest);
}

void GameVantoria::markRivalTurn()
{
    // Marking twice from the same pictures changes nothing: skipped while none changed.
    // The spin table counts only as at rest or not: it slides for many frames.
    const bool atRest = diceBase && diceBase->getPositionY() == kSpinTableY;
    if (rivalMarksStamp != 0 && rivalMarksStamp == engine::shownChanges && rivalMarksPlayer == record.curPlayer &&
        rivalMarksSpinAtRest == atRest && rivalMarksBackWorks == spinBackWorks)
        return;
    markRivalTurnAfresh(atRest);
}

void GameVantoria::markRivalTurnAfresh(bool atRest)
{
    const bool rival = record.curPlayer == 1;
    // Marks go on the spin table once it has come to rest.
    const bool spin = shown(diceBase) && atRest;
    setShown(spinBackOff, spin && !spinBackWorks);
    // The end of the match stands over everything of the turn it ended: its turn frame goes;
    // the veils stay on the panels, under the result picture: the loss picture stands level
    // with the notices (z 122), so under it the veils come down to just over the panels, and
    // those of notices as high as it go.
    const bool lost = shown(gameOverPic);
    const bool result = lost || shown(epiloguePic);
    if (result)
        for (engine::Sprite* m : turnMarker) setShown(m, false);
    const int underLoss = gameOverPic ? gameOverPic->getLocalZOrder() - 1 : 0;
    auto placeZ = [](engine::Sprite* s, int z) {
        if (s && s->getLocalZOrder() != z) s->setLocalZOrder(z);
    };
    // The bonus panels and the willpower question stand over the notices: under the loss
    // picture they come down with the veils, under their own.
    for (engine::Sprite* p : storeBonusPanel) placeZ(p, lost ? underLoss - 1 : kOverNoticesZ);
    placeZ(willpowerPanel, lost ? underLoss - 1 : kOverNoticesZ);
    // Each shown panel of the rival's under its own veil; the figure in the topmost one's ribbon.
    bool up[kRivalVeilCount] = {};
    int top = -1;
    if (rival && !spin) {
        const engine::Sprite* panels[] = {turnPanel,   cardPanel,  ownStorePanel, enemyStorePanel,  emptyLotPanel,
                                          chamberPanel, jailPanel, eventPanel,    hqPanel,          mapControl,
                                          forcedSaleNotice};
        auto mark = [&](const engine::Sprite* p) {
            if (!shown(p) || (lost && p->getLocalZOrder() > underLoss)) return;
            const int k = rivalVeilIndex(p);
            if (k < 0) return;
            up[k] = true;
            if (top < 0 || kRivalVeils[k].z >= kRivalVeils[top].z) top = k;
        };
        for (const engine::Sprite* p : panels) mark(p);
        for (const engine::Sprite* p : storeBonusPanel) mark(p);
    }
    for (int k = 0; k < kRivalVeilCount; ++k) {
        setShown(rivalVeils[k], up[k]);
        if (up[k]) placeZ(rivalVeils[k], lost ? underLoss : kRivalVeils[k].z);
    }
    if (top >= 0 && rivalVeilFigure) {
        const FigureFrame at = kRivalVeils[top].figure();
        rivalVeilFigure->setPosition(at.x, at.y - 4.5f * figureScale(at));
        placeZ(rivalVeilFigure, lost ? underLoss : kRivalVeils[top].z);
    }
    setShown(rivalSpinVeil, rival && spin && !result);
    setShown(rivalSalaryVeil, rival && !spin && shown(salaryPanel));
    placeZ(rivalSalaryVeil, lost ? underLoss : kRivalSalaryVeil.z);
    placeZ(rivalSalaryVeilFigure, lost ? underLoss : kRivalSalaryVeil.z);
    setShown(rivalMoneyNote[0], rival && !result && shown(loseMoneyPic));
    setShown(rivalMoneyNote[1], rival && !result && shown(getMoneyPic));
    // The players' own figures stand in the frames of these pictures.
    setShown(rivalSpinVeilFigure, shown(rivalSpinVeil));
    setShown(rivalVeilFigure, top >= 0);
    setShown(rivalSalaryVeilFigure, shown(rivalSalaryVeil));
    for (int p = 0; p < 2; ++p) setShown(turnBannerFigure[p], shown(turnBanner[p]));
    rivalMarksStamp = engine::shownChanges;
    rivalMarksPlayer = record.curPlayer;
    rivalMarksSpinAtRest = atRest;
    rivalMarksBackWorks = spinBackWorks;
}

int GameVantoria::rivalVeilIndex(const engine::Sprite* panel) const
{
    if (!panel) return -1;
    for (int k = 0; k < kRivalVeilCount; ++k)
        if (panel->getFile() == kRivalVeils[k].panel) return k;
    return -1;
}

const engine::Sprite* GameVantoria::rivalVeilOver(const engine::Sprite* panel) const
{
    const int k = rivalVeilIndex(panel);
    return k < 0 ? nullptr : rivalVeils[k];
}

void GameVantoria::markSpinTable()
{
    if (!diceBase) return;
    const bool table = shown(diceBase);
    // Off the spin, once everything of it is put away, there is nothing to look at.
    if (!table && !spinTableMarked) return;
    spinTableMarked = table;
    const int state = vantplayer[record.curPlayer].state;
    // Everything below follows from these: while they stay the same it would only write the
    // same words, places and figures again, every frame of a spin.
    const int key[kSpinTableKeys] = {table,       state,          chamberStep,
                                     actionTimer == 0, spinStep,  record.goalCash,
                                     config.jewels, shown(chamberBase[0]), chamberBetBlock};
    const float keyX = diceBase->getPositionX(), keyY = diceBase->getPositionY();
    bool same = spinTableKeyed && spinTableKeyX == keyX && spinTableKeyY == keyY;
    for (int i = 0; i < kSpinTableKeys; ++i) same = same && spinTableKey[i] == key[i];
    if (same) return;
    spinTableKeyed = true;
    spinTableKeyX = keyX, spinTableKeyY = keyY;
    for (int i = 0; i < kSpinTableKeys; ++i) spinTableKey[i] = key[i];
    const bool duel = table && (state == stateJewelChamber || state == stateEventBlock);
    // The button's words say what it does now: dimmed while the cards are dealt or the
    // needle stops; once the duel's result shows, a tap goes on (as the result says).
    int caption = table ? kSpinCaptionWait : -1;
    if (duel) {
        if (chamberStep == 9 || actionTimer == 0) caption = 1;
        else if (chamberStep == 6 || chamberStep == 7) caption = 0;
    } else if (table) {
        if (spinStep == 0 || spinStep == 1 || spinStep == 4 || spinStep == 5) caption = 0;
    }
    for (int k = 0; k < kSpinCaptionCount; ++k) setShown(spinCaption[k], caption == k);
    // At rest the table covers the status bar's goal and jewels (its Back on the goal's
    // plate) and shows them itself; sliding, it has not reached them.
    const bool covered = table && diceBase->getPositionY() <= kSpinTableY;
    setShown(statusLabel[2], !covered);
    setShown(jewelLabel, !covered);
    setShown(spinGoalLabel, table);
    setShown(spinJewelLabel, table);
    if (table) {
        // Where the table stands, sliding or at rest.
        const float dx = diceBase->getPositionX() - kSpinTableX, dy = diceBase->getPositionY() - kSpinTableY;
        for (engine::Sprite* c : spinCaption) c->setPosition(kSpinCaptionX + dx, kSpinCaptionY + dy);
        spinGoalLabel->setPosition(kSpinTableGoal.labelX + dx, kSpinTableGoal.labelY + dy);
        spinJewelLabel->setPosition(kSpinTableJewels.labelX + dx, kSpinTableJewels.labelY + dy);
        setNumber(spinGoalLabel, record.goalCash);
        setNumber(spinJewelLabel, config.jewels);
    }
    const bool stake = duel && shown(chamberBase[0]) && validBlock(chamberBetBlock);
    for (engine::Label* l : duelStakeLine) setShown(l, stake);
    if (!stake) {
        duelStakeBlock = -1;
        return;
    }
    if (duelStakeBlock == chamberBetBlock) return;
    // Written once a duel: its stake does not change while it lasts.
    duelStakeBlock = chamberBetBlock;
    const BlockState& b = mapblock[chamberBetBlock];
    duelStakeLine[0]->setFormat("Block %d", chamberBetBlock);
    if (b.storeLevel < 6) duelStakeLine[1]->setFormat("Level %d store", b.storeLevel + 1);
    else duelStakeLine[1]->setFormat("Franchise %d", b.storeLevel - 5);
    duelStakeLine[2]->setFormat("%d G", b.storeMoney);
    const int least = chamberJewels(b.storeMoney, 0), most = chamberJewels(b.storeMoney, 1);
    if (least == 1 && most == 1) duelStakeLine[3]->setString("1 jewel");
    else duelStakeLine[3]->setFormat("%d-%d jewels", least, most);
}
