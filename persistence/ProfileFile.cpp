#include "persistence/ProfileFile.h"

#include "persistence/bzFile.h"
#include "state/GameState.h"

namespace {

constexpr int kReservedInts = 30;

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
    for (int i = 0; i < kReservedInts; ++i) io.reserved();
}

// Values used as table indices or loop bounds elsewhere are kept inside their tables.
void bringIntoRange(ProfileData& c)
{
    if (c.costume < 0 || c.costume >= kCostumes) c.costume = 0;
    if (c.level < 1) c.level = 1;
    if (c.level > 99) c.level = 99;
    if (c.stagesOpen < 1) c.stagesOpen = 1;  // grows past 10 on purpose, see the menu
}

}  // namespace

bool saveConfig()
{
    bzFile f;
    if (!f.wOpenF(kProfileFileName)) return false;
    bzFileWriter w{f};
    transferProfile(w, config);
    return f.commit();
}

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
