/*
 * Sums up simulated matches and campaigns in a Report and writes it as text or as JSON.
 * buildReport() groups the matches by strength and stage, derives means, quantiles, intervals and
 * luck tests from them, and adds a summary of the campaigns for each strength. printReport() and
 * writeJson() only read the finished report, so what they show agrees. The command text is not set
 * here: the caller has to fill it in before writeJson(). Stage 0 stands for the tutorial
 * throughout.
 */
#include "host/headless/Report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace {

// operator[] makes the row on first use, and the reference stays valid while other rows are added,
// as std::map never moves its nodes. The map's order, strength then stage, becomes the order of
// the report.
StageRow& rowFor(std::map<std::pair<int, int>, StageRow>& rows, int strength, int stage)
{
    StageRow& r = rows[{strength, stage}];
    r.strength = strength;
    r.stage = stage;
    return r;
}

std::vector<long> toVector(const long* v, int n) { return std::vector<long>(v, v + n); }

// Side 0 is the human and side 1 the computer. Each row but the lucky stops tests both sides
// against the odds of the rules and then against each other, which needs counts and odds in the
// same cell order.
void addLuckRows(Report& rep)
{
    const luck::Side* s = rep.luckTotals.side;
    {
        LuckRow r;
        r.what = "move faces";
        for (int i = 0; i < 2; ++i) r.side[i] = stats::goodnessOfFit(toVector(s[i].moveFaces, luck::kFaces), luck::faceOdds());
        r.homogeneity = stats::homogeneity(toVector(s[0].moveFaces, luck::kFaces), toVector(s[1].moveFaces, luck::kFaces));
        rep.luck.push_back(r);
    }
    {
        LuckRow r;
        r.what = "hands";
        const std::vector<double> odds = luck::handOdds();
        for (int i = 0; i < 2; ++i) r.side[i] = stats::goodnessOfFit(toVector(s[i].hands, luck::kHands), odds);
        r.homogeneity = stats::homogeneity(toVector(s[0].hands, luck::kHands), toVector(s[1].hands, luck::kHands));
        rep.luck.push_back(r);
    }
    {
        // Lucky and plain stops against the chances the ability gave: one degree of freedom.
        LuckRow r;
        r.what = "lucky stops";
        // The observer counts only the human's stops, so there is no second side to compare with;
        // the observed and expected numbers are given instead.
        r.hasHomogeneity = false;
        for (int i = 0; i < 2; ++i) {
            stats::Test& t = r.side[i];
            t.n = s[i].stops;
            if (t.n == 0) continue;
            // Two cells, lucky and plain, whose expected counts are e and n - e. With 100 stops,
            // 20 expected and 28 lucky, the statistic is 64 / 20 + 64 / 80 = 4.
            const double n = static_cast<double>(t.n), e = s[i].luckyExpected, o = static_cast<double>(s[i].luckyStops);
            // Both expected counts are divisors; if either is not positive the test keeps its
            // defaults apart from n.
            if (e > 0 && n - e > 0) {
                t.statistic = (o - e) * (o - e) / e + (o - e) * (o - e) / (n - e);
                t.df = 1;
                t.p = stats::chiSquareP(t.statistic, 1);
            }
        }
        r.luckyObserved = static_cast<double>(s[0].luckyStops);
        r.luckyExpected = s[0].luckyExpected;
        rep.luck.push_back(r);
    }
    for (int g = 0; g < luck::kGroups; ++g) {
        LuckRow r;
        r.what = "chance draws group " + std::to_string(g + 1);
        const std::vector<double> odds = luck::drawOdds(g + 1);
        for (int i = 0; i < 2; ++i) r.side[i] = stats::goodnessOfFit(toVector(s[i].draws[g], luck::kDrawCells), odds);
        r.homogeneity =
            stats::homogeneity(toVector(s[0].draws[g], luck::kDrawCells), toVector(s[1].draws[g], luck::kDrawCells));
        rep.luck.push_back(r);
    }
}

}  // namespace

// The order of the steps matters: rows are set up first, then matches are summed and lost jobs
// added, and only then are means and intervals taken, as the rows are copied into the report at
// that point.
Report buildReport(const SimulationRun& run, const SimulationOptions& o)
{
    Report rep;
    rep.seconds = run.seconds;
    rep.jobs = run.jobs;
    rep.crashes = run.crashes;
    rep.campaignRuns = run.campaigns;
    rep.complete = run.crashes.empty() && run.lost.empty();

    std::map<std::pair<int, int>, StageRow> rows;
    std::map<std::pair<int, int>, std::vector<double>> turns, frames;
    // Every requested row exists from the start, so a stage whose matches were all lost still
    // shows, with zeros. A run of campaigns alone, with matchesPerStage 0, gets no stage rows.
    for (int s : o.strengths) {
        if (o.tutorial) rowFor(rows, s, 0);
        for (int stage = o.firstStage; stage <= o.lastStage && o.matchesPerStage > 0; ++stage) rowFor(rows, s, stage);
    }
    // run is const, so a copy is sorted. The hash, the seed lists and the first failure depend on
    // the order, and sorting frees them from the order in which the results came in.
    std::vector<MatchResult> matches = run.matches;
    std::sort(matches.begin(), matches.end(), [](const MatchResult& a, const MatchResult& b) {
        return std::tie(a.strength, a.stage, a.match) < std::tie(b.strength, b.stage, b.match);
    });
    unsigned long long h = 1469598103934665603ULL;
    for (const MatchResult& m : matches) {
        // Multiplying after each XOR makes the result depend on the order of the matches as well
        // as on their hashes; overflow just wraps, the type being unsigned.
        h = (h ^ m.recordsHash) * 1099511628211ULL;
        StageRow& r = rowFor(rows, m.strength, m.stage);
        ++r.matches;
        ++rep.matches;
        rep.frames += m.frames;
        rep.luckTotals.add(m.luck);
        // Each match falls into one class, the winner being asked first: a win for either side, a
        // completed tutorial, stuck, or unfinished.
        if (m.winner == 0) {
            ++r.humanWins;
            ++(m.end == static_cast<int>(MatchEnd::goalCash) ? r.humanByGoal : r.humanByBankruptcy);
        } else if (m.winner == 1) {
            ++r.computerWins;
            ++(m.end == static_cast<int>(MatchEnd::goalCash) ? r.computerByGoal : r.computerByBankruptcy);
        } else if (m.tutorial && m.finished) {
            ++r.tutorialsDone;
        } else if (m.stuck) {
            r.stuckSeeds.push_back(m.seed);
            if (m.stuckRecord[0]) r.stuckRecords.push_back(m.stuckRecord);
        } else {
            r.unfinishedSeeds.push_back(m.seed);
        }
        if (m.stuck) rep.complete = false;
        r.longestTurn = std::max(r.longestTurn, m.longestTurn);
        // Tested before the count is added, so only the first failing match in sorted order is
        // named.
        if (m.invariantFailures > 0 && r.invariantFailures == 0)
            r.firstFailure = "seed " + std::to_string(m.seed) + " " + m.firstFailure;
        r.invariantFailures += m.invariantFailures;
        turns[{m.strength, m.stage}].push_back(m.turns);
        frames[{m.strength, m.stage}].push_back(static_cast<double>(m.frames));
    }
    rep.resultsHash = h;
    // A lost job gave no result, so it shows only as a crashed seed and is not in the row's match
    // count. Campaigns have no stage row and are skipped.
    for (const SimulationRun::Lost& l : run.lost)
        if (!l.campaign) rowFor(rows, l.strength, l.stage).crashedSeeds.push_back(l.seed);
    for (auto& [key, r] : rows) {
        const std::vector<double>& t = turns[key];
        const std::vector<double>& f = frames[key];
        double st = 0, sf = 0;
        for (double v : t) st += v;
        for (double v : f) sf += v;
        if (!t.empty()) {
            r.meanTurns = st / static_cast<double>(t.size());
            r.meanFrames = sf / static_cast<double>(f.size());
        }
        r.p90Turns = stats::quantile(t, 0.9);
        r.p90Frames = stats::quantile(f, 0.9);
        // The rate is over all matches, not just the decided ones: 40 wins, 50 losses and 10
        // unfinished matches are 40 of 100.
        r.humanRate = stats::wilson(r.humanWins, r.matches);
        rep.rows.push_back(r);
    }
    addLuckRows(rep);

    for (int s : o.strengths) {
        if (o.campaigns <= 0) break;
        CampaignSummary c;
        c.strength = s;
        // Campaigns that played a match at the stage, the divisor for that stage's means; index 0
        // stays unused.
        int played[11] = {};
        long totalMatches = 0;
        for (const CampaignResult& r : run.campaigns) {
            if (r.strength != s) continue;
            ++c.campaigns;
            c.completed += r.completed;
            c.stuck += r.stuck;
            c.unfinished += r.unfinished;
            totalMatches += r.matches;
            rep.campaignMatches += r.matches;
            // Adds one to every stage up to the one reached, so a campaign that got to 7 counts in
            // 0 to 7 and the curve can only fall.
            for (int st = 0; st <= 10; ++st)
                if (r.stageReached >= st) c.reached[st] += 1;
            for (int st = 1; st <= 10; ++st) {
                if (r.matchesAtStage[st] == 0) continue;
                ++played[st];
                c.matchesAtStage[st] += r.matchesAtStage[st];
                // jewels has an entry before the first match and one after each, so the stock
                // after match i is at i + 1. With stageOf 1, 1, 2 the last match of stage 1 has
                // index 1 and its stock is jewels[2].
                int last = 0;
                for (int i = 0; i < r.matches; ++i)
                    if (r.stageOf[i] == st) last = i;
                c.jewelsAtStage[st] += r.jewels[last + 1];
            }
        }
        for (int st = 0; st <= 10; ++st) {
            // reached goes from a count to a share of all campaigns, 3 of 4 becoming 0.75, whereas
            // the means below are over those that played the stage.
            if (c.campaigns > 0) c.reached[st] /= c.campaigns;
            if (played[st] > 0) {
                c.matchesAtStage[st] /= played[st];
                c.jewelsAtStage[st] /= played[st];
            }
        }
        c.meanMatches = c.campaigns > 0 ? static_cast<double>(totalMatches) / c.campaigns : 0;
        rep.campaigns.push_back(c);
    }
    // Up to here matches held only the single-stage ones. printReport() gets that number back by
    // subtracting campaignMatches.
    rep.matches += rep.campaignMatches;
    // Worker time, not wall time: 1200 matches in 60 s on 4 workers are 5 a second for each.
    const double workerSeconds = rep.seconds * rep.jobs;
    rep.matchesPerSecondPerWorker = workerSeconds > 0 ? rep.matches / workerSeconds : 0;
    return rep;
}

namespace {

void printSeeds(std::FILE* out, const char* what, const std::vector<long>& seeds)
{
    if (seeds.empty()) return;
    std::fprintf(out, "    %s seeds:", what);
    for (size_t i = 0; i < seeds.size() && i < 20; ++i) std::fprintf(out, " %ld", seeds[i]);
    if (seeds.size() > 20) std::fprintf(out, " ... (%zu in all, see the JSON)", seeds.size());
    std::fputc('\n', out);
}

}  // namespace

void printReport(const Report& rep, std::FILE* out)
{
    int strength = -1;
    for (const StageRow& r : rep.rows) {
        if (r.strength != strength) {
            strength = r.strength;
            std::fprintf(out,
                         "\nplayer %s\n"
                         "stage  matches  human wins  95%% interval    human by goal/bankr.  computer by goal/bankr."
                         "  unfin.  stuck  crashed  turns mean/p90  frames mean/p90\n",
                         strengthName(strength));
        }
        const long crashed = static_cast<long>(r.crashedSeeds.size());
        if (r.stage == 0) {
            std::fprintf(out, "tutorial %5ld  completed %ld  unfin. %zu  stuck %zu  crashed %ld  frames mean %.0f\n",
                         r.matches, r.tutorialsDone, r.unfinishedSeeds.size(), r.stuckSeeds.size(), crashed,
                         r.meanFrames);
        } else {
            // A row without matches divides by 1 and prints 0.0 percent.
            const double n = r.matches > 0 ? static_cast<double>(r.matches) : 1;
            std::fprintf(out,
                         "%5d  %7ld  %9.1f%%  %5.1f-%5.1f%%  %9ld / %-9ld  %11ld / %-9ld  %6zu  %5zu  %7ld  %6.1f / %-6.0f"
                         "  %7.0f / %-7.0f\n",
                         r.stage, r.matches, 100.0 * r.humanWins / n, 100 * r.humanRate.low, 100 * r.humanRate.high,
                         r.humanByGoal, r.humanByBankruptcy, r.computerByGoal, r.computerByBankruptcy,
                         r.unfinishedSeeds.size(), r.stuckSeeds.size(), crashed, r.meanTurns, r.p90Turns,
                         r.meanFrames, r.p90Frames);
        }
        printSeeds(out, "unfinished", r.unfinishedSeeds);
        printSeeds(out, "stuck", r.stuckSeeds);
        printSeeds(out, "crashed", r.crashedSeeds);
        for (const std::string& f : r.stuckRecords) std::fprintf(out, "    stuck match recorded: %s\n", f.c_str());
        if (r.invariantFailures > 0)
            std::fprintf(out, "    invariant failures: %ld, first: %s\n", r.invariantFailures, r.firstFailure.c_str());
    }

    // Luck is summed from single-stage matches only, so a run of campaigns alone has no table to
    // show.
    if (rep.matches > rep.campaignMatches) {
        std::fprintf(out, "\nluck per side against the odds of the rules (chi-square p; n observations)\n");
        std::fprintf(out, "%-22s  %-24s  %-24s  %s\n", "", "human", "computer", "human vs computer");
        for (const LuckRow& l : rep.luck) {
            char a[64], b[64], c[64];
            std::snprintf(a, sizeof a, "p %.3f  n %ld", l.side[0].p, l.side[0].n);
            std::snprintf(b, sizeof b, "p %.3f  n %ld", l.side[1].p, l.side[1].n);
            if (l.hasHomogeneity) std::snprintf(c, sizeof c, "p %.3f (df %d)", l.homogeneity.p, l.homogeneity.df);
            else std::snprintf(c, sizeof c, "%.0f lucky of %.1f expected", l.luckyObserved, l.luckyExpected);
            std::fprintf(out, "%-22s  %-24s  %-24s  %s\n", l.what.c_str(), a, b, c);
        }
    }

    for (const CampaignSummary& c : rep.campaigns) {
        std::fprintf(out,
                     "\ncampaigns, player %s: %d campaigns, %d won stage 10, %.1f matches each, %ld stuck, %ld "
                     "unfinished matches\n",
                     strengthName(c.strength), c.campaigns, c.completed, c.meanMatches, c.stuck, c.unfinished);
        std::fprintf(out, "stage          ");
        for (int s = 1; s <= 10; ++s) std::fprintf(out, "%7d", s);
        std::fprintf(out, "\nreached (won)  ");
        for (int s = 1; s <= 10; ++s) std::fprintf(out, "%6.0f%%", 100 * c.reached[s]);
        std::fprintf(out, "\nmatches there  ");
        for (int s = 1; s <= 10; ++s) std::fprintf(out, "%7.1f", c.matchesAtStage[s]);
        std::fprintf(out, "\njewels after   ");
        for (int s = 1; s <= 10; ++s) std::fprintf(out, "%7.0f", c.jewelsAtStage[s]);
        std::fputc('\n', out);
    }

    for (const CrashReport& c : rep.crashes) {
        if (c.signal) std::fprintf(out, "\nworker %d was killed by signal %d", c.worker, c.signal);
        else std::fprintf(out, "\nworker %d exited with status %d", c.worker, c.status);
        if (c.match >= 0)
            std::fprintf(out, " playing %s %s %d match %d seed %ld", strengthName(c.strength),
                         c.campaign ? "campaign" : "stage", c.campaign ? c.match : c.stage, c.match, c.seed);
        std::fprintf(out, "; %d of its jobs count as crashed\n", c.jobsLost);
    }
    std::fprintf(out,
                 "\n%ld matches (%ld in campaigns) in %.1f s on %d workers: %.1f matches/s per worker; "
                 "results hash %016llx%s\n",
                 rep.matches, rep.campaignMatches, rep.seconds, rep.jobs, rep.matchesPerSecondPerWorker,
                 rep.resultsHash, rep.complete ? "" : "; the run is INCOMPLETE");
}

namespace {

// JSON has no infinity or NaN. A chi-square statistic is never negative, so -1 marks such a value.
nlohmann::json testJson(const stats::Test& t)
{
    return {{"statistic", std::isfinite(t.statistic) ? t.statistic : -1.0}, {"df", t.df}, {"p", t.p}, {"n", t.n}};
}

}  // namespace

// Tries the temporary name that writeJson() uses, so a report already at path is left as it is.
// Passing shows that the file can be created, not that the disk has room.
bool canWrite(const std::string& path, std::string& error)
{
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    std::remove(tmp.c_str());
    return true;
}

// The document is built in memory, written to a temporary file beside the target and renamed over
// it, so a failure on the way leaves an earlier report in place. On failure error gives the reason
// and the temporary file is removed.
bool writeJson(const Report& rep, const std::string& path, std::string& error)
{
    using nlohmann::json;
    json j;
    j["command"] = rep.command;
    j["matches"] = rep.matches;
    j["seconds"] = rep.seconds;
    j["workers"] = rep.jobs;
    j["matchesPerSecondPerWorker"] = rep.matchesPerSecondPerWorker;
    j["complete"] = rep.complete;
    // Kept as a string of 16 hex digits: readers that hold numbers as doubles are exact only up to
    // 2 to the 53rd.
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", rep.resultsHash);
    j["resultsHash"] = hash;
    json stages = json::array();
    for (const StageRow& r : rep.rows) {
        // Both arms for the stage are wrapped in json so that they have one type: the tutorial is
        // a string, the others are numbers. Without matches the win rate is 0.
        stages.push_back({{"player", strengthName(r.strength)},
                          {"stage", r.stage == 0 ? json("tutorial") : json(r.stage)},
                          {"matches", r.matches},
                          {"humanWins", r.humanWins},
                          {"computerWins", r.computerWins},
                          {"humanWinRate", r.matches ? static_cast<double>(r.humanWins) / r.matches : 0.0},
                          {"humanWinRate95", {r.humanRate.low, r.humanRate.high}},
                          {"humanByGoalCash", r.humanByGoal},
                          {"humanByBankruptcy", r.humanByBankruptcy},
                          {"computerByGoalCash", r.computerByGoal},
                          {"computerByBankruptcy", r.computerByBankruptcy},
                          {"tutorialsCompleted", r.tutorialsDone},
                          {"turnsMean", r.meanTurns},
                          {"turnsP90", r.p90Turns},
                          {"framesMean", r.meanFrames},
                          {"framesP90", r.p90Frames},
                          {"longestTurnFrames", r.longestTurn},
                          {"unfinishedSeeds", r.unfinishedSeeds},
                          {"stuckSeeds", r.stuckSeeds},
                          {"stuckRecords", r.stuckRecords},
                          {"crashedSeeds", r.crashedSeeds},
                          {"invariantFailures", r.invariantFailures}});
    }
    j["stages"] = stages;
    json luckRows = json::array();
    const char* sides[2] = {"human", "computer"};
    for (const LuckRow& l : rep.luck) {
        json row = {{"what", l.what}};
        for (int s = 0; s < 2; ++s) row[sides[s]] = testJson(l.side[s]);
        if (l.hasHomogeneity) row["humanVsComputer"] = testJson(l.homogeneity);
        else row["luckyObserved"] = l.luckyObserved, row["luckyExpected"] = l.luckyExpected;
        luckRows.push_back(row);
    }
    j["luck"] = luckRows;
    // The raw counts behind the tests, with the odds in the same cell order, so that the fits can
    // be worked out anew from the file.
    json counts;
    for (int s = 0; s < 2; ++s) {
        const luck::Side& side = rep.luckTotals.side[s];
        json draws = json::array();
        for (const auto& g : side.draws) draws.push_back(std::vector<long>(g, g + luck::kDrawCells));
        counts[sides[s]] = {{"moveFaces", std::vector<long>(side.moveFaces, side.moveFaces + luck::kFaces)},
                            {"hands", std::vector<long>(side.hands, side.hands + luck::kHands)},
                            {"stops", side.stops},
                            {"luckyStops", side.luckyStops},
                            {"chanceDraws", draws}};
    }
    counts["odds"] = {{"moveFaces", luck::faceOdds()},
                      {"hands", luck::handOdds()},
                      {"chanceDraws", {luck::drawOdds(1), luck::drawOdds(2), luck::drawOdds(3)}}};
    j["luckCounts"] = counts;
    json camps = json::array();
    for (const CampaignSummary& c : rep.campaigns) {
        json runs = json::array();
        for (const CampaignResult& r : rep.campaignRuns) {
            if (r.strength != c.strength) continue;
            // Only the used part of the arrays is copied: one stage per match, and one jewel count
            // more than matches, for the stock at the start.
            runs.push_back({{"campaign", r.campaign},
                            {"seed", r.seed},
                            {"stageReached", r.stageReached},
                            {"matches", r.matches},
                            {"stuck", r.stuck},
                            {"stages", std::vector<int>(r.stageOf, r.stageOf + r.matches)},
                            {"jewels", std::vector<int>(r.jewels, r.jewels + r.matches + 1)}});
        }
        // reached starts at stage 0 and has 11 entries; the other two start at stage 1 and have
        // 10, so the same index means different stages.
        camps.push_back({{"player", strengthName(c.strength)},
                         {"campaigns", c.campaigns},
                         {"completed", c.completed},
                         {"meanMatches", c.meanMatches},
                         {"reached", std::vector<double>(c.reached, c.reached + 11)},
                         {"matchesAtStage", std::vector<double>(c.matchesAtStage + 1, c.matchesAtStage + 11)},
                         {"jewelsAtStage", std::vector<double>(c.jewelsAtStage + 1, c.jewelsAtStage + 11)},
                         {"runs", runs}});
    }
    j["campaigns"] = camps;
    json crashes = json::array();
    for (const CrashReport& c : rep.crashes)
        crashes.push_back({{"worker", c.worker},
                           {"signal", c.signal},
                           {"status", c.status},
                           {"player", c.strength >= 0 ? strengthName(c.strength) : ""},
                           {"campaign", c.campaign},
                           {"stage", c.stage},
                           {"match", c.match},
                           {"seed", c.seed},
                           {"jobsLost", c.jobsLost}});
    j["crashes"] = crashes;

    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(1) << '\n';
        // Pushes the buffered text out before the state is tested; a write that failed later, in
        // the destructor, would go unnoticed.
        out.flush();
        if (!out) {
            error = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    // On POSIX the rename replaces an existing file in one step, so a reader sees the old report
    // or the new one, never a part.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + tmp + " to " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
