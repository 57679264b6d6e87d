// The SDL backend draws what the scene graph says, read back from the render target:
// placement, anchor, scale, flip, tint, texture rectangle, opacity, z-order, hidden nodes,
// the exact-fit stretch to other window sizes, and labels cached per text.
#include <functional>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

using desktoptest::colourDistance;
using desktoptest::hex;
using engine::Label;
using engine::Sprite;

namespace {

constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;
constexpr uint32_t kBlack = 0xff000000, kYellow = 0xffffff00, kGrey = 0xff808080;

// A point of the design screen (origin bottom left) and the colour expected there.
struct Probe {
    float x, y;
    uint32_t colour;
};

struct SpriteCase {
    const char* name;
    std::function<void(Sprite*)> setup;
    std::vector<Probe> probes;
};

// Quadrant picture, 40 x 40: top left red, top right green, bottom left blue, bottom right white.
// Placed with its bottom-left corner at (100, 100), so in design coordinates the red quadrant
// is centred on (110, 130), green (130, 130), blue (110, 110), white (130, 110).
const std::vector<SpriteCase>& spriteCases()
{
    static const std::vector<SpriteCase> cases = {
        {"plain", [](Sprite*) {},
         {{110, 130, kRed}, {130, 130, kGreen}, {110, 110, kBlue}, {130, 110, kWhite}, {95, 120, kBlack},
          {120, 145, kBlack}}},
        {"flipped", [](Sprite* s) { s->setFlippedX(true); },
         {{110, 130, kGreen}, {130, 130, kRed}, {110, 110, kWhite}, {130, 110, kBlue}}},
        {"centre anchor", [](Sprite* s) { s->setAnchorPoint(0.5f, 0.5f); },
         {{90, 110, kRed}, {110, 110, kGreen}, {90, 90, kBlue}, {110, 90, kWhite}, {130, 130, kBlack}}},
        {"scaled twice", [](Sprite* s) { s->setScale(2); },
         {{120, 160, kRed}, {160, 160, kGreen}, {120, 120, kBlue}, {160, 120, kWhite}, {175, 175, kGreen}}},
        {"negative x scale mirrors leftwards", [](Sprite* s) { s->setScaleX(-1); },
         {{70, 130, kGreen}, {90, 130, kRed}, {90, 110, kBlue}, {110, 130, kBlack}}},
        {"tinted red", [](Sprite* s) { s->setColor({255, 0, 0}); },
         {{110, 130, kRed}, {130, 130, kBlack}, {110, 110, kBlack}, {130, 110, kRed}}},
        {"texture rectangle of the green quadrant", [](Sprite* s) { s->setTextureRect({20, 0, 20, 20}); },
         {{110, 110, kGreen}, {130, 110, kBlack}, {110, 130, kBlack}}},
        {"half opacity", [](Sprite* s) { s->setOpacity(128); }, {{130, 110, kGrey}, {110, 130, 0xff800000}}},
        {"hidden", [](Sprite* s) { s->setVisible(false); },
         {{110, 130, kBlack}, {130, 130, kBlack}, {110, 110, kBlack}, {130, 110, kBlack}}},
    };
    return cases;
}

uint32_t quadrant(int x, int y)
{
    if (y < 20) return x < 20 ? kRed : kGreen;
    return x < 20 ? kBlue : kWhite;
}

class SdlRenderTest : public desktoptest::SdlFixture {
protected:
    void SetUp() override
    {
        desktoptest::writePng(assets_.path + "grp/quad.png", 40, 40, quadrant);
        desktoptest::writePng(assets_.path + "grp/yellow.png", 40, 40, [](int, int) { return kYellow; });
    }

    Sprite* place(const char* file, float x, float y, int z = 0)
    {
        Sprite* s = Sprite::create(file);
        s->setAnchorPoint(0, 0);
        s->setPosition(x, y);
        scene()->addChild(s, z);
        return s;
    }

    // The colour at a design point of the frame; probes sit inside uniform areas.
    static uint32_t at(const engine::FramePixels& f, float x, float y)
    {
        const int px = static_cast<int>(x * f.width / 960);
        const int py = static_cast<int>((640 - y) * f.height / 640);
        return f.at(px, py);
    }
};

TEST_F(SdlRenderTest, SpritesHonourPlacementFlipTintRectangleOpacityAndVisibility)
{
    // Each case at the design size and at three other window sizes: the stretch is exact fit,
    // so a design point always lands at the same fraction of the window.
    const int sizes[][2] = {{960, 640}, {1920, 1280}, {1920, 640}, {480, 320}};
    for (const auto& size : sizes) {
        open(size[0], size[1]);
        for (const SpriteCase& c : spriteCases()) {
            Sprite* s = place("grp/quad.png", 100, 100);
            c.setup(s);
            const engine::FramePixels& f = render();
            ASSERT_EQ(f.width, size[0]);
            ASSERT_EQ(f.height, size[1]);
            for (const Probe& p : c.probes) {
                const uint32_t got = at(f, p.x, p.y);
                EXPECT_LE(colourDistance(got, p.colour), 2)
                    << c.name << " at " << size[0] << "x" << size[1] << ", design (" << p.x << ", " << p.y
                    << "): " << hex(got) << " instead of " << hex(p.colour);
            }
            scene()->removeChild(s);
        }
    }
}

TEST_F(SdlRenderTest, HigherZDrawsOnTopAndEqualZKeepsInsertionOrder)
{
    open();
    Sprite* quad = place("grp/quad.png", 100, 100, 5);
    Sprite* yellow = place("grp/yellow.png", 120, 100, 1);  // overlaps the green and white quadrants
    EXPECT_EQ(at(render(), 130, 130), kGreen);
    EXPECT_EQ(at(render(), 150, 130), kYellow);

    quad->setLocalZOrder(0);
    EXPECT_EQ(at(render(), 130, 130), kYellow);

    yellow->setLocalZOrder(0);  // equal z: the later child is drawn later
    EXPECT_EQ(at(render(), 130, 130), kYellow);
}

TEST_F(SdlRenderTest, AHiddenNodeAndItsChildrenLeaveNoTrace)
{
    open();
    place("grp/yellow.png", 300, 300);
    const engine::FramePixels without = render();

    Sprite* parent = place("grp/quad.png", 100, 100);
    Sprite* child = Sprite::create("grp/quad.png");
    child->setPosition(200, 0);
    parent->addChild(child);
    const engine::FramePixels shown = render();
    EXPECT_GT(desktoptest::diffBox(without, shown).count, 0);
    EXPECT_EQ(backend().spritesDrawn(), 3);

    parent->setVisible(false);
    const engine::FramePixels hidden = render();
    EXPECT_EQ(desktoptest::diffBox(without, hidden).count, 0);
    EXPECT_EQ(backend().spritesDrawn(), 1);
}

// Bounding box of the lit pixels, in design units.
struct LitBox {
    int count = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    uint32_t brightest = 0;
};

LitBox litBox(const engine::FramePixels& f)
{
    LitBox b;
    int best = -1;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const uint32_t c = f.at(x, y);
            const int level = desktoptest::red(c) + desktoptest::green(c) + desktoptest::blue(c);
            if (level < 3 * 64) continue;
            ++b.count;
            const float dx = x * 960.0f / f.width, dy = 640 - y * 640.0f / f.height;
            b.x0 = std::min(b.x0, dx);
            b.x1 = std::max(b.x1, dx);
            b.y0 = std::min(b.y0, dy);
            b.y1 = std::max(b.y1, dy);
            if (level > best) {
                best = level;
                b.brightest = c;
            }
        }
    }
    return b;
}

TEST_F(SdlRenderTest, LabelsUseTheSystemFontAtTheirAnchorAndRenderOnlyOnChange)
{
    for (int scale : {1, 2}) {
        open(960 * scale, 640 * scale);
        Label* l = Label::createWithTTF("Tradavoro 1234", "fonts/arial.ttf", 40);
        l->setPosition(480, 320);
        scene()->addChild(l);

        const LitBox b = litBox(render());
        ASSERT_GT(b.count, 100) << "no text drawn at scale " << scale;
        // Centred on its anchor; 40-point Liberation Sans is about 30 design units from cap to
        // descender and some 280 wide for this text, whatever the window size.
        EXPECT_NEAR((b.x0 + b.x1) / 2, 480, 6) << scale;
        EXPECT_NEAR((b.y0 + b.y1) / 2, 320, 8) << scale;
        EXPECT_GT(b.x1 - b.x0, 220) << scale;
        EXPECT_LT(b.x1 - b.x0, 340) << scale;
        EXPECT_GT(b.y1 - b.y0, 22) << scale;
        EXPECT_LT(b.y1 - b.y0, 48) << scale;
        EXPECT_TRUE(backend().missingAssets().empty()) << "arial maps to Liberation Sans";

        // Drawn again and again from the same texture.
        const int first = backend().textRenders();
        for (int i = 0; i < 5; ++i) render();
        l->setString("Tradavoro 1234");
        render();
        EXPECT_EQ(backend().textRenders(), first);

        l->setString("changed");
        render();
        EXPECT_EQ(backend().textRenders(), first + 1);
        // A new colour tints the same texture.
        l->setColor({255, 0, 0});
        const LitBox tinted = litBox(render());
        EXPECT_EQ(backend().textRenders(), first + 1);
        EXPECT_GT(desktoptest::red(tinted.brightest), 200);
        EXPECT_LT(desktoptest::green(tinted.brightest), 40);

        // Hidden: neither drawn nor rendered.
        l->setVisible(false);
        l->setString("hidden text");
        EXPECT_EQ(litBox(render()).count, 0);
        EXPECT_EQ(backend().textRenders(), first + 1);
        EXPECT_EQ(backend().labelsDrawn(), 0);
    }
}

// The brightest lit pixel of the target columns [x0, x1).
uint32_t brightestIn(const engine::FramePixels& f, int x0, int x1)
{
    uint32_t best = 0;
    int level = -1;
    for (int y = 0; y < f.height; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = f.at(x, y);
            const int l = desktoptest::red(c) + desktoptest::green(c) + desktoptest::blue(c);
            if (l > level) level = l, best = c;
        }
    return best;
}

// Labels showing the same words share one rendered texture, each with its own tint; words
// shown before come back without rendering, as they looked; a new size renders anew; and
// what no label shows is kept only up to a bound, the least recently shown dropped first.
TEST_F(SdlRenderTest, RenderedTextsAreSharedTintedApartAndKeptWithinABound)
{
    open();
    Label* a = Label::createWithTTF("Your store", "fonts/arial.ttf", 30);
    Label* b = Label::createWithTTF("Your store", "fonts/arial.ttf", 30);
    a->setPosition(240, 320);
    b->setPosition(720, 320);
    a->setColor({255, 0, 0});
    b->setColor({0, 255, 0});
    scene()->addChild(a);
    scene()->addChild(b);
    const int first = backend().textRenders();
    render();
    const engine::FramePixels shared = render();  // the second frame sets each tint again
    EXPECT_EQ(backend().textRenders(), first + 1);
    EXPECT_EQ(hex(brightestIn(shared, 0, 480)), hex(kRed));
    EXPECT_EQ(hex(brightestIn(shared, 480, 960)), hex(kGreen));

    a->setString("Rival's store");
    const LitBox other = litBox(render());
    EXPECT_EQ(backend().textRenders(), first + 2);
    a->setString("Your store");
    EXPECT_EQ(desktoptest::diffBox(shared, render()).count, 0);
    EXPECT_EQ(backend().textRenders(), first + 2);
    EXPECT_GT(other.x1 - other.x0, litBox(shared).x1 - litBox(shared).x0);

    Label* large = Label::createWithTTF("Your store", "fonts/arial.ttf", 45);
    large->setPosition(480, 160);
    scene()->addChild(large);
    render();
    EXPECT_EQ(backend().textRenders(), first + 3);
    scene()->removeChild(large);

    // 300 texts shown once each and let go.
    const auto shownOnce = [&](const std::string& text) {
        Label* l = Label::createWithTTF(text, "fonts/arial.ttf", 30);
        scene()->addChild(l);
        engine::Director::getInstance().drawScene();
        scene()->removeChild(l);
    };
    for (int i = 0; i < 300; ++i) shownOnce("Block " + std::to_string(i));
    EXPECT_GT(backend().keptTexts(), 10);
    EXPECT_LT(backend().keptTexts(), 300);
    const int renders = backend().textRenders();
    shownOnce("Block 299");
    EXPECT_EQ(backend().textRenders(), renders);
    shownOnce("Block 0");
    EXPECT_EQ(backend().textRenders(), renders + 1);
}

TEST_F(SdlRenderTest, PurgedLabelsComeBackOnTheirNextDraw)
{
    open();
    Label* l = Label::createWithTTF("again", "fonts/arial.ttf", 30);
    l->setPosition(480, 320);
    scene()->addChild(l);
    const engine::FramePixels before = render();
    backend().purgeCachedData();
    EXPECT_EQ(desktoptest::diffBox(before, render()).count, 0);
    // Destroying the label frees its texture now (the sanitizer run sees a leak otherwise).
    scene()->removeChild(l);
    EXPECT_EQ(litBox(render()).count, 0);
}

}  // namespace
