// Headless host: runs the game without a display, for simulation and smoke runs.
//   tradavoro_headless [--frames N] [--stage N | --tutorial] [--seed N] [--dir PATH] [--assets PATH]
//   tradavoro_headless --simulate N [--stages A-B] [--player NAME[,NAME...]] [--campaign N] ...
// --help lists every option.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "host/headless/Chart.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/Report.h"
#include "host/headless/Simulator.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

constexpr const char* kUsage =
    "usage: tradavoro_headless [--frames N] [--stage 1..10 | --tutorial] [--seed N] [--dir WRITABLE_DIR]\n"
    "                          [--assets ASSET_DIR]\n"
    "       tradavoro_headless --simulate MATCHES_PER_STAGE [options]\n"
    "       tradavoro_headless --campaign CAMPAIGNS [options]\n"
    "\n"
    "simulation options:\n"
    "  --player NAME[,NAME...]  novice, card or expert (default novice); each is played in turn\n"
    "  --stages A-B             stages to play (default 1-10)\n"
    "  --with-tutorial          also play MATCHES_PER_STAGE tutorials\n"
    "  --abilities A/B/C        the human's base abilities for single-stage matches (default 1/1/1)\n"
    "  --level N                the profile's level for single-stage matches (default 1)\n"
    "  --campaign N             N campaigns per player from a first-launch profile (see README)\n"
    "  --campaign-budget N      matches a campaign may play at most (default 100, at most 200)\n"
    "  --jobs J                 worker processes (default: every core)\n"
    "  --seed N                 the base seed every match seed is hashed from (default 1)\n"
    "  --frame-cap N            frames after which a match counts as unfinished (default 400000)\n"
    "  --watchdog N             frames without a hand-over after which a match is stuck (default 36000)\n"
    "  --check-invariants       check the records' invariants after every frame\n"
    "  --stuck-dir DIR          where stuck matches are written as desktop recordings (default .)\n"
    "  --json FILE              the whole report as JSON\n"
    "  --chart FILE.png         win rates and the campaign curve as a chart\n"
    "  --quiet                  no progress on stderr\n"
    "  --help                   this text\n"
    "exit status: 0 done, 2 bad command line, 3 the run is incomplete (a worker crashed or a match stuck)\n";

bool parseLong(const char* s, long lo, long hi, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (!s[0] || *end || errno || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseInt(const char* s, long lo, long hi, int& out)
{
    long v = 0;
    if (!parseLong(s, lo, hi, v)) return false;
    out = static_cast<int>(v);
    return true;
}

int usage(const std::string& why)
{
    std::fprintf(stderr, "tradavoro_headless: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// "A-B" within 1..10.
bool parseStages(const std::string& v, int& first, int& last)
{
    const size_t dash = v.find('-');
    if (dash == std::string::npos) return false;
    return parseInt(v.substr(0, dash).c_str(), 1, 10, first) && parseInt(v.substr(dash + 1).c_str(), first, 10, last);
}

// "A/B/C", each 1..999.
bool parseAbilities(const std::string& v, ProfileChoice& p)
{
    const size_t a = v.find('/'), b = a == std::string::npos ? a : v.find('/', a + 1);
    if (b == std::string::npos) return false;
    return parseInt(v.substr(0, a).c_str(), 1, 999, p.statA) &&
           parseInt(v.substr(a + 1, b - a - 1).c_str(), 1, 999, p.statB) &&
           parseInt(v.substr(b + 1).c_str(), 1, 999, p.statC);
}

bool parsePlayers(const std::string& v, std::vector<int>& out, std::string& bad)
{
    out.clear();
    size_t from = 0;
    for (;;) {
        const size_t comma = v.find(',', from);
        const std::string name = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const int s = strengthByName(name);
        if (s < 0) {
            bad = name;
            return false;
        }
        out.push_back(s);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 600, stage = 0, seed = -1, simulate = 0, campaigns = 0;
    bool tutorial = false;
    std::string dir = "./tradavoro-data/", assets, jsonFile, chartFile;
    bool quiet = false;
    SimulationOptions o;
    o.jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (o.jobs < 1) o.jobs = 1;
    std::string command = "tradavoro_headless";
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--tutorial") { tutorial = true; continue; }
        if (a == "--with-tutorial") { o.tutorial = true; continue; }
        if (a == "--check-invariants") { o.checkInvariants = true; continue; }
        if (a == "--quiet") { quiet = true; continue; }
        static const char* const kWithValue[] = {"--frames", "--stage", "--seed", "--simulate", "--jobs", "--frame-cap",
                                                 "--stages", "--dir", "--assets", "--player", "--abilities", "--level",
                                                 "--campaign", "--campaign-budget", "--watchdog", "--stuck-dir",
                                                 "--json", "--chart"};
        bool known = false;
        for (const char* k : kWithValue) known = known || a == k;
        if (!known) return usage("unknown option " + a);
        if (i + 1 >= argc) return usage(a + " needs a value");
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--frames") ok = parseInt(v, 0, 100000000, frames);
        else if (a == "--stage") ok = parseInt(v, 1, 10, stage);
        else if (a == "--seed") ok = parseInt(v, 0, 2147483647, seed);
        else if (a == "--simulate") ok = parseInt(v, 1, 1000000, simulate);
        else if (a == "--jobs") ok = parseInt(v, 1, 256, o.jobs);
        else if (a == "--frame-cap") ok = parseLong(v, 1, 100000000, o.frameCap);
        else if (a == "--watchdog") ok = parseLong(v, 1, 100000000, o.watchdogFrames);
        else if (a == "--stages") ok = parseStages(v, o.firstStage, o.lastStage);
        else if (a == "--abilities") ok = parseAbilities(v, o.profile);
        else if (a == "--level") ok = parseInt(v, 1, 99, o.profile.level);
        else if (a == "--campaign") ok = parseInt(v, 1, 100000, campaigns);
        else if (a == "--campaign-budget") ok = parseInt(v, 1, kMaxCampaignMatches, o.campaignBudget);
        else if (a == "--player") {
            std::string bad;
            if (!parsePlayers(v, o.strengths, bad))
                return usage("unknown player '" + bad + "' (novice, card or expert)");
        }
        else if (a == "--dir") { ok = *v; dir = v; }
        else if (a == "--assets") { ok = *v; assets = v; }
        else if (a == "--stuck-dir") { ok = *v; o.stuckRecordDir = v; }
        else if (a == "--json") { ok = *v; jsonFile = v; }
        else if (a == "--chart") { ok = *v; chartFile = v; }
        if (!ok) return usage(std::string("bad value for ") + a + ": '" + v + "'");
    }

    if (simulate > 0 || campaigns > 0) {
        std::string error;
        if (!chartFile.empty() && !chartAvailable()) {
            writeChart(Report{}, chartFile, error);
            return usage("--chart: " + error);
        }
        // Refused before the run, so that a long run never ends on a path it cannot write.
        if (!jsonFile.empty() && !canWrite(jsonFile, error)) return usage("--json: " + error);
        if (!chartFile.empty() && !canWrite(chartFile, error)) return usage("--chart: " + error);
        o.matchesPerStage = simulate;
        o.campaigns = campaigns;
        if (simulate == 0) o.tutorial = false;
        if (seed >= 0) o.baseSeed = seed;
        SimulationRun run;
        const bool complete = runSimulation(o, run, quiet ? nullptr : stderr);
        Report report = buildReport(run, o);
        report.command = command;
        printReport(report, stdout);
        std::fflush(stdout);
        int rc = complete && report.complete ? 0 : 3;
        if (!jsonFile.empty() && !writeJson(report, jsonFile, error)) {
            std::fprintf(stderr, "tradavoro_headless: %s\n", error.c_str());
            rc = 2;
        }
        if (!chartFile.empty() && !writeChart(report, chartFile, error)) {
            std::fprintf(stderr, "tradavoro_headless: %s\n", error.c_str());
            rc = 2;
        }
        return rc;
    }
    if (dir.back() != '/') dir += '/';
    mkdir(dir.c_str(), 0755);

    engine::HeadlessBackend backend(dir, assets);
    backend.recordEffects = false;  // a long run only needs the count
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(&backend);
    GameApp app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    director.mainLoop();
    if (stage || tutorial) {
        if (seed >= 0) fixedSeed = seed;
        MenuScene::startMatch(tutorial ? 1 : stage, tutorial);
    }
    for (int f = 0; f < frames; ++f) director.mainLoop();

    std::printf("frames run: %lu\npictures requested: %zu, missing: %zu\nsounds played: %ld\n",
                director.getTotalFrames(), backend.requestedPictures.size(), backend.missingPictures.size(),
                backend.effectsPlayed);
    std::printf("human cash %d, computer cash %d, current player %d\n", vantplayer[0].cash, vantplayer[1].cash,
                record.curPlayer);
    director.end();
    return 0;
}
