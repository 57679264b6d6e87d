// The card of the block in question. The camera centres the block a panel or the pad is
// about right where that panel's buttons are, so the block itself is covered; the card
// beside the panel shows it as the board does (a cut of the board picture, the owner's
// tile, the building of its level) with its number, owner, level and toll.
#include <cmath>
#include <cstdio>

#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

using engine::Color3B;
using engine::Label;
using engine::Sprite;

namespace {

constexpr const char* kFont = "fonts/arial.ttf";
// Under the notices (130) and over the panels (120) and the rival's veil (126).
constexpr int kCardZ = 127;
constexpr int kCardPictureZ = 128;
constexpr int kCardTextZ = 129;

constexpr Color3B kInk{43, 45, 66};
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kHumanColour{36, 92, 176};
constexpr Color3B kRivalColour{196, 52, 38};
constexpr Color3B kLotColour{38, 128, 62};

// The half-size copy of a board picture.
Sprite* cardPicture(engine::Node* layer, const char* boardPicture, int z)
{
    char name[80];
    std::snprintf(name, sizeof name, "%s%s", kBlockCardCopyPrefix, boardPicture + 4);  // past "grp/"
    Sprite* s = Sprite::create(name);
    s->setVisible(false);
    layer->addChild(s, z);
    return s;
}

Label* cardLabel(engine::Node* layer, float size, Color3B colour)
{
    Label* l = Label::createWithTTF("", kFont, size);
    l->setColor(colour);
    l->setAnchorPoint(0, 0.5f);
    l->setVisible(false);
    layer->addChild(l, kCardTextZ);
    return l;
}

// Centred on (x, y) as near as whole pixels allow: drawn 1:1, a picture then needs no
// filtering (nor the extra work an uneven edge costs the software renderer).
void placeOnPixels(Sprite* s, float x, float y)
{
    const engine::Vec2 size = s->getContentSize();
    s->setPosition(std::round(x - size.x / 2) + size.x / 2, std::round(y - size.y / 2) + size.y / 2);
}

bool overlaps(const TapRect& a, const TapRect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

}  // namespace

void GameVantoria::buildBlockCard()
{
    blockCardBase = Sprite::create("grp/block_card.png");
    blockCardBase->setVisible(false);
    addChild(blockCardBase, kCardZ);
    blockCardView = cardPicture(this, "grp/map_basepan.png", kCardZ);

    static const char* const tiles[3] = {"grp/dice_store_mbase.png", "grp/dice_store_ebase.png",
                                         "grp/dice_olab_base.png"};
    for (int o = 0; o < 3; ++o) blockCardTile[o] = cardPicture(this, tiles[o], kCardPictureZ);
    blockCardRing = Sprite::create("grp/block_card_ring.png");
    blockCardRing->setVisible(false);
    addChild(blockCardRing, kCardPictureZ);
    static const char* const plain[2][2] = {{"grp/building_am_normal.png", "grp/building_am_normalr.png"},
                                            {"grp/building_ar_normal.png", "grp/building_ar_normalr.png"}};
    char name[64];
    for (int o = 0; o < 2; ++o)
        for (int m = 0; m < 2; ++m) blockCardBuilding[o][m] = cardPicture(this, plain[o][m], kCardPictureZ);
    for (int n = 0; n < 10; ++n) {
        for (int m = 0; m < 2; ++m) {
            std::snprintf(name, sizeof name, m ? "grp/building_franchise%d_r.png" : "grp/building_franchise%d.png",
                          n + 1);
            blockCardFranchise[n][m] = cardPicture(this, name, kCardPictureZ);
        }
    }

    blockCardTitle = cardLabel(this, 15, kWhite);
    blockCardLine[0] = cardLabel(this, 15, kInk);
    blockCardLine[1] = cardLabel(this, 12, kInk);
    blockCardLine[2] = cardLabel(this, 12, kInk);
    blockCardBlock = -1;
    blockCardSpot = nullptr;
}

int GameVantoria::blockInQuestion(bool& pad)
{
    const bool same = questionStamp != 0 && questionStamp == engine::shownChanges &&
                      questionInputs[0] == (pauseOpen ? 1 : 0) && questionInputs[1] == actionBlock &&
                      questionInputs[2] == record.curPlayer && questionInputs[3] == vantplayer[0].position &&
                      questionInputs[4] == vantplayer[1].position;
    if (!same) {
        questionBlock = findBlockInQuestion(questionPad);
        questionStamp = engine::shownChanges;
        const int inputs[5] = {pauseOpen ? 1 : 0, actionBlock, record.curPlayer, vantplayer[0].position,
                               vantplayer[1].position};
        for (int i = 0; i < 5; ++i) questionInputs[i] = inputs[i];
    }
    pad = questionPad;
    return questionBlock;
}

int GameVantoria::findBlockInQuestion(bool& pad)
{
    pad = false;
    if (pauseOpen) return -1;
    // Pictures that take the whole screen or sit over the panels' sides: no card over them.
    for (const engine::Sprite* p : {prologuePic, epiloguePic, gameOverPic, forcedSaleNotice, salaryPanel,
                                    willpowerPanel})
        if (shown(p)) return -1;
    for (const engine::Sprite* p : storeBonusPanel)
        if (shown(p)) return -1;
    if (shown(mapControl)) {
        pad = true;
        return validBlock(actionBlock) ? actionBlock : -1;
    }
    for (const engine::Sprite* p : {turnPanel, ownStorePanel, enemyStorePanel, emptyLotPanel, hqPanel, chamberPanel,
                                    jailPanel, eventPanel}) {
        if (shown(p)) {
            const int at = vantplayer[record.curPlayer == 1 ? 1 : 0].position;
            return validBlock(at) ? at : -1;
        }
    }
    return -1;
}

void GameVantoria::showBlockCard()
{
    if (!blockCardBase) return;
    bool pad = false;
    const int block = blockInQuestion(pad);
    if (block < 0) {
        if (shown(blockCardBase)) {
            setShown(blockCardBase, false);
            setShown(blockCardView, false);
            setShown(blockCardRing, false);
            for (Sprite* s : blockCardTile) setShown(s, false);
            for (auto& row : blockCardBuilding)
                for (Sprite* s : row) setShown(s, false);
            for (auto& row : blockCardFranchise)
                for (Sprite* s : row) setShown(s, false);
            setShown(blockCardTitle, false);
            for (Label* l : blockCardLine) setShown(l, false);
        }
        blockCardBlock = -1;
        blockCardSpot = nullptr;
        return;
    }
    // The side away from the block, so the card never hides it where it still shows.
    const BlockState& b = mapblock[block];
    const BlockCardSpot* spots = pad ? kBlockCardBesidePad : kBlockCardBesidePanel;
    const int side = overlaps(blockCardRect(spots[0]), blockScreenRect(b.posX, b.posY, b.facing < 0 ? -1 : 1)) ? 1 : 0;
    const int key[4] = {b.kind, b.owner, b.storeLevel, cardStoreMoney(block)};
    bool samePictures = blockCardBlock == block;
    for (int i = 0; i < 3; ++i) samePictures = samePictures && blockCardKey[i] == key[i];
    // The card is placed again only when its spot or the pictures it shows change: it stays
    // up for many frames, mostly while nothing on it does.
    if (!samePictures || blockCardSpot != &spots[side]) placeBlockCard(block, spots[side]);
    blockCardSpot = &spots[side];
    // The texts are written again only when what they say changes.
    if (samePictures && blockCardKey[3] == key[3]) return;
    blockCardBlock = block;
    for (int i = 0; i < 4; ++i) blockCardKey[i] = key[i];
    writeBlockCard(block);
}

int GameVantoria::cardStoreMoney(int block)
{
    // On the own-store panel the money put in or taken out moves at OK; the card shows the
    // store as it will be, as the panel's own figures do.
    const int money = mapblock[block].storeMoney;
    if (shown(ownStorePanel) && block == record.targetBlock) return money - fundDelta;
    return money;
}

void GameVantoria::placeBlockCard(int block, const BlockCardSpot& spot)
{
    const BlockState& b = mapblock[block];
    const float x = static_cast<float>(spot.x);
    const float y = static_cast<float>(spot.y);
    blockCardBase->setPosition(x, y);
    setShown(blockCardBase, true);

    // The window shows the half-size board round the block's tile.
    const float viewX = x + kBlockCardViewDx;
    const float viewY = y + kBlockCardViewDy;
    const float s = kBlockCardScale;
    const float tileInCutX = b.mapX * s - std::floor(b.mapX * s);
    const float tileInCutY = b.mapY * s - std::floor(b.mapY * s);
    const float cutLeft = std::floor(b.mapX * s) - kBlockCardViewWidth / 2;
    const float cutBottom = std::floor(b.mapY * s) - kBlockCardTileAbove;
    blockCardView->setTextureRect({cutLeft, blockCardView->getTextureSize().y - cutBottom - kBlockCardViewHeight,
                                   static_cast<float>(kBlockCardViewWidth), static_cast<float>(kBlockCardViewHeight)});
    blockCardView->setPosition(viewX, viewY);
    setShown(blockCardView, true);

    // Tile and building as the board places them round the block's anchor.
    const float tileX = viewX + tileInCutX;
    const float tileY = viewY - kBlockCardViewHeight / 2.0f + kBlockCardTileAbove + tileInCutY;
    const float facing = b.facing < 0 ? -1.0f : 1.0f;
    const bool isStore = b.kind == store && (b.owner == 0 || b.owner == 1);
    const int mirrored = b.flipped ? 1 : 0;
    for (int o = 0; o < 3; ++o) {
        Sprite* t = blockCardTile[o];
        const bool on = isStore && o == b.owner;
        if (on) {
            placeOnPixels(t, tileX, tileY);
            t->setFlippedX(b.flipped);
        }
        setShown(t, on);
    }
    placeOnPixels(blockCardRing, tileX, tileY);
    setShown(blockCardRing, true);
    const float buildingX = tileX + blockAnchorDx * facing * s;
    const float buildingY = tileY + blockAnchorDy * s;
    for (int o = 0; o < 2; ++o) {
        for (int m = 0; m < 2; ++m) {
            Sprite* p = blockCardBuilding[o][m];
            const bool on = isStore && b.storeLevel < 6 && o == b.owner && m == mirrored;
            if (on) placeOnPixels(p, buildingX, buildingY);
            setShown(p, on);
        }
    }
    for (int n = 0; n < 10; ++n) {
        for (int m = 0; m < 2; ++m) {
            Sprite* p = blockCardFranchise[n][m];
            const bool on = isStore && b.storeLevel == n + 6 && m == mirrored;
            if (on) placeOnPixels(p, buildingX, buildingY);
            setShown(p, on);
        }
    }

    const float textX = x + kBlockCardTextDx;
    blockCardTitle->setPosition(textX, y + kBlockCardTitleDy);
    setShown(blockCardTitle, true);
    for (int i = 0; i < 3; ++i) {
        blockCardLine[i]->setPosition(textX, y + kBlockCardLineDy[i]);
        setShown(blockCardLine[i], true);
    }
}

void GameVantoria::writeBlockCard(int block)
{
    const BlockState& b = mapblock[block];
    blockCardTitle->setFormat("Block %d", block);
    Label* kind = blockCardLine[0];
    Label* first = blockCardLine[1];
    Label* second = blockCardLine[2];
    kind->setColor(kInk);
    switch (b.kind) {
    case store:
        kind->setString(b.owner == 0 ? "Your store" : "Rival's store");
        kind->setColor(b.owner == 0 ? kHumanColour : kRivalColour);
        if (b.storeLevel < 6) first->setFormat("Level %d, +%d G a turn", b.storeLevel + 1, getStoreIncome(b.storeLevel));
        else first->setFormat("Franchise %d, +%d G a turn", b.storeLevel - 5, getStoreIncome(b.storeLevel));
        second->setFormat("Toll %d G", cardStoreMoney(block));
        break;
    case emptyLot:
        kind->setString("Empty lot");
        kind->setColor(kLotColour);
        first->setString("For sale: 100 G");
        second->setString("No owner yet");
        break;
    case headquarters:
        kind->setString("Headquarters");
        first->setString("Passing it: a bonus card");
        second->setFormat("Goal %d G", record.goalCash);
        break;
    case jewelChamber:
        kind->setString("Jewel chamber");
        first->setString("A franchise card,");
        second->setString("a duel for jewels");
        break;
    case jail:
        kind->setString("Jail");
        first->setString("Sits out a turn");
        second->setString("");
        break;
    case eventBlock:
        kind->setString("Event block");
        first->setString("A chance card,");
        second->setString("a duel for jewels");
        break;
    default:
        kind->setString("");
        first->setString("");
        second->setString("");
        break;
    }
}
