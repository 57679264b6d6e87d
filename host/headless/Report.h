// The balance report of a simulation run: per stage and strength the win rate with its
// 95% Wilson interval, how the matches ended and how long they ran; the luck each side
// had against the odds of the rules; the campaigns' survival curve. Printed as text,
// written as JSON, drawn as a chart (host/headless/Chart.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/Simulator.h"
#include "host/headless/Stats.h"

struct StageRow {
    int strength = 0;
    int stage = 0;  // 0: the tutorial
    long matches = 0;
    long humanWins = 0, computerWins = 0;
    long humanByGoal = 0, humanByBankruptcy = 0;  // the human won: reached the goal / the rival went bankrupt
    long computerByGoal = 0, computerByBankruptcy = 0;
    long tutorialsDone = 0;
    stats::Interval humanRate{0, 1};
    double meanTurns = 0, p90Turns = 0, meanFrames = 0, p90Frames = 0;
    long longestTurn = 0;
    long invariantFailures = 0;
    std::string firstFailure;
    std::vector<long> unfinishedSeeds, stuckSeeds, crashedSeeds;
    std::vector<std::string> stuckRecords;
};

struct LuckRow {
    std::string what;  // "move faces", "hands", "lucky stops", "chance draws group N"
    stats::Test side[2];
    stats::Test homogeneity;
    bool hasHomogeneity = true;
    double luckyObserved = 0, luckyExpected = 0;  // lucky stops only
};

struct CampaignSummary {
    int strength = 0;
    int campaigns = 0;
    int completed = 0;
    long stuck = 0, unfinished = 0;
    double reached[11] = {};        // share of campaigns that won stage s or beyond (reached[0] = 1)
    double matchesAtStage[11] = {};  // mean matches spent at stage s by the campaigns that played it
    double jewelsAtStage[11] = {};   // mean jewels when they left stage s (or stopped there)
    double meanMatches = 0;
};

struct Report {
    std::vector<StageRow> rows;
    std::vector<LuckRow> luck;
    luck::Tally luckTotals{};
    std::vector<CampaignSummary> campaigns;
    std::vector<CampaignResult> campaignRuns;
    std::vector<CrashReport> crashes;
    long matches = 0;          // every match played, the campaigns' included
    long campaignMatches = 0;  // of those, in campaigns
    double seconds = 0;
    int jobs = 1;
    double matchesPerSecondPerWorker = 0;
    long frames = 0;
    unsigned long long resultsHash = 0;  // of every match's final records, in job order
    bool complete = true;
    std::string command;
};

Report buildReport(const SimulationRun& run, const SimulationOptions& options);
void printReport(const Report& report, std::FILE* out);
// Written whole to a temporary file and renamed over path; false with the reason.
bool writeJson(const Report& report, const std::string& path, std::string& error);
// True when a file can be made at path (checked, and left as it was, before a run starts).
bool canWrite(const std::string& path, std::string& error);
