/*
 * Turns the command line into a checked HostOptions, and tap text into touches ordered by frame.
 * parseCommandLine declares the options, whose checks write straight into the caller's HostOptions
 * while cli::parse runs, then settles what depends on several options at once: clashes, the replay
 * record, the frame count, screenshots and, last, the tap file. The usage text is built from the
 * same declarations, so an option and its help line cannot drift apart. Failures travel up as
 * false plus a message, with outside text passed through shown.
 */
#include "host/desktop/CommandLine.h"

#include "host/cli/Cli.h"
#include "host/desktop/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <sys/stat.h>
#include <sstream>

namespace desktop {

// Text from the command line or a tap file as it goes into a one-line message: control
// characters (a newline above all) and the backslash come out escaped.
std::string shown(const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : s) {
        // The unsigned copy matters where char is signed: a UTF-8 byte such as 0xc3 would be
        // negative there, pass the test below 0x20 and index hex out of range. As it is, bytes
        // from 0x80 up go out unchanged.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // High half first, then low half: the escape byte 0x1b gives 1 and 11, so it is
            // written as \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

// The whole string must be one finite number. errno is cleared first because strtof sets it only
// on a range error such as 1e999; trailing text is caught by *end, and "inf" and "nan", which
// strtof accepts, by isfinite. out is untouched on failure.
bool parseFloat(const std::string& s, float& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Splits at the first x, so "960x640" gives 960 and 640, while "960x640x2" fails because "640x2"
// is no number. w and h are written only once both halves are good, so a refused size leaves the
// defaults whole.
bool parseSize(const std::string& s, int& w, int& h)
{
    const size_t x = s.find('x');
    long lw = 0, lh = 0;
    if (x == std::string::npos || !cli::parseLong(s.substr(0, x), 1, 16384, lw) ||
        !cli::parseLong(s.substr(x + 1), 1, 16384, lh))
        return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// The refusal of a value that is not what the option takes, with the value echoed.
cli::Complaint wants(const char* option, const char* what)
{
    // The two pointers are captured as they are, not copied into strings, so callers must pass
    // text that outlives the parser, as string literals do. A refused 11 for the stage reads:
    // --stage wants a stage number 1..10, got "11".
    return [option, what](const std::string& v) {
        return std::string(option) + " wants " + what + ", got \"" + shown(v) + "\"";
    };
}

cli::Check fileName(const char* option, std::string& file)
{
    // An empty value does get here: cli::parse turns "--taps=" into the option and an empty
    // string. It is refused because an empty file name in HostOptions means the option was not
    // given.
    return [option, &file](const std::string& v) {
        if (v.empty()) return std::string(option) + " needs a file name";
        file = v;
        return std::string();
    };
}

cli::Check anyText(std::string& out)
{
    // Takes an empty value too, which leaves the field as if the option were absent.
    return [&out](const std::string& v) {
        out = v;
        return std::string();
    };
}

// The usage text: each option's line in the order declared, continuation lines under the first.
std::string formatUsage(const CLI::App* app, const std::string&, CLI::AppFormatMode)
{
    constexpr size_t kColumn = 24;
    std::string out = "usage: " + app->get_name() + " [options]\n";
    for (const CLI::Option* opt : app->get_options()) {
        std::string head = "--" + opt->get_lnames().front();
        if (!opt->get_type_name().empty()) head += " " + opt->get_type_name();
        // Pads the head to 24 characters but keeps at least one space after a longer one.
        // "--screenshot FRAME:FILE" is 23 long, so it just fits with its single space.
        head.resize(std::max(head.size() + 1, kColumn), ' ');
        std::string text = opt->get_description();
        // Continuation lines are indented by 26, the two leading spaces plus the column. The step
        // of 27 jumps over the newline and the spaces just inserted, so the search goes on in the
        // original text.
        for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += kColumn + 3)
            text.insert(at + 1, kColumn + 2, ' ');
        out += "  " + head + text + "\n";
    }
    return out;
}

// Every option with its line of the usage text; values go into o as they are read.
void addOptions(CLI::App& app, HostOptions& o)
{
    // The checks added below keep references into o, so o must stay alive and in place for as long
    // as app may parse. The order of the calls is the order of the usage text.
    cli::setUp(app);
    app.formatter_fn(formatUsage);
    cli::addNumber(app, "--stage", 1, 10, o.stage, wants("--stage", "a stage number 1..10"),
                   "start stage N (1..10) directly, as the menu does")
        ->type_name("N");
    cli::addFlag(app, "--tutorial", o.tutorial, "start the tutorial match directly");
    cli::addFlag(app, "--continue", o.continueMatch, "continue the saved match directly, as the menu's Continue");
    cli::addNumber(app, "--seed", 0, 2147483647L, o.seed, wants("--seed", "a number 0..2147483647"),
                   "fix the random seed (N >= 0) so the run can be replayed")
        ->type_name("N");
    cli::addFlag(app, "--fullscreen", o.fullscreen, "open full screen (F11 toggles, F12 saves a screenshot)");
    cli::addValue(
        app, "--window",
        [&o](const std::string& v) {
            return parseSize(v, o.windowWidth, o.windowHeight) ? std::string()
                                                                : wants("--window", "WIDTHxHEIGHT in pixels")(v);
        },
        "window size in pixels (default 960x640)")
        ->type_name("WxH");
    cli::addFlag(app, "--offscreen", o.offscreen,
                 "no window: no audio device, the software renderer\n(with --renderer gl: EGL, no display needed)");
    cli::addFlag(app, "--audio", o.audio,
                 "offscreen: play the sounds all the same, through SDL's\n"
                 "silent dummy device unless SDL_AUDIODRIVER names one");
    cli::addValue(
        app, "--renderer",
        [&o](const std::string& v) {
            if (v != "gl" && v != "software") return wants("--renderer", "gl or software")(v);
            o.renderer = v;
            return std::string();
        },
        "gl: OpenGL ES (the default in a window, which falls back to\nsoftware when no GL context can be made); software: SDL's")
        ->type_name("gl|software");
    cli::addNumber(app, "--frames", 1, 1000000000L, o.frames, wants("--frames", "a positive number of frames"),
                   "stop after N frames (offscreen default 300)")
        ->type_name("N");
    cli::addValue(
        app, "--screenshot",
        [&o](const std::string& v) {
            Screenshot shot;
            if (!cli::parseFrameFile(v, 1000000000L, shot.frame, shot.file))
                return wants("--screenshot", "FRAME:FILE")(v);
            // Each use appends, so this option collects its values where the others overwrite
            // theirs. A badly formed value returns before this and adds nothing.
            o.screenshots.push_back(shot);
            return std::string();
        },
        "write frame FRAME (0 is the first) as PNG; repeatable")
        ->type_name("FRAME:FILE");
    cli::addValue(app, "--taps", fileName("--taps", o.tapsFile),
                  "replay touches, lines \"FRAME began|moved|ended X Y\"\n"
                  "in design coordinates (960 x 640, origin bottom left)\n"
                  "(also \"cancelled\"; lines starting with # are skipped)")
        ->type_name("FILE");
    cli::addValue(app, "--dump-state", fileName("--dump-state", o.dumpStateFile),
                  "write the game records as JSON when the run ends")
        ->type_name("FILE");
    cli::addValue(app, "--record", fileName("--record", o.recordFile),
                  "write the seed, the start, the profile and save files and\n"
                  "every touch with its frame, as a tap script with a header")
        ->type_name("FILE");
    cli::addValue(app, "--replay", fileName("--replay", o.replayFile),
                  "play a recorded game back exactly, in a data directory of\n"
                  "its own (runs to the recorded end; --frames stops sooner)")
        ->type_name("FILE");
    cli::addValue(
        app, "--speed",
        [&o](const std::string& v) {
            if (v != "1" && v != "2" && v != "4") return wants("--speed", "1, 2 or 4")(v);
            // The check above leaves only one-character digits, so subtracting '0' gives exactly
            // 1, 2 or 4.
            o.speed = v[0] - '0';
            return std::string();
        },
        "frame updates per shown frame (F5 in the window cycles)")
        ->type_name("1|2|4");
    cli::addFlag(app, "--draw-every-frame", o.drawEveryFrame,
                 "draw every frame whole, also where nothing changed (by\n"
                 "default the last picture stays where nothing changed)");
    cli::addValue(app, "--assets", anyText(o.assetDir), "the asset pack (default: the one built with the game)")
        ->type_name("DIR");
    cli::addFlag(app, "--demo-store", o.demoStore,
                 "a local stand-in for the billing store and the ad network\n"
                 "(prices \"demo\", a confirmation, then the store's answers);\n"
                 "without it packs answer \"product information invalid\"\n"
                 "and no rewarded ad is ever ready");
    cli::addValue(app, "--data", anyText(o.dataDir),
                  "where the profile and save files go\n"
                  "(default $XDG_DATA_HOME/tradavoro or ~/.local/share/tradavoro)")
        ->type_name("DIR");
    cli::addFlag(app, "-h,--help", o.help, "this text");
}

std::string refusalText(const cli::Refusal& r)
{
    // Only BadValue leaves the switch; its reason is already a full message, and escaping it again
    // would double its backslashes.
    switch (r.kind) {
    case cli::Refusal::UnknownOption: return "unknown option \"" + shown(r.what) + "\"";
    case cli::Refusal::MissingValue: return shown(r.what) + " needs a value";
    case cli::Refusal::FlagWithValue: return shown(r.what) + " takes no value";
    case cli::Refusal::BadValue: break;
    }
    return r.reason;  // the option's check echoes the value escaped
}

// The options that exclude each other, or that a replay's record already fixes.
bool refuseClashes(const HostOptions& o, std::string& error)
{
    // Counts the ways to start that were asked for: stage 3 with the tutorial gives 1 + 1 = 2 and
    // is refused. Stage 0 means none was chosen.
    if ((o.stage != 0) + o.tutorial + o.continueMatch > 1) {
        error = "--stage, --tutorial and --continue exclude each other";
        return false;
    }
    if (o.replayFile.empty()) return true;
    // The record says how the game starts and what it is given; nothing may change that.
    const char* clash = o.stage ? "--stage" : o.tutorial ? "--tutorial" : o.continueMatch ? "--continue"
                      : o.seed >= 0 ? "--seed"
                      : !o.tapsFile.empty() ? "--taps" : !o.recordFile.empty() ? "--record"
                      : !o.dataDir.empty() ? "--data" : o.demoStore ? "--demo-store" : nullptr;
    if (clash) {
        error = std::string("--replay and ") + clash + " exclude each other: the record holds the start";
        return false;
    }
    return true;
}

}  // namespace

const char* usageText()
{
    // Built on the first call and kept for the life of the process, so the returned pointer stays
    // valid. The options are bound to a throwaway HostOptions that is never filled, because help
    // only reads the declarations.
    static const std::string text = [] {
        HostOptions unused;
        CLI::App app{"", "tradavoro_desktop"};
        addOptions(app, unused);
        return app.help();
    }();
    return text.c_str();
}

// Fields are written as they are read, so after a false return tap may be half filled and must not
// be used. The unsplit line serves only for the message about a wrong word count.
bool parseTapWords(const std::vector<std::string>& w, const std::string& line, ScriptedTap& tap, std::string& error)
{
    if (w.size() != 4) {
        error = "expected \"FRAME began|moved|ended|cancelled X Y\", got \"" + shown(line) + "\"";
        return false;
    }
    if (!cli::parseLong(w[0], 0, 1000000000L, tap.frame)) {
        error = "bad frame number \"" + shown(w[0]) + "\"";
        return false;
    }
    if (w[1] == "began") tap.phase = engine::TouchPhase::Began;
    else if (w[1] == "moved") tap.phase = engine::TouchPhase::Moved;
    else if (w[1] == "ended") tap.phase = engine::TouchPhase::Ended;
    else if (w[1] == "cancelled") tap.phase = engine::TouchPhase::Cancelled;
    else {
        error = "unknown touch phase \"" + shown(w[1]) + "\" (began, moved, ended or cancelled)";
        return false;
    }
    if (!parseFloat(w[2], tap.x) || !parseFloat(w[3], tap.y)) {
        error = "bad coordinates \"" + shown(w[2]) + " " + shown(w[3]) + "\"";
        return false;
    }
    return true;
}

std::string formatTap(const ScriptedTap& tap)
{
    // Indexed by the value of the phase, so the order must match engine::TouchPhase: 0 began, 1
    // moved, 2 ended, 3 cancelled. A phase added there needs its word here and in parseTapWords.
    static const char* const phases[] = {"began", "moved", "ended", "cancelled"};
    char line[96];
    // Nine significant digits bring every float back exactly.
    std::snprintf(line, sizeof line, "%ld %s %.9g %.9g", tap.frame, phases[static_cast<int>(tap.phase)],
                  static_cast<double>(tap.x), static_cast<double>(tap.y));
    return line;
}

// Any value other than 1 or 2 leads to 1, so the cycle recovers even from a speed it does not
// know.
int nextSpeed(int speed) { return speed == 1 ? 2 : speed == 2 ? 4 : 1; }

std::string speedTitle(const std::string& viewName, int speed)
{
    return speed == 1 ? viewName : viewName + "  (speed x" + std::to_string(speed) + ")";
}

bool parseTapScript(const std::string& text, std::vector<ScriptedTap>& taps, std::string& error)
{
    taps.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines as well, so the number in a message matches what an
        // editor shows.
        ++lineNo;
        // getline leaves the carriage return of a CRLF file on the line; without this it would
        // show up as \r when the line is echoed.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        // The test is on the first word, so a # after leading spaces also marks a comment.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptedTap tap;
        if (!parseTapWords(w, line, tap, error)) {
            error = "line " + std::to_string(lineNo) + ": " + error;
            return false;
        }
        taps.push_back(tap);
    }
    // The sort must be stable: touches of the same frame keep their order in the text, so a began
    // and an ended both on frame 30 are not swapped.
    std::stable_sort(taps.begin(), taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.frame < b.frame; });
    return true;
}

bool readSmallTextFile(const std::string& file, const char* what, std::string& text, std::string& error)
{
    // A script is a small text file; a device or a huge file would only fill memory.
    constexpr long long kMaxScriptBytes = 16LL << 20;
    struct stat st;
    // The kind of file is checked before it is opened, since opening a pipe could block and
    // reading a device might never end. The limit is 16777216 bytes, and a file of exactly that
    // size is still taken.
    if (::stat(file.c_str(), &st) != 0) {
        error = std::string("cannot read the ") + what + " " + shown(file) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxScriptBytes) {
        error = std::string("the ") + what + " " + shown(file) + " is not a regular file of at most 16 MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot read the ") + what + " " + shown(file) + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream buf;
    // An empty file makes this insertion set the fail bit on buf, which is deliberately not
    // tested: text becomes empty and the call succeeds.
    buf << in.rdbuf();
    text = buf.str();
    return true;
}

bool loadTapScript(const std::string& file, std::vector<ScriptedTap>& taps, std::string& error)
{
    std::string text;
    if (!readSmallTextFile(file, "tap file", text, error)) return false;
    if (!parseTapScript(text, taps, error)) {
        error = shown(file) + ", " + error;
        return false;
    }
    return true;
}

bool parseCommandLine(int argc, const char* const* argv, HostOptions& o, std::string& error)
{
    o = HostOptions();
    CLI::App app{"", "tradavoro_desktop"};
    addOptions(app, o);
    cli::Refusal refusal;
    if (!cli::parse(app, argc, argv, refusal)) {
        error = refusalText(refusal);
        return false;
    }
    // Help wins over clashes and unreadable files, but not over a fault in the arguments
    // themselves, which has already returned above.
    if (o.help) return true;
    if (!refuseClashes(o, error)) return false;
    if (!o.replayFile.empty()) {
        if (!loadRecord(o.replayFile, o.replay, error)) return false;
        // Must come before the offscreen default: an offscreen replay then runs to its recorded
        // end instead of stopping at 300 frames. A frame count given by the user is kept in both
        // cases.
        if (o.frames < 0) o.frames = o.replay.framesToPlay();
    }
    if (o.offscreen && o.frames < 0) o.frames = kDefaultOffscreenFrames;
    for (const Screenshot& s : o.screenshots) {
        // Frames count from 0, so with 100 frames the last one is 99 and a screenshot of frame 100
        // is refused. A count still negative here means a window without a limit, where no frame
        // can be ruled out.
        if (o.frames >= 0 && s.frame >= o.frames) {
            error = "--screenshot frame " + std::to_string(s.frame) + " is never reached with --frames " +
                    std::to_string(o.frames) + " (frames count from 0)";
            return false;
        }
    }
    if (!o.tapsFile.empty() && !loadTapScript(o.tapsFile, o.taps, error)) return false;
    return true;
}

}  // namespace desktop
