// Menu pictures against what the menu shows under them: the start choice leaves the worn
// costume's figure in sight.
#include <string>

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

}  // namespace
