// The two player pieces, their draw order, the action panel of the current turn state
// and the information overlay.
#include <cstdio>
#include <cstdlib>

#include "match/GameVantoria.h"

#include "board/FigureFrames.h"
#include "input/MatchButtons.h"
#include "match/MatchHelpers.h"

using engine::Sprite;

namespace {

constexpr int kCharacters = 10;  // character pictures 1..10, two variants each
constexpr int kPieceZBack = 110;
constexpr int kPieceZFront = 111;
constexpr int kPieceRingZ = 109;  // under both pieces

// Anything but 1 counts as player 0, so the result can index the two-player arrays without a
// further check.
int boundedPlayer(int p) { return p == 1 ? 1 : 0; }

// Whether any of the plate lies on the pause panel's body.
bool underPausePanel(const Sprite* plate)
{
    // A store without a plate counts as not covered, so showDMInfo still passes 1 to
    // resetStoreInfo for it.
    if (!plate) return false;
    const engine::Vec2 size = plate->getContentSize();
    const float x = plate->getPositionX(), y = plate->getPositionY();
    const TapRect& p = kPausePanelBody;
    // The position is taken as the plate's middle, so half the size reaches each edge. The
    // comparisons are strict: a plate that only touches the panel's edge does not lie on it.
    return x - size.x / 2 < p.right && x + size.x / 2 > p.left && y - size.y / 2 < p.top && y + size.y / 2 > p.bottom;
}

int humanCostume()
{
    const int c = config.costume;
    return c >= 0 && c < kCostumes ? c : 0;
}

// Costumes go in pairs, one pair to a character: the half picks the character and the remainder
// the variant. Costume 5 gives character 3 here and variant 2 in setVantPlayer.
int humanCharacter() { return humanCostume() / 2 + 1; }

// The stage's rival. A stage number without a character picture falls back to the first rival.
int rivalCharacter()
{
    const int s = record.selectedStage;
    return s >= 1 && s <= kCharacters ? s : 1;
}

// The player's figure in a round frame of a picture, once: drawn just over the picture and
// shown with it (markRivalTurn), as every node of the match is the layer's own child.
void standFigure(engine::Node* layer, const Sprite* frame, Sprite*& figure, const char* name, const FigureFrame& at)
{
    // Without its frame there is nothing to stand in, and a figure already made is kept, so a
    // repeated setVantPlayer adds no second one.
    if (!frame || figure) return;
    figure = Sprite::create(name);
    // The figure fills the picture from 9 to 90, so its middle is at 49.5, which is 4.5 above the
    // picture's own middle at 45. That difference, scaled, is taken off y below.
    const float scale = figureScale(at);
    // The figure's middle (its feet stand 9 of 90 above the bottom) on the frame's centre.
    figure->setPosition(at.x, at.y - 4.5f * scale);
    figure->setScale(scale);
    figure->setVisible(false);
    layer->addChild(figure, frame->getLocalZOrder());
}

}  // namespace

// Puts a player back at the start of a match and builds the sprites. It reads mapblock[0], the
// costume and the selected stage, so these must be set before the call, and the banner and veils
// must exist by then or they get no figure.
void GameVantoria::setVantPlayer(int p)
{
    p = boundedPlayer(p);
    PlayerState& pl = vantplayer[p];
    pl.active = true;
    pl.playerNo = p + 1;
    pl.moving = 0;
    pl.state = stateTurnStart;
    pl.position = 0;
    pl.cash = 500;
    pl.totalProperty = 0;
    pl.walkDir = 0;
    pl.walkHold = 0;
    pl.walkFrame = 0;
    pl.playerReserved = 0;
    pl.jailed = false;
    pl.jailTurns = 0;
    pl.franchise10Drawn = false;
    pl.salaryLevel = 1;

    // The two pieces share a block side by side: player 0 stands 16 left of the block's point and
    // player 1 stands 16 right of it.
    pl.pieceX = static_cast<float>(mapblock[pl.position].mapX - 16 + 32 * p);
    pl.pieceY = static_cast<float>(mapblock[pl.position].mapY);

    int character = 0;
    int variant = 0;
    if (p == 0) {
        character = humanCharacter();
        variant = humanCostume() % 2 + 1;
    } else {
        character = rivalCharacter();
        // Human and rival can meet in the same character: costume 4 is character 3, variant 1, so
        // the rival of stage 3 takes variant 2. With different characters the variant is drawn at
        // random.
        if (character == humanCharacter())
            variant = humanCostume() % 2 == 0 ? 2 : 1;  // never the human's own outfit
        else
            variant = static_cast<int>(lrand48() % 2) + 1;
    }
    char name[48];
    std::snprintf(name, sizeof name, "grp/charactor%d_%d.png", character, variant);

    // Every walking frame gets a sprite of its own, hidden for now, and a step shows another one
    // of them. The anchor at a tenth of the height is where the feet stand (9 of 90), so a piece's
    // position is the spot under its feet.
    for (Sprite*& s : pl.pieceSprite) {
        s = Sprite::create(name);
        s->setPosition(pl.pieceX, pl.pieceY);
        s->setAnchorPoint(0.5f, 0.1f);
        s->setVisible(false);
        addChild(s, kPieceZBack);
    }
    if (!pieceRing[p]) {
        pieceRing[p] = Sprite::create(p == 0 ? "grp/piece_ring_1.png" : "grp/piece_ring_2.png");
        pieceRing[p]->setVisible(false);
        addChild(pieceRing[p], kPieceRingZ);
    }
    // Makes the next placePieceRings go through even if nothing else has changed; until then a new
    // ring stays hidden.
    piecesMoved = true;
    standFigure(this, turnBanner[p], turnBannerFigure[p], name, kTurnBannerFigure);
    if (p == 1) {
        standFigure(this, rivalVeils[0], rivalVeilFigure, name, kRivalVeils[0].figure());
        standFigure(this, rivalSpinVeil, rivalSpinVeilFigure, name, kRivalSpinFigure);
        standFigure(this, rivalSalaryVeil, rivalSalaryVeilFigure, name, kRivalSalaryVeil.figure());
    }
    pl.portrait = Sprite::create(name);
    // Both points lie inside the players' frames of board/StatusPlates.h: (45, 531) within x
    // 4..186, y 512..620, and (819, 33) within x 774..956, y 14..122. Frame and portrait have to
    // move together.
    if (p == 0) pl.portrait->setPosition(45, 531);
    else pl.portrait->setPosition(819, 33);
    pl.portrait->setAnchorPoint(0.5f, 0.1f);
    addChild(pl.portrait, kPieceZBack);

    // spriteSet is the first index of a run of frames, 0 or 7, and walkFrame is added to it to
    // find the shown sprite. Directions that share a run differ only in the flip. With walkDir
    // just set to 0, the piece starts on sprite 0, unflipped.
    switch (pl.walkDir) {
    case 1: pl.spriteSet = 7, pl.spriteFlip = true; break;
    case 2: pl.spriteSet = 7, pl.spriteFlip = false; break;
    case 3: pl.spriteSet = 0, pl.spriteFlip = true; break;
    default: pl.spriteSet = 0, pl.spriteFlip = false; break;
    }
    Sprite* shown = pl.pieceSprite[pl.spriteSet];
    shown->setFlippedX(pl.spriteFlip);
    shown->setVisible(true);
}

// After the frame's moves: each ring under its player's shown piece, at its feet.
void GameVantoria::placePieceRings()
{
    // Nothing is done while the stamp, the move flag and both sprite indices are as they were at
    // the last placing. A stamp of 0 never matches, so the first call always places the rings.
    if (ringsStamp != 0 && ringsStamp == engine::shownChanges && !piecesMoved &&
        ringsSprite[0] == vantplayer[0].spriteSet + vantplayer[0].walkFrame &&
        ringsSprite[1] == vantplayer[1].spriteSet + vantplayer[1].walkFrame)
        return;
    // Taken before the setShown calls below: should those change the counter, the next call simply
    // places the rings once more.
    ringsStamp = engine::shownChanges;
    piecesMoved = false;
    for (int p = 0; p < 2; ++p) {
        const PlayerState& pl = vantplayer[p];
        const int i = pl.spriteSet + pl.walkFrame;
        ringsSprite[p] = i;
        Sprite* ring = pieceRing[p];
        if (!ring) continue;
        const Sprite* piece = i >= 0 && i < 14 ? pl.pieceSprite[i] : nullptr;
        // The expected frame may be missing or hidden. Then whichever sprite of the player is
        // visible carries the ring, the last one found if there are several, and with none visible
        // the ring is hidden too.
        if (!piece || !piece->isVisible()) {
            piece = nullptr;
            for (const Sprite* s : pl.pieceSprite)
                if (s && s->isVisible()) piece = s;
        }
        if (piece) ring->setPosition(piece->getPositionX(), piece->getPositionY());
        engine::setShown(ring, piece != nullptr);
    }
}

// Decides which piece covers the other. On blocks 0 to 16 the higher number is in front, on the
// later blocks the lower one: at 5 and 3 player 0 is in front, at 20 and 25 as well. On the same
// block player 1 is in front.
void GameVantoria::exchangePlayerZ()
{
    const int a = vantplayer[0].position;
    const int b = vantplayer[1].position;
    const bool aNear = a >= 0 && a <= 16;
    const bool bNear = b >= 0 && b <= 16;
    int front = 1;
    if (aNear && bNear) {
        front = a > b ? 0 : 1;
    } else if (!aNear && !bNear) {
        front = a < b ? 0 : 1;
    } else {
        // One piece on each half of the board: the headquarters is the back, the jail the front.
        if (a == 0) front = 1;
        // Only one of the two positions can be in 0..16 here, so at most one of these four tests
        // applies. With neither corner taken, as at 8 and 20, player 1 stays in front.
        if (b == 0) front = 0;
        if (a == 16) front = 0;
        if (b == 16) front = 1;
    }
    for (int p = 0; p < 2; ++p)
        for (Sprite* s : vantplayer[p].pieceSprite)
            if (s) s->setLocalZOrder(p == front ? kPieceZFront : kPieceZBack);
}

// Hides all panels and fund labels first, then raises what the current player's state calls for,
// so one call switches panels. With show false the state's case still runs: the fund fields start
// over and tutorial steps advance.
void GameVantoria::setVantPlayturnFrame(bool show)
{
    engine::Node* panels[10] = {turnPanel,     cardPanel,    dicePanel, ownStorePanel, enemyStorePanel,
                                emptyLotPanel, chamberPanel, jailPanel, eventPanel,    hqPanel};
    for (engine::Node* n : panels) setShown(n, false);
    setShown(fundKnob, false);
    setShown(fundStoreLabel, false);
    setShown(fundCashLabel, false);
    setShown(fundThirdLabel, false);
    for (engine::Label* l : fundRangeLabel) setShown(l, false);
    setShown(fundMovedLabel, false);
    setShown(enemyStoreLabel, false);

    const int cur = boundedPlayer(record.curPlayer);
    const PlayerState& pl = vantplayer[cur];
    // A position off the board reads block 0 instead, which keeps the index into mapblock in
    // range.
    const int here = validBlock(pl.position) ? pl.position : 0;
    const BlockState& blk = mapblock[here];

    switch (pl.state) {
    case stateTurnStart:
        setShown(turnPanel, show);
        if (tutorialOn && cur == 0) {
            if (tutorTurn == 11) setShown(tutorPic[19], show);
            if (tutorTurn == 18) setShown(tutorPic[13], show);
        }
        break;
    case stateCardUse: setShown(cardPanel, show); break;
    case stateOwnStore:
        setShown(ownStorePanel, show);
        if (fundKnob) {
            fundKnob->setPosition(480, 377);
            fundKnob->setVisible(show);
        }
        if (fundStoreLabel) fundStoreLabel->setFormat("%d", blk.storeMoney), fundStoreLabel->setVisible(show);
        if (fundCashLabel) fundCashLabel->setFormat("%d", pl.cash), fundCashLabel->setVisible(show);
        if (fundThirdLabel) fundThirdLabel->setFormat("%d", blk.capacity), fundThirdLabel->setVisible(show);
        // The slider's ends: all the store's money out, or as much in as the purse or the
        // store's room allows, whichever is less.
        if (fundRangeLabel[0]) fundRangeLabel[0]->setFormat("take %d", blk.storeMoney), fundRangeLabel[0]->setVisible(show);
        if (fundRangeLabel[1]) {
            // With capacity 1000, 700 in the store and 500 in cash, the room is 300 and the label
            // reads "put 300"; with only 200 in cash it reads "put 200".
            const int room = blk.capacity - blk.storeMoney;
            fundRangeLabel[1]->setFormat("put %d", pl.cash < room ? pl.cash : room);
            fundRangeLabel[1]->setVisible(show);
        }
        // A transfer starts from the store's present money with nothing moved yet, in step with
        // the knob set back to its starting point above.
        fundBase = blk.storeMoney;
        fundDelta = 0;
        showFundMoved();
        setShown(fundMovedLabel, show);
        // A grab left from a touch the panel under it never saw would swallow the next OK.
        fundDragging = false;
        if (tutorialOn && tutorTurn == 14) {
            // Moving the step on here keeps a later call from raising the same picture again; the
            // enemy store and empty lot cases do likewise.
            tutorTurn = 15;
            setShown(tutorPic[10], true);
        }
        break;
    case stateEnemyStore:
        setShown(enemyStorePanel, show);
        if (enemyStoreLabel) enemyStoreLabel->setFormat("%d", blk.storeMoney), enemyStoreLabel->setVisible(show);
        if (tutorialOn && tutorTurn == 17) {
            tutorTurn = 22;
            setShown(tutorPic[12], true);
        }
        break;
    case stateEmptyLot:
        setShown(emptyLotPanel, show);
        if (tutorialOn && tutorTurn == 9) {
            tutorTurn = 10;
            setShown(tutorPic[7], true);
        }
        break;
    case stateHeadquarters: setShown(hqPanel, show); break;
    case stateJewelChamber: setShown(chamberPanel, show); break;
    case stateJail: setShown(jailPanel, show); break;
    case stateEventBlock: setShown(eventPanel, show); break;
    default: break;  // spin, move and anything else have no panel
    }
}

// Looks at the panels of setVantPlayturnFrame except dicePanel, so a screen with that one alone
// answers false.
bool GameVantoria::isFrameInfoBtnShow()
{
    const engine::Node* panels[9] = {turnPanel,  cardPanel, emptyLotPanel, hqPanel,        chamberPanel,
                                     jailPanel, eventPanel, ownStorePanel, enemyStorePanel};
    for (const engine::Node* n : panels)
        if (shown(n)) return true;
    return false;
}

void GameVantoria::showDMInfo()
{
    if (pausePanel) pausePanel->setVisible(true);
    if (speedLabel) {
        speedLabel->setFormat("Speed x%d", gameSpeed);
        speedLabel->setVisible(true);
    }
    // Labels 0 to 2 belong to the rival and 3 to 5 to the human, so the order here must follow the
    // labels' places on the panel.
    const int values[6] = {vantplayer[1].statA, vantplayer[1].statB, vantplayer[1].statC,
                           vantplayer[0].statA, vantplayer[0].statB, vantplayer[0].statC};
    for (int i = 0; i < 6; ++i) {
        if (!infoLabel[i]) continue;
        infoLabel[i]->setFormat("%d", values[i]);
        infoLabel[i]->setVisible(true);
    }
    for (int b = 0; b < kBlockCount; ++b) {
        if (!mapblock[b].inUse || mapblock[b].kind != store) continue;
        // A plate the panel would cut shows only its edges: it is left out.
        const bool clear = !underPausePanel(mapblock[b].infoPlate);
        if (mapblock[b].infoPlate) mapblock[b].infoPlate->setVisible(clear);
        resetStoreInfo(b, clear ? 1 : 0);
    }
}

void GameVantoria::hideDMInfo()
{
    if (pausePanel) pausePanel->setVisible(false);
    if (speedLabel) speedLabel->setVisible(false);
    for (engine::Label* l : infoLabel)
        if (l) l->setVisible(false);
    // Goes over every block, not just the stores showDMInfo picked, so no plate stays up whatever
    // has become of its block meanwhile.
    for (int b = 0; b < kBlockCount; ++b) {
        if (mapblock[b].infoPlate) mapblock[b].infoPlate->setVisible(false);
        resetStoreInfo(b, 0);
    }
}
