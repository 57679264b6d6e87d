// The balance report's machinery: its statistics against published values, the seeds, the
// workers, the watchdog, the reference players, and a soak of every stage with the
// invariants checked after every frame.
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "host/headless/Report.h"
#include "host/headless/Simulator.h"
#include "host/headless/Stats.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"

namespace {

// The Wilson score interval at 95%: unlike a plain p plus or minus z standard errors, it keeps a
// useful width at k = 0 and k = n and stays within 0 and 1. The rows at 0/10 and 10/10 hold that
// edge, and they mirror each other: 1 - 0.2775 = 0.7225.
TEST(Stats, WilsonIntervalsMatchPublishedValues)
{
    struct Case {
        long k, n;
        double low, high;
    } cases[] = {
        {5, 10, 0.2366, 0.7634},
        {0, 10, 0.0, 0.2775},    // z^2 / (n + z^2)
        {10, 10, 0.7225, 1.0},
        {0, 1000, 0.0, 0.00383},
        {500, 1000, 0.4691, 0.5309},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.n));
        const stats::Interval i = stats::wilson(c.k, c.n);
        // The tolerance is half a unit in the fourth decimal, the rounding of most of the table's
        // values.
        EXPECT_NEAR(i.low, c.low, 5e-5);
        EXPECT_NEAR(i.high, c.high, 5e-5);
    }
    // Without a trial nothing is known about the rate, so the interval must be the whole range
    // instead of the result of 0/0.
    const stats::Interval none = stats::wilson(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
}

// chiSquareP gives the upper tail, the chance of a statistic at least this large. On two degrees
// it is exactly exp(-x/2), which supplies the e^-0.25 and e^-20 rows without a table.
TEST(Stats, ChiSquareTailsMatchTheTables)
{
    struct Case {
        double x;
        int df;
        double p;
    } cases[] = {
        {3.841459, 1, 0.05}, {6.634897, 1, 0.01},  {5.991465, 2, 0.05},   {18.307038, 10, 0.05},
        {23.209251, 10, 0.01}, {43.772972, 30, 0.05}, {124.342113, 100, 0.05}, {0.5, 2, std::exp(-0.25)},
        {40.0, 2, std::exp(-20.0)}, {0.0, 5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chi2 " + std::to_string(c.x) + " df " + std::to_string(c.df));
        // The tolerance is relative with a small absolute floor. For e^-20, about 2e-9, the floor
        // of 1e-12 is the larger part and still asks for agreement to about 0.05%.
        EXPECT_NEAR(stats::chiSquareP(c.x, c.df), c.p, c.p * 1e-5 + 1e-12);
    }
    // With no degrees of freedom there is nothing to test, so p is 1 whatever the statistic.
    EXPECT_EQ(stats::chiSquareP(7.0, 0), 1.0);
}

TEST(Stats, GoodnessOfFitAndHomogeneityOfWorkedExamples)
{
    // 10, 20, 30 against a third each: (100 + 0 + 100) / 20 = 10 on two degrees, p = e^-5.
    const stats::Test fit = stats::goodnessOfFit({10, 20, 30}, {1 / 3.0, 1 / 3.0, 1 / 3.0});
    EXPECT_NEAR(fit.statistic, 10.0, 1e-9);
    EXPECT_EQ(fit.df, 2);
    EXPECT_NEAR(fit.p, std::exp(-5.0), 1e-9);
    EXPECT_EQ(fit.n, 60);
    // A count where the rules give no chance at all is no fit.
    EXPECT_EQ(stats::goodnessOfFit({3, 1}, {1.0, 0.0}).p, 0.0);
    // 2 x 2: 60 (10*10 - 20*20)^2 / 30^4 = 6.667; a column empty on both sides is left out.
    const stats::Test same = stats::homogeneity({10, 20, 0}, {20, 10, 0});
    EXPECT_NEAR(same.statistic, 60.0 * 300 * 300 / (30.0 * 30 * 30 * 30), 1e-9);
    EXPECT_EQ(same.df, 1);
    EXPECT_NEAR(same.p, 0.009823, 1e-6);
    // The second row is twice the first, so both have the same proportions: the statistic is 0 and
    // p is 1, although the totals differ.
    EXPECT_NEAR(stats::homogeneity({5, 10, 15}, {10, 20, 30}).p, 1.0, 1e-12);
}

TEST(Stats, NinetiethPercentileByNearestRank)
{
    // The rank is 0.9 x 10 = 9, so the ninth smallest value counts. The input is deliberately out
    // of order; the function must not rely on sorted data. A single value is its own percentile,
    // and an empty list gives 0.
    EXPECT_EQ(stats::quantile({5, 1, 4, 2, 3, 6, 8, 7, 10, 9}, 0.9), 9);
    EXPECT_EQ(stats::quantile({4}, 0.9), 4);
    EXPECT_EQ(stats::quantile({}, 0.9), 0);
}

TEST(Seeds, EveryStageAndMatchHasItsOwnSeed)
{
    std::set<long> seen;
    long n = 0;
    // 31-bit seeds: a few thousand matches stay clear of the birthday bound.
    for (int stage = 0; stage <= 10; ++stage)
        for (int m = 0; m < 500; ++m, ++n) {
            const long s = matchSeed(1, stage, m);
            // The range matches what the command line takes for --seed, whose top is 2147483647,
            // and stays clear of -1, which stands for no fixed seed.
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 0x7fffffffL);
            seen.insert(s);
        }
    // The stage and match numbers overlap those of the loop above, for example (3, 7) occurs in
    // both. The last argument must therefore change the seed as well, or the set would come out
    // too small.
    for (int c = 0; c < 50; ++c)
        for (int m = 0; m < 40; ++m, ++n) seen.insert(matchSeed(1, c, m, true));
    EXPECT_EQ(static_cast<long>(seen.size()), n) << "no two matches share a stream";
    EXPECT_NE(matchSeed(1, 3, 0), matchSeed(2, 3, 0)) << "the base seed reaches every match";
    EXPECT_EQ(matchSeed(77, 4, 9), matchSeed(77, 4, 9));
}

// The short run shared by the tests below: two stages of two matches, four jobs on one worker. A
// test changes the copy it gets.
SimulationOptions smallRun()
{
    SimulationOptions o;
    o.matchesPerStage = 2;
    o.firstStage = 1;
    o.lastStage = 2;
    o.jobs = 1;
    o.stuckRecordDir.clear();
    return o;
}

std::vector<unsigned long long> hashes(const SimulationRun& run)
{
    // Results may arrive in any order when several workers play, so they are sorted by stage and
    // match before the hashes are compared: stage 2, match 1 has key 2001. The key is unique while
    // a stage has fewer than 1000 matches and one strength plays.
    std::vector<std::pair<long, unsigned long long>> byJob;
    for (const MatchResult& m : run.matches) byJob.push_back({m.stage * 1000L + m.match, m.recordsHash});
    std::sort(byJob.begin(), byJob.end());
    std::vector<unsigned long long> out;
    for (auto& p : byJob) out.push_back(p.second);
    return out;
}

TEST(Seeds, ARunReplaysFromItsOptionsWhateverTheWorkers)
{
    SimulationOptions o = smallRun();
    SimulationRun one, again, spread, other;
    ASSERT_TRUE(runSimulation(o, one, nullptr));
    ASSERT_TRUE(runSimulation(o, again, nullptr));
    o.jobs = 3;
    ASSERT_TRUE(runSimulation(o, spread, nullptr));
    // The options still ask for three workers here. The change of hashes is put down to the base
    // seed because the run before shows that three workers alone change nothing.
    o.baseSeed = 2;
    ASSERT_TRUE(runSimulation(o, other, nullptr));
    // Checked before the comparisons, since two empty runs would also have equal hashes.
    ASSERT_EQ(one.matches.size(), 4u);
    EXPECT_EQ(hashes(one), hashes(again));
    EXPECT_EQ(hashes(one), hashes(spread)) << "the workers share the matches out, nothing more";
    EXPECT_NE(hashes(one), hashes(other));
    const std::vector<unsigned long long> played = hashes(one);
    const std::set<unsigned long long> distinct(played.begin(), played.end());
    EXPECT_EQ(distinct.size(), 4u) << "each match played its own game";
}

TEST(Workers, AKilledWorkerIsReportedWithTheMatchItWasPlaying)
{
    SimulationOptions o = smallRun();
    o.jobs = 2;
    o.killWorkerAtJob = 2;  // worker 0 plays jobs 0 and 2: stage 2, match 0
    SimulationRun run;
    EXPECT_FALSE(runSimulation(o, run, nullptr)) << "the run says it is incomplete";
    ASSERT_EQ(run.crashes.size(), 1u);
    const CrashReport& c = run.crashes[0];
    EXPECT_EQ(c.worker, 0);
    // A process cannot catch SIGKILL, so the dying worker has no chance to say which match it was
    // in; the report has to come from the surviving side.
    EXPECT_EQ(c.signal, SIGKILL);
    EXPECT_EQ(c.stage, 2);
    EXPECT_EQ(c.match, 0);
    EXPECT_EQ(c.seed, matchSeed(1, 2, 0));
    // Worker 0 had finished job 0 before it was killed at job 2, so one job is lost. Worker 1
    // plays jobs 1 and 3, which leaves three results out of four.
    EXPECT_EQ(c.jobsLost, 1);
    EXPECT_EQ(run.matches.size(), 3u) << "the other matches are all there";
    ASSERT_EQ(run.lost.size(), 1u);
    EXPECT_EQ(run.lost[0].seed, c.seed);
    ASSERT_EQ(run.scratchDirs.size(), 2u);
    struct stat st{};
    // A failing stat means the directory is gone, and that must hold for the killed worker's
    // directory too.
    for (const std::string& d : run.scratchDirs) EXPECT_NE(stat(d.c_str(), &st), 0) << d << " is removed";

    const Report r = buildReport(run, o);
    EXPECT_FALSE(r.complete);
    bool counted = false;
    // The comparison is with the whole list: stage 2 must name this seed and no other. A report
    // without a row for stage 2 fails as well.
    for (const StageRow& row : r.rows)
        if (row.stage == 2) counted = row.crashedSeeds == std::vector<long>{c.seed};
    EXPECT_TRUE(counted) << "its match counts as crashed, with its seed";
}

TEST(Watchdog, AMatchWithoutAHandOverIsStoppedAndWrittenAsARecording)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char dir[] = "/tmp/tradavoro-stuck-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    GameHarness h;
    h.boot();
    MatchPlan plan;
    plan.stage = 3;
    plan.seed = 99;
    // No turn lasts 30 frames: the first one trips it.
    plan.watchdogFrames = 30;
    plan.stuckRecordDir = dir;
    const MatchResult r = playMatch(plan);
    EXPECT_TRUE(r.stuck);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.frames, 30);
    ASSERT_STRNE(r.stuckRecord, "");
    std::ifstream in(r.stuckRecord);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "# tradavoro record 1");
    EXPECT_EQ(lines[1], "# seed 99");
    EXPECT_EQ(lines[2], "# start stage 3");
    EXPECT_EQ(lines[3].rfind("# profile ", 0), 0u);
    EXPECT_EQ(lines[3].size(), std::string("# profile ").size() + 2 * 282) << "the profile file's bytes in hex";
    EXPECT_EQ(lines[4], "# save none");
    // The 30 frames played are the recording's frames 2 to 31, so the end mark stands at 32.
    EXPECT_EQ(lines.back(), "# end 32");
    // The prologue tap: the player's first frame is the recording's frame 2.
    EXPECT_EQ(lines[5], "2 began 480 320");
    // rmdir removes an empty directory, so the recording has to go first.
    std::remove(r.stuckRecord);
    rmdir(dir);
    fixedSeed = -1;
}

TEST(Players, EachStrengthPlaysAWholeMatchByTouches)
{
    SimulationOptions o;
    o.strengths = {0, 1, 2};
    o.matchesPerStage = 2;
    o.firstStage = o.lastStage = 3;
    o.checkInvariants = true;
    o.jobs = 2;
    o.stuckRecordDir.clear();
    SimulationRun run;
    ASSERT_TRUE(runSimulation(o, run, nullptr));
    ASSERT_EQ(run.matches.size(), 6u);
    // Moves and cards are summed over the two matches of a strength, so one match in which a
    // player happens to use no card does not fail the test.
    long cards[kStrengths] = {}, moves[kStrengths] = {};
    for (const MatchResult& r : run.matches) {
        SCOPED_TRACE(std::string(strengthName(r.strength)) + " seed " + std::to_string(r.seed));
        EXPECT_TRUE(r.finished);
        // Either side may win; the match just has to name a winner.
        EXPECT_GE(r.winner, 0);
        EXPECT_FALSE(r.stuck);
        EXPECT_EQ(r.invariantFailures, 0) << r.firstFailure;
        EXPECT_GT(r.taps, 10);
        cards[r.strength] += r.cardsPlayed;
        moves[r.strength] += r.storeMoves;
    }
    EXPECT_EQ(cards[0] + moves[0], 0) << "the novice only rolls and confirms";
    for (int s : {1, 2}) {
        EXPECT_GT(cards[s], 0) << strengthName(s) << " plays cards by touches";
        EXPECT_GT(moves[s], 0) << strengthName(s) << " drags money in and out of its stores";
    }
}

TEST(Players, TheExpertBeatsTheNoviceOnStageFour)
{
    SimulationOptions o;
    o.strengths = {0, 2};
    o.matchesPerStage = 16;
    o.firstStage = o.lastStage = 4;
    o.jobs = 2;
    o.stuckRecordDir.clear();
    SimulationRun run;
    ASSERT_TRUE(runSimulation(o, run, nullptr));
    const Report r = buildReport(run, o);
    ASSERT_EQ(r.rows.size(), 2u);
    const StageRow& novice = r.rows[0];
    const StageRow& expert = r.rows[1];
    // Rows are read by position, so their strengths are checked before the rates are compared.
    ASSERT_EQ(novice.strength, 0);
    ASSERT_EQ(expert.strength, 2);
    // Asking for separate intervals is stricter than asking for more wins. By Wilson's formula 14
    // wins in 16 give about 0.64 to 0.97 and 4 in 16 about 0.10 to 0.50, which do not meet; close
    // results would overlap and fail.
    EXPECT_GT(expert.humanRate.low, novice.humanRate.high)
        << "expert " << expert.humanWins << "/16, novice " << novice.humanWins << "/16: the 95% intervals do not meet";
}

// The soak's short share: every stage and the tutorial for each strength, the invariants
// after every frame. The README gives the long run.
TEST(Soak, EveryStageAndTheTutorialKeepTheInvariantsForEachStrength)
{
    SimulationOptions o;
    o.strengths = {0, 1, 2};
    o.matchesPerStage = 1;
    o.tutorial = true;
    o.checkInvariants = true;
    o.jobs = 2;
    o.baseSeed = 2027;
    o.stuckRecordDir.clear();
    SimulationRun run;
    ASSERT_TRUE(runSimulation(o, run, nullptr));
    // Three strengths times ten stages and the tutorial, one match each: 3 x 11 = 33. The stage
    // range is left at its default, so this count also proves that the default covers every stage.
    ASSERT_EQ(run.matches.size(), 33u);
    for (const MatchResult& m : run.matches) {
        SCOPED_TRACE(std::string(strengthName(m.strength)) + " stage " + std::to_string(m.stage) + " seed " +
                     std::to_string(m.seed));
        EXPECT_FALSE(m.stuck);
        EXPECT_TRUE(m.finished);
        EXPECT_EQ(m.invariantFailures, 0) << m.firstFailure;
    }
}

}  // namespace
