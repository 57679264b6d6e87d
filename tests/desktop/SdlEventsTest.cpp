// SDL events into the game: the left mouse button as the touch in design coordinates at
// any window size, focus and minimise as background and foreground (which pause and
// resume the music through the application object), quit, and the F12 screenshot.
#include <SDL.h>
#include <SDL_mixer.h>

#include <dirent.h>
#include <vector>

#include "app/HostApi.h"
#include "engine/Audio.h"
#include "engine/Layer.h"
#include "tests/desktop/DesktopFixture.h"

using engine::HostEvent;
using engine::TouchPhase;

namespace {

// One touch as the listening layer received it, in design coordinates and not in window pixels.
struct Seen {
    TouchPhase phase;
    float x, y;
};

// Takes window pixels counted from the top left, as SDL delivers them. SDL_Event is a union, so
// type must match the member that is filled in; the rest stays zero.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state in the motion event stays zero even in the middle of a drag, so the backend has
// to know from the earlier button events whether a press is in progress.
SDL_Event mouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// Events go straight to the backend's processEvent, without SDL's queue. Each test calls open(),
// then listen() if it watches touches, then send(), and reads the outcome from the returned
// HostEvent and from seen.
class SdlEventsTest : public desktoptest::SdlFixture {
protected:
    // A layer that claims every touch and records what reaches it.
    void listen()
    {
        auto* layer = new engine::Layer();
        scene()->addChild(layer);
        // The callbacks capture the fixture and write into its seen, so they may run only while
        // the fixture lives.
        engine::TouchListener l;
        l.onTouchBegan = [this](const engine::Touch& t) {
            seen.push_back({TouchPhase::Began, t.location.x, t.location.y});
            return true;
        };
        l.onTouchMoved = [this](const engine::Touch& t) { seen.push_back({TouchPhase::Moved, t.location.x, t.location.y}); };
        l.onTouchEnded = [this](const engine::Touch& t) { seen.push_back({TouchPhase::Ended, t.location.x, t.location.y}); };
        l.onTouchCancelled = [this](const engine::Touch& t) {
            seen.push_back({TouchPhase::Cancelled, t.location.x, t.location.y});
        };
        engine::Director::getInstance().addTouchListener(layer, l);
    }

    HostEvent send(const SDL_Event& e) { return backend().processEvent(e); }

    // Touches in the order they arrived. It keeps growing until a test clears it.
    std::vector<Seen> seen;
};

TEST_F(SdlEventsTest, TheLeftButtonIsTheTouchInDesignCoordinatesAtAnyWindowSize)
{
    // Window pixels are top-left based; the design screen is 960 x 640 from the bottom left.
    const int sizes[][2] = {{960, 640}, {1920, 1280}, {1920, 640}, {480, 320}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        open(size[0], size[1]);
        listen();
        // Emptied for each size, so that the count of three below covers this window alone.
        seen.clear();
        // Each axis has its own scale, and the third size stretches only one of them. At 1920 x
        // 640 kx is 2 and ky is 1, so the design point (100, 600) is pressed at window pixel (200,
        // 40): 100 * 2 across and 640 - 600 down from the top.
        const float kx = size[0] / 960.0f, ky = size[1] / 640.0f;
        auto px = [&](float x) { return static_cast<int>(x * kx); };
        auto py = [&](float y) { return static_cast<int>((640 - y) * ky); };

        send(mouseMotion(px(50), py(50)));                                // no button: nothing
        send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, px(60), py(60)));  // other buttons: nothing
        send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, px(100), py(600)));
        send(mouseMotion(px(300), py(500)));
        send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, px(400), py(200)));
        send(mouseMotion(px(10), py(10)));                                // released: nothing

        const Seen expected[] = {
            {TouchPhase::Began, 100, 600}, {TouchPhase::Moved, 300, 500}, {TouchPhase::Ended, 400, 200}};
        ASSERT_EQ(seen.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(seen[i].phase, expected[i].phase) << i;
            // Whole window pixels cannot hit every design point exactly, so the tolerance is two
            // window pixels turned into design units: 4 at a width of 480, but 1 at 1920.
            EXPECT_NEAR(seen[i].x, expected[i].x, 2.0f / kx) << i;
            EXPECT_NEAR(seen[i].y, expected[i].y, 2.0f / ky) << i;
        }
    }
}

TEST_F(SdlEventsTest, FocusAndMinimiseAreBackgroundAndForegroundOnceEach)
{
    open();
    listen();
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    // A press in progress when the window goes away is cancelled, not left hanging.
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), HostEvent::EnterBackground);
    // The press and its cancellation. The count is asserted first because the next line reads the
    // second entry.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, TouchPhase::Cancelled);
    // The press was already cancelled, so its late release must not reach the game as an end.
    EXPECT_EQ(send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100)), HostEvent::None);
    EXPECT_EQ(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)), HostEvent::None);
    EXPECT_EQ(seen.size(), 2u) << "no touches while in the background";

    // Already in the background through the lost focus, so minimising must not report it a second
    // time.
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), HostEvent::None);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_RESTORED)), HostEvent::None) << "still without focus";
    // Returning takes both a restored window and the focus. The restore alone gave nothing above;
    // the focus completes the pair, and gaining it again changes nothing.
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), HostEvent::EnterForeground);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), HostEvent::None);

    // This time the focus is never lost, so minimising alone sends the game to the background and
    // restoring alone brings it back.
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), HostEvent::EnterBackground);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_RESTORED)), HostEvent::EnterForeground);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), HostEvent::Quit);
}

TEST_F(SdlEventsTest, BackgroundPausesTheMusicAndStopsFramesUntilTheWindowReturns)
{
    open(960, 640, desktoptest::packDir());
    ASSERT_TRUE(backend().audioAvailable()) << "the dummy audio driver always opens";
    engine::Audio::playBackgroundMusic("sound/bgm.mp3", true);
    ASSERT_TRUE(backend().missingAssets().empty()) << "the pack's music is found under another extension";
    // Mix_PlayingMusic stays 1 while music is paused, so the pause has to be read from
    // Mix_PausedMusic. The two together tell paused music from stopped music.
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_EQ(Mix_PausedMusic(), 0);

    // What the host does with the events, as its main loop does.
    auto deliver = [&](HostEvent e) {
        if (e == HostEvent::EnterBackground) game::background();
        if (e == HostEvent::EnterForeground) game::foreground();
    };
    // Taken before the window goes away. The main loop call in the background must leave this
    // count as it is, and the one after the return must add exactly one, with no catching up.
    const unsigned long frames = engine::Director::getInstance().getTotalFrames();
    deliver(send(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_EQ(Mix_PausedMusic(), 1);
    engine::Director::getInstance().mainLoop();
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), frames) << "no frames in the background";

    deliver(send(windowEvent(SDL_WINDOWEVENT_RESTORED)));
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    engine::Director::getInstance().mainLoop();
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), frames + 1);
}

TEST_F(SdlEventsTest, F12SavesTheNextFrameIntoTheWritableDirectory)
{
    // Half the design size, so that the picture's dimensions below show it was taken in window
    // pixels and not in design units.
    open(480, 320);
    EXPECT_EQ(send(key(SDLK_F12)), HostEvent::None);
    // The key only asks for the picture; drawing the next frame is what writes it.
    render();
    std::vector<std::string> shots;
    if (DIR* d = opendir(data_.path.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test.
            if (name.rfind("screenshot-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".png")
                shots.push_back(name);
        }
        closedir(d);
    }
    ASSERT_EQ(shots.size(), 1u);
    const engine::FramePixels png = desktoptest::readPng(data_.path + shots[0]);
    EXPECT_EQ(png.width, 480);
    EXPECT_EQ(png.height, 320);
    EXPECT_EQ(backend().failedScreenshots(), 0);
}

}  // namespace
