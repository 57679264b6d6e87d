// Block positions, mirroring, label offsets and the camera.
#include <cstdlib>
#include <string>

#include "tests/board/BoardFixture.h"

namespace {

class GeometryTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        start(1);
        // A board picture larger than the screen, as the real one is.
        mapSize = {1400, 900};
        screenSize = {960, 640};
    }
};

}  // namespace

TEST_F(GeometryTest, BlockPositionsAndMirroring)
{
    struct Pos {
        int block, x, y;
        bool flipped;
    };
    const Pos table[] = {
        {0, 480, 566, false},  {1, 530, 524, false},  {2, 575, 495, false},  {7, 800, 350, false},
        {8, 850, 320, false},  {9, 799, 286, true},   {10, 754, 257, true},  {15, 529, 112, true},
        {16, 480, 72, false},  {17, 433, 112, false}, {18, 388, 141, false}, {23, 163, 286, false},
        {24, 107, 320, false}, {25, 160, 350, true},  {26, 205, 379, true},  {31, 430, 524, true},
    };
    for (const Pos& p : table) {
        SCOPED_TRACE(p.block);
        EXPECT_EQ(game->getMapBlockPosX(2, p.block), p.x);
        EXPECT_EQ(game->getMapBlockPosY(2, p.block), p.y);
        EXPECT_EQ(game->getMapBlockFlip(2, p.block), p.flipped);
        const BlockState& b = mapblock[p.block];
        EXPECT_EQ(b.mapX, p.x);
        EXPECT_EQ(b.flipped, p.flipped);
        EXPECT_EQ(b.facing, p.flipped ? -1.0f : 1.0f);
        EXPECT_EQ(b.posX, p.x + (p.flipped ? -15 : 15));
        EXPECT_EQ(b.posY, p.y + 18);
    }
    for (int b : {-1, 32, 1000}) EXPECT_EQ(game->getMapBlockPosX(2, b), 0);
}

TEST_F(GeometryTest, LabelOffsetsSwitchSidesBetween21And22)
{
    for (int b = 0; b < kBlockCount; ++b) {
        EXPECT_EQ(game->costpanX(b), b <= 21 ? 12 : -12) << b;
        EXPECT_EQ(game->costpanY(b), 13);
    }
}

TEST_F(GeometryTest, FocusOnTheScreenCentreMovesNothing)
{
    scrSx = 100, scrSy = 50;
    game->adjScreenPos(480, 320);
    EXPECT_EQ(adjSx, 0);
    EXPECT_EQ(adjSy, 0);
    EXPECT_EQ(scrSx, 100);
    EXPECT_EQ(game->boardPic->getPositionX(), -100);
    EXPECT_EQ(game->boardPic->getPositionY(), -50);
}

TEST_F(GeometryTest, CameraClampsAtThePictureEdges)
{
    struct Case {
        float startX, startY, focusX, focusY;
        float scrX, scrY, adjX, adjY;
    };
    const Case cases[] = {
        {200, 100, 100, 100, 0, 0, -200, -100},     // bottom-left corner: only the room left is used
        {0, 0, 100, 100, 0, 0, 0, 0},               // already at the corner
        {300, 200, 900, 600, 440, 260, 140, 60},    // top-right: 440 x 260 is all the picture allows
        {100, 100, 700, 200, 320, 0, 220, -100},    // clamped on one axis only
    };
    for (const Case& c : cases) {
        scrSx = c.startX, scrSy = c.startY;
        game->adjScreenPos(c.focusX, c.focusY);
        EXPECT_EQ(scrSx, c.scrX);
        EXPECT_EQ(scrSy, c.scrY);
        EXPECT_EQ(adjSx, c.adjX);
        EXPECT_EQ(adjSy, c.adjY);
        EXPECT_EQ(game->boardPic->getPositionX(), -c.scrX);
        EXPECT_EQ(game->boardPic->getPositionY(), -c.scrY);
    }
}

TEST_F(GeometryTest, ABoardSmallerThanTheScreenStaysAtTheOrigin)
{
    mapSize = {640, 480};
    scrSx = scrSy = 0;
    game->adjScreenPos(900, 600);
    EXPECT_EQ(scrSx, 0);
    EXPECT_EQ(scrSy, 0);
    EXPECT_EQ(adjSx, 0);
    EXPECT_EQ(adjSy, 0);
}

// Objects placed on the board keep their spot on the picture however the camera wanders.
TEST_F(GeometryTest, ObjectsFollowThePicture)
{
    emptyBoard();
    game->setEmptyToStore(12, 1, 12);
    game->setEmptyToStore(3, 0, 0);
    game->pauseOpen = true;
    game->pauseAnchorX = 480, game->pauseAnchorY = 320;
    const float piece0 = vantplayer[0].pieceX;
    srand48(5);
    float pauseX = 480;
    for (int i = 0; i < 50; ++i) {
        game->adjScreenPos(static_cast<float>(lrand48() % 1600) - 100, static_cast<float>(lrand48() % 1100) - 100);
        game->adjObjectPos();
        pauseX = static_cast<int>(pauseX - adjSx);
        ASSERT_GE(scrSx, 0);
        ASSERT_LE(scrSx, 1400 - 960);
        ASSERT_GE(scrSy, 0);
        ASSERT_LE(scrSy, 900 - 640);
        for (int b = 0; b < kBlockCount; ++b) {
            EXPECT_FLOAT_EQ(mapblock[b].posX + scrSx, mapblock[b].mapX + 15 * mapblock[b].facing);
            EXPECT_FLOAT_EQ(mapblock[b].posY + scrSy, mapblock[b].mapY + 18);
        }
        EXPECT_FLOAT_EQ(vantplayer[0].pieceX + scrSx, piece0);
    }
    EXPECT_EQ(game->pauseAnchorX, static_cast<int>(pauseX));

    const BlockState& s = mapblock[12];  // mirrored side
    EXPECT_EQ(s.franchiseMirror[6]->getPositionX(), s.posX);
    EXPECT_EQ(s.baseTile[1]->getPositionX(), s.posX + 15);
    EXPECT_EQ(s.baseTile[1]->getPositionY(), s.posY - 18);
    EXPECT_EQ(s.chip[2][8]->getPositionX(), s.posX + 52);
    EXPECT_EQ(s.chip[2][8]->getPositionY(), s.posY - 23 + 32);
    EXPECT_EQ(s.infoPlate->getPositionX(), s.posX + 12);
    EXPECT_EQ(s.infoPlate->getPositionY(), s.posY + 13);
    EXPECT_EQ(s.infoLabel[0]->getPositionY(), s.posY + 13 - 6);
    const BlockState& j = mapblock[16];
    EXPECT_EQ(j.specialBuilding[1]->getPositionX(), j.posX);
    EXPECT_EQ(j.baseTile[2]->getPositionX(), j.posX - 15);
    // The step markers stay beside their blocks when the camera moves.
    EXPECT_NE(mapblock[3].posX, 620 + 15) << "the camera has moved the board";
    EXPECT_EQ(mapblock[3].stepMarker[2]->getPositionX(), mapblock[3].posX + 31);
    EXPECT_EQ(mapblock[3].stepMarker[2]->getPositionY(), mapblock[3].posY + 24);
    EXPECT_EQ(mapblock[20].stepMarker[0]->getPositionX(), mapblock[20].posX - 65);
}

// A camera that stays put moves nothing, while the plates keep showing the stores' money;
// a new board is placed in full on the next pass, shift or not.
TEST_F(GeometryTest, AStillCameraMovesNothingButThePlatesFollowTheMoney)
{
    emptyBoard();
    game->setEmptyToStore(12, 1, 3);
    game->adjScreenPos(700, 500);
    game->adjObjectPos();
    BlockState& s = mapblock[12];
    engine::Sprite* chip = s.chip[0][0];
    engine::Label* money = s.infoLabel[0];
    const float chipX = chip->getPositionX();
    const unsigned revision = money->getRevision();

    // Something else has put the chip elsewhere: a still camera leaves it there.
    chip->setPosition(-1, -1);
    game->adjScreenPos(480, 320);
    ASSERT_EQ(adjSx, 0);
    ASSERT_EQ(adjSy, 0);
    game->adjObjectPos();
    EXPECT_EQ(chip->getPositionX(), -1);
    EXPECT_EQ(money->getRevision(), revision) << "unchanged money is not relabelled";
    // Written as the rules write a store: flagged for the next still frame.
    s.storeMoney = 4321;
    game->platesStale = true;
    game->adjObjectPos();
    EXPECT_EQ(money->getString(), "4321");
    EXPECT_EQ(chip->getPositionX(), -1);
    // A grown store shows its new income on the next still frame, its money unchanged.
    s.storeLevel = 8;
    game->platesStale = true;
    game->adjObjectPos();
    EXPECT_EQ(s.infoLabel[2]->getString(), std::to_string(game->getStoreIncome(8)));
    EXPECT_NE(game->getStoreIncome(8), game->getStoreIncome(3));
    // A label written by someone else is written again once the money moves.
    money->setString("x");
    s.storeMoney = 55;
    game->platesStale = true;
    game->adjObjectPos();
    EXPECT_EQ(money->getString(), "55");

    // A moving camera places everything again.
    game->adjScreenPos(500, 320);
    game->adjObjectPos();
    EXPECT_EQ(chip->getPositionX(), chipX - 20);

    // So does the first pass over a new board.
    chip->setPosition(-1, -1);
    game->boardObjectsPlaced = false;
    game->adjScreenPos(480, 320);
    game->adjObjectPos();
    EXPECT_EQ(chip->getPositionX(), chipX - 20);
}
