// What each block shows: buildings, base tiles, chip stacks, the info plate with its
// labels, sales-stall badges and step markers. Everything is created once per block at
// set-up and afterwards only switched.
#include <cstdio>
#include <string>

#include "board/StatusPlates.h"

#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

using engine::Label;
using engine::Sprite;

namespace {

constexpr const char* kFont = "fonts/arial.ttf";
constexpr engine::Color3B kBlack{0, 0, 0};
const std::string kNoBadge = "---";

// Blocks nearer the bottom corner (16) are drawn over those behind them.
int blockDepth(int block)
{
    if (block >= 1 && block <= 16) return 4 * (block - 1);
    if (block >= 17 && block <= 31) return 4 * (31 - block);
    return 0;
}

// Where the step marker sits relative to the block anchor, per board side.
void stepMarkerOffset(int block, float& dx, float& dy)
{
    if (block == 0) dx = 38, dy = 13;
    else if (block <= 7) dx = 31, dy = 24;
    else if (block == 8) dx = 52, dy = -10;
    else if (block <= 15) dx = 65, dy = -58;
    else if (block == 16) dx = 42, dy = -46;
    else if (block <= 23) dx = -65, dy = -58;
    else if (block == 24) dx = -75, dy = -12;
    else dx = -33, dy = 22;
}

// Sales-stall badge 1..5 of the large franchise levels, 0 for every other level.
int salesStallBadge(int level)
{
    if (level == 10 || level == 11) return 1;
    if (level >= 12 && level <= 15) return level - 10;
    return 0;
}

// The numbered pictures every block shows, named once instead of once per block.
struct BlockPictureNames {
    std::string franchise[10], franchiseMirror[10], salesStall[5], stepMarker[10];
};

const BlockPictureNames& blockPictureNames()
{
    static const BlockPictureNames names = [] {
        BlockPictureNames n;
        char name[64];
        for (int k = 0; k < 10; ++k) {
            std::snprintf(name, sizeof name, "grp/building_franchise%d.png", k + 1);
            n.franchise[k] = name;
            std::snprintf(name, sizeof name, "grp/building_franchise%d_r.png", k + 1);
            n.franchiseMirror[k] = name;
            std::snprintf(name, sizeof name, "grp/num%d.png", k + 1);
            n.stepMarker[k] = name;
        }
        for (int k = 0; k < 5; ++k) {
            std::snprintf(name, sizeof name, "grp/info_salestall_%d.png", k + 1);
            n.salesStall[k] = name;
        }
        return n;
    }();
    return names;
}

// The same picture as shared (a sprite of a block built before), or the file looked up.
Sprite* blockPicture(const Sprite* shared, std::string_view file)
{
    return shared ? Sprite::createSharing(*shared) : Sprite::create(file);
}

void setShown(engine::Node* n, int mode)
{
    if (!n) return;
    if (mode == 0) n->setVisible(false);
    else if (mode == 1) n->setVisible(true);
}

}  // namespace

void GameVantoria::setMapBlockInfo(int shape)
{
    record.blockCount = kBlockCount;
    boardObjectsPlaced = false;
    for (BlockState& b : mapblock) b.inUse = false;
    // Every block shows the same pictures: the first looks them up, the others share them.
    for (int b = 0; b < kBlockCount; ++b) setMapBlockDetails(shape, b, b > 0 ? &mapblock[0] : nullptr);
    if (shape == 2) {
        mapblock[0].kind = headquarters;
        mapblock[16].kind = jail;
    }
}

void GameVantoria::setMapBlockDetails(int shape, int block, const BlockState* like)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    const int depth = blockDepth(block);

    b.inUse = true;
    b.mapX = getMapBlockPosX(shape, block);
    b.mapY = getMapBlockPosY(shape, block);
    b.flipped = getMapBlockFlip(shape, block);
    b.kind = emptyLot;
    // The records outlive the scene: a lot must not carry a store of the previous match.
    b.owner = 0;
    b.storeLevel = 0;
    b.prevLevel = 0;
    b.toll = 0;
    b.customers = 0;
    b.capacity = 0;
    b.propertyValue = 0;
    b.storeMoney = 0;
    b.shownMoney = 0;

    b.facing = b.flipped ? -1.0f : 1.0f;
    b.posX = b.mapX + blockAnchorDx * b.facing;
    b.posY = static_cast<float>(b.mapY + blockAnchorDy);
    const float x = b.posX;
    const float y = b.posY;

    auto place = [this](Sprite* s, float px, float py, int z) {
        s->setPosition(px, py);
        s->setVisible(false);
        addChild(s, z);
        return s;
    };
    const BlockPictureNames& names = blockPictureNames();
    // A picture of like's, when there is one to share.
    auto of = [like](Sprite* BlockState::*one) { return like ? like->*one : nullptr; };
    auto ofRow = [like](auto BlockState::*row, int k) -> const Sprite* { return like ? (like->*row)[k] : nullptr; };

    static const char* const plain[2] = {"grp/building_am_normal.png", "grp/building_ar_normal.png"};
    static const char* const plainMirror[2] = {"grp/building_am_normalr.png", "grp/building_ar_normalr.png"};
    for (int o = 0; o < 2; ++o)
        b.building[o] = place(blockPicture(ofRow(&BlockState::building, o), plain[o]), x, y, depth + 5);
    for (int o = 0; o < 2; ++o)
        b.buildingMirror[o] =
            place(blockPicture(ofRow(&BlockState::buildingMirror, o), plainMirror[o]), x, y, depth + 5);
    for (int n = 0; n < 10; ++n)
        b.franchise[n] = place(blockPicture(ofRow(&BlockState::franchise, n), names.franchise[n]), x, y, depth + 5);
    for (int n = 0; n < 10; ++n)
        b.franchiseMirror[n] =
            place(blockPicture(ofRow(&BlockState::franchiseMirror, n), names.franchiseMirror[n]), x, y, depth + 5);

    static const char* const tiles[3] = {"grp/dice_store_mbase.png", "grp/dice_store_ebase.png",
                                         "grp/dice_olab_base.png"};
    for (int o = 0; o < 3; ++o) {
        b.baseTile[o] = place(blockPicture(ofRow(&BlockState::baseTile, o), tiles[o]), x, y, depth + 4);
        b.baseTile[o]->setFlippedX(b.flipped);
    }
    static const char* const special[2] = {"grp/building_neut_labbs.png", "grp/building_neut_jail.png"};
    for (int k = 0; k < 2; ++k) {
        b.specialBuilding[k] = place(blockPicture(ofRow(&BlockState::specialBuilding, k), special[k]), x, y, depth + 5);
        b.specialBuilding[k]->setFlippedX(b.flipped);
    }

    b.infoPlate = place(blockPicture(of(&BlockState::infoPlate), "grp/info_salestall3.png"), x + costpanX(block),
                        y - costpanY(block), 98);

    static const char* const chips[3] = {"grp/chip_10.png", "grp/chip_100.png", "grp/chip_1000.png"};
    const int dx[3] = {chipDx0, chipDx1, chipDx2};
    const int dy[3] = {chipDy0, chipDy1, chipDy2};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 9; ++c)
            b.chip[row][c] = place(blockPicture(like ? like->chip[row][c] : nullptr, chips[row]),
                                   x + dx[row] * b.facing, y + dy[row] + chipStep * c, depth + 7 - row);

    for (int n = 0; n < 5; ++n)
        b.salesStall[n] = place(blockPicture(ofRow(&BlockState::salesStall, n), names.salesStall[n]),
                                x + costpanX(block), y - costpanY(block), 99);

    float mx = 0, my = 0;
    stepMarkerOffset(block, mx, my);
    for (int n = 0; n < 10; ++n)
        b.stepMarker[n] = place(blockPicture(ofRow(&BlockState::stepMarker, n), names.stepMarker[n]), x + mx, y + my, 5);

    for (Label*& l : b.infoLabel) {
        l = Label::createWithTTF("0", kFont, 11);
        l->setColor(kBlack);
        l->setPosition(x + costpanX(block), y + costpanY(block));
        l->setVisible(false);
        addChild(l, 99);
    }
    b.labelsMoney = b.labelsLevel = -1;
    storeFiguresWritten();
    // Made with a number while hidden, like the store figures above: the glyphs of its size are
    // then made with the screen rather than at its first showing.
    b.incomeLabel = Label::createWithTTF("+0$", kFont, 16);
    b.incomeLabel->setColor(kBlack);
    b.incomeLabel->setPosition(x, y);
    b.incomeLabel->setVisible(false);
    addChild(b.incomeLabel, 100);
}

void GameVantoria::resetStoreGrp(int block, int level, float x, float y, bool visible, float scale)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    Sprite* pic = nullptr;
    if (level < 6) {
        if (b.owner == 0 || b.owner == 1) pic = b.flipped ? b.buildingMirror[b.owner] : b.building[b.owner];
    } else if (level <= 15) {
        pic = b.flipped ? b.franchiseMirror[level - 6] : b.franchise[level - 6];
    }
    if (!pic) return;  // no building for a neutral owner or a level past the last franchise
    pic->setVisible(visible);
    if (x != 0 && y != 0) pic->setPosition(x, y);
    pic->setScale(scale);
}

void GameVantoria::resetStoreInfo(int block, int mode)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    const float x = b.posX + costpanX(block);
    const float y = b.posY + costpanY(block);

    setShown(b.infoPlate, mode);
    b.labelsMoney = b.labelsLevel = -1;  // written here for any kind of block
    storeFiguresWritten();
    if (Label* money = b.infoLabel[0]) {
        money->setInteger(b.storeMoney);
        setShown(money, mode);
        money->setPosition(x + 2, y - 6);
    }
    if (Label* income = b.infoLabel[2]) {
        income->setInteger(getStoreIncome(b.storeLevel));
        setShown(income, mode);
        income->setPosition(x + 2, y - 20);
    }
    const int badge = b.kind == store ? salesStallBadge(b.storeLevel) : 0;
    if (badge > 0) {
        if (Sprite* s = b.salesStall[badge - 1]) {
            setShown(s, mode);
            s->setPosition(x, y + 17);
        }
    } else if (Label* line = b.infoLabel[1]) {
        line->setString(kNoBadge);
        setShown(line, mode);
        line->setPosition(x, y + 17);
    }
}

void GameVantoria::refreshStoreTexts(int block)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    if (b.labelsMoney == b.storeMoney && b.labelsLevel == b.storeLevel) return;
    b.labelsMoney = b.storeMoney;
    b.labelsLevel = b.storeLevel;
    if (b.infoLabel[0]) b.infoLabel[0]->setInteger(b.storeMoney);
    if (b.infoLabel[2]) b.infoLabel[2]->setInteger(getStoreIncome(b.storeLevel));
    const int badge = b.kind == store ? salesStallBadge(b.storeLevel) : 0;
    if (badge == 0 && b.infoLabel[1]) b.infoLabel[1]->setString(kNoBadge);
}

void GameVantoria::resetStoreMoney(int block)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    if (b.shownMoney == b.storeMoney) return;
    // Rising money grows the stacks in at most three steps; falling money drops at once.
    if (b.shownMoney < b.storeMoney) b.shownMoney += b.storeMoney / 3;
    if (b.storeMoney < b.shownMoney) b.shownMoney = b.storeMoney;

    int digits[3] = {9, 9, 9};
    if (b.storeMoney < 10000) {
        const int shown = b.shownMoney < 0 ? 0 : b.shownMoney;
        digits[0] = shown / 10 % 10;
        digits[1] = shown / 100 % 10;
        digits[2] = shown / 1000 % 10;
    }
    const int dx[3] = {chipDx0, chipDx1, chipDx2};
    const int dy[3] = {chipDy0, chipDy1, chipDy2};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 9; ++c) {
            Sprite* chip = b.chip[row][c];
            if (!chip) continue;
            chip->setVisible(c < digits[row]);
            chip->setPosition(b.posX + dx[row] * b.facing, b.posY + dy[row] + chipStep * c);
        }
}

void GameVantoria::hideStoreMoney(int block)
{
    if (!validBlock(block)) return;
    for (auto& row : mapblock[block].chip)
        for (Sprite* chip : row)
            if (chip) chip->setVisible(false);
}

void GameVantoria::placeStepMarkers(int block)
{
    if (!validBlock(block)) return;
    BlockState& b = mapblock[block];
    float dx = 0, dy = 0;
    stepMarkerOffset(block, dx, dy);
    for (engine::Sprite* m : b.stepMarker)
        if (m) m->setPosition(b.posX + dx, b.posY + dy);
}

void GameVantoria::keepStepMarkersOffTheStatusBar()
{
    // The markers change with the turn and move with the camera; nothing else moves them.
    const float bx = boardPic ? boardPic->getPositionX() : 0, by = boardPic ? boardPic->getPositionY() : 0;
    const bool newTurn = !markersChecked || markersPlayer != record.curPlayer;
    if (!newTurn && markersBoardX == bx && markersBoardY == by) return;
    markersChecked = true;
    markersBoardX = bx, markersBoardY = by, markersPlayer = record.curPlayer;
    if (newTurn) {
        // The ten shown this turn, found once; the others drawn fully when shown again.
        markersShownCount = 0;
        for (BlockState& b : mapblock)
            for (Sprite* m : b.stepMarker) {
                if (!m) continue;
                if (m->isVisible() && markersShownCount < kMarkersShown) markersShown[markersShownCount++] = m;
                else m->setOpacity(255);
            }
    }
    // A marker partly under a status plate or a player's frame, or touching one, would read
    // as one of its figures ("10" over the goal's caption): it is left undrawn until it stands
    // clear.
    constexpr float half = kStepMarkerSize / 2.0f + 6;
    auto under = [](float x, float y) {
        for (const StatusPlate& p : kStatusPlates) {
            const float top = &p == &kStatusPlates[kGoalPlate] ? float(kGoalCaptionTop) : float(p.y1);
            if (x + half > p.x0 && x - half < p.x1 && y + half > p.y0 && y - half < top) return true;
        }
        for (const auto& f : kPlayerFrame)
            if (x + half > f[0] && x - half < f[1] && y + half > f[2] && y - half < f[3]) return true;
        return false;
    };
    for (int i = 0; i < markersShownCount; ++i) {
        Sprite* m = markersShown[i];
        m->setOpacity(m->isVisible() && under(m->getPositionX(), m->getPositionY()) ? 0 : 255);
    }
}
