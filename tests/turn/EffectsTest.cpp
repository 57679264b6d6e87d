/*
 * Checks the rising texts and the picture effects that play over the board. Each test starts them
 * through the game's setters, moves the game on with h.step and reads slots, labels and sprites
 * back. Both kinds live in fixed pools that fill from slot 0, run for a set number of updates and
 * then free their slot, so a loop that uses slot 0 again must first let it run out. The effect
 * tests take the turn panel down before they look, because what lies over the board hides the
 * pictures.
 */
#include <vector>

#include "tests/turn/TurnFixture.h"

namespace {

using RisingText = TurnTest;

TEST_F(RisingText, KindsFormatAndColourTheirText)
{
    // The player matters as well as the kind: kind 3 gives player 1 an empty text, and kind 5
    // keeps its words but turns from green to red. Kind 6 shows +100G although its amount is 0.
    struct {
        int kind, amount, player;
        const char* text;
        engine::Color3B colour;
    } const cases[] = {
        {1, 1500, 0, "+1500 G", {255, 255, 255}},
        {2, 30, 0, "-30 G", {255, 50, 50}},
        {3, 4, 0, "-4 RovIdire", {50, 50, 255}},
        {3, 0, 1, "", {50, 50, 255}},
        {4, 250, 0, "Financing: +250 G", {50, 255, 50}},
        {5, 90, 0, "Franchise: -90 G", {50, 255, 50}},
        {5, 90, 1, "Franchise: -90 G", {255, 50, 50}},
        {6, 0, 0, "Franchise: Your Store +100G", {50, 255, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        record.curPlayer = c.player;
        // This first run goes to its end unchecked, so the text examined below sits in a slot that
        // has been used before, where anything left over would show.
        g->setNewMessage(c.kind, 300, 200, c.amount, 0);
        h.step(60);  // frees the slot again
        // Look at it the moment it starts.
        g->setNewMessage(c.kind, 300, 200, c.amount, 0);
        const FloatTextSlot& t = g->floatText[0];
        EXPECT_TRUE(t.active) << "an empty text still takes a slot";
        EXPECT_EQ(t.text->getString(), c.text);
        EXPECT_EQ(t.shadow->getString(), c.text);
        EXPECT_EQ(t.text->getColor().r, c.colour.r);
        EXPECT_EQ(t.text->getColor().g, c.colour.g);
        EXPECT_EQ(t.text->getColor().b, c.colour.b);
        EXPECT_EQ(t.shadow->getColor().r, 0);
        EXPECT_TRUE(t.text->isVisible());
        h.step(60);
    }
    record.curPlayer = 0;
}

TEST_F(RisingText, RisesSixtyPixelsAndANinthTextIsDropped)
{
    // Eight texts fill the pool, each with its own amount, so slot i can be told by "+i G". The
    // ninth uses kind 2, whose "-99 G" none of the others can produce.
    for (int i = 0; i < 8; ++i) g->setNewMessage(1, 100 + 10 * i, 300, i, 0);
    g->setNewMessage(2, 700, 300, 99, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(g->floatText[i].active);
        EXPECT_EQ(g->floatText[i].text->getString(), "+" + std::to_string(i) + " G") << "no earlier text is cut short";
    }
    for (const engine::Label* l : h.labels())
        EXPECT_NE(l->getString(), "-99 G") << "the ninth text is not shown at all";

    // A text rises one pixel per update: 59 updates take it from 300 to 359 and the sixtieth frees
    // the slot, so this is the last point at which a live position can be read. Slot 3 started at
    // x = 100 + 10 * 3 = 130; its shadow is one more in x and one less in y.
    h.step(59);
    const FloatTextSlot& t = g->floatText[3];
    EXPECT_TRUE(t.active);
    EXPECT_EQ(t.y, 359);
    EXPECT_FLOAT_EQ(t.text->getPositionX(), 130);
    EXPECT_FLOAT_EQ(t.text->getPositionY(), 359);
    EXPECT_FLOAT_EQ(t.shadow->getPositionX(), 131);
    EXPECT_FLOAT_EQ(t.shadow->getPositionY(), 358);
    h.step();
    for (const FloatTextSlot& s : g->floatText) {
        EXPECT_FALSE(s.active);
        EXPECT_FALSE(s.text->isVisible());
        EXPECT_FALSE(s.shadow->isVisible());
    }
}

// Lets one table hold pools of different lengths. It points into the game's own arrays and owns
// nothing, so it must not outlive the game object.
struct Pool {
    EffectSlot* slots;
    int count;
};

// Taking the array by reference lets N be deduced from it; a plain pointer would lose the length.
template <size_t N>
Pool poolOf(EffectSlot (&p)[N])
{
    return {p, static_cast<int>(N)};
}

using EffectPools = TurnTest;

TEST_F(EffectPools, FrameCountsAnchorsAndFullPools)
{
    // On the open board: the turn panel would hold the effects out of sight.
    g->setVantPlayturnFrame(false);
    // start is a plain function pointer, so its lambdas capture nothing and get the game as an
    // argument. An effect's whole life is pictures * framesPerPicture updates: 7 * 6 = 42 for
    // "fung", 12 * 5 = 60 for "money big".
    struct Row {
        const char* name;
        void (*start)(GameVantoria&, int, int, int);  // null: no rule starts it
        Pool pool;
        int pictures, framesPerPicture;
        float anchorY;
        int z;
    };
    const Row rows[] = {
        {"fung", [](GameVantoria& v, int x, int y, int d) { v.setFungEffect(x, y, d); }, poolOf(g->fungFx), 7, 6, 0.125f, 130},
        {"light", [](GameVantoria& v, int x, int y, int d) { v.setLightEffect(x, y, d); }, poolOf(g->lightFx), 7, 6, 0.5f, 130},
        {"remodel", [](GameVantoria& v, int x, int y, int d) { v.setFranchiseRemodelEffect(x, y, d); }, poolOf(g->remodelFx), 6, 6, 0.5f, 130},
        {"poison", [](GameVantoria& v, int x, int y, int d) { v.setBadPoibrakEffect(x, y, d); }, poolOf(g->poisonFx), 6, 6, 0.5f, 130},
        {"draw", [](GameVantoria& v, int x, int y, int d) { v.setGoodDrawtavoEffect(x, y, d); }, poolOf(g->drawFx), 7, 6, 0.5f, 130},
        {"money a", [](GameVantoria& v, int x, int y, int d) { v.setMoneyAEffect(x, y, d); }, poolOf(g->moneyAFx), 7, 6, 0.5f, 130},
        {"money big", [](GameVantoria& v, int x, int y, int d) { v.setMoneyBigEffect(x, y, d); }, poolOf(g->moneyBigFx), 12, 5, 0.23f, 130},
        {"finance", [](GameVantoria& v, int x, int y, int d) { v.setPowerUpFinanceEffect(x, y, d); }, poolOf(g->financeFx), 6, 6, 0.5f, 130},
        {"store bomb", [](GameVantoria& v, int x, int y, int d) { v.setStoreBombEffect(x, y, d); }, poolOf(g->storeBombFx), 10, 6, 0.12f, 130},
        {"toll bomb", [](GameVantoria& v, int x, int y, int d) { v.setTollBombEffect(x, y, d); }, poolOf(g->tollBombFx), 10, 6, 0.21f, 130},
        {"jewel", [](GameVantoria& v, int x, int y, int d) { v.setJewelEffect(x, y, d); }, poolOf(g->jewelFx), 10, 6, 0.5f, 120},
        {"upgrade", nullptr, poolOf(g->upgradeFx), 5, 6, 0.5f, 130},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EffectSlot& slot = r.pool.slots[0];
        if (r.start) {
            r.start(*g, 150, 250, 0);
        } else {
            // With no setter to call, the slot is switched on by hand. That sets no position,
            // which is why positions are checked only for rows with a start.
            slot.active = true;
            slot.frame = 0;
            slot.delay = 0;
        }
        ASSERT_TRUE(slot.active);
        for (int i = 0; i < r.pictures; ++i) {
            engine::Sprite* p = slot.pictures[i];
            ASSERT_NE(p, nullptr);
            EXPECT_FALSE(p->isVisible()) << "nothing shows before the first update";
            EXPECT_FLOAT_EQ(p->getAnchorPoint().x, 0.5f);
            EXPECT_FLOAT_EQ(p->getAnchorPoint().y, r.anchorY);
            EXPECT_EQ(p->getLocalZOrder(), r.z);
            if (r.start) {
                EXPECT_FLOAT_EQ(p->getPositionX(), 150);
                EXPECT_FLOAT_EQ(p->getPositionY(), 250);
            }
        }

        std::vector<int> shownFor(r.pictures, 0);
        int updates = 0;
        // The limit keeps an effect that never ends from hanging the test; the longest rows need
        // 60 updates.
        while (slot.active && updates < 200) {
            h.step();
            ++updates;
            int visible = 0;
            for (int i = 0; i < r.pictures; ++i) {
                if (!slot.pictures[i]->isVisible()) continue;
                ++shownFor[i];
                ++visible;
            }
            EXPECT_LE(visible, 1) << "one picture at a time";
        }
        EXPECT_EQ(updates, r.pictures * r.framesPerPicture);
        for (int i = 0; i + 1 < r.pictures; ++i) EXPECT_EQ(shownFor[i], r.framesPerPicture) << "picture " << i;
        // The final update frees the slot and hides its picture at once. For "fung", six pictures
        // show for 6 updates and the seventh for 5, so 41 of the 42 updates show something.
        EXPECT_EQ(shownFor[r.pictures - 1], r.framesPerPicture - 1) << "the last one goes with the slot";
        for (int i = 0; i < r.pictures; ++i) EXPECT_FALSE(slot.pictures[i]->isVisible());

        if (!r.start) continue;
        // A full pool drops what does not fit.
        for (int i = 0; i <= r.pool.count; ++i) r.start(*g, 10, 10, 0);
        int active = 0;
        for (int i = 0; i < r.pool.count; ++i) active += r.pool.slots[i].active;
        EXPECT_EQ(active, r.pool.count);
        // One full life later all the accepted effects are over together. A surplus start that had
        // waited for a free slot would still be running now.
        h.step(r.pictures * r.framesPerPicture);
        for (int i = 0; i < r.pool.count; ++i) EXPECT_FALSE(r.pool.slots[i].active) << "the dropped one did not queue";
    }

    // A delay holds the first picture back by that many updates.
    g->setStoreBombEffect(10, 10, 3);
    // With a delay of 3 nothing shows after the first and second updates, and picture 0 appears on
    // the third.
    h.step(2);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(g->storeBombFx[0].pictures[i]->isVisible());
    h.step();
    EXPECT_TRUE(g->storeBombFx[0].pictures[0]->isVisible());
}

// A panel or notice up over the board hides the board's effects and rising texts, which
// run their frames all the same and show again when it goes.
TEST_F(EffectPools, APanelHidesTheEffectsAndTextsWithoutStoppingThem)
{
    g->setVantPlayturnFrame(false);
    h.step();
    struct Over {
        const char* what;
        engine::Sprite* picture;
    } const overs[] = {
        {"own-store panel", g->ownStorePanel}, {"map pad", g->mapControl},
        {"spin table", g->diceBase},           {"store bonus", g->storeBonusPanel[2]},
        {"forced sale", g->forcedSaleNotice},
    };
    for (const Over& o : overs) {
        SCOPED_TRACE(o.what);
        g->setFungEffect(400, 300, 0);
        g->setTollBombEffect(480, 320, 0);
        g->setNewMessage(5, 480, 320, 381, 0);
        EffectSlot& fung = g->fungFx[0];
        const FloatTextSlot& text = g->floatText[0];
        // The pictures must be showing before the panel comes up, or finding them hidden
        // afterwards would prove nothing.
        h.step(3);
        ASSERT_TRUE(fung.active && text.active);
        EXPECT_TRUE(fung.pictures[0]->isVisible() && text.text->isVisible());

        o.picture->setVisible(true);
        h.step(10);
        for (const EffectSlot* slot : {&g->fungFx[0], &g->tollBombFx[0]})
            for (const engine::Sprite* s : slot->pictures)
                if (s) {
                    EXPECT_FALSE(s->isVisible()) << s->getFile();
                }
        EXPECT_FALSE(text.text->isVisible() || text.shadow->isVisible());
        // 3 + 10 = 13 updates have run, 10 of them hidden. The text's timer counts down from 60,
        // so it stands at 47.
        EXPECT_EQ(fung.frame, 13) << "the effect runs on under the panel";
        EXPECT_EQ(text.timer, 47);

        o.picture->setVisible(false);
        h.step();
        // This is update 14. At 6 updates a picture, updates 13 to 18 belong to pictures[2], so
        // the effect comes back where it would have been without the panel.
        EXPECT_TRUE(fung.pictures[2]->isVisible());
        EXPECT_TRUE(text.text->isVisible() && text.shadow->isVisible());
        // The toll bomb lives longest here, 10 * 6 = 60 updates, so this frees every slot 0 for
        // the next case.
        h.step(60);
        EXPECT_FALSE(fung.active || text.active);
        for (const engine::Sprite* s : fung.pictures)
            if (s) {
                EXPECT_FALSE(s->isVisible());
            }
        EXPECT_FALSE(text.text->isVisible());
    }
}

}  // namespace
