// The headless host's command line: options read in both spellings, faults refused with
// the short reason the host prints, and the program's exit status for --help and bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/HeadlessOptions.h"

namespace {

// Puts the program name in front, as a real argv has it, so that the parser finds the first option
// at index 1. The vector is taken by value, and the insertion stays local to the call.
bool parse(std::vector<const char*> args, HeadlessOptions& o, std::string& error)
{
    args.insert(args.begin(), "tradavoro_headless");
    return parseHeadlessCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(HeadlessOptions, OptionsAreReadInBothSpellings)
{
    // One options object serves all the parses of this test on purpose: values left by an earlier
    // parse would show up in a later one if the parser did not reset them.
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.stage, 0);
    EXPECT_EQ(o.seed, -1);
    EXPECT_EQ(o.dir, "./tradavoro-data/");

    // Mixes a value in the next argument with a value after '='. The seed is the largest one
    // accepted, 2^31 - 1.
    ASSERT_TRUE(parse({"--frames", "0", "--stage=7", "--tutorial", "--seed", "2147483647", "--dir", "/tmp/d",
                       "--assets=/a", "--frames", "9"},
                      o, error))
        << error;
    EXPECT_EQ(o.frames, 9) << "the last use of an option counts";
    EXPECT_EQ(o.stage, 7);
    EXPECT_TRUE(o.tutorial);
    EXPECT_EQ(o.seed, 2147483647);
    // The directory is kept as typed: no slash is added, although the default ends with one.
    EXPECT_EQ(o.dir, "/tmp/d");
    EXPECT_EQ(o.assets, "/a");

    // These values sit on the limits: 256 is the highest number of jobs, 1 the lowest frame cap,
    // and 4-4 a range of a single stage.
    ASSERT_TRUE(parse({"--simulate", "3", "--stages", "4-4", "--jobs", "256", "--frame-cap=1"}, o, error)) << error;
    EXPECT_EQ(o.simulate, 3);
    EXPECT_EQ(o.firstStage, 4);
    EXPECT_EQ(o.lastStage, 4);
    EXPECT_EQ(o.jobs, 256);
    EXPECT_EQ(o.frameCap, 1);
    EXPECT_EQ(o.frames, 600) << "every parse starts from the defaults";

    ASSERT_TRUE(parse({"--simulate", "5", "--player", "card,expert", "--with-tutorial", "--abilities=40/2/3",
                       "--level", "7", "--campaign", "20", "--campaign-budget", "50", "--watchdog", "900",
                       "--check-invariants", "--stuck-dir", "/tmp/s", "--json", "r.json", "--chart=r.png", "--quiet"},
                      o, error))
        << error;
    // The names become strength numbers in the order given: card is 1 and expert is 2, with the
    // novice at 0.
    EXPECT_EQ(o.players, (std::vector<int>{1, 2}));
    EXPECT_TRUE(o.withTutorial);
    EXPECT_EQ(o.statA, 40);
    EXPECT_EQ(o.statB, 2);
    EXPECT_EQ(o.statC, 3);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.campaigns, 20);
    EXPECT_EQ(o.campaignBudget, 50);
    EXPECT_EQ(o.watchdog, 900);
    EXPECT_TRUE(o.checkInvariants);
    EXPECT_EQ(o.stuckDir, "/tmp/s");
    EXPECT_EQ(o.json, "r.json");
    EXPECT_EQ(o.chart, "r.png");
    EXPECT_TRUE(o.quiet);

    // Asking for help is a successful parse that sets a flag; it is left to the caller to print
    // the usage. 1-10 is the widest range of stages.
    ASSERT_TRUE(parse({"--stages", "1-10", "-h"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.lastStage, 10);
}

TEST(HeadlessOptions, BadInputIsRefusedWithTheShortReason)
{
    // Many rows lie one step outside a limit: stage 0 and 11, 257 jobs, seed 2147483648. "--frames
    // -1" and "--stages -3" show that a value may start with a dash and is then judged as a value,
    // not reported as missing. "card," splits into "card" and an empty name. In the row with two
    // stages a good first use does not excuse a bad second one.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"stray"}, "unknown option"},
        {{"--"}, "unknown option"},
        {{"--frames"}, "missing value for --frames"},
        {{"--tutorial", "--seed"}, "missing value for --seed"},
        {{"--frames", "-1"}, "bad --frames"},
        {{"--frames", "100000001"}, "bad --frames"},
        {{"--stage", "0"}, "bad --stage"},
        {{"--stage", "11"}, "bad --stage"},
        {{"--stage", "3x"}, "bad --stage"},
        {{"--stage="}, "bad --stage"},
        {{"--seed", "2147483648"}, "bad --seed"},
        {{"--simulate", "0"}, "bad --simulate"},
        {{"--jobs", "257"}, "bad --jobs"},
        {{"--frame-cap", "0"}, "bad --frame-cap"},
        {{"--stages", "5-4"}, "bad --stages"},
        {{"--stages", "0-4"}, "bad --stages"},
        {{"--stages", "1-11"}, "bad --stages"},
        {{"--stages", "3"}, "bad --stages"},
        {{"--stages", "-3"}, "bad --stages"},
        {{"--dir", ""}, "empty --dir"},
        {{"--assets="}, "empty --assets"},
        {{"--tutorial=yes"}, "--tutorial takes no value"},
        {{"--stage", "2", "--stage", "12"}, "bad --stage"},
        {{"--player", "master"}, "unknown player 'master' (novice, card or expert)"},
        {{"--player", "card,"}, "unknown player '' (novice, card or expert)"},
        {{"--abilities", "1/2"}, "bad --abilities (A/B/C, each 1..999)"},
        {{"--abilities", "0/2/3"}, "bad --abilities (A/B/C, each 1..999)"},
        {{"--abilities", "1/2/3/4"}, "bad --abilities (A/B/C, each 1..999)"},
        {{"--level", "0"}, "bad --level"},
        {{"--campaign", "x"}, "bad --campaign"},
        {{"--campaign-budget", "201"}, "bad --campaign-budget"},
        {{"--watchdog", "0"}, "bad --watchdog"},
        {{"--json", ""}, "empty --json"},
        {{"--chart="}, "empty --chart"},
        {{"--check-invariants=1"}, "--check-invariants takes no value"},
    };
    for (const auto& c : cases) {
        // Each case gets fresh options and an empty error, so a message from the case before
        // cannot satisfy this one.
        HeadlessOptions o;
        std::string error;
        std::string joined;
        // The arguments are joined just to name the case in a failure message.
        for (const char* a : c.args) joined += std::string(a) + " ";
        EXPECT_FALSE(parse(c.args, o, error)) << joined;
        // The whole text is compared, so rewording a reason in the parser means changing it here
        // too.
        EXPECT_EQ(error, c.says) << joined;
    }
}

// Runs the headless program on args; its exit status, with what it printed.
int run(const std::string& args, std::string& out, std::string& err)
{
    // Named after the test: ctest runs the tests of this file side by side.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string outFile = ::testing::TempDir() + "headless-out-" + name + ".txt";
    const std::string errFile = ::testing::TempDir() + "headless-err-" + name + ".txt";
    // The paths are in single quotes so that spaces in them survive the shell. args is left bare
    // for the shell to split into words, so a caller that passes a path in it must quote that path
    // itself. The two streams go to separate files because the tests check which one a text went
    // to.
    const std::string cmd = std::string("'") + TRADAVORO_HEADLESS_BIN + "' " + args + " >'" + outFile + "' 2>'" +
                            errFile + "'";
    // system returns a wait status, not the exit code; the last line of the function unpacks it.
    const int status = std::system(cmd.c_str());
    auto slurp = [](const std::string& file) {
        std::string text;
        // A file that cannot be opened reads as empty text.
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            char buf[4096];
            // The count from fread is passed to append, since the buffer has no terminating zero.
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    };
    out = slurp(outFile);
    err = slurp(errFile);
    // Death by a signal is reported in the shell's manner as 128 plus the signal number: signal 9
    // gives 137, which cannot be mistaken for the expected 0 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(HeadlessProgram, HelpPrintsTheUsageAndBadInputEndsWithStatusTwo)
{
    std::string out, err;
    EXPECT_EQ(run("--help", out, err), 0);
    // Help goes to standard output with status 0, while a refusal goes to standard error with
    // status 2. The expected text comes from the function the tests link, so the usage is not
    // spelled out twice.
    EXPECT_EQ(out, headlessUsage());
    EXPECT_TRUE(err.empty()) << err;

    EXPECT_EQ(run("--stage 12", out, err), 2);
    EXPECT_EQ(err, std::string("tradavoro_headless: bad --stage\n") + headlessUsage());
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_EQ(run("--simulate 2 --no-such-option", out, err), 2);
    // rfind with position 0 tests the beginning of the text alone, so the full usage after the
    // reason need not be repeated.
    EXPECT_EQ(err.rfind("tradavoro_headless: unknown option\nusage: ", 0), 0u) << err;
    EXPECT_TRUE(out.empty()) << "a refused simulation plays no match: " << out;
    EXPECT_EQ(run("--simulate 1 --player grandmaster", out, err), 2);
    EXPECT_EQ(err.rfind("tradavoro_headless: unknown player 'grandmaster'", 0), 0u) << err;
    // The parser accepts any non-empty asset path; this fault shows up when the pack is looked
    // for. It must still end with status 2 and before a match has printed anything.
    EXPECT_EQ(run("--simulate 1 --stages 1-1 --assets /no/such/pack", out, err), 2);
    EXPECT_EQ(err.rfind("tradavoro_headless: --assets: no asset pack in /no/such/pack", 0), 0u) << err;
    EXPECT_TRUE(out.empty()) << out;
}

TEST(HeadlessProgram, AReportThatCannotBeWrittenIsRefusedBeforeAnyMatch)
{
    // The parent directory does not exist, so the report file cannot be created there.
    const std::string missing = ::testing::TempDir() + "no-such-dir/report";
    for (const char* option : {"--json", "--chart"}) {
        SCOPED_TRACE(option);
        std::string out, err;
        EXPECT_EQ(run(std::string("--simulate 1 --stages 1-1 --quiet ") + option + " '" + missing + "'", out, err), 2);
        // The reason has to name the option at fault. What follows the colon is left open.
        EXPECT_EQ(err.rfind(std::string("tradavoro_headless: ") + option + ": ", 0), 0u) << err;
        EXPECT_TRUE(out.empty()) << "no match was played: " << out;
    }
}

TEST(HeadlessProgram, TheReportIsWrittenWholeAsJson)
{
    const std::string file = ::testing::TempDir() + "headless-report.json";
    // Removes a report left by an earlier run, so that the text read below can come from this run
    // alone.
    std::remove(file.c_str());
    std::string out, err;
    ASSERT_EQ(run("--simulate 1 --stages 1-1 --jobs 1 --quiet --json '" + file + "'", out, err), 0) << err;
    // --quiet does not silence the results, and without --player it is the novice who plays.
    EXPECT_NE(out.find("player novice"), std::string::npos) << out;
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    EXPECT_NE(text.find("\"humanWinRate95\""), std::string::npos);
    EXPECT_EQ(text.back(), '\n') << "written to its end";
    // Opening for reading creates nothing, so a null result shows that the file is absent.
    FILE* tmp = std::fopen((file + ".tmp").c_str(), "rb");
    EXPECT_EQ(tmp, nullptr) << "no temporary file is left";
    // EXPECT_EQ lets the test go on after a failure, so the handle is closed if there was a file
    // after all.
    if (tmp) std::fclose(tmp);
    std::remove(file.c_str());
}

}  // namespace
