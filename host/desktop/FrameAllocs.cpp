#include "host/desktop/FrameAllocs.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// glibc's own allocator under the counting one; replacing malloc in the executable is how
// glibc lets a program watch every allocation, including those of the C libraries.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// Every thread counts while a frame runs (the frame may hand work to others); no thread
// between frames.
std::atomic<bool> armed{false};
std::atomic<long> frameAllocs{0};
thread_local bool inTrace = false;
long frameNumber = 0;
struct Tally {
    long frames = 0, allocations = 0, allocatingFrames = 0, worst = 0;
    void add(long n)
    {
        ++frames;
        allocations += n;
        if (n) ++allocatingFrames;
        if (n > worst) worst = n;
    }
    void print(std::FILE* out, const char* what) const
    {
        std::fprintf(out,
                     "allocations %s: %ld frames, %ld allocations, %.3f per frame, %ld frames allocating (%.2f%%), "
                     "at most %ld in one frame\n",
                     what, frames, allocations, frames ? static_cast<double>(allocations) / frames : 0.0,
                     allocatingFrames, frames ? 100.0 * allocatingFrames / frames : 0.0, worst);
    }
};
Tally all, inPlay;
// The frames in play between two changes of screen (the logo, the menu, each match...).
constexpr int kStretches = 64;
Tally stretches[kStretches];
int stretch = 0;
bool trace = false;

// TRADAVORO_ALLOC_TRACE=1 writes the call stack of every counted allocation to stderr
// (addresses: resolve them with addr2line), to find who allocates.
void count()
{
    if (!armed.load(std::memory_order_relaxed)) return;
    frameAllocs.fetch_add(1, std::memory_order_relaxed);
    if (!trace || inTrace) return;
    inTrace = true;
    void* stack[24];
    const int n = backtrace(stack, 24);
    char head[48];
    const int len = std::snprintf(head, sizeof head, "-- allocation in frame %ld\n", frameNumber);
    if (len > 0 && write(2, head, static_cast<size_t>(len)) < 0) {
    }
    backtrace_symbols_fd(stack, n, 2);
    inTrace = false;
}

}  // namespace

extern "C" {
void* malloc(size_t n)
{
    count();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    if (n) count();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n)
{
    count();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n)
{
    count();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    count();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace frameallocs {

void beginFrame()
{
    static const bool once = [] {
        const char* t = std::getenv("TRADAVORO_ALLOC_TRACE");
        trace = t && *t && std::strcmp(t, "0") != 0;
        // backtrace loads its unwinder at the first call: not inside a counted frame.
        void* stack[2];
        backtrace(stack, 2);
        return true;
    }();
    (void)once;
    frameAllocs = 0;
    armed = true;
}

void endFrame(bool sceneChanged)
{
    armed = false;
    ++frameNumber;
    const long n = frameAllocs.load();
    all.add(n);
    if (!sceneChanged) inPlay.add(n);
    if (!sceneChanged && stretch < kStretches) stretches[stretch].add(n);
    if (sceneChanged && stretch < kStretches && stretches[stretch].frames > 0) ++stretch;
    if (trace && n && sceneChanged) {
        // Tells the frames that changed screen apart in the stacks above.
        char line[48];
        const int len = std::snprintf(line, sizeof line, "-- frame %ld changed screen\n", frameNumber - 1);
        if (len > 0 && write(2, line, static_cast<size_t>(len)) < 0) {
        }
    }
}

void report(std::FILE* out)
{
    all.print(out, "in all frames");
    inPlay.print(out, "in play (the scene unchanged)");
    for (int i = 0; i < stretch + 1 && i < kStretches; ++i) {
        if (stretches[i].frames == 0) continue;
        char what[48];
        std::snprintf(what, sizeof what, "in play on screen %d", i + 1);
        stretches[i].print(out, what);
    }
}

}  // namespace frameallocs
