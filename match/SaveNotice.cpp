#include "match/SaveNotice.h"

#include <cstdio>

#include "engine/Audio.h"
#include "persistence/ProfileFile.h"

namespace {

const char* lastTold = nullptr;
int retryCountdown = 0;
constexpr int kRetryFrames = 120;

}  // namespace

bool noteSaved(bool saved, const char* what)
{
    if (saved) {
        lastTold = nullptr;
        return true;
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
    if (!profileSaveOwed()) {
        retryCountdown = kRetryFrames;
        return;
    }
    if (--retryCountdown > 0) return;
    retryCountdown = kRetryFrames;
    if (saveConfig()) lastTold = nullptr;
}

void forgetSaveNotices()
{
    lastTold = nullptr;
    retryCountdown = kRetryFrames;
    forgetOwedProfileSave();
}
