// The bounds of the values the profile and the match keep, named once. The loaders bring a
// file's values inside them, and every sum that grows with play saturates at them, so no
// money, jewel or experience arithmetic can overflow.
#pragma once

#include <climits>

#include "state/GameState.h"

// ---- profile -------------------------------------------------------------------------

constexpr int kLevelMax = 99;
// One skill point per level gained.
constexpr int kSkillPointsMax = kLevelMax - 1;
// Ability values bought with skill points; the costume bonuses (table below) come on top.
constexpr int kAbilityMax = 99;
// The gauge of the menu has a fixed maximum.
constexpr int kGaugePointsMax = 30;
// One stage opens per win at most, and every win from stage 10 on opens one more; a million
// wins is out of reach of any player.
constexpr int kStagesOpenMax = 1000000;
// Last minute stamp of a month: day 31, 23:59.
constexpr int kAdTimeMax = 31 * 1440 + 23 * 60 + 59;

// Experience needed to leave a level.
constexpr int expNeededFor(int level) { return level * 50 + 50; }

// ---- money and jewels ----------------------------------------------------------------

// Cash, store money and money won. A stage is won with at most 15,000 and pays at most 2,000,
// so this leaves room to spare.
constexpr int kMoneyMax = 100000000;
// Jewels: the largest pack gives 2,200, so even a host that credits packs in bulk between
// two frames stays far below this.
constexpr int kJewelsMax = 1000000000;
// Sums and doublings of a few bounded amounts cannot overflow either (jewels are only ever
// added to or spent).
static_assert(kMoneyMax <= INT_MAX / 4 && kJewelsMax <= INT_MAX / 2, "caps leave room for sums");

// The most a store can hold; every store level has the same capacity.
constexpr int kStoreCapacity = 10000;
// Largest property value of the level table.
constexpr int kPropertyValueMax = 4000;
// Counts that grow by a little per card or per visit (cards held, customers): far beyond
// any match, far below any overflow.
constexpr int kCountMax = 1000000;

// ---- stages --------------------------------------------------------------------------

constexpr int kStages = 10;
// Extremes of the stage table: the cash that wins a stage, and what a win pays.
constexpr int kGoalCashMin = 2000;
constexpr int kGoalCashMax = 15000;
constexpr int kRewardMoneyMax = 2000;
constexpr int kRewardJewelsMax = 50;

// ---- board ---------------------------------------------------------------------------

// Board-layer coordinates: the board picture and its scroll stay well inside this.
constexpr float kBoardExtent = 4096.0f;
// Frames before a move starts once the spin is over.
constexpr int kMoveCountdownMax = 30;
// The arrival blink of a confirmed purchase counts up from here.
constexpr int kConfirmBlinkFrames = 120;
// Cards of the spin deck are numbered 1..40; 0 before the first spin.
constexpr int kSpinCardMax = 40;

// ---- saturating arithmetic -----------------------------------------------------------

constexpr int clampInt(long long v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

// value + amount, kept within -kMoneyMax..kMoneyMax (cash may be negative: a shortfall).
constexpr int addMoney(int value, long long amount) { return clampInt(value + amount, -kMoneyMax, kMoneyMax); }
// value + amount, kept within 0..kJewelsMax.
constexpr int addJewels(int value, long long amount) { return clampInt(value + amount, 0, kJewelsMax); }

// ---- costumes ------------------------------------------------------------------------

// Ability bonuses A, B, C of each costume.
struct CostumeBonus {
    int a, b, c;
};
constexpr CostumeBonus kCostumeBonus[kCostumes] = {
    {0, 0, 0},   {0, 0, 0},  {0, 0, 5},    {5, 0, 0},   {5, 5, 0},   {0, 5, 5},   {5, 5, 5},
    {10, 5, 0},  {0, 5, 10}, {15, 0, 0},   {10, 10, 0}, {5, 5, 10},  {10, 10, 5}, {10, 0, 15},
    {0, 25, 0},  {15, 5, 5}, {10, 10, 10}, {15, 0, 15}, {20, 10, 0}, {5, 25, 0},
};
// Costume numbers outside the table give no bonus.
constexpr const CostumeBonus& costumeBonus(int costume)
{
    return kCostumeBonus[costume >= 0 && costume < kCostumes ? costume : 0];
}
