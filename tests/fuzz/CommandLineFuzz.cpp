// The command-line parser on any arguments (NUL-separated in the input): accepted options
// are in range, a refusal says why on one line whatever the arguments hold.
#include "FuzzSupport.h"
#include "host/desktop/CommandLine.h"

namespace {

fuzz::Sandbox* box;

bool oneLine(const std::string& s)
{
    for (const char c : s)
        if ((c >= 0 && c < 0x20) || c == 0x7f) return false;
    return !s.empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Relative tap-file names land in the sandbox, never in the caller's directory.
    box = new fuzz::Sandbox();
    fuzz::check(::chdir(box->dir().c_str()) == 0, "cannot enter the sandbox");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = {"tradavoro_desktop"};
    std::string cur;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    if (!cur.empty() && words.size() < 64) words.push_back(cur);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());

    desktop::HostOptions o;
    std::string error;
    if (!desktop::parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error)) {
        fuzz::check(oneLine(error), "a refused command line gives no one-line reason");
        return 0;
    }
    if (o.help) return 0;
    fuzz::check(o.stage >= 0 && o.stage <= 10, "stage out of range");
    fuzz::check(!(o.stage && o.tutorial), "stage and tutorial together");
    fuzz::check(o.seed >= -1 && o.seed <= 2147483647L, "seed out of range");
    fuzz::check(o.windowWidth >= 1 && o.windowWidth <= 16384 && o.windowHeight >= 1 && o.windowHeight <= 16384,
                "window size out of range");
    fuzz::check(o.frames == -1 || o.frames >= 1, "frames out of range");
    for (const desktop::Screenshot& s : o.screenshots)
        fuzz::check(s.frame >= 0 && (o.frames < 0 || s.frame < o.frames) && !s.file.empty(), "bad screenshot");
    return 0;
}
