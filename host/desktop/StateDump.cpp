/*
 * Turns the global game records into one indented JSON text and writes it to a file. Each record
 * type has its own builder, which copies the listed fields one by one into an ordered object;
 * stateJson() joins the builders' results and writeStateJson() saves them. Everything is read
 * straight from the globals at the moment of the call, so a dump shows the state as it stands
 * then. A field missing from its builder's list is missing from the dump.
 */
#include "host/desktop/StateDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "state/GameState.h"

namespace desktop {

namespace {

// Fields keep the records' own order.
using json = nlohmann::ordered_json;

// Taking the array by reference lets N be deduced, so the length can't drift from the record's
// declaration; a plain pointer won't compile here.
template <class T, size_t N>
std::vector<T> list(const T (&a)[N])
{
    return std::vector<T>(std::begin(a), std::end(a));
}

// Both macros need a local json named j. The key is the member's own spelling: FIELD(c, level)
// becomes j["level"] = c.level, so renaming a member renames its key in the dump.
#define FIELD(rec, name) j[#name] = rec.name
#define ARRAY(rec, name) j[#name] = list(rec.name)

// The order of the lines below is the order of the keys in the output, since an ordered object
// appends each new key.
json profileJson(const ProfileData& c)
{
    json j = json::object();
    FIELD(c, soundOn);
    FIELD(c, musicOn);
    FIELD(c, jewelsUsed);
    ARRAY(c, profileSpare);
    FIELD(c, gaugePoints);
    FIELD(c, jewels);
    FIELD(c, totalMoney);
    FIELD(c, adTime);
    FIELD(c, hasPurchased);
    FIELD(c, costume);
    FIELD(c, baseStatA);
    FIELD(c, baseStatB);
    FIELD(c, baseStatC);
    FIELD(c, skillPoints);
    FIELD(c, level);
    FIELD(c, experience);
    FIELD(c, expNeeded);
    FIELD(c, costumeStatA);
    FIELD(c, costumeStatB);
    FIELD(c, costumeStatC);
    FIELD(c, stagesOpen);
    ARRAY(c, costumeOwned);
    return j;
}

json recordJson(const MatchRecord& r)
{
    json j = json::object();
    FIELD(r, resumeSaved);
    FIELD(r, selectedStage);
    FIELD(r, matchDealt);
    FIELD(r, newMatch);
    FIELD(r, blockCount);
    FIELD(r, curPlayer);
    FIELD(r, spinCardMove);
    FIELD(r, spinCardLeft);
    FIELD(r, spinCardRight);
    ARRAY(r, chamberCards);
    FIELD(r, arrivalKind);
    FIELD(r, confirmTimer);
    FIELD(r, targetBlock);
    FIELD(r, pendingMode);
    FIELD(r, ownStorePicker);
    FIELD(r, rivalStatA);
    FIELD(r, rivalStatB);
    FIELD(r, rivalStatC);
    FIELD(r, goalCash);
    FIELD(r, rewardMoney);
    FIELD(r, koRewardMoney);
    FIELD(r, rewardJewels);
    FIELD(r, koRewardJewels);
    FIELD(r, rewardGiven);
    FIELD(r, reservedA);
    FIELD(r, stage);
    FIELD(r, reservedB);
    return j;
}

json playerJson(const PlayerState& p)
{
    json j = json::object();
    FIELD(p, active);
    FIELD(p, playerNo);
    FIELD(p, moving);
    FIELD(p, state);
    FIELD(p, moveCountdown);
    FIELD(p, cash);
    FIELD(p, totalProperty);
    FIELD(p, position);
    FIELD(p, nextBlock);
    FIELD(p, moveTarget);
    FIELD(p, walkDir);
    FIELD(p, walkAngle);
    FIELD(p, walkSpeed);
    FIELD(p, pieceX);
    FIELD(p, pieceY);
    FIELD(p, walkHold);
    FIELD(p, spriteSet);
    FIELD(p, walkFrame);
    FIELD(p, spriteFlip);
    FIELD(p, playerReserved);
    ARRAY(p, cardCount);
    ARRAY(p, cardEffect);
    FIELD(p, jailed);
    FIELD(p, franchise10Drawn);
    FIELD(p, jailTurns);
    FIELD(p, salaryLevel);
    FIELD(p, statA);
    FIELD(p, statB);
    FIELD(p, statC);
    return j;
}

json blockJson(const BlockState& b)
{
    json j = json::object();
    FIELD(b, inUse);
    FIELD(b, kind);
    FIELD(b, mapX);
    FIELD(b, mapY);
    FIELD(b, flipped);
    FIELD(b, posX);
    FIELD(b, posY);
    FIELD(b, facing);
    FIELD(b, owner);
    FIELD(b, storeLevel);
    FIELD(b, prevLevel);
    FIELD(b, toll);
    FIELD(b, customers);
    FIELD(b, capacity);
    FIELD(b, propertyValue);
    FIELD(b, storeMoney);
    FIELD(b, shownMoney);
    return j;
}

#undef FIELD
#undef ARRAY

}  // namespace

std::string stateJson()
{
    json j = json::object();
    j["config"] = profileJson(config);
    j["record"] = recordJson(record);
    // Set to an array before the loop, so that push_back has an array to append to.
    j["vantplayer"] = json::array();
    for (const PlayerState& p : vantplayer) j["vantplayer"].push_back(playerJson(p));
    j["mapblock"] = json::array();
    for (const BlockState& b : mapblock) j["mapblock"].push_back(blockJson(b));
    return j.dump(2) + "\n";
}

bool writeStateJson(const std::string& file, std::string& error)
{
    const std::string text = stateJson();
    // Binary mode keeps the bytes as built, with no newline translation; trunc replaces an earlier
    // dump.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered text, so a late write failure shows in the check below; the
    // destructor would drop it silently.
    if (out) out.close();
    if (!out) {
        error = "cannot write the state dump " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace desktop
