// Pictures decoded at their first draw, trimmed to their visible box and mirrored once show
// exactly what the whole picture drawn by SDL shows; a broken picture is reported once; and
// a running frame allocates nothing. Allocations are counted by the counting operator new
// of tests/harness/CountingNew.cpp (SDL's own through its memory functions), armed only while a
// test measures.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "match/GameVantoria.h"
#include "state/GameState.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/harness/Autoplay.h"
#include "tests/harness/CountingNew.h"

using alloccount::allocations;
using alloccount::counting;

namespace {

using desktoptest::DiffBox;
using engine::FramePixels;
using engine::Sprite;

// SDL's allocator wrapped: the same functions underneath, each call counted while armed.
struct SdlAllocations {
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
};
SdlAllocations sdlOriginal;
bool countingSdl = true;  // once wrapped, SDL's calls count unless a test leaves them out

void* countedMalloc(size_t n)
{
    if (counting && countingSdl) ++allocations;
    return sdlOriginal.malloc_(n);
}
void* countedCalloc(size_t n, size_t size)
{
    if (counting && countingSdl) ++allocations;
    return sdlOriginal.calloc_(n, size);
}
void* countedRealloc(void* p, size_t n)
{
    if (counting && countingSdl) ++allocations;
    return sdlOriginal.realloc_(p, n);
}
void countedFree(void* p) { sdlOriginal.free_(p); }

void countSdlAllocations()
{
    if (sdlOriginal.malloc_) return;
    SDL_GetMemoryFunctions(&sdlOriginal.malloc_, &sdlOriginal.calloc_, &sdlOriginal.realloc_, &sdlOriginal.free_);
    SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, countedFree);
}

// Allocations (operator new, and SDL's once wrapped) made while f runs.
template <class F>
long allocationsOf(F&& f)
{
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}

// 40 x 30, visible only inside (10..29, 5..24), with see-through edges and no symmetry.
uint32_t bordered(int x, int y)
{
    if (x < 10 || x > 29 || y < 5 || y > 24) return 0;
    const uint32_t a = (x == 10 || y == 24) ? 0x80 : 0xff;
    return a << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 9) << 8 | (x * y) % 256;
}

using PictureCache = desktoptest::SdlFixture;

// Every way a sprite can be drawn, by the reference (whole pictures) and by the cache.
TEST_F(PictureCache, TrimmedAndMirroredPicturesDrawExactlyWhatTheWholePictureDraws)
{
    desktoptest::writePng(assets_.path + "grp/bordered.png", 40, 30, bordered);
    struct Case {
        float x, y, scaleX, scaleY;
        bool flip;
        engine::Rect rect;  // width 0: the whole picture
        uint8_t opacity;
    };
    const Case cases[] = {
        {100, 100, 1, 1, false, {}, 255},          {200, 100, 1, 1, true, {}, 255},
        {300, 100.5f, 1, 1, false, {}, 255},       {400.25f, 100, 1, 1, true, {}, 255},
        {500, 100, 2, 2, false, {}, 255},          {600, 100, 0.5f, 0.5f, true, {}, 255},
        {700, 100, 1, -1, false, {}, 255},         {800, 100, -1, 1, false, {}, 255},
        {100, 300, 1, 1, false, {12, 6, 20, 10}, 255}, {200, 300, 1, 1, true, {0, 0, 15, 30}, 255},
        {300, 300, 1, 1, false, {30, 0, 10, 30}, 255}, {400, 300, 1, 1, false, {}, 100},
        {500, 300, 1, 1, true, {}, 100},           {-15, 300, 1, 1, true, {}, 255},
        {100, 500, 1, 1, true, {12, 6, 21, 10}, 255}, {200, 500, 1, 1, true, {25, 0, 15, 30}, 255},
        {300, 500, 1, 1, false, {0, 0, 11, 7}, 255},  {400, 500.5f, 1, 1, true, {12, 6, 21, 10}, 255},
        {950, 635, 1, 1, false, {}, 255},          {600, 300, 1.5f, 1, true, {5, 5, 30, 20}, 255},
        {700, 300.5f, 0.6f, 0.6f, false, {}, 100}, {800.3f, 300, 1.5f, 1.25f, false, {5, 5, 30, 20}, 255},
        {940, 400, 2, 2, false, {}, 255},          {100.7f, 400.2f, 0.6f, 0.6f, false, {}, 255},
    };
    desktoptest::writePng(assets_.path + "grp/other.png", 30, 30, [](int x, int y) {
        return static_cast<uint32_t>(0x60 + x * 4) << 24 | static_cast<uint32_t>(y * 8) << 8 | 0x400000u;
    });
    // The same picture as the pack stores it, trimmed to its visible box.
    desktoptest::writeTrimmedPng(assets_.path + "grp/trimmed.png", 40, 30, 10, 5, 20, 20, bordered);
    // The reference first: the whole file, decoded at load and drawn whole.
    const struct {
        bool plain;
        const char* file;
    } runs[] = {{true, "grp/bordered.png"}, {false, "grp/bordered.png"}, {false, "grp/trimmed.png"},
                {true, "grp/trimmed.png"}};
    FramePixels frames[4][2];
    for (int run = 0; run < 4; ++run) {
        open(960, 640, std::string(), runs[run].plain);
        int n = 0;
        for (const Case& c : cases) {
            // A label and another picture among the sprites: a frame held back for its decodes
            // keeps the order.
            if (++n == 6) {
                engine::Label* l = engine::Label::createWithTTF("Tradavoro", "fonts/arial.ttf", 40);
                l->setPosition(520, 120);
                l->setColor({20, 40, 250});
                scene()->addChild(l);
                Sprite* other = Sprite::create("grp/other.png");
                other->setAnchorPoint(0, 0);
                other->setPosition(505, 110);
                scene()->addChild(other);
            }
            Sprite* s = Sprite::create(runs[run].file);
            if (c.rect.width > 0) s->setTextureRect(c.rect);
            s->setAnchorPoint(0, 0);  // whole design units stay whole pixels
            s->setPosition(c.x, c.y);
            s->setScaleX(c.scaleX);
            s->setScaleY(c.scaleY);
            s->setFlippedX(c.flip);
            s->setOpacity(c.opacity);
            s->setColor({255, 200, 120});
            scene()->addChild(s);
        }
        frames[run][0] = render();  // decodes first
        frames[run][1] = render();  // reuses what the first made
        close();
    }
    ASSERT_EQ(frames[0][0].width, 960);
    for (int run = 0; run < 4; ++run) {
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(testing::Message() << runs[run].file << (runs[run].plain ? " drawn whole" : "") << ", frame "
                                            << frame);
            ASSERT_EQ(frames[run][frame].width, 960);
            const DiffBox d = desktoptest::diffBox(frames[0][0], frames[run][frame]);
            EXPECT_EQ(d.count, 0) << "differs in (" << d.x0 << ", " << d.y0 << ") .. (" << d.x1 << ", " << d.y1 << ")";
        }
    }
    long lit = 0, blue = 0;
    for (uint32_t c : frames[0][0].argb) {
        lit += (c & 0xffffff) != 0;
        blue += desktoptest::blue(c) > 200 && desktoptest::red(c) < 60;
    }
    EXPECT_GT(lit, 16 * 150) << "the sprites were drawn";
    EXPECT_GT(blue, 100) << "the label was drawn";
}

TEST_F(PictureCache, ABrokenPictureIsReportedOnceAtItsFirstDrawAndDrawsNothing)
{
    // A valid header with nothing decodable behind it.
    desktoptest::writePng(assets_.path + "grp/fine.png", 8, 8, [](int, int) { return 0xffffffffu; });
    FILE* in = std::fopen((assets_.path + "grp/fine.png").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    unsigned char header[33];
    ASSERT_EQ(std::fread(header, 1, sizeof header, in), sizeof header);
    std::fclose(in);
    FILE* out = std::fopen((assets_.path + "grp/broken.png").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(header, 1, sizeof header, out);
    std::fputs("not picture data", out);
    std::fclose(out);

    open();
    testing::internal::CaptureStderr();
    Sprite* s = Sprite::create("grp/broken.png");
    s->setPosition(480, 320);
    scene()->addChild(s);
    EXPECT_EQ(s->getContentSize().x, 8) << "its size comes from the header";
    render();
    const FramePixels& f = render();
    const std::string err = testing::internal::GetCapturedStderr();
    size_t reports = 0;
    for (size_t at = err.find("\"grp/broken.png\""); at != std::string::npos; at = err.find("\"grp/broken.png\"", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_EQ(backend().missingAssets().count("grp/broken.png"), 1u);
    EXPECT_EQ(backend().spritesDrawn(), 0);
    EXPECT_EQ(f.at(480, 320) & 0xffffff, 0u);
}

class PictureCacheGame : public desktoptest::SdlGameFixture {};

// A stage played for a while, drawn by the reference and by the cache: the same pictures.
TEST_F(PictureCacheGame, APlayedStageLooksTheSameAsWithWholePictures)
{
    std::vector<FramePixels> frames[2];
    for (int plain = 0; plain < 2; ++plain) {
        launch(960, 640, plain == 1);
        GameVantoria* g = deal(10, 3);
        ASSERT_NE(g, nullptr);
        frames[plain].push_back(render());  // the opening panel over the board
        g->prologuePic->setVisible(false);
        record.goalCash = 1 << 30;
        vantplayer[0].cash = vantplayer[1].cash = 100000;
        Autoplay play(*g);
        for (int f = 1; f <= 900; ++f) {
            play.act();
            if (f % 120 == 0)
                for (const BlockState& b : mapblock)
                    if (b.kind == store) g->setMoneyBigEffect(static_cast<int>(b.posX), static_cast<int>(b.posY), 0);
            if (f % 45 == 0) frames[plain].push_back(render());
            else step();
        }
        shutdown();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (size_t i = 0; i < frames[0].size(); ++i) {
        const DiffBox d = desktoptest::diffBox(frames[0][i], frames[1][i]);
        EXPECT_EQ(d.count, 0) << "frame " << i << " differs in (" << d.x0 << ", " << d.y0 << ") .. (" << d.x1
                              << ", " << d.y1 << ")";
    }
}

// A tinted picture drawn scaled frame after frame (a figure in a banner) is scaled once: SDL's
// renderer would make and free a surface for it at every draw.
TEST_F(PictureCache, AScaledTintedPictureDrawnEveryFrameAllocatesNothing)
{
    countSdlAllocations();
    desktoptest::writePng(assets_.path + "grp/bordered.png", 40, 30, bordered);
    open();
    Sprite* s = Sprite::create("grp/bordered.png");
    s->setPosition(300.4f, 200.6f);
    s->setScale(0.6f);
    s->setColor({255, 200, 120});
    scene()->addChild(s);
    // A change in every frame, so that every frame is drawn (and not captured: a capture
    // allocates its copy).
    const auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            s->setOpacity(f % 2 ? 200 : 201);
            game::frame();
        }
    };
    frames(3);
    EXPECT_EQ(allocationsOf([&] { frames(60); }), 0);
    EXPECT_EQ(backend().spritesDrawn(), 1);
}

// Frames that decode new pictures on the helper threads start no thread and grow no list:
// after the first such frames they make nothing with operator new (the pictures' own pixels
// and textures are SDL's, not counted here).
TEST_F(PictureCache, FramesDecodingNewPicturesMakeNothingWithOperatorNew)
{
    for (int i = 0; i < 10; ++i)
        desktoptest::writePng(assets_.path + "grp/new" + std::to_string(i) + ".png", 40 + i, 30, bordered);
    open();
    // Two new pictures in place of the last two: as many draws in every frame.
    std::vector<Sprite*> shown;
    const auto twoNew = [&](int frame) {
        for (Sprite* s : shown) scene()->removeChild(s);
        shown.clear();
        for (int i = 2 * frame; i < 2 * frame + 2; ++i) {
            Sprite* s = Sprite::create("grp/new" + std::to_string(i) + ".png");
            s->setPosition(60.0f * i + 40, 200);
            scene()->addChild(s);
            shown.push_back(s);
        }
    };
    // Two frames to fill the lists a frame keeps (of draws, of the parts drawn again).
    for (int f = 0; f < 2; ++f) twoNew(f), game::frame();
    const int drawnFirst = backend().spritesDrawn();
    long during = 0;
    countingSdl = false;
    for (int f = 2; f < 5; ++f) {
        twoNew(f);  // made outside the count: creating sprites allocates
        during += allocationsOf([] { game::frame(); });
    }
    countingSdl = true;
    EXPECT_EQ(during, 0);
    EXPECT_EQ(drawnFirst, 2);
    EXPECT_EQ(backend().spritesDrawn(), 2);
}

// The next screen's pictures of the sizes the last one let go of (after the purge of a
// screen change) are made in the textures kept, SDL allocating nothing, a scaled and tinted
// copy included; each shows its own pixels, not those of the picture whose texture it took.
TEST_F(PictureCache, PicturesAfterAPurgeAreMadeInTheTexturesLetGoOfWithTheirOwnPixels)
{
    countSdlAllocations();
    desktoptest::writePng(assets_.path + "grp/before.png", 40, 30, bordered);
    desktoptest::writePng(assets_.path + "grp/after.png", 40, 30, [](int x, int y) {
        const uint32_t c = bordered(x, y);
        return c ? c ^ 0x00ff30c0u : 0u;
    });
    desktoptest::writePng(assets_.path + "grp/last.png", 40, 30, [](int x, int y) {
        const uint32_t c = bordered(x, y);
        return c ? c ^ 0x0030c0ffu : 0u;
    });
    std::vector<Sprite*> shown;
    const auto show = [&](const char* file) {
        for (Sprite* s : shown) scene()->removeChild(s);
        shown.clear();
        Sprite* plain = Sprite::create(file);  // 1:1, from its visible box
        plain->setAnchorPoint(0, 0);
        plain->setPosition(100, 100);
        Sprite* scaled = Sprite::create(file);  // from a copy scaled once
        scaled->setPosition(300.4f, 200.6f);
        scaled->setScale(0.6f);
        scaled->setColor({255, 200, 120});
        for (Sprite* s : {plain, scaled}) scene()->addChild(s), shown.push_back(s);
    };
    // Each swap lets go of the shown picture's textures at the purge; the first swap also
    // fills the lists a frame keeps (of copies, of the parts drawn again).
    const auto swapTo = [&](const char* file) {
        show(file);
        engine::Director::getInstance().purgeCachedData();
    };
    open();
    show("grp/before.png");
    game::frame();
    game::frame();
    swapTo("grp/after.png");
    game::frame();
    game::frame();
    swapTo("grp/last.png");
    EXPECT_EQ(allocationsOf([] { game::frame(); }), 0);
    EXPECT_EQ(backend().spritesDrawn(), 2);
    const FramePixels got = render();

    shown.clear();  // the new backend starts a new scene
    open();
    show("grp/last.png");
    const DiffBox d = desktoptest::diffBox(got, render());
    EXPECT_EQ(d.count, 0) << "at " << d.x0 << "," << d.y0 << " .. " << d.x1 << "," << d.y1;
}

// After its first second a running match allocates nothing per frame, money effects and all.
TEST_F(PictureCacheGame, ARunningFrameAllocatesNothing)
{
    countSdlAllocations();
    launch();
    GameVantoria* g = deal(1, 1);
    ASSERT_NE(g, nullptr);
    g->prologuePic->setVisible(false);
    const auto effects = [&](int f) {
        if (f % 60 == 0)
            for (const BlockState& b : mapblock)
                if (b.kind == store) g->setMoneyBigEffect(static_cast<int>(b.posX), static_cast<int>(b.posY), 0);
    };
    for (int f = 0; f < 60; ++f) effects(f), step();
    const long during = allocationsOf([&] {
        for (int f = 60; f < 360; ++f) effects(f), step();
    });
    // The counter itself counts, by either route.
    EXPECT_EQ(allocationsOf([] { SDL_free(SDL_malloc(16)); }), 1);
    EXPECT_EQ(during, 0);
    EXPECT_GT(backend().spritesDrawn(), 20);
}

using TextCache = desktoptest::SdlFixture;

// What a label's text needs is made in the frame that changes to its screen, and fonts stay
// open over the purge a screen makes at its entry: in the frame after both, a sum hidden at
// the change, of a size no label had, and words shown before make nothing.
TEST_F(TextCache, ALabelOfANewSizeShownAfterTheScreenChangeMakesNothing)
{
    countSdlAllocations();
    open(960, 640, desktoptest::packDir());
    engine::Director& director = engine::Director::getInstance();
    const auto label = [](engine::Node* parent, const char* text, float size, float y) {
        engine::Label* l = engine::Label::createWithTTF(text, "fonts/arial.ttf", size);
        l->setPosition(480, y);
        parent->addChild(l);
        return l;
    };
    label(scene(), "Headquarters", 19, 400);
    label(scene(), "88888888", 30, 300);  // its texture is a spare one once the screen goes
    game::frame();

    engine::Scene* next = engine::Scene::create();
    label(next, "Headquarters", 19, 400);
    auto* panel = new engine::Layer();
    next->addChild(panel);
    panel->setVisible(false);
    engine::Label* sum = label(panel, "0 G", 23, 200);
    director.replaceScene(next);
    game::frame();
    director.purgeCachedData();

    panel->setVisible(true);
    sum->setString("1250 G");
    EXPECT_EQ(allocationsOf([] { game::frame(); }), 0);
    EXPECT_EQ(backend().labelsDrawn(), 2);
    EXPECT_EQ(backend().composedTexts(), 2);
}

}  // namespace
