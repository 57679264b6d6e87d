// Every menu button reacts exactly on the rectangle the asset pack paints it on: just inside
// each edge a tap is taken (the button sound plays), on the edge itself it is not.
#include <cstring>

#include "tests/menu/MenuFixture.h"
#include "tools/panel_rects.h"

using engine::Director;
using tradavoro_assets::ButtonRect;

namespace {

// Buttons whose taps are the shop's (packs, ads, closing) are probed with the shop.
bool shopsOwn(const ButtonRect& b)
{
    if (std::strcmp(b.picture, "grp/titlemenupop6.png") == 0) return true;
    if (std::strcmp(b.picture, "grp/shop_adcover.png") == 0) return true;
    return std::strcmp(b.picture, "grp/shop_base.png") == 0 && std::strcmp(b.caption, "<") != 0 &&
           std::strcmp(b.caption, ">") != 0;
}

bool startsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

class MenuButtonsTest : public MenuTest {
protected:
    ProfileData base{};

    // A fresh menu with the picture of b on screen, its buttons live.
    bool prepare(const ButtonRect& b)
    {
        config = base;
        Director::getInstance().replaceScene(MenuScene::scene());
        h.step();
        m = h.layer<MenuScene>();
        const std::string pic = b.picture;
        if (pic == "grp/titlemenupop1.png") {
            tapAt(kAbility[0]);
        } else if (pic == "grp/titlemenupop2.png") {
            tapAt(kBuyExp);
        } else if (pic == "grp/titlemenupop3.png") {
            tapAt(kReset);
        } else if (pic == "grp/titlemenupop4.png") {
            tapAt(kStart);
        } else if (pic == "grp/stage_base.png") {
            openStageSelect();
        } else if (pic == "grp/helpbase_vela.png") {
            tapAt(kHelp);
        } else if (pic == "grp/shop_base.png") {
            tapAt(kShop);
        } else if (startsWith(b.picture, "grp/costume_page")) {
            tapAt(kShop);
            const int page = b.picture[std::strlen("grp/costume_page")] - '1';
            for (int i = 0; i < page; ++i) h.tap(820, 304);
        } else if (pic == "grp/costume_buy.png") {
            tapAt(kShop);
            h.tap(194 + 164 * 2, 304);  // costume 2
        } else if (pic != "grp/mainmenu.png") {
            return false;
        }
        h.backend().effects.clear();
        return true;
    }

    int reactionAt(float x, float y)
    {
        Director::getInstance().dispatchTouch(engine::TouchPhase::Began, 0, x, y);
        Director::getInstance().dispatchTouch(engine::TouchPhase::Ended, 0, x, y);
        return buttonSounds();
    }
};

TEST_F(MenuButtonsTest, EveryMenuButtonAnswersInsideItsPaintedRectangleAndNotOnItsEdge)
{
    openMenu([] {
        config.skillPoints = 5;
        config.stagesOpen = 10;
        config.soundOn = config.musicOn = true;
        config.jewels = 200;
    });
    base = config;
    int probed = 0;
    for (const ButtonRect& b : tradavoro_assets::kButtonRects) {
        if (shopsOwn(b)) continue;
        // The overlays and stage pictures repeat the rectangles of the picture under them.
        if (startsWith(b.picture, "grp/titlemenubutton") || startsWith(b.picture, "grp/stagec")) continue;
        const float mx = (b.x0 + b.x1) / 2.f, my = (b.y0 + b.y1) / 2.f;
        const float inside[4][2] = {{b.x0 + 0.5f, my}, {b.x1 - 0.5f, my}, {mx, b.y0 + 0.5f}, {mx, b.y1 - 0.5f}};
        const float edge[4][2] = {{float(b.x0), my}, {float(b.x1), my}, {mx, float(b.y0)}, {mx, float(b.y1)}};
        bool menuPicture = true;
        for (int i = 0; i < 4 && menuPicture; ++i) {
            SCOPED_TRACE(testing::Message() << b.picture << " '" << b.caption << "' probe " << i);
            menuPicture = prepare(b);
            if (!menuPicture) break;
            EXPECT_EQ(reactionAt(inside[i][0], inside[i][1]), 1) << "just inside does not react";
            ASSERT_TRUE(prepare(b));
            EXPECT_EQ(reactionAt(edge[i][0], edge[i][1]), 0) << "the edge itself reacts";
        }
        probed += menuPicture;
    }
    // Main menu 11, popups 9, stage select 12, help 3, shop pages 2, costume slots 20, dialog 2.
    EXPECT_EQ(probed, 59);
}
