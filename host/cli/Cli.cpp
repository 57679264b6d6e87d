#include "host/cli/Cli.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace cli {

bool parseLong(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseFrameFile(const std::string& s, long maxFrame, long& frame, std::string& file)
{
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon + 1 >= s.size() || !parseLong(s.substr(0, colon), 0, maxFrame, frame))
        return false;
    file = s.substr(colon + 1);
    return true;
}

bool parseRange(const std::string& s, long lo, long hi, long& first, long& last)
{
    const size_t dash = s.find('-');
    return dash != std::string::npos && parseLong(s.substr(0, dash), lo, hi, first) &&
           parseLong(s.substr(dash + 1), first, hi, last);
}

CLI::Option* addValue(CLI::App& app, const std::string& names, Check check, const std::string& help)
{
    CLI::Option* opt = app.add_option(
        names,
        [check](const CLI::results_t& values) {
            const std::string reason = check(values.front());
            if (!reason.empty()) throw CLI::ValidationError(reason);
            return true;
        },
        help);
    return opt->expected(1)->trigger_on_parse();
}

CLI::Option* addFlag(CLI::App& app, const std::string& names, bool& flag, const std::string& help)
{
    return app.add_flag_callback(names, [&flag] { flag = true; }, help)->trigger_on_parse();
}

void setUp(CLI::App& app)
{
    app.set_help_flag();
    app.allow_extras();
}

namespace {

bool takesValue(const CLI::App& app, const std::string& name)
{
    const CLI::Option* opt = app.get_option_no_throw(name);
    return opt && opt->get_items_expected_max() > 0;
}

// A fault CLI11 would not see or would read otherwise: "--" (no option of ours), "-hx" (one
// word, not -h and -x) and "--flag=x" (CLI11 would set the flag to x).
bool refusedAsWritten(const CLI::App& app, const std::string& a, Refusal& refusal)
{
    if (a == "--" || (a.size() > 2 && a[0] == '-' && a[1] != '-')) {
        refusal = {Refusal::UnknownOption, a, ""};
        return true;
    }
    const size_t eq = a.find('=');
    if (a.compare(0, 2, "--") != 0 || eq == std::string::npos) return false;
    const CLI::Option* opt = app.get_option_no_throw(a.substr(0, eq));
    if (!opt || opt->get_items_expected_max() > 0) return false;
    refusal = {Refusal::FlagWithValue, a.substr(0, eq), ""};
    return true;
}

}  // namespace

bool parse(CLI::App& app, int argc, const char* const* argv, Refusal& refusal)
{
    // The arguments up to the first fault CLI11 would miss; "--name=" becomes "--name" and an
    // empty value, where CLI11 would take the next argument as the value.
    std::vector<std::string> args;
    Refusal early;
    bool faultEarly = false;
    bool valueNext = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (valueNext) {
            args.push_back(std::move(a));  // a value, whatever it looks like
            valueNext = false;
            continue;
        }
        if (refusedAsWritten(app, a, early)) {
            faultEarly = true;
            break;
        }
        if (a.compare(0, 2, "--") == 0 && a.back() == '=' && takesValue(app, a.substr(0, a.size() - 1))) {
            a.pop_back();
            args.push_back(a);
            args.emplace_back();
            continue;
        }
        valueNext = a.compare(0, 2, "--") == 0 && takesValue(app, a);
        args.push_back(std::move(a));
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
    bool read = false;
    try {
        app.parse(reversed);
        read = true;
    } catch (const CLI::ValidationError& e) {
        refusal = {Refusal::BadValue, "", e.what()};
    } catch (const CLI::ArgumentMismatch&) {
        // Every option takes the next argument, whatever it is: only the last can lack one.
        refusal = {Refusal::MissingValue, args.back(), ""};
    } catch (const CLI::ParseError& e) {
        // None of our options leads here; CLI11's own words are kept to one line.
        std::string reason = e.what();
        for (char& c : reason)
            if ((c >= 0 && c < 0x20) || c == 0x7f) c = ' ';
        refusal = {Refusal::BadValue, "", reason};
    }
    // Arguments CLI11 did not know came before anything it stopped on.
    if (!app.remaining().empty()) {
        refusal = {Refusal::UnknownOption, app.remaining().front(), ""};
        return false;
    }
    if (read && faultEarly) refusal = early;
    return read && !faultEarly;
}

}  // namespace cli
