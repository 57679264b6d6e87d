// The tour of the screenshot series (scripts/screenshots.sh): matches played by touches
// that between them show every panel of the match screen, for the human and for the
// computer, and the tutorial's refusals. Each tour must still reach what it is there to
// show; TRADAVORO_TOUR=DIR writes each as a tap script with the frames where its panels
// first stand, the series' input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "host/desktop/StateDump.h"
#include "host/headless/players/ExpertPlayer.h"
#include "host/headless/players/ScreenPoints.h"
#include "match/GameVantoria.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Random.h"
#include "tests/harness/GameHarness.h"

namespace {

using engine::shown;
using namespace screen;

// Frames a look must hold before it is shot: panels and pictures have settled by then.
constexpr int kSettleFrames = 4;
// The series is made at the desktop's --speed 4 (frame updates per drawn frame): the pace
// the pause panel shows and changes, nothing else.
constexpr int kSeriesSpeed = 4;

// What is on screen now, by the names the series gives its pictures (without -you/-rival).
std::vector<std::string> looksOnScreen(const GameVantoria& g)
{
    std::vector<std::string> out;
    const bool spin = shown(g.diceBase) && g.diceBase->getPositionY() == 282;
    const bool duel = shown(g.chamberBase[0]) || shown(g.chamberBase[1]) || shown(g.chamberBase[2]);
    if (duel) {
        if (shown(g.chamberBase[2])) out.push_back("duel-won");
        else if (shown(g.chamberBase[1])) out.push_back("duel-lost");
        else if (g.chamberStep == 6) out.push_back("duel-press");
        else if (g.chamberStep == 7) out.push_back("duel-spin");
        else if (g.chamberStep >= 3) out.push_back("duel-deal");
    } else if (spin) {
        out.push_back(shown(g.diceBase3) ? "spin-hand" : "spin");
    } else {
        const std::pair<const engine::Node*, const char*> panels[] = {
            {g.turnPanel, "turn-start"},       {g.cardPanel, "card-browser"}, {g.ownStorePanel, "own-store"},
            {g.enemyStorePanel, "toll"},       {g.emptyLotPanel, "empty-lot"}, {g.hqPanel, "hq"},
            {g.chamberPanel, "jewel-chamber"}, {g.jailPanel, "jail"},        {g.eventPanel, "event"},
            {g.salaryPanel, "salary"},         {g.mapControl, "map-pick"},
        };
        for (const auto& [node, name] : panels) {
            if (!shown(node)) continue;
            std::string look = name;
            // The arrival's card blinks over the chamber's and the event's offer first.
            if ((node == g.chamberPanel || node == g.eventPanel) && g.actionTimer != 0) look += "-card";
            if (node == g.ownStorePanel && g.fundDelta != 0) look = "own-store-slider";
            out.push_back(look);
        }
    }
    // Over the board or the spin.
    if (shown(g.willpowerPanel)) out.push_back("willpower");
    for (const engine::Sprite* p : g.storeBonusPanel)
        if (shown(p)) out.push_back("store-bonus");
    if (g.pauseOpen) out.push_back(shown(g.quitPanel) ? "give-up" : "pause-x" + std::to_string(gameSpeed));
    if (shown(g.forcedSaleNotice)) out.push_back("forced-sale");
    if (shown(g.impossibleNotice)) out.push_back(tutorialOn ? "refused-" + std::to_string(tutorTurn) : "refused");
    else if (tutorialOn && g.tutorNote && shown(g.tutorNote)) out.push_back("note-" + std::to_string(tutorTurn));
    return out;
}

// The expert's play, plus what a curious player tries once: the pause panel with its pace
// and give-up question at an early turn, and the duel on the jewel chamber or the event
// block whenever a store may be staked (a bet that cannot be taken is tried once, for its
// refusal).
class TourPlayer : public ExpertPlayer {
public:
    explicit TourPlayer(long seed) : ExpertPlayer(seed) {}
    const char* name() const override { return "tour"; }

protected:
    bool choose(GameVantoria& g, Gesture& out) override
    {
        // A person looks at what has just come up before touching it.
        std::vector<std::string> look = looksOnScreen(g);
        if (look != lastLook_) {
            lastLook_.swap(look);
            looked_ = 0;
        }
        if (++looked_ < kLookFrames) return false;
        const PlayerState& me = vantplayer[0];
        const bool calm = record.curPlayer == 0 && !shown(g.impossibleNotice) && !shown(g.forcedSaleNotice) &&
                          g.forcedSaleTimer == 0 && g.turnStartDelay == 0 && g.moveDelay == 0;
        if (calm && g.pauseOpen) return onPause(g, out);
        if (calm && pauseStep_ == 0 && me.state == stateTurnStart && shown(g.turnPanel) && ++turnStarts_ == 3) {
            pauseStep_ = 1;
            return tapAt(out, middleX(kPauseButton), middleY(kPauseButton));
        }
        if (calm && (me.state == stateJewelChamber || me.state == stateEventBlock)) {
            // The duel runs by itself; its only touch is the press on the roulette.
            if (g.actionTimer == 60) {
                if (g.chamberStep != 6) return false;
                tapAt(out, kRouletteX, kRouletteY);
                out.kind = Gesture::press;
                return true;
            }
            if (g.actionTimer == 0 && (shown(g.chamberPanel) || shown(g.eventPanel))) {
                const bool stake = privately([&g] { return g.getChamberBetStoreBlock(1, 99); }) >= 0 &&
                                   g.chamberJewelsWon <= 9;
                if (stake || !triedRefusedBet_) {
                    triedRefusedBet_ = triedRefusedBet_ || !stake;
                    return tapAt(out, middleX(kBetButton), middleY(kBetButton));
                }
            }
        }
        return ExpertPlayer::choose(g, out);
    }

    bool releaseNow(GameVantoria& g, int heldFrames) override
    {
        const int st = vantplayer[0].state;
        if ((st == stateJewelChamber || st == stateEventBlock) && g.actionTimer == 60)
            return heldFrames >= kHoldFrames;
        return ExpertPlayer::releaseNow(g, heldFrames);
    }

private:
    // Speed three times (round to the pace it had), give up, no, resume.
    bool onPause(GameVantoria& g, Gesture& out)
    {
        if (shown(g.quitPanel)) return tapAt(out, middleX(kQuitNoButton), middleY(kQuitNoButton));
        if (pauseStep_ >= 1 && pauseStep_ <= 3) {
            ++pauseStep_;
            return tapAt(out, middleX(kPauseSpeedButton), middleY(kPauseSpeedButton));
        }
        if (pauseStep_ == 4) {
            ++pauseStep_;
            return tapAt(out, middleX(kGiveUpButton), middleY(kGiveUpButton));
        }
        return tapAt(out, kResumeX, kResumeY);
    }

    static constexpr int kLookFrames = 3 * kSettleFrames;
    std::vector<std::string> lastLook_;
    int looked_ = 0;
    int turnStarts_ = 0;
    int pauseStep_ = 0;
    bool triedRefusedBet_ = false;
};

// The novice's tutorial, with one wrong try at each lesson that waits for a button: pass
// instead of open, OK before the store keeps enough, roll instead of the card, and a stop
// let go too early on the roulette.
class WrongFirstPlayer : public NovicePlayer {
public:
    const char* name() const override { return "wrong-first"; }

protected:
    bool choose(GameVantoria& g, Gesture& out) override
    {
        const PlayerState& me = vantplayer[0];
        const bool calm = tutorialOn && record.curPlayer == 0 && !shown(g.impossibleNotice) &&
                          g.turnStartDelay == 0 && g.moveDelay == 0 && record.confirmTimer == 0;
        if (calm && tried_.insert(tutorTurn).second) {
            if (tutorTurn == 10 && me.state == stateEmptyLot) return tapAt(out, kPassX, kPassY);
            if (tutorTurn == 16 && me.state == stateOwnStore) return tapAt(out, kOwnStoreOkX, kOwnStoreOkY);
            if (tutorTurn == 18 && me.state == stateTurnStart) return tapAt(out, kRollX, kRollY);
            tried_.erase(tutorTurn);
        }
        return NovicePlayer::choose(g, out);
    }

    bool releaseNow(GameVantoria& g, int heldFrames) override
    {
        if (tutorialOn && tutorTurn == 4 && !earlyStop_) {
            earlyStop_ = heldFrames >= kHoldFrames;
            return earlyStop_;
        }
        return NovicePlayer::releaseNow(g, heldFrames);
    }

private:
    std::set<int> tried_;
    bool earlyStop_ = false;
};

// Every touch as a line of a tap script, so the desktop host can replay the tour. A drag
// on the slider ends between pixels: the points are written as they were touched.
void logTouch(void* script, engine::TouchPhase phase, int, float x, float y)
{
    static const char* kPhase[] = {"began", "moved", "ended", "cancelled"};
    char line[80];
    std::snprintf(line, sizeof line, "%ld %s %.9g %.9g\n",
                  static_cast<long>(engine::Director::getInstance().getTotalFrames()),
                  kPhase[static_cast<int>(phase)], x, y);
    *static_cast<std::string*>(script) += line;
}

struct Tour {
    const char* name;  // of its tap script and its pictures
    int stage;         // 1..10; the tutorial when 0
    int seed;
    bool tourPlayer;   // the tour player, else the reference player (the wrong-first one in the tutorial)
    std::vector<const char*> mustShow;
};

// Plays a tour; the frames where each look first stood kSettleFrames frames, and the tap script.
struct TourRun {
    std::map<std::string, long> firstSeen;
    std::string script;
    std::string result;  // "won", "lost" or empty
    long frames = 0;     // the director's frames at the end
    std::string state;   // the records then, as the desktop dumps them
};

TourRun play(const Tour& t)
{
    GameHarness h;
    h.boot();
    fixedSeed = t.seed;
    MenuScene::startMatch(t.stage == 0 ? 1 : t.stage, t.stage == 0);
    h.step();
    gameSpeed = kSeriesSpeed;
    TourRun run;
    engine::Director& director = engine::Director::getInstance();
    director.setTouchObserver(logTouch, &run.script);
    std::unique_ptr<NovicePlayer> player;
    if (t.stage == 0) player = std::make_unique<WrongFirstPlayer>();
    else if (t.tourPlayer) player = std::make_unique<TourPlayer>(t.seed);
    else player = std::make_unique<NovicePlayer>();
    std::map<std::string, int> streak;
    for (int frame = 0; frame < 60000 && player->step(); ++frame) {
        const GameVantoria* g = player->match();
        if (!g) break;
        const std::string who = record.curPlayer == 1 ? "-rival" : "-you";
        std::map<std::string, int> now;
        auto seen = [&](const std::string& key) {
            const int held = now[key] = streak.count(key) ? streak[key] + 1 : 1;
            if (held == kSettleFrames) run.firstSeen.emplace(key, static_cast<long>(director.getTotalFrames()) - 1);
        };
        // The start picture covers the first turn's panel.
        if (shown(g->prologuePic)) seen("stage-start");
        else
            for (const std::string& look : looksOnScreen(*g)) seen(t.stage == 0 ? look : look + who);
        // The hand named with the turn's profit (no look of its own: the tour player does not wait for it).
        if (shown(g->diceBase) && shown(g->spinFaceLabel2)) seen("spin-hand-profit" + who);
        streak.swap(now);
    }
    if (const GameVantoria* g = TouchPlayer::runningMatch()) {
        const int w = TouchPlayer::winner(*g);
        if (w >= 0) {
            run.result = w == 0 ? "won" : "lost";
            // Whether the loser went bankrupt or the winner reached the goal.
            const bool bankrupt = vantplayer[1 - w].cash < 0;
            h.step(30);
            run.firstSeen.emplace(std::string("result-") + run.result + (bankrupt ? "-bankrupt" : ""),
                                  static_cast<long>(director.getTotalFrames()) - 1);
        }
    }
    director.setTouchObserver(nullptr, nullptr);
    run.frames = static_cast<long>(director.getTotalFrames());
    run.state = desktop::stateJson();
    fixedSeed = -1;
    gameSpeed = 1;
    return run;
}

// The records at the tour's end when its tap script is played back as the desktop host does:
// the touches of frame F just before F runs.
std::string replay(const Tour& t, const TourRun& run)
{
    GameHarness h;
    h.boot();
    fixedSeed = t.seed;
    MenuScene::startMatch(t.stage == 0 ? 1 : t.stage, t.stage == 0);
    h.step();
    static const std::map<std::string, engine::TouchPhase> kPhases = {{"began", engine::TouchPhase::Began},
                                                                       {"moved", engine::TouchPhase::Moved},
                                                                       {"ended", engine::TouchPhase::Ended},
                                                                       {"cancelled", engine::TouchPhase::Cancelled}};
    engine::Director& director = engine::Director::getInstance();
    std::istringstream lines(run.script);
    std::string line;
    while (std::getline(lines, line)) {
        long frame = 0;
        char phase[16] = {};
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "%ld %15s %f %f", &frame, phase, &x, &y) != 4) {
            ADD_FAILURE() << "not a tap: " << line;
            break;
        }
        while (static_cast<long>(director.getTotalFrames()) < frame) h.step();
        h.touch(kPhases.at(phase), x, y);
    }
    while (static_cast<long>(director.getTotalFrames()) < run.frames) h.step();
    fixedSeed = -1;
    return desktop::stateJson();
}

// The tour's tap script and its shots, as scripts/screenshots.sh reads them.
std::string tapScript(const Tour& t, const TourRun& run)
{
    return "# " + (t.stage == 0 ? std::string("The tutorial") : "Stage " + std::to_string(t.stage)) + ", seed " +
           std::to_string(t.seed) + ", the " + (t.stage == 0 ? "wrong-first" : t.tourPlayer ? "tour" : "reference") +
           " player (ScreenTour test).\n" + run.script;
}

std::string shotList(const Tour& t, const TourRun& run)
{
    std::string out = "# " + (t.stage == 0 ? std::string("--tutorial") : "--stage " + std::to_string(t.stage)) +
                      " --seed " + std::to_string(t.seed) + " --speed " + std::to_string(kSeriesSpeed) + "\n";
    for (const char* key : t.mustShow)
        if (run.firstSeen.count(key)) out += std::to_string(run.firstSeen.at(key)) + " " + key + "\n";
    return out;
}

std::string readText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tours of the series and what each is there to show: between them every panel of the
// match screen for the human and for the computer (the computer never takes the duel, nor
// a lucky stop, and moves its store money without the slider), both ends of a match by the
// goal and by bankruptcy, and the tutorial's refusals.
const Tour kTours[] = {
    {"stage1", 1, 52, true, {"stage-start", "turn-start-you", "card-browser-you", "map-pick-you", "own-store-you",
                             "own-store-slider-you", "willpower-you", "event-card-you", "event-you", "refused-you",
                             "salary-you", "jewel-chamber-card-you", "jewel-chamber-you", "duel-deal-you",
                             "duel-press-you", "duel-spin-you", "duel-lost-you", "jewel-chamber-card-rival",
                             "jewel-chamber-rival", "empty-lot-rival", "salary-rival", "forced-sale-rival",
                             "toll-rival", "result-won-bankrupt"}},
    {"stage9", 9, 51, true, {"spin-you", "spin-hand-you", "spin-hand-profit-you", "toll-you", "store-bonus-you", "pause-x4-you", "pause-x1-you",
                             "pause-x2-you", "give-up-you", "empty-lot-you", "forced-sale-you", "hq-you", "duel-won-you",
                             "jail-you", "turn-start-rival", "card-browser-rival", "map-pick-rival", "spin-rival",
                             "spin-hand-rival", "spin-hand-profit-rival", "own-store-rival", "event-card-rival", "event-rival", "store-bonus-rival",
                             "jail-rival", "hq-rival", "result-lost-bankrupt"}},
    {"stage1-goal", 1, 16, true, {"result-won"}},
    {"stage7-goal", 7, 40, true, {"result-lost"}},
    {"tutorial-wrong", 0, 1234, false, {"note-4", "refused-10", "refused-16", "refused-18"}},
};

// Each tour still shows what it is there to show, its tap script played back is the same
// match, and the series' scripts are the tours as
// the game plays them now (a change of play makes them stale: written anew by
// TRADAVORO_TOUR=scripts/shots build/release/tests/tradavoro_tests --gtest_filter='ScreenTour.*').
TEST(ScreenTour, EachTourShowsWhatItIsThereToShowAndTheSeriesScriptsAreItsPlay)
{
    const char* dir = std::getenv("TRADAVORO_TOUR");
    for (const Tour& t : kTours) {
        SCOPED_TRACE(t.name);
        const TourRun run = play(t);
        for (const char* key : t.mustShow) EXPECT_TRUE(run.firstSeen.count(key)) << key << " never showed";
        EXPECT_TRUE(replay(t, run) == run.state) << "its tap script played back ends elsewhere";
        const std::string base = std::string(dir ? dir : TRADAVORO_SOURCE_DIR "/scripts/shots") + "/" + t.name;
        if (dir) {
            std::ofstream(base + ".taps") << tapScript(t, run);
            std::ofstream(base + ".shots") << shotList(t, run);
            continue;
        }
        EXPECT_TRUE(readText(base + ".taps") == tapScript(t, run)) << base << ".taps is stale";
        EXPECT_TRUE(readText(base + ".shots") == shotList(t, run)) << base << ".shots is stale";
    }
}

}  // namespace
