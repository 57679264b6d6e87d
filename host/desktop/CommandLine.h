// Command line and tap script of the desktop host. Parsing never exits the process: a
// bad option or tap line comes back as a message the host prints before it stops.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace desktop {

// A touch replayed from a tap script, delivered just before frame `frame` runs.
struct ScriptedTap {
    long frame = 0;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    float x = 0;  // design coordinates, origin bottom left
    float y = 0;
};

// A recorded game (host/desktop/Recording.h has the file format).
struct RecordedGame {
    long seed = 0;
    int stage = 0;  // 1..10 started directly; 0 with tutorial false: from the logo
    bool tutorial = false;
    bool continued = false;  // the saved match continued directly
    bool demoStore = false;  // played with --demo-store (optional line "# store demo")
    bool hasProfile = false;
    std::string profile;  // raw bytes of the profile file
    bool hasSave = false;
    std::string save;  // raw bytes of the match save file
    std::vector<ScriptedTap> taps;
    long endFrame = -1;  // -1: no end line

    // Frames a playback runs: the recorded count, or up to the last touch when it is missing.
    long framesToPlay() const;
};

struct Screenshot {
    long frame = 0;
    std::string file;
};

struct HostOptions {
    bool help = false;
    int stage = 0;  // 1..10; 0: start at the logo as a player would
    bool tutorial = false;
    bool continueMatch = false;  // continue the saved match directly, as the menu's Continue does
    long seed = -1;
    bool offscreen = false;
    bool audio = false;  // offscreen: open an audio device all the same (a window always does)
    bool fullscreen = false;
    // "gl" or "software"; empty: GL in a window, the software renderer offscreen.
    std::string renderer;
    bool demoStore = false;
    int windowWidth = 960;
    int windowHeight = 640;
    long frames = -1;  // -1: until the window is closed
    std::vector<Screenshot> screenshots;
    std::string tapsFile;
    std::vector<ScriptedTap> taps;  // filled from tapsFile, ordered by frame
    std::string dumpStateFile;
    std::string recordFile;
    std::string replayFile;
    RecordedGame replay;  // filled from replayFile
    int speed = 1;        // frame updates per shown frame: 1, 2 or 4
    bool drawEveryFrame = false;  // no keeping the last picture when nothing changed
    std::string assetDir;
    std::string dataDir;  // empty: the user's data directory
};

// Frames an offscreen run makes when --frames is not given.
constexpr long kDefaultOffscreenFrames = 300;

const char* usageText();

// Fills options from argv (tap file included); false with a one-line reason on error.
bool parseCommandLine(int argc, const char* const* argv, HostOptions& options, std::string& error);

// Parses a tap script: lines "FRAME began|moved|ended|cancelled X Y"; blank lines and lines
// starting with '#' are skipped. false with "line N: ..." on the first bad line.
bool parseTapScript(const std::string& text, std::vector<ScriptedTap>& taps, std::string& error);
bool loadTapScript(const std::string& file, std::vector<ScriptedTap>& taps, std::string& error);
// One tap line without its line number: the words of the line, already split.
bool parseTapWords(const std::vector<std::string>& words, const std::string& line, ScriptedTap& tap,
                   std::string& error);
// The line parseTapScript reads back into the same tap (coordinates round-trip exactly).
std::string formatTap(const ScriptedTap& tap);
// The speed after `speed` when the player presses the speed key: 1, 2, 4, then 1 again.
int nextSpeed(int speed);
// The window title at a speed: the view's name, with the speed when it is not 1.
std::string speedTitle(const std::string& viewName, int speed);

// s with control characters and backslashes escaped, so an echoed argument stays one line.
std::string shown(const std::string& s);
// A text file of at most 16 MB into text; what names the file in messages is `what`.
bool readSmallTextFile(const std::string& file, const char* what, std::string& text, std::string& error);

}  // namespace desktop
