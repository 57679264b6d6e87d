// The match save loader on any file: a refused file changes nothing in memory, an accepted
// one leaves every value in range, and saving what was loaded loads back the same.
#include "FuzzSupport.h"
#include "persistence/SaveFile.h"

namespace {
fuzz::Sandbox* box;

// Something in memory that no file holds, so a change shows.
void fillMemory()
{
    std::memset(&record, 0x5a, sizeof record);
    std::memset(vantplayer, 0x3c, sizeof vantplayer);
    std::memset(mapblock, 0x71, sizeof mapblock);
    scrSx = 1.5f, scrSy = 2.5f, adjSx = -3, adjSy = 4;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    box = new fuzz::Sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    box->clear();
    box->write(kSaveFileName, data, size);
    fillMemory();
    const fuzz::Bytes before = fuzz::matchMemory();

    if (!loadData(true)) {
        fuzz::check(fuzz::matchMemory() == before, "a refused save changed the match");
        return 0;
    }
    fuzz::check(fuzz::matchInRange(), "a loaded save is out of range");
    saveData();
    const fuzz::Bytes first = box->read(kSaveFileName);
    fuzz::check(first.size() == static_cast<size_t>(kSaveFileSize), "a saved match has the wrong size");
    fillMemory();
    fuzz::check(loadData(true), "a saved match does not load");
    saveData();
    fuzz::check(box->read(kSaveFileName) == first, "a reloaded match saves differently");
    return 0;
}
