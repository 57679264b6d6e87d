/*
 * Turns the headless host's command line into a HeadlessOptions and holds the usage text. The
 * parse function resets the options, binds each option name to a field together with its check,
 * then runs cli::parse, which calls the checks and so fills the struct as it goes. A check answers
 * with an empty string to accept a value and with a reason to refuse it, and that reason becomes
 * the error text. The bindings hold references into the struct, so it must stay in place until
 * parsing is over.
 */
#include "host/headless/HeadlessOptions.h"

#include "host/cli/Cli.h"
#include "host/headless/Simulator.h"

namespace {

// The value is ignored and the option's name is captured by copy, since the returned function
// outlives this call.
cli::Complaint bad(const std::string& option)
{
    return [option](const std::string&) { return "bad " + option; };
}

cli::Check nonEmpty(const std::string& option, std::string& out)
{
    return [option, &out](const std::string& v) {
        if (v.empty()) return "empty " + option;
        out = v;
        return std::string();
    };
}

void addOptions(CLI::App& app, HeadlessOptions& o)
{
    cli::setUp(app);
    cli::addNumber(app, "--frames", 0, 100000000, o.frames, bad("--frames"));
    cli::addNumber(app, "--stage", 1, 10, o.stage, bad("--stage"));
    cli::addFlag(app, "--tutorial", o.tutorial);
    // The upper bound is the largest value of a 32-bit int. The default -1 lies outside the range,
    // so it can only mean that no seed was given.
    cli::addNumber(app, "--seed", 0, 2147483647, o.seed, bad("--seed"));
    cli::addValue(app, "--dir", nonEmpty("--dir", o.dir));
    cli::addValue(app, "--assets", nonEmpty("--assets", o.assets));
    cli::addNumber(app, "--simulate", 1, 1000000, o.simulate, bad("--simulate"));
    // Both ends are parsed into locals first, so a refused range leaves the fields untouched; 3-7
    // gives firstStage 3 and lastStage 7.
    cli::addValue(app, "--stages", [&o](const std::string& v) {
        long first = 0, last = 0;
        if (!cli::parseRange(v, 1, 10, first, last)) return bad("--stages")(v);
        o.firstStage = static_cast<int>(first);
        o.lastStage = static_cast<int>(last);
        return std::string();
    });
    cli::addNumber(app, "--jobs", 1, 256, o.jobs, bad("--jobs"));
    cli::addNumber(app, "--frame-cap", 1, 100000000, o.frameCap, bad("--frame-cap"));
    // Clearing first makes the names replace the default instead of joining it. For
    // "novice,expert" the first comma is at 6, so the name is characters 0 to 5 and the search
    // goes on from 7; no further comma means the rest is the last name. Repeated names are kept,
    // and a refused name leaves the ones before it in the list.
    cli::addValue(app, "--player", [&o](const std::string& v) {
        o.players.clear();
        size_t from = 0;
        for (;;) {
            const size_t comma = v.find(',', from);
            const std::string name = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            const int s = strengthByName(name);
            if (s < 0) return "unknown player '" + name + "' (novice, card or expert)";
            o.players.push_back(s);
            if (comma == std::string::npos) return std::string();
            from = comma + 1;
        }
    });
    cli::addFlag(app, "--with-tutorial", o.withTutorial);
    cli::addValue(app, "--abilities", [&o](const std::string& v) {
        // Without a first slash b takes over npos, so one test below covers both missing slashes,
        // and being first it keeps substr from running on them. For 12/5/30 a is 2 and b is 4: the
        // pieces are 12, one character from 3, and the rest from 5. The fields are written only
        // after all three parse.
        const size_t a = v.find('/'), b = a == std::string::npos ? a : v.find('/', a + 1);
        long x = 0, y = 0, z = 0;
        if (b == std::string::npos || !cli::parseLong(v.substr(0, a), 1, 999, x) ||
            !cli::parseLong(v.substr(a + 1, b - a - 1), 1, 999, y) || !cli::parseLong(v.substr(b + 1), 1, 999, z))
            return std::string("bad --abilities (A/B/C, each 1..999)");
        o.statA = static_cast<int>(x);
        o.statB = static_cast<int>(y);
        o.statC = static_cast<int>(z);
        return std::string();
    });
    cli::addNumber(app, "--level", 1, 99, o.level, bad("--level"));
    cli::addNumber(app, "--campaign", 1, 100000, o.campaigns, bad("--campaign"));
    // The usage text spells this limit out as 200, so a change of the constant has to be made
    // there too.
    cli::addNumber(app, "--campaign-budget", 1, kMaxCampaignMatches, o.campaignBudget, bad("--campaign-budget"));
    cli::addNumber(app, "--watchdog", 1, 100000000, o.watchdog, bad("--watchdog"));
    cli::addFlag(app, "--check-invariants", o.checkInvariants);
    cli::addValue(app, "--stuck-dir", nonEmpty("--stuck-dir", o.stuckDir));
    cli::addValue(app, "--json", nonEmpty("--json", o.json));
    cli::addValue(app, "--chart", nonEmpty("--chart", o.chart));
    cli::addFlag(app, "--quiet", o.quiet);
    cli::addFlag(app, "-h,--help", o.help);
}

}  // namespace

// Ranges and defaults are typed in by hand here, so a change in addOptions or in the struct's
// defaults must be repeated.
const char* headlessUsage()
{
    return "usage: tradavoro_headless [--frames N] [--stage 1..10 | --tutorial] [--seed N]"
           " [--dir WRITABLE_DIR] [--assets ASSET_DIR]\n"
           "       tradavoro_headless --simulate MATCHES_PER_STAGE [--campaign N] [simulation options]\n"
           "       tradavoro_headless --campaign CAMPAIGNS [simulation options]\n"
           "       tradavoro_headless --help\n"
           "simulation options:\n"
           "  --player NAME[,NAME...]  novice, card or expert (default novice); each plays every match\n"
           "  --stages A-B             the stages played (default 1-10)\n"
           "  --with-tutorial          also MATCHES_PER_STAGE tutorials\n"
           "  --abilities A/B/C        the human's abilities in single-stage matches (default 1/1/1)\n"
           "  --level N                the profile's level in single-stage matches (default 1)\n"
           "  --campaign N             N campaigns per player from a first-launch profile\n"
           "  --campaign-budget N      matches a campaign plays at most (default 100, at most 200)\n"
           "  --jobs J                 worker processes (default: one per core)\n"
           "  --seed N                 the base seed every match's seed is hashed from (default 1)\n"
           "  --frame-cap N            frames after which a match is unfinished (default 400000)\n"
           "  --watchdog N             frames without a hand-over after which a match is stuck (default 36000)\n"
           "  --stuck-dir DIR          where stuck matches are written as desktop recordings (default .)\n"
           "  --assets DIR             the asset pack the pictures' sizes come from (default: this build's)\n"
           "  --check-invariants       check the records' invariants after every frame\n"
           "  --json FILE              the whole report as JSON\n"
           "  --chart FILE.png         the win rates and the campaign curve as a chart\n"
           "  --quiet                  no progress on stderr\n"
           "exit status: 0 done, 2 a bad command line or an unwritable report, 3 an incomplete run\n"
           "(a worker crashed or a match was stuck)\n";
}

bool parseHeadlessCommandLine(int argc, const char* const* argv, HeadlessOptions& o, std::string& error)
{
    o = HeadlessOptions();
    CLI::App app{"", "tradavoro_headless"};
    addOptions(app, o);
    // Filled before parsing, so it is there after a refusal too. Arguments are joined by single
    // spaces without quoting.
    for (int i = 0; i < argc; ++i) o.command += (i ? " " : "") + std::string(argv[i]);
    cli::Refusal r;
    if (cli::parse(app, argc, argv, r)) return true;
    switch (r.kind) {
    case cli::Refusal::UnknownOption: error = "unknown option"; break;
    case cli::Refusal::MissingValue: error = "missing value for " + r.what; break;
    case cli::Refusal::FlagWithValue: error = r.what + " takes no value"; break;
    case cli::Refusal::BadValue: error = r.reason; break;
    }
    return false;
}
