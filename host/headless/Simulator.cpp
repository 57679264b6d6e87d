#include "host/headless/Simulator.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/ReferencePlayer.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"

namespace {

GameVantoria* runningMatch()
{
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<GameVantoria*>(s->getChildren()[0]);
}

// The worker's writable directory: in memory where the system has it, since every human
// turn start saves the match.
std::string workerDir(int worker)
{
    struct stat st{};
    const std::string base = stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/tradavoro-sim-" + std::to_string(worker) + "-XXXXXX";
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) + "/" : std::string();
}

void removeDir(const std::string& dir)
{
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ::unlink((dir + e->d_name).c_str());
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
}

bool writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int worker(const SimulationOptions& o, int index, int fd)
{
    const std::string dir = workerDir(index);
    if (dir.empty()) return 1;
    engine::HeadlessBackend backend(dir);
    backend.recordEffects = false;
    game::launch(backend);
    game::frame();

    int n = 0;
    bool ok = true;
    for (int stage = o.firstStage; stage <= o.lastStage && ok; ++stage)
        for (int m = 0; m < o.matchesPerStage && ok; ++m, ++n) {
            if (n % o.jobs != index) continue;
            const MatchResult r = playMatch(stage, o.firstSeed + m, o.frameCap);
            ok = writeAll(fd, &r, sizeof r);
        }
    game::end();
    removeDir(dir);
    return ok ? 0 : 1;
}

}  // namespace

MatchResult playMatch(int stage, long seed, long frameCap)
{
    setDefaultConfig();
    fixedSeed = seed;
    MenuScene::startMatch(stage, false);
    game::frame();

    MatchResult r{stage, seed, -1, 0, 0, 0, 0};
    ReferencePlayer player;
    int lastPlayer = record.curPlayer;
    while (r.frames < frameCap && player.step()) {
        ++r.frames;
        if (record.curPlayer != lastPlayer) {
            ++r.turns;
            lastPlayer = record.curPlayer;
        }
    }
    if (GameVantoria* g = runningMatch()) {
        r.winner = ReferencePlayer::winner(*g);
        if (r.winner < 0) {
            // A match that never ends is a fault worth seeing: say where it stood.
            const PlayerState& p = vantplayer[record.curPlayer];
            std::fprintf(stderr,
                         "stage %d seed %ld unfinished after %ld frames: player %d state %d, aiTimer %d aiStep %d, "
                         "moveDelay %d, confirmTimer %d, actionTimer %d, spinStep %d, turnStartDelay %d, "
                         "notice %d salary %d forcedSale %d bonus %d%d%d%d%d pause %d\n",
                         stage, seed, r.frames, record.curPlayer, p.state, g->aiTimer, g->aiStep, g->moveDelay,
                         record.confirmTimer, g->actionTimer, g->spinStep, g->turnStartDelay,
                         g->impossibleNotice->isVisible(), g->salaryPanel->isVisible(),
                         g->forcedSaleNotice->isVisible(), g->storeBonusPanel[0]->isVisible(),
                         g->storeBonusPanel[1]->isVisible(), g->storeBonusPanel[2]->isVisible(),
                         g->storeBonusPanel[3]->isVisible(), g->storeBonusPanel[4]->isVisible(), g->pauseOpen);
        }
    }
    r.humanCash = vantplayer[0].cash;
    r.computerCash = vantplayer[1].cash;
    return r;
}

int runSimulation(const SimulationOptions& o, std::FILE* out)
{
    const int jobs = o.jobs < 1 ? 1 : o.jobs;
    SimulationOptions opts = o;
    opts.jobs = jobs;
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    std::vector<pid_t> pids;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const int rc = worker(opts, w, fds[1]);
            ::close(fds[1]);
            std::_Exit(rc);
        }
        if (pid > 0) pids.push_back(pid);
    }
    ::close(fds[1]);

    const int stages = o.lastStage - o.firstStage + 1;
    struct Tally {
        int matches = 0, human = 0, computer = 0, unfinished = 0;
        double frames = 0, turns = 0;
    };
    std::vector<Tally> tally(static_cast<size_t>(stages > 0 ? stages : 0));
    MatchResult r{};
    size_t got = 0;
    char* buf = reinterpret_cast<char*>(&r);
    for (;;) {
        const ssize_t n = ::read(fds[0], buf + got, sizeof r - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        if (got < sizeof r) continue;
        got = 0;
        const int i = r.stage - o.firstStage;
        if (i < 0 || i >= stages) continue;
        Tally& t = tally[static_cast<size_t>(i)];
        ++t.matches;
        if (r.winner == 0) ++t.human;
        else if (r.winner == 1) ++t.computer;
        else ++t.unfinished;
        t.frames += static_cast<double>(r.frames);
        t.turns += r.turns;
    }
    ::close(fds[0]);

    bool failed = false;
    for (pid_t pid : pids) {
        int status = 0;
        if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    if (static_cast<int>(pids.size()) != jobs) failed = true;

    std::fprintf(out, "stage  matches  human wins  computer wins  unfinished  mean turns  mean minutes\n");
    for (int i = 0; i < stages; ++i) {
        const Tally& t = tally[static_cast<size_t>(i)];
        const double m = t.matches > 0 ? t.matches : 1;
        std::fprintf(out, "%5d  %7d  %9.1f%%  %12.1f%%  %9.1f%%  %10.1f  %12.1f\n", o.firstStage + i, t.matches,
                     100.0 * t.human / m, 100.0 * t.computer / m, 100.0 * t.unfinished / m, t.turns / m,
                     t.frames / m / 3600.0);
    }
    return failed ? 1 : 0;
}
