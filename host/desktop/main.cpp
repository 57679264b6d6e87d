// Desktop host: the game in an SDL2 window, or offscreen for scripted runs and screenshots.
// `tradavoro_desktop --help` lists the options.
//
// Frames are numbered from 0 (the first frame shows the logo scene). A direct start
// (--stage, --tutorial) asks for the match after frame 0, the way a menu tap would; scripted
// taps for frame F arrive just before frame F runs, and --screenshot F:FILE keeps frame F.
// --record writes every touch the game gets with the frame it arrived before, so a replay
// that gives the same touches before the same frames plays the same game. --speed runs
// several frame updates per shown frame; the game itself only ever counts frames.
#include <SDL.h>

#include <ftw.h>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "engine/Host.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopStore.h"
#include "host/desktop/Recording.h"
#include "host/desktop/SdlBackend.h"
#include "host/desktop/StateDump.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/SaveFile.h"
#include "persistence/SettingsFile.h"
#include "state/GameState.h"
#include "state/Random.h"

#ifdef TRADAVORO_COUNT_ALLOCS
#include "host/desktop/FrameAllocs.h"
#endif

#ifndef TRADAVORO_ASSET_DIR
#define TRADAVORO_ASSET_DIR "assets"
#endif

namespace {

constexpr double kFrameRate = 60;

// The allocation-counting build (tradavoro_desktop_allocs) counts each frame's heap
// allocations; in the game itself this is nothing.
struct CountedFrame {
#ifdef TRADAVORO_COUNT_ALLOCS
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    CountedFrame() { frameallocs::beginFrame(); }
    ~CountedFrame()
    {
        const engine::Director& d = engine::Director::getInstance();
        frameallocs::endFrame(d.getRunningScene() != scene || d.hasPendingScene());
    }
#endif
};

// A temporary directory, removed with its contents when the run ends.
struct ScratchDir {
    std::string path;  // ends with '/'; empty until made
    bool make()
    {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tradavoro-replay-XXXXXX";
        if (!mkdtemp(tmpl.data())) return false;
        path = tmpl + "/";
        return true;
    }
    ~ScratchDir()
    {
        if (path.empty()) return;
        nftw(path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 8,
             FTW_DEPTH | FTW_PHYS);
    }
};
// After a stall (a message box, a slow machine) at most this many frames run back to back.
constexpr int kMaxCatchUpFrames = 3;

bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The window title names the speed when the game runs faster than it is shown.
void showSpeedInTitle(engine::SdlBackend& backend, int speed)
{
    SDL_Window* w = backend.window();
    if (!w) return;
    SDL_SetWindowTitle(w, desktop::speedTitle(engine::Director::getInstance().getViewName(), speed).c_str());
}

void recordTouch(void* recorder, engine::TouchPhase phase, int, float x, float y)
{
    const long frame = static_cast<long>(engine::Director::getInstance().getTotalFrames());
    static_cast<desktop::Recorder*>(recorder)->touch(frame, phase, x, y);
}

class HostRun {
public:
    HostRun(const desktop::HostOptions& o, engine::SdlBackend& b, desktop::DesktopStore& store)
        : o_(o), backend_(b), store_(store), speed_(gameSpeed)
    {
    }

    // One game frame with its scripted input; false once the run should stop. Only a drawn
    // frame is shown (and can be kept as a screenshot).
    bool frame(bool draw = true)
    {
        [[maybe_unused]] CountedFrame counted;
        const long f = static_cast<long>(engine::Director::getInstance().getTotalFrames());
        const std::vector<desktop::ScriptedTap>& taps = replaying() ? o_.replay.taps : o_.taps;
        for (; nextTap_ < taps.size() && taps[nextTap_].frame <= f; ++nextTap_) {
            const desktop::ScriptedTap& t = taps[nextTap_];
            game::touch(t.phase, 0, t.x, t.y);
        }
        for (const desktop::Screenshot& s : o_.screenshots) {
            if (s.frame != f) continue;
            backend_.requestScreenshot(s.file);
            draw = true;
        }
        store_.tick(f);
        game::frame(draw);
        if (f == 0 && (o_.stage || o_.tutorial)) MenuScene::startMatch(o_.tutorial ? 1 : o_.stage, o_.tutorial);
        if (f == 0 && o_.continueMatch) MenuScene::continueMatch();
        return o_.frames < 0 || static_cast<long>(engine::Director::getInstance().getTotalFrames()) < o_.frames;
    }

    // One shown frame at the pace of play, each update with its scripted input.
    bool shownFrame()
    {
        // The game's pause panel may have changed the pace.
        if (gameSpeed != speed_ && isGameSpeed(gameSpeed)) {
            speed_ = gameSpeed;
            showSpeedInTitle(backend_, speed_);
        }
        return game::shownFrame(true, [](void* run, bool draw) { return static_cast<HostRun*>(run)->frame(draw); },
                                this);
    }

    bool replaying() const { return !o_.replayFile.empty(); }

    // Handles pending events; false on quit.
    bool pumpEvents()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F5) {
                speed_ = desktop::nextSpeed(speed_);
                showSpeedInTitle(backend_, speed_);
                // F5 is the pause panel's Speed button: the pace is kept for the next launch.
                gameSpeed = speed_;
                saveSettings();
            }
            // A replay is played by its record alone; the mouse must not add touches to it.
            const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION;
            if (replaying() && mouse) continue;
            switch (backend_.processEvent(e)) {
            case engine::HostEvent::Quit:
                return false;
            case engine::HostEvent::EnterBackground:
                game::background();
                break;
            case engine::HostEvent::EnterForeground:
                game::foreground();
                resync_ = true;
                break;
            case engine::HostEvent::None:
                break;
            }
        }
        return true;
    }

    // Offscreen: as fast as the frames go.
    void runUnpaced()
    {
        while (pumpEvents() && shownFrame()) {
        }
    }

    // Windowed: 60 frames per second against the performance counter.
    void runPaced()
    {
        engine::Director& director = engine::Director::getInstance();
        const double ticksPerFrame = SDL_GetPerformanceFrequency() / kFrameRate;
        double next = static_cast<double>(SDL_GetPerformanceCounter());
        for (;;) {
            if (!pumpEvents()) return;
            if (!director.isAnimating()) {
                // In the background: sleep until the window comes back.
                SDL_WaitEventTimeout(nullptr, 100);
                continue;
            }
            const double now = static_cast<double>(SDL_GetPerformanceCounter());
            if (resync_) {
                next = now;
                resync_ = false;
            }
            if (now < next) {
                const double ms = (next - now) * 1000.0 / SDL_GetPerformanceFrequency();
                if (ms >= 1.5) SDL_Delay(static_cast<Uint32>(ms - 0.5));
                continue;
            }
            int due = static_cast<int>((now - next) / ticksPerFrame) + 1;
            if (due > kMaxCatchUpFrames) {
                // Too far behind: drop the rest instead of racing through game time.
                due = kMaxCatchUpFrames;
                next = now - (due - 1) * ticksPerFrame;
            }
            for (int i = 0; i < due; ++i) {
                if (!shownFrame()) return;
            }
            next += due * ticksPerFrame;
        }
    }

private:
    const desktop::HostOptions& o_;
    engine::SdlBackend& backend_;
    desktop::DesktopStore& store_;
    size_t nextTap_ = 0;
    bool resync_ = false;
    int speed_ = 1;
};

// The demo store's screens: a real box in a window, a line on stdout offscreen (where every
// purchase is confirmed).
desktop::DesktopStore::Reply confirmPurchase(SDL_Window* window, int pack)
{
    using Reply = desktop::DesktopStore::Reply;
    const char* text = desktop::DesktopStore::confirmText(pack);
    if (!window) {
        std::printf("demo store: %s yes\n", text);
        return Reply::Buy;
    }
    // The box is modal: the game waits for the answer.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Buy"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, window, desktop::DesktopStore::kStoreTitle, text, 2, buttons, nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return Reply::Cancel;
    return chosen == 1 ? Reply::Buy : Reply::Cancel;
}

void showDemoAd(SDL_Window* window)
{
    if (!window || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, desktop::DesktopStore::kAdTitle,
                                            desktop::DesktopStore::kAdText, window) != 0)
        std::printf("demo store: rewarded ad playing\n");
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Decoded pictures of more than 128 KB live for a frame: mapped and unmapped, they give
    // their memory back. glibc would raise its threshold after the first ones and put them
    // in the heap, which then holds a few megabytes more by a second match.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    desktop::HostOptions o;
    std::string error;
    if (!desktop::parseCommandLine(argc, argv, o, error)) {
        std::fprintf(stderr, "tradavoro_desktop: %s\n%s", error.c_str(), desktop::usageText());
        return 2;
    }
    if (o.help) {
        std::fputs(desktop::usageText(), stdout);
        return 0;
    }
    const bool assetsGiven = !o.assetDir.empty();
    if (!assetsGiven) o.assetDir = TRADAVORO_ASSET_DIR;
    if (!isDirectory(o.assetDir)) {
        std::fprintf(stderr, "tradavoro_desktop: no asset pack at %s%s\n", o.assetDir.c_str(),
                     assetsGiven ? "" : " (build the `assets` target, or pass --assets DIR)");
        if (assetsGiven) return 2;
    }

    // A replay plays in a data directory of its own, holding the files the record started
    // from, so it neither depends on nor changes the player's profile.
    ScratchDir replayDir;
    if (!o.replayFile.empty()) {
        if (!replayDir.make()) {
            std::fprintf(stderr, "tradavoro_desktop: cannot make a directory for the replay: %s\n", std::strerror(errno));
            return 1;
        }
        const struct {
            bool present;
            const std::string& bytes;
            const char* name;
        } files[] = {{o.replay.hasProfile, o.replay.profile, kProfileFileName},
                     {o.replay.hasSave, o.replay.save, kSaveFileName}};
        for (const auto& f : files) {
            if (f.present && !desktop::writeDataFile(replayDir.path + f.name, f.bytes, error)) {
                std::fprintf(stderr, "tradavoro_desktop: %s\n", error.c_str());
                return 1;
            }
        }
        o.dataDir = replayDir.path;
        o.seed = o.replay.seed;
        o.stage = o.replay.stage;
        o.tutorial = o.replay.tutorial;
        o.continueMatch = o.replay.continued;
        o.demoStore = o.replay.demoStore;
    }

    engine::SdlOptions so;
    so.assetRoot = o.assetDir;
    so.writableDir = o.dataDir;
    so.windowWidth = o.windowWidth;
    so.windowHeight = o.windowHeight;
    so.fullscreen = o.fullscreen;
    so.offscreen = o.offscreen;
    // Offscreen nobody listens: no device and no audio thread to wait for at exit.
    so.audio = !o.offscreen || o.audio;
    // A window draws through GL unless told otherwise; offscreen the software renderer stays
    // the reference that screenshots are compared with.
    const bool gl = o.renderer == "gl" || (o.renderer.empty() && !o.offscreen);
    so.renderer = gl ? engine::SdlOptions::Renderer::Gl : engine::SdlOptions::Renderer::Software;
    so.partialRedraw = !o.drawEveryFrame;
    int status = 0;
    {
        engine::SdlBackend backend(so);
        if (!backend.ok()) {
            std::fprintf(stderr, "tradavoro_desktop: %s\n", backend.error().c_str());
            return 1;
        }
        // Bound ahead of the launch for the file checks below; the launch starts over from a
        // fresh director and binds it again.
        engine::Director& director = engine::Director::getInstance();
        director.setBackend(&backend);

        desktop::Recorder recorder;
        if (!o.recordFile.empty()) {
            // A record always has a seed: the one given, or the clock's, written down.
            if (o.seed < 0) o.seed = static_cast<long>(std::time(nullptr) & 0x7fffffff);
            desktop::RecordedGame start;
            start.seed = o.seed;
            start.stage = o.stage;
            start.tutorial = o.tutorial;
            start.continued = o.continueMatch;
            start.demoStore = o.demoStore;
            const std::string dir = backend.writablePath();
            if (!desktop::readDataFile(dir + kProfileFileName, start.hasProfile, start.profile, error) ||
                !desktop::readDataFile(dir + kSaveFileName, start.hasSave, start.save, error) ||
                !recorder.open(o.recordFile, start, error)) {
                std::fprintf(stderr, "tradavoro_desktop: %s\n", error.c_str());
                return 1;
            }
        }
        if (o.continueMatch && !MenuScene::findSavedMatch()) {
            std::fprintf(stderr, "tradavoro_desktop: no saved match to continue in %s\n", backend.writablePath().c_str());
            return 1;
        }

        // The window exists once the game has created its view.
        auto window = [&] { return o.offscreen ? nullptr : backend.window(); };
        desktop::DesktopStore store(
            o.demoStore, o.offscreen ? desktop::DesktopStore::Answers::Lockstep : desktop::DesktopStore::Answers::Thread,
            [window](int pack) { return confirmPurchase(window(), pack); },
            [window] { showDemoAd(window()); });
        engine::setHost(&store);

        game::launch(backend);
        if (!backend.hasView() || !backend.ok()) {
            std::fprintf(stderr, "tradavoro_desktop: %s\n", backend.error().c_str());
            game::end();
            engine::setHost(nullptr);
            return 1;
        }
        if (!o.recordFile.empty()) director.setTouchObserver(recordTouch, &recorder);
        if (o.seed >= 0) fixedSeed = o.seed;

        // The pace: --speed other than 1 for this run, else the one kept in the settings file
        // (the game loaded it at launch); the pause panel and F5 change the kept one.
        if (o.speed != 1) gameSpeed = o.speed;
        director.setSkipUnchangedFrames(!o.drawEveryFrame);
        HostRun run(o, backend, store);
        showSpeedInTitle(backend, gameSpeed);
        if (o.offscreen) run.runUnpaced();
        else run.runPaced();

        director.setTouchObserver(nullptr, nullptr);
#ifdef TRADAVORO_COUNT_ALLOCS
        frameallocs::report(stdout);
#endif
        if (!recorder.finish(static_cast<long>(director.getTotalFrames()), error)) {
            std::fprintf(stderr, "tradavoro_desktop: %s\n", error.c_str());
            status = 1;
        }

        if (!o.dumpStateFile.empty() && !desktop::writeStateJson(o.dumpStateFile, error)) {
            std::fprintf(stderr, "tradavoro_desktop: %s\n", error.c_str());
            status = 1;
        }
        for (const desktop::Screenshot& s : o.screenshots)
            if (static_cast<long>(director.getTotalFrames()) > s.frame) std::printf("screenshot: %s\n", s.file.c_str());
        if (backend.failedScreenshots()) status = 1;
        game::end();
        engine::setHost(nullptr);
    }
    return status;
}
