// What a block shows: buildings by level and side, chip stacks, the info plate and labels.
#include <cmath>

#include "board/BoardSigns.h"
#include "state/BoardGeometry.h"
#include "tests/board/BoardFixture.h"

namespace {

// Every test gets a started match whose board has been emptied, so whatever a block shows was put
// there by the test itself. The tests change mapblock directly or through the game's calls and
// then read the sprites back. Changing storeMoney alone alters no picture: resetStoreMoney() must
// run for the chips and resetStoreInfo() for the plate.
class BlockDisplayTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        start(1);
        emptyBoard();
    }

    // Row 0 holds the tens, row 1 the hundreds and row 2 the thousands. Each visible chip adds 1,
    // so the count is the digit shown.
    static int visibleChips(const BlockState& b, int row)
    {
        int n = 0;
        for (engine::Sprite* c : b.chip[row]) n += c->isVisible();
        return n;
    }

    // Refreshes until the stacks show the store's money; returns the amounts shown on the way.
    std::vector<int> refreshUntilShown(int block)
    {
        std::vector<int> steps;
        // The limit of ten passes keeps a stack that never reaches its amount from hanging the
        // test; the caller's comparison then fails instead. If the amount is already shown,
        // nothing is refreshed and the list is empty.
        for (int i = 0; i < 10 && mapblock[block].shownMoney != mapblock[block].storeMoney; ++i) {
            game->resetStoreMoney(block);
            steps.push_back(mapblock[block].shownMoney);
        }
        return steps;
    }
};

}  // namespace

TEST_F(BlockDisplayTest, BuildingPictureByLevelAndSide)
{
    struct Case {
        int block, owner, level;
        const char* picture;
    };
    // Levels 0 to 5 use the owner's normal building, am for owner 0 and ar for owner 1. From level
    // 6 on the franchise picture is numbered level - 5, whoever owns it: level 12 gives franchise7
    // and level 15 franchise10. Blocks 3, 7, 20 and 23 take the plain picture, while 9, 12, 25 and
    // 31 take the one ending in r.
    const Case cases[] = {
        {20, 0, 12, "grp/building_franchise7.png"},   {12, 1, 12, "grp/building_franchise7_r.png"},
        {3, 0, 0, "grp/building_am_normal.png"},      {3, 1, 5, "grp/building_ar_normal.png"},
        {25, 0, 2, "grp/building_am_normalr.png"},    {9, 1, 0, "grp/building_ar_normalr.png"},
        {7, 1, 6, "grp/building_franchise1.png"},     {31, 0, 15, "grp/building_franchise10_r.png"},
        {23, 1, 15, "grp/building_franchise10.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        game->setEmptyToStore(c.block, c.owner, c.level);
        const BlockState& b = mapblock[c.block];
        const std::vector<engine::Sprite*> shown = visibleOf(blockSprites(b));
        // blockSprites() must list buildings before base tiles, as the checks below take index 0
        // for the building and index 1 for the tile.
        ASSERT_EQ(shown.size(), 2u) << "the building and the owner's base tile";
        EXPECT_EQ(shown[0]->getFile(), c.picture);
        EXPECT_EQ(shown[0]->getPositionX(), b.posX);
        EXPECT_EQ(shown[0]->getScale(), 1.0f);
        EXPECT_EQ(shown[1], b.baseTile[c.owner]);
        EXPECT_EQ(shown[1]->getPositionX(), b.posX - 15 * b.facing);
        EXPECT_EQ(shown[1]->getPositionY(), b.posY - 18);
        EXPECT_EQ(shown[1]->isFlippedX(), b.flipped);
        // Emptying the block also readies it for the next case, since block 3 is used twice in a
        // row.
        game->setStoreToEmpty(c.block);
        EXPECT_TRUE(visibleOf(blockSprites(b)).empty());
    }
}

TEST_F(BlockDisplayTest, DepthDrawsBlocksNearTheJailInFront)
{
    // Pairs of block and depth. The samples fit 4 x (block - 1) from block 1 to 16 and 4 x (31 -
    // block) from 17 on: block 5 gives 16, block 24 gives 28. Block 0 shares depth 0 with blocks 1
    // and 31.
    const int depth[][2] = {{0, 0}, {1, 0}, {5, 16}, {16, 60}, {17, 56}, {24, 28}, {31, 0}};
    for (const auto& d : depth) {
        const BlockState& b = mapblock[d[0]];
        SCOPED_TRACE(d[0]);
        EXPECT_EQ(b.building[0]->getLocalZOrder(), d[1] + 5);
        EXPECT_EQ(b.franchiseMirror[9]->getLocalZOrder(), d[1] + 5);
        EXPECT_EQ(b.baseTile[2]->getLocalZOrder(), d[1] + 4);
        // Tens stand in front of hundreds, and hundreds in front of thousands. For block 5, at
        // depth 16, the three rows get 23, 22 and 21, with the building at 21 and its tile at 20.
        for (int row = 0; row < 3; ++row) EXPECT_EQ(b.chip[row][0]->getLocalZOrder(), d[1] + 7 - row);
        // Plates, badges and labels have fixed orders that do not depend on the block. They must
        // stay above the highest chip order, 60 + 7 = 67 at block 16, or a front block would cover
        // a neighbour's figures.
        EXPECT_EQ(b.infoPlate->getLocalZOrder(), 98);
        EXPECT_EQ(b.salesStall[4]->getLocalZOrder(), 99);
        EXPECT_EQ(b.infoLabel[1]->getLocalZOrder(), 99);
        EXPECT_EQ(b.incomeLabel->getLocalZOrder(), 100);
        EXPECT_EQ(b.stepMarker[0]->getLocalZOrder(), 5);
    }
}

TEST_F(BlockDisplayTest, StepMarkersSitBySide)
{
    // Block, then the marker's offset from posX and posY. The sideways offset changes sign between
    // the two sides: block 11 has 65 and block 20 has -65, both at -58 in height.
    const int offsets[][3] = {{0, 38, 13},   {4, 31, 24},   {8, 52, -10},  {11, 65, -58},
                              {16, 42, -46}, {20, -65, -58}, {24, -75, -12}, {28, -33, 22}};
    for (const auto& o : offsets) {
        const BlockState& b = mapblock[o[0]];
        EXPECT_EQ(b.stepMarker[9]->getPositionX(), b.posX + o[1]) << o[0];
        EXPECT_EQ(b.stepMarker[9]->getPositionY(), b.posY + o[2]) << o[0];
    }
}

TEST_F(BlockDisplayTest, ChipStacksShowTheDigits)
{
    struct Case {
        int money, tens, hundreds, thousands;
    };
    // 3470 shows 7 tens, 4 hundreds and 3 thousands. Units have no stack, so 9 shows no chip at
    // all. From 10000 up each row stays at nine chips, though shownMoney still holds the full
    // amount.
    for (const Case& c : {Case{3470, 7, 4, 3}, Case{10000, 9, 9, 9}, Case{9, 0, 0, 0}, Case{9999, 9, 9, 9},
                          Case{250000, 9, 9, 9}, Case{1005, 0, 0, 1}}) {
        SCOPED_TRACE(c.money);
        game->setEmptyToStore(5, 0, 0);
        mapblock[5].storeMoney = c.money;
        refreshUntilShown(5);
        EXPECT_EQ(mapblock[5].shownMoney, c.money);
        EXPECT_EQ(visibleChips(mapblock[5], 0), c.tens);
        EXPECT_EQ(visibleChips(mapblock[5], 1), c.hundreds);
        EXPECT_EQ(visibleChips(mapblock[5], 2), c.thousands);
        game->hideStoreMoney(5);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(visibleChips(mapblock[5], row), 0);
        game->setStoreToEmpty(5);
    }
}

TEST_F(BlockDisplayTest, StacksGrowInThirdsAndDropAtOnce)
{
    game->setEmptyToStore(27, 1, 0);
    BlockState& b = mapblock[27];
    b.storeMoney = 900;
    // Each step is a third of the target, 900 / 3 = 300, starting from nothing shown.
    EXPECT_EQ(refreshUntilShown(27), (std::vector<int>{300, 600, 900}));
    EXPECT_EQ(visibleChips(b, 1), 9);
    b.storeMoney = 100;
    // A fall takes a single refresh, unlike a rise.
    EXPECT_EQ(refreshUntilShown(27), (std::vector<int>{100}));
    EXPECT_EQ(visibleChips(b, 1), 1);
    EXPECT_EQ(visibleChips(b, 0), 0);
    // A rise that is not a multiple of three overshoots on the last step and is cut back.
    b.storeMoney = 1000;
    // The step is a third of the new total, 1000 / 3 = 333, not of the rise of 900. From 100 the
    // stack goes to 433 and 766, and the next sum, 1099, is cut to 1000.
    EXPECT_EQ(refreshUntilShown(27), (std::vector<int>{433, 766, 1000}));
    // Chips follow the block: positions on a mirrored block run the other way.
    EXPECT_EQ(b.chip[0][3]->getPositionX(), b.posX + 24);
    EXPECT_EQ(b.chip[0][3]->getPositionY(), b.posY - 41 + 12);
}

TEST_F(BlockDisplayTest, InfoModesHideShowOrKeep)
{
    game->setEmptyToStore(4, 0, 13);  // class 4, badge 3
    game->setEmptyToStore(22, 1, 7);  // class 1, no badge
    BlockState& f = mapblock[4];
    BlockState& p = mapblock[22];
    // Set before the refresh, because the plate's text is written only when resetStoreInfo() runs.
    f.storeMoney = 777;

    game->resetStoreInfo(4, 1);
    game->resetStoreInfo(22, 1);
    EXPECT_TRUE(f.infoPlate->isVisible());
    EXPECT_EQ(f.infoLabel[0]->getString(), "777");
    EXPECT_EQ(f.infoLabel[2]->getString(), "16");
    // Badge 3 is index 2, as the array counts from zero.
    EXPECT_TRUE(f.salesStall[2]->isVisible());
    EXPECT_FALSE(f.infoLabel[1]->isVisible()) << "a badge takes the place of the --- line";
    EXPECT_EQ(f.salesStall[2]->getPositionY(), f.posY + 13 + 17);
    EXPECT_EQ(p.infoLabel[1]->getString(), "---");
    EXPECT_TRUE(p.infoLabel[1]->isVisible());
    EXPECT_EQ(p.infoLabel[2]->getString(), "10");
    EXPECT_EQ(p.infoLabel[0]->getPositionX(), p.posX - 12 + 2);
    EXPECT_EQ(p.infoLabel[2]->getPositionY(), p.posY + 13 - 20);

    // Mode 2 changes texts and places, never what is visible.
    auto visibility = [](const BlockState& b) {
        std::vector<bool> v;
        for (engine::Sprite* s : blockSprites(b)) v.push_back(s->isVisible());
        for (engine::Label* l : b.infoLabel) v.push_back(l->isVisible());
        return v;
    };
    // Mode 2 is tried on a shown plate and then on a hidden one. Adding the mode gives 1235 and
    // then 1234, so each pass expects a text the label did not hold before.
    for (int mode : {1, 0}) {
        game->resetStoreInfo(4, mode);
        const std::vector<bool> before = visibility(f);
        f.storeMoney = 1234 + mode;
        game->resetStoreInfo(4, 2);
        EXPECT_EQ(visibility(f), before);
        EXPECT_EQ(f.infoLabel[0]->getString(), std::to_string(1234 + mode));
    }
    game->resetStoreInfo(22, 0);
    EXPECT_FALSE(p.infoPlate->isVisible());
    for (engine::Label* l : p.infoLabel) EXPECT_FALSE(l->isVisible());
}

TEST_F(BlockDisplayTest, BadBlockNumbersAreIgnored)
{
    // 32 is the first number past the last block, 31. The calls must return without touching
    // mapblock, and afterwards no store may have opened.
    for (int b : {-1, 32, 5000}) {
        game->resetStoreGrp(b, 3, 1, 1, true, 1);
        game->resetStoreInfo(b, 1);
        game->resetStoreMoney(b);
        game->hideStoreMoney(b);
        game->setEmptyToStore(b, 0, 0);
        game->setStoreToEmpty(b);
        game->setEmptyToNeutral(b, jail);
    }
    EXPECT_TRUE(storeBlocks().empty());
    // A level past the last franchise has no picture; the store still opens.
    game->setEmptyToStore(6, 0, 16);
    // Level 15 has the last franchise picture, so at 16 no building is visible, yet the owner's
    // tile and the opening money of 10 are there.
    EXPECT_EQ(visibleOf(blockSprites(mapblock[6])).size(), 1u) << "only the base tile";
    EXPECT_EQ(mapblock[6].storeMoney, 10);
}

// The board picture's signs are painted where no step marker (26 x 26 over the board) covers
// their words, whichever block's marker it is.
TEST_F(BlockDisplayTest, NoStepMarkerCoversASignOfTheBoard)
{
    ASSERT_NE(game, nullptr);
    const float boardX = game->boardPic->getPositionX(), boardY = game->boardPic->getPositionY();
    int checked = 0;
    for (const BoardSign& s : kBoardSigns) {
        const float cx = boardBlockX(s.block) + s.dx, cy = boardBlockY(s.block) + s.dy;
        EXPECT_TRUE(cx - s.width / 2.f >= 0 && cy - s.height / 2.f >= 0) << s.text << " off the board";
        for (int b = 0; b < kBlockCount; ++b) {
            // Every marker of a block stands at the same point.
            const engine::Sprite* m = mapblock[b].stepMarker[0];
            // Markers are placed in screen coordinates and signs relative to the board picture, so
            // the board's position is taken off before comparing.
            const float mx = m->getPositionX() - boardX, my = m->getPositionY() - boardY;
            // Two boxes overlap when their centres are closer than the sum of their half sizes on
            // both axes; 13 is half a marker. A sign 40 wide is covered sideways below a distance
            // of 33, and boxes that merely touch do not count.
            const bool covers = std::abs(mx - cx) < 13 + s.width / 2.f && std::abs(my - cy) < 13 + s.height / 2.f;
            EXPECT_FALSE(covers) << "the marker of block " << b << " at (" << mx << ", " << my << ") on \"" << s.text
                                 << "\"";
            ++checked;
        }
    }
    // Keeps the loops from passing on an empty table; the 5 has to follow the number of signs.
    EXPECT_EQ(checked, 5 * kBlockCount);
}

// A shown step marker partly under a status plate (or the goal's caption) or a player's frame,
// or within 6 of one, is not drawn, and is drawn again once the camera has carried it clear.
TEST_F(BlockDisplayTest, AStepMarkerUnderTheStatusBarIsLeftUndrawn)
{
    ASSERT_NE(game, nullptr);
    engine::Sprite* m = mapblock[3].stepMarker[2];
    m->setVisible(true);
    // Places the marker, nudges the board by 1 so that the frame sees a camera move, and returns
    // the resulting opacity. The marker is hidden by opacity, leaving its visible flag to say
    // whether the game wants it shown.
    auto afterACameraMove = [&](float x, float y) {
        m->setPosition(x, y);
        game->boardPic->setPosition(game->boardPic->getPositionX() + 1, game->boardPic->getPositionY());
        h.step();
        return static_cast<int>(m->getOpacity());
    };
    // A marker reaches 13 from its centre. At y 78 its bottom is 65, only 5 above the caption, so
    // it is not drawn; at y 80 the gap is 7 and it is.
    const struct {
        const char* where;
        float x, y;
        int opacity;
    } cases[] = {
        {"just above the goal's caption", 58, 78, 0},  // 65..91, the caption's top at 60
        {"clear above the goal", 58, 80, 255},         // 67..93
        {"below the jewel plate", 182, 8, 0},          // its top edge at 21, the plate at 24
        {"on the rival's frame", 770, 60, 0},
        {"on the board", 480, 300, 255},
        {"right of your frame", 204, 590, 0},          // from 191, the frame reaches x 186
        {"clear right of your frame", 206, 590, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(afterACameraMove(c.x, c.y), c.opacity) << c.where;
    afterACameraMove(58, 40);
    ASSERT_EQ(m->getOpacity(), 0);
    // Hidden at the next turn: drawn fully when it is shown again elsewhere.
    m->setVisible(false);
    // The marker still stands at (58, 40), where a shown one gets opacity 0, so 255 can only come
    // from resetting hidden markers.
    record.curPlayer = 1;
    h.step();
    EXPECT_EQ(m->getOpacity(), 255);
}
