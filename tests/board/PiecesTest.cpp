// Player pieces, their draw order, the turn panels and the information overlay.
#include <set>
#include <string>

#include "input/MatchButtons.h"
#include "tests/board/BoardFixture.h"

namespace {

// Checks the two players' pieces and the panels and overlay drawn round a turn. Tests call
// start(), which deals a match, then write the shared globals (vantplayer, record, mapblock,
// tutorTurn) by hand and call the game method that turns this state into sprites, labels and
// visibility. The match object and those globals are read back directly, so start() has to come
// before anything that touches a panel or sprite pointer. The fixture's helpers sum up the screen
// as a picture name or a list of visible panels.
class PiecesTest : public BoardFixture {
protected:
    static int z(int p) { return vantplayer[p].pieceSprite[0]->getLocalZOrder(); }

    // Sprite 0 stands for the whole piece: PiecesStartBesideTheHeadquarters checks that all
    // sprites of a piece carry the same file.
    static std::string picture(int p) { return vantplayer[p].pieceSprite[0]->getFile(); }

    std::vector<engine::Node*> panels() const
    {
        return {game->turnPanel, game->cardPanel,    game->dicePanel, game->ownStorePanel, game->enemyStorePanel,
                game->emptyLotPanel, game->chamberPanel, game->jailPanel, game->eventPanel, game->hqPanel};
    }
    // Collects every visible panel instead of stopping at the first, so a panel wrongly left up
    // beside the right one makes a comparison fail.
    std::vector<engine::Node*> shownPanels() const
    {
        std::vector<engine::Node*> out;
        for (engine::Node* n : panels())
            if (n->isVisible()) out.push_back(n);
        return out;
    }
};

}  // namespace

TEST_F(PiecesTest, PiecesStartBesideTheHeadquarters)
{
    start(4);
    for (int p = 0; p < 2; ++p) {
        const PlayerState& pl = vantplayer[p];
        SCOPED_TRACE(p);
        EXPECT_TRUE(pl.active);
        EXPECT_EQ(pl.playerNo, p + 1);
        EXPECT_EQ(pl.salaryLevel, 1);
        // The pieces stand 16 to either side of block 0's x of 480: player 0 at 464, player 1 at
        // 496.
        EXPECT_EQ(pl.pieceX, 480 - 16 + 32 * p);
        EXPECT_EQ(pl.pieceY, 566);
        EXPECT_EQ(pl.spriteSet, 0);
        EXPECT_FALSE(pl.spriteFlip);
        // Counts the visible sprites. With sprite 0 checked below, a total of 1 means that every
        // other sprite of the piece is hidden.
        int shown = 0;
        for (engine::Sprite* s : pl.pieceSprite) {
            EXPECT_EQ(s->getFile(), pl.pieceSprite[0]->getFile());
            EXPECT_EQ(s->getAnchorPoint().y, 0.1f);
            // Hidden sprites must stand at the piece's x too, or the piece would jump when another
            // of them is shown.
            EXPECT_EQ(s->getPositionX(), pl.pieceX);
            shown += s->isVisible();
        }
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(pl.pieceSprite[0]->isVisible());
        EXPECT_TRUE(pl.portrait->isVisible());
        EXPECT_EQ(pl.portrait->getLocalZOrder(), 110);
    }
    EXPECT_EQ(vantplayer[0].portrait->getPositionX(), 45);
    EXPECT_EQ(vantplayer[1].portrait->getPositionY(), 33);
}

TEST_F(PiecesTest, CharacterPictures)
{
    struct Case {
        int costume, stage;
        const char* human;
        std::set<std::string> rival;  // the pictures the rival may wear
    };
    // Costumes pair up by character: costume / 2 + 1 is the character and costume % 2 + 1 the
    // variant, so 5 gives 3_2 and 19 gives 10_2. The rival's character is the stage number. If
    // that is also the human's character, the rival takes the other variant, as with costume 4 on
    // stage 3; otherwise either variant may come up.
    const Case cases[] = {
        {5, 3, "grp/charactor3_2.png", {"grp/charactor3_1.png"}},
        {4, 3, "grp/charactor3_1.png", {"grp/charactor3_2.png"}},
        {0, 1, "grp/charactor1_1.png", {"grp/charactor1_2.png"}},
        {19, 10, "grp/charactor10_2.png", {"grp/charactor10_1.png"}},
        {0, 7, "grp/charactor1_1.png", {"grp/charactor7_1.png", "grp/charactor7_2.png"}},
        // Stages without a rival picture fall back to the first rival; a broken costume to the first.
        {2, 0, "grp/charactor2_1.png", {"grp/charactor1_1.png", "grp/charactor1_2.png"}},
        {3, 11, "grp/charactor2_2.png", {"grp/charactor1_1.png", "grp/charactor1_2.png"}},
        {-4, 1, "grp/charactor1_1.png", {"grp/charactor1_2.png"}},
        {40, 2, "grp/charactor1_1.png", {"grp/charactor2_1.png", "grp/charactor2_2.png"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // The eight seeds together must produce every picture in the rival set, while each single
        // draw must be a member of it. A rival stuck on one variant passes the second check but
        // fails the comparison after the loop.
        for (long seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "costume " << c.costume << " stage " << c.stage << " seed " << seed);
            // The costume has to be set before start(), which picks the pictures while building
            // the match.
            config.costume = c.costume;
            start(c.stage, false, seed);
            EXPECT_EQ(picture(0), c.human);
            EXPECT_EQ(vantplayer[0].portrait->getFile(), c.human);
            EXPECT_EQ(c.rival.count(picture(1)), 1u) << picture(1);
            EXPECT_EQ(vantplayer[1].portrait->getFile(), picture(1));
            seen.insert(picture(1));
        }
        EXPECT_EQ(seen, c.rival) << "a free rival variant is drawn at random";
    }
}

TEST_F(PiecesTest, PieceNearerTheJailIsDrawnInFront)
{
    struct Case {
        int a, b, front;
    };
    // With both pieces on one side of the ring, the one nearer block 16 goes in front: 5 vs 10
    // gives player 1, 20 vs 25 gives player 0. Block 0 counts with either side, so 20 vs 0 gives
    // player 0. A shared block or opposite sides give player 1, even for 3 vs 30, where player 0
    // is 13 steps from block 16 and player 1 is 14.
    const Case cases[] = {
        {0, 0, 1},   {16, 20, 0}, {3, 30, 1},  {5, 10, 1},  {10, 5, 0},  {7, 7, 1},   {20, 25, 0},
        {25, 20, 1}, {28, 28, 1}, {0, 20, 1},  {20, 0, 0},  {16, 31, 0}, {31, 16, 1}, {16, 16, 1},
        {0, 16, 1},  {16, 0, 0},  {17, 15, 1}, {15, 17, 1},
    };
    start(1);
    for (const Case& c : cases) {
        vantplayer[0].position = c.a;
        vantplayer[1].position = c.b;
        game->exchangePlayerZ();
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        // All sprites of a piece are checked, hidden ones included, so the order holds whichever
        // of them is shown.
        for (int p = 0; p < 2; ++p)
            for (engine::Sprite* s : vantplayer[p].pieceSprite)
                EXPECT_EQ(s->getLocalZOrder(), p == c.front ? 111 : 110);
    }
}

TEST_F(PiecesTest, TurnFrameShowsThePanelOfTheState)
{
    // The match must exist before the table below, which copies the panel pointers out of it.
    start(1);
    struct Case {
        int state;
        engine::Node* panel;
    };
    // A null panel means that the state shows none of the panels.
    const Case cases[] = {
        {1, game->turnPanel},      {2, game->cardPanel},      {3, nullptr},          {4, nullptr},
        {5, nullptr},              {6, game->ownStorePanel},  {7, game->enemyStorePanel},
        {8, game->emptyLotPanel},  {9, game->hqPanel},        {10, game->chamberPanel},
        {11, game->jailPanel},     {12, nullptr},             {13, game->eventPanel}, {14, nullptr},
    };
    for (int cur : {0, 1}) {
        record.curPlayer = cur;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "player " << cur << " state " << c.state);
            vantplayer[cur].state = c.state;
            // The waiting player is put in state 1, which has a panel of its own, so reading the
            // wrong player's state would bring up turnPanel and fail.
            vantplayer[1 - cur].state = 1;
            game->setVantPlayturnFrame(true);
            const std::vector<engine::Node*> want = c.panel ? std::vector<engine::Node*>{c.panel}
                                                            : std::vector<engine::Node*>{};
            EXPECT_EQ(shownPanels(), want);
            EXPECT_EQ(game->isFrameInfoBtnShow(), c.panel != nullptr);
            game->setVantPlayturnFrame(false);
            EXPECT_TRUE(shownPanels().empty());
            EXPECT_FALSE(game->isFrameInfoBtnShow());
        }
    }
    // A panel left up by someone else still counts.
    vantplayer[0].state = 3;
    // State 3 opens no panel, so the jail panel set visible by hand is the only thing the button
    // check can be counting.
    record.curPlayer = 0;
    game->setVantPlayturnFrame(true);
    game->jailPanel->setVisible(true);
    EXPECT_TRUE(game->isFrameInfoBtnShow());
    // The spare dice panel never counts.
    game->jailPanel->setVisible(false);
    game->dicePanel->setVisible(true);
    EXPECT_FALSE(game->isFrameInfoBtnShow());
}

TEST_F(PiecesTest, StorePanelsShowTheBlockUnderThePiece)
{
    start(1);
    emptyBoard();
    // Block 6 becomes player 0's store at level 9, so the same block serves as the own store for
    // player 0 and as the enemy store for player 1 further down.
    game->setEmptyToStore(6, 0, 9);
    mapblock[6].storeMoney = 640;
    vantplayer[0].position = 6;
    vantplayer[0].cash = 1234;
    vantplayer[0].state = stateOwnStore;
    record.curPlayer = 0;
    // A leftover from an earlier transfer; opening the panel has to reset it to 0 and take the
    // store's 640 as the new base.
    game->fundDelta = 55;
    game->setVantPlayturnFrame(true);
    EXPECT_EQ(game->fundStoreLabel->getString(), "640");
    EXPECT_EQ(game->fundCashLabel->getString(), "1234");
    EXPECT_EQ(game->fundThirdLabel->getString(), "10000");
    EXPECT_EQ(game->fundBase, 640);
    EXPECT_EQ(game->fundDelta, 0);
    EXPECT_TRUE(game->fundKnob->isVisible());
    EXPECT_EQ(game->fundKnob->getPositionY(), 377);
    for (engine::Label* l : {game->fundStoreLabel, game->fundCashLabel, game->fundThirdLabel})
        EXPECT_TRUE(l->isVisible());
    EXPECT_FALSE(game->enemyStoreLabel->isVisible());

    // Player 0's panel is deliberately not closed first: opening the enemy store panel must itself
    // hide the knob and the fund labels.
    vantplayer[1].position = 6;
    vantplayer[1].state = stateEnemyStore;
    record.curPlayer = 1;
    game->setVantPlayturnFrame(true);
    EXPECT_EQ(game->enemyStoreLabel->getString(), "640");
    EXPECT_TRUE(game->enemyStoreLabel->isVisible());
    EXPECT_FALSE(game->fundKnob->isVisible());
    EXPECT_FALSE(game->fundStoreLabel->isVisible());
    game->setVantPlayturnFrame(false);
    EXPECT_FALSE(game->enemyStoreLabel->isVisible());
}

TEST_F(PiecesTest, TutorialStepsAdvanceWithThePanels)
{
    // The tutorial flag is needed because the tutorPic entries are null in an ordinary match.
    start(1, true);
    struct Case {
        int state, step, nextStep, picture;
    };
    // In row one, state 6 at step 14 moves tutorTurn to 15 and shows tutorPic[10]. State 7 jumps
    // from 17 to 22, and the two turn-start rows show a picture but leave the step alone.
    const Case cases[] = {{6, 14, 15, 10}, {7, 17, 22, 12}, {8, 9, 10, 7}, {1, 11, 11, 19}, {1, 18, 18, 13}};
    record.curPlayer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " step " << c.step);
        // Pictures from the previous row would still be up and break the check that exactly one is
        // visible.
        for (engine::Sprite* pic : game->tutorPic) pic->setVisible(false);
        tutorTurn = c.step;
        vantplayer[0].state = c.state;
        game->setVantPlayturnFrame(true);
        EXPECT_EQ(tutorTurn, c.nextStep);
        for (int k = 0; k < 20; ++k) EXPECT_EQ(game->tutorPic[k]->isVisible(), k == c.picture) << k;
    }
    // The turn-start pictures belong to the human's turn only.
    for (engine::Sprite* pic : game->tutorPic) pic->setVisible(false);
    tutorTurn = 11;
    // Same state and step as the row that showed picture 19 for player 0; only the current player
    // differs.
    record.curPlayer = 1;
    vantplayer[1].state = 1;
    game->setVantPlayturnFrame(true);
    EXPECT_FALSE(game->tutorPic[19]->isVisible());
}

// A plate partly under the pause panel would show only its edges round the panel.
TEST_F(PiecesTest, TheInformationOverlayLeavesOutThePlatesThePanelWouldCut)
{
    start(1);
    emptyBoard();
    // Turning every empty lot into a store puts plates all round the board, some under the panel
    // and some clear of it.
    for (int b = 0; b < kBlockCount; ++b)
        if (mapblock[b].inUse && mapblock[b].kind == emptyLot) game->setEmptyToStore(b, b % 2, 1);
    game->showDMInfo();
    int shownPlates = 0, leftOut = 0;
    for (int b : storeBlocks()) {
        const engine::Sprite* plate = mapblock[b].infoPlate;
        const engine::Vec2 size = plate->getContentSize();
        const float x = plate->getPositionX(), y = plate->getPositionY();
        const TapRect& p = kPausePanelBody;
        // Plain rectangle overlap with the plate's position as its centre. The comparisons are
        // strict, so a plate that only touches the panel's edge stays visible, while one wholly
        // beneath it counts as cut.
        const bool cut = x - size.x / 2 < p.right && x + size.x / 2 > p.left && y - size.y / 2 < p.top &&
                         y + size.y / 2 > p.bottom;
        SCOPED_TRACE(testing::Message() << "block " << b << " plate at " << x << "," << y);
        EXPECT_EQ(plate->isVisible(), !cut);
        EXPECT_EQ(mapblock[b].infoLabel[0]->isVisible(), !cut) << "its figures go with it";
        ++(cut ? leftOut : shownPlates);
    }
    // Both counts must be above zero, or the loop could pass without ever testing one of the two
    // outcomes.
    EXPECT_GT(shownPlates, 0);
    EXPECT_GT(leftOut, 0);
    game->hideDMInfo();
    for (int b : storeBlocks()) EXPECT_FALSE(mapblock[b].infoPlate->isVisible());
}

TEST_F(PiecesTest, InformationOverlay)
{
    start(1);
    emptyBoard();
    // Two stores whose plates stand clear of the panel.
    game->setEmptyToStore(1, 0, 0);
    game->setEmptyToStore(17, 1, 11);
    // Six different figures, so a label filled from the wrong player or the wrong stat cannot
    // match by chance.
    const int stats[2][3] = {{4, 5, 6}, {7, 8, 9}};
    for (int p = 0; p < 2; ++p)
        vantplayer[p].statA = stats[p][0], vantplayer[p].statB = stats[p][1], vantplayer[p].statC = stats[p][2];

    game->showDMInfo();
    EXPECT_TRUE(game->pausePanel->isVisible());
    // Player 1's figures fill the first three labels and player 0's the last three.
    const char* texts[6] = {"7", "8", "9", "4", "5", "6"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(game->infoLabel[i]->getString(), texts[i]);
        EXPECT_TRUE(game->infoLabel[i]->isVisible());
    }
    EXPECT_EQ(game->infoLabel[0]->getPositionY(), 342);
    EXPECT_EQ(game->infoLabel[5]->getPositionX(), 629);
    for (int b : {1, 17}) {
        EXPECT_TRUE(mapblock[b].infoPlate->isVisible());
        EXPECT_TRUE(mapblock[b].infoLabel[0]->isVisible());
    }
    EXPECT_TRUE(mapblock[17].salesStall[0]->isVisible());
    EXPECT_FALSE(mapblock[3].infoPlate->isVisible()) << "lots show no plate";

    game->hideDMInfo();
    EXPECT_FALSE(game->pausePanel->isVisible());
    for (engine::Label* l : game->infoLabel) EXPECT_FALSE(l->isVisible());
    // Goes over all blocks, not just the two stores, so nothing of the overlay may remain anywhere
    // on the board.
    for (const BlockState& b : mapblock) {
        EXPECT_FALSE(b.infoPlate->isVisible());
        for (engine::Label* l : b.infoLabel) EXPECT_FALSE(l->isVisible());
        for (engine::Sprite* s : b.salesStall) EXPECT_FALSE(s->isVisible());
    }
}
