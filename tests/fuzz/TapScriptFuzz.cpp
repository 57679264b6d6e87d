// The tap-script parser on any text: an accepted script gives taps in frame order with
// finite design coordinates, written out again it parses to the same taps; a refused one
// says why on one line.
#include <cinttypes>

#include "FuzzSupport.h"
#include "host/desktop/CommandLine.h"

namespace {

// An empty message fails as well as one with a control byte. The c >= 0 test lets bytes from 0x80
// up pass where char is signed, so UTF-8 text is accepted.
bool oneLine(const std::string& s)
{
    for (const char c : s)
        if ((c >= 0 && c < 0x20) || c == 0x7f) return false;
    return !s.empty();
}

// These words go back into parseTapScript, so they must be ones it reads. Ended takes the default
// branch; the phase check before the call keeps unknown values from being written as "ended".
const char* phaseName(engine::TouchPhase p)
{
    switch (p) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    case engine::TouchPhase::Cancelled: return "cancelled";
    default: return "ended";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input has no terminating NUL, so its length is passed; NUL bytes inside it stay in the
    // text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<desktop::ScriptedTap> taps;
    std::string error;
    if (!desktop::parseTapScript(text, taps, error)) {
        fuzz::check(oneLine(error), "a refused script gives no one-line reason");
        return 0;
    }
    std::string again;
    for (size_t i = 0; i < taps.size(); ++i) {
        const desktop::ScriptedTap& t = taps[i];
        fuzz::check(t.frame >= 0 && t.frame <= 1000000000L, "frame out of range");
        fuzz::check(std::isfinite(t.x) && std::isfinite(t.y), "coordinates not finite");
        fuzz::check(t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
                        t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled,
                    "unknown phase");
        // Several taps may share a frame; only a step backwards fails.
        fuzz::check(i == 0 || taps[i - 1].frame <= t.frame, "taps out of frame order");
        char line[96];
        // Nine significant digits bring a float back exactly, which the == comparisons below rely
        // on. The frame check above limits that number to ten digits, so the line fits the buffer.
        std::snprintf(line, sizeof line, "%ld %s %.9g %.9g\n", t.frame, phaseName(t.phase), t.x, t.y);
        again += line;
    }
    std::vector<desktop::ScriptedTap> reparsed;
    fuzz::check(desktop::parseTapScript(again, reparsed, error), "a written script does not parse");
    // Must come before the loop, which indexes both lists by the size of the first.
    fuzz::check(reparsed.size() == taps.size(), "a written script gives other taps");
    for (size_t i = 0; i < taps.size(); ++i)
        fuzz::check(reparsed[i].frame == taps[i].frame && reparsed[i].phase == taps[i].phase &&
                        reparsed[i].x == taps[i].x && reparsed[i].y == taps[i].y,
                    "a written script gives other taps");
    return 0;
}
