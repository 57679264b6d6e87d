/*
 * Checks how the match advances frame by frame: moves, card effects, draws, store openings and the
 * change of turns. Each test sets the player's state and the timers to just before the moment of
 * interest, steps a counted number of frames and looks at what changed. A move runs from
 * moveCountdown into a warp timed by moveDelay, and the arrival sets the position and the next
 * state. Turn banners, modal pictures and tutorial holds freeze these timers, and the salary panel
 * holds a warp on its last frame. Loops have to undo the state a round leaves behind before the
 * next one starts.
 */
#include "persistence/ProfileFile.h"
#include "tests/turn/TurnFixture.h"

namespace {

using PhaseMachine = TurnTest;

// The target is from + face on a ring of 32 blocks: 25 + 10 = 35 gives 3. Landing exactly on block
// 0, as 22 + 10 does, counts as passing the headquarters too, but starting from it does not.
struct MoveCase {
    int from;
    int face;
    int to;
    bool passesHeadquarters;
    bool landedOnHQ;
    int arrival;
};

TEST_F(PhaseMachine, MovesWarpToTheirBlockAndPassingTheHeadquartersWaitsForTheSalaryPanel)
{
    const MoveCase cases[] = {
        {25, 10, 3, true, false, stateEmptyLot},
        {22, 10, 0, true, true, stateHeadquarters},
        {0, 10, 10, false, false, stateEmptyLot},
        {29, 3, 0, true, true, stateHeadquarters},
        {3, 4, 7, false, false, stateEmptyLot},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.face);
        PlayerState& me = vantplayer[0];
        placePiece(0, c.from);
        // The card effect for this face fixes the result of the spin, so each row gets the move it
        // is written for.
        me.cardEffect[diceCardFor(c.face)] = 1;
        roll();
        spinAndWaitForMove();
        ASSERT_TRUE(stepUntil([&] { return g->moveDelay > 0; }, 40));
        EXPECT_EQ(g->moveDelay, 40);
        EXPECT_EQ(g->moveDest, c.to);

        // The puff at the old block, the piece gone, then up again at the new block.
        h.step(2);
        EXPECT_TRUE(g->fungFx[0].active);
        // Picked before the piece is hidden: the sprite in use depends on the set and the walk
        // frame, and the same one has to come back later.
        engine::Sprite* piece = me.pieceSprite[me.spriteSet + me.walkFrame];
        h.step(4);
        EXPECT_FALSE(piece->isVisible());
        ASSERT_TRUE(stepUntil([&] { return g->moveDelay == 19; }, 40));
        EXPECT_TRUE(piece->isVisible());
        const BlockState& dest = mapblock[c.to];
        // The piece is already drawn at the destination while the position still names the old
        // block. The sideways offset follows the direction the block faces.
        EXPECT_FLOAT_EQ(me.pieceX, dest.posX - g->blockAnchorDx * dest.facing - 16);
        EXPECT_FLOAT_EQ(me.pieceY, dest.posY - g->blockAnchorDy);

        bool salarySeen = false;
        ASSERT_TRUE(stepUntil([&] {
            // Latched, because the loop ends on whichever comes first: the panel, or an arrival
            // without one.
            salarySeen = salarySeen || g->salaryPanel->isVisible();
            return salarySeen || me.position == c.to;
        }, 40));
        EXPECT_EQ(salarySeen, c.passesHeadquarters);
        if (c.passesHeadquarters) {
            EXPECT_EQ(g->moveDelay, 1);
            EXPECT_EQ(g->landedOnHQ, c.landedOnHQ);
            // The last frame of the warp is held for as long as the panel is open, so even 90 more
            // frames must not complete the move.
            h.step(90);
            EXPECT_EQ(me.position, c.from) << "the arrival waits for the salary panel";
            EXPECT_EQ(me.state, stateMovePending);
            collectSalary();
        }
        EXPECT_EQ(me.position, c.to);
        EXPECT_EQ(g->moveDelay, 0);
        EXPECT_EQ(me.state, c.arrival);
        // Arrivals leave a state of their own, and the next round has to begin with a roll.
        me.state = stateTurnStart;
    }
}

TEST_F(PhaseMachine, PassingTheHeadquartersPaysPendingJewelsAndEndsTheWillpower)
{
    PlayerState& me = vantplayer[0];
    // The end of the willpower takes 30 from each value, giving -20, 10 and 20. The first one
    // shows that the result may fall below zero.
    me.statA = 10, me.statB = 40, me.statC = 50;
    g->willpowerUsed[0] = true;
    g->jewelBonusIcon->setVisible(true);
    g->pendingJewels = 2;
    const int jewels = config.jewels;
    h.step(60);
    EXPECT_TRUE(g->jewelFx[0].active) << "the pending bonus sparkles";

    // 28 + 6 = 34 wraps to block 2 and passes the headquarters. With a countdown of 1 the warp
    // starts on the next frame.
    placePiece(0, 28);
    me.state = stateMovePending;
    me.moveCountdown = 1;
    record.spinCardMove = 6;
    ASSERT_TRUE(stepUntil([&] { return g->salaryPanel->isVisible(); }, 100));
    // The jewels are paid when the panel appears and not when it is collected, and pendingJewels
    // drops to 0 so that they are paid once.
    EXPECT_EQ(config.jewels, jewels + 2);
    // Shown jewels are on disk: a kill now keeps them.
    const ProfileData shown = config;
    // A value the file cannot hold: if loading failed to bring the jewels back, the comparison
    // below would see -1.
    config.jewels = -1;
    ASSERT_TRUE(loadConfig());
    EXPECT_EQ(config.jewels, jewels + 2);
    config = shown;
    EXPECT_EQ(g->pendingJewels, 0);
    EXPECT_EQ(g->jewelLabel->getString(), std::to_string(jewels + 2));
    EXPECT_TRUE(g->jewelGetNotice->isVisible());
    EXPECT_FALSE(g->willpowerUsed[0]);
    EXPECT_EQ(me.statA, -20);
    EXPECT_EQ(me.statB, 10);
    EXPECT_EQ(me.statC, 20);
    collectSalary();
    h.step(86);
    EXPECT_FALSE(g->jewelBonusIcon->isVisible());
    EXPECT_FALSE(g->jewelGetNotice->isVisible());
    EXPECT_EQ(me.position, 2);
}

TEST_F(PhaseMachine, TutorialHoldsLetOnlyTextsAndEffectsMove)
{
    for (int step : {5, 6, 8, 13, 22}) {
        SCOPED_TRACE(step);
        tutorialOn = true;
        tutorTurn = step;
        vantplayer[0].state = stateMovePending;
        vantplayer[0].moveCountdown = 5;
        g->forcedSaleTimer = 0;
        g->setNewMessage(1, 100, 100, 5, 0);
        g->setFungEffect(100, 100, 0);
        // The counter stands still along with the move. Texts and puffs go on regardless: ten
        // frames raise the text from 100 to 110 and bring the puff to frame 10.
        const int frames = g->frameCounter;
        h.step(10);
        EXPECT_EQ(g->frameCounter, frames);
        EXPECT_EQ(vantplayer[0].moveCountdown, 5);
        EXPECT_EQ(g->floatText[0].y, 110);
        EXPECT_EQ(g->fungFx[0].frame, 10);
        tutorialOn = false;
        // Runs freely so that the text and the puff end. The next round looks at slot 0 of both
        // again.
        h.step(60);
    }
}

TEST_F(PhaseMachine, TurnBannerHoldsEveryTimerAndTheComputer)
{
    g->TurnOver();
    ASSERT_EQ(record.curPlayer, 1);
    EXPECT_TRUE(g->turnBanner[1]->isVisible());
    EXPECT_FALSE(g->turnBanner[0]->isVisible());
    // Three timers that would each count down in a normal frame, set after TurnOver so that the
    // banner is already up.
    g->forcedSaleTimer = 30;
    g->moveDelay = 10;
    g->luckyDrawTimer = 30;
    const int frames = g->frameCounter;
    // The banner lasts 60 frames, so 59 leave its delay at 1 and the next step ends it.
    h.step(59);
    EXPECT_EQ(g->turnStartDelay, 1);
    EXPECT_EQ(g->frameCounter, frames);
    EXPECT_EQ(g->forcedSaleTimer, 30);
    EXPECT_EQ(g->moveDelay, 10);
    EXPECT_EQ(g->luckyDrawTimer, 30);
    EXPECT_FALSE(g->turnPanel->isVisible());
    h.step();
    EXPECT_EQ(g->turnStartDelay, 0);
    EXPECT_FALSE(g->turnBanner[1]->isVisible());
    EXPECT_TRUE(g->turnMarker[1]->isVisible());
    EXPECT_TRUE(g->turnPanel->isVisible()) << "the turn panel comes with the end of the banner";
}

TEST_F(PhaseMachine, ModalPicturesHoldTheWarpAndTheStateRules)
{
    PlayerState& me = vantplayer[0];
    me.state = stateMovePending;
    // One unheld frame is enough to start the warp, so five frames under each picture would show a
    // leak.
    me.moveCountdown = 1;
    record.spinCardMove = 4;
    for (engine::Sprite* modal : {g->prologuePic, g->impossibleNotice, g->gameOverPic, g->epiloguePic}) {
        modal->setVisible(true);
        h.step(5);
        EXPECT_EQ(g->moveDelay, 0);
        EXPECT_EQ(me.moveCountdown, 1);
        modal->setVisible(false);
    }
    h.step();
    EXPECT_EQ(g->moveDelay, 40);
}

TEST_F(PhaseMachine, ConfirmedStoreOpeningBlinksThenHandsOver)
{
    PlayerState& me = vantplayer[0];
    placePiece(0, 5);
    g->arrivingAction(5);
    ASSERT_EQ(me.state, stateEmptyLot);
    // The open button takes the price and leaves the opening to the frame update.
    h.touch(engine::TouchPhase::Began, 480, 399);
    // Sent as single touches so that confirmTimer can be read before a frame runs. The next frame
    // opens the store and sets the timer to -120, which then counts up to 0.
    h.touch(engine::TouchPhase::Ended, 480, 399);
    EXPECT_EQ(record.confirmTimer, 1);
    h.step();
    EXPECT_EQ(mapblock[5].kind, store);
    EXPECT_EQ(mapblock[5].owner, 0);
    EXPECT_EQ(mapblock[5].storeLevel, 0);
    EXPECT_TRUE(g->lightFx[0].active);
    EXPECT_EQ(record.confirmTimer, -120);
    engine::Sprite* building = mapblock[5].building[0];
    int hiddenFrames = 0;
    // These frames take the timer to -1, so the turn must not have changed yet. The building
    // should be hidden for about half of them, and the bounds of 40 and 80 leave room for the
    // blink's rhythm.
    for (int i = 0; i < 119; ++i) {
        h.step();
        hiddenFrames += !building->isVisible();
    }
    EXPECT_EQ(record.curPlayer, 0);
    EXPECT_GT(hiddenFrames, 40) << "the new building blinks";
    EXPECT_LT(hiddenFrames, 80);
    h.step();
    // The blinking may stop on a hidden frame, so the building has to be shown explicitly at the
    // end.
    EXPECT_TRUE(building->isVisible());
    EXPECT_EQ(record.curPlayer, 1);
    EXPECT_EQ(record.confirmTimer, 0);
}

// The mode is a pointer to the flag that selects the effect, which lets one loop run all the cards
// through the same timer.
struct CardEffectCase {
    const char* what;
    bool GameVantoria::*mode;
    bool closesStore;
    bool entersSpin;
};

TEST_F(PhaseMachine, CardEffectsPlayOutThenTheSpinStartsArmed)
{
    const CardEffectCase cases[] = {
        {"upgrade", &GameVantoria::upgradeMode, false, true},
        {"open", &GameVantoria::openMode, false, true},
        {"franchise", &GameVantoria::franchiseMode, false, true},
        {"sales cut", &GameVantoria::salesCutMode, false, true},
        {"sales boost", &GameVantoria::salesBoostMode, false, true},
        {"draw people", &GameVantoria::drawPeopleDone, false, true},
        {"food poisoning", &GameVantoria::foodPoisonMode, true, true},
        {"triple", &GameVantoria::tripleMode, false, false},
    };
    for (const CardEffectCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        openStore(6, 1, 0, 500);
        PlayerState& me = vantplayer[0];
        me.state = stateCardUse;
        g->*c.mode = true;
        const bool triple = c.mode == &GameVantoria::tripleMode;
        // For the triple draw actionBlock means a card kind, here 23, and for the other effects
        // the block they act on.
        g->actionBlock = triple ? 23 : 6;
        // A negative timer counts up to 0: after 59 frames the effect is still playing, and the
        // 60th finishes it.
        g->actionTimer = -60;
        g->spinArmed = false;
        h.step(59);
        EXPECT_EQ(me.state, stateCardUse);
        h.step();
        EXPECT_EQ(g->actionTimer, 0);
        EXPECT_EQ(mapblock[6].kind, c.closesStore ? emptyLot : store);
        if (c.entersSpin) {
            EXPECT_FALSE(g->*c.mode);
            EXPECT_EQ(me.state, stateSpin);
            EXPECT_TRUE(g->spinArmed);
            EXPECT_TRUE(g->diceBase->isVisible());
        } else {
            EXPECT_TRUE(g->*c.mode) << "the next draw is tapped";
            EXPECT_EQ(me.state, stateCardUse);
            EXPECT_TRUE(g->cardPic[23]->isVisible());
        }
        // The triple draw keeps its flag set and its card shown, and the others leave the dice on
        // screen, so everything is put back for the next row.
        g->*c.mode = false;
        g->diceBase->setVisible(false);
        me.state = stateTurnStart;
        g->cardPic[23]->setVisible(false);
    }
}

TEST_F(PhaseMachine, LuckyDrawDoublesTheChosenStoresLastFirstThenSpins)
{
    openStore(3, 0, 0, 400);
    openStore(5, 0, 0, 700);
    openStore(7, 0, 0, 6000);
    PlayerState& me = vantplayer[0];
    me.state = stateCardUse;
    // Worked off from the end of the list, one store every 60 frames: 7, then 5, then 3. Block 7
    // would double to 12000 and stops at its capacity of 10000, while 700 and 400 double in full.
    g->luckyDrawBlocks[0] = 3, g->luckyDrawBlocks[1] = 5, g->luckyDrawBlocks[2] = 7;
    g->luckyDrawCount = 3;
    g->luckyDrawTimer = 60;
    h.step(2);
    EXPECT_EQ(mapblock[7].storeMoney, 10000) << "doubled up to the capacity";
    EXPECT_EQ(mapblock[5].storeMoney, 700);
    EXPECT_TRUE(g->drawFx[0].active);
    h.step(60);
    EXPECT_EQ(mapblock[5].storeMoney, 1400);
    EXPECT_EQ(mapblock[3].storeMoney, 400);
    h.step(60);
    EXPECT_EQ(mapblock[3].storeMoney, 800);
    EXPECT_EQ(me.state, stateCardUse);
    ASSERT_TRUE(stepUntil([&] { return me.state == stateSpin; }, 60));
    EXPECT_EQ(g->luckyDrawTimer, 0);
    EXPECT_EQ(g->luckyDrawCount, 0);
    EXPECT_TRUE(g->spinArmed) << "no taking back the roll after a card";
}

// Rules that would index a table with a value out of range leave that table alone and
// keep the match going.
TEST_F(PhaseMachine, OutOfRangeIndicesAreSkippedAndTheMatchGoesOn)
{
    PlayerState& me = vantplayer[0];

    // A lucky draw with no store chosen.
    me.state = stateCardUse;
    // With a count of 0 the last chosen store would be at index -1. The draw has to skip it and
    // still go on to the spin.
    g->luckyDrawCount = 0;
    g->luckyDrawTimer = 60;
    ASSERT_TRUE(stepUntil([&] { return me.state == stateSpin; }, 70));
    EXPECT_EQ(g->luckyDrawTimer, 0);

    // A card effect on a block a search did not find.
    g->diceBase->setVisible(false);
    me.state = stateCardUse;
    g->salesCutMode = true;
    g->actionBlock = -1;
    g->actionTimer = -30;
    ASSERT_TRUE(stepUntil([&] { return me.state == stateSpin; }, 40));
    EXPECT_FALSE(g->salesCutMode);

    // The triple draw with something that is not a card kind.
    me.state = stateCardUse;
    g->tripleMode = true;
    // The first number past the last card kind, so there is no picture to show for it. The timer
    // must still come to rest at 0.
    g->actionBlock = kCardKinds;
    g->actionTimer = -20;
    h.step(25);
    EXPECT_EQ(g->actionTimer, 0);
    g->tripleMode = false;

    // A chamber card that is not a card kind.
    me.state = stateJewelChamber;
    g->actionBlock = -1;
    g->actionTimer = -20;
    h.step(25);
    // The chamber goes on to its next wait of 30 even though no card could be shown, otherwise the
    // duel would stop here.
    EXPECT_EQ(g->actionTimer, 30);

    // A forced sale of no block still hands the turn over.
    me.state = stateEnemyStore;
    // There is no store to sell, but the timer still has to run out and pass the turn, or the
    // match would hang on it.
    g->forcedSaleBlock = -1;
    g->forcedSaleTimer = 60;
    ASSERT_TRUE(stepUntil([&] { return record.curPlayer == 1; }, 70));
    for (engine::Sprite* c : g->cardPic) EXPECT_FALSE(c->isVisible());
}

TEST_F(PhaseMachine, MovesWrapWithTheBoardSizeWhateverThePosition)
{
    // One subtraction of the board size is not enough in some rows: 20 + 3 = 23 on 8 blocks is
    // still 15 after it, and the remainder gives 7. On a board of one block any face leads back to
    // 0.
    struct Case {
        int blocks, from, face, to;
    } cases[] = {{32, 31, 10, 9}, {32, 25, 7, 0}, {8, 5, 10, 7}, {8, 7, 9, 0}, {8, 20, 3, 7}, {1, 0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " blocks, " << c.from << " + " << c.face);
        record.blockCount = c.blocks;
        PlayerState& me = vantplayer[0];
        me.position = c.from;
        me.state = stateMovePending;
        me.moveCountdown = 1;
        record.spinCardMove = c.face;
        g->moveDelay = 0;
        h.step();
        EXPECT_EQ(me.moveTarget, c.to);
        EXPECT_EQ(g->moveDest, c.to);
        EXPECT_EQ(g->moveDelay, 40);
        // Stops the warp before it arrives, so no arrival rule runs on a board of this size and
        // the next row can start a new move.
        g->moveDelay = 0;
        me.state = stateTurnStart;
    }
    // record does not belong to the scene, so the changed board size must not stay in it.
    record.blockCount = kBlockCount;
}

}  // namespace
