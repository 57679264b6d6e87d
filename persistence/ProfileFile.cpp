#include "persistence/ProfileFile.h"

#include <climits>

#include "persistence/bzFile.h"
#include "state/GameState.h"
#include "state/Limits.h"

namespace {

// The tail of 30 reserved ints begins with the two match stamps.
constexpr int kReservedInts = 28;

// A save failed and config holds what the disk lacks.
bool owed = false;

// The file's field order; shared by saving and loading so the two cannot drift apart.
template <class IO, class Profile>
void transferProfile(IO& io, Profile& c)
{
    io.value(c.soundOn);
    io.value(c.musicOn);
    io.value(c.jewelsUsed);
    for (auto& v : c.profileSpare) io.value(v);
    io.value(c.gaugePoints);
    io.value(c.jewels);
    io.value(c.totalMoney);
    io.value(c.adTime);
    io.value(c.hasPurchased);
    io.value(c.costume);
    io.value(c.baseStatA);
    io.value(c.baseStatB);
    io.value(c.baseStatC);
    io.value(c.skillPoints);
    io.value(c.level);
    io.value(c.experience);
    io.value(c.stagesOpen);
    for (auto& v : c.costumeOwned) io.value(v);
    io.value(c.matchCounter);
    io.value(c.liveMatch);
    for (int i = 0; i < kReservedInts; ++i) io.reserved();
}

// ---- range rules ----------------------------------------------------------------------
//
// One rule per stored field: a value no playing game can reach is brought into range, to
// its nearest bound for a quantity, to the first-launch value for an index. Nothing in
// this file is worth refusing the whole profile for: the player keeps everything else.

int orElse(int v, int lo, int hi, int fallback) { return v < lo || v > hi ? fallback : v; }

void bringIntoRange(ProfileData& c)
{
    // profileSpare: nothing reads it, any value will do.
    c.jewelsUsed = clampInt(c.jewelsUsed, 0, kJewelsMax);
    c.gaugePoints = clampInt(c.gaugePoints, 0, kGaugePointsMax);
    c.jewels = clampInt(c.jewels, 0, kJewelsMax);
    c.totalMoney = clampInt(c.totalMoney, 0, kMoneyMax);
    // A stamp that is no minute of a month ends the cool-down.
    c.adTime = orElse(c.adTime, 0, kAdTimeMax, 0);
    c.hasPurchased = c.hasPurchased != 0 ? 1 : 0;
    c.costume = orElse(c.costume, 0, kCostumes - 1, 0);
    c.baseStatA = clampInt(c.baseStatA, 0, kAbilityMax);
    c.baseStatB = clampInt(c.baseStatB, 0, kAbilityMax);
    c.baseStatC = clampInt(c.baseStatC, 0, kAbilityMax);
    c.skillPoints = clampInt(c.skillPoints, 0, kSkillPointsMax);
    c.level = clampInt(c.level, 1, kLevelMax);
    // Experience left over always lies below the next threshold.
    c.expNeeded = expNeededFor(c.level);
    c.experience = clampInt(c.experience, 0, c.expNeeded - 1);
    // Grows past 10 on purpose: every win from the last stage on opens one more.
    c.stagesOpen = clampInt(c.stagesOpen, 1, kStagesOpenMax);
    for (int& owned : c.costumeOwned) owned = owned != 0 ? 1 : 0;
    c.costumeOwned[0] = c.costumeOwned[1] = 1;  // owned from the start
    // A match in play was dealt by this profile, so its stamp is one already handed out.
    c.matchCounter = clampInt(c.matchCounter, 0, INT_MAX);
    c.liveMatch = orElse(c.liveMatch, 0, c.matchCounter, 0);
    // Not stored: the bonuses of the worn costume, from their table.
    const CostumeBonus& bonus = costumeBonus(c.costume);
    c.costumeStatA = bonus.a;
    c.costumeStatB = bonus.b;
    c.costumeStatC = bonus.c;
}

}  // namespace

bool saveConfig()
{
    bzFile f;
    bool ok = f.wOpenF(kProfileFileName);
    if (ok) {
        bzFileWriter w{f};
        transferProfile(w, config);
        ok = f.commit();
    }
    owed = !ok;
    return ok;
}

bool profileSaveOwed() { return owed; }

void oweProfileSave() { owed = true; }

void forgetOwedProfileSave() { owed = false; }

bool saveOwedProfile() { return !owed || saveConfig(); }

int nextMatchStamp(int last) { return last >= 1 && last < INT_MAX ? last + 1 : 1; }

bool loadConfig()
{
    bzFile f;
    if (!f.rOpenF(kProfileFileName)) {
        // A profile that exists but cannot be read is kept for recovery, not overwritten.
        if (!f.missing()) bzFile::setAside(kProfileFileName);
        return false;
    }
    if (f.size() < kProfileFileSize) {
        f.close();
        bzFile::setAside(kProfileFileName);
        return false;
    }
    // Read into a copy so that a failed read leaves the profile in memory as it was. Bytes
    // after the known layout are ignored.
    ProfileData loaded = config;
    bzFileReader r{f};
    transferProfile(r, loaded);
    const bool ok = !f.failed();
    f.close();
    if (!ok) {
        bzFile::setAside(kProfileFileName);
        return false;
    }
    bringIntoRange(loaded);
    config = loaded;
    return true;
}
