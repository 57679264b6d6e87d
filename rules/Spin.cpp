// The spin: a 20-position roulette is pressed and released, three cards are dealt from a
// deck of 40, the centre card's face is the move and the hand of all three multiplies the
// turn's business profit, paid into cash and into every store of the roller.
//
//   card draws        getRandomSpincard, getFixedSpincard, drawDiceNum
//   hand              spinHand, spinHandMultiplier, checkSpincardPair
//   roulette taps     enterSpin, pressSpinRoulette, releaseSpinRoulette
//   frame steps       doDiceRolling (steps 0..8), one function per step
#include "input/MatchButtons.h"
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "match/Sounds.h"
#include "rules/CardDeck.h"
#include "rules/ChanceCards.h"
#include "state/Limits.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/Audio.h"

namespace {

constexpr int kNeedles = 20;

// Face of the rank each needle position points at.
constexpr int kNeedleFace[kNeedles] = {9, 9, 10, 10, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};

// Dice cards in the order they are applied; the last armed one decides the face.
struct DiceCard {
    int kind;
    int face;
};
constexpr DiceCard kDiceCards[] = {{diceCard1, 1}, {diceCard2, 2}, {diceCard3, 3}, {diceCard4, 4},
                                   {diceCard5, 5}, {diceCard6, 6}, {diceCard7, 7}, {diceCard8, 8},
                                   {diceCard9, 9}, {diceCard10, 10}};

int faceOf(int card)
{
    const int f = card % 10;
    return f == 0 ? 10 : f;
}

bool inUse(int card)
{
    return card == record.spinCardMove || card == record.spinCardLeft || card == record.spinCardRight;
}

}  // namespace

// ---- card draws ---------------------------------------------------------------------

int GameVantoria::luckyStopChance(int statA) { return static_cast<int>(statA * 0.26 + 10); }

int GameVantoria::getRandomSpincard() { return drawFromDeck(inUse); }

int GameVantoria::pointedNeedleFace()
{
    int pointed = -1;
    for (int p = 0; p < kNeedles; ++p)
        if (shown(needlePic[p])) pointed = p;
    // With no needle on screen the roulette still points where it stopped.
    if (pointed < 0) pointed = (needleIndex % kNeedles + kNeedles) % kNeedles;
    return kNeedleFace[pointed];
}

int GameVantoria::getFixedSpincard(int face)
{
    return drawOfFace(face == -1 ? pointedNeedleFace() : face, inUse);
}

void GameVantoria::drawDiceNum(int move, int left, int right)
{
    const int cards[3] = {move, left, right};
    for (int slot = 0; slot < 3; ++slot) {
        if (cards[slot] < 1) {
            for (engine::Sprite* s : spinCardPic[slot]) setShown(s, false);
        } else if (cards[slot] <= kDeckCards) {
            setShown(spinCardPic[slot][cards[slot] - 1], true);
        }
    }
}

// ---- hand ---------------------------------------------------------------------------

int GameVantoria::spinHand(int move, int left, int right)
{
    const int cards[3] = {move, left, right};
    int face[3], rank[3], suit[3];
    for (int i = 0; i < 3; ++i) {
        face[i] = cards[i] % 10;
        rank[i] = (cards[i] - 1) % 10;
        suit[i] = (cards[i] - 1) / 10;
    }
    int hand = 0;
    if (face[0] == face[1] || face[0] == face[2] || face[1] == face[2]) hand = 1;
    const int sevens = (face[0] == 7) + (face[1] == 7) + (face[2] == 7);
    if (sevens >= 2) hand = 2;
    if (face[0] == face[1] && face[1] == face[2]) hand = 5;
    const bool flush = suit[0] == suit[1] && suit[1] == suit[2];
    if (flush) hand = 3;
    int r0 = rank[0], r1 = rank[1], r2 = rank[2];
    if (r0 > r1) std::swap(r0, r1);
    if (r1 > r2) std::swap(r1, r2);
    if (r0 > r1) std::swap(r0, r1);
    if (r0 + 1 == r1 && r0 + 2 == r2) hand = flush ? 6 : 4;
    return hand;
}

float GameVantoria::spinHandMultiplier(int hand)
{
    static constexpr float kMultiplier[7] = {0.0f, 0.5f, 1.5f, 1.5f, 2.0f, 7.0f, 9.0f};
    return hand >= 0 && hand <= 6 ? kMultiplier[hand] : 0.0f;
}

int GameVantoria::checkSpincardPair()
{
    return spinHand(record.spinCardMove, record.spinCardLeft, record.spinCardRight);
}

// ---- roulette taps ------------------------------------------------------------------

void GameVantoria::showSpinTable(bool on, bool backWorks)
{
    if (on && diceBase) diceBase->setPosition(480, 922);
    setShown(diceBase, on);
    spinBackWorks = backWorks;
    if (!on) setShown(spinBackOff, false);
}

void GameVantoria::enterSpin(bool armed)
{
    vantplayer[record.curPlayer].state = stateSpin;
    spinArmed = armed;
    spinTimer = spinStep = needleIndex = 0;
    // Back takes a roll back: not a card's spin, not the tutorial's, not for the computer.
    showSpinTable(true, !armed && !tutorialOn && record.curPlayer == 0);
}

bool GameVantoria::pressSpinRoulette(float x, float y)
{
    if (turnStartDelay >= 1 || vantplayer[record.curPlayer].state != stateSpin) return false;
    if (tutorialOn && tutorTurn == 3) {
        tutorTurn = 4;
        setShown(tutorPic[2], false);
        setShown(tutorPic[3], true);
        return true;
    }
    if (spinStep == 0 && kRouletteButton.hit(x, y) && spinTimer > 40) {
        if (tutorialOn) hideTutorialNote();
        playSound(kSndSpin);
        if (!shown(diceBase1)) {
            setShown(diceBase1, true);
            spinStep = 1;
        }
        return true;
    }
    if (spinStep == 4 && kRouletteButton.hit(x, y)) {
        if (config.soundOn) engine::Audio::stopAllEffects();
        playSound(kSndSpin);
        if (!shown(diceBase1)) {
            setShown(diceBase1, true);
            spinStep = 5;
        }
        return true;
    }
    return false;
}

bool GameVantoria::releaseSpinRoulette()
{
    if (!shown(diceBase1)) return false;
    PlayerState& pl = vantplayer[record.curPlayer];
    const bool human = record.curPlayer == 0;

    if (tutorialOn && (tutorTurn == 4 || tutorTurn == 12) && !shown(needlePic[12]) && !shown(needlePic[13])) {
        // The tutorial only accepts a stop on its marked section: undo the press, and say
        // which way the stop missed (the needle sweeps from position 0 to 19).
        if (human) {
            int pointed = -1;
            for (int p = 0; p < kNeedles; ++p)
                if (shown(needlePic[p])) pointed = p;
            char why[96];
            std::snprintf(why, sizeof why, "Too %s: the needle was at %d. Let go when it points at 5.",
                          pointed >= 0 && pointed < 12 ? "early" : "late", pointedNeedleFace());
            noteInTutorial(why);
        }
        setShown(diceBase1, false);
        spinStep = 0;
        for (engine::Sprite* n : needlePic) setShown(n, false);
        return true;
    }

    if (spinStep == 1) {
        setShown(diceBase1, false);
        spinStep = 2;
        spinTimer = 0;
        record.spinCardMove = record.spinCardLeft = record.spinCardRight = 0;
        playSound(kSndCardGet);
        if (!tutorialOn) {
            if (human) {
                int chance = luckyStopChance(pl.statA);
                if (pl.cardEffect[sureHitCard] == 1) {
                    pl.cardEffect[sureHitCard] = 0;
                    chance = 100;
                }
                if (lrand48() % 100 < chance) {
                    record.spinCardMove = getFixedSpincard(-1);
                    setShown(willpowerPanel, true);
                    outburstFlag = -1;
                    playSound(kSndOutburst);
                    landedOnHQ = false;
                } else {
                    record.spinCardMove = getRandomSpincard();
                }
            } else {
                record.spinCardMove = getRandomSpincard();
            }
            for (const DiceCard& d : kDiceCards) {
                if (pl.cardEffect[d.kind] != 1) continue;
                record.spinCardMove = getFixedSpincard(d.face);
                pl.cardEffect[d.kind] = 0;
            }
        } else if (tutorTurn == 4) {
            record.spinCardMove = 7;
            tutorTurn = 5;
            setShown(tutorPic[3], false);
            setShown(tutorPic[17], false);
            setShown(tutorPic[18], false);
            setShown(tutorPic[4], true);
        } else if (tutorTurn == 11 || tutorTurn == 17) {
            record.spinCardMove = 6;
        } else if (tutorTurn == 12) {
            record.spinCardMove = getFixedSpincard(-1);
            setShown(willpowerPanel, true);
            outburstFlag = -1;
            playSound(kSndOutburst);
            tutorTurn = 13;
            setShown(tutorPic[8], false);
            setShown(tutorPic[17], false);
            setShown(tutorPic[18], false);
            setShown(tutorPic[9], true);
        } else {
            // A tutorial turn with no scripted card still needs one to move by.
            record.spinCardMove = getRandomSpincard();
        }
        if (spinFaceLabel) {
            spinFaceLabel->setFormat("%d", faceOf(record.spinCardMove));
            spinFaceLabel->setVisible(true);
        }
        drawDiceNum(record.spinCardMove, record.spinCardLeft, record.spinCardRight);
        return true;
    }

    if (spinStep == 5) {
        setShown(diceBase1, false);
        spinStep = 6;
        spinTimer = 0;
        playSound(kSndCardGet);
        if (human) {
            int chance = luckyStopChance(pl.statA);
            if (pl.cardEffect[thirdCardCard] == 1) {
                pl.cardEffect[thirdCardCard] = 0;
                chance = 100;
            }
            record.spinCardRight = lrand48() % 100 < chance ? getFixedSpincard(-1) : getRandomSpincard();
        } else {
            record.spinCardRight = getRandomSpincard();
        }
        drawDiceNum(record.spinCardMove, record.spinCardLeft, record.spinCardRight);
    }
    return true;
}

// ---- frame steps --------------------------------------------------------------------

void GameVantoria::showSpinNeedleOnly()
{
    for (engine::Sprite* n : needlePic) setShown(n, false);
    setShown(needlePic[needleIndex % kNeedles], true);
}

void GameVantoria::turnSpinNeedle()
{
    setShown(spinArrow, false);
    showSpinNeedleOnly();
    if (frameCounter % 2 == 0) needleIndex = (needleIndex + 1) % kNeedles;
}

// Step 0: the panel slides down, then the roulette blinks its arrow until it is pressed.
void GameVantoria::spinSlideIn()
{
    ++spinTimer;
    int dy = 0;
    if (spinTimer <= 8) dy = 41;
    else if (spinTimer <= 17) dy = 21;
    else if (spinTimer <= 25) dy = 11;
    else if (spinTimer <= 34) dy = 6;
    if (dy && diceBase) diceBase->setPosition(480, diceBase->getPositionY() - dy);
    if (spinTimer == 35) {
        if (diceBase) diceBase->setPosition(480, 282);
        setShown(diceBase2, true);
    }
    if (spinTimer >= 36) {
        setShown(needlePic[needleIndex % kNeedles], true);
        setShown(spinArrow, spinTimer % 20 < 13);
        if (tutorialOn && (tutorTurn == 4 || tutorTurn == 12)) {
            const bool first = frameCounter % 40 < 30;
            setShown(tutorPic[17], first);
            setShown(tutorPic[18], !first);
        }
    }
}

// Step 2: the roulette stopped; its burst plays, then the left card is dealt.
void GameVantoria::spinBurstAndLeftCard()
{
    showSpinNeedleOnly();
    ++spinTimer;
    if (spinTimer == 60) {
        setShown(diceBase2, false);
        setShown(diceBoomPic[0], true);
    } else if (spinTimer >= 61 && spinTimer <= 65) {
        setShown(diceBoomPic[spinTimer - 61], false);
        setShown(diceBoomPic[spinTimer - 60], true);
    } else if (spinTimer == 66) {
        setShown(diceBoomPic[5], false);
        setShown(diceBase3, true);
    }
    if (spinTimer > 90) {
        record.spinCardLeft = getRandomSpincard();
        drawDiceNum(record.spinCardMove, record.spinCardLeft, record.spinCardRight);
        spinStep = 3;
        spinTimer = 0;
        playSound(kSndCardGet);
    }
}

// Step 3: the right card is dealt, or a human with the third-card effect spins for it (step 4).
void GameVantoria::spinRightCard()
{
    if (++spinTimer <= 30) return;
    const PlayerState& pl = vantplayer[record.curPlayer];
    if (record.curPlayer == 0 && (pl.cardEffect[thirdCardCard] == 1 || pl.cardEffect[profitTripleCard] == 3)) {
        spinStep = 4;
        return;
    }
    record.spinCardRight = getRandomSpincard();
    drawDiceNum(record.spinCardMove, record.spinCardLeft, record.spinCardRight);
    spinStep = 6;
    spinTimer = 0;
    playSound(kSndCardGet);
    if (tutorialOn && tutorTurn == 7) {
        tutorTurn = 8;
        setShown(tutorPic[6], true);
    }
}

// Step 6: the hand of the three cards is named and the turn's profit shown.
void GameVantoria::spinShowHand()
{
    if (++spinTimer <= 60) return;
    const int hand = checkSpincardPair();
    calcBusinessProfits(record.curPlayer);
    int profit = record.curPlayer == 0 ? bizProfit0 : bizProfit1;
    if (hand > 0) {
        playSound(hand >= 5 ? kSndPokerHigh : kSndPokerLow);
        static constexpr int kHandLabel[7] = {-1, 4, 5, 3, 2, 1, 0};
        setShown(diceCPic[kHandLabel[hand]], true);
        profit = static_cast<int>(profit + profit * spinHandMultiplier(hand));
    }
    if (spinFaceLabel2) {
        if (profit == 0) spinFaceLabel2->setString("--");
        else spinFaceLabel2->setFormat("%d", profit);
        spinFaceLabel2->setVisible(true);
    }
    spinStep = 7;
    spinTimer = 0;
}

// Step 7: a named hand flourishes for a while; then the cards and needles go.
void GameVantoria::spinFlourish()
{
    bool handShown = false;
    for (engine::Sprite* s : diceCPic) handShown = handShown || shown(s);
    const int wait = handShown ? 120 : 30;
    ++spinTimer;
    if (spinTimer <= wait && handShown) {
        for (engine::Sprite* s : diceFloPic) setShown(s, false);
        if (spinTimer < 80) setShown(diceFloPic[spinTimer / 8], true);
    }
    if (spinTimer > wait) {
        for (engine::Sprite* s : diceCPic) setShown(s, false);
        for (engine::Sprite* s : needlePic) setShown(s, false);
        setShown(diceBase2, false);
        setShown(diceBase3, false);
        spinStep = 8;
        spinTimer = 0;
    }
}

// The turn's profit times the hand into the roller's cash, and the store income times the
// hand into each of the roller's stores, with a label and a coin effect over each.
void GameVantoria::paySpinProfit()
{
    PlayerState& pl = vantplayer[record.curPlayer];
    const float m = spinHandMultiplier(checkSpincardPair());
    playSound(m > 1 ? kSndMoneyBig : kSndMoneyA);
    calcBusinessProfits(record.curPlayer);
    const int profit = record.curPlayer == 0 ? bizProfit0 : bizProfit1;
    pl.cash = addMoney(pl.cash, profit + static_cast<long long>(profit * m));
    for (int i = 0; i < record.blockCount && i < kBlockCount; ++i) {
        BlockState& b = mapblock[i];
        if (b.kind != store || b.owner != record.curPlayer) continue;
        const int base = getStoreIncome(b.storeLevel);
        const int bonus = static_cast<int>(m * base) + base;
        b.storeMoney = clampInt(static_cast<long long>(b.storeMoney) + bonus, 0, kMoneyMax);
        storeFiguresWritten();
        if (b.incomeLabel) {
            // Over the store where the camera has it now, not where it stood at set-up.
            b.incomeLabel->setPosition(b.posX, b.posY);
            b.incomeLabel->setFormat("+%d$", bonus);
        }
        const int x = static_cast<int>(b.posX + chipDx1 * b.facing);
        const int y = static_cast<int>(b.posY + chipDy1);
        if (m > 1) setMoneyBigEffect(x, y, 0);
        else setMoneyAEffect(x, y, 0);
    }
}

// Step 8: the panel slides away, the profit is paid and shown, and the move begins.
void GameVantoria::spinSlideOutAndPay()
{
    ++spinTimer;
    if (spinTimer == 1) {
        setShown(spinFaceLabel, false);
        setShown(spinFaceLabel2, false);
        setShown(spinArrow, false);
        drawDiceNum(0, 0, 0);
    } else if (spinTimer >= 2 && spinTimer <= 19) {
        if (diceBase) diceBase->setPosition(480, diceBase->getPositionY() + 40);
        setShown(diceBase2, false);
        setShown(diceBase3, false);
    } else if (spinTimer == 20) {
        showSpinTable(false, false);
        setShown(diceBase2, false);
        setShown(diceBase3, false);
    } else if (spinTimer == 21) {
        paySpinProfit();
    } else if (spinTimer >= 22 && spinTimer <= 34) {
        for (int i = 0; i < record.blockCount && i < kBlockCount; ++i) {
            const BlockState& b = mapblock[i];
            if (b.kind == store && b.owner == record.curPlayer) setShown(b.incomeLabel, true);
        }
    } else if (spinTimer >= 35) {
        PlayerState& pl = vantplayer[record.curPlayer];
        for (int i = 0; i < kBlockCount; ++i) setShown(mapblock[i].incomeLabel, false);
        pl.state = stateMovePending;
        pl.moveCountdown = 30;
        setVantPlayturnFrame(true);
        spinArmed = false;
    }
}

void GameVantoria::doDiceRolling()
{
    switch (spinStep) {
    case 0: spinSlideIn(); break;
    case 1:  // the roulette is held
        if (tutorialOn) {
            setShown(tutorPic[17], false);
            setShown(tutorPic[18], false);
        }
        turnSpinNeedle();
        break;
    case 2: spinBurstAndLeftCard(); break;
    case 3: spinRightCard(); break;
    case 4: setShown(spinArrow, frameCounter % 20 < 13); break;  // waits for the third-card press
    case 5: turnSpinNeedle(); break;                             // the third-card roulette turns
    case 6: spinShowHand(); break;
    case 7: spinFlourish(); break;
    case 8: spinSlideOutAndPay(); break;
    default: break;
    }
}
