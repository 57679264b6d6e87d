// Numbers composed from cached glyphs must be exactly what SDL_ttf renders for the same
// text: the same frame drawn with composed numbers and with every text rendered by SDL_ttf,
// compared pixel for pixel.
#include <iterator>
#include <string>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "host/desktop/Recording.h"
#include "state/Random.h"
#include "tests/desktop/DesktopFixture.h"

namespace {

using desktoptest::diffBox;
using engine::Label;

struct Shown {
    const char* text;
    float size;
    float x, y;
    float anchorX;
    engine::Color3B colour;
    uint8_t opacity;
    float scale;
};

// Sizes the game uses and a few more, every character of the set, the kerned "11" alone
// and in runs, the formats of the game's numbers, a tinted, a faded, a scaled, a mirrored
// and a half-pixel-placed label, and texts the glyphs cannot make (letters, two lines).
const Shown kShown[] = {
    {"0123456789", 20, 20, 600, 0, {255, 255, 255}, 255, 1},
    {"+6$", 16, 20, 560, 0, {255, 255, 0}, 255, 1},
    {"-100 G", 20, 120, 560, 0, {255, 80, 80}, 255, 1},
    {"+ 283 G", 22, 260, 560, 0, {80, 255, 80}, 200, 1},
    {"30/30", 22, 420, 560, 0.5f, {255, 255, 255}, 255, 1},
    {"x2", 28, 560, 560, 1, {255, 255, 255}, 255, 1},
    {"12 (+3)", 24, 700, 560, 0.5f, {0, 0, 0}, 255, 1},
    {"11", 28, 20, 500, 0, {255, 255, 255}, 255, 1},
    {"1111111", 26, 120, 500, 0, {255, 255, 255}, 255, 1},
    {"2011 11 111", 18, 320, 500, 0, {255, 255, 255}, 255, 1},
    {"1411", 40, 560, 500, 0, {200, 200, 255}, 255, 1},
    {"987654321", 11, 20, 440, 0, {255, 255, 255}, 255, 1},
    {"5000", 60, 200, 420, 0, {255, 255, 255}, 255, 1},
    {"88", 28, 480, 420, 0.5f, {255, 255, 255}, 255, 1.5f},
    {"47", 28, 640, 420, 0.5f, {255, 255, 255}, 255, -1},
    {"3", 24, 760.5f, 420.5f, 0.5f, {255, 255, 255}, 128, 1},
    {"Speed x4", 20, 20, 340, 0, {255, 255, 255}, 255, 1},
    {"12\n34", 20, 200, 340, 0, {255, 255, 255}, 255, 1},
    {"-", 30, 320, 340, 0, {255, 255, 255}, 255, 1},
    {" 7 ", 30, 400, 340, 0, {255, 255, 255}, 255, 1},
};

// The first labels' texts along the frames: growing, shrinking and back, so that a kept
// texture is drawn with less text than it has room for, and from a number to words and back.
const char* const kLater[][3] = {
    {"9", "10", "1000000"},
    {"+10$", "+1$", "+100000$"},
    {"-5 G", "-1111 G", "-2 G"},
    {"Paid", "+ 5 G", "Paid 5"},
};
constexpr int kRelabelled = static_cast<int>(std::size(kLater));

class GlyphNumberTest : public desktoptest::SdlFixture {
protected:
    // Every label of the table, then three relabellings of the first ones; a frame each.
    std::vector<engine::FramePixels> frames(bool glyphNumbers)
    {
        open(960, 640, desktoptest::packDir(), false, glyphNumbers);
        std::vector<Label*> labels;
        for (const Shown& s : kShown) {
            Label* l = Label::createWithTTF(s.text, "fonts/arial.ttf", s.size);
            l->setAnchorPoint(s.anchorX, 0);
            l->setPosition(s.x, s.y);
            l->setColor(s.colour);
            l->setOpacity(s.opacity);
            l->setScaleX(s.scale);
            l->setScaleY(s.scale < 0 ? 1 : s.scale);
            scene()->addChild(l);
            labels.push_back(l);
        }
        std::vector<engine::FramePixels> out{render()};
        for (int step = 0; step < 3; ++step) {
            for (int i = 0; i < kRelabelled; ++i) labels[i]->setString(kLater[i][step]);
            out.push_back(render());
        }
        return out;
    }
};

TEST_F(GlyphNumberTest, ComposedNumbersAreSdlTtfsPixelsAtEverySizeTintAndPlacement)
{
    const std::vector<engine::FramePixels> composed = frames(true);
    const int composedTexts = backend().composedTexts();
    const std::vector<engine::FramePixels> rendered = frames(false);
    EXPECT_EQ(backend().composedTexts(), 0);
    // All but the letters and the two lines, and the relabellings to numbers.
    EXPECT_EQ(composedTexts, static_cast<int>(std::size(kShown)) - 2 + 10);
    ASSERT_EQ(composed.size(), rendered.size());
    for (size_t i = 0; i < composed.size(); ++i) {
        const desktoptest::DiffBox d = diffBox(composed[i], rendered[i]);
        EXPECT_EQ(d.count, 0) << "frame " << i << ": pixels differ in x " << d.x0 << ".." << d.x1 << ", y " << d.y0
                              << ".." << d.y1;
    }
}

// The game's own labels (outlined sums, store incomes, the turn counter) along the first
// turns of a played match, every 100th frame.
class GlyphNumbersInPlay : public desktoptest::SdlGameFixture {
protected:
    std::vector<engine::FramePixels> played(bool glyphNumbers)
    {
        std::vector<engine::FramePixels> out;
        const std::string script = std::string(TRADAVORO_SOURCE_DIR) + "/scripts/two-played-matches.taps";
        std::vector<desktop::ScriptedTap> taps;
        std::string error;
        EXPECT_TRUE(desktop::parseTapScript(desktoptest::readText(script), taps, error)) << error;
        launch(960, 640, false, glyphNumbers);
        fixedSeed = 5;
        engine::Director& director = engine::Director::getInstance();
        size_t next = 0;
        for (long f = static_cast<long>(director.getTotalFrames()); f < 2000; ++f) {
            for (; next < taps.size() && taps[next].frame <= f; ++next)
                game::touch(taps[next].phase, 0, taps[next].x, taps[next].y);
            if (f % 100 == 0) out.push_back(render());
            else step();
        }
        fixedSeed = -1;
        return out;
    }
};

TEST_F(GlyphNumbersInPlay, APlayedMatchLooksTheSameWithComposedNumbers)
{
    const std::vector<engine::FramePixels> composed = played(true);
    const int composedTexts = backend().composedTexts();
    const std::vector<engine::FramePixels> rendered = played(false);
    EXPECT_GT(composedTexts, 50);
    ASSERT_EQ(composed.size(), rendered.size());
    for (size_t i = 0; i < composed.size(); ++i) {
        const desktoptest::DiffBox d = diffBox(composed[i], rendered[i]);
        EXPECT_EQ(d.count, 0) << "frame " << (i + 1) * 100 << ": pixels differ in x " << d.x0 << ".." << d.x1 << ", y "
                              << d.y0 << ".." << d.y1;
    }
}

}  // namespace
