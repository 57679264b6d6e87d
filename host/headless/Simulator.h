// Plays whole matches headless, the reference player against the computer, and reports how
// each stage went. Matches run in worker processes: the game's records are process-wide.
#pragma once

#include <cstdio>

struct MatchResult {
    int stage;
    long seed;
    int winner;   // 0 the human, 1 the computer, -1 not over within the frame cap
    long frames;
    int turns;    // hand-overs
    int humanCash;
    int computerCash;
};

struct SimulationOptions {
    int matchesPerStage = 100;
    int firstStage = 1;
    int lastStage = 10;
    int jobs = 1;
    long firstSeed = 1;
    long frameCap = 400000;  // about 1.8 hours of play at 60 frames per second
};

// One match on a fresh first-launch profile, in this process. The engine's backend must be
// set and the application launched.
MatchResult playMatch(int stage, long seed, long frameCap);

// Runs every match of the options over `jobs` worker processes, prints one line per stage
// to out and returns 0, or 1 when a worker failed.
int runSimulation(const SimulationOptions& options, std::FILE* out);
