// What every fuzz target shares: a private writable directory behind a headless backend,
// a check that stops the run with a message, and the ranges a loaded file must respect,
// written out here on their own so that they do not merely repeat the loaders' code.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "persistence/bzFile.h"
#include "state/BoardGeometry.h"
#include "state/GameState.h"
#include "state/Limits.h"

namespace fuzz {

using Bytes = std::vector<unsigned char>;

// Stops the run: libFuzzer keeps the input that got here.
inline void check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// A temporary writable directory for the process, emptied before each input.
class Sandbox {
public:
    Sandbox()
    {
        // In memory where the system offers it: millions of small files go through here.
        char shm[] = "/dev/shm/tradavoro-fuzz-XXXXXX";
        char tmp[] = "/tmp/tradavoro-fuzz-XXXXXX";
        const char* made = mkdtemp(shm);
        if (!made) made = mkdtemp(tmp);
        check(made != nullptr, "cannot make a temporary directory");
        dir_ = std::string(made) + "/";
        static Sandbox* self = this;
        std::atexit([] {
            self->clear();
            ::rmdir(self->dir_.c_str());
        });
        backend_ = new engine::HeadlessBackend(dir_);
        engine::Director::getInstance().setBackend(backend_);
        // Files here only have to survive the run, not a power cut: syncing would only slow
        // every execution down to the disk's pace.
        bzFile::hooks.fsync = [](int) { return 0; };
    }
    const std::string& dir() const { return dir_; }
    std::string path(const char* name) const { return dir_ + name; }

    void clear() const
    {
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") ::unlink((dir_ + n).c_str());
            }
            closedir(d);
        }
    }
    void write(const char* name, const uint8_t* data, size_t size) const
    {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Bytes read(const char* name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string dir_;
    engine::HeadlessBackend* backend_;
};

// ---- ranges of a loaded profile ------------------------------------------------------

inline bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

inline bool profileInRange(const ProfileData& c)
{
    bool ok = within(c.jewelsUsed, 0, kJewelsMax) && within(c.gaugePoints, 0, 30) && within(c.jewels, 0, kJewelsMax) &&
              within(c.totalMoney, 0, kMoneyMax) && within(c.adTime, 0, 31 * 1440 + 23 * 60 + 59) &&
              within(c.hasPurchased, 0, 1) && within(c.costume, 0, kCostumes - 1) && within(c.baseStatA, 0, 99) &&
              within(c.baseStatB, 0, 99) && within(c.baseStatC, 0, 99) && within(c.skillPoints, 0, 98) &&
              within(c.level, 1, 99) && c.expNeeded == (c.level + 1) * 50 && within(c.experience, 0, c.expNeeded - 1) &&
              within(c.stagesOpen, 1, kStagesOpenMax) && within(c.costumeStatA, 0, 20) &&
              within(c.costumeStatB, 0, 25) && within(c.costumeStatC, 0, 15);
    for (int i = 0; i < kCostumes; ++i) ok = ok && within(c.costumeOwned[i], i < 2 ? 1 : 0, 1);
    return ok;
}

// ---- ranges of a loaded match --------------------------------------------------------

inline bool onLayer(float v) { return std::isfinite(v) && std::fabs(v) <= kBoardExtent; }

// A place on the board picture given in layer coordinates (scrolled by the camera); the
// camera's float steps may leave a block a little off its exact place.
inline bool onPicture(float layer, float scroll) { return std::isfinite(layer) && layer + scroll >= -0.5f && layer + scroll <= kBoardExtent + 0.5f; }
inline bool near(float a, float b) { return std::fabs(a - b) <= 0.5f; }

inline bool knownState(int s) { return within(s, 1, 13) && s != 5 && s != 12; }

inline bool matchInRange()
{
    const MatchRecord& r = record;
    bool ok = r.blockCount == kBlockCount && within(r.matchDealt, 0, 1) && within(r.curPlayer, 0, 1) &&
              within(r.spinCardMove, 0, 40) && within(r.spinCardLeft, 0, 40) && within(r.spinCardRight, 0, 40) &&
              (r.arrivalKind == -1 || r.arrivalKind == 0 || r.arrivalKind == 4) && within(r.confirmTimer, -120, 1) &&
              within(r.targetBlock, -1, kBlockCount - 1) && r.pendingMode == 0 && within(r.goalCash, 2000, 15000) &&
              r.reservedA == 0 && within(r.stage, 1, 10) && within(r.rewardMoney, 0, 2000) &&
              within(r.rewardJewels, 0, 50) && r.reservedB == 0;
    ok = ok && std::isfinite(scrSx) && scrSx >= 0 && scrSx <= kBoardExtent && std::isfinite(scrSy) && scrSy >= 0 &&
         scrSy <= kBoardExtent && onLayer(adjSx) && onLayer(adjSy);
    for (int i = 0; i < 2; ++i) {
        const PlayerState& p = vantplayer[i];
        ok = ok && p.playerNo == i + 1 && p.moving == 0 && knownState(p.state) && within(p.moveCountdown, 0, 30) &&
             within(p.cash, -kMoneyMax, kMoneyMax) && within(p.totalProperty, 0, kBlockCount * 4000) &&
             within(p.position, 0, 31) && within(p.nextBlock, 0, 31) && within(p.moveTarget, 0, 31) &&
             within(p.walkDir, 0, 3) && p.walkAngle == 0 && p.walkSpeed == 0 && onPicture(p.pieceX, scrSx) &&
             onPicture(p.pieceY, scrSy) && p.walkHold == 0 && (p.spriteSet == 0 || p.spriteSet == 7) &&
             within(p.walkFrame, 0, 6) && p.playerReserved == 0 && within(p.jailTurns, 0, kCountMax) &&
             within(p.salaryLevel, 1, kCountMax);
        for (int k = 0; k < kCardKinds; ++k)
            ok = ok && within(p.cardCount[k], 0, kCountMax) && within(p.cardEffect[k], 0, k == 13 || k == 23 ? 3 : 1);
    }
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockState& b = mapblock[i];
        const bool kindKnown = within(b.kind, 1, 7) && b.kind != 5;
        ok = ok && kindKnown && b.mapX == boardBlockX(i) && b.mapY == boardBlockY(i) &&
             b.flipped == boardBlockFlipped(i) && b.facing == (b.flipped ? -1.0f : 1.0f) &&
             near(b.posX + scrSx, b.mapX + 15 * b.facing) && near(b.posY + scrSy, b.mapY + 18.0f) && within(b.owner, 0, 2) && within(b.storeLevel, 0, 15) && b.prevLevel == 0 &&
             (b.toll == 0 || b.toll == 100) && within(b.customers, 0, kCountMax) && within(b.storeMoney, 0, kMoneyMax) &&
             (b.capacity == kStoreCapacity || (b.capacity == 0 && b.kind != store)) &&
             within(b.propertyValue, 0, 4000);
    }
    return ok;
}

// Raw copies of everything the match loader may touch, to show a refused file changed nothing.
inline Bytes matchMemory()
{
    Bytes b;
    const auto add = [&b](const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        b.insert(b.end(), c, c + n);
    };
    add(&record, sizeof record);
    add(vantplayer, sizeof vantplayer);
    add(mapblock, sizeof mapblock);
    const float scroll[4] = {scrSx, scrSy, adjSx, adjSy};
    add(scroll, sizeof scroll);
    return b;
}

}  // namespace fuzz
