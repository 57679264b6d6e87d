/*
 * Keeps the pace of play in a 12-byte file of three ints: a tag, the layout version and the speed.
 * A load changes gameSpeed only after all three have passed.
 */
#include "persistence/SettingsFile.h"

#include "persistence/bzFile.h"
#include "state/GameState.h"

namespace {

// "TRST" and the layout's version, ahead of the values.
constexpr int kSettingsMagic = 0x54535254;
constexpr int kSettingsVersion = 1;
constexpr long long kSettingsFileSize = 12;

}  // namespace

bool isGameSpeed(int speed)
{
    for (int s : kGameSpeeds)
        if (s == speed) return true;
    return false;
}

int nextGameSpeed(int speed)
{
    constexpr int n = sizeof kGameSpeeds / sizeof kGameSpeeds[0];
    // From 4 at index 2, (2 + 1) % 3 wraps to index 0, so the pace goes back to 1.
    for (int i = 0; i < n; ++i)
        if (kGameSpeeds[i] == speed) return kGameSpeeds[(i + 1) % n];
    return kGameSpeeds[0];
}

bool saveSettings()
{
    bzFile f;
    if (!f.wOpenF(kSettingsFileName)) return false;
    f.writeInt(kSettingsMagic);
    f.writeInt(kSettingsVersion);
    // loadSettings refuses a pace outside the table, so such a value is stored as 1.
    f.writeInt(isGameSpeed(gameSpeed) ? gameSpeed : 1);
    return f.commit();
}

bool loadSettings()
{
    bzFile f;
    if (!f.rOpenF(kSettingsFileName)) return false;
    if (f.size() < kSettingsFileSize) return false;
    const int magic = f.readInt();
    const int version = f.readInt();
    const int speed = f.readInt();
    const bool ok = !f.failed() && magic == kSettingsMagic && version == kSettingsVersion && isGameSpeed(speed);
    f.close();
    if (ok) gameSpeed = speed;
    return ok;
}
