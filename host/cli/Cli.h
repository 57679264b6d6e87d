// What both hosts' command lines share on top of CLI11: one reading of "--name=value", strict
// numbers, options checked as they are read, and a refusal each host words in its own style.
#pragma once

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace cli {

// Why a command line was refused.
struct Refusal {
    enum Kind { UnknownOption, MissingValue, FlagWithValue, BadValue };
    Kind kind = UnknownOption;
    std::string what;    // the unknown argument as given, else the option's name
    std::string reason;  // BadValue: what the option's check said
};

// A check on an option's value: empty when the value is taken, else the refusal's reason.
using Check = std::function<std::string(const std::string& value)>;
// The reason a ranged number gives, from the value it refused.
using Complaint = std::function<std::string(const std::string& value)>;

// A decimal number lo..hi with nothing before or after it.
bool parseLong(const std::string& s, long lo, long hi, long& out);
// "FRAME:FILE": a frame 0..maxFrame and a file name that is not empty.
bool parseFrameFile(const std::string& s, long maxFrame, long& frame, std::string& file);
// "A-B" with lo <= A <= B <= hi.
bool parseRange(const std::string& s, long lo, long hi, long& first, long& last);

// An option with one value, checked when it is read (so faults come out left to right); a
// later use of the option replaces the earlier one.
CLI::Option* addValue(CLI::App& app, const std::string& names, Check check, const std::string& help = "");
// A number lo..hi into out.
template <class Int>
CLI::Option* addNumber(CLI::App& app, const std::string& names, long lo, long hi, Int& out, Complaint complaint,
                       const std::string& help = "")
{
    return addValue(
        app, names,
        [lo, hi, &out, complaint](const std::string& v) {
            long n = 0;
            if (!parseLong(v, lo, hi, n)) return complaint(v);
            out = static_cast<Int>(n);
            return std::string();
        },
        help);
}
// A flag: given at all sets it; a value ("--flag=x") is refused.
CLI::Option* addFlag(CLI::App& app, const std::string& names, bool& flag, const std::string& help = "");

// A parser for the hosts' options: CLI11's own --help is off (each host has its own flag) and
// anything unknown is refused by parse.
void setUp(CLI::App& app);
// Reads the arguments after argv[0] with app; false with the first fault found.
bool parse(CLI::App& app, int argc, const char* const* argv, Refusal& refusal);

}  // namespace cli
