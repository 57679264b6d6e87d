// The block a panel or the block-picking pad is about shows while they are up. The camera
// centres that block under the panel's buttons, so a card beside the panel shows it: the
// board cut round the block's tile with the building the board shows there, its number and
// figures. The card itself never covers the block where it shows on the board, nor a button.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/turn/TurnFixture.h"
#include "tools/panel_rects.h"

namespace {

namespace assets = tradavoro_assets;

struct Box {
    float x0, x1, y0, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box boxOf(const engine::Sprite& s)
{
    const engine::Vec2 size = s.getContentSize();
    const float w = size.x * s.getScaleX(), h = size.y * s.getScaleY();
    const engine::Vec2 a = s.getAnchorPoint();
    return {s.getPositionX() - a.x * w, s.getPositionX() + (1 - a.x) * w, s.getPositionY() - a.y * h,
            s.getPositionY() + (1 - a.y) * h};
}

Box unite(const Box& a, const Box& b)
{
    return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
}

// The one visible sprite of a set, or nullptr (and a failure when several are).
template <class Range>
const engine::Sprite* theVisible(const Range& sprites, const std::string& what)
{
    const engine::Sprite* found = nullptr;
    for (const engine::Sprite* s : sprites) {
        if (!s || !s->isVisible()) continue;
        EXPECT_EQ(found, nullptr) << "two " << what << " shown";
        found = s;
    }
    return found;
}

std::vector<const engine::Sprite*> boardBuildings(const BlockState& b)
{
    std::vector<const engine::Sprite*> out(std::begin(b.building), std::end(b.building));
    out.insert(out.end(), std::begin(b.buildingMirror), std::end(b.buildingMirror));
    out.insert(out.end(), std::begin(b.franchise), std::end(b.franchise));
    out.insert(out.end(), std::begin(b.franchiseMirror), std::end(b.franchiseMirror));
    return out;
}

// A stage-1 match at the human's first turn, with the pack's real picture sizes.
class BlockCard : public TurnTest {
protected:
    BlockCard() : TurnTest(TRADAVORO_ASSET_DIR) {}

    void SetUp() override
    {
        struct stat st;
        if (::stat(TRADAVORO_ASSET_DIR "/manifest.txt", &st) != 0) GTEST_SKIP() << "no asset pack";
        TurnTest::SetUp();
    }

    std::vector<const engine::Sprite*> cardBuildings() const
    {
        std::vector<const engine::Sprite*> out;
        for (auto& row : g->blockCardBuilding) out.insert(out.end(), std::begin(row), std::end(row));
        for (auto& row : g->blockCardFranchise) out.insert(out.end(), std::begin(row), std::end(row));
        return out;
    }

    // Where the block shows on the board now: its tile (the board picture scrolls with the
    // camera), the building on it and any piece standing on it.
    Box blockOnScreen(int block) const
    {
        const BlockState& b = mapblock[block];
        const float tileX = g->boardPic->getPositionX() + b.mapX;
        const float tileY = g->boardPic->getPositionY() + b.mapY;
        Box box{tileX - 42, tileX + 42, tileY - 26, tileY + 26};
        if (const engine::Sprite* s = theVisible(boardBuildings(b), "buildings on the board")) box = unite(box, boxOf(*s));
        for (const PlayerState& p : vantplayer)
            if (p.position == block)
                for (const engine::Sprite* s : p.pieceSprite)
                    if (s && s->isVisible()) box = unite(box, boxOf(*s));
        return box;
    }

    // The card shows `block` beside the pad or the panels, on screen and clear of the block
    // and of every button of the pictures up with it.
    void expectCardShows(int block, bool pad)
    {
        SCOPED_TRACE("block " + std::to_string(block) + (pad ? " on the pad" : " under a panel"));
        const BlockState& b = mapblock[block];
        ASSERT_TRUE(g->blockCardBase->isVisible());
        EXPECT_EQ(g->blockCardBase->getFile(), "grp/block_card.png");
        const Box card = boxOf(*g->blockCardBase);
        EXPECT_TRUE(card.x0 >= 0 && card.x1 <= 960 && card.y0 >= 0 && card.y1 <= 640);
        EXPECT_FALSE(card.overlaps(blockOnScreen(block))) << "the card covers the block itself";
        for (const engine::Node* n : g->getChildren()) {
            auto* s = dynamic_cast<const engine::Sprite*>(n);
            if (!s || !s->isVisible()) continue;
            for (const assets::ButtonRect& r : assets::kButtonRects) {
                if (s->getFile() != r.picture) continue;
                EXPECT_FALSE(card.overlaps({float(r.x0), float(r.x1), float(r.y0), float(r.y1)}))
                    << "the card covers " << r.picture << " " << r.caption;
            }
        }
        // Over the panels and the rival's veil, under the notices.
        const engine::Node* cardNodes[] = {g->blockCardBase, g->blockCardView, g->blockCardRing, g->blockCardTitle};
        for (const engine::Node* n : cardNodes) {
            EXPECT_GT(n->getLocalZOrder(), g->mapControl->getLocalZOrder());
            EXPECT_GT(n->getLocalZOrder(), g->rivalVeilOver(g->mapControl)->getLocalZOrder());
            EXPECT_LT(n->getLocalZOrder(), g->impossibleNotice->getLocalZOrder());
        }

        // The window is a cut of the smaller board round this block's tile, and the ring sits
        // on the tile.
        const engine::Sprite& view = *g->blockCardView;
        ASSERT_TRUE(view.isVisible());
        EXPECT_EQ(view.getFile(), "grp/blockcard_map_basepan.png");
        const float scale = view.getTextureSize().x / g->boardPic->getTextureSize().x;
        EXPECT_FLOAT_EQ(scale, kBlockCardScale);
        EXPECT_FLOAT_EQ(view.getTextureSize().y / g->boardPic->getTextureSize().y, kBlockCardScale);
        EXPECT_EQ(view.getScale(), 1.0f) << "drawn 1:1";
        const Box window = boxOf(view);
        EXPECT_TRUE(window.x0 > card.x0 && window.x1 < card.x1 && window.y0 > card.y0 && window.y1 < card.y1);
        const engine::Rect cut = view.getTextureRect();
        const float cutMidX = cut.x + cut.width / 2, cutMidY = view.getTextureSize().y - (cut.y + cut.height / 2);
        const float tileInCardX = view.getPositionX() + (b.mapX * scale - cutMidX);
        const float tileInCardY = view.getPositionY() + (b.mapY * scale - cutMidY);
        EXPECT_NEAR(tileInCardX, view.getPositionX(), 1) << "the block's tile in the middle of the window";
        EXPECT_TRUE(window.y0 + 10 < tileInCardY && tileInCardY < window.y1 - 30) << "with room above for its building";
        ASSERT_TRUE(g->blockCardRing->isVisible());
        EXPECT_NEAR(g->blockCardRing->getPositionX(), tileInCardX, 0.5);
        EXPECT_NEAR(g->blockCardRing->getPositionY(), tileInCardY, 0.5);

        // The building and tile the board shows there, at the card's scale, placed as on the board.
        const engine::Sprite* onBoard = theVisible(boardBuildings(b), "buildings on the board");
        const engine::Sprite* inCard = theVisible(cardBuildings(), "buildings in the card");
        const engine::Sprite* tileInCard = theVisible(g->blockCardTile, "tiles in the card");
        const auto halfOf = [](const engine::Sprite& s) { return "grp/blockcard_" + s.getFile().substr(4); };
        if (b.kind == store) {
            ASSERT_NE(onBoard, nullptr);
            ASSERT_NE(inCard, nullptr);
            EXPECT_EQ(inCard->getFile(), halfOf(*onBoard));
            EXPECT_NEAR(inCard->getContentSize().x, onBoard->getContentSize().x * scale, 0.5);
            EXPECT_NEAR(inCard->getContentSize().y, onBoard->getContentSize().y * scale, 0.5);
            const float tileOnScreenX = g->boardPic->getPositionX() + b.mapX;
            const float tileOnScreenY = g->boardPic->getPositionY() + b.mapY;
            EXPECT_NEAR(inCard->getPositionX() - tileInCardX, (b.posX - tileOnScreenX) * scale, 1.0);
            EXPECT_NEAR(inCard->getPositionY() - tileInCardY, (b.posY - tileOnScreenY) * scale, 1.0);
            ASSERT_NE(tileInCard, nullptr);
            const engine::Sprite* tileOnBoard = b.baseTile[b.owner];
            EXPECT_TRUE(tileOnBoard->isVisible());
            EXPECT_EQ(tileInCard->getFile(), halfOf(*tileOnBoard));
            EXPECT_EQ(tileInCard->isFlippedX(), tileOnBoard->isFlippedX());
            EXPECT_NEAR(tileInCard->getPositionX(), tileInCardX, 1.0);
            EXPECT_NEAR(tileInCard->getPositionY(), tileInCardY, 1.0);
        } else {
            EXPECT_EQ(inCard, nullptr);
            EXPECT_EQ(tileInCard, nullptr);
        }
        // Whole pixels: drawn 1:1 with no filtering.
        const engine::Sprite* onPixels[] = {g->blockCardRing, inCard, tileInCard};
        for (const engine::Sprite* s : onPixels) {
            if (!s) continue;
            const Box at = boxOf(*s);
            EXPECT_FLOAT_EQ(at.x0, std::round(at.x0)) << s->getFile();
            EXPECT_FLOAT_EQ(at.y0, std::round(at.y0)) << s->getFile();
        }

        // Its number and figures.
        char title[16];
        std::snprintf(title, sizeof title, "Block %d", block);
        EXPECT_EQ(g->blockCardTitle->getString(), title);
        const std::string kind = g->blockCardLine[0]->getString();
        const std::string figures = g->blockCardLine[1]->getString() + " | " + g->blockCardLine[2]->getString();
        if (b.kind == store) {
            EXPECT_EQ(kind, b.owner == 0 ? "Your store" : "Rival's store");
            char level[24], toll[24];
            if (b.storeLevel < 6) std::snprintf(level, sizeof level, "Level %d,", b.storeLevel + 1);
            else std::snprintf(level, sizeof level, "Franchise %d,", b.storeLevel - 5);
            std::snprintf(toll, sizeof toll, "Toll %d G", b.storeMoney);
            EXPECT_NE(figures.find(level), std::string::npos) << figures;
            EXPECT_NE(figures.find(toll), std::string::npos) << figures;
        } else {
            const char* names[] = {"", "Empty lot", "Headquarters", "Jewel chamber", "Jail", "", "", "Event block"};
            EXPECT_EQ(kind, names[b.kind]);
        }
        for (const engine::Label* l : {g->blockCardTitle, g->blockCardLine[0], g->blockCardLine[1]}) {
            EXPECT_TRUE(l->isVisible());
            EXPECT_TRUE(card.x0 < l->getPositionX() && l->getPositionX() < card.x1);
            EXPECT_TRUE(card.y0 < l->getPositionY() && l->getPositionY() < card.y1);
        }
    }

    // A targeted card waiting for its block, as the card's use leaves it.
    void pickOnMap(int player, int block)
    {
        record.curPlayer = player;
        current().state = stateCardUse;
        g->salesCutMode = true;
        g->actionBlock = block;
        g->setVantPlayturnFrame(false);
        g->pickOnMap(block);
        g->aiTimer = 600;
        h.step();
        ASSERT_TRUE(g->mapControl->isVisible());
    }
};

// Blocks the camera leaves under the pad's middle, under its arrows, beside it, above and
// below it; stores of either owner, plain and franchise, and lots.
TEST_F(BlockCard, TheMapPickShowsTheBlockItWouldChooseForEitherPlayer)
{
    struct Case {
        int block, owner, level, money;
    } cases[] = {{5, 1, 2, 340}, {7, 0, 8, 1200}, {9, 1, 0, 60},  {27, 0, 15, 9000},
                 {29, 1, 11, 75}, {14, 0, 3, 10}, {1, -1, 0, 0},  {31, 1, 6, 500}};
    for (int player : {0, 1}) {
        for (const Case& c : cases) {
            clearBoard();
            if (c.owner >= 0) openStore(c.block, c.owner, c.level, c.money);
            pickOnMap(player, c.block);
            EXPECT_EQ(g->rivalVeilOver(g->mapControl)->isVisible(), player == 1);
            expectCardShows(c.block, true);
            g->salesCutMode = false;
            setShown(g->mapControl, false);
            setShown(g->mapCursor, false);
        }
    }
}

TEST_F(BlockCard, TheCardFollowsThePadsArrowsToTheOtherSideOfTheBoard)
{
    openStore(6, 1, 1, 200);
    openStore(26, 1, 9, 800);
    pickOnMap(0, 6);
    expectCardShows(6, true);
    const float firstX = g->blockCardBase->getPositionX();
    // Next store after 6 is 26; the camera then puts the block on the card's first side.
    h.tap(600, 320);
    ASSERT_EQ(g->actionBlock, 26);
    h.step();
    expectCardShows(26, true);
    EXPECT_NE(g->blockCardBase->getPositionX(), firstX) << "the card moved off the block's side";
    h.tap(360, 320);
    ASSERT_EQ(g->actionBlock, 6);
    h.step();
    expectCardShows(6, true);
}

TEST_F(BlockCard, EveryArrivalAndTurnStartPanelShowsTheBlockUnderThePiece)
{
    struct Case {
        const char* what;
        int block, owner, level, money;
        int state;  // -1: as the arrival sets it
    } cases[] = {
        {"empty lot", 4, -1, 0, 0, -1},       {"empty lot, left side", 28, -1, 0, 0, -1},
        {"rival store", 9, 1, 7, 450, -1},    {"own store", 21, 0, 2, 130, -1},
        {"own store, right side", 6, 0, 15, 3000, -1},
        {"headquarters", 0, -1, 0, 0, -1},    {"jewel chamber", 8, -1, 0, 0, -1},
        {"jail", 16, -1, 0, 0, -1},           {"event block", 24, -1, 0, 0, -1},
        {"turn start on a store", 12, 1, 5, 999, stateTurnStart},
        {"turn start on a lot", 30, -1, 0, 0, stateTurnStart},
    };
    for (int player : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (player ? ", rival" : ", you"));
            clearBoard();
            // Someone else's store for the rival is the human's, and the other way round.
            if (c.owner >= 0) openStore(c.block, c.owner == 0 ? player : 1 - player, c.level, c.money);
            record.curPlayer = player;
            placePiece(player, c.block);
            if (c.state < 0) {
                g->arrivingAction(c.block);
            } else {
                current().state = c.state;
                g->setVantPlayturnFrame(true);
            }
            g->aiTimer = 600;  // the rival waits with its tap
            h.step();
            ASSERT_TRUE(g->isFrameInfoBtnShow());
            bool veiled = false;
            for (const engine::Sprite* v : g->rivalVeils) veiled = veiled || v->isVisible();
            EXPECT_EQ(veiled, player == 1);
            expectCardShows(c.block, false);
            for (int k = 0; k < kCardKinds; ++k) setShown(g->cardPic[k], false);
            g->setVantPlayturnFrame(false);
        }
    }
}

TEST_F(BlockCard, TheTollFollowsTheMoneyMovedOnTheOwnStorePanel)
{
    openStore(21, 0, 2, 71);
    vantplayer[0].cash = 500;
    placePiece(0, 21);
    g->arrivingAction(21);
    h.step();
    ASSERT_TRUE(g->ownStorePanel->isVisible());
    EXPECT_EQ(g->blockCardLine[2]->getString(), "Toll 71 G");
    // Put 10 three times, then take 10 five times: the card says what the panel's store figure says.
    const struct {
        float x;
        int times;
        const char* toll;
    } steps[] = {{547, 3, "Toll 101 G"}, {417, 5, "Toll 51 G"}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.times; ++i) h.tap(s.x, 320);
        h.step();
        EXPECT_EQ(g->blockCardLine[2]->getString(), s.toll);
        EXPECT_EQ("Toll " + g->fundStoreLabel->getString() + " G", s.toll);
        EXPECT_EQ(mapblock[21].storeMoney, 71) << "the money moves at OK";
    }
    h.tap(480, 240);  // OK
    EXPECT_EQ(mapblock[21].storeMoney, 51);
}

TEST_F(BlockCard, NoCardWithoutAPanelOrOverAPictureThatCoversThePanels)
{
    h.step();
    ASSERT_TRUE(g->turnPanel->isVisible());
    EXPECT_TRUE(g->blockCardBase->isVisible());
    // The turn panel stays up under these; the card goes with them.
    for (engine::Sprite* over : {g->prologuePic, g->gameOverPic, g->forcedSaleNotice, g->salaryPanel,
                                 g->storeBonusPanel[0], g->storeBonusPanel[4]}) {
        setShown(over, true);
        h.step();
        EXPECT_FALSE(g->blockCardBase->isVisible()) << over->getFile();
        EXPECT_FALSE(g->blockCardLine[0]->isVisible()) << over->getFile();
        setShown(over, false);
        h.step();
        ASSERT_TRUE(g->turnPanel->isVisible());
        EXPECT_TRUE(g->blockCardBase->isVisible()) << over->getFile();
    }
    h.tap(565, 170);  // the pause button
    ASSERT_TRUE(g->pauseOpen);
    h.step();
    EXPECT_FALSE(g->blockCardBase->isVisible());
    EXPECT_FALSE(g->blockCardView->isVisible());
    EXPECT_FALSE(g->blockCardTitle->isVisible());
    h.tap(480, 240);  // resume
    h.step();
    EXPECT_TRUE(g->blockCardBase->isVisible());
    roll();
    h.step();
    const engine::Node* cardNodes[] = {g->blockCardBase, g->blockCardView, g->blockCardRing, g->blockCardLine[0]};
    for (const engine::Node* n : cardNodes)
        EXPECT_FALSE(n->isVisible()) << "the spin screen has no card";
}

}  // namespace
