// The spin table's own words and figures: the roulette button says what a press does at that
// moment, the goal and the jewel balance stand on the table's plates (the table covers the
// status bar's), clear of its buttons, and the duel names its stake.
#include <string>
#include <vector>

#include "board/SpinTableLook.h"
#include "input/MatchButtons.h"
#include "state/CardKinds.h"
#include "tests/input/TapFixture.h"
#include "tools/status_plates.h"

namespace {

// Where a node stands on the screen: the table's figures are its children.
engine::Vec2 worldPosition(const engine::Node* n)
{
    engine::Vec2 at{0, 0};
    for (; n; n = n->getParent()) at = {at.x + n->getPositionX(), at.y + n->getPositionY()};
    return at;
}

struct Box {
    float x0, x1, y0, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

Box boxOf(const TapRect& r) { return {r.left, r.right, r.bottom, r.top}; }
Box boxOf(const SpinTablePlate& p) { return {float(p.x0), float(p.x1), float(p.y0), float(p.y1)}; }

// A label's text as drawn around its point (0.6 of the size a character, the size high).
Box textBox(const engine::Label& l)
{
    const engine::Vec2 at = worldPosition(&l);
    const float w = 0.6f * l.getFontSize() * static_cast<float>(l.getString().size()), h = l.getFontSize();
    return {at.x - w / 2, at.x + w / 2, at.y - h / 2, at.y + h / 2};
}

class SpinTableLook : public TapTest {
protected:
    // The roulette button held a few frames and let go, and two frames after.
    void holdAndLetGo()
    {
        h.touch(engine::TouchPhase::Began, 480, 90);
        h.step(4);
        h.touch(engine::TouchPhase::Ended, 480, 90);
        h.step(2);
    }

    // "hold", "go on", "wait" (dimmed) or "none": what the roulette button shows.
    std::string caption() const
    {
        static const char* const kNames[3] = {"hold", "go on", "wait"};
        std::string shown;
        for (int k = 0; k < 3; ++k)
            if (g->spinCaption[k]->isVisible()) shown += shown.empty() ? kNames[k] : std::string("+") + kNames[k];
        return shown.empty() ? "none" : shown;
    }

    // The human's duel on the jewel chamber with a store of `money` at stake, up to its press.
    void duelToItsPress(int money)
    {
        openStore(5, 0, 0, money);
        placePiece(0, 8);
        g->arrivingAction(8);
        ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 30; }, 100));
        tap(480, 320);
        tap(480, 430);  // bet
        ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 2; }, 200));
        EXPECT_EQ(caption(), "wait") << "dealing";
        ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 6; }, 400));
    }
};

TEST_F(SpinTableLook, TheRouletteButtonSaysWhatAPressDoesThroughASpinAndADuel)
{
    // The third-card effect: the spin takes a second press for its right card.
    current().cardEffect[thirdCardCard] = 1;
    tap(480, 294);  // roll
    for (int f = 0; f < 40; f += 9, h.step(9)) {
        // The words and figures slide in with the table.
        const float dy = g->diceBase->getPositionY() - kSpinTableY;
        EXPECT_EQ(g->spinCaption[0]->getPositionY(), kSpinCaptionY + dy) << f;
        EXPECT_EQ(g->spinGoalLabel->getPositionY(), kSpinTableGoal.labelY + dy) << f;
        EXPECT_EQ(g->spinJewelLabel->getPositionY(), kSpinTableJewels.labelY + dy) << f;
    }
    ASSERT_TRUE(stepUntil([&] { return g->spinTimer > 40; }, 200));
    EXPECT_EQ(caption(), "hold") << "before the press";
    holdAndLetGo();
    EXPECT_EQ(caption(), "wait") << "the needle stops, the cards are dealt";
    ASSERT_TRUE(stepUntil([&] { return g->spinStep == 4; }, 300));
    EXPECT_EQ(caption(), "hold") << "the third card's press";
    holdAndLetGo();
    EXPECT_EQ(caption(), "wait") << "the hand is shown";
    ASSERT_TRUE(stepUntil([&] { return !g->diceBase->isVisible(); }, 600));
    EXPECT_EQ(caption(), "none");

    nextHumanTurn();
    duelToItsPress(800);
    EXPECT_EQ(caption(), "hold") << "the duel's press";
    holdAndLetGo();
    EXPECT_EQ(caption(), "wait") << "the third card is dealt";
    ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 9; }, 100));
    EXPECT_EQ(caption(), "go on") << "the result shows";
    ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 0; }, 100));
    EXPECT_EQ(caption(), "go on");
    tap(480, 90);
    EXPECT_FALSE(g->diceBase->isVisible());
    EXPECT_EQ(caption(), "none");
}

TEST_F(SpinTableLook, TheGoalAndJewelsStandOnTheTablesPlatesClearOfItsButtonsAndFrames)
{
    record.goalCash = 15000;
    config.jewels = 99999;
    rollAndWaitForRoulette();
    ASSERT_EQ(g->diceBase->getPositionY(), kSpinTableY);
    EXPECT_FALSE(g->statusLabel[2]->isVisible());
    EXPECT_FALSE(g->jewelLabel->isVisible());
    const struct {
        const char* figure;
        const engine::Label* label;
        SpinTablePlate plate;
        std::string text;
    } figures[] = {{"goal", g->spinGoalLabel, kSpinTableGoal, "15000"},
                   {"jewels", g->spinJewelLabel, kSpinTableJewels, "99999"}};
    for (const auto& f : figures) {
        SCOPED_TRACE(f.figure);
        EXPECT_TRUE(f.label->isVisible());
        EXPECT_EQ(f.label->getString(), f.text);
        const engine::Vec2 at = worldPosition(f.label);
        EXPECT_EQ(at.x, f.plate.labelX);
        EXPECT_EQ(at.y, f.plate.labelY);
        const Box plate = boxOf(f.plate), text = textBox(*f.label);
        EXPECT_GE(text.x0, plate.x0 + 24) << "room for the icon";
        EXPECT_LE(text.x1, plate.x1);
        EXPECT_TRUE(text.y0 >= plate.y0 - 4 && text.y1 <= plate.y1 + 4);
        EXPECT_FALSE(plate.overlaps(boxOf(kRouletteButton)));
        EXPECT_FALSE(plate.overlaps(boxOf(kSpinBackButton)));
        for (const auto& frame : tradavoro_assets::kPlayerFrame)
            EXPECT_FALSE(plate.overlaps({float(frame[0]), float(frame[1]), float(frame[2]), float(frame[3])}));
        // On the table (x 124..836, y 8..552), not on the bay round the Back.
        EXPECT_TRUE(plate.inside({132, 828, 14, 546}));
    }
    EXPECT_FALSE(boxOf(kSpinTableGoal).overlaps(boxOf(kSpinTableJewels)));
    // The words sit on the roulette button's rectangle.
    for (engine::Sprite* c : g->spinCaption) {
        const engine::Vec2 at = worldPosition(c);
        const Box words{at.x - 165, at.x + 165, at.y - 41, at.y + 41};
        EXPECT_NEAR(words.x0, kRouletteButton.left, 1);
        EXPECT_NEAR(words.x1, kRouletteButton.right, 1);
        EXPECT_NEAR(words.y0, kRouletteButton.bottom, 1);
        EXPECT_NEAR(words.y1, kRouletteButton.top, 1);
    }
}

TEST_F(SpinTableLook, TheDuelNamesItsStakeAndTheBalanceShowsTheJewelsWon)
{
    config.jewels = 40;
    duelToItsPress(2500);
    const std::vector<std::string> lines = {"Block 5", "Level 1 store", "2500 G", "2-3 jewels"};
    const Box plate{float(kDuelStakeX0), float(kDuelStakeX1), float(kDuelStakeY0), float(kDuelStakeY1)};
    for (int i = 0; i < kDuelStakeLineCount; ++i) {
        const engine::Label& l = *g->duelStakeLine[i];
        EXPECT_TRUE(l.isVisible()) << i;
        EXPECT_EQ(l.getString(), lines[i]);
        EXPECT_TRUE(textBox(l).inside(plate)) << l.getString();
        EXPECT_GT(l.getLocalZOrder(), g->chamberBase[0]->getLocalZOrder());
    }
    // Clear of the duel's frame and every card of it.
    EXPECT_LT(plate.x1, 260);
    EXPECT_EQ(g->spinJewelLabel->getString(), "40");
    // A winning hand for the player: the balance on the table counts the jewels at once.
    holdAndLetGo();
    int* c = record.chamberCards;
    c[0] = 1, c[1] = 13, c[2] = 25;  // house: nothing
    c[3] = 8, c[4] = 18, c[5] = 28;  // player: three eights
    ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 9; }, 100));
    ASSERT_TRUE(g->chamberBase[2]->isVisible());
    EXPECT_GT(config.jewels, 40);
    EXPECT_EQ(g->spinJewelLabel->getString(), std::to_string(config.jewels));
    ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 0; }, 100));
    tap(480, 90);
    for (const engine::Label* l : g->duelStakeLine) EXPECT_FALSE(l->isVisible());
}

}  // namespace
