// The duel's table pictures lie over the spin table and above every card (the house's and the
// player's): each must be see-through where the game puts a card, or the card is hidden, and
// cover the spin's Move and Profit spots between them, which mean nothing in a duel. What the
// windows show of the spin table are blank slots: the spin's names for them are on its own
// frames, which the duel does not show.
#include <algorithm>

#include "engine/Sprite.h"
#include "match/GameVantoria.h"
#include "board/StatusPlates.h"
#include "tests/desktop/DesktopFixture.h"

using desktoptest::placementOf;
using desktoptest::readPng;
using desktoptest::worldPosition;
using engine::FramePixels;

namespace {

class DuelTablePicture : public desktoptest::SdlGameFixture {};

int channelGap(uint32_t a, uint32_t b)
{
    int gap = 0;
    for (int shift : {0, 8, 16, 24}) {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        gap = std::max(gap, d < 0 ? -d : d);
    }
    return gap;
}

unsigned alphaAt(const FramePixels& p, const desktoptest::Placement& at, float x, float y)
{
    const int px = static_cast<int>(x - at.left), py = static_cast<int>(at.bottom + at.height - y);
    if (px < 0 || py < 0 || px >= p.width || py >= p.height) return 0;
    return p.at(px, py) >> 24;
}

}  // namespace

TEST_F(DuelTablePicture, EveryCardShowsThroughAndTheSpinsLabelSpotsAreCovered)
{
    launch();
    GameVantoria* game = deal(3, 7);
    ASSERT_NE(game, nullptr);
    for (engine::Sprite* table : game->chamberBase) {
        SCOPED_TRACE(table->getFile());
        const FramePixels pic = readPng(desktoptest::packDir() + table->getFile());
        ASSERT_GT(pic.width, 0);
        const desktoptest::Placement at = placementOf(table);
        auto cards = [&](engine::Sprite* const (&slots)[3][40]) {
            for (int s = 0; s < 3; ++s) {
                const engine::Vec2 c = worldPosition(slots[s][0]);
                // The card's middle and four points near its corners (cards are 80 x 112).
                for (float dx : {0.f, -36.f, 36.f})
                    for (float dy : {0.f, -52.f, 52.f})
                        EXPECT_EQ(alphaAt(pic, at, c.x + dx, c.y + dy), 0u)
                            << "card slot " << s << " at " << c.x << "," << c.y << " offset " << dx << "," << dy;
            }
        };
        cards(game->chamberCardPic);
        cards(game->spinCardPic);
        // Move (396, 341) and profit (555, 341), at the label boxes' ends.
        for (float x : {366.f, 396.f, 426.f, 505.f, 555.f, 605.f})
            EXPECT_EQ(alphaAt(pic, at, x, 341), 255u) << "label spot at " << x;
    }
}

TEST_F(DuelTablePicture, TheSpinTablesCardSlotsAreBlankUnderTheDuelsWindows)
{
    launch();
    GameVantoria* game = deal(3, 7);
    ASSERT_NE(game, nullptr);
    const FramePixels pic = readPng(desktoptest::packDir() + game->diceBase->getFile());
    ASSERT_GT(pic.width, 0);
    const desktoptest::Placement at = placementOf(game->diceBase);
    for (int s = 0; s < 3; ++s) {
        const engine::Vec2 c = worldPosition(game->spinCardPic[s][0]);
        const int cx = static_cast<int>(c.x - at.left), cy = static_cast<int>(at.bottom + at.height - c.y);
        ASSERT_TRUE(cx >= 30 && cy >= 40 && cx + 30 < pic.width && cy + 40 < pic.height) << s;
        int worst = 0;
        for (int y = cy - 40; y <= cy + 40; ++y)
            for (int x = cx - 30; x <= cx + 30; ++x) worst = std::max(worst, channelGap(pic.at(x, y), pic.at(cx - 30, cy - 40)));
        EXPECT_LE(worst, 2) << "something is drawn in slot " << s;
    }
}

// The table covers the status bar's goal plate with its caption round the Back (the table
// shows the goal itself) and leaves the players' frames and name tags whole, its roulette button carries no words of its own (they are shown
// over it for what the button does), and each duel picture has the stake's plate under the
// stake's lines.
TEST_F(DuelTablePicture, TheTableHidesTheGoalPlateSparesTheFramesItsButtonIsWordlessAndTheStakeHasItsPlate)
{
    launch();
    GameVantoria* game = deal(3, 7);
    ASSERT_NE(game, nullptr);
    const FramePixels base = readPng(desktoptest::packDir() + game->diceBase->getFile());
    ASSERT_GT(base.width, 0);
    desktoptest::Placement at = placementOf(game->diceBase);
    // At rest: the table is built above the screen.
    at.bottom += 282 - game->diceBase->getPositionY();
    for (float x = 6; x <= 110; x += 4)
        for (float y = 14; y <= 58; y += 4) EXPECT_EQ(alphaAt(base, at, x, y), 255u) << "goal plate at " << x << "," << y;
    // The players' frames and their name tags stay whole: the table leaves them a notch.
    for (int p = 0; p < 2; ++p) {
        const int* f = kPlayerFrame[p];
        // Inside its rounded corners.
        for (float x = f[0] + 5; x <= f[1] - 5; x += 3)
            for (float y = f[2] + 5; y <= f[3] - 5; y += 3) EXPECT_EQ(alphaAt(base, at, x, y), 0u) << "frame " << p << " at " << x << "," << y;
        const float tx = kPlayerTag[p][0], ty = kPlayerTag[p][1];
        for (float dx = 4 - kPlayerTagWidth / 2.f; dx <= kPlayerTagWidth / 2.f - 4; dx += 3)
            for (float dy = 2 - kPlayerTagHeight / 2.f; dy <= kPlayerTagHeight / 2.f - 2; dy += 3)
                EXPECT_EQ(alphaAt(base, at, tx + dx, ty + dy), 0u) << "tag " << p << " at " << tx + dx << "," << ty + dy;
    }
    // The button's middle row is one colour from end to end.
    const int row = static_cast<int>(at.bottom + at.height - 89);
    const int from = static_cast<int>(333 + 16 - at.left), to = static_cast<int>(662 - 16 - at.left);
    int worst = 0;
    for (int x = from; x <= to; ++x) worst = std::max(worst, channelGap(base.at(x, row), base.at(from, row)));
    EXPECT_LE(worst, 2) << "words on the roulette button";
    for (engine::Sprite* table : game->chamberBase) {
        SCOPED_TRACE(table->getFile());
        const FramePixels pic = readPng(desktoptest::packDir() + table->getFile());
        const desktoptest::Placement t = placementOf(table);
        for (const engine::Label* l : game->duelStakeLine)
            for (float dx : {-40.f, 0.f, 40.f}) EXPECT_EQ(alphaAt(pic, t, l->getPositionX() + dx, l->getPositionY()), 255u);
    }
}
