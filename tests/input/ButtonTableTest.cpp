// Every button the dispatcher answers, tapped at its centre, one pixel inside each edge,
// on each edge and one pixel outside: the edges are strict. Each button is also checked
// against the rectangle the desktop asset pack paints it on, and the computer's fixed tap
// points against the buttons they are meant to press.
#include <functional>
#include <string>
#include <vector>

#include "input/MatchButtons.h"
#include "rules/ComputerTaps.h"
#include "tests/input/TapFixture.h"
#include "tools/panel_rects.h"

namespace {

// One row of the table. A probe calls setUp, taps, then asks hit, so hit may rely on the state
// setUp left. Where a press has two valid outcomes, such as a used card or a refusal, hit accepts
// both.
struct Button {
    const char* name;
    const char* picture;  // where the asset pack paints it
    TapRect rect;         // the game's own
    std::function<void()> setUp;  // puts the match in the button's mode
    std::function<bool()> hit;    // whether the last tap pressed it
};

class ButtonTable : public TapTest {
protected:
    // Back to the human's turn start with nothing open.
    void reset()
    {
        // Whatever a row can open or change has to be undone here, since one fixture serves
        // hundreds of probes. A notice or panel left open would take the next tap in place of the
        // button under test.
        g->pauseOpen = false;
        for (engine::Sprite* s : {g->pausePanel, g->quitPanel, g->gameOverPic, g->impossibleNotice, g->diceBase,
                                  g->diceBase1, g->salaryPanel, g->willpowerPanel, g->forcedSaleNotice})
            s->setVisible(false);
        for (engine::Sprite* c : g->cardPic) c->setVisible(false);
        g->hideDMInfo();
        record.curPlayer = 0;
        record.confirmTimer = 0;
        g->turnStartDelay = 0;
        g->forcedSaleTimer = 0;
        g->landedOnHQ = false;
        g->outburstFlag = 0;
        g->actionBlock = 0;
        g->actionTimer = 0;
        g->fundDelta = 0;
        g->fundDragging = false;
        g->closeCardBrowser();
        g->selectedCard = -1;
        // Each of these flags changes what a tap means, so a row that adds a new mode needs its
        // flag in this list.
        for (bool* mode : {&g->teleportMode, &g->upgradeMode, &g->salesCutMode, &g->openMode, &g->tripleMode,
                           &g->salesBoostMode, &g->drawPeopleDone, &g->foodPoisonMode, &g->franchiseMode})
            *mode = false;
        g->mapControl->setVisible(false);
        g->mapCursor->setVisible(false);
        // Clears the stores before the piece goes back to block 0, so that no earlier row's store
        // can be landed on.
        clearBoard();
        PlayerState& me = vantplayer[0];
        me.state = stateTurnStart;
        me.cash = 5000;
        me.jailed = false;
        placePiece(0, 0);
        // Comes last, when the state and the purse already are those of a turn start.
        g->setVantPlayturnFrame(true);
    }

    // Goes straight to the match, without a frame, so a set-up that builds on it leaves the timers
    // alone.
    void openPause() { g->touchesActions(565, 172); }

    // Builds the rows anew on each call. The functions keep the fixture and the global player
    // record by reference, so a row is good while its fixture lives. The local set-ups are copied
    // into the rows, which lets them outlive this call.
    std::vector<Button> buttons()
    {
        PlayerState& me = vantplayer[0];
        auto turnStart = [] {};
        auto paused = [this] { openPause(); };
        // The yes and no buttons exist one level deeper: first the pause panel, then a tap on give
        // up.
        auto confirming = [this] {
            openPause();
            g->touchesActions(480, 431);
        };
        auto spinning = [this] { g->enterSpin(false); };
        // The owner is player 1, so the human at turn owes a toll there.
        auto enemyStore = [this] {
            openStore(6, 1, 3, 400);
            arriveAt(6);
        };
        auto emptyLot = [this] { arriveAt(5); };
        auto hq = [this] {
            arriveAt(0);
            g->landedOnHQ = true;
        };
        // Three dice cards in hand, the browser opened on the first.
        auto browsing = [this, &me] {
            // Empties the hand first, so that the browser has exactly cards 0, 1 and 2 to walk
            // through and the selected number is known after each step.
            for (int& c : me.cardCount) c = 0;
            me.cardCount[0] = me.cardCount[1] = me.cardCount[2] = 1;
            g->touchesActions(480, 399);
        };
        // Moves on to card 1 first, because a step back from there visibly changes the selection
        // to 0. It captures the opening step by copy, since the local one is gone by the time the
        // row runs.
        auto browsingSecond = [this, browsing] {
            browsing();
            g->touchesActions(558, 476);
        };
        // The same block as in the toll set-up, but owned by player 0, so the panel for moving
        // money opens.
        auto ownStore = [this] {
            openStore(6, 0, 3, 500);
            arriveAt(6);
        };
        // The drawn card put away, the duel offered.
        auto chamberOffer = [this] {
            openStore(3, 0, 3, 500);
            arriveAt(8);
            // The chamber plays a sequence before the offer; the tap is given when its timer
            // stands at 30, with at most 80 frames to get there.
            stepUntil([&] { return g->actionTimer == 30; }, 80);
            g->touchesActions(480, 252);
        };
        return {
            {"pause", "grp/mapui1_chancedice.png", kPauseButton, turnStart, [this] { return g->pauseOpen; }},
            {"resume", "grp/infopause_1.png", kResumeButton, paused, [this] { return !g->pauseOpen; }},
            {"give up", "grp/infopause_1.png", kGiveUpButton, paused,
             [this] { return g->quitPanel->isVisible(); }},
            {"yes", "grp/infopause_2.png", kQuitYesButton, confirming,
             [this] { return g->gameOverPic->isVisible(); }},
            {"no", "grp/infopause_2.png", kQuitNoButton, confirming,
             [this] { return !g->quitPanel->isVisible(); }},
            // The browser opens on a held card, the refusal answers an empty hand.
            {"use card", "grp/mapui1_chancedice.png", kUseCardButton, turnStart,
             [this, &me] { return g->impossibleNotice->isVisible() || me.state == stateCardUse; }},
            {"roll", "grp/mapui1_chancedice.png", kRollButton, turnStart,
             [&me] { return me.state == stateSpin; }},
            {"back", "grp/dice_base.png", kSpinBackButton, spinning, [&me] { return me.state == stateTurnStart; }},
            {"cancel", "grp/mapui2_usecard.png", kCardCancelButton, browsing,
             [&me] { return me.state == stateTurnStart; }},
            {"previous card", "grp/mapui2_usecard.png", kCardPreviousButton, browsingSecond,
             [this] { return g->selectedCard == 0; }},
            {"next card", "grp/mapui2_usecard.png", kCardNextButton, browsing,
             [this] { return g->selectedCard == 1; }},
            {"use", "grp/mapui2_usecard.png", kCardUseButton, browsing,
             [this, &me] { return me.cardCount[0] == 0 || g->impossibleNotice->isVisible(); }},
            {"take 10", "grp/mapui4_myland.png", kTakeTenButton, ownStore, [this] { return g->fundDelta == 10; }},
            {"put 10", "grp/mapui4_myland.png", kPutTenButton, ownStore, [this] { return g->fundDelta == -10; }},
            {"OK", "grp/mapui4_myland.png", kOwnStoreOkButton, ownStore, [] { return record.curPlayer == 1; }},
            {"bet", "grp/mapui9_jewelcham.png", kBetButton, chamberOffer,
             [this] { return g->actionTimer == 60 || g->impossibleNotice->isVisible(); }},
            {"leave", "grp/mapui9_jewelcham.png", kLeaveButton, chamberOffer,
             [] { return record.curPlayer == 1; }},
            {"pay", "grp/mapui5_enemyland.png", kPayTollButton, enemyStore,
             [] { return record.curPlayer == 1; }},
            {"open", "grp/mapui6_event.png", kOpenStoreButton, emptyLot,
             [] { return record.confirmTimer != 0; }},
            {"pass", "grp/mapui6_event.png", kPassButton, emptyLot, [] { return record.curPlayer == 1; }},
            {"franchise draw", "grp/mapui7_hq.png", kFranchiseDrawButton, hq,
             [this] { return !g->landedOnHQ && g->actionBlock >= 24; }},
            {"chance draw", "grp/mapui7_hq.png", kChanceDrawButton, hq,
             [this] { return !g->landedOnHQ && g->actionBlock < 24; }},
        };
    }

    Button find(const char* name)
    {
        for (Button& b : buttons())
            if (std::string(b.name) == name) return b;
        // A misspelt name fails the test and does not pass unnoticed.
        ADD_FAILURE() << "no button " << name;
        return {};
    }

    bool tapsHit(const Button& b, float x, float y)
    {
        // The order matters: reset would undo the mode that setUp opens, so it has to run first.
        reset();
        b.setUp();
        tap(x, y);
        return b.hit();
    }
};

TEST_F(ButtonTable, EveryButtonHitsInsideAndMissesOnAndBeyondEachEdge)
{
    for (const Button& b : buttons()) {
        SCOPED_TRACE(b.name);
        const TapRect& r = b.rect;
        // The centre is also used as the other coordinate of the edge probes, which keeps them
        // away from the corners.
        const float cx = (r.left + r.right) / 2, cy = (r.bottom + r.top) / 2;
        EXPECT_TRUE(tapsHit(b, cx, cy)) << "centre";
        struct Probe {
            const char* edge;
            float x, y;
            float inward_x, inward_y;
        };
        // The last two numbers point into the rectangle. Adding them gives the probe inside and
        // subtracting them the one outside: at the left edge x + 1 must hit, while x and x - 1
        // must miss.
        const Probe edges[] = {
            {"left", r.left, cy, 1, 0},
            {"right", r.right, cy, -1, 0},
            {"bottom", cx, r.bottom, 0, 1},
            {"top", cx, r.top, 0, -1},
        };
        for (const Probe& e : edges) {
            SCOPED_TRACE(e.edge);
            EXPECT_TRUE(tapsHit(b, e.x + e.inward_x, e.y + e.inward_y)) << "one pixel inside";
            // A point exactly on the edge belongs to no button, so two rectangles that share an
            // edge cannot both answer one tap.
            EXPECT_FALSE(tapsHit(b, e.x, e.y)) << "on the edge";
            EXPECT_FALSE(tapsHit(b, e.x - e.inward_x, e.y - e.inward_y)) << "one pixel outside";
        }
    }
}

TEST_F(ButtonTable, TheAssetPackPaintsEveryButtonWhereItIsHit)
{
    for (const Button& b : buttons()) {
        SCOPED_TRACE(b.name);
        bool painted = false;
        for (const tradavoro_assets::ButtonRect& r : tradavoro_assets::kButtonRects) {
            // All four sides must be equal, without tolerance, and on the row's own picture.
            // Moving a button in the game or in the asset pack alone makes this fail.
            painted = painted || (std::string(r.picture) == b.picture && r.x0 == b.rect.left &&
                                  r.x1 == b.rect.right && r.y0 == b.rect.bottom && r.y1 == b.rect.top);
        }
        EXPECT_TRUE(painted) << b.picture;
    }
}

TEST_F(ButtonTable, TheComputersPointsPressTheirButtons)
{
    struct Point {
        int x, y;
        const char* button;
    };
    using namespace computerTaps;
    // One point may stand for several buttons, since the mode decides which of them answers:
    // kRollY is roll at the turn start, pass on an empty lot and the franchise draw at the
    // headquarters. Moving such a point or a button must keep all of its rows true.
    const Point points[] = {
        {kTapX, kCardY, "use card"},        {kTapX, kRollY, "roll"},        {kTapX, kRollY, "pass"},
        {kTapX, kRollY, "franchise draw"},  {kTapX, kHQY, "franchise draw"}, {kTapX, kTollY, "pay"},
        {kTapX, kCardY, "open"},            {kTapX, kJailUpperY, "open"},   {kTapX, kJailUpperY, "chance draw"},
        {kTapX, kUseY, "use"},              {kTapX, kOwnStoreOkY, "OK"},    {kTapX, kChamberLeaveY, "leave"},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.button << " at " << p.x << ", " << p.y);
        const Button b = find(p.button);
        reset();
        b.setUp();
        // The tap goes straight to the match at whole coordinates, with no frame before the check.
        g->touchesActions(p.x, p.y);
        EXPECT_TRUE(b.hit());
    }
}

// The anywhere taps answer at every corner of the screen.
TEST_F(ButtonTable, AnywhereModesTakeATapAtEveryCorner)
{
    PlayerState& me = vantplayer[0];
    // A mode that takes a tap at any place: how to bring it about, and what shows that the tap was
    // taken.
    struct Anywhere {
        const char* what;
        std::function<void()> setUp;
        std::function<bool()> hit;
    };
    const Anywhere modes[] = {
        {"refusal notice", [this] { g->impossibleNotice->setVisible(true); },
         [this] { return !g->impossibleNotice->isVisible(); }},
        {"forced-sale notice",
         [this] {
             g->forcedSaleNotice->setVisible(true);
             g->forcedSaleBlock = -1;
         },
         [this] { return g->forcedSaleTimer > 0; }},
        {"reward panel",
         [this] {
             g->willpowerPanel->setVisible(true);
             g->outburstFlag = -1;
         },
         [this] { return g->landedOnHQ; }},
        {"salary panel", [this] { g->salaryPanel->setVisible(true); }, [this] { return g->landedOnHQ; }},
        {"headquarters after the draw", [this] { arriveAt(0); }, [] { return record.curPlayer == 1; }},
        {"jail", [this] { arriveAt(16); }, [] { return record.curPlayer == 1; }},
        {"pressed roulette",
         [this, &me] {
             g->enterSpin(false);
             g->diceBase1->setVisible(true);
             g->spinStep = 1;
             me.state = stateSpin;
         },
         [this] { return g->spinStep == 2; }},
    };
    // One pixel inside each corner of the 960 x 640 design area.
    const int corners[][2] = {{1, 1}, {959, 1}, {1, 639}, {959, 639}};
    for (const Anywhere& m : modes) {
        for (const auto& c : corners) {
            SCOPED_TRACE(testing::Message() << m.what << " at " << c[0] << ", " << c[1]);
            // The first tap ends the mode, so every corner needs it set up again.
            reset();
            m.setUp();
            // Press and release follow each other with no frame between, unlike tap(), so the
            // check sees what the touch did before a frame update can change the timers or the
            // spin.
            h.touch(engine::TouchPhase::Began, c[0], c[1]);
            h.touch(engine::TouchPhase::Ended, c[0], c[1]);
            EXPECT_TRUE(m.hit());
        }
    }
}

}  // namespace
