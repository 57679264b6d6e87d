// Heap allocations of the frames of a desktop run, for the allocation-counting build of the
// desktop host (tradavoro_desktop_allocs): every malloc-family call made while a frame runs
// is counted, on any thread, so SDL, SDL_ttf and FreeType count as well as operator new.
#pragma once

#include <cstdio>

namespace frameallocs {

// Around one frame (its taps, the store's tick and the frame itself). A frame that built the
// next screen or changed to it is counted apart from the frames in play.
void beginFrame();
void endFrame(bool sceneChanged);
// For all frames, for the frames in play and for those of each screen in turn (the menu, a
// match...): frames, allocations in them, frames with any, and the most in one frame.
void report(std::FILE* out);

}  // namespace frameallocs
