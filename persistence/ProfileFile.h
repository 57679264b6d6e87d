// The player's profile file "tradavorospec.cfg" (282 bytes).
#pragma once

constexpr const char* kProfileFileName = "tradavorospec.cfg";
constexpr int kProfileFileSize = 282;

// Writes the stored part of config atomically; false when it failed, and then the previous
// file is left intact.
bool saveConfig();
// Reads config from the file. False (config untouched) when the file is missing, short or
// unreadable; an unreadable file is kept aside so the next save does not destroy it.
bool loadConfig();
