// The OpenGL ES renderer on EGL (Mesa's llvmpipe where there is no GPU) against the
// software renderer: the same session (logo, menu, stage select, a dealt match, a panel of
// flipped, tinted, faded, scaled and cut sprites with labels of several sizes) drawn by both
// and compared pixel by pixel; a context lost and rebuilt in the middle of a match; and what
// the renderer does with a picture it cannot decode or hold, a font it cannot read and a
// context it does not have.
#include <SDL.h>
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/HostApi.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "host/desktop/EglOffscreen.h"
#include "host/gles/GlesBackend.h"
#include "host/headless/HeadlessBackend.h"
#include "menu/MenuScene.h"
#include "state/Random.h"
#include "tests/desktop/DesktopFixture.h"

using desktoptest::colourDistance;
using engine::FramePixels;

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The pack's font when it has one, else its metric twin, as the desktop host picks it.
std::string fontFor(const std::string& name)
{
    const std::string own = desktoptest::packDir() + name;
    return std::ifstream(own).good() ? own : kSystemFont;
}

// One way of drawing the running scene into pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual engine::Backend& backend() = 0;
    // The running scene drawn as it stands (no frame update) and read back.
    virtual FramePixels still() = 0;
};

// The desktop host's backend: the software renderer, or with `gl` its GL renderer on EGL.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(const std::string& dataDir, int w, int h, bool gl = false)
    {
        engine::SdlOptions o;
        if (gl) o.renderer = engine::SdlOptions::Renderer::Gl;
        o.assetRoot = desktoptest::packDir();
        o.writableDir = dataDir;
        o.windowWidth = w;
        o.windowHeight = h;
        o.offscreen = true;
        o.audio = false;
        sdl_ = std::make_unique<engine::SdlBackend>(o);
    }
    engine::Backend& backend() override { return *sdl_; }
    engine::SdlBackend& sdl() { return *sdl_; }
    FramePixels still() override
    {
        sdl_->captureNextFrame();
        engine::Director::getInstance().drawScene();
        return sdl_->capturedFrame();
    }

private:
    std::unique_ptr<engine::SdlBackend> sdl_;
};

class GlRenderer : public Renderer {
public:
    GlRenderer(const std::string& dataDir, int w, int h, int maxTexture = 0) : services_(dataDir), w_(w), h_(h)
    {
        engine::GlesOptions o;
        o.assetRoot = desktoptest::packDir();
        o.fontFile = fontFor;
        o.maxTextureSize = maxTexture;
        gles_ = std::make_unique<engine::GlesBackend>(o, &services_);
        gles_->setDrawableSize(w, h);
        open();
    }
    ~GlRenderer() override
    {
        engine::Director& d = engine::Director::getInstance();
        if (d.getBackend() == gles_.get()) {
            d.end();
            d.setBackend(nullptr);
        }
        gles_.reset();
    }
    void open()
    {
        ASSERT_TRUE(egl_.open(w_, h_)) << egl_.error();
        ASSERT_TRUE(gles_->attachContext()) << gles_->error();
    }
    // The context goes as a browser tab or a paused app loses it, and a new one comes.
    void loseAndRebuild()
    {
        gles_->contextLost();
        egl_.close();
        open();
    }
    engine::Backend& backend() override { return *gles_; }
    engine::GlesBackend& gles() { return *gles_; }
    desktop::EglOffscreen& egl() { return egl_; }
    FramePixels still() override
    {
        engine::Director::getInstance().drawScene();
        return read();
    }
    FramePixels read()
    {
        FramePixels f;
        f.width = w_;
        f.height = h_;
        EXPECT_TRUE(gles_->readFrame(f.argb));
        return f;
    }

private:
    engine::HeadlessBackend services_;
    desktop::EglOffscreen egl_;
    std::unique_ptr<engine::GlesBackend> gles_;
    int w_, h_;
};

// How far two frames of one size are apart.
struct Difference {
    double mean = 0;    // mean of the largest channel difference per pixel
    long over = 0;      // pixels apart by more than kPixelTolerance
    int worst = 0;
};

// Pictures drawn 1:1 differ by SDL's integer blend rounding (a few levels); text differs
// where FreeType (hinted) and stb_truetype (unhinted) put a glyph's edge a fraction of a
// pixel apart, and scaled pictures where SDL's and the GPU's linear filters round
// differently. A pixel further apart than this counts as different.
constexpr int kPixelTolerance = 48;

Difference compare(const FramePixels& a, const FramePixels& b)
{
    Difference d;
    if (a.width != b.width || a.height != b.height || a.argb.empty()) {
        d.mean = 1e9;
        d.over = 1L << 40;
        return d;
    }
    double sum = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        const int c = colourDistance(a.argb[i], b.argb[i]);
        sum += c;
        if (c > kPixelTolerance) ++d.over;
        d.worst = std::max(d.worst, c);
    }
    d.mean = sum / a.argb.size();
    return d;
}

void writeFrame(const FramePixels& f, const std::string& file)
{
    desktoptest::writePng(file, f.width, f.height, [&](int x, int y) { return f.at(x, y); });
}

// Binds a renderer to the director and launches the game on it, as the desktop host does.
void launch(Renderer& r) { game::launch(r.backend()); }

struct Tap {
    long frame;
    engine::TouchPhase phase;
    float x, y;
};

// From the logo through the menu and the stage select into stage 1 (scripts/play-from-logo.taps).
const Tap kTaps[] = {
    {30, engine::TouchPhase::Began, 480, 320},  {31, engine::TouchPhase::Ended, 480, 320},
    {70, engine::TouchPhase::Began, 190, 477},  {71, engine::TouchPhase::Ended, 190, 477},
    {90, engine::TouchPhase::Began, 170, 477},  {91, engine::TouchPhase::Ended, 170, 477},
    {130, engine::TouchPhase::Began, 880, 30},  {131, engine::TouchPhase::Ended, 880, 30},
};

struct Moment {
    const char* name;
    long frame;  // drawn after this many frames
};
const Moment kMoments[] = {{"logo", 20}, {"menu", 60}, {"stage-select", 120}, {"dealt-match", 200}};

// A panel of our own over the board: each sprite and label shows one thing the renderers
// must agree on.
engine::Scene* panelScene()
{
    engine::Scene* scene = engine::Scene::create();
    auto sprite = [&](const char* file, float x, float y) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setAnchorPoint(0, 0);
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    };
    engine::Sprite* board = sprite("grp/map_basepan.png", 0, 0);
    board->setTextureRect({100, 60, 960, 640});
    sprite("grp/card1_3.png", 40, 330)->setFlippedX(true);
    sprite("grp/card1_3.png", 180, 330);
    sprite("grp/building_franchise2.png", 330, 330)->setColor({255, 120, 40});
    sprite("grp/building_franchise2.png", 480, 330)->setOpacity(110);
    engine::Sprite* scaled = sprite("grp/card2_7.png", 640, 300);
    scaled->setScale(1.5f);
    engine::Sprite* cut = sprite("grp/card3_5.png", 820, 330);
    cut->setTextureRect({10, 20, 60, 70});
    engine::Sprite* both = sprite("grp/building_franchise5.png", 40, 160);
    both->setFlippedX(true);
    both->setColor({80, 200, 255});
    both->setOpacity(200);

    const float sizes[] = {11, 16, 24, 40};
    float y = 250;
    for (float size : sizes) {
        engine::Label* l = engine::Label::createWithTTF("Toll 1,200 - Your turn!", "fonts/arial.ttf", size);
        l->setAnchorPoint(0, 0.5f);
        l->setPosition(300, y);
        scene->addChild(l);
        y -= size + 14;
    }
    engine::Label* tinted = engine::Label::createWithTTF("WAVE 37", "fonts/arial.ttf", 30);
    tinted->setColor({255, 220, 0});
    tinted->setPosition(800, 200);
    scene->addChild(tinted);
    engine::Label* right = engine::Label::createWithTTF("Stage 10\nright aligned", "fonts/arial.ttf", 18);
    right->setAnchorPoint(1, 1);
    right->setPosition(940, 620);
    scene->addChild(right);
    engine::Label* grown = engine::Label::createWithTTF("x2", "fonts/arial.ttf", 20);
    grown->setScale(2);
    grown->setOpacity(160);
    grown->setPosition(800, 100);
    scene->addChild(grown);
    return scene;
}

// The session on one renderer: the moments above, then the panel.
std::vector<FramePixels> playSession(Renderer& r)
{
    std::vector<FramePixels> frames;
    fixedSeed = 1;
    launch(r);
    engine::Director& d = engine::Director::getInstance();
    // The director counts frames over the whole process; the session counts its own.
    const long start = static_cast<long>(d.getTotalFrames());
    size_t tap = 0;
    for (const Moment& m : kMoments) {
        while (static_cast<long>(d.getTotalFrames()) - start < m.frame) {
            const long f = static_cast<long>(d.getTotalFrames()) - start;
            for (; tap < std::size(kTaps) && kTaps[tap].frame <= f; ++tap)
                d.dispatchTouch(kTaps[tap].phase, 0, kTaps[tap].x, kTaps[tap].y);
            d.runFrame(false);
        }
        frames.push_back(r.still());
    }
    d.runWithScene(panelScene());
    d.runFrame(false);
    frames.push_back(r.still());
    d.end();
    fixedSeed = -1;
    return frames;
}

const char* const kFrameNames[] = {"logo", "menu", "stage-select", "dealt-match", "panel"};

class GlesRender : public ::testing::Test {
protected:
    void TearDown() override
    {
        engine::Director& d = engine::Director::getInstance();
        d.end();
        d.setBackend(nullptr);
        fixedSeed = -1;
    }
    // A data directory per session: a session's match leaves a save the next would offer.
    std::string freshData()
    {
        dirs_.push_back(std::make_unique<desktoptest::TempDir>());
        return dirs_.back()->path;
    }
    std::vector<std::unique_ptr<desktoptest::TempDir>> dirs_;
    desktoptest::TempDir data_;
};

// What the GL renderer may differ by over one whole frame: `over` pixels past the tolerance
// (text edges, scaled edges) and a mean. Measured: see the README's renderer notes.
struct Allowance {
    long over;
    double mean;
};

void expectAlike(const std::vector<FramePixels>& soft, const std::vector<FramePixels>& gl, const Allowance& allow,
                 const std::string& tag)
{
    ASSERT_EQ(soft.size(), gl.size());
    const char* keep = std::getenv("TRADAVORO_KEEP_FRAMES");
    for (size_t i = 0; i < soft.size(); ++i) {
        const Difference d = compare(soft[i], gl[i]);
        std::printf("%s %-13s mean %.3f over %ld worst %d\n", tag.c_str(), kFrameNames[i], d.mean, d.over, d.worst);
        EXPECT_LE(d.over, allow.over) << tag << " " << kFrameNames[i];
        EXPECT_LE(d.mean, allow.mean) << tag << " " << kFrameNames[i];
        if (keep) {
            writeFrame(soft[i], std::string(keep) + "/" + tag + "-" + kFrameNames[i] + "-software.png");
            writeFrame(gl[i], std::string(keep) + "/" + tag + "-" + kFrameNames[i] + "-gl.png");
            desktoptest::writePng(std::string(keep) + "/" + tag + "-" + kFrameNames[i] + "-diff.png", gl[i].width,
                                  gl[i].height, [&](int x, int y) {
                                      const uint32_t c = std::min(255, colourDistance(gl[i].at(x, y), soft[i].at(x, y)) * 16);
                                      return 0xff000000u | (c << 16) | (c << 8) | c;
                                  });
        }
    }
}

TEST_F(GlesRender, SameFramesAsTheSoftwareRendererAtTheDesignSize)
{
    std::vector<FramePixels> soft, gl;
    {
        SdlRenderer r(freshData(), 960, 640);
        soft = playSession(r);
    }
    {
        GlRenderer r(freshData(), 960, 640);
        gl = playSession(r);
        std::printf("GL renderer: %s\n", r.egl().rendererName().c_str());
    }
    expectAlike(soft, gl, {1000, 1.5}, "960x640");
}

TEST_F(GlesRender, SameFramesAsTheSoftwareRendererStretchedToAnotherSize)
{
    std::vector<FramePixels> soft, gl;
    {
        SdlRenderer r(freshData(), 1440, 810);
        soft = playSession(r);
    }
    {
        GlRenderer r(freshData(), 1440, 810);
        gl = playSession(r);
    }
    expectAlike(soft, gl, {1500, 1.6}, "1440x810");
}

// The desktop host's backend asked for GL draws through it (here on EGL, offscreen) the
// frames its software renderer draws, and writes screenshots of them.
TEST_F(GlesRender, TheDesktopBackendDrawsThroughGlWhenAsked)
{
    std::vector<FramePixels> soft, gl;
    {
        SdlRenderer r(freshData(), 960, 640);
        soft = playSession(r);
    }
    SdlRenderer r(freshData(), 960, 640, true);
    gl = playSession(r);
    ASSERT_TRUE(r.sdl().drawsWithGl());
    expectAlike(soft, gl, {1000, 1.5}, "desktop-gl");

    // F12 writes the next frame drawn into the data directory.
    launch(r);
    engine::Director::getInstance().mainLoop();
    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    r.sdl().processEvent(f12);
    r.sdl().captureNextFrame();
    engine::Director::getInstance().mainLoop();
    std::string shot;
    if (DIR* dir = opendir(r.sdl().writablePath().c_str())) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).rfind("screenshot-", 0) == 0) shot = r.sdl().writablePath() + e->d_name;
        closedir(dir);
    }
    ASSERT_FALSE(shot.empty()) << "no screenshot in " << r.sdl().writablePath();
    const FramePixels png = desktoptest::readPng(shot);
    ASSERT_EQ(png.width, 960);
    EXPECT_EQ(compare(png, r.sdl().capturedFrame()).worst, 0);
    EXPECT_EQ(r.sdl().failedScreenshots(), 0);
    EXPECT_GT(r.sdl().spritesDrawn(), 0);
}

// The context goes in the middle of a match (a browser tab in the background, an app
// paused) and a new one comes: the renderer rebuilds every texture from its own copy and the
// frame drawn after equals the frame drawn before, bit for bit.
TEST_F(GlesRender, AContextLostInTheMiddleOfAMatchIsRebuiltAndDrawsTheSameFrame)
{
    GlRenderer r(freshData(), 960, 640);
    launch(r);
    fixedSeed = 3;
    MenuScene::startMatch(2, false);
    engine::Director& d = engine::Director::getInstance();
    for (int i = 0; i < 60; ++i) d.runFrame(i % 20 == 0);
    // Past the start picture, into the first turn.
    d.dispatchTouch(engine::TouchPhase::Began, 0, 480, 320);
    d.runFrame(false);
    d.dispatchTouch(engine::TouchPhase::Ended, 0, 480, 320);
    for (int i = 0; i < 120; ++i) d.runFrame(i % 20 == 0);
    const FramePixels before = r.still();
    ASSERT_GT(r.gles().atlasPages(), 0);
    // The match screen goes out in a few draw calls: pictures and glyphs share atlas pages.
    EXPECT_LE(r.gles().lastFrame().drawCalls, 8);
    EXPECT_LE(r.gles().lastFrame().textureBinds, 8);

    r.loseAndRebuild();
    const FramePixels after = r.still();
    const Difference diff = compare(before, after);
    EXPECT_EQ(diff.worst, 0) << "mean " << diff.mean;
    EXPECT_GT(r.gles().lastFrame().uploads, 0) << "the pages came back from memory";

    // Lost twice over: the second rebuild is as good as the first.
    r.loseAndRebuild();
    EXPECT_EQ(compare(before, r.still()).worst, 0);
}

// Lost between two draws of one frame: the rest of the frame draws nothing and touches no GL,
// the frame ends, and the next context draws the scene as before.
TEST_F(GlesRender, AContextLostInTheMiddleOfAFrameEndsTheFrameQuietly)
{
    GlRenderer r(freshData(), 960, 640);
    launch(r);
    engine::Director& d = engine::Director::getInstance();
    d.runWithScene(panelScene());
    d.runFrame(false);
    const FramePixels before = r.still();

    // The director draws through a backend that loses the context after the first few quads.
    struct Losing : engine::HeadlessBackend {
        Losing(GlRenderer& r) : engine::HeadlessBackend(std::string()), r_(r) {}
        bool drawsNothing() const override { return false; }
        void beginFrame() override { r_.gles().beginFrame(); }
        void drawSprite(const engine::SpriteQuad& q) override
        {
            if (++draws_ == 3) {
                r_.gles().contextLost();
                r_.egl().close();
            }
            r_.gles().drawSprite(q);
        }
        void drawLabel(const engine::LabelQuad& q) override { r_.gles().drawLabel(q); }
        void endFrame() override { r_.gles().endFrame(); }
        GlRenderer& r_;
        int draws_ = 0;
    } losing(r);
    d.setBackend(&losing);
    d.drawScene();
    d.setBackend(&r.backend());
    EXPECT_FALSE(r.gles().hasContext());
    std::vector<uint32_t> none;
    EXPECT_FALSE(r.gles().readFrame(none)) << "no frame without a context";
    d.runFrame(true);  // a frame with no context: nothing happens

    r.open();
    EXPECT_EQ(compare(before, r.still()).worst, 0);
}

// A picture that does not decode and one that does not exist draw nothing, as with the
// software renderer; one larger than the GPU's textures is drawn from a shrunk copy; a font
// that cannot be read leaves its labels blank. Each is said once on stderr and the game goes on.
TEST_F(GlesRender, BadPicturesAndFontsAreSaidOnceAndTheFrameGoesOn)
{
    desktoptest::TempDir pack;
    std::system(("mkdir -p " + pack.path + "grp " + pack.path + "fonts").c_str());
    // A PNG header of 32 x 32 with nothing after it, a picture of 300 x 100, a font of garbage.
    {
        std::ofstream broken(pack.path + "grp/broken.png", std::ios::binary);
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 0, 0, 32, 0, 0, 0, 32, 8, 6, 0, 0, 0, 0, 0, 0, 0};
        broken.write(reinterpret_cast<const char*>(header), sizeof header);
        std::ofstream font(pack.path + "fonts/bad.ttf", std::ios::binary);
        font << "not a font at all";
    }
    desktoptest::writePng(pack.path + "grp/wide.png", 300, 100,
                          [](int x, int) { return x < 150 ? 0xffff0000u : 0xff0000ffu; });

    engine::HeadlessBackend services(data_.path);
    engine::GlesOptions o;
    o.assetRoot = pack.path;
    o.maxTextureSize = 128;  // as a small GPU: the wide picture does not fit
    engine::GlesBackend gles(o, &services);
    desktop::EglOffscreen egl;
    ASSERT_TRUE(egl.open(960, 640)) << egl.error();
    ASSERT_TRUE(gles.attachContext()) << gles.error();
    gles.setDrawableSize(960, 640);
    engine::Director& d = engine::Director::getInstance();
    d.end();
    d.setBackend(&gles);
    d.startAnimation();

    testing::internal::CaptureStderr();
    engine::Scene* scene = engine::Scene::create();
    auto add = [&](const char* file, float x) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setAnchorPoint(0, 0);
        s->setPosition(x, 300);
        scene->addChild(s);
        return s;
    };
    add("grp/broken.png", 10);
    add("grp/missing.png", 60);
    add("grp/wide.png", 200);
    engine::Label* label = engine::Label::createWithTTF("blank", "fonts/bad.ttf", 30);
    label->setPosition(700, 500);
    scene->addChild(label);
    d.runWithScene(scene);
    for (int i = 0; i < 3; ++i) d.mainLoop();
    const std::string said = testing::internal::GetCapturedStderr();
    FramePixels f;
    f.width = 960;
    f.height = 640;
    ASSERT_TRUE(gles.readFrame(f.argb));

    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"grp/broken.png\""), 1u) << said;
    EXPECT_EQ(count("\"grp/missing.png\""), 1u) << said;
    EXPECT_EQ(count("\"grp/wide.png\""), 1u) << said;
    EXPECT_EQ(count("\"fonts/bad.ttf\""), 1u) << said;
    EXPECT_EQ(gles.missingAssets().size(), 4u);

    // Nothing where the broken and the missing picture and the blank label would be.
    for (int y = 300; y < 340; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(f.at(x, y), 0xff000000u) << x << "," << y;
    for (int y = 100; y < 180; ++y)
        for (int x = 620; x < 780; ++x) ASSERT_EQ(f.at(x, y), 0xff000000u) << x << "," << y;
    // The wide picture at its full size, red then blue, from its shrunk copy.
    EXPECT_EQ(f.at(205, 640 - 350), 0xffff0000u);
    EXPECT_EQ(f.at(345, 640 - 350), 0xffff0000u);
    EXPECT_EQ(f.at(355, 640 - 350), 0xff0000ffu);
    EXPECT_EQ(f.at(495, 640 - 350), 0xff0000ffu);
    EXPECT_EQ(f.at(505, 640 - 350), 0xff000000u);
    d.end();
    d.setBackend(nullptr);
}

// No context current: the renderer says so and draws nothing, and a host falls back.
TEST_F(GlesRender, WithoutAContextItSaysSoAndDrawsNothing)
{
    engine::GlesBackend gles(engine::GlesOptions{}, nullptr);
    EXPECT_FALSE(gles.attachContext());
    EXPECT_NE(gles.error().find("no OpenGL ES context"), std::string::npos) << gles.error();
    EXPECT_FALSE(gles.hasContext());
    gles.beginFrame();
    gles.drawSprite(engine::SpriteQuad());
    gles.endFrame();
    EXPECT_EQ(gles.lastFrame().drawCalls, 0);
}

}  // namespace
