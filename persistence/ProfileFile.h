// The player's profile file "tradavorospec.cfg" (282 bytes).
#pragma once

constexpr const char* kProfileFileName = "tradavorospec.cfg";
constexpr int kProfileFileSize = 282;

// Writes the stored part of config atomically; failures leave the previous file intact.
// False when the file could not be written (config in memory is kept either way).
bool saveConfig();
// Reads config from the file. False (config untouched) when the file is missing, short or
// unreadable; an unreadable file is kept aside so the next save does not destroy it.
bool loadConfig();
