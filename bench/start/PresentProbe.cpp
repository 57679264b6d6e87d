// Preloaded into the desktop host by start_time.py: writes the CLOCK_MONOTONIC time of every
// presented frame to the file TRADAVORO_PRESENT_LOG names, so the time to a given frame can be
// told apart from the time the process takes to exit. The host itself is not changed.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer)
{
    using Present = void (*)(SDL_Renderer*);
    static Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::FILE* log = [] {
        const char* path = std::getenv("TRADAVORO_PRESENT_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (next) next(renderer);
    if (!log) return;
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(log, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(log);
}
