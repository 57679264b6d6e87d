// The game's own settings file "tradavorosettings.dat", beside the profile: the pace of play.
// The profile's layout is fixed, so settings the profile has no field for live here.
#pragma once

constexpr const char* kSettingsFileName = "tradavorosettings.dat";

// The paces offered: frame updates per shown frame.
constexpr int kGameSpeeds[] = {1, 2, 4};

// 1 -> 2 -> 4 -> 1; anything else starts again at 1.
int nextGameSpeed(int speed);
bool isGameSpeed(int speed);

// Writes gameSpeed atomically, as the profile is written; false (old file intact) on failure.
bool saveSettings();
// Reads gameSpeed. False (gameSpeed untouched) when the file is missing, short, of another
// layout or holds a pace that is not offered; the next save writes it anew.
bool loadSettings();
