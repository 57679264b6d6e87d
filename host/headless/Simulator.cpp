/*
 * Plays matches and campaigns without a display, spread over forked worker processes, and collects
 * their results. runSimulation turns the options into one job list, and each worker takes a fixed
 * stride of it, plays its jobs through playMatch or playCampaign and writes raw Message structs
 * down its own pipe. The parent polls the pipes, rebuilds the messages, marks jobs done, then
 * reaps the workers and lists what was lost. A match lives in process-wide records such as config,
 * record, vantplayer and mapblock, so a process can play only one at a time, and only after
 * game::launch.
 */
#include "host/headless/Simulator.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/HostApi.h"
#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "host/headless/Invariants.h"
#include "host/headless/players/CardPlayer.h"
#include "host/headless/players/ExpertPlayer.h"
#include "host/headless/players/NovicePlayer.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "persistence/ProfileFile.h"
#include "persistence/bzFile.h"
#include "state/GameState.h"
#include "state/Limits.h"
#include "state/Random.h"

// ---- strengths and seeds ---------------------------------------------------------------

namespace {

// Indexed by strength number, so the order has to agree with the cases in makePlayer.
constexpr const char* kStrengthNames[kStrengths] = {"novice", "card", "expert"};

// A number outside the known strengths yields a novice here, while strengthName answers "?" for
// it.
std::unique_ptr<TouchPlayer> makePlayer(int strength, long seed)
{
    switch (strength) {
    case 1: return std::make_unique<CardPlayer>(seed);
    case 2: return std::make_unique<ExpertPlayer>(seed);
    default: return std::make_unique<NovicePlayer>(seed);
    }
}

unsigned long long mix(unsigned long long z)
{
    // splitmix64's finaliser.
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

const char* strengthName(int strength)
{
    return strength >= 0 && strength < kStrengths ? kStrengthNames[strength] : "?";
}

int strengthByName(const std::string& name)
{
    for (int i = 0; i < kStrengths; ++i)
        if (name == kStrengthNames[i]) return i;
    return -1;
}

// The strength is not an input, so novice, card and expert meet the same seed for the same stage
// and match number, which makes their results comparable. For campaigns the campaign number is
// passed as stage.
long matchSeed(long baseSeed, int stage, int match, bool campaign)
{
    unsigned long long h = mix(static_cast<unsigned long long>(baseSeed));
    // The campaign flag sits at bit 40, clear of the 16 stage bits, so campaign 3 and stage 3
    // don't feed the same value into the mix.
    h = mix(h ^ (static_cast<unsigned long long>(campaign ? 1 : 0) << 40 | static_cast<unsigned long long>(stage & 0xffff)));
    h = mix(h ^ static_cast<unsigned long long>(static_cast<unsigned>(match)));
    // Keeps 31 bits, so the seed is positive even where long has 32 bits; 0 becomes 1, giving a
    // range of 1 to 2147483647.
    const long s = static_cast<long>(h & 0x7fffffffULL);
    return s == 0 ? 1 : s;
}

// ---- one match ------------------------------------------------------------------------

namespace {

// FNV-1a over the values of the records a match leaves (no picture pointers).
struct Hash {
    unsigned long long h = 1469598103934665603ULL;
    template <class T>
    void add(const T& v)
    {
        // Hashes the value's bytes as they lie in memory, so type width and call order both change
        // the result. Padding bytes in a struct would make it unstable, which is why hashRecords
        // passes single fields.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    }
};

// Two matches compare equal only if the fields are added in the same order, so reordering or
// adding one changes every hash.
unsigned long long hashRecords()
{
    Hash h;
    for (const PlayerState& p : vantplayer) {
        for (int v : {p.playerNo, p.moving, p.state, p.cash, p.totalProperty, p.position, p.nextBlock, p.moveTarget,
                      p.jailTurns, p.salaryLevel, p.statA, p.statB, p.statC})
            h.add(v);
        for (int c : p.cardCount) h.add(c);
        for (int c : p.cardEffect) h.add(c);
        h.add(p.jailed);
        h.add(p.franchise10Drawn);
    }
    for (const BlockState& b : mapblock)
        for (int v : {b.kind, b.owner, b.storeLevel, b.prevLevel, b.toll, b.customers, b.capacity, b.propertyValue,
                      b.storeMoney})
            h.add(v);
    for (int v : {record.curPlayer, record.spinCardMove, record.spinCardLeft, record.spinCardRight, record.targetBlock,
                  record.goalCash, config.jewels, config.totalMoney, config.stagesOpen, config.level, config.experience})
        h.add(v);
    return h.h;
}

// A negative value leaves the default in place, so this runs after setDefaultConfig. Raising the
// level also resets the experience it needs: level 3 gives 3 * 50 + 50 = 200.
void applyProfile(const ProfileChoice& p)
{
    if (p.statA >= 0) config.baseStatA = p.statA;
    if (p.statB >= 0) config.baseStatB = p.statB;
    if (p.statC >= 0) config.baseStatC = p.statC;
    if (p.level >= 0) {
        config.level = p.level;
        config.expNeeded = p.level * 50 + 50;
    }
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte of 0xa7 gives digits 10 and 7, "a7", where a signed char
    // would shift to a negative index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const char* phaseName(engine::TouchPhase p)
{
    switch (p) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    case engine::TouchPhase::Ended: return "ended";
    default: return "cancelled";
    }
}

// The stuck match as a desktop recording: the profile it started from, its seed, its start,
// and every touch at the desktop's frame number (the match is asked for after frame 0 and
// its set-up frame is frame 1, so the player's first frame is frame 2).
bool writeStuckRecord(const std::string& file, const MatchPlan& plan, const std::string& profileBytes,
                      const TouchPlayer& player)
{
    // Written beside the target and renamed at the end, so a half-written recording never appears
    // under the final name.
    const std::string tmp = file + ".tmp";
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return false;
    out << "# tradavoro record 1\n# seed " << plan.seed << "\n";
    if (plan.tutorial) out << "# start tutorial\n";
    else out << "# start stage " << plan.stage << "\n";
    out << "# profile " << hex(profileBytes) << "\n# save none\n";
    for (const LoggedTouch& t : player.touches)
        out << (t.frame + 2) << ' ' << phaseName(t.phase) << ' ' << t.x << ' ' << t.y << '\n';
    out << "# end " << (player.frames + 2) << "\n";
    // Closed before the stream is tested, because buffered output may fail only when it is flushed
    // here.
    out.close();
    if (!out || std::rename(tmp.c_str(), file.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// A file that can't be opened gives an empty string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Plays one match from set-up to result on the global records. Unless keepProfile is set it starts
// from the default profile plus plan.profile; otherwise it uses config as the previous match left
// it, which is how a campaign carries progress along.
MatchResult playMatch(const MatchPlan& plan)
{
    if (!plan.keepProfile) {
        setDefaultConfig();
        applyProfile(plan.profile);
    }
    // What the match starts from, for a stuck match's recording.
    std::string profileBytes;
    // Saved and read back before the match starts, since the recording must hold the profile as it
    // was then and not as play left it. With no record directory, or if saving fails, the bytes
    // stay empty.
    if (!plan.stuckRecordDir.empty() && saveConfig())
        profileBytes = readFile(engine::Director::getInstance().getBackend()->writablePath() + kProfileFileName);

    // Stored before startMatch, so that the set-up already runs under this seed.
    fixedSeed = plan.seed;
    MenuScene::startMatch(plan.tutorial ? 1 : plan.stage, plan.tutorial);
    // This set-up frame is not counted in r.frames.
    game::frame();

    MatchResult r{};
    r.strength = plan.strength;
    r.stage = plan.stage;
    r.tutorial = plan.tutorial;
    r.seed = plan.seed;
    r.winner = -1;
    r.end = static_cast<int>(MatchEnd::none);

    std::unique_ptr<TouchPlayer> player = makePlayer(plan.strength, plan.seed);
    player->logTouches = !plan.stuckRecordDir.empty();
    luck::Observer luck;
    luck.begin();
    InvariantWatch invariants;
    int lastPlayer = record.curPlayer;
    long lastTurnFrame = 0;
    // The cap is tested first, so no step runs beyond it. The loop also ends when the player
    // stops, the match disappears or the watchdog fires.
    while (r.frames < plan.frameCap && player->step()) {
        ++r.frames;
        // A turn is counted when the current player changes, so one player moving twice running
        // counts as a single longer turn.
        if (record.curPlayer != lastPlayer) {
            ++r.turns;
            lastPlayer = record.curPlayer;
            lastTurnFrame = r.frames;
        }
        if (r.frames - lastTurnFrame > r.longestTurn) r.longestTurn = r.frames - lastTurnFrame;
        // Step may have ended the match, so the pointer is fetched anew each frame and tested
        // before the observers read from it.
        GameVantoria* g = player->match();
        if (!g) break;
        luck.afterFrame(*g);
        if (plan.checkInvariants) {
            char why[120];
            if (!invariants.check(*g, why, sizeof why)) {
                // Every failing frame is counted, but only the first one's text is kept, as later
                // failures often follow from it.
                if (r.invariantFailures++ == 0)
                    std::snprintf(r.firstFailure, sizeof r.firstFailure, "frame %ld: %s", r.frames, why);
            }
        }
        // Measures frames since the last change of player, not since the start. With a limit of
        // 5000 and a change at frame 1200, the match is stuck at frame 6200. A limit of 0 turns
        // the check off.
        if (plan.watchdogFrames > 0 && r.frames - lastTurnFrame >= plan.watchdogFrames) {
            r.stuck = true;
            break;
        }
    }
    luck.end();
    r.luck = luck.tally;

    // A match still present without a winner was capped, stuck or given up by the player, and
    // stays unfinished with winner -1.
    if (GameVantoria* g = TouchPlayer::runningMatch()) {
        r.winner = TouchPlayer::winner(*g);
        if (r.winner >= 0) {
            r.finished = true;
            // Goal cash is tested first, so a winner who has reached it counts as a goal win even
            // if the rival is bankrupt too.
            r.end = static_cast<int>(vantplayer[r.winner].cash >= record.goalCash ? MatchEnd::goalCash
                                                                                     : MatchEnd::bankruptcy);
        }
    } else if (plan.tutorial) {
        // The tutorial ends by going back to the menu.
        r.finished = true;
    }
    if (r.stuck && !plan.stuckRecordDir.empty()) {
        // For example strength 1, stage 4 and seed 77 give "stuck-card-stage4-77.record". The file
        // is written under the string held in the result, so the two agree even if snprintf cuts
        // it short; a failed write clears it.
        std::snprintf(r.stuckRecord, sizeof r.stuckRecord, "%s/stuck-%s-%s%d-%ld.record", plan.stuckRecordDir.c_str(),
                      strengthName(plan.strength), plan.tutorial ? "tutorial" : "stage", plan.stage, plan.seed);
        if (!writeStuckRecord(r.stuckRecord, plan, profileBytes, *player)) r.stuckRecord[0] = 0;
    }
    r.taps = player->taps;
    // Players not derived from CardPlayer leave these two counts at zero.
    if (const CardPlayer* c = dynamic_cast<const CardPlayer*>(player.get())) {
        r.cardsPlayed = c->cardsPlayed;
        r.storeMoves = c->storeMoves;
    }
    // Player 0 is the human and player 1 the computer.
    r.humanCash = vantplayer[0].cash;
    r.computerCash = vantplayer[1].cash;
    r.jewelsAfter = config.jewels;
    r.recordsHash = hashRecords();
    return r;
}

MatchResult playMatch(int stage, long seed, long frameCap)
{
    MatchPlan plan;
    plan.stage = stage;
    plan.seed = seed;
    plan.frameCap = frameCap;
    return playMatch(plan);
}

// ---- one campaign ---------------------------------------------------------------------

namespace {

// Skill points go one at a time to the lowest ability (A before B before C on a tie), as the
// menu's ability buttons raise them.
void spendSkillPoints()
{
    // With 3 points and abilities 2, 2, 3 the steps are A to 3, B to 3, then A to 4 on the
    // three-way tie. The strict comparison below is what lets the earlier ability win a tie.
    while (config.skillPoints > 0) {
        int* stat[3] = {&config.baseStatA, &config.baseStatB, &config.baseStatC};
        int* lowest = stat[0];
        for (int* s : stat)
            if (*s < *lowest) lowest = s;
        *lowest += 1;
        config.skillPoints -= 1;
    }
}

}  // namespace

// Plays matches on one profile until stage 10 is won or the budget is used up. A loss repeats the
// stage.
CampaignResult playCampaign(const CampaignPlan& plan)
{
    CampaignResult c{};
    c.strength = plan.strength;
    c.campaign = plan.campaign;
    // The same value as the first match's seed, so it names the campaign in reports.
    c.seed = matchSeed(plan.baseSeed, plan.campaign, 0, true);
    setDefaultConfig();
    saveConfig();
    c.jewels[0] = config.jewels;
    int stage = 1;
    // The result's arrays are indexed by match number, so the budget is clamped to the maximum
    // they are built for.
    const int budget = plan.budget < kMaxCampaignMatches ? plan.budget : kMaxCampaignMatches;
    while (c.matches < budget && !c.completed) {
        MatchPlan m;
        m.strength = plan.strength;
        m.stage = stage;
        m.seed = matchSeed(plan.baseSeed, plan.campaign, c.matches, true);
        m.frameCap = plan.frameCap;
        m.watchdogFrames = plan.watchdogFrames;
        // Without this playMatch would reset the profile and wipe out the campaign's progress.
        m.keepProfile = true;
        m.stuckRecordDir = plan.stuckRecordDir;
        const MatchResult r = playMatch(m);
        c.stageOf[c.matches] = stage;
        ++c.matchesAtStage[stage];
        ++c.matches;
        c.stuck += r.stuck;
        c.unfinished += !r.finished;
        // After a win on stage 3 the campaign goes to 4 if stagesOpen is at least 4, and otherwise
        // plays 3 again.
        if (r.winner == 0) {
            ++c.winsAtStage[stage];
            if (stage > c.stageReached) c.stageReached = stage;
            if (stage == 10) c.completed = true;
            // The next stage once the menu has opened it; until then the last one again.
            else if (stage + 1 <= config.stagesOpen) ++stage;
        }
        // Points are spent before saving, so the stored profile and the next match both have the
        // raised abilities.
        spendSkillPoints();
        saveConfig();
        // matches has already been incremented: entry 0 is the starting count and entry n the
        // count after the nth match, one entry more than matches played.
        c.jewels[c.matches] = config.jewels;
    }
    return c;
}

// ---- workers --------------------------------------------------------------------------

namespace {

// For a campaign, match holds the campaign number, stage is -1 and seed is 0, because playCampaign
// derives the seeds itself.
struct Job {
    bool campaign;
    int strength, stage, match;
    bool tutorial;
    long seed;
};

// The position in this list is the job's identity in every message, so the order must depend on
// the options alone. Two strengths with the tutorial, stages 1 to 10 and 100 matches each make 2 *
// 11 * 100 = 2200 jobs, followed by the campaigns.
std::vector<Job> jobsOf(const SimulationOptions& o)
{
    std::vector<Job> jobs;
    for (int s : o.strengths) {
        if (o.tutorial)
            for (int m = 0; m < o.matchesPerStage; ++m) jobs.push_back({false, s, 0, m, true, matchSeed(o.baseSeed, 0, m)});
        for (int stage = o.firstStage; stage <= o.lastStage; ++stage)
            for (int m = 0; m < o.matchesPerStage; ++m)
                jobs.push_back({false, s, stage, m, false, matchSeed(o.baseSeed, stage, m)});
    }
    for (int s : o.strengths)
        for (int c = 0; c < o.campaigns; ++c) jobs.push_back({true, s, -1, c, false, 0});
    return jobs;
}

// Crosses the pipe as raw bytes of fixed size, whatever the type, so its members must stay
// trivially copyable: no strings, vectors or pointers. Only the part named by type is meaningful,
// since the worker reuses one object and older results remain in the rest.
struct Message {
    int type;  // 0 started a job, 1 a match, 2 a campaign
    int job;
    MatchResult match;
    CampaignResult campaign;
};

// A pipe may accept only part of a message, so writing resumes where it stopped; a signal just
// repeats the call.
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

// The worker's writable directory: in memory where the system has it, since every human
// turn start saves the match.
std::string makeScratchDir(int worker)
{
    struct stat st{};
    const std::string base = stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
    // mkdtemp replaces the X's in place. The result ends in a slash because file names are
    // appended directly; an empty string means failure.
    std::string tmpl = base + "/tradavoro-sim-" + std::to_string(worker) + "-XXXXXX";
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) + "/" : std::string();
}

// Expects a directory name ending in a slash and holding plain files only.
void removeDir(const std::string& dir)
{
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) ::unlink((dir + e->d_name).c_str());
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
}

// Runs in the child process. The game is launched once and all of this worker's jobs follow one
// another in it.
int worker(const SimulationOptions& o, const std::vector<Job>& jobs, int index, int jobsCount, const std::string& dir,
           int fd)
{
    engine::HeadlessBackend backend(dir, o.assetRoot);
    backend.recordEffects = false;
    // The scratch directory is removed unread when the run ends: nothing in it needs to
    // survive a power cut.
    bzFile::syncWrites = false;
    game::launch(backend);
    game::frame();

    std::unique_ptr<Message> m(new Message{});
    bool ok = true;
    // With 3 workers, index 1 takes jobs 1, 4, 7 and so on. The split is fixed in advance, so
    // workers need no coordination, but nobody takes over a dead worker's share.
    for (size_t j = static_cast<size_t>(index); j < jobs.size() && ok; j += static_cast<size_t>(jobsCount)) {
        const Job& job = jobs[j];
        // Announced before playing, so that the parent knows which job was running if the process
        // dies.
        m->type = 0;
        m->job = static_cast<int>(j);
        ok = writeAll(fd, m.get(), sizeof *m);
        // Only worker 0 obeys this, so the job must be one of its own, a multiple of the worker
        // count. The start message is already in the pipe by then.
        if (index == 0 && static_cast<int>(j) == o.killWorkerAtJob) ::raise(SIGKILL);
        if (job.campaign) {
            CampaignPlan c;
            c.strength = job.strength;
            c.campaign = job.match;
            c.baseSeed = o.baseSeed;
            c.budget = o.campaignBudget;
            c.frameCap = o.frameCap;
            c.watchdogFrames = o.watchdogFrames;
            c.stuckRecordDir = o.stuckRecordDir;
            m->type = 2;
            m->campaign = playCampaign(c);
        } else {
            MatchPlan s;
            s.strength = job.strength;
            // The tutorial is played as stage 1 but reported as stage 0, set after the match.
            s.stage = job.tutorial ? 1 : job.stage;
            s.tutorial = job.tutorial;
            s.seed = job.seed;
            s.frameCap = o.frameCap;
            s.watchdogFrames = o.watchdogFrames;
            s.checkInvariants = o.checkInvariants;
            s.profile = o.profile;
            s.stuckRecordDir = o.stuckRecordDir;
            m->type = 1;
            m->match = playMatch(s);
            m->match.match = job.match;
            if (job.tutorial) m->match.stage = 0;
        }
        ok = ok && writeAll(fd, m.get(), sizeof *m);
    }
    game::end();
    // A failed write gives a non-zero exit status, which the parent files as a crash.
    return ok ? 0 : 1;
}

// Progress on stderr: a bar redrawn in place on a terminal, a plain line every few
// seconds otherwise.
class Progress {
public:
    Progress(std::FILE* out, long total) : out_(out), total_(total), tty_(out && ::isatty(::fileno(out)))
    {
        start_ = last_ = std::chrono::steady_clock::now();
    }
    void update(long done, bool force = false)
    {
        if (!out_) return;
        const auto now = std::chrono::steady_clock::now();
        const double since = std::chrono::duration<double>(now - last_).count();
        // At most one update per 0.2 seconds on a terminal or 5 seconds in a log, unless forced.
        if (!force && since < (tty_ ? 0.2 : 5.0)) return;
        last_ = now;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // The estimate uses the average rate since the start: 300 of 1200 jobs in 60 seconds is 5
        // per second, so 900 / 5 = 180 seconds, shown as 3:00.
        const double rate = elapsed > 0 ? done / elapsed : 0;
        const double left = rate > 0 ? (total_ - done) / rate : 0;
        const int mins = static_cast<int>(left) / 60, secs = static_cast<int>(left) % 60;
        if (tty_) {
            constexpr int kWidth = 30;
            // Multiplied before dividing, as integer division would otherwise give 0 until the
            // end: 30 * 300 / 1200 fills 7 places.
            const int filled = total_ > 0 ? static_cast<int>(kWidth * done / total_) : kWidth;
            char bar[kWidth + 1];
            for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
            bar[kWidth] = 0;
            std::fprintf(out_, "\r[%s] %ld/%ld  %.0f jobs/s  %d:%02d left ", bar, done, total_, rate, mins, secs);
        } else {
            std::fprintf(out_, "progress: %ld/%ld jobs, %.0f jobs/s, %d:%02d left\n", done, total_, rate, mins, secs);
        }
        std::fflush(out_);
    }
    void finish(long done)
    {
        update(done, true);
        if (out_ && tty_) std::fputc('\n', out_);
    }

private:
    std::FILE* out_;
    long total_;
    bool tty_;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace

// Returns true only if every worker could be set up, every job was reported and every reaped
// worker exited with status 0. Otherwise run still holds the results that did arrive.
bool runSimulation(const SimulationOptions& o, SimulationRun& run, std::FILE* progressOut)
{
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Job> jobs = jobsOf(o);
    const int workers = o.jobs < 1 ? 1 : o.jobs;
    run.jobs = workers;
    run.totalJobs = static_cast<long>(jobs.size());

    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string dir;
        int current = -1;  // job started and not yet reported
        std::vector<char> buffer;
        std::vector<bool> reported;
    };
    std::vector<Worker> w(static_cast<size_t>(workers));
    std::vector<bool> done(jobs.size(), false);
    bool complete = true;
    // Fork copies unflushed stdio buffers, and a child that flushed its copy would print the text
    // twice.
    std::fflush(nullptr);
    for (int i = 0; i < workers; ++i) {
        Worker& k = w[static_cast<size_t>(i)];
        k.dir = makeScratchDir(i);
        int fds[2];
        // The other workers carry on; this one's jobs end up among the lost.
        if (k.dir.empty() || ::pipe(fds) != 0) {
            complete = false;
            continue;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Drops the read ends inherited from earlier workers. Their write ends were closed in
            // the parent before this fork, so no sibling can hold a pipe open and delay its end of
            // file.
            for (int j = 0; j < i; ++j)
                if (w[static_cast<size_t>(j)].fd >= 0) ::close(w[static_cast<size_t>(j)].fd);
            const int rc = worker(o, jobs, i, workers, k.dir, fds[1]);
            ::close(fds[1]);
            // Skips the exit handlers and static destructors the child inherited from the parent.
            std::_Exit(rc);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            complete = false;
            continue;
        }
        k.pid = pid;
        k.fd = fds[0];
    }

    Progress progress(progressOut, static_cast<long>(jobs.size()));
    long finished = 0;
    std::unique_ptr<Message> m(new Message{});
    for (;;) {
        std::vector<pollfd> polls;
        for (Worker& k : w)
            if (k.fd >= 0) polls.push_back({k.fd, POLLIN, 0});
        // A pipe leaves the list at end of file, so the loop runs until every worker has closed
        // its end.
        if (polls.empty()) break;
        // The timeout lets the progress display move on while no results come in.
        const int n = ::poll(polls.data(), polls.size(), 500);
        // After an interrupting signal revents are still the zeros set above, so the pass below
        // does nothing and polling resumes.
        if (n < 0 && errno != EINTR) break;
        for (const pollfd& p : polls) {
            // A hang-up is read as well, because a finished worker's last messages may still be
            // waiting in the pipe.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker* k = nullptr;
            for (Worker& c : w)
                if (c.fd == p.fd) k = &c;
            char chunk[65536];
            const ssize_t got = ::read(p.fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ::close(k->fd);
                k->fd = -1;
                continue;
            }
            k->buffer.insert(k->buffer.end(), chunk, chunk + got);
            // One read may bring several messages or a fragment of one, so whole ones are taken
            // off the front and the rest waits for the next read. A message cut short by a
            // worker's death is never decoded.
            while (k->buffer.size() >= sizeof(Message)) {
                std::memcpy(m.get(), k->buffer.data(), sizeof(Message));
                k->buffer.erase(k->buffer.begin(), k->buffer.begin() + sizeof(Message));
                if (m->job < 0 || static_cast<size_t>(m->job) >= jobs.size()) continue;
                if (m->type == 0) {
                    k->current = m->job;
                    continue;
                }
                k->current = -1;
                // A job counts once, even if it were reported again.
                if (done[static_cast<size_t>(m->job)]) continue;
                done[static_cast<size_t>(m->job)] = true;
                ++finished;
                // Results are stored in order of arrival, which varies between runs, so anything
                // that needs job order has to sort them.
                if (m->type == 1) run.matches.push_back(m->match);
                else run.campaigns.push_back(m->campaign);
            }
        }
        progress.update(finished);
    }
    progress.finish(finished);

    for (int i = 0; i < workers; ++i) {
        Worker& k = w[static_cast<size_t>(i)];
        int status = 0;
        // Reaped only after the pipes have been read, since a worker blocked on a full pipe would
        // never exit.
        if (k.pid > 0 && ::waitpid(k.pid, &status, 0) == k.pid) {
            const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!clean) {
                CrashReport c{};
                c.worker = i;
                // Signal 0 means the process exited by itself, and status -1 that it did not.
                c.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                c.stage = c.match = c.strength = -1;
                // With no job under way, for instance on a crash during shutdown, stage, match and
                // strength stay at -1.
                if (k.current >= 0) {
                    const Job& j = jobs[static_cast<size_t>(k.current)];
                    c.campaign = j.campaign;
                    c.strength = j.strength;
                    c.stage = j.tutorial ? 0 : j.stage;
                    c.match = j.match;
                    c.seed = j.campaign ? matchSeed(o.baseSeed, j.match, 0, true) : j.seed;
                }
                // Walks the worker's own stride: with 10 jobs and 4 workers, worker 1 owns 1, 5
                // and 9, and dying in 5 loses two.
                for (size_t j = static_cast<size_t>(i); j < jobs.size(); j += static_cast<size_t>(workers))
                    c.jobsLost += !done[j];
                run.crashes.push_back(c);
            }
        }
        if (!k.dir.empty()) {
            removeDir(k.dir);
            run.scratchDirs.push_back(k.dir);
        }
    }
    // Also catches the jobs of workers that never started and so have no crash report.
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (done[j]) continue;
        complete = false;
        const Job& job = jobs[j];
        run.lost.push_back({job.campaign, job.strength, job.tutorial ? 0 : job.stage, job.match,
                            job.campaign ? matchSeed(o.baseSeed, job.match, 0, true) : job.seed});
    }
    // A worker can report all its jobs and still fail while shutting down, which counts as
    // incomplete too.
    if (!run.crashes.empty()) complete = false;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return complete;
}
