// The status figures sit on the plates the asset pack draws for them, and no label on screen
// covers a button of a panel it shares the screen with.
#include <string>
#include <vector>

#include "state/CardKinds.h"
#include "tests/input/TapFixture.h"
#include "tools/panel_rects.h"
#include "tools/status_plates.h"

namespace {

namespace assets = tradavoro_assets;

struct Box {
    float x0, x1, y0, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A label's text as drawn, centred on its position: digits of the game font are at most
// 0.6 of the size wide, a line is the size high.
Box textBox(const engine::Label& l)
{
    const float w = 0.6f * l.getFontSize() * static_cast<float>(l.getString().size());
    const float h = l.getFontSize();
    return {l.getPositionX() - w / 2, l.getPositionX() + w / 2, l.getPositionY() - h / 2, l.getPositionY() + h / 2};
}

class StatusPlates : public TapTest {
protected:
    // The widest figures a match shows: five-digit cash and goal, four-digit profit.
    void widestFigures()
    {
        for (PlayerState& p : vantplayer) p.cash = 99999;
        g->bizProfit0 = g->bizProfit1 = 9999;
        config.jewels = 99999;
        g->refreshStatusLabels();
        g->profitLabel[0]->setInteger(g->bizProfit0);
        g->profitLabel[1]->setInteger(g->bizProfit1);
        g->statusLabel[2]->setInteger(15000);
        g->jewelLabel->setInteger(config.jewels);
    }

    std::vector<const engine::Label*> labelsOnScreen() const
    {
        std::vector<const engine::Label*> out;
        for (const engine::Node* n : g->getChildren())
            if (auto* l = dynamic_cast<const engine::Label*>(n))
                if (l->isVisible() && !l->getString().empty()) out.push_back(l);
        return out;
    }

    // The rising texts of a payment or a gain float over everything for a moment.
    bool risingText(const engine::Label* l) const
    {
        for (const FloatTextSlot& t : g->floatText)
            if (l == t.text || l == t.shadow) return true;
        return false;
    }

    // Every visible label against every button of every visible picture with buttons. A
    // label drawn under the picture is covered by it; the one label that is a button's own
    // caption (the pace on Speed) belongs there.
    void expectNoLabelOnAButton(const std::string& screen) const
    {
        int pictures = 0;
        for (const engine::Node* n : g->getChildren()) {
            auto* s = dynamic_cast<const engine::Sprite*>(n);
            if (!s || !s->isVisible()) continue;
            for (const assets::ButtonRect& b : assets::kButtonRects) {
                if (s->getFile() != b.picture) continue;
                ++pictures;
                const Box button{float(b.x0), float(b.x1), float(b.y0), float(b.y1)};
                for (const engine::Label* l : labelsOnScreen()) {
                    if (l->getLocalZOrder() < s->getLocalZOrder() || risingText(l)) continue;
                    if (l == g->speedLabel && std::string(b.caption) == "Speed") continue;
                    EXPECT_FALSE(textBox(*l).overlaps(button))
                        << screen << ": \"" << l->getString() << "\" at (" << l->getPositionX() << ", "
                        << l->getPositionY() << ") on " << b.picture << " " << b.caption;
                }
            }
        }
        EXPECT_GT(pictures, 0) << screen << ": no picture with buttons on screen";
    }
};

TEST_F(StatusPlates, EveryFigureSitsOnItsPlateUnderItsLabel)
{
    widestFigures();
    ASSERT_TRUE(g->statusPlates->isVisible());
    EXPECT_EQ(g->statusPlates->getFile(), "grp/status_plates.png");
    const engine::Label* figures[] = {g->cashLabel[0], g->profitLabel[0], g->cashLabel[1],
                                      g->profitLabel[1], g->statusLabel[2], g->jewelLabel};
    ASSERT_EQ(std::size(assets::kStatusPlates), std::size(figures));
    EXPECT_EQ(std::string(kStatusPlates[kGoalPlate].figure), "goal");
    for (size_t i = 0; i < std::size(figures); ++i) {
        const assets::StatusPlate& p = assets::kStatusPlates[i];
        const engine::Label& l = *figures[i];
        SCOPED_TRACE(p.figure);
        // The plate is drawn for the point where the game puts the label...
        EXPECT_EQ(l.getPositionX(), p.labelX);
        EXPECT_EQ(l.getPositionY(), p.labelY);
        EXPECT_TRUE(l.isVisible());
        // ...the widest figure fits on it, and the plate lies under the label.
        const Box t = textBox(l);
        EXPECT_GE(t.x0, p.x0 + 20) << "room for the icon on the left";
        EXPECT_LE(t.x1, p.x1);
        EXPECT_GE(t.y0 + 0.2f * l.getFontSize(), p.y0);
        EXPECT_LE(t.y1 - 0.2f * l.getFontSize(), p.y1);
        EXPECT_LT(g->statusPlates->getLocalZOrder(), l.getLocalZOrder());
        // Each player's figures are inside that player's frame.
        if (i < 4) {
            const int* f = assets::kPlayerFrame[i / 2];
            EXPECT_TRUE(p.x0 >= f[0] && p.x1 <= f[1] && p.y0 >= f[2] && p.y1 <= f[3]);
        }
    }
    // The portraits stand on the frames.
    for (const PlayerState& p : vantplayer) EXPECT_GT(p.portrait->getLocalZOrder(), g->statusPlates->getLocalZOrder());
}

TEST_F(StatusPlates, NoLabelCoversAButtonOfAPanelOnScreen)
{
    widestFigures();
    const int states[] = {stateTurnStart, stateCardUse,      stateOwnStore, stateEnemyStore, stateEmptyLot,
                          stateHeadquarters, stateJewelChamber, stateJail,  stateEventBlock};
    for (int who : {0, 1}) {
        record.curPlayer = who;
        for (int st : states) {
            vantplayer[who].state = st;
            g->setVantPlayturnFrame(true);
            expectNoLabelOnAButton("player " + std::to_string(who) + " state " + std::to_string(st));
            g->setVantPlayturnFrame(false);
        }
    }
    record.curPlayer = 0;
    vantplayer[0].state = stateTurnStart;
    g->setVantPlayturnFrame(true);
    tap(480, 294);  // roll: the spin screen
    ASSERT_TRUE(g->diceBase->isVisible());
    // Its buttons are where they are hit once it has slid in.
    ASSERT_TRUE(stepUntil([&] { return g->diceBase->getPositionY() == 282; }, 60));
    expectNoLabelOnAButton("spin");
    tap(40, 24);  // back
    ASSERT_FALSE(g->diceBase->isVisible());
    EXPECT_TRUE(g->statusLabel[2]->isVisible() && g->jewelLabel->isVisible()) << "back on the board";
}

// The pictures that come over a panel or replace it: the pause panel at each pace and its
// give-up question, the map pad of a targeted card, the held roulette, the spin with its
// hand, the duel at its press, its stop and its end.
TEST_F(StatusPlates, NoLabelCoversAButtonOfAnOverlay)
{
    widestFigures();
    vantplayer[0].cash = 99999;
    ASSERT_TRUE(g->turnPanel->isVisible());

    tap(565, 172);  // pause
    ASSERT_TRUE(g->pausePanel->isVisible());
    for (int pace = 0; pace < 3; ++pace) {
        ASSERT_TRUE(g->speedLabel->isVisible());
        expectNoLabelOnAButton("pause, " + g->speedLabel->getString());
        tap(640, 241);  // speed
    }
    tap(480, 431);  // give up
    ASSERT_TRUE(g->quitPanel->isVisible());
    expectNoLabelOnAButton("give up?");
    tap(587, 283);  // no
    tap(480, 241);  // resume
    ASSERT_FALSE(g->pauseOpen);

    // A franchise card aimed at a block: the map pad.
    config.jewels = 99;
    for (int& n : vantplayer[0].cardCount) n = 0;
    vantplayer[0].cardCount[franchiseCard1] = 1;
    tap(478, 399);  // use card
    ASSERT_EQ(g->selectedCard, franchiseCard1);
    tap(479, 226);  // use
    ASSERT_TRUE(stepUntil([&] { return g->mapControl->isVisible(); }, 120));
    expectNoLabelOnAButton("map pad");
    ASSERT_TRUE(stepUntil([&] { return g->actionTimer >= 0; }, 120));
    tap(480, 320);  // the block offered: the card played, the roll follows

    // The roulette held, then the spin with the hand dealt.
    ASSERT_TRUE(stepUntil([&] { return vantplayer[0].state == stateSpin && g->spinTimer > 40; }, 300));
    h.touch(engine::TouchPhase::Began, 480, 90);
    h.step(3);
    ASSERT_TRUE(g->diceBase1->isVisible());
    expectNoLabelOnAButton("roulette held");
    h.touch(engine::TouchPhase::Ended, 480, 90);
    ASSERT_TRUE(stepUntil([&] { return g->diceBase3->isVisible(); }, 300));
    expectNoLabelOnAButton("spin with the hand");
}

// No button is painted over another of its picture: each as the pack paints it (the pause
// button's rectangle reaches into the card browser's Use and the own store's OK).
TEST(ButtonPaint, NoButtonIsPaintedOverAnotherOfItsPicture)
{
    for (const assets::ButtonRect& a : assets::kButtonRects) {
        for (const assets::ButtonRect& b : assets::kButtonRects) {
            if (&a >= &b || std::string(a.picture) != b.picture) continue;
            // The own store's slider strip is grabbed, not painted as a button.
            if (std::string(a.caption) == "Slider" || std::string(b.caption) == "Slider") continue;
            const assets::ButtonRect da = assets::drawnButton(a), db = assets::drawnButton(b);
            const Box boxA{float(da.x0), float(da.x1), float(da.y0), float(da.y1)};
            const Box boxB{float(db.x0), float(db.x1), float(db.y0), float(db.y1)};
            EXPECT_FALSE(boxA.overlaps(boxB)) << a.picture << ": " << a.caption << " and " << b.caption;
        }
    }
}

TEST_F(StatusPlates, NoLabelCoversAButtonOfTheDuel)
{
    widestFigures();
    openStore(5, 0, 0, 800);
    placePiece(0, 8);
    g->arrivingAction(8);  // the jewel chamber
    ASSERT_TRUE(stepUntil([&] { return g->actionTimer == 30; }, 100));
    tap(480, 320);
    tap(480, 430);  // bet
    ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 6; }, 400));
    expectNoLabelOnAButton("duel, its press");
    h.touch(engine::TouchPhase::Began, 480, 90);
    h.step(3);
    expectNoLabelOnAButton("duel, held");
    h.touch(engine::TouchPhase::Ended, 480, 90);
    ASSERT_TRUE(stepUntil([&] { return g->chamberStep == 9; }, 100));
    expectNoLabelOnAButton("duel, its end");
}

}  // namespace
