// The desktop host's command line: options and tap scripts parsed or refused with a clear
// message, and whole offscreen runs of the program (screenshots, scripted taps, the state
// dump, replay with a fixed seed, non-zero exits on bad input).
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/desktop/CommandLine.h"
#include "tests/desktop/DesktopFixture.h"

using desktop::HostOptions;
using desktop::ScriptedTap;
using engine::TouchPhase;

namespace {

// The parser takes its arguments as main does, with the program's name first, so the name is put
// in front here. args is passed by value, which leaves the caller's list as it was for use in a
// failure message.
bool parse(std::vector<const char*> args, HostOptions& o, std::string& error)
{
    args.insert(args.begin(), "tradavoro_desktop");
    return desktop::parseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

// Reads the file byte for byte. A file that cannot be opened gives an empty string and no error,
// so a caller that needs the file to exist has to check the content as well.
std::string readText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the whole text is in the file
// before a program started next reads it. Binary mode keeps the line ends as given.
void writeText(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(CommandLine, OptionsAreReadInBothSpellings)
{
    HostOptions o;
    std::string error;
    // Both spellings are mixed on purpose: a value follows as the next word (--stage 3) or after
    // an equals sign (--seed=42). --screenshot comes once in each form, and the two must add up to
    // a list, not replace each other.
    ASSERT_TRUE(parse({"--stage", "3", "--seed=42", "--offscreen", "--frames", "90", "--screenshot", "0:a.png",
                       "--screenshot=89:dir/b.png", "--dump-state", "s.json", "--assets=/x", "--window", "1920x1280",
                       "--fullscreen", "--data", "/d", "--renderer=software"},
                      o, error))
        << error;
    EXPECT_EQ(o.stage, 3);
    EXPECT_EQ(o.seed, 42);
    EXPECT_TRUE(o.offscreen);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.frames, 90);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 0);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    // Frames count from 0, so 89 is the last of the 90 frames asked for. The refusal test below
    // has the first number past the end: screenshot 10 in a run of 10 frames.
    EXPECT_EQ(o.screenshots[1].frame, 89);
    EXPECT_EQ(o.screenshots[1].file, "dir/b.png");
    EXPECT_EQ(o.dumpStateFile, "s.json");
    EXPECT_EQ(o.assetDir, "/x");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.renderer, "software");
    EXPECT_FALSE(o.audio) << "offscreen means no audio device unless asked";

    ASSERT_TRUE(parse({"--tutorial", "--offscreen", "--audio"}, o, error)) << error;
    EXPECT_TRUE(o.audio);
    EXPECT_TRUE(o.tutorial);
    EXPECT_EQ(o.frames, desktop::kDefaultOffscreenFrames) << "an offscreen run always ends";
    // The same HostOptions has been through two parses by now. The defaults expected here
    // therefore also show that each parse starts afresh: seed 42 and stage 3 of the first call
    // must not survive.
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.frames, -1) << "a window runs until it is closed";
    EXPECT_EQ(o.seed, -1);
    EXPECT_EQ(o.stage, 0);
    EXPECT_EQ(o.renderer, "") << "GL in a window, software offscreen";
    ASSERT_TRUE(parse({"--renderer", "gl"}, o, error)) << error;
    EXPECT_EQ(o.renderer, "gl");
}

TEST(CommandLine, BadOptionsAreRefusedWithTheReason)
{
    // A number has to fill its whole argument, so "2x" and " 2" are refused like 0 and 11. The
    // last group fixes the order of checking: arguments are judged from left to right, so "--stage
    // 0 --bogus" complains of the range and "--bogus --stage 0" of the unknown option. A later
    // good or bad value is judged on its own, as in "--stage 3 --stage 0".
    const struct {
        std::vector<const char*> args;
        // Only a fragment of the message, looked up with find, so the wording around it may change
        // without touching the table.
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option"},
        {{"stray"}, "unknown option \"stray\""},
        {{"--stage"}, "--stage needs a value"},
        {{"--stage", "0"}, "1..10"},
        {{"--stage", "11"}, "1..10"},
        {{"--stage", "2x"}, "1..10"},
        {{"--stage", " 2"}, "1..10"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--window", "960"}, "WIDTHxHEIGHT"},
        {{"--window", "0x640"}, "WIDTHxHEIGHT"},
        {{"--screenshot", "12"}, "FRAME:FILE"},
        {{"--screenshot", "x:a.png"}, "FRAME:FILE"},
        {{"--screenshot", "3:"}, "FRAME:FILE"},
        {{"--frames", "10", "--screenshot", "10:a.png"}, "never reached"},
        {{"--offscreen=yes"}, "takes no value"},
        {{"--renderer", "vulkan"}, "--renderer wants gl or software, got \"vulkan\""},
        {{"--renderer"}, "--renderer needs a value"},
        {{"--stage", "1", "--tutorial"}, "exclude each other"},
        {{"--continue", "--tutorial"}, "exclude each other"},
        {{"--stage", "2", "--continue"}, "exclude each other"},
        {{"--continue=1"}, "takes no value"},
        {{"--taps", ""}, "--taps needs a file name"},
        {{"--dump-state="}, "needs a file name"},
        {{"--taps", "/nonexistent/taps.txt"}, "cannot read the tap file"},
        // One word is one argument, a value may look like an option, and the first fault counts.
        {{"--"}, "unknown option \"--\""},
        {{"-hx"}, "unknown option \"-hx\""},
        {{"--stage", "--tutorial=1"}, "got \"--tutorial=1\""},
        {{"--stage=", "3"}, "got \"\""},
        {{"--bogus", "--stage", "0"}, "unknown option \"--bogus\""},
        {{"--stage", "0", "--bogus"}, "1..10"},
        {{"--stage", "0", "--offscreen=1"}, "1..10"},
        {{"--stage", "3", "--stage", "0"}, "1..10"},
    };
    for (const auto& c : cases) {
        // Options and error are new for each case: a message left over from the case before could
        // otherwise satisfy the search.
        HostOptions o;
        std::string error;
        std::string joined;
        for (const char* a : c.args) joined += std::string(a) + " ";
        EXPECT_FALSE(parse(c.args, o, error)) << joined;
        EXPECT_NE(error.find(c.says), std::string::npos) << joined << "-> " << error;
    }
}

// The good script packs the liberties of the format together: a comment, an empty line, a Windows
// line end, extra blanks, a negative coordinate and one with an exponent. It also lists frame 12
// ahead of 10 and 11, so the result has to be sorted.
TEST(CommandLine, TapScriptsAreReadByFrameAndBadLinesNamed)
{
    std::vector<ScriptedTap> taps;
    std::string error;
    ASSERT_TRUE(desktop::parseTapScript("# a tap on roll\n"
                                        "\n"
                                        "12 ended 478.5 296\r\n"
                                        "10 began 478.5 296\n"
                                        "  11   moved   480 -3  \n"
                                        "10 ended 1e3 0\n",
                                        taps, error))
        << error;
    // Six lines go in; the comment and the empty line give no tap, which leaves four.
    ASSERT_EQ(taps.size(), 4u);
    // Ordered by frame; taps of one frame keep the file's order.
    const ScriptedTap expected[] = {{10, TouchPhase::Began, 478.5f, 296},
                                    {10, TouchPhase::Ended, 1000, 0},
                                    {11, TouchPhase::Moved, 480, -3},
                                    {12, TouchPhase::Ended, 478.5f, 296}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(taps[i].frame, expected[i].frame) << i;
        EXPECT_EQ(taps[i].phase, expected[i].phase) << i;
        // Plain equality will do for these floats: 478.5, 1000, 480 and -3 are all represented
        // exactly.
        EXPECT_EQ(taps[i].x, expected[i].x) << i;
        EXPECT_EQ(taps[i].y, expected[i].y) << i;
    }

    const struct {
        const char* text;
        const char* says;
    } bad[] = {
        {"1 began 1 2\n2 pressed 1 2\n", "line 2: unknown touch phase \"pressed\""},
        {"1 began 1\n", "line 1: expected"},
        {"1 began 1 2 3\n", "line 1: expected"},
        {"-1 began 1 2\n", "line 1: bad frame number"},
        {"x began 1 2\n", "line 1: bad frame number"},
        {"1 began 1 y\n", "line 1: bad coordinates"},
        {"1 began nan 2\n", "line 1: bad coordinates"},
        {"1 began 1e99 2\n", "line 1: bad coordinates"},
        {"\n\n1 lifted 1 2\n", "line 3: unknown touch phase"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(desktop::parseTapScript(c.text, taps, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "-> " << error;
    }
}

// A bad argument or tap line is echoed on one line: control characters come out escaped.
TEST(CommandLine, ErrorsEchoControlCharactersEscaped)
{
    // The backslash itself is doubled in the echo, which keeps a typed backslash and n apart from
    // a real newline: the one comes out as \\n, the other as \n. In the C++ literals a hex escape
    // runs on over every hex digit, so \x1b and \x7f must be followed by a character that is none,
    // here [ and =.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--bo\ngus"}, "unknown option \"--bo\\ngus\""},
        {{"--stage", "1\n2"}, "got \"1\\n2\""},
        {{"--seed", "\x1b[2J"}, "got \"\\x1b[2J\""},
        {{"--window", "9\r60x640"}, "got \"9\\r60x640\""},
        {{"--screenshot", "x:\t.png"}, "got \"x:\\t.png\""},
        {{"--frames", "a\\nb"}, "got \"a\\\\nb\""},
        {{"--offscreen\x7f=1"}, "unknown option \"--offscreen\\x7f=1\""},
        {{"--tutorial=\n"}, "--tutorial takes no value"},
        {{"--taps", "/nonexistent/\nx"}, "the tap file /nonexistent/\\nx: "},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Where char is signed, bytes from 0x80 up are negative, and ch >= 0 lets them pass. DEL,
        // 0x7f, is not below 0x20 either, so its escape is checked only by the expected text in
        // the table.
        for (const char ch : error) EXPECT_FALSE(ch >= 0 && ch < 0x20) << error;
    }
    std::vector<ScriptedTap> taps;
    std::string error;
    // This line has three fields, so it fails on the count and is echoed whole. The next script
    // has all four and gets as far as the touch phase, where only the bad word is echoed.
    EXPECT_FALSE(desktop::parseTapScript("1 began 1 2\n2 b\x1bgan 1\n", taps, error));
    EXPECT_NE(error.find("line 2: expected \"FRAME began|moved|ended|cancelled X Y\", got \"2 b\\x1bgan 1\""), std::string::npos)
        << error;
    EXPECT_FALSE(desktop::parseTapScript("1 be\x01gan 1 2\n", taps, error));
    EXPECT_NE(error.find("unknown touch phase \"be\\x01gan\""), std::string::npos) << error;
    for (const char ch : error) EXPECT_FALSE(ch >= 0 && ch < 0x20) << error;
}

// Runs the desktop program; returns its exit status, with its output in out and err.
int run(const std::string& args, const std::string& dir, std::string& out, std::string& err,
        const std::string& env = "")
{
    // The shell joins these pieces as they are. env stands before another assignment and must end
    // in a blank, dir must end in a slash, and args comes in unquoted, so callers quote the paths
    // in it. Setting XDG_DATA_HOME points the user's data directory into the test's own. Each run
    // overwrites out.txt and err.txt.
    const std::string cmd = env + "XDG_DATA_HOME='" + dir + "xdg' '" + TRADAVORO_DESKTOP_BIN + "' " + args + " >'" + dir +
                            "out.txt' 2>'" + dir + "err.txt'";
    const int status = std::system(cmd.c_str());
    out = readText(dir + "out.txt");
    err = readText(dir + "err.txt");
    // The status from system is a wait status and has to be unpacked. An end by signal becomes 128
    // plus its number, 139 for signal 11, as shells report it too, so a crash cannot pass for the
    // status 2 of a refused input.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(DesktopProgram, BadInputEndsWithAMessageAndANonZeroStatus)
{
    desktoptest::TempDir dir;
    writeText(dir.path + "bad-taps.txt", "5 began 480 320\n6 lifted 480 320\n");
    // /dev/zero never comes to an end, so the tap file must be refused by its type before it is
    // read. A directory is refused with the same message.
    const struct {
        std::string args;
        const char* says;
        // Whether the usage text follows the message: it does for a fault in the arguments or the
        // tap file, and not for an asset pack that is missing.
        bool usage;
    } cases[] = {
        {"--no-such-option", "unknown option", true},
        {"--stage 12 --offscreen", "1..10", true},
        {"--offscreen --taps '" + dir.path + "bad-taps.txt'", "bad-taps.txt, line 2: unknown touch phase \"lifted\"",
         true},
        {"--offscreen --assets '" + dir.path + "no-pack'", "no asset pack at", false},
        {"--offscreen --taps /dev/zero", "not a regular file", true},
        {"--offscreen --taps '" + dir.path + "'", "not a regular file", true},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(run(c.args, dir.path, out, err), 2) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
        EXPECT_EQ(err.find("usage:") != std::string::npos, c.usage) << c.args;
    }
    // Help that was asked for is no error: status 0, and the text on standard output, where the
    // refusals above write to standard error.
    std::string out, err;
    EXPECT_EQ(run("--help", dir.path, out, err), 0);
    EXPECT_NE(out.find("--screenshot FRAME:FILE"), std::string::npos);
}

TEST(DesktopProgram, AnOffscreenRunWritesScreenshotsAndTheRecordsAndReplaysWithItsSeed)
{
    desktoptest::TempDir dir;
    // 20 frames are numbered 0 to 19, so the screenshot shows the last one. The runs differ only
    // in the seed and the names of their output files. They share one data directory, so what a
    // run leaves there must not change the replay.
    auto args = [&](const std::string& name, int seed) {
        return "--offscreen --stage 2 --seed " + std::to_string(seed) + " --frames 20 --screenshot '19:" + dir.path +
               name + ".png' --dump-state '" + dir.path + name + ".json' --data '" + dir.path + "data'";
    };
    std::string out, err;
    ASSERT_EQ(run(args("first", 5), dir.path, out, err), 0) << err;
    EXPECT_NE(out.find("screenshot: " + dir.path + "first.png"), std::string::npos) << out;
    ASSERT_EQ(run(args("again", 5), dir.path, out, err), 0) << err;
    ASSERT_EQ(run(args("other", 6), dir.path, out, err), 0) << err;
    EXPECT_TRUE(err.empty()) << "a complete pack and no display needed: " << err;

    const engine::FramePixels shot = desktoptest::readPng(dir.path + "first.png");
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 640);

    const std::string first = readText(dir.path + "first.json");
    EXPECT_EQ(first, readText(dir.path + "again.json")) << "a fixed seed replays the run";
    EXPECT_EQ(shot.argb, desktoptest::readPng(dir.path + "again.png").argb);
    // With the last argument false, bad JSON gives a discarded value where it would otherwise
    // throw. An empty text is bad JSON too, so the check below also catches a dump that was never
    // written.
    const nlohmann::json j = nlohmann::json::parse(first, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << first.substr(0, 200);
    const nlohmann::json other = nlohmann::json::parse(readText(dir.path + "other.json"), nullptr, false);
    EXPECT_NE(j["mapblock"], other["mapblock"]) << "another seed deals another board";

    // The records with their own field names, node handles and the backup copy left out.
    ASSERT_TRUE(j.contains("config") && j.contains("record") && j.contains("vantplayer") && j.contains("mapblock"));
    // These are the figures of the first run, which started before any run had used the data
    // directory.
    EXPECT_EQ(j["config"]["jewels"], 200);
    EXPECT_EQ(j["config"]["costumeOwned"].size(), 20u);
    EXPECT_EQ(j["record"]["stage"], 2);
    EXPECT_EQ(j["record"]["selectedStage"], 2);
    EXPECT_EQ(j["record"]["newMatch"], false) << "the match was dealt";
    EXPECT_FALSE(j["record"].contains("backup"));
    // A const JSON array must not be indexed past its end, so the size is asserted, not merely
    // expected, before players 0 and 1 are read. The same goes for the blocks below.
    ASSERT_EQ(j["vantplayer"].size(), 2u);
    EXPECT_EQ(j["vantplayer"][0]["cardCount"].size(), 34u);
    EXPECT_TRUE(j["vantplayer"][1].contains("cash"));
    EXPECT_FALSE(j["vantplayer"][0].contains("pieceSprite"));
    EXPECT_FALSE(j["vantplayer"][0].contains("portrait"));
    ASSERT_EQ(j["mapblock"].size(), 32u);
    EXPECT_EQ(j["mapblock"][0]["kind"], 2) << "block 0 is the headquarters";
    EXPECT_FALSE(j["mapblock"][0].contains("building"));
    EXPECT_FALSE(j["mapblock"][0].contains("infoLabel"));
}

TEST(DesktopProgram, ScriptedTapsReachTheGame)
{
    desktoptest::TempDir dir;
    // The logo gives way to the menu on a released tap.
    writeText(dir.path + "taps.txt", "2 began 480 320\n3 ended 480 320\n");
    // Frame 7 is the last of 8. The tap is released at frame 3, which leaves the menu a few frames
    // to appear before the screenshot.
    const std::string common = " --offscreen --frames 8 --data '" + dir.path + "data'";
    std::string out, err;
    ASSERT_EQ(run("--screenshot '7:" + dir.path + "logo.png'" + common, dir.path, out, err), 0) << err;
    ASSERT_EQ(run("--taps '" + dir.path + "taps.txt' --screenshot '7:" + dir.path + "menu.png'" + common, dir.path,
                  out, err),
              0)
        << err;
    const engine::FramePixels logo = desktoptest::readPng(dir.path + "logo.png");
    const engine::FramePixels menu = desktoptest::readPng(dir.path + "menu.png");
    ASSERT_EQ(logo.width, 960);
    // That is 61440 pixels, a tenth of the screen: the bar is meant for a change of screen, not
    // for a small difference within the logo.
    EXPECT_GT(desktoptest::diffBox(logo, menu).count, 960 * 640 / 10);
}

// Offscreen no audio device is opened unless --audio asks for one: a driver that cannot open
// is only ever tried, and said, with it.
TEST(DesktopProgram, OffscreenOpensAnAudioDeviceOnlyWhenAsked)
{
    desktoptest::TempDir dir;
    const std::string common = "--offscreen --stage 1 --seed 1 --frames 3 --data '" + dir.path + "data'";
    // The blank at the end separates this assignment from the one that run puts after it.
    const std::string noDriver = "SDL_AUDIODRIVER=no-such-audio-driver ";
    std::string out, err;
    ASSERT_EQ(run(common, dir.path, out, err, noDriver), 0) << err;
    EXPECT_TRUE(err.empty()) << err;
    // The run still ends with 0: a device that cannot be opened is reported on standard error and
    // the game goes on without it.
    ASSERT_EQ(run(common + " --audio", dir.path, out, err, noDriver), 0) << err;
    EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    // Without the prefix the program inherits the audio driver, if one is set, from the
    // environment of the test itself.
    ASSERT_EQ(run(common + " --audio", dir.path, out, err), 0) << err;
    EXPECT_TRUE(err.empty()) << "SDL's dummy device always opens: " << err;
}

// The same scripted run drawn by the GL renderer through EGL, with no display: no notice of a
// fallback, and a screenshot that is the software renderer's up to text edges.
TEST(DesktopProgram, OffscreenWithTheGlRendererDrawsWhatTheSoftwareRendererDraws)
{
    desktoptest::TempDir dir;
    // Each renderer gets a data directory of its own, named like its screenshot, so the second run
    // cannot pick up anything the first has stored. Stage, seed and frame are the same for both.
    auto args = [&](const char* name, const char* renderer) {
        return std::string("--offscreen --stage 2 --seed 5 --frames 20 --renderer ") + renderer + " --screenshot '19:" +
               dir.path + name + ".png' --data '" + dir.path + name + "'";
    };
    std::string out, err;
    ASSERT_EQ(run(args("gl", "gl"), dir.path, out, err), 0) << err;
    // A fallback to the software renderer would be announced on standard error, so silence is part
    // of the result.
    EXPECT_TRUE(err.empty()) << err;
    ASSERT_EQ(run(args("software", "software"), dir.path, out, err), 0) << err;
    const engine::FramePixels gl = desktoptest::readPng(dir.path + "gl.png");
    const engine::FramePixels software = desktoptest::readPng(dir.path + "software.png");
    ASSERT_EQ(gl.width, 960);
    ASSERT_EQ(gl.height, 640);
    // The tolerance of the renderer comparison (tests/desktop/GlesRenderTest.cpp).
    EXPECT_LT(desktoptest::diffBox(gl, software, 48).count, 1000);
    // Runs of one renderer with one seed give identical pixels, as the replay test above checks.
    // Had the software renderer drawn both pictures, the count at tolerance 0 would be 0 and the
    // comparison would prove nothing.
    EXPECT_GT(desktoptest::diffBox(gl, software, 0).count, 0) << "two renderers, not one twice";
}

}  // namespace
