// The profile loader on any file: a refused file changes nothing in memory, an accepted one
// leaves every value in range, and saving what was loaded loads back the same.
#include "FuzzSupport.h"
#include "persistence/ProfileFile.h"

namespace {
fuzz::Sandbox* box;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    box = new fuzz::Sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    box->clear();
    box->write(kProfileFileName, data, size);
    setDefaultConfig();
    config.jewels = 4321;
    config.costumeStatB = 77;
    ProfileData before;
    std::memcpy(&before, &config, sizeof config);

    if (!loadConfig()) {
        fuzz::check(std::memcmp(&before, &config, sizeof config) == 0, "a refused profile changed config");
        return 0;
    }
    fuzz::check(fuzz::profileInRange(config), "a loaded profile is out of range");
    saveConfig();
    const fuzz::Bytes first = box->read(kProfileFileName);
    fuzz::check(first.size() == static_cast<size_t>(kProfileFileSize), "a saved profile has the wrong size");
    const int expNeeded = config.expNeeded, bonusB = config.costumeStatB;
    setDefaultConfig();
    fuzz::check(loadConfig(), "a saved profile does not load");
    fuzz::check(config.expNeeded == expNeeded && config.costumeStatB == bonusB, "a reloaded profile differs");
    saveConfig();
    fuzz::check(box->read(kProfileFileName) == first, "a reloaded profile saves differently");
    return 0;
}
