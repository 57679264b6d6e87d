#include "host/headless/HeadlessOptions.h"

#include "host/cli/Cli.h"

namespace {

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
    cli::addNumber(app, "--seed", 0, 2147483647, o.seed, bad("--seed"));
    cli::addValue(app, "--dir", nonEmpty("--dir", o.dir));
    cli::addValue(app, "--assets", nonEmpty("--assets", o.assets));
    cli::addNumber(app, "--simulate", 1, 1000000, o.simulate, bad("--simulate"));
    cli::addValue(app, "--stages", [&o](const std::string& v) {
        long first = 0, last = 0;
        if (!cli::parseRange(v, 1, 10, first, last)) return bad("--stages")(v);
        o.firstStage = static_cast<int>(first);
        o.lastStage = static_cast<int>(last);
        return std::string();
    });
    cli::addNumber(app, "--jobs", 1, 256, o.jobs, bad("--jobs"));
    cli::addNumber(app, "--frame-cap", 1, 100000000, o.frameCap, bad("--frame-cap"));
    cli::addFlag(app, "-h,--help", o.help);
}

}  // namespace

const char* headlessUsage()
{
    return "usage: tradavoro_headless [--frames N] [--stage 1..10 | --tutorial] [--seed N]"
           " [--dir WRITABLE_DIR] [--assets ASSET_DIR]\n"
           "       tradavoro_headless --simulate MATCHES_PER_STAGE [--stages A-B] [--jobs J]"
           " [--seed FIRST_SEED] [--frame-cap N]\n"
           "       tradavoro_headless --help\n";
}

bool parseHeadlessCommandLine(int argc, const char* const* argv, HeadlessOptions& o, std::string& error)
{
    o = HeadlessOptions();
    CLI::App app{"", "tradavoro_headless"};
    addOptions(app, o);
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
