// Command line of the headless host: a smoke run of N frames, or the match simulator.
#pragma once

#include <string>
#include <vector>

struct HeadlessOptions {
    bool help = false;
    int frames = 600;
    int stage = 0;  // 1..10 started directly; 0: from the logo
    bool tutorial = false;
    int seed = -1;  // -1: a fresh seed
    std::string dir = "./tradavoro-data/";
    std::string assets;  // empty: the backend's default
    int simulate = 0;    // matches per stage; 0: no simulation
    int firstStage = 1;
    int lastStage = 10;
    int jobs = 0;  // 0: one worker per core
    int frameCap = 400000;
    // The balance report (host/headless/Report.h).
    std::vector<int> players{0};  // strengths, by host/headless/Simulator.h's numbering
    bool withTutorial = false;
    int statA = -1, statB = -1, statC = -1;  // -1: the first-launch abilities
    int level = -1;
    int campaigns = 0;
    int campaignBudget = 100;
    long watchdog = 36000;
    bool checkInvariants = false;
    std::string stuckDir = ".";
    std::string json;
    std::string chart;
    bool quiet = false;
    std::string command;  // the command line as given, for the report
};

// The usage lines printed after a refusal and for --help.
const char* headlessUsage();

// Fills options from argv; false with a short reason ("bad --stage") on the first fault.
bool parseHeadlessCommandLine(int argc, const char* const* argv, HeadlessOptions& options, std::string& error);
