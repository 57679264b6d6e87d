/*
 * Turns the start and the touches of a game into a text record, and such a record back into a
 * RecordedGame. Reading goes line by line from parseRecord through readRecordLine, which enforces
 * the order (header lines, touches, end line) and passes each line to the reader for its kind.
 * Writing goes through Recorder: open() writes the header and first proves that the parser reads
 * it back unchanged, touch() appends a line each time, and finish() adds the end line and reports
 * any write that failed on the way. The data files' bytes travel as hex inside the header.
 */
#include "host/desktop/Recording.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Bytes are taken as unsigned so that values above 127 do not become negative indexes: 0xaf gives
// 10 and 15, written "af".
std::string toHex(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length is checked before anything is reserved, so an oversized word costs no memory. Each
// pair makes one byte: "4a" is 4 << 4 | 10 = 74. On a bad digit `bytes` keeps what was decoded up
// to there.
bool fromHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxRecordedFileBytes) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi << 4 | lo);
    }
    return true;
}

// Stricter than strtol alone: the first character must be a digit, so signs are refused, "12x"
// fails because `end` stops at the x, and an overflow shows in errno, which is cleared beforehand
// for that reason. `out` changes only on success.
bool parseNumber(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty() || !(s[0] >= '0' && s[0] <= '9')) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "none" or the hex bytes of a data file.
bool parseFileLine(const std::vector<std::string>& w, bool& present, std::string& bytes, std::string& error)
{
    if (w.size() != 3) {
        error = "expected \"# " + w[1] + " none\", \"# " + w[1] + " empty\" or \"# " + w[1] + " HEX\"";
        return false;
    }
    // Neither word can be mistaken for data, as both contain letters outside hex. "empty" still
    // counts as present, with no bytes.
    if (w[2] == "none" || w[2] == "empty") {
        present = w[2] == "empty";
        bytes.clear();
        return true;
    }
    if (!fromHex(w[2], bytes)) {
        error = "the " + w[1] + " bytes are not hex of at most 1 MB";
        return false;
    }
    present = true;
    return true;
}

}  // namespace

// Without an end line the run lasts just long enough to play the last touch: frames count from 0,
// so a touch in frame 41 needs 42 frames. A record with no touches plays one.
long RecordedGame::framesToPlay() const
{
    if (endFrame >= 0) return endFrame;
    return taps.empty() ? 1 : taps.back().frame + 1;
}

namespace {

// The header lines, each allowed once and only before the touches.
const struct {
    const char* word;
    // A missing required line makes parseRecord fail; a missing optional one leaves the field's
    // default.
    bool required;
} kHeaderLines[] = {{"seed", true}, {"start", true}, {"profile", true}, {"save", true}, {"store", false}};
constexpr int kHeaderWordCount = sizeof kHeaderLines / sizeof *kHeaderLines;

// Returns the word's index in kHeaderLines, which is also its slot in `seen`, or -1 for other
// lines. Needs at least one word in `w`; parseRecord skips blank lines before coming here.
int headerWord(const std::vector<std::string>& w)
{
    if (w[0] != "#" || w.size() < 2) return -1;
    for (int i = 0; i < kHeaderWordCount; ++i)
        if (w[1] == kHeaderLines[i].word) return i;
    return -1;
}

// Sets only the field its word names and counts on parseRecord having reset the others.
bool readStart(const std::vector<std::string>& w, RecordedGame& game)
{
    long stage = 0;
    if (w.size() == 3 && w[2] == "menu") game.stage = 0;
    else if (w.size() == 3 && w[2] == "tutorial") game.tutorial = true;
    else if (w.size() == 3 && w[2] == "continue") game.continued = true;
    else if (w.size() == 4 && w[2] == "stage" && parseNumber(w[3], 1, 10, stage)) game.stage = static_cast<int>(stage);
    else return false;
    return true;
}

// A "# WORD ..." line: a header line, the end line or a remark.
bool readMarkLine(const std::vector<std::string>& w, RecordedGame& game, std::string& why)
{
    if (w[1] == "seed") {
        if (w.size() == 3 && parseNumber(w[2], 0, 2147483647L, game.seed)) return true;
        why = "the seed must be a number 0..2147483647";
        return false;
    }
    if (w[1] == "start") {
        if (readStart(w, game)) return true;
        why = "expected \"# start menu\", \"# start tutorial\", \"# start continue\" or \"# start stage N\" (1..10)";
        return false;
    }
    if (w[1] == "store") {
        if (w.size() != 3 || (w[2] != "demo" && w[2] != "plain")) {
            why = "expected \"# store demo\" or \"# store plain\"";
            return false;
        }
        game.demoStore = w[2] == "demo";
        return true;
    }
    if (w[1] == "profile") return parseFileLine(w, game.hasProfile, game.profile, why);
    if (w[1] == "save") return parseFileLine(w, game.hasSave, game.save, why);
    if (w[1] == "end") {
        if (w.size() != 3 || !parseNumber(w[2], 1, 1000000001L, game.endFrame)) {
            why = "expected \"# end FRAMES\"";
            return false;
        }
        // The end is a count of frames, so the last touch must lie below it: a touch in frame 41
        // allows "# end 42" but not "# end 41".
        if (!game.taps.empty() && game.taps.back().frame >= game.endFrame) {
            why = "a touch comes after the recorded end";
            return false;
        }
    }
    // A valid end line arrives here as well. Unknown words are accepted, so a misspelt required
    // word is noticed only when parseRecord finds its line absent.
    return true;  // a remark
}

bool readTouchLine(const std::vector<std::string>& w, const std::string& line, RecordedGame& game, std::string& why)
{
    ScriptedTap tap;
    if (!parseTapWords(w, line, tap, why)) return false;
    // Several touches may share a frame; only going back is refused. framesToPlay and the end
    // line's check depend on this, as both look at the last touch alone.
    if (!game.taps.empty() && tap.frame < game.taps.back().frame) {
        why = "touches of a record come in frame order";
        return false;
    }
    game.taps.push_back(tap);
    return true;
}

// One line after the first; seen marks the header lines read so far.
bool readRecordLine(const std::vector<std::string>& w, const std::string& line, bool (&seen)[kHeaderWordCount],
                    RecordedGame& game, std::string& why)
{
    // Tested before the kind of line is known, so even a remark is refused after the end; blank
    // lines never get this far.
    if (game.endFrame >= 0) {
        why = "nothing may follow the end line";
        return false;
    }
    const int header = headerWord(w);
    if (header >= 0) {
        if (!game.taps.empty()) {
            why = "\"" + w[1] + "\" belongs to the header, before the touches";
            return false;
        }
        if (seen[header]) {
            why = "\"" + w[1] + "\" given twice";
            return false;
        }
        seen[header] = true;
    }
    // A lone "#" has no second word for readMarkLine to look at and falls to the next test, as
    // does "#word" written without a space.
    if (w[0] == "#" && w.size() >= 2) return readMarkLine(w, game, why);
    if (w[0][0] == '#') return true;  // a remark
    return readTouchLine(w, line, game, why);
}

}  // namespace

// Starts from a fresh RecordedGame, so nothing of an earlier one remains. On failure `game` holds
// whatever was read before the bad line.
bool parseRecord(const std::string& text, RecordedGame& game, std::string& error)
{
    game = RecordedGame();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool seen[kHeaderWordCount] = {};
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Files saved with CRLF line ends would otherwise fail the exact comparison of the first
        // line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) {
            if (line != kRecordHeader) return fail(std::string("not a recorded game (the first line is not \"") +
                                                   kRecordHeader + "\")");
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        std::string why;
        if (!readRecordLine(w, line, seen, game, why)) return fail(why);
    }
    if (lineNo == 0) return fail(std::string("empty file, not a recorded game"));
    // Checked after the last line because header lines may come in any order; the message has no
    // line number, as no single line is at fault.
    for (int i = 0; i < kHeaderWordCount; ++i) {
        if (!seen[i] && kHeaderLines[i].required) {
            error = std::string("the header has no \"# ") + kHeaderLines[i].word + "\" line";
            return false;
        }
    }
    return true;
}

bool loadRecord(const std::string& file, RecordedGame& game, std::string& error)
{
    std::string text;
    if (!readSmallTextFile(file, "record file", text, error)) return false;
    if (!parseRecord(text, game, error)) {
        error = shown(file) + ", " + error;
        return false;
    }
    return true;
}

// A file that does not exist is a valid answer, true with `present` false; any other failure of
// stat is an error, so an unreadable file is not recorded as absent.
bool readDataFile(const std::string& path, bool& present, std::string& bytes, std::string& error)
{
    present = false;
    bytes.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = "cannot read " + shown(path) + ": " + std::strerror(errno);
        return false;
    }
    // The same limit as in fromHex: a larger file would make a record that cannot be read back.
    if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > kMaxRecordedFileBytes) {
        error = shown(path) + " is not a regular file of at most 1 MB, so it cannot be recorded";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    // The test afterwards is on `in`, not `buf`: copying an empty file sets the fail bit of `buf`,
    // though an empty file is a valid result here.
    if (in) buf << in.rdbuf();
    if (!in) {
        error = "cannot read " + shown(path) + ": " + std::strerror(errno);
        return false;
    }
    bytes = buf.str();
    present = true;
    return true;
}

bool writeDataFile(const std::string& path, const std::string& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the last test, since buffered bytes may reach the disk only now and a full
    // disk would show only here.
    if (out) out.close();
    if (!out) {
        error = "cannot write " + shown(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// ---- Recorder ----------------------------------------------------------------

Recorder::~Recorder()
{
    // Reached with an open file when finish() was not called: the record then has no end line and
    // framesToPlay() goes by its last touch.
    if (file_) std::fclose(file_);
}

// "none", "empty" or the hex bytes: an empty file is still a file the game finds.
std::string fileWord(bool present, const std::string& bytes)
{
    if (!present) return "none";
    return bytes.empty() ? "empty" : toHex(bytes);
}

// Compares the header's fields only; touches and the end frame are not part of a start.
bool sameStart(const RecordedGame& a, const RecordedGame& b)
{
    return a.seed == b.seed && a.stage == b.stage && a.tutorial == b.tutorial && a.continued == b.continued &&
           a.demoStore == b.demoStore && a.hasProfile == b.hasProfile && a.profile == b.profile &&
           a.hasSave == b.hasSave && a.save == b.save;
}

bool Recorder::open(const std::string& file, const RecordedGame& start, std::string& error)
{
    std::string header = std::string(kRecordHeader) + "\n";
    header += "# seed " + std::to_string(start.seed) + "\n";
    // One start line is written even if several fields are set, tutorial before continue before
    // stage; the comparison below checks that the line carries the whole start.
    if (start.tutorial) header += "# start tutorial\n";
    else if (start.continued) header += "# start continue\n";
    else if (start.stage > 0) header += "# start stage " + std::to_string(start.stage) + "\n";
    else header += "# start menu\n";
    if (start.demoStore) header += "# store demo\n";
    header += "# profile " + fileWord(start.hasProfile, start.profile) + "\n";
    header += "# save " + fileWord(start.hasSave, start.save) + "\n";
    // A record that --replay would refuse, or read as another start, is not worth playing.
    RecordedGame back;
    std::string why;
    // Done before the file is opened, so a refused start neither creates a file nor empties an
    // existing one. The header alone parses, as touches and the end line are optional.
    if (!parseRecord(header, back, why) || !sameStart(back, start)) {
        error = "cannot record this game: its start does not read back from a record" +
                (why.empty() ? std::string() : " (" + why + ")");
        return false;
    }
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        error = "cannot write the record file " + shown(file) + ": " + std::strerror(errno);
        return false;
    }
    name_ = file;
    // A failed write does not stop the game: failed_ stays set and finish() reports it.
    if (std::fputs(header.c_str(), file_) < 0 || std::fflush(file_) != 0) failed_ = true;
    return true;
}

void Recorder::touch(long frame, engine::TouchPhase phase, float x, float y)
{
    // Does nothing before open() has succeeded or after finish().
    if (!file_) return;
    ScriptedTap tap;
    tap.frame = frame;
    tap.phase = phase;
    tap.x = x;
    tap.y = y;
    const std::string line = formatTap(tap) + "\n";
    // Flushed at once: a run that crashes still leaves every touch before the crash.
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) failed_ = true;
}

// True when there was nothing to record. The file is closed even after an earlier failure, and
// file_ is cleared so that the destructor does not close it again; fclose is checked because it
// writes out the end line still in the buffer.
bool Recorder::finish(long frames, std::string& error)
{
    if (!file_) return true;
    if (std::fprintf(file_, "# end %ld\n", frames) < 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) {
        error = "writing the record file " + shown(name_) + " failed";
        return false;
    }
    return true;
}

}  // namespace desktop
