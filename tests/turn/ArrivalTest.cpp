/*
 * Lands the human's piece on a block by calling arrivingAction directly and checks what the
 * landing leaves behind. The player's state, the panel shown, the shared record and any
 * store-ability notice are compared with what the kind of block calls for. Card blocks put a card
 * in the hand at once and then run actionTimer through the blink, which the tests follow frame by
 * frame. A notice that is up holds back both the next move and a teleport about to end, until it
 * is hidden.
 */
#include <algorithm>

#include "tests/turn/TurnFixture.h"

namespace {

using Arrival = TurnTest;

// One landing and what it must leave. The panel is a pointer to a member of GameVantoria, so the
// table can name it before the test picks it out of g; null means no panel is checked.
struct ArrivalCase {
    const char* what;
    int block;
    int owner, level;  // for a store on the block; owner -1 leaves the block as dealt
    int state;         // 0: unchanged (a notice is up)
    int notice;        // store-ability notice shown, -1 none
    engine::Sprite* GameVantoria::*panel;
};

TEST_F(Arrival, EachBlockKindSetsItsStateAndPanel)
{
    // Block 5 stands in for all the stores. For its owner, levels 10 to 14 bring an ability notice
    // (10 and 11 share the first) and leave the state alone, while 3 and 15 open the ordinary
    // panel. An enemy store of level 12 opens the enemy panel and no notice.
    const ArrivalCase cases[] = {
        {"empty lot", 3, -1, 0, stateEmptyLot, -1, &GameVantoria::emptyLotPanel},
        {"headquarters", 0, -1, 0, stateHeadquarters, -1, &GameVantoria::hqPanel},
        {"jail", 16, -1, 0, stateJail, -1, &GameVantoria::jailPanel},
        {"own ordinary store", 5, 0, 3, stateOwnStore, -1, &GameVantoria::ownStorePanel},
        {"own buffet store", 5, 0, 15, stateOwnStore, -1, &GameVantoria::ownStorePanel},
        {"enemy franchise store", 5, 1, 12, stateEnemyStore, -1, &GameVantoria::enemyStorePanel},
        {"own sandwich store", 5, 0, 10, 0, 0, nullptr},
        {"own sandwich store 11", 5, 0, 11, 0, 0, nullptr},
        {"own steak house", 5, 0, 12, 0, 1, nullptr},
        {"own salad bar", 5, 0, 13, 0, 2, nullptr},
        {"own family restaurant", 5, 0, 14, 0, 3, nullptr},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        if (c.owner >= 0) openStore(c.block, c.owner, c.level, 500);
        for (engine::Sprite* n : g->storeBonusPanel) n->setVisible(false);
        // Everything the landing should reset gets a value it would not choose itself, so a field
        // left untouched shows up in the checks.
        PlayerState& me = vantplayer[0];
        me.state = stateMovePending;
        me.jailed = false;
        me.position = c.block;
        record.arrivalKind = 0;
        record.confirmTimer = 7;
        record.targetBlock = -5;
        record.ownStorePicker = true;
        g->landedOnHQ = true;
        g->arrivingAction(c.block);

        EXPECT_EQ(me.state, c.state == 0 ? stateMovePending : c.state);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g->storeBonusPanel[i]->isVisible(), i == c.notice) << "notice " << i;
        if (c.panel) { EXPECT_TRUE((g->*c.panel)->isVisible()); }
        // The jail is left out of these two checks; its own are at the end of the loop.
        if (mapblock[c.block].kind != jail) {
            EXPECT_EQ(record.arrivalKind, mapblock[c.block].kind == emptyLot ? 4 : -1);
            EXPECT_EQ(record.confirmTimer, 0);
        }
        if (mapblock[c.block].kind == store) { EXPECT_EQ(record.targetBlock, c.block); }
        if (c.state == stateOwnStore) { EXPECT_FALSE(record.ownStorePicker); }
        if (c.notice == 0) { EXPECT_FALSE(g->landedOnHQ) << "the sandwich notice starts its two taps"; }
        if (c.state == stateJail) {
            EXPECT_TRUE(me.jailed);
            EXPECT_EQ(me.jailTurns, 0);
        }
    }
}

TEST_F(Arrival, ChamberAndEventBlockHandOverACardThatBlinks)
{
    struct {
        int block;
        int state;
        int firstKind, lastKind;
    } const cases[] = {{8, stateJewelChamber, 24, 33}, {24, stateEventBlock, 0, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        PlayerState& me = vantplayer[0];
        for (int draw = 0; draw < 20; ++draw) {
            for (engine::Sprite* p : g->cardPic) p->setVisible(false);
            // A copy of the hand before the draw, since the kind drawn is not known until
            // afterwards.
            int held[kCardKinds];
            std::copy(me.cardCount, me.cardCount + kCardKinds, held);
            g->arrivingAction(c.block);
            EXPECT_EQ(me.state, c.state);
            const int kind = g->actionBlock;
            ASSERT_GE(kind, c.firstKind);
            ASSERT_LE(kind, c.lastKind);
            EXPECT_EQ(me.cardCount[kind], held[kind] + 1) << "the card is in the hand before it shows";
            EXPECT_TRUE(g->cardPic[kind]->isVisible());
            EXPECT_EQ(g->actionTimer, -60);
        }
        // It blinks for 60 frames and then stays up.
        int hidden = 0;
        for (int i = 0; i < 60; ++i) {
            // These frames take the timer from -60 to 30, the value at which the card stays up for
            // a tap.
            h.step();
            hidden += !g->cardPic[g->actionBlock]->isVisible();
        }
        EXPECT_GT(hidden, 0);
        EXPECT_EQ(g->actionTimer, 30);
        EXPECT_TRUE(g->cardPic[g->actionBlock]->isVisible());
    }
}

TEST_F(Arrival, AbilityNoticeHoldsTheNextMoveAndAWarpEndingUnderItWaits)
{
    openStore(5, 0, 12, 500);
    PlayerState& me = vantplayer[0];
    me.state = stateMovePending;
    g->arrivingAction(5);
    ASSERT_TRUE(g->storeBonusPanel[1]->isVisible());
    // Sets up a move that is due at once, so only the notice can be what holds it back.
    me.moveCountdown = 1;
    record.spinCardMove = 3;
    h.step(20);
    EXPECT_EQ(g->moveDelay, 0) << "no move while the notice is up";

    // A teleport whose warp ends while a notice is still up arrives once it is gone.
    g->moveDest = 7;
    // The warp counts down to 1 and stops there: its last step is the arrival, which would open a
    // panel under the notice.
    g->moveDelay = 5;
    h.step(20);
    EXPECT_EQ(g->moveDelay, 1);
    EXPECT_NE(me.position, 7);
    g->storeBonusPanel[1]->setVisible(false);
    me.state = stateOwnStore;
    h.step();
    EXPECT_EQ(me.position, 7);
    EXPECT_EQ(me.state, stateEmptyLot);
}

}  // namespace
