// The tutorial's reason for a refused tap, drawn by the SDL backend over the "Not possible!"
// notice: the words stay on their plate and the plate inside the notice's body.
#include <algorithm>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "match/GameVantoria.h"
#include "tests/desktop/DesktopFixture.h"

using desktoptest::placementOf;

namespace {

struct Ink {
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;  // design pixels, y up
};

// Where anything but the black background was drawn.
Ink inkOf(const engine::FramePixels& f)
{
    Ink ink;
    for (int row = 0; row < f.height; ++row)
        for (int x = 0; x < f.width; ++x)
            if ((f.at(x, row) & 0xffffff) != 0) {
                const int y = f.height - 1 - row;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
            }
    return ink;
}

using RefusalNoteRender = desktoptest::SdlGameFixture;

TEST_F(RefusalNoteRender, TheWidestReasonsStayOnThePlateInsideTheNotice)
{
    launch();
    GameVantoria* game = deal(1, 1, 2, true);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->tutorNote, nullptr);
    const desktoptest::Placement notice = placementOf(game->impossibleNotice);
    const desktoptest::Placement plate = placementOf(game->tutorNotePlate);
    // The notice's body lies 10 pixels inside its picture on each side.
    EXPECT_GE(plate.left, notice.left + 10);
    EXPECT_LE(plate.left + plate.width, notice.left + notice.width - 10);
    EXPECT_GE(plate.bottom, notice.bottom + 10);
    EXPECT_LE(plate.bottom + plate.height, notice.bottom + notice.height - 10);

    // The longest forms of the reasons the lessons give, with their widest figures.
    const char* const reasons[] = {
        "The store must keep at least 100 G: put in 100 G more.",
        "Too early: the needle was at 10. Let go when it points at 5.",
        "Not yet: this lesson plays a card. Tap USE CARD.",
        "You have won all the jewels this match gives.",
        "This card costs 8888 jewels: you have 8888.",
    };
    // Dark words on the plate: drawn white alone, so that their ink shows on the background.
    game->tutorNote->setColor({255, 255, 255});
    for (const char* why : reasons) {
        SCOPED_TRACE(why);
        game->refuseInTutorial(why);
        const Ink ink = inkOf(renderAlone(game->tutorNote));
        ASSERT_GE(ink.right, 0) << "the reason is drawn";
        EXPECT_GE(ink.left, plate.left + 4);
        EXPECT_LE(ink.right, plate.left + plate.width - 4);
        EXPECT_GE(ink.bottom, plate.bottom + 2);
        EXPECT_LE(ink.top, plate.bottom + plate.height - 2);
    }
}

}  // namespace
