#include "persistence/SaveFile.h"

#include <memory>

#include "persistence/bzFile.h"
#include "state/GameState.h"

namespace {

constexpr int kReservedInts = 20;

// ---- field order of the file; shared by saving and loading ---------------------------

template <class IO, class Record>
void transferRecord(IO& io, Record& r)
{
    io.value(r.matchDealt);
    io.value(r.newMatch);
    io.value(r.blockCount);
    io.value(r.curPlayer);
    io.value(r.spinCardMove);
    io.value(r.spinCardLeft);
    io.value(r.spinCardRight);
    io.value(r.arrivalKind);
    io.value(r.confirmTimer);
    io.value(r.targetBlock);
    io.value(r.pendingMode);
    io.value(r.ownStorePicker);
    io.value(r.goalCash);
    io.value(r.reservedA);
    io.value(r.stage);
    io.value(r.rewardMoney);
    io.value(r.rewardJewels);
    io.value(r.reservedB);
    io.value(r.rewardGiven);
}

template <class IO, class Player>
void transferPlayer(IO& io, Player& p)
{
    io.value(p.active);
    io.value(p.playerNo);
    io.value(p.moving);
    io.value(p.state);
    io.value(p.moveCountdown);
    io.value(p.cash);
    io.value(p.totalProperty);
    io.value(p.position);
    io.value(p.nextBlock);
    io.value(p.moveTarget);
    io.value(p.walkDir);
    io.value(p.walkAngle);
    io.value(p.walkSpeed);
    io.value(p.pieceX);
    io.value(p.pieceY);
    io.value(p.walkHold);
    io.value(p.spriteSet);
    io.value(p.walkFrame);
    io.value(p.spriteFlip);
    io.value(p.playerReserved);
    for (int k = 0; k < kCardKinds; ++k) {
        io.value(p.cardCount[k]);
        io.value(p.cardEffect[k]);
    }
    io.value(p.jailed);
    io.value(p.franchise10Drawn);
    // The file holds these two the other way round from the record; existing saves rely on it.
    io.value(p.salaryLevel);
    io.value(p.jailTurns);
}

template <class IO, class Block>
void transferBlock(IO& io, Block& b)
{
    io.value(b.inUse);
    io.value(b.kind);
    io.value(b.mapX);
    io.value(b.mapY);
    io.value(b.flipped);
    io.value(b.posX);
    io.value(b.posY);
    io.value(b.facing);
    io.value(b.owner);
    io.value(b.storeLevel);
    io.value(b.prevLevel);
    io.value(b.toll);
    io.value(b.customers);
    // Likewise stored ahead of capacity and property value.
    io.value(b.storeMoney);
    io.value(b.capacity);
    io.value(b.propertyValue);
}

struct Scroll {
    float sx, sy, ax, ay;
};

// Everything the file holds; loading fills a copy of this and publishes it only when the
// whole file was good.
struct SaveImage {
    MatchRecord rec;
    PlayerState players[2];
    BlockState blocks[kBlockCount];
    Scroll scroll;
};

// Everything after the version number.
template <class IO>
void transferBody(IO& io, MatchRecord& rec, PlayerState* players, BlockState* blocks,
                  Scroll& scroll)
{
    transferRecord(io, rec);
    for (int i = 0; i < 2; ++i) transferPlayer(io, players[i]);
    for (int i = 0; i < kBlockCount; ++i) transferBlock(io, blocks[i]);
    io.value(scroll.sx);
    io.value(scroll.sy);
    io.value(scroll.ax);
    io.value(scroll.ay);
    for (int i = 0; i < kReservedInts; ++i) io.reserved();
}

// Brings v into lo..hi (fallback outside); clears inRange when it had to.
int clampTo(int v, int lo, int hi, int fallback, bool& inRange)
{
    if (v >= lo && v <= hi) return v;
    inRange = false;
    return fallback;
}

// Values the rules use as indices, divisors or loop bounds are kept inside their tables.
// False when any value had to be changed: the file was not one the game wrote.
bool bringIntoRange(SaveImage& img)
{
    bool ok = true;
    MatchRecord& r = img.rec;
    r.blockCount = clampTo(r.blockCount, 1, kBlockCount, kBlockCount, ok);
    r.curPlayer = clampTo(r.curPlayer, 0, 1, 0, ok);
    r.targetBlock = clampTo(r.targetBlock, -1, kBlockCount - 1, -1, ok);
    r.stage = clampTo(r.stage, 1, 10, 1, ok);
    for (PlayerState& p : img.players) {
        p.position = clampTo(p.position, 0, kBlockCount - 1, 0, ok);
        p.moveTarget = clampTo(p.moveTarget, 0, kBlockCount - 1, p.position, ok);
        if (p.spriteSet != 0 && p.spriteSet != 7) p.spriteSet = 0, ok = false;
        p.walkFrame = clampTo(p.walkFrame, 0, 6, 0, ok);
    }
    for (BlockState& b : img.blocks) {
        b.owner = clampTo(b.owner, 0, 2, 2, ok);
        b.storeLevel = clampTo(b.storeLevel, 0, 15, 0, ok);
    }
    return ok;
}

enum class ReadResult { missing, refused, repaired, clean };

// Reads the whole file into img (which starts as a copy of memory, so the fields the file
// does not hold come out as they were). Nothing global changes here.
ReadResult readSave(SaveImage& img)
{
    bzFile f;
    if (!f.rOpenF(kSaveFileName)) return f.missing() ? ReadResult::missing : ReadResult::refused;
    if (f.size() != kSaveFileSize) return ReadResult::refused;
    if (f.readInt() != kSaveFileVersion) return ReadResult::refused;

    img.rec = record;
    img.players[0] = vantplayer[0];
    img.players[1] = vantplayer[1];
    for (int i = 0; i < kBlockCount; ++i) img.blocks[i] = mapblock[i];
    img.scroll = {scrSx, scrSy, adjSx, adjSy};

    bzFileReader r{f};
    transferBody(r, img.rec, img.players, img.blocks, img.scroll);
    if (f.failed() || f.remaining() != 0) return ReadResult::refused;
    return bringIntoRange(img) ? ReadResult::clean : ReadResult::repaired;
}

}  // namespace

void saveData()
{
    bzFile f;
    if (!f.wOpenF(kSaveFileName)) return;
    f.writeInt(kSaveFileVersion);
    Scroll scroll = {scrSx, scrSy, adjSx, adjSy};
    bzFileWriter w{f};
    transferBody(w, record, vantplayer, mapblock, scroll);
    f.commit();
}

bool loadData(bool full)
{
    if (!full) {
        bzFile f;
        return f.rOpenF(kSaveFileName);
    }
    auto img = std::make_unique<SaveImage>();
    const ReadResult result = readSave(*img);
    if (result != ReadResult::clean && result != ReadResult::repaired) return false;
    record = img->rec;
    vantplayer[0] = img->players[0];
    vantplayer[1] = img->players[1];
    for (int i = 0; i < kBlockCount; ++i) mapblock[i] = img->blocks[i];
    scrSx = img->scroll.sx;
    scrSy = img->scroll.sy;
    adjSx = img->scroll.ax;
    adjSy = img->scroll.ay;
    return true;
}

SavedMatch checkSaveData()
{
    auto img = std::make_unique<SaveImage>();
    switch (readSave(*img)) {
    case ReadResult::missing: return SavedMatch::none;
    case ReadResult::clean: return img->rec.rewardGiven ? SavedMatch::finished : SavedMatch::ready;
    default: return SavedMatch::damaged;
    }
}

bool removeSaveData() { return bzFile::removeFile(kSaveFileName); }
