// Recorded games: the record file read back as written or refused with the line at fault,
// the options around it, and whole runs of the program recorded and played back to
// byte-equal records, at any speed, including the game kept in the repository.
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/desktop/CommandLine.h"
#include "host/desktop/Recording.h"
#include "tests/desktop/DesktopFixture.h"

using desktop::HostOptions;
using desktop::RecordedGame;
using engine::TouchPhase;

namespace {

// Reads in binary so that profiles, saves and dumps compare byte for byte. A file that cannot be
// opened comes back as an empty string, not as an error, so a test that needs the file to exist
// has to check that separately.
std::string readText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// following run() starts the program that reads them. The directory must exist already, because
// ofstream does not create one.
void writeText(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Takes args by value because it puts the program name in front, where argv[0] belongs. The vector
// holds bare pointers, so strings such as rec.c_str() must live until the call returns.
bool parse(std::vector<const char*> args, HostOptions& o, std::string& error)
{
    args.insert(args.begin(), "tradavoro_desktop");
    return desktop::parseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

// Runs the desktop program; returns its exit status, with its output in out and err.
int run(const std::string& args, const std::string& dir, std::string& out, std::string& err)
{
    // XDG_DATA_HOME points into the temporary directory, so that a run without --data does not
    // work on the real user's data. The pieces are joined without a separator, so dir must end in
    // a slash; the single quotes keep a path with spaces in one piece.
    const std::string cmd = "XDG_DATA_HOME='" + dir + "xdg' '" + TRADAVORO_DESKTOP_BIN + "' " + args + " >'" + dir +
                            "out.txt' 2>'" + dir + "err.txt'";
    const int status = std::system(cmd.c_str());
    out = readText(dir + "out.txt");
    err = readText(dir + "err.txt");
    // system() returns a wait status, not the exit code, so the code has to be unpacked: a program
    // that exits with 2 gives 2 here. Death by a signal becomes 128 plus its number, as shells
    // report it, so signal 11 gives 139 and cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

const std::string kHeader = std::string(desktop::kRecordHeader) + "\n# seed 7\n# start stage 3\n# profile none\n# save none\n";

// A 282-byte profile of our own: 777 jewels, level 5, three stages open, sound on, music off.
std::string sampleProfile()
{
    // Every byte that is not set below stays zero, and the size is fixed here, so the writes must
    // stay within offsets 0 to 281.
    std::string p(282, '\0');
    auto putInt = [&](size_t at, int v) {
        // Writes the integer low byte first, whatever the byte order of the machine: 777 is 0x309,
        // so putInt(34, 777) stores 09 03 00 00 at offsets 34 to 37. The cast to unsigned keeps
        // the shift well defined for a negative value too.
        for (int i = 0; i < 4; ++i) p[at + i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xff);
    };
    p[0] = 1;
    putInt(34, 777);
    putInt(54, 2), putInt(58, 1), putInt(62, 1);
    putInt(70, 5);
    putInt(78, 3);
    putInt(82, 1), putInt(86, 1);
    return p;
}

}  // namespace

TEST(RecordFile, IsReadBackAsWritten)
{
    desktoptest::TempDir dir;
    RecordedGame start;
    // The largest seed a record may hold; one more is refused in the table of bad records below.
    start.seed = 2147483647;
    start.tutorial = true;
    start.hasProfile = true;
    // The length is given because the first byte is zero: built from the bare literal, the string
    // would be empty. The zero and the 0xff byte show that the profile survives as raw bytes, not
    // as text.
    start.profile = std::string("\x00\xff\x10z", 4);
    {
        // The recorder lives only in this block, so it is gone before the record is read back.
        desktop::Recorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(dir.path + "game.rec", start, error)) << error;
        // Neither 0.1f nor 639.99f, nor the third used next, has a short exact decimal form, so a
        // record written with too few digits would fail the exact comparisons below.
        rec.touch(3, TouchPhase::Began, 0.1f, 639.99f);
        rec.touch(3, TouchPhase::Moved, 1.0f / 3, 2);
        rec.touch(9, TouchPhase::Cancelled, 0, 0);
        // The end is set well past the last touch at frame 9. Reading back 12 therefore proves
        // that the end line was used, since the touches alone would give 10 frames.
        ASSERT_TRUE(rec.finish(12, error)) << error;
    }
    RecordedGame back;
    std::string error;
    ASSERT_TRUE(desktop::loadRecord(dir.path + "game.rec", back, error)) << error;
    EXPECT_EQ(back.seed, 2147483647);
    EXPECT_TRUE(back.tutorial);
    EXPECT_EQ(back.stage, 0);
    EXPECT_TRUE(back.hasProfile);
    EXPECT_EQ(back.profile, start.profile);
    EXPECT_FALSE(back.hasSave);
    EXPECT_EQ(back.endFrame, 12);
    ASSERT_EQ(back.taps.size(), 3u);
    EXPECT_EQ(back.taps[1].frame, 3);
    EXPECT_EQ(back.taps[1].phase, TouchPhase::Moved);
    EXPECT_EQ(back.taps[1].x, 1.0f / 3) << "coordinates come back to the bit";
    EXPECT_EQ(back.taps[0].y, 639.99f);
    EXPECT_EQ(back.taps[2].phase, TouchPhase::Cancelled);

    // A recording cut short plays up to its last touch; the record stays a tap script.
    ASSERT_TRUE(desktop::parseRecord(kHeader + "40 began 1 2\n41 ended 1 2\n", back, error)) << error;
    EXPECT_EQ(back.stage, 3);
    // Without an end line the length comes from the last touch: frames count from 0, so a touch at
    // frame 41 needs 42 frames to be played.
    EXPECT_EQ(back.framesToPlay(), 42);
    std::vector<desktop::ScriptedTap> taps;
    // The tap script reader gets the same text, header and end line included, and has to pass over
    // the lines that start with # to arrive at the three touches.
    ASSERT_TRUE(desktop::parseTapScript(readText(dir.path + "game.rec"), taps, error)) << error;
    EXPECT_EQ(taps.size(), 3u);
}

// An empty data file is a file all the same: the recorder writes it so the reader reads it
// back, and a start the reader could not read back is refused before anything is written.
TEST(RecordFile, AnEmptyDataFileIsRecordedAndAnUnreadableStartIsRefused)
{
    desktoptest::TempDir dir;
    RecordedGame start;
    start.seed = 5;
    start.stage = 2;
    start.hasProfile = true;
    start.hasSave = true;  // an empty save file in the data directory
    start.profile = std::string("\x01", 1);
    std::string error;
    {
        desktop::Recorder rec;
        ASSERT_TRUE(rec.open(dir.path + "game.rec", start, error)) << error;
        ASSERT_TRUE(rec.finish(30, error)) << error;
    }
    RecordedGame back;
    ASSERT_TRUE(desktop::loadRecord(dir.path + "game.rec", back, error)) << error;
    // The flag has to carry the difference between an empty save and no save at all, because the
    // bytes are an empty string in both cases.
    EXPECT_TRUE(back.hasSave);
    EXPECT_EQ(back.save, "");
    EXPECT_TRUE(back.hasProfile);
    EXPECT_EQ(back.profile, start.profile);

    start.stage = 11;  // no such stage: the reader would refuse the record
    desktop::Recorder rec;
    // The other fields are still those of the start accepted above, so the refusal comes from the
    // stage alone. The file name is a new one, which lets the last check tell that nothing was
    // created.
    EXPECT_FALSE(rec.open(dir.path + "bad.rec", start, error));
    EXPECT_NE(error.find("cannot record"), std::string::npos) << error;
    EXPECT_FALSE(std::ifstream(dir.path + "bad.rec").good()) << "nothing is written";
}

TEST(RecordFile, ThatIsNotOneIsRefusedWithTheLine)
{
    // Each message is matched as a part of the error. Several texts break off right after the bad
    // line, so a fault in a line must be reported before missing header lines are. "# save 012"
    // fails because three hex digits do not make whole bytes. "# end 6" after a touch at frame 6
    // fails because six frames are 0 to 5, so that touch would never be played.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "empty file"},
        {"# tradavoro record 2\n# seed 1\n", "line 1: not a recorded game"},
        {"10 began 1 2\n", "line 1: not a recorded game"},
        {std::string(desktop::kRecordHeader) + "\n# seed 1\n# start menu\n# profile none\n", "no \"# save\" line"},
        {std::string(desktop::kRecordHeader) + "\n# start menu\n# profile none\n# save none\n", "no \"# seed\" line"},
        {std::string(desktop::kRecordHeader) + "\n# seed 2147483648\n", "line 2: the seed must be a number"},
        {std::string(desktop::kRecordHeader) + "\n# seed -1\n", "line 2: the seed must be a number"},
        {std::string(desktop::kRecordHeader) + "\n# seed 1\n# seed 2\n", "line 3: \"seed\" given twice"},
        {std::string(desktop::kRecordHeader) + "\n# start stage 11\n", "line 2: expected \"# start menu\""},
        {std::string(desktop::kRecordHeader) + "\n# profile 0g\n", "line 2: the profile bytes are not hex"},
        {std::string(desktop::kRecordHeader) + "\n# save 012\n", "line 2: the save bytes are not hex"},
        {kHeader + "5 began 1 2\n# seed 3\n", "line 7: \"seed\" belongs to the header"},
        {kHeader + "5 lifted 1 2\n", "line 6: unknown touch phase"},
        {kHeader + "5 began 1\n", "line 6: expected"},
        {kHeader + "6 began 1 2\n5 ended 1 2\n", "line 7: touches of a record come in frame order"},
        {kHeader + "6 began 1 2\n# end 6\n", "line 7: a touch comes after the recorded end"},
        {kHeader + "# end 9\n7 began 1 2\n", "line 7: nothing may follow the end line"},
        {kHeader + "# end nine\n", "line 6: expected \"# end FRAMES\""},
    };
    for (const auto& c : cases) {
        // A new game and a new error for each case, so a message left over from the case before
        // cannot satisfy the check.
        RecordedGame g;
        std::string error;
        EXPECT_FALSE(desktop::parseRecord(c.text, g, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "-> " << error;
    }
}

TEST(CommandLine, ReplayTakesItsStartFromTheRecordAndSpeedIsOneTwoOrFour)
{
    desktoptest::TempDir dir;
    writeText(dir.path + "game.rec", kHeader + "5 began 1 2\n# end 400\n");
    const std::string rec = dir.path + "game.rec";
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--replay", rec.c_str(), "--offscreen", "--speed", "4"}, o, error)) << error;
    EXPECT_EQ(o.frames, 400) << "a replay runs to the recorded end";
    EXPECT_EQ(o.replay.stage, 3);
    EXPECT_EQ(o.speed, 4);
    // An explicit --frames wins over the recorded end of 400.
    ASSERT_TRUE(parse({"--replay", rec.c_str(), "--frames", "50"}, o, error)) << error;
    EXPECT_EQ(o.frames, 50);
    ASSERT_TRUE(parse({"--record", "out.rec", "--stage", "2"}, o, error)) << error;
    EXPECT_EQ(o.recordFile, "out.rec");
    // The same options object held speed 4 after the first parse, so the 1 here also shows that a
    // later parse does not inherit earlier values.
    EXPECT_EQ(o.speed, 1);

    // F5 in the window cycles the speed; the title shows it when it is not 1.
    EXPECT_EQ(desktop::nextSpeed(1), 2);
    EXPECT_EQ(desktop::nextSpeed(2), 4);
    EXPECT_EQ(desktop::nextSpeed(4), 1);
    EXPECT_EQ(desktop::speedTitle("xTradavoroPlus", 1), "xTradavoroPlus");
    EXPECT_EQ(desktop::speedTitle("xTradavoroPlus", 4), "xTradavoroPlus  (speed x4)");

    // A record already fixes the seed, the start, the touches and the data files, so an option
    // that would set one of them again is refused beside --replay. The screenshot case sits on the
    // boundary: a replay of 400 frames ends with frame 399, so frame 400 is never reached.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--speed", "3"}, "--speed wants 1, 2 or 4"},
        {{"--speed", "0"}, "--speed wants 1, 2 or 4"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--replay="}, "--replay needs a file name"},
        {{"--replay", rec.c_str(), "--stage", "2"}, "--replay and --stage exclude each other"},
        {{"--replay", rec.c_str(), "--tutorial"}, "--replay and --tutorial"},
        {{"--replay", rec.c_str(), "--seed", "1"}, "--replay and --seed"},
        {{"--replay", rec.c_str(), "--taps", rec.c_str()}, "--replay and --taps"},
        {{"--replay", rec.c_str(), "--record", "x.rec"}, "--replay and --record"},
        {{"--replay", rec.c_str(), "--data", "/d"}, "--replay and --data"},
        {{"--replay", "/nonexistent/game.rec"}, "cannot read the record file"},
        {{"--replay", rec.c_str(), "--screenshot", "400:a.png"}, "never reached"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const char* a : c.args) joined += std::string(a) + " ";
        EXPECT_FALSE(parse(c.args, o, error)) << joined;
        EXPECT_NE(error.find(c.says), std::string::npos) << joined << "-> " << error;
    }
}

TEST(DesktopProgram, ARecordedGamePlaysBackToByteEqualRecordsAtAnySpeed)
{
    desktoptest::TempDir dir;
    const std::string data = dir.path + "data/";
    ASSERT_EQ(std::system(("mkdir -p '" + data + "'").c_str()), 0);
    // The profile must be in place before the program starts, because the record has to contain
    // the data the game started from.
    writeText(data + "tradavorospec.cfg", sampleProfile());
    // From the logo, as a player starts: the tap on the logo leads to the menu.
    writeText(dir.path + "taps.txt", "3 began 480 320\n4 moved 481.25 319.5\n5 ended 481.25 319.5\n"
                                     "60 began 200 470\n61 ended 200 470\n");
    std::string out, err;
    ASSERT_EQ(run("--offscreen --frames 90 --taps '" + dir.path + "taps.txt' --record '" + dir.path +
                      "game.rec' --data '" + data + "' --dump-state '" + dir.path + "recorded.json'",
                  dir.path, out, err),
              0)
        << err;
    RecordedGame game;
    std::string error;
    ASSERT_TRUE(desktop::loadRecord(dir.path + "game.rec", game, error)) << error;
    // The last touch is at frame 61, which alone would give 62 frames; 90 can only come from the
    // end written when the recording finished.
    EXPECT_EQ(game.endFrame, 90);
    EXPECT_EQ(game.taps.size(), 5u) << "every touch the game got, with its frame";
    EXPECT_EQ(game.profile, sampleProfile()) << "the profile the game started from";
    EXPECT_FALSE(game.hasSave);

    const std::string recorded = readText(dir.path + "recorded.json");
    // Shows that the profile really reached the game. Without this check, two runs that both
    // ignored it could still produce equal dumps.
    ASSERT_NE(recorded.find("\"jewels\": 777"), std::string::npos) << recorded.substr(0, 300);
    for (const char* speed : {"1", "2", "4"}) {
        const std::string dump = dir.path + "replay" + speed + ".json";
        // Neither --data, --taps nor --frames is given: profile, touches and length all have to
        // come from the record. The speed may change how fast the frames go by, but not what
        // happens in them.
        ASSERT_EQ(run("--offscreen --speed " + std::string(speed) + " --replay '" + dir.path + "game.rec' --dump-state '" +
                          dump + "'",
                      dir.path, out, err),
                  0)
            << err;
        EXPECT_EQ(readText(dump), recorded) << "speed " << speed;
    }
    EXPECT_EQ(readText(data + "tradavorospec.cfg"), sampleProfile()) << "a replay leaves the player's files alone";
}

TEST(DesktopProgram, AContinuedMatchIsRecordedWithItsSaveAndReplays)
{
    desktoptest::TempDir dir;
    const std::string data = dir.path + "data/";
    const std::string saved = readText(std::string(TRADAVORO_SOURCE_DIR) + "/tests/desktop/data/stage5-turn6.sav");
    // readText gives an empty string for a missing file, so the size check stops the test here
    // when the saved match is absent or has changed.
    ASSERT_EQ(saved.size(), 2735u);
    ASSERT_EQ(std::system(("mkdir -p '" + data + "'").c_str()), 0);
    writeText(data + "tradavorospec.sav", saved);
    // Roll once the banner is gone, then press and release the roulette twice.
    writeText(dir.path + "taps.txt", "80 began 480 294\n82 ended 480 294\n160 began 480 90\n180 ended 480 90\n"
                                     "240 began 480 90\n242 ended 480 90\n");
    std::string out, err;
    // Only this run gets --continue. The replay below does without it, because the record notes
    // that the match was continued and carries the save itself.
    ASSERT_EQ(run("--offscreen --continue --frames 400 --taps '" + dir.path + "taps.txt' --record '" + dir.path +
                      "game.rec' --data '" + data + "' --dump-state '" + dir.path + "recorded.json'",
                  dir.path, out, err),
              0)
        << err;
    RecordedGame game;
    std::string error;
    ASSERT_TRUE(desktop::loadRecord(dir.path + "game.rec", game, error)) << error;
    EXPECT_TRUE(game.continued);
    EXPECT_EQ(game.save, saved) << "the save the match was continued from";
    // With exceptions turned off, bad JSON gives a discarded value, which the next line reports as
    // an ordinary test failure.
    const nlohmann::json j = nlohmann::json::parse(readText(dir.path + "recorded.json"), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["record"]["stage"], 5) << "the saved match, not a new one";
    EXPECT_EQ(j["record"]["resumeSaved"], false);

    ASSERT_EQ(run("--offscreen --replay '" + dir.path + "game.rec' --dump-state '" + dir.path + "replay.json'",
                  dir.path, out, err),
              0)
        << err;
    EXPECT_EQ(readText(dir.path + "replay.json"), readText(dir.path + "recorded.json"));

    // The directory named here holds no save. This ends with status 1, unlike a bad record, which
    // ends with 2.
    EXPECT_EQ(run("--offscreen --continue --data '" + dir.path + "nothing'", dir.path, out, err), 1);
    EXPECT_NE(err.find("no saved match to continue"), std::string::npos) << err;
}

TEST(DesktopProgram, TheRecordedGameInTheRepositoryReplays)
{
    desktoptest::TempDir dir;
    const std::string rec = std::string(TRADAVORO_SOURCE_DIR) + "/tests/desktop/data/stage1-game.rec";
    RecordedGame game;
    std::string error;
    ASSERT_TRUE(desktop::loadRecord(rec, game, error)) << error;
    ASSERT_GE(game.framesToPlay(), 300) << "several hundred frames";
    std::string out, err;
    // Frames count from 0, so the last one is the length less one: 299 for 300 frames. A
    // screenshot asked for at that frame is reported only if the replay gets that far.
    const std::string last = std::to_string(game.framesToPlay() - 1);
    ASSERT_EQ(run("--offscreen --replay '" + rec + "' --dump-state '" + dir.path + "a.json' --screenshot '" + last +
                      ":" + dir.path + "last.png'",
                  dir.path, out, err),
              0)
        << err;
    // Must be checked before the next run(), which overwrites out.
    EXPECT_NE(out.find("screenshot: " + dir.path + "last.png"), std::string::npos) << "it ran to its end";
    ASSERT_EQ(run("--offscreen --speed 2 --replay '" + rec + "' --dump-state '" + dir.path + "b.json'", dir.path, out,
                  err),
              0)
        << err;
    EXPECT_EQ(readText(dir.path + "a.json"), readText(dir.path + "b.json"));
    const nlohmann::json played = nlohmann::json::parse(readText(dir.path + "a.json"), nullptr, false);
    ASSERT_FALSE(played.is_discarded());
    EXPECT_FALSE(played["record"]["newMatch"]) << "the match was dealt";
    EXPECT_NE(played["vantplayer"][0]["position"], 0) << "the touches played the human's turn";

    // The same touches given as a plain tap script with the same seed and start give the same game.
    const std::string start = game.tutorial ? "--tutorial" : game.stage ? "--stage " + std::to_string(game.stage) : "";
    // As a plain tap script the record supplies only its touches, so the start, the seed and the
    // number of frames have to be passed as options. The data directory is one this test has not
    // filled, so no profile or save from the runs above gets in.
    ASSERT_EQ(run("--offscreen " + start + " --seed " + std::to_string(game.seed) + " --taps '" + rec + "' --frames " +
                      std::to_string(game.framesToPlay()) + " --data '" + dir.path + "fresh' --dump-state '" +
                      dir.path + "c.json'",
                  dir.path, out, err),
              0)
        << err;
    EXPECT_EQ(readText(dir.path + "a.json"), readText(dir.path + "c.json"));
}

TEST(DesktopProgram, ABadRecordEndsWithAMessageAndStatusTwo)
{
    desktoptest::TempDir dir;
    writeText(dir.path + "wrong.rec", "# tradavoro record 0\n");
    writeText(dir.path + "line.rec", kHeader + "5 began 1 2\n6 up 1 2\n");
    // This seed does not fit in 32 bits. It must be refused as out of range, not cut down to some
    // smaller number that would look valid.
    writeText(dir.path + "seed.rec", std::string(desktop::kRecordHeader) + "\n# seed 99999999999\n");
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"wrong.rec", "wrong.rec, line 1: not a recorded game"},
        {"line.rec", "line.rec, line 7: unknown touch phase \"up\""},
        {"seed.rec", "seed.rec, line 2: the seed must be a number 0..2147483647"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(run("--offscreen --replay '" + dir.path + c.file + "'", dir.path, out, err), 2) << c.file;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}
