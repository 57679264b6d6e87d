// Plays whole matches and whole campaigns headless, a reference player of a chosen
// strength against the computer, in worker processes (the game's records are
// process-wide), and collects what the balance report needs.
//
//   seeds            matchSeed: one per (stage, match) or (campaign, match), by a hash
//   one match        playMatch: the player's touches, the watchdog, luck, invariants
//   one campaign     playCampaign: stages in order on a profile kept between matches
//   a run            runSimulation: workers, crash reports, progress
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/Luck.h"

// The player strengths, by name (host/headless/players/).
constexpr int kStrengths = 3;
const char* strengthName(int strength);
// -1 for an unknown name.
int strengthByName(const std::string& name);

// The abilities and level a single-stage run starts from; -1 keeps the first-launch value.
struct ProfileChoice {
    int statA = -1, statB = -1, statC = -1;
    int level = -1;
};

struct MatchPlan {
    int strength = 0;
    int stage = 1;
    bool tutorial = false;
    long seed = 1;
    long frameCap = 400000;
    long watchdogFrames = 0;      // 0: no watchdog
    bool checkInvariants = false;
    ProfileChoice profile;
    bool keepProfile = false;     // play on config as it is (a campaign), not a first launch
    std::string stuckRecordDir;   // where a stuck match's touches are written; empty: nowhere
};

enum class MatchEnd : int { goalCash = 0, bankruptcy = 1, none = -1 };

// Plain data: it travels from the workers through a pipe.
struct MatchResult {
    int strength;
    int stage;
    bool tutorial;
    int match;         // index within its stage, or within its campaign
    long seed;
    int winner;        // 0 the human, 1 the computer, -1 none (not over, stuck, or the tutorial)
    int end;           // a MatchEnd
    bool stuck;        // the watchdog stopped it
    bool finished;     // over: a winner, or the tutorial back at the menu
    long frames;
    int turns;         // hand-overs
    long longestTurn;  // most frames between two hand-overs
    int humanCash;
    int computerCash;
    int jewelsAfter;   // the profile's jewels when the match was over
    long taps;         // touches the player began
    long cardsPlayed;  // cards it tried to play (card and expert)
    long storeMoves;   // own-store amounts it dragged (card and expert)
    long invariantFailures;
    char firstFailure[160];
    unsigned long long recordsHash;  // of the final records (players, blocks, match)
    char stuckRecord[200];           // the record file written for a stuck match
    luck::Tally luck;
};

// One match in this process. The engine's backend must be set and the application launched.
MatchResult playMatch(const MatchPlan& plan);
// The novice on a first-launch profile, no watchdog.
MatchResult playMatch(int stage, long seed, long frameCap);

// The stated campaign rule (README): stages in order from a first-launch profile kept
// between matches as the menu keeps it.
constexpr int kMaxCampaignMatches = 200;
struct CampaignResult {
    int strength;
    int campaign;
    long seed;
    int stageReached;  // the highest stage won, 0 none
    bool completed;    // stage 10 won
    int matches;
    int stuck;
    int unfinished;
    int matchesAtStage[11];
    int winsAtStage[11];
    int jewels[kMaxCampaignMatches + 1];  // before the first match and after each
    int stageOf[kMaxCampaignMatches];
};
struct CampaignPlan {
    int strength = 0;
    int campaign = 0;
    long baseSeed = 1;
    int budget = 100;  // matches at most
    long frameCap = 400000;
    long watchdogFrames = 0;
    std::string stuckRecordDir;
};
CampaignResult playCampaign(const CampaignPlan& plan);

// The seed of match `match` of `stage` (or of campaign `stage`, with campaign set) from the
// run's base seed: a hash, so stages and campaigns never share a stream. 1..2^31-1.
long matchSeed(long baseSeed, int stage, int match, bool campaign = false);

// A frame budget without a hand-over after which a match counts as stuck.
constexpr long kDefaultWatchdogFrames = 36000;

struct SimulationOptions {
    std::vector<int> strengths{0};
    int matchesPerStage = 100;
    int firstStage = 1;
    int lastStage = 10;
    bool tutorial = false;  // also play matchesPerStage tutorials
    int campaigns = 0;      // per strength; 0 plays single stages only
    int campaignBudget = 100;
    int jobs = 1;
    long baseSeed = 1;
    long frameCap = 400000;
    long watchdogFrames = kDefaultWatchdogFrames;
    bool checkInvariants = false;
    ProfileChoice profile;
    std::string stuckRecordDir = ".";
    // The asset pack the workers read picture sizes from (the board's size sets how far the
    // camera scrolls, as on the desktop); empty: every picture at the headless default size.
    std::string assetRoot;
    // Test hook: worker 0 kills itself with SIGKILL as it starts its job of this number.
    int killWorkerAtJob = -1;
};

struct CrashReport {
    int worker;
    int signal;  // 0: it exited with status
    int status;
    bool campaign;
    int strength, stage, match;
    long seed;
    int jobsLost;  // its jobs never reported, the one it was playing included
};

struct SimulationRun {
    std::vector<MatchResult> matches;
    std::vector<CampaignResult> campaigns;
    std::vector<CrashReport> crashes;
    // Jobs never reported, by kind: (strength, stage or -1 campaign, match, seed).
    struct Lost {
        bool campaign;
        int strength, stage, match;
        long seed;
    };
    std::vector<Lost> lost;
    std::vector<std::string> scratchDirs;  // the workers' writable directories, removed at the end
    double seconds = 0;
    int jobs = 1;
    long totalJobs = 0;
};

// Runs every job of the options over `jobs` worker processes. Progress goes to progress
// (a bar when it is a terminal, a plain line every few seconds otherwise; nullptr: none).
// False when the run is incomplete: a worker crashed or could not start.
bool runSimulation(const SimulationOptions& options, SimulationRun& run, std::FILE* progress);
