#include "host/desktop/CommandLine.h"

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
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

bool parseLong(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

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

bool parseSize(const std::string& s, int& w, int& h)
{
    const size_t x = s.find('x');
    long lw = 0, lh = 0;
    if (x == std::string::npos || !parseLong(s.substr(0, x), 1, 16384, lw) ||
        !parseLong(s.substr(x + 1), 1, 16384, lh))
        return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

const char* usageText()
{
    return "usage: tradavoro_desktop [options]\n"
           "  --stage N               start stage N (1..10) directly, as the menu does\n"
           "  --tutorial              start the tutorial match directly\n"
           "  --continue              continue the saved match directly, as the menu's Continue\n"
           "  --seed N                fix the random seed (N >= 0) so the run can be replayed\n"
           "  --fullscreen            open full screen (F11 toggles, F12 saves a screenshot)\n"
           "  --window WxH            window size in pixels (default 960x640)\n"
           "  --offscreen             no window: software rendering, silent audio\n"
           "  --frames N              stop after N frames (offscreen default 300)\n"
           "  --screenshot FRAME:FILE write frame FRAME (0 is the first) as PNG; repeatable\n"
           "  --taps FILE             replay touches, lines \"FRAME began|moved|ended X Y\"\n"
           "                          in design coordinates (960 x 640, origin bottom left)\n"
           "                          (also \"cancelled\"; lines starting with # are skipped)\n"
           "  --dump-state FILE       write the game records as JSON when the run ends\n"
           "  --record FILE           write the seed, the start, the profile and save files and\n"
           "                          every touch with its frame, as a tap script with a header\n"
           "  --replay FILE           play a recorded game back exactly, in a data directory of\n"
           "                          its own (runs to the recorded end; --frames stops sooner)\n"
           "  --speed 1|2|4           frame updates per shown frame (F5 in the window cycles)\n"
           "  --assets DIR            the asset pack (default: the one built with the game)\n"
           "  --demo-store            a local stand-in for the billing store and the ad network\n"
           "                          (prices \"demo\", a confirmation, then the store's answers);\n"
           "                          without it packs answer \"product information invalid\"\n"
           "                          and no rewarded ad is ever ready\n"
           "  --data DIR              where the profile and save files go\n"
           "                          (default $XDG_DATA_HOME/tradavoro or ~/.local/share/tradavoro)\n"
           "  --help                  this text\n";
}

bool parseTapWords(const std::vector<std::string>& w, const std::string& line, ScriptedTap& tap, std::string& error)
{
    if (w.size() != 4) {
        error = "expected \"FRAME began|moved|ended|cancelled X Y\", got \"" + shown(line) + "\"";
        return false;
    }
    if (!parseLong(w[0], 0, 1000000000L, tap.frame)) {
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
    static const char* const phases[] = {"began", "moved", "ended", "cancelled"};
    char line[96];
    // Nine significant digits bring every float back exactly.
    std::snprintf(line, sizeof line, "%ld %s %.9g %.9g", tap.frame, phases[static_cast<int>(tap.phase)],
                  static_cast<double>(tap.x), static_cast<double>(tap.y));
    return line;
}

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
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty() || w[0][0] == '#') continue;
        ScriptedTap tap;
        if (!parseTapWords(w, line, tap, error)) {
            error = "line " + std::to_string(lineNo) + ": " + error;
            return false;
        }
        taps.push_back(tap);
    }
    std::stable_sort(taps.begin(), taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.frame < b.frame; });
    return true;
}

bool readSmallTextFile(const std::string& file, const char* what, std::string& text, std::string& error)
{
    // A script is a small text file; a device or a huge file would only fill memory.
    constexpr long long kMaxScriptBytes = 16LL << 20;
    struct stat st;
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
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        auto flag = [&]() {
            if (!hasValue) return true;
            error = shown(arg) + " takes no value";
            return false;
        };
        auto need = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = shown(arg) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            if (!flag()) return false;
            o.help = true;
        } else if (arg == "--tutorial") {
            if (!flag()) return false;
            o.tutorial = true;
        } else if (arg == "--continue") {
            if (!flag()) return false;
            o.continueMatch = true;
        } else if (arg == "--offscreen") {
            if (!flag()) return false;
            o.offscreen = true;
        } else if (arg == "--demo-store") {
            if (!flag()) return false;
            o.demoStore = true;
        } else if (arg == "--fullscreen") {
            if (!flag()) return false;
            o.fullscreen = true;
        } else if (arg == "--stage") {
            if (!need()) return false;
            if (!parseLong(value, 1, 10, n)) {
                error = "--stage wants a stage number 1..10, got \"" + shown(value) + "\"";
                return false;
            }
            o.stage = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!need()) return false;
            if (!parseLong(value, 0, 2147483647L, o.seed)) {
                error = "--seed wants a number 0..2147483647, got \"" + shown(value) + "\"";
                return false;
            }
        } else if (arg == "--frames") {
            if (!need()) return false;
            if (!parseLong(value, 1, 1000000000L, o.frames)) {
                error = "--frames wants a positive number of frames, got \"" + shown(value) + "\"";
                return false;
            }
        } else if (arg == "--window") {
            if (!need()) return false;
            if (!parseSize(value, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT in pixels, got \"" + shown(value) + "\"";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!need()) return false;
            const size_t colon = value.find(':');
            Screenshot shot;
            if (colon == std::string::npos || !parseLong(value.substr(0, colon), 0, 1000000000L, shot.frame) ||
                colon + 1 >= value.size()) {
                error = "--screenshot wants FRAME:FILE, got \"" + shown(value) + "\"";
                return false;
            }
            shot.file = value.substr(colon + 1);
            o.screenshots.push_back(shot);
        } else if (arg == "--taps") {
            if (!need()) return false;
            if (value.empty()) {
                error = "--taps needs a file name";
                return false;
            }
            o.tapsFile = value;
        } else if (arg == "--dump-state") {
            if (!need()) return false;
            if (value.empty()) {
                error = "--dump-state needs a file name";
                return false;
            }
            o.dumpStateFile = value;
        } else if (arg == "--record") {
            if (!need()) return false;
            if (value.empty()) {
                error = "--record needs a file name";
                return false;
            }
            o.recordFile = value;
        } else if (arg == "--replay") {
            if (!need()) return false;
            if (value.empty()) {
                error = "--replay needs a file name";
                return false;
            }
            o.replayFile = value;
        } else if (arg == "--speed") {
            if (!need()) return false;
            if (value != "1" && value != "2" && value != "4") {
                error = "--speed wants 1, 2 or 4, got \"" + shown(value) + "\"";
                return false;
            }
            o.speed = value[0] - '0';
        } else if (arg == "--assets") {
            if (!need()) return false;
            o.assetDir = value;
        } else if (arg == "--data") {
            if (!need()) return false;
            o.dataDir = value;
        } else {
            error = "unknown option \"" + shown(argv[i]) + "\"";
            return false;
        }
    }
    if (o.help) return true;
    if ((o.stage != 0) + o.tutorial + o.continueMatch > 1) {
        error = "--stage, --tutorial and --continue exclude each other";
        return false;
    }
    if (!o.replayFile.empty()) {
        // The record says how the game starts and what it is given; nothing may change that.
        const char* clash = o.stage ? "--stage" : o.tutorial ? "--tutorial" : o.continueMatch ? "--continue"
                          : o.seed >= 0 ? "--seed"
                          : !o.tapsFile.empty() ? "--taps" : !o.recordFile.empty() ? "--record"
                          : !o.dataDir.empty() ? "--data" : o.demoStore ? "--demo-store" : nullptr;
        if (clash) {
            error = std::string("--replay and ") + clash + " exclude each other: the record holds the start";
            return false;
        }
        if (!loadRecord(o.replayFile, o.replay, error)) return false;
        if (o.frames < 0) o.frames = o.replay.framesToPlay();
    }
    if (o.offscreen && o.frames < 0) o.frames = kDefaultOffscreenFrames;
    for (const Screenshot& s : o.screenshots) {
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
