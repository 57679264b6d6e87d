// The headless host's command line: options read in both spellings, faults refused with
// the short reason the host prints, and the program's exit status for --help and bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/HeadlessOptions.h"

namespace {

bool parse(std::vector<const char*> args, HeadlessOptions& o, std::string& error)
{
    args.insert(args.begin(), "tradavoro_headless");
    return parseHeadlessCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(HeadlessOptions, OptionsAreReadInBothSpellings)
{
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.stage, 0);
    EXPECT_EQ(o.seed, -1);
    EXPECT_EQ(o.dir, "./tradavoro-data/");

    ASSERT_TRUE(parse({"--frames", "0", "--stage=7", "--tutorial", "--seed", "2147483647", "--dir", "/tmp/d",
                       "--assets=/a", "--frames", "9"},
                      o, error))
        << error;
    EXPECT_EQ(o.frames, 9) << "the last use of an option counts";
    EXPECT_EQ(o.stage, 7);
    EXPECT_TRUE(o.tutorial);
    EXPECT_EQ(o.seed, 2147483647);
    EXPECT_EQ(o.dir, "/tmp/d");
    EXPECT_EQ(o.assets, "/a");

    ASSERT_TRUE(parse({"--simulate", "3", "--stages", "4-4", "--jobs", "256", "--frame-cap=1"}, o, error)) << error;
    EXPECT_EQ(o.simulate, 3);
    EXPECT_EQ(o.firstStage, 4);
    EXPECT_EQ(o.lastStage, 4);
    EXPECT_EQ(o.jobs, 256);
    EXPECT_EQ(o.frameCap, 1);
    EXPECT_EQ(o.frames, 600) << "every parse starts from the defaults";

    ASSERT_TRUE(parse({"--stages", "1-10", "-h"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.lastStage, 10);
}

TEST(HeadlessOptions, BadInputIsRefusedWithTheShortReason)
{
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
    };
    for (const auto& c : cases) {
        HeadlessOptions o;
        std::string error;
        std::string joined;
        for (const char* a : c.args) joined += std::string(a) + " ";
        EXPECT_FALSE(parse(c.args, o, error)) << joined;
        EXPECT_EQ(error, c.says) << joined;
    }
}

// Runs the headless program on args; its exit status, with what it printed.
int run(const std::string& args, std::string& out, std::string& err)
{
    const std::string outFile = ::testing::TempDir() + "headless-out.txt";
    const std::string errFile = ::testing::TempDir() + "headless-err.txt";
    const std::string cmd = std::string("'") + TRADAVORO_HEADLESS_BIN + "' " + args + " >'" + outFile + "' 2>'" +
                            errFile + "'";
    const int status = std::system(cmd.c_str());
    auto slurp = [](const std::string& file) {
        std::string text;
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    };
    out = slurp(outFile);
    err = slurp(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(HeadlessProgram, HelpPrintsTheUsageAndBadInputEndsWithStatusTwo)
{
    std::string out, err;
    EXPECT_EQ(run("--help", out, err), 0);
    EXPECT_EQ(out, headlessUsage());
    EXPECT_TRUE(err.empty()) << err;

    EXPECT_EQ(run("--stage 12", out, err), 2);
    EXPECT_EQ(err, std::string("tradavoro_headless: bad --stage\n") + headlessUsage());
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_EQ(run("--simulate 2 --no-such-option", out, err), 2);
    EXPECT_EQ(err.rfind("tradavoro_headless: unknown option\nusage: ", 0), 0u) << err;
    EXPECT_TRUE(out.empty()) << "a refused simulation plays no match: " << out;
}

}  // namespace
