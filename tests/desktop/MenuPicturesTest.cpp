// Pictures against what shows under them: the start choice leaves the worn costume's figure
// in sight; the roulette lesson's marks leave the spin table's words and the TAP arrow clear;
// the store bonus panels show in their middle what they give.
#include <string>

#include "input/MatchButtons.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

// Screen pixels (top-left origin) of a picture of w x h centred on the design point (x, y).
struct Placed {
    double left, top, scale;
};
Placed centredOn(const engine::FramePixels& p, double x, double y, double scale)
{
    return {x - p.width * scale / 2, 640 - y - p.height * scale / 2, scale};
}

int alphaAt(const engine::FramePixels& p, const Placed& at, int sx, int sy)
{
    const int x = static_cast<int>((sx + 0.5 - at.left) / at.scale);
    const int y = static_cast<int>((sy + 0.5 - at.top) / at.scale);
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return static_cast<int>(p.at(x, y) >> 24);
}

TEST(MenuPictures, TheStartChoiceLeavesEveryCostumesFigureInSight)
{
    const engine::FramePixels pop = desktoptest::readPng(desktoptest::packDir() + "grp/titlemenupop4.png");
    ASSERT_GT(pop.width, 0);
    const Placed popAt = centredOn(pop, 292, 476, 1);
    for (int c = 0; c < 20; ++c) {
        const std::string name = "grp/charactor" + std::to_string(c / 2 + 1) + "_" + std::to_string(c % 2 + 1) + ".png";
        SCOPED_TRACE(name);
        const engine::FramePixels figure = desktoptest::readPng(desktoptest::packDir() + name);
        ASSERT_GT(figure.width, 0);
        // The menu stands the figure at (500, 442), one and a half times its size.
        const Placed at = centredOn(figure, 500, 442, 1.5);
        int drawn = 0, covered = 0;
        for (int sy = static_cast<int>(at.top); sy < at.top + figure.height * 1.5; ++sy)
            for (int sx = static_cast<int>(at.left); sx < at.left + figure.width * 1.5; ++sx) {
                if (alphaAt(figure, at, sx, sy) < 128) continue;
                ++drawn;
                if (alphaAt(pop, popAt, sx, sy) > 0) ++covered;
            }
        EXPECT_GT(drawn, 1000);
        EXPECT_EQ(covered, 0) << "of " << drawn << " pixels of the figure";
    }
}

engine::FramePixels packPicture(const std::string& name)
{
    return desktoptest::readPng(desktoptest::packDir() + name);
}

// White words on the spin table (its captions), at screen pixel (sx, sy).
bool tableWordAt(const engine::FramePixels& table, const Placed& at, int sx, int sy)
{
    const int x = static_cast<int>(sx - at.left), y = static_cast<int>(sy - at.top);
    if (x < 0 || y < 0 || x >= table.width || y >= table.height) return false;
    const uint32_t p = table.at(x, y);
    return (p >> 24) == 255 && ((p >> 16) & 255) > 235 && ((p >> 8) & 255) > 235 && (p & 255) > 235;
}

TEST(MenuPictures, TheRouletteLessonsMarksLeaveTheTablesWordsAndTheTapArrowClear)
{
    const engine::FramePixels table = packPicture("grp/dice_base.png");
    const engine::FramePixels arrow = packPicture("grp/dice_spinarrow.png");
    const engine::FramePixels plate = packPicture("grp/tutor_note.png");
    ASSERT_GT(table.width, 0);
    ASSERT_GT(arrow.width, 0);
    ASSERT_GT(plate.width, 0);
    const Placed tableAt = centredOn(table, 480, 282, 1), arrowAt = centredOn(arrow, 570, 156, 1);
    // The lesson's bubble covers the table's top line on purpose: below it, nothing of the table's.
    const int bubbleBottom = 640 - 384;
    struct Mark {
        const char* picture;
        double x, y;
    } const marks[] = {
        {"grp/tutor_vela4.png", 480, 248},    {"grp/tutor_vela9.png", 480, 248},
        {"grp/tutor_vela4_1.png", 480, 80},   {"grp/tutor_vela4_2.png", 480, 80},
        {"grp/tutor_note.png", 492, 28},  // a stop the lesson did not take
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.picture);
        const engine::FramePixels pic = packPicture(m.picture);
        ASSERT_GT(pic.width, 0);
        const Placed at = centredOn(pic, m.x, m.y, 1);
        int onWords = 0, onArrow = 0;
        for (int sy = bubbleBottom; sy < 640; ++sy)
            for (int sx = 0; sx < 960; ++sx) {
                if (alphaAt(pic, at, sx, sy) == 0) continue;
                if (tableWordAt(table, tableAt, sx, sy)) ++onWords;
                if (alphaAt(arrow, arrowAt, sx, sy) > 0) ++onArrow;
            }
        EXPECT_EQ(onWords, 0) << "pixels over the table's words";
        EXPECT_EQ(onArrow, 0) << "pixels over the TAP arrow";
    }
    // The note stays off the button it explains.
    const Placed noteAt = centredOn(plate, 492, 28, 1);
    EXPECT_LE(640 - noteAt.top, kRouletteButton.bottom);
}

TEST(MenuPictures, EachStoreBonusPanelShowsWhatItGivesInItsMiddle)
{
    const char* const panels[] = {"grp/infof1_sandchick.png", "grp/infof2_steak.png", "grp/infof3_saladbar.png",
                                  "grp/infof4_familyresto.png", "grp/infof5_buffet.png"};
    for (const char* name : panels) {
        SCOPED_TRACE(name);
        const engine::FramePixels pic = packPicture(name);
        ASSERT_GT(pic.width, 0);
        // The panel stands on the centre; its middle is where the sand chick's card is dealt
        // (100 x 140 on (480, 347)). Count what differs from the panel's paper there.
        const Placed at = centredOn(pic, 480, 320, 1);
        const uint32_t paper = pic.at(static_cast<int>(300 - at.left), static_cast<int>(640 - 300 - at.top));
        int drawn = 0;
        for (int sy = 640 - 417; sy < 640 - 277; ++sy)
            for (int sx = 430; sx < 530; ++sx)
                if (pic.at(static_cast<int>(sx - at.left), static_cast<int>(sy - at.top)) != paper) ++drawn;
        EXPECT_GT(drawn, 100 * 140 / 10) << "pixels of the middle drawn";
    }
}

}  // namespace
