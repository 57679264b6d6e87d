// The match save file "tradavorospec.sav" (2735 bytes, version 2).
#pragma once

constexpr const char* kSaveFileName = "tradavorospec.sav";
constexpr int kSaveFileSize = 2735;
constexpr int kSaveFileVersion = 2;

// Writes record, both players and all blocks atomically, after a profile save that is owed.
// False when either did not reach the disk (the old file is then kept as it was).
bool saveData();
// With full false: true when the file opens. With full true: reads every value back; a
// truncated file or another version is refused and nothing is changed.
bool loadData(bool full);

// What the save file offers, read without changing anything in memory.
enum class SavedMatch {
    none,      // no file
    ready,     // the right size and version, every value in range: it can be continued
    finished,  // a good file of a match that is over: won (written once more after the
               // reward), or no longer the match the profile in memory plays
    damaged,   // short, long, another version, unreadable, or a value out of range
};
SavedMatch checkSaveData();
// Deletes the save, so a finished match is never offered again; true when none is left.
bool removeSaveData();
