// The main menu's Continue button: shown only while the save holds a match to continue,
// answering exactly on the rectangle the asset pack paints it on, and leading to that match.
#include <fstream>

#include "match/GameVantoria.h"
#include "persistence/SaveFile.h"
#include "state/Random.h"
#include "tests/menu/MenuFixture.h"
#include "tools/panel_rects.h"

using engine::Director;

namespace {

const tradavoro_assets::ButtonRect& continueRect()
{
    return *tradavoro_assets::findButton("grp/menu_continue.png", "Continue");
}

}  // namespace

class ContinueButtonTest : public MenuTest {
protected:
    void TearDown() override
    {
        MenuTest::TearDown();
        fixedSeed = -1;
    }

    // A match of stage 4 dealt and saved at its first turn start, then back to a new menu.
    void saveAMatch()
    {
        fixedSeed = 8;
        MenuScene::startMatch(4, false);
        h.step();
        ASSERT_NE(h.layer<GameVantoria>(), nullptr);
        reenterMenu();
    }

    void reenterMenu()
    {
        Director::getInstance().replaceScene(MenuScene::scene());
        h.step();
        m = h.layer<MenuScene>();
        ASSERT_NE(m, nullptr);
        h.backend().effects.clear();
    }

    std::string save() const { return h.path(kSaveFileName); }
};

TEST_F(ContinueButtonTest, IsShownOnlyWhileASavedMatchCanBeContinued)
{
    openMenu();
    EXPECT_FALSE(shown(m->continueButton)) << "no save, no Continue";

    saveAMatch();
    EXPECT_TRUE(shown(m->continueButton));

    // A damaged save: no button, the file kept aside, and the menu answers as ever.
    {
        std::ofstream(save(), std::ios::binary | std::ios::trunc) << std::string(100, 'x');
    }
    reenterMenu();
    EXPECT_FALSE(shown(m->continueButton));
    EXPECT_EQ(std::ifstream(save() + ".bad").good(), true);
    EXPECT_EQ(std::ifstream(save()).good(), false);
    const auto& r = continueRect();
    h.tap((r.x0 + r.x1) / 2.f, (r.y0 + r.y1) / 2.f);
    EXPECT_EQ(buttonSounds(), 0) << "a hidden button does not answer";
    tapAt(kHelp);
    EXPECT_TRUE(shown(m->helpFrame));

    // A new game started from the menu ends the saved one: what Continue offers then is the
    // new match, saved at its first turn.
    saveAMatch();
    ASSERT_TRUE(shown(m->continueButton));
    openStageSelect();
    tapAt(kStageStart);
    h.step();
    ASSERT_NE(h.layer<GameVantoria>(), nullptr);
    const int started = record.stage;
    ASSERT_NE(started, 4);
    reenterMenu();
    EXPECT_TRUE(shown(m->continueButton));
    record.stage = 4;
    ASSERT_TRUE(loadData(true));
    EXPECT_EQ(record.stage, started);
}

TEST_F(ContinueButtonTest, AnswersInsideItsPaintedRectangleAndNotOnItsEdgeAndOpensTheSavedMatch)
{
    openMenu();
    saveAMatch();
    const auto& b = continueRect();
    const float mx = (b.x0 + b.x1) / 2.f, my = (b.y0 + b.y1) / 2.f;
    const float inside[4][2] = {{b.x0 + 0.5f, my}, {b.x1 - 0.5f, my}, {mx, b.y0 + 0.5f}, {mx, b.y1 - 0.5f}};
    const float edge[4][2] = {{float(b.x0), my}, {float(b.x1), my}, {mx, float(b.y0)}, {mx, float(b.y1)}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        h.tap(edge[i][0], edge[i][1]);
        EXPECT_EQ(buttonSounds(), 0) << "the edge itself reacts";
        ASSERT_NE(h.layer<MenuScene>(), nullptr);

        record.stage = 1;  // the save, not memory, says which match this is
        h.tap(inside[i][0], inside[i][1]);
        EXPECT_EQ(buttonSounds(), 1) << "just inside does not react";
        GameVantoria* g = h.layer<GameVantoria>();
        ASSERT_NE(g, nullptr) << "Continue opens the match";
        EXPECT_EQ(record.stage, 4);
        EXPECT_FALSE(g->prologuePic->isVisible()) << "continued, not dealt";
        EXPECT_TRUE(std::ifstream(save()).good()) << "the save stays until the match ends";
        reenterMenu();
        ASSERT_TRUE(shown(m->continueButton));
    }
}
