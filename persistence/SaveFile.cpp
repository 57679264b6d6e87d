#include "persistence/SaveFile.h"

#include <climits>
#include <cmath>
#include <memory>

#include "persistence/ProfileFile.h"
#include "persistence/bzFile.h"
#include "state/BoardGeometry.h"
#include "state/CardKinds.h"
#include "state/GameState.h"
#include "state/Limits.h"

namespace {

// The tail of 20 reserved ints begins with the match's stamp.
constexpr int kReservedInts = 19;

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
    io.value(rec.matchStamp);
    for (int i = 0; i < kReservedInts; ++i) io.reserved();
}

// ---- range rules ----------------------------------------------------------------------
//
// One rule per stored field. Values a playing game cannot reach are brought into range (a
// quantity to its nearest bound, an index or a code to the value a fresh match would hold)
// or the whole file is refused; nothing out of range reaches the rules.

// Values the rules below had to change. The normalisations of fields nothing reads (spare
// words, the walk's angle, the fixed capacity and geometry) are not counted: a file with
// any counted change was not written by the game, and is not offered to continue.
int repairs = 0;

int orElse(int v, int lo, int hi, int fallback)
{
    if (v >= lo && v <= hi) return v;
    ++repairs;
    return fallback;
}

int bounded(long long v, int lo, int hi)
{
    const int r = clampInt(v, lo, hi);
    if (r != v) ++repairs;
    return r;
}

// Scroll, camera steps and places on the board picture: finite and within the board.
bool onLayer(float v, float lo, float hi)
{
    const bool ok = std::isfinite(v) && v >= lo && v <= hi;
    if (!ok) ++repairs;
    return ok;
}

bool knownState(int s)
{
    switch (s) {
    case stateTurnStart: case stateCardUse: case stateSpin: case stateMovePending: case stateOwnStore:
    case stateEnemyStore: case stateEmptyLot: case stateHeadquarters: case stateJewelChamber: case stateJail:
    case stateEventBlock:
        return true;
    default:
        return false;
    }
}

bool knownKind(int k)
{
    return k == emptyLot || k == headquarters || k == jewelChamber || k == jail || k == store || k == eventBlock;
}

// Cards whose effect slot is a counter (draw three, profit triple); the others are armed or not.
bool counterCard(int k) { return k == tripleCard || k == profitTripleCard; }

void bringRecordIntoRange(MatchRecord& r)
{
    // newMatch, ownStorePicker, rewardGiven: any byte reads as a bool, each is in range.
    r.matchDealt = r.matchDealt == 0 ? 0 : 1;
    r.curPlayer = orElse(r.curPlayer, 0, 1, 0);
    r.spinCardMove = orElse(r.spinCardMove, 0, kSpinCardMax, 0);
    r.spinCardLeft = orElse(r.spinCardLeft, 0, kSpinCardMax, 0);
    r.spinCardRight = orElse(r.spinCardRight, 0, kSpinCardMax, 0);
    if (r.arrivalKind != 4 && r.arrivalKind != 0 && r.arrivalKind != -1) r.arrivalKind = -1, ++repairs;
    r.confirmTimer = orElse(r.confirmTimer, -kConfirmBlinkFrames, 1, 0);
    r.targetBlock = orElse(r.targetBlock, -1, kBlockCount - 1, -1);
    r.pendingMode = 0;
    r.goalCash = bounded(r.goalCash, kGoalCashMin, kGoalCashMax);
    r.reservedA = 0;
    r.stage = orElse(r.stage, 1, kStages, 1);
    r.rewardMoney = bounded(r.rewardMoney, 0, kRewardMoneyMax);
    r.rewardJewels = bounded(r.rewardJewels, 0, kRewardJewelsMax);
    r.reservedB = 0;
    r.matchStamp = orElse(r.matchStamp, 0, INT_MAX, 0);
}

void bringScrollIntoRange(Scroll& s)
{
    if (!onLayer(s.sx, 0, kBoardExtent)) s.sx = 0;
    if (!onLayer(s.sy, 0, kBoardExtent)) s.sy = 0;
    if (!onLayer(s.ax, -kBoardExtent, kBoardExtent)) s.ax = 0;
    if (!onLayer(s.ay, -kBoardExtent, kBoardExtent)) s.ay = 0;
}

// The board's geometry is fixed: where a block lies and which way it faces come from the
// table, and its anchor on the layer is that place scrolled by the camera. (A game that ran
// for long may have drifted by a fraction of a pixel; the table puts it back exactly.)
void bringBlockIntoRange(BlockState& b, int i, const Scroll& scroll)
{
    b.mapX = boardBlockX(i);
    b.mapY = boardBlockY(i);
    b.flipped = boardBlockFlipped(i);
    b.facing = b.flipped ? -1.0f : 1.0f;
    b.posX = b.mapX + kBlockAnchorDx * b.facing - scroll.sx;
    b.posY = static_cast<float>(b.mapY + kBlockAnchorDy) - scroll.sy;
    // inUse: a bool, in range as read.
    if (!knownKind(b.kind)) b.kind = emptyLot, ++repairs;
    b.owner = orElse(b.owner, 0, 2, 2);
    // A store is the human's or the computer's. (A lot keeps the owner of the store that
    // closed there and the special blocks whatever the deal gave; no rule reads those.)
    if (b.kind == store && b.owner != 0 && b.owner != 1) b.kind = emptyLot, ++repairs;
    b.storeLevel = orElse(b.storeLevel, 0, 15, 0);
    b.prevLevel = 0;
    if (b.toll != 0 && b.toll != 100) b.toll = b.kind == store ? 100 : 0, ++repairs;
    b.customers = bounded(b.customers, 0, kCountMax);
    // Rolls add to a store past its capacity; only doubling and deposits stop there.
    b.storeMoney = bounded(b.storeMoney, 0, kMoneyMax);
    // Every store holds the one capacity; a lot keeps 0 until its first store opened there.
    if (b.kind == store || b.capacity != 0) b.capacity = kStoreCapacity;
    b.propertyValue = bounded(b.propertyValue, 0, kPropertyValueMax);
}

void bringPlayerIntoRange(PlayerState& p, int index, const BlockState* blocks, const Scroll& scroll)
{
    // active, spriteFlip, jailed, franchise10Drawn: bools, in range as read.
    p.playerNo = index + 1;
    p.moving = 0;
    if (!knownState(p.state)) p.state = p.jailed ? stateJail : stateTurnStart, ++repairs;
    // Earlier games let the countdown run on below 0 while an ability notice held the move:
    // harmless, and read as the 0 it stands for.
    if (p.moveCountdown < 0) p.moveCountdown = 0;
    p.moveCountdown = orElse(p.moveCountdown, 0, kMoveCountdownMax, 0);
    p.cash = bounded(p.cash, -kMoneyMax, kMoneyMax);
    p.totalProperty = bounded(p.totalProperty, 0, kBlockCount * kPropertyValueMax);
    p.position = orElse(p.position, 0, kBlockCount - 1, 0);
    p.nextBlock = orElse(p.nextBlock, 0, kBlockCount - 1, 0);
    p.moveTarget = orElse(p.moveTarget, 0, kBlockCount - 1, p.position);
    p.walkDir = orElse(p.walkDir, 0, 3, 0);
    p.walkAngle = 0;
    p.walkSpeed = 0;
    // A piece off the board picture goes back to where it stands: beside its block, the
    // human on the left and the computer on the right.
    const BlockState& at = blocks[p.position];
    if (!onLayer(p.pieceX + scroll.sx, 0, kBoardExtent))
        p.pieceX = at.posX - kBlockAnchorDx * at.facing - 16 + 32 * index;
    if (!onLayer(p.pieceY + scroll.sy, 0, kBoardExtent)) p.pieceY = at.posY - kBlockAnchorDy;
    p.walkHold = 0;
    if (p.spriteSet != 0 && p.spriteSet != 7) p.spriteSet = 0, ++repairs;
    p.walkFrame = orElse(p.walkFrame, 0, 6, 0);
    p.playerReserved = 0;
    for (int k = 0; k < kCardKinds; ++k) {
        p.cardCount[k] = bounded(p.cardCount[k], 0, kCountMax);
        p.cardEffect[k] = orElse(p.cardEffect[k], 0, counterCard(k) ? 3 : 1, 0);
    }
    p.jailTurns = bounded(p.jailTurns, 0, kCountMax);
    p.salaryLevel = bounded(p.salaryLevel, 1, kCountMax);
}

// False when the file cannot be a match of this game at all.
bool bringIntoRange(SaveImage& img)
{
    if (img.rec.blockCount != kBlockCount) return false;
    bringRecordIntoRange(img.rec);
    bringScrollIntoRange(img.scroll);
    for (int i = 0; i < kBlockCount; ++i) bringBlockIntoRange(img.blocks[i], i, img.scroll);
    for (int i = 0; i < 2; ++i) bringPlayerIntoRange(img.players[i], i, img.blocks, img.scroll);
    return true;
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
    repairs = 0;
    if (!bringIntoRange(img)) return ReadResult::refused;
    return repairs == 0 ? ReadResult::clean : ReadResult::repaired;
}

}  // namespace

bool saveData()
{
    // A profile save that failed earlier goes first: until it is on disk, the disk's profile
    // may not name this match, and the save would not be continued.
    const bool profile = saveOwedProfile();
    bzFile f;
    if (!f.wOpenF(kSaveFileName)) return false;
    f.writeInt(kSaveFileVersion);
    Scroll scroll = {scrSx, scrSy, adjSx, adjSy};
    bzFileWriter w{f};
    transferBody(w, record, vantplayer, mapblock, scroll);
    return f.commit() && profile;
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
    case ReadResult::clean: {
        // Saves made before matches were stamped say so only by their reward flag.
        const int stamp = img->rec.matchStamp;
        const bool over = img->rec.rewardGiven || (stamp != 0 && stamp != config.liveMatch);
        return over ? SavedMatch::finished : SavedMatch::ready;
    }
    default: return SavedMatch::damaged;
    }
}

bool removeSaveData() { return bzFile::removeFile(kSaveFileName); }
