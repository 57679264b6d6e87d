// The match save file "tradavorospec.sav" (2735 bytes, version 2).
#pragma once

constexpr const char* kSaveFileName = "tradavorospec.sav";
constexpr int kSaveFileSize = 2735;
constexpr int kSaveFileVersion = 2;

// Writes record, both players and all blocks atomically.
void saveData();
// With full false: true when the file opens. With full true: reads every value back; a
// truncated file or another version is refused and nothing is changed.
bool loadData(bool full);
