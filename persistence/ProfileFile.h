// The player's profile file "tradavorospec.cfg" (282 bytes).
#pragma once

constexpr const char* kProfileFileName = "tradavorospec.cfg";
constexpr int kProfileFileSize = 282;

// Writes the stored part of config atomically; failures leave the previous file intact.
// False when the file could not be written (config in memory is kept either way, and the
// save is owed until one works).
bool saveConfig();
// The last save failed, or config changed in a way the next save must carry: the disk holds
// less than config.
bool profileSaveOwed();
void oweProfileSave();
// A process starts owing nothing (tests start one over).
void forgetOwedProfileSave();
// Saves config when a save is owed; true when nothing is owed any more.
bool saveOwedProfile();
// The stamp of the match dealt after the one stamped last (never 0).
int nextMatchStamp(int last);
// Reads config from the file. False (config untouched) when the file is missing, short or
// unreadable; an unreadable file is kept aside so the next save does not destroy it.
bool loadConfig();
