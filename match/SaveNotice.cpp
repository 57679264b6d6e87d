/*
 * A failed save raises a message box once while the same failure repeats, and an owed profile save
 * is retried on a countdown; a retry that works clears lastTold, so the next failure is told
 * again.
 */
#include "match/SaveNotice.h"

#include <cstdio>

#include "engine/Audio.h"
#include "persistence/ProfileFile.h"

namespace {

// Compared by address, not text: a repeat stays silent when callers pass the same constant.
const char* lastTold = nullptr;
int retryCountdown = 0;
constexpr int kRetryFrames = 120;
bool nothingKept = false;

}  // namespace

bool noteSaved(bool saved, const char* what)
{
    if (saved) {
        if (!nothingKept) lastTold = nullptr;
        return true;
    }
    if (nothingKept) {
        if (lastTold) return false;
        what = kNothingKept;
    }
    if (what != lastTold) {
        std::fprintf(stderr, "tradavoro: %s\n", what);
        engine::messageBox(what, kNotSavedTitle);
        lastTold = what;
    }
    return false;
}

void retryOwedSave()
{
    if (nothingKept || !profileSaveOwed()) {
        // Refilled while nothing is owed, so the first retry waits the full 120 calls.
        retryCountdown = kRetryFrames;
        return;
    }
    if (--retryCountdown > 0) return;
    retryCountdown = kRetryFrames;
    if (saveConfig()) lastTold = nullptr;
}

void setNoSaveCanBeKept(bool never) { nothingKept = never; }

void forgetSaveNotices()
{
    lastTold = nullptr;
    retryCountdown = kRetryFrames;
    forgetOwedProfileSave();
}
