// Headless host: runs the game without a display, for simulation and smoke runs.
//   tradavoro_headless [--frames N] [--stage N | --tutorial] [--seed N] [--dir PATH] [--assets PATH]
//   tradavoro_headless --simulate N | --campaign N [simulation options]: the balance report
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/headless/Chart.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/HeadlessOptions.h"
#include "host/headless/Report.h"
#include "host/headless/Simulator.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

int refuse(const std::string& why)
{
    std::fprintf(stderr, "tradavoro_headless: %s\n%s", why.c_str(), headlessUsage());
    return 2;
}

// The simulation and its report: 0 done, 2 a report that cannot be written, 3 incomplete.
int simulateAndReport(const HeadlessOptions& options)
{
    std::string error;
    // Refused before the run, so that a long run never ends on a file it cannot write.
    if (!options.chart.empty() && !chartAvailable()) {
        writeChart(Report{}, options.chart, error);
        return refuse("--chart: " + error);
    }
    if (!options.json.empty() && !canWrite(options.json, error)) return refuse("--json: " + error);
    if (!options.chart.empty() && !canWrite(options.chart, error)) return refuse("--chart: " + error);

    SimulationOptions o;
    o.strengths = options.players;
    o.matchesPerStage = options.simulate;
    o.firstStage = options.firstStage;
    o.lastStage = options.lastStage;
    o.tutorial = options.withTutorial && options.simulate > 0;
    o.campaigns = options.campaigns;
    o.campaignBudget = options.campaignBudget;
    o.jobs = options.jobs > 0 ? options.jobs : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (o.jobs < 1) o.jobs = 1;
    if (options.seed >= 0) o.baseSeed = options.seed;
    o.frameCap = options.frameCap;
    o.watchdogFrames = options.watchdog;
    o.checkInvariants = options.checkInvariants;
    o.profile.statA = options.statA;
    o.profile.statB = options.statB;
    o.profile.statC = options.statC;
    o.profile.level = options.level;
    o.stuckRecordDir = options.stuckDir;
    // The pictures' sizes from the pack the desktop plays with, so that the board scrolls as
    // there and a stuck match's record replays to the same positions.
    o.assetRoot = options.assets.empty() ? TRADAVORO_ASSET_DIR : options.assets;
    struct stat board {};
    if (stat((o.assetRoot + "/grp/map_basepan.png").c_str(), &board) != 0) {
        if (!options.assets.empty()) return refuse("--assets: no asset pack in " + options.assets);
        std::fprintf(stderr,
                     "tradavoro_headless: no asset pack in %s (a build without the desktop host): every picture "
                     "plays at the default size, so the board does not scroll and a stuck match's record "
                     "replays on the desktop with other positions\n",
                     o.assetRoot.c_str());
        o.assetRoot.clear();
    }

    SimulationRun run;
    const bool complete = runSimulation(o, run, options.quiet ? nullptr : stderr);
    Report report = buildReport(run, o);
    report.command = options.command;
    printReport(report, stdout);
    std::fflush(stdout);
    int rc = complete && report.complete ? 0 : 3;
    if (!options.json.empty() && !writeJson(report, options.json, error)) {
        std::fprintf(stderr, "tradavoro_headless: %s\n", error.c_str());
        rc = 2;
    }
    if (!options.chart.empty() && !writeChart(report, options.chart, error)) {
        std::fprintf(stderr, "tradavoro_headless: %s\n", error.c_str());
        rc = 2;
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    HeadlessOptions options;
    std::string error;
    if (!parseHeadlessCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "tradavoro_headless: %s\n%s", error.c_str(), headlessUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(headlessUsage(), stdout);
        return 0;
    }
    const int frames = options.frames, stage = options.stage, seed = options.seed, simulate = options.simulate;
    const bool tutorial = options.tutorial;
    std::string dir = options.dir;
    const std::string& assets = options.assets;
    if (simulate > 0 || options.campaigns > 0) return simulateAndReport(options);
    if (dir.back() != '/') dir += '/';
    mkdir(dir.c_str(), 0755);

    engine::HeadlessBackend backend(dir, assets);
    backend.recordEffects = false;  // a long run only needs the count
    game::launch(backend);
    game::frame();
    if (stage || tutorial) {
        if (seed >= 0) fixedSeed = seed;
        MenuScene::startMatch(tutorial ? 1 : stage, tutorial);
    }
    for (int f = 0; f < frames; ++f) game::frame();

    std::printf("frames run: %lu\npictures requested: %zu, missing: %zu\nsounds played: %ld\n",
                engine::Director::getInstance().getTotalFrames(), backend.requestedPictures.size(),
                backend.missingPictures.size(), backend.effectsPlayed);
    std::printf("human cash %d, computer cash %d, current player %d\n", vantplayer[0].cash, vantplayer[1].cash,
                record.curPlayer);
    game::end();
    return 0;
}
