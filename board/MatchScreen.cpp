// Builds every picture and label of the match screen once, hidden, before the first frame.
// The rules afterwards only show, hide, move and relabel them.
//
//   buildMatchScreen   board picture and camera, layout constants, arrival panels, effect
//                      pools, win and prologue pictures, turn banners, status bar, overlays
//   buildSpinScreen    roulette screen and jewel chamber
//   buildTutorialPictures
#include <cstdio>

#include "engine/Director.h"
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"
#include "board/SpinTableLook.h"
#include "rules/ChanceCards.h"

using engine::Color3B;
using engine::Label;
using engine::Sprite;

namespace {

constexpr const char* kFont = "fonts/arial.ttf";
constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kWhite{255, 255, 255};

// The last step of every picture made here: it places the sprite, hides it, hangs it on the layer
// at z and returns the same pointer, so a call can be assigned straight to a member. The sprite is
// used without a check, so it must exist.
Sprite* placePic(engine::Node* layer, Sprite* s, float x, float y, int z)
{
    s->setPosition(x, y);
    s->setVisible(false);
    layer->addChild(s, z);
    return s;
}

Sprite* makePic(engine::Node* layer, const char* file, float x, float y, int z)
{
    return placePic(layer, Sprite::create(file), x, y, z);
}

// Labels start hidden like the pictures. An empty text is a placeholder: the label has its place,
// size and z from the start, and its words are set later.
Label* makeLabel(engine::Node* layer, const char* text, float size, float x, float y, int z,
                 Color3B colour = kBlack)
{
    Label* l = Label::createWithTTF(text, kFont, size);
    l->setColor(colour);
    l->setPosition(x, y);
    l->setVisible(false);
    layer->addChild(l, z);
    return l;
}

// A row of numbered pictures "fmt" with first..first+count-1, all at one point.
template <size_t N>
void makePicRow(engine::Node* layer, Sprite* (&out)[N], const char* fmt, int first, float x, float y, int z)
{
    char name[64];
    for (size_t i = 0; i < N; ++i) {
        // Index i holds the picture numbered first + i. With first = 1, as in the calls below,
        // picture n is therefore found at index n - 1.
        numberedName(name, sizeof name, fmt, first + static_cast<int>(i));
        out[i] = makePic(layer, name, x, y, z);
    }
}

// The 40 playing cards in deck order: card k is suit k / 10 + 1, rank k mod 10 + 1. A row
// after the first shares the first row's pictures.
void makeDeckRow(engine::Node* layer, Sprite* (&row)[40], float x, float y, int z, Sprite* const* first = nullptr)
{
    char name[48];
    for (int k = 0; k < 40; ++k) {
        // With a first row given, no file is looked up: card k is made from that row's card k. The
        // given row must therefore be filled completely before this call.
        if (first) {
            row[k] = placePic(layer, Sprite::createSharing(*first[k]), x, y, z);
            continue;
        }
        // Card 23, for example, is 23 / 10 + 1 = 3 and 23 % 10 + 1 = 4, so it loads
        // "grp/card3_4.png".
        numberedName(name, sizeof name, "grp/card%d_%d.png", k / 10 + 1, k % 10 + 1);
        row[k] = makePic(layer, name, x, y, z);
    }
}

// The calls below fill this by position in a brace list, so reordering the fields would silently
// change what each number means. The pictures are numbered from 1 up to the count, and the anchor
// is a fraction of the picture's size.
struct PoolLayout {
    const char* fmt;
    int pictures;
    float anchorX, anchorY;
    float x, y;
    int z;
};

// Fills every slot of one effect pool with its own sprites, so that several effects of a kind can
// be shown at once without creating anything during play.
template <size_t N>
void makePool(GameVantoria& layer, EffectSlot (&pool)[N], EffectPool kind, const PoolLayout& layout)
{
    // Every slot shows the same pictures: the first slot's are looked up, the others share them.
    char name[64];
    for (size_t k = 0; k < N; ++k) {
        EffectSlot& slot = pool[k];
        // The slot's flag is given the counter of its kind and the one for all kinds. This is done
        // for each slot, whether or not it shares its pictures.
        slot.active.countIn(&layer.liveEffects[kind], &layer.liveEffectsTotal);
        // A layout that names more than kMaxEffectPictures pictures is cut off at that limit
        // instead of writing further into the slot.
        for (int i = 0; i < layout.pictures && i < kMaxEffectPictures; ++i) {
            Sprite* s = nullptr;
            if (k == 0) {
                numberedName(name, sizeof name, layout.fmt, i + 1);
                s = makePic(&layer, name, layout.x, layout.y, layout.z);
            } else {
                // Slot 0 is filled first and under the same limits, so its picture i already
                // exists when a later slot shares it. Running the slots in another order would
                // break this.
                s = placePic(&layer, Sprite::createSharing(*pool[0].pictures[i]), layout.x, layout.y, layout.z);
            }
            // The anchor decides which point of the picture lies on its position. At 0.5, 0.125
            // that is the middle of the width and an eighth of the height up, so the picture
            // stands mostly above the spot.
            s->setAnchorPoint(layout.anchorX, layout.anchorY);
            slot.pictures[i] = s;
        }
    }
}

}  // namespace

// Sets up the camera and the block offsets first, then makes the pictures and labels in fixed
// layers. Higher z is drawn over lower, so a new picture needs a z that fits between the things it
// should cover and those that should cover it.
void GameVantoria::buildMatchScreen()
{
    // ---- board picture and camera ----
    boardPic = Sprite::create("grp/map_basepan.png");
    // With the anchor in the lower left corner, adjScreenPos can scroll by placing the picture at
    // (-scrSx, -scrSy). A centred anchor would shift the board by half its size.
    boardPic->setAnchorPoint(0, 0);
    addChild(boardPic, 0);
    // The board's size is taken from its picture. adjScreenPos limits the scroll to mapSize -
    // screenSize, so both sizes must be set before the camera first moves.
    const engine::Vec2 tex = boardPic->getContentSize();
    scene_size = {tex.x, tex.y};
    mapSize = scene_size;
    const engine::Vec2 win = engine::Director::getInstance().getVisibleSize();
    screenSize = {win.x, win.y};
    // The scroll and the last camera step start at zero together, matching the board picture at
    // (0, 0). A step left over from before would be subtracted from every block by adjObjectPos.
    scrSx = scrSy = 0;
    adjSx = adjSy = 0;
    boardPic->setPosition(0, 0);

    // ---- layout constants of the blocks ----
    blockAnchorDx = 15;
    // Base tiles stand at posX - blockAnchorDx * facing and posY - blockAnchorDy. For a block at
    // (300, 200) that is (285, 182) with facing 1 and (315, 182) with facing -1.
    blockAnchorDy = 18;
    // RestoreData adds these two to a building's place, while setEmptyToStore and
    // placeStoreObjects use the bare block position. The routes agree because both values are
    // zero.
    storeGrpDx = 0;
    storeGrpDy = 0;
    // The three chip stacks of a store, each 14 further out and 9 higher than the one before. The
    // x offsets are multiplied by the block's facing, so mirrored blocks get mirrored stacks.
    chipDx0 = -24, chipDx1 = -38, chipDx2 = -52;
    chipDy0 = -41, chipDy1 = -32, chipDy2 = -23;
    // Each chip sits 4 above the one below it, so the ninth (c = 8) is 32 above the first.
    chipStep = 4;

    // ---- state panels and arrival notices ----
    turnPanel = makePic(this, "grp/mapui1_chancedice.png", 480, 320, 120);
    cardPanel = makePic(this, "grp/mapui2_usecard.png", 480, 320, 120);
    dicePanel = makePic(this, "grp/mapui3_dice.png", 480, 320, 120);
    ownStorePanel = makePic(this, "grp/mapui4_myland.png", 480, 320, 120);
    enemyStorePanel = makePic(this, "grp/mapui5_enemyland.png", 480, 320, 120);
    emptyLotPanel = makePic(this, "grp/mapui6_event.png", 480, 320, 120);
    chamberPanel = makePic(this, "grp/mapui9_jewelcham.png", 480, 320, 120);
    jailPanel = makePic(this, "grp/mapui12_jail.png", 480, 320, 120);
    // The same picture as the chamber panel but a sprite of its own, so the two can be shown and
    // hidden independently.
    eventPanel = makePic(this, "grp/mapui9_jewelcham.png", 480, 320, 120);
    hqPanel = makePic(this, "grp/mapui7_hq.png", 480, 320, 120);

    mapControl = makePic(this, "grp/dice_map_control.png", 480, 320, 120);
    mapCursor = makePic(this, "grp/dice_map_cursor.png", 480, 320, 121);
    salaryPanel = makePic(this, "grp/info_salary.png", adj_centerx + 156, adj_centery + 250, 121);
    salaryLabel = makeLabel(this, "", 14, adj_centerx + 156, adj_centery + 193, 122);
    makePicRow(this, dicePic, "grp/dice%d.png", 1, 160, 249, 121);
    makePicRow(this, lotEventPic, "grp/emptyevent%d.png", 1, 160, 233, 121);

    char name[48];
    for (int k = 0; k < kCardKinds; ++k) {
        // Two series of files, split at franchiseCard1. Kind 0 takes "chancecard_n1". The 23 is
        // written out and tied to that constant: with franchiseCard1 at 24, kind 24 takes
        // "chancecard_f1". Moving the constant means changing the 23 as well.
        if (k < franchiseCard1) numberedName(name, sizeof name, "grp/chancecard_n%d.png", k + 1);
        else numberedName(name, sizeof name, "grp/chancecard_f%d.png", k - 23);
        cardPic[k] = makePic(this, name, 480, 347, 128);
    }
    cardCountLabel = makeLabel(this, "", 20, 480, 464, 129);
    makePicRow(this, diceNoPic, "grp/dice_no%d.png", 1, 190, 263, 122);

    fundKnob = makePic(this, "grp/mapui4_mylandbtn.png", 480, 377, 121);
    fundStoreLabel = makeLabel(this, "", 20, 477, 450, 121);
    fundCashLabel = makeLabel(this, "", 18, 416, 412, 121);
    fundThirdLabel = makeLabel(this, "", 18, 541, 412, 121);
    // Between the slider strip and the buttons under it, which they must not reach.
    // Made (hidden) with words of the kind they show, and numbers with a number: what their
    // text needs is then made with the screen rather than at their first showing.
    fundRangeLabel[0] = makeLabel(this, "take 0", 11, 408, 348, 121);
    fundRangeLabel[1] = makeLabel(this, "put 0", 11, 552, 348, 121);
    fundMovedLabel = makeLabel(this, "", 11, 480, 348, 121);
    enemyStoreLabel = makeLabel(this, "", 16, 475, 413, 121);
    // Numbers from the start (hidden), as above.
    spinFaceLabel = makeLabel(this, "0", 28, 396, 341, 122, kWhite);
    spinFaceLabel2 = makeLabel(this, "0", 28, 555, 341, 122, kWhite);

    // The money notices for both players share one spot at z 122, and their two figures lie 12
    // below its centre at z 123, so a figure stays readable over whichever notice is up.
    loseMoneyPic = makePic(this, "grp/info_losemoney.png", adj_centerx + 160, adj_centery + 320, 122);
    getMoneyPic = makePic(this, "grp/info_getmoney.png", adj_centerx + 160, adj_centery + 320, 122);
    loseMoneyLabel = makeLabel(this, "", 24, adj_centerx + 160, adj_centery + 308, 123);
    rivalMoneyNote[0] = makePic(this, "grp/rival_toll_paid.png", adj_centerx + 160, adj_centery + 320, 122);
    rivalMoneyNote[1] = makePic(this, "grp/rival_cash_in.png", adj_centerx + 160, adj_centery + 320, 122);
    getMoneyLabel = makeLabel(this, "", 24, adj_centerx + 160, adj_centery + 308, 123);

    // At 199 it stays above the tutorial pictures (150) and the roulette's diceFloPic (170).
    pauseButton = makePic(this, "grp/arrow_pause.png", 480, 320, 199);
    willpowerPanel = makePic(this, "grp/info6_willpower.png", 480, 320, kOverNoticesZ);
    jewelGetNotice = makePic(this, "grp/infof6_jewelget.png", 638, 602, 127);
    // One picture used twice at the same point: this one lies just over the board at z 5, under
    // the panels at 120, and the flash lies over them at 128. Their labels follow one step higher,
    // at 6 and 129.
    jewelBonusIcon = makePic(this, "grp/jewel_bonus0.png", 480, 611, 5);
    jewelBonusFlash = makePic(this, "grp/jewel_bonus0.png", 480, 611, 128);
    pendingJewelLabel = makeLabel(this, "", 22, 471, 626, 6, kWhite);
    jewelGainLabel = makeLabel(this, "", 22, 471, 626, 129, kWhite);
    makePicRow(this, dogDicePic, "grp/dogdice%d.png", 1, 480, 320, 128);
    forcedSaleNotice = makePic(this, "grp/info_forcedsale.png", 480, 320, 122);
    forcedSaleLabel = makeLabel(this, "", 15, 480, 277, 123);  // between the notice's words and "Tap to go on"
    gameOverPic = makePic(this, "grp/gameover.png", 480, 320, 122);
    impossibleNotice = makePic(this, "grp/info_impossible.png", 480, 320, 130);
    // A refusal's reason, over the middle line of the notice (420 x 140 on the centre).
    tutorNotePlate = makePic(this, "grp/tutor_note.png", 480, 318, 151);
    // The plate at 151 and these words at 152 go over the tutorial pictures, which
    // buildTutorialPictures puts at 150.
    tutorNote = makeLabel(this, "", 14, 480, 318, 152);
    static const char* const bonus[5] = {"grp/infof1_sandchick.png", "grp/infof2_steak.png",
                                         "grp/infof3_saladbar.png", "grp/infof4_familyresto.png",
                                         "grp/infof5_buffet.png"};
    for (int i = 0; i < 5; ++i) storeBonusPanel[i] = makePic(this, bonus[i], 480, 320, kOverNoticesZ);

    // ---- effect pools ----
    makePool(*this, fungFx, fungPool, {"grp/movement%d.png", 7, 0.5f, 0.125f, 480, 320, 130});
    makePool(*this, remodelFx, remodelPool, {"grp/franchiseremo%d.png", 6, 0.5f, 0.5f, 480, 320, 130});
    makePool(*this, poisonFx, poisonPool, {"grp/bad_poibrak%d.png", 6, 0.5f, 0.5f, 480, 320, 130});
    makePool(*this, drawFx, drawPool, {"grp/good_drawtavo%d.png", 7, 0.5f, 0.5f, 480, 320, 130});
    makePool(*this, financeFx, financePool, {"grp/powerupfinance%d.png", 6, 0.5f, 0.5f, 480, 320, 130});
    makePool(*this, storeBombFx, storeBombPool, {"grp/storebomb%d.png", 10, 0.5f, 0.12f, 480, 320, 130});
    makePool(*this, tollBombFx, tollBombPool, {"grp/tollbomb%d.png", 10, 0.5f, 0.21f, 480, 320, 130});
    // Unlike the other pools this one lies at z 120, so its pictures pass under jewelGetNotice
    // (127) and jewelBonusFlash (128).
    makePool(*this, jewelFx, jewelPool, {"grp/jewel_bonus%d.png", 10, 0.5f, 0.5f, 480, 595, 120});
    makePool(*this, moneyAFx, moneyAPool, {"grp/money_a%d.png", 7, 0.5f, 0.5f, 480, 320, 130});
    makePool(*this, moneyBigFx, moneyBigPool, {"grp/money_big%d.png", 12, 0.5f, 0.23f, 480, 320, 130});
    makePool(*this, lightFx, lightPool, {"grp/effect_open%d.png", 7, 0.5f, 0.5f, 480, 320, 130});
    makePool(*this, upgradeFx, upgradePool, {"grp/effect_upgrade%d.png", 5, 0.5f, 0.5f, 480, 320, 130});
    // The black copy at 131 is drawn under the white text at 132, and both are above the effect
    // pictures at 130. These slots report to a counter of their own, not to the effects' total.
    for (FloatTextSlot& slot : floatText) {
        slot.active.countIn(&liveTexts);
        slot.shadow = makeLabel(this, "", 20, 0, 0, 131, kBlack);
        slot.text = makeLabel(this, "", 20, 0, 0, 132, kWhite);
    }

    // ---- win and prologue pictures, turn banners ----
    epiloguePic = makePic(this, "grp/epilogue.png", 480, 320, 130);
    static const char* const scoreItems[5] = {"grp/scoreitem1_dia.png", "grp/scoreitem2_gold.png",
                                              "grp/scoreitem3_silver.png", "grp/scoreitem4_bronz.png",
                                              "grp/scoreitem5_heart.png"};
    for (int i = 0; i < 5; ++i) scoreItemPic[i] = makePic(this, scoreItems[i], 117, 106, 131);
    rewardJewelLabel = makeLabel(this, "", 20, 421, 227, 132);
    rewardMoneyLabel = makeLabel(this, "", 20, 518, 227, 132);
    resultReasonLabel = makeLabel(this, "You won.", 20, 480, 300, 132);  // words, as above
    prologuePic = makePic(this, "grp/prologue.png", 480, 320, 130);
    // Index 0 holds "infoturn_1", the banner startSavedTurn shows for the human; index 1 is the
    // rival's.
    makePicRow(this, turnBanner, "grp/infoturn_%d.png", 1, 480, 320, 132);

    // ---- status bar: player 0 top left, player 1 bottom right ----
    // Under the portraits (z 110) and every figure, over the board.
    statusPlates = makePic(this, "grp/status_plates.png", 480, 320, 105);
    // placePic hides everything it places, so a picture that belongs on the screen from the first
    // frame has to be shown again here.
    statusPlates->setVisible(true);
    for (int k = 0; k < kRivalVeilCount; ++k)
        rivalVeils[k] = makePic(this, kRivalVeils[k].picture, 480, 320, kRivalVeils[k].z);
    rivalSpinVeil = makePic(this, "grp/rival_spin_veil.png", 480, 320, 126);
    rivalSalaryVeil = makePic(this, kRivalSalaryVeil.picture, 480, 320, kRivalSalaryVeil.z);
    turnMarker[0] = makePic(this, "grp/map_basepancors.png", 93, 568, 132);
    turnMarker[1] = makePic(this, "grp/map_basepancors.png", 867, 73, 132);
    comThinking = makePic(this, "grp/info_com2.png", 61, 408, 132);
    cashLabel[0] = makeLabel(this, "0", 20, 120, 591, 132);
    cashLabel[1] = makeLabel(this, "0", 20, 890, 96, 132);
    profitLabel[0] = makeLabel(this, "", 20, 132, 530, 132);
    profitLabel[1] = makeLabel(this, "", 20, 907, 35, 132);
    statusLabel[0] = makeLabel(this, "", 12, 74, 33, 122);
    statusLabel[1] = makeLabel(this, "", 12, 74, 10, 122);
    statusLabel[2] = makeLabel(this, "", 20, 58, 38, 122);
    // The goal is read once, while the screen is built, so the record must already hold it by
    // then. The jewel count below is taken from config in the same way.
    statusLabel[2]->setFormat("%d", record.goalCash);
    statusLabel[2]->setVisible(true);
    statusLabel[3] = makeLabel(this, "", 10, 151, 12, 122);
    statusLabel[4] = makeLabel(this, "", 10, 211, 15, 122);
    statusLabel[5] = makeLabel(this, "", 10, 159, 6, 122);
    jewelLabel = makeLabel(this, "", 22, 173, 41, 122);
    jewelLabel->setFormat("%d", config.jewels);
    jewelLabel->setVisible(true);
    statusLabel[6] = makeLabel(this, "", 22, 160, 310, 129, Color3B{253, 244, 3});
    statusLabel[7] = makeLabel(this, "", 18, 180, 106, 129);

    // ---- overlays ----
    pausePanel = makePic(this, "grp/infopause_1.png", 480, 335, 130);
    // At 132 it covers both the pause panel (130) and the labels on it (131).
    quitPanel = makePic(this, "grp/infopause_2.png", 480, 320, 132);
    static const float infoX[3] = {353, 476, 629};
    // Two rows of three: i % 3 picks the column and i < 3 the upper row. Label 4, for example,
    // goes to x 476, y 308.
    for (int i = 0; i < 6; ++i) infoLabel[i] = makeLabel(this, "", 20, infoX[i % 3], i < 3 ? 342 : 308, 131);
    speedLabel = makeLabel(this, "", 18, 640, 241, 131, kWhite);
    buildBlockCard();
}

// Makes the roulette screen before the jewel chamber, because the chamber's cards share the
// pictures loaded for the roulette's first row.
void GameVantoria::buildSpinScreen()
{
    spinArrow = makePic(this, "grp/dice_spinarrow.png", 570, 156, 122);
    diceBase = makePic(this, "grp/dice_base.png", 480, 282, 121);
    diceBase1 = makePic(this, "grp/dice_base1.png", 480, 84, 122);
    diceBase2 = makePic(this, "grp/dice_base2.png", 480, 578, 122);
    diceBase3 = makePic(this, "grp/dice_base3.png", 480, 578, 122);
    spinBackOff = makePic(this, "grp/dice_back_off.png", 43, 24, 123);
    // Moved with the table as it slides (drawn over it, made after it at its z): the roulette
    // button's words and the goal and jewel figures the table covers on the status bar.
    for (int k = 0; k < kSpinCaptionCount; ++k)
        spinCaption[k] = makePic(this, kSpinCaptionPicture[k], kSpinCaptionX, kSpinCaptionY, 121);
    // The text sizes 20 and 22 repeat those of statusLabel[2] and jewelLabel, the figures these
    // two stand in for while the table covers them.
    spinGoalLabel = makeLabel(this, "", 20, kSpinTableGoal.labelX, kSpinTableGoal.labelY, 121);
    spinJewelLabel = makeLabel(this, "", 22, kSpinTableJewels.labelX, kSpinTableJewels.labelY, 121);
    makePicRow(this, needlePic, "grp/diceroll_needle%d.png", 1, 480, 157, 122);
    static const float spinRowX[3] = {476, 384, 568};
    // Row 0 loads the 40 files and the other two share them, giving 120 sprites from 40 pictures.
    // Row 0 is the middle column here, row 1 the left and row 2 the right.
    for (int r = 0; r < 3; ++r) makeDeckRow(this, spinCardPic[r], spinRowX[r], 271, 123, r ? spinCardPic[0] : nullptr);
    makePicRow(this, diceCPic, "grp/dicec_%d.png", 1, 480, 475, 135);
    makePicRow(this, diceFloPic, "grp/dice_flo%d.png", 1, 471, 504, 170);

    makePicRow(this, chamberBase, "grp/jewelchamber_base%d.png", 1, 480, 420, 124);
    static const float chamberRowX[3] = {387, 479, 571};
    // Here the rows run left to right, unlike the roulette's. At z 123 the cards are drawn under
    // the chamber base (124), while the labels at 125 lie over it.
    for (int r = 0; r < 3; ++r) makeDeckRow(this, chamberCardPic[r], chamberRowX[r], 403, 123, spinCardPic[0]);
    chamberLabel = makeLabel(this, "", 18, 629, 356, 125, kWhite);
    for (int i = 0; i < kDuelStakeLineCount; ++i)
        duelStakeLine[i] = makeLabel(this, "", kDuelStakeLineSize[i], kDuelStakeLineX, kDuelStakeLineY[i], 125);
    // Blocks are numbered from 0, so -1 matches none of them: no duel stake has been written to
    // the lines yet.
    duelStakeBlock = -1;
    makePicRow(this, diceBoomPic, "grp/dice_boom%d.png", 1, 480, 590, 135);
}

// The order of the 20 pictures is the numbering other code must use: 0 to 16 are the main series,
// 17 and 18 the two extra pictures of number 4, and 19 the extra one of number 8.
void GameVantoria::buildTutorialPictures()
{
    char name[48];
    for (int k = 0; k < 20; ++k) {
        // The usual place; the extra pictures below override it where they need another.
        float x = 480, y = 248;
        if (k < 17) {
            std::snprintf(name, sizeof name, "grp/tutor_vela%d.png", k + 1);
        } else if (k == 17 || k == 18) {
            // k = 17 gives "tutor_vela4_1" and k = 18 gives "tutor_vela4_2".
            std::snprintf(name, sizeof name, "grp/tutor_vela4_%d.png", k - 16);
            y = 80;
        } else {
            std::snprintf(name, sizeof name, "grp/tutor_vela8_1.png");
            x = 505, y = 289;
        }
        tutorPic[k] = makePic(this, name, x, y, 150);
    }
}
