// A real window on an X server (Xvfb, started here): opened by the game's launch with the
// view's name at 960 x 640, drawn into, toggled full screen and closed; then the program
// itself run in a window for a moment. Skipped where Xvfb is not installed.
#include <SDL.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/HostApi.h"
#include "tests/desktop/DesktopFixture.h"

extern char** environ;

namespace {

std::string findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');) {
        const std::string file = d + "/" + name;
        if (access(file.c_str(), X_OK) == 0) return file;
    }
    return std::string();
}

// An Xvfb server on a display number it picks itself; DISPLAY points at it while it runs.
class VirtualDisplay {
public:
    bool start(const std::string& xvfb)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end first: it may be descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {xvfb.c_str(), "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                              nullptr};
        const int spawned = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            pid_ = -1;
            return false;
        }
        // The server writes its display number once it accepts clients.
        char buf[32] = {};
        size_t got = 0;
        while (got < sizeof buf - 1) {
            const ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - got);
            if (n <= 0 || buf[got + n - 1] == '\n') {
                if (n > 0) got += static_cast<size_t>(n);
                break;
            }
            got += static_cast<size_t>(n);
        }
        close(fds[0]);
        const int number = std::atoi(buf);
        if (got == 0) return false;
        const char* old = std::getenv("DISPLAY");
        if (old) oldDisplay_ = old;
        hadDisplay_ = old != nullptr;
        display_ = ":" + std::to_string(number);
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_, oldDisplay_;
    bool hadDisplay_ = false;
};

TEST(WindowSmoke, TheGameOpensItsWindowDrawsAndClosesIt)
{
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_TRUE(x.start(xvfb)) << "Xvfb did not start";
    // SDL's software renderer straight into the X window: Mesa's GL under the sanitizers is
    // slow and its allocations cannot be told apart from ours. The program run below inherits it.
    desktoptest::ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
    desktoptest::ScopedEnv framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
    ASSERT_FALSE(desktoptest::packManifest().empty()) << "no asset pack at " << desktoptest::packDir();

    desktoptest::TempDir data;
    {
        engine::SdlOptions o;
        o.assetRoot = desktoptest::packDir();
        o.writableDir = data.path;
        o.audio = false;
        engine::SdlBackend backend(o);
        ASSERT_TRUE(backend.ok()) << backend.error();
        game::launch(backend);
        ASSERT_NE(backend.window(), nullptr) << backend.error();
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        EXPECT_STREQ(SDL_GetWindowTitle(backend.window()), "xTradavoroPlus");
        int w = 0, h = 0;
        SDL_GetWindowSize(backend.window(), &w, &h);
        EXPECT_EQ(w, 960);
        EXPECT_EQ(h, 640);

        for (int i = 0; i < 3; ++i) game::frame();
        backend.captureNextFrame();
        game::frame();
        const engine::FramePixels& f = backend.capturedFrame();
        ASSERT_EQ(f.width, backend.outputWidth());
        int lit = 0;
        for (uint32_t c : f.argb) lit += (c & 0xffffff) != 0;
        EXPECT_GT(lit, f.width * f.height / 2) << "the logo fills the window";

        backend.toggleFullscreen();
        EXPECT_TRUE(backend.isFullscreen());
        backend.toggleFullscreen();
        EXPECT_FALSE(backend.isFullscreen());

        // Closing the window is a quit event, which the host's loop ends on.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        bool quitSeen = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) quitSeen |= backend.processEvent(e) == engine::HostEvent::Quit;
        EXPECT_TRUE(quitSeen);
        game::end();
    }

    // The program itself, paced at 60 frames per second in a window, with a screenshot: with
    // the software renderer, and with GL (Mesa on the X server), which must not fall back.
    for (const char* renderer : {"software", "gl"}) {
        SCOPED_TRACE(renderer);
        const std::string shot = data.path + renderer + ".png";
        // SDL unloads Mesa's driver when the program ends, and the leak checker then cannot name
        // (or suppress) what the driver keeps: no leak check for that run. The renderer's own
        // memory is checked in process by the GL renderer tests, where the driver stays loaded.
        const std::string env = std::string(renderer) == "gl" ? "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " : "";
        const std::string cmd = env + "'" + TRADAVORO_DESKTOP_BIN + "' --renderer " + renderer +
                                " --frames 30 --stage 1 --seed 2 --data '" + data.path + "' --screenshot '29:" + shot +
                                "' >/dev/null 2>'" + data.path + "err.txt'";
        const int status = std::system(cmd.c_str());
        std::ifstream errFile(data.path + "err.txt");
        std::stringstream err;
        err << errFile.rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();
        EXPECT_EQ(err.str().find("software renderer"), std::string::npos) << err.str();
        const engine::FramePixels png = desktoptest::readPng(shot);
        EXPECT_EQ(png.width, 960);
        EXPECT_EQ(png.height, 640);
        int lit = 0;
        for (uint32_t c : png.argb) lit += (c & 0xffffff) != 0;
        EXPECT_GT(lit, png.width * png.height / 2) << "the match fills the window";
    }
}

}  // namespace
