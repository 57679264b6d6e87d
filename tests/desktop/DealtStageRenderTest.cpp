// A dealt stage drawn by the SDL backend, read back from the render target and compared
// with the pack's own pictures: the board where the camera puts it, every dealt store's
// building on its block (the mirrored picture on mirrored blocks), the opening panel over
// the board, nothing of hidden pictures, and the same frame in a window twice as large.
#include <cmath>
#include <vector>

#include "engine/Sprite.h"
#include "match/GameVantoria.h"
#include "state/GameState.h"
#include "tests/desktop/DesktopFixture.h"

using desktoptest::comparePicture;
using desktoptest::placementOf;
using desktoptest::readPng;
using engine::FramePixels;
using engine::Sprite;

namespace {

// Pixel mismatch a picture drawn 1:1 may show from rounding of its position, and the least
// the wrong orientation or the wrong picture differs by.
constexpr double kDrawnAsIs = 4;
constexpr double kClearlyDifferent = 12;

class DealtStageRender : public desktoptest::SdlGameFixture {
protected:
    static FramePixels picture(const Sprite* s)
    {
        FramePixels p = readPng(desktoptest::packDir() + s->getFile());
        EXPECT_GT(p.width, 0) << s->getFile();
        return p;
    }

    // The one building picture a store block shows, or nullptr when it shows none or several.
    static Sprite* shownBuilding(const BlockState& b, bool& mirrored)
    {
        Sprite* found = nullptr;
        int count = 0;
        auto look = [&](Sprite* s, bool mirror) {
            if (s && s->isVisible()) {
                found = s;
                mirrored = mirror;
                ++count;
            }
        };
        for (Sprite* s : b.building) look(s, false);
        for (Sprite* s : b.franchise) look(s, false);
        for (Sprite* s : b.buildingMirror) look(s, true);
        for (Sprite* s : b.franchiseMirror) look(s, true);
        return count == 1 ? found : nullptr;
    }
};

TEST_F(DealtStageRender, TheBoardPictureFillsTheScreenWhereTheCameraPutsIt)
{
    launch();
    GameVantoria* game = deal(1, 1);
    ASSERT_NE(game, nullptr);
    Sprite* board = game->boardPic;
    ASSERT_TRUE(board && board->isVisible());

    const desktoptest::Placement at = placementOf(board);
    // The camera never shows past the board's edge.
    EXPECT_LE(at.left, 0);
    EXPECT_LE(at.bottom, 0);
    EXPECT_GE(at.left + at.width, 960);
    EXPECT_GE(at.bottom + at.height, 640);

    const FramePixels alone = renderAlone(board);
    const desktoptest::PictureMatch m = comparePicture(alone, picture(board), at);
    EXPECT_GT(m.samples, 950 * 630);
    EXPECT_LT(m.mean, kDrawnAsIs);
    // Drawn upside down or mirrored it would not match.
    EXPECT_GT(comparePicture(alone, picture(board), at, true).mean, m.mean + kClearlyDifferent);
}

TEST_F(DealtStageRender, DealtStoresShowTheirBuildingOnTheirBlockMirroredOnMirroredBlocks)
{
    launch();
    GameVantoria* game = deal(1, 1);
    ASSERT_NE(game, nullptr);
    const desktoptest::Placement board = placementOf(game->boardPic);
    // The board as the player sees it once the opening panel is tapped away, without the
    // turn panel and the card beside it that shows the block under the piece.
    game->prologuePic->setVisible(false);
    game->setVantPlayturnFrame(false);
    game->showBlockCard();
    ASSERT_FALSE(game->blockCardBase->isVisible());

    int stores = 0, mirroredStores = 0;
    for (int b = 0; b < kBlockCount; ++b) {
        const BlockState& blk = mapblock[b];
        if (!blk.inUse || blk.kind != store) continue;
        ++stores;
        SCOPED_TRACE("block " + std::to_string(b));
        bool mirrored = false;
        Sprite* building = shownBuilding(blk, mirrored);
        ASSERT_NE(building, nullptr) << "a dealt store shows exactly one building";
        EXPECT_EQ(mirrored, blk.flipped);
        if (blk.flipped) ++mirroredStores;

        // It stands on the block the board picture draws at (mapX, mapY), where the camera put it.
        const engine::Vec2 foot = desktoptest::worldPosition(building);
        EXPECT_NEAR(foot.x, board.left + blk.mapX, 24);
        EXPECT_NEAR(foot.y, board.bottom + blk.mapY, 24);

        // Drawn as its own picture; a mirrored building looks like the plain one turned round.
        const desktoptest::Placement at = placementOf(building);
        const FramePixels alone = renderAlone(building);
        const FramePixels own = picture(building);
        const desktoptest::PictureMatch m = comparePicture(alone, own, at);
        ASSERT_GT(m.samples, 500);
        EXPECT_LT(m.mean, kDrawnAsIs) << building->getFile();
        EXPECT_GT(comparePicture(alone, own, at, true).mean, m.mean + kClearlyDifferent) << building->getFile();
        if (mirrored && blk.owner >= 0 && blk.owner < 2 && building == blk.buildingMirror[blk.owner]) {
            const FramePixels plain = picture(blk.building[blk.owner]);
            EXPECT_LT(comparePicture(alone, plain, at, true).mean, kDrawnAsIs)
                << "the mirror picture is the plain building seen from the other side";
        }

        // And it is not hidden under anything in the full frame.
        const FramePixels full = renderStill();
        building->setVisible(false);
        const desktoptest::DiffBox d = desktoptest::diffBox(full, renderStill());
        building->setVisible(true);
        ASSERT_GT(d.count, 200);
        EXPECT_GE(d.x0, static_cast<int>(at.left) - 1);
        EXPECT_LE(d.x1, static_cast<int>(at.left + at.width) + 1);
        EXPECT_GE(d.y0, static_cast<int>(640 - at.bottom - at.height) - 1);
        EXPECT_LE(d.y1, static_cast<int>(640 - at.bottom) + 1);
    }
    EXPECT_GT(stores, 0);
    EXPECT_GT(mirroredStores, 0) << "the deal has stores on mirrored blocks";
    EXPECT_LT(mirroredStores, stores) << "and on plain ones";
}

TEST_F(DealtStageRender, TheOpeningPanelIsDrawnOverTheBoard)
{
    launch();
    GameVantoria* game = deal(1, 1);
    ASSERT_NE(game, nullptr);
    Sprite* panel = game->prologuePic;
    ASSERT_TRUE(panel && panel->isVisible()) << "a dealt stage opens with its panel";

    const FramePixels full = renderStill();
    panel->setVisible(false);
    const FramePixels under = renderStill();
    panel->setVisible(true);

    // Where the panel is opaque the frame shows the panel, elsewhere the board beneath.
    const FramePixels pic = picture(panel);
    const desktoptest::Placement at = placementOf(panel);
    ASSERT_EQ(at.width, 960);
    ASSERT_EQ(at.height, 640);
    // Translucent parts (the dimmed surround) blend the panel over the board.
    int opaque = 0, opaqueShown = 0, opaqueOverBoard = 0, seeThrough = 0, blended = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 960; ++x) {
            const uint32_t c = pic.at(x, y);
            const int a = desktoptest::alpha(c);
            if (a == 255) {
                ++opaque;
                opaqueShown += desktoptest::colourDistance(full.at(x, y), c) <= 2;
                opaqueOverBoard += desktoptest::colourDistance(under.at(x, y), c) > 24;
                continue;
            }
            ++seeThrough;
            const uint32_t b = under.at(x, y);
            auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a)) / 255; };
            const uint32_t expected = 0xff000000u | (mix(desktoptest::red(c), desktoptest::red(b)) << 16) |
                                      (mix(desktoptest::green(c), desktoptest::green(b)) << 8) |
                                      mix(desktoptest::blue(c), desktoptest::blue(b));
            blended += desktoptest::colourDistance(full.at(x, y), expected) <= 3;
        }
    }
    ASSERT_GT(opaque, 960 * 640 / 4);
    // Labels of the panel sit on top of it; everything else of the panel is there.
    EXPECT_GT(opaqueShown, opaque * 95 / 100);
    EXPECT_GT(opaqueOverBoard, opaque / 2) << "the board differs from the panel beneath it";
    ASSERT_GT(seeThrough, 0);
    EXPECT_GT(blended, seeThrough * 95 / 100);
}

TEST_F(DealtStageRender, HiddenPicturesDrawNothing)
{
    launch();
    GameVantoria* game = deal(1, 1);
    ASSERT_NE(game, nullptr);

    // Only the shown sprites reach the backend: count them in the tree, those on screen.
    int shownOnScreen = 0, total = 0;
    std::vector<const engine::Node*> stack{engine::Director::getInstance().getRunningScene()};
    while (!stack.empty()) {
        const engine::Node* n = stack.back();
        stack.pop_back();
        if (auto* s = dynamic_cast<const Sprite*>(n)) {
            ++total;
            bool shown = s->hasTexture();
            for (const engine::Node* p = s; p && shown; p = p->getParent()) shown = p->isVisible();
            const desktoptest::Placement at = placementOf(s);
            shownOnScreen += shown && at.left < 960 && at.left + at.width > 0 && at.bottom < 640 &&
                             at.bottom + at.height > 0 && s->getOpacity() > 0;
        }
        for (const engine::Node* c : n->getChildren()) stack.push_back(c);
    }
    const FramePixels before = renderStill();
    EXPECT_EQ(backend().spritesDrawn(), shownOnScreen);
    EXPECT_GT(total, 5 * shownOnScreen) << "most of a match screen is hidden at the deal";

    // A full-screen picture, hidden: shown it covers the board, hidden again it leaves no trace.
    Sprite* over = game->gameOverPic;
    ASSERT_TRUE(over && !over->isVisible());
    over->setVisible(true);
    EXPECT_GT(desktoptest::diffBox(before, renderStill()).count, 960 * 640 / 10);
    over->setVisible(false);
    EXPECT_EQ(desktoptest::diffBox(before, renderStill()).count, 0);
}

TEST_F(DealtStageRender, AWindowTwiceAsLargeShowsTheSamePicture)
{
    constexpr int kFrames = 30;
    launch();
    ASSERT_NE(deal(1, 7, kFrames), nullptr);
    const FramePixels small = render();

    launch(1920, 1280);
    ASSERT_NE(deal(1, 7, kFrames), nullptr);
    const FramePixels large = render();
    ASSERT_EQ(large.width, 1920);
    ASSERT_EQ(large.height, 1280);

    // Each 2 x 2 block of the large frame averages to the small frame's pixel; text is
    // rendered at the larger size and may differ a little along glyph edges.
    double sum = 0;
    int far = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 960; ++x) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t c = large.at(2 * x + k % 2, 2 * y + k / 2);
                r += desktoptest::red(c), g += desktoptest::green(c), b += desktoptest::blue(c);
            }
            const uint32_t avg = 0xff000000u | ((r / 4) << 16) | ((g / 4) << 8) | (b / 4);
            const int d = desktoptest::colourDistance(avg, small.at(x, y));
            sum += d;
            far += d > 48;
        }
    }
    EXPECT_LT(sum / (960 * 640), 4.0);
    EXPECT_LT(far, 960 * 640 / 100);
}

}  // namespace
