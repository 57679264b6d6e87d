// The shop's purchase and rewarded-ad bridge: the globals the menu reads, and the inbox the
// host's callbacks post into from the host's own thread.
//
// Threads: the post* functions may be called from any thread at any time, also before the
// game is launched and after it ended. Everything else here belongs to the game thread,
// which takes the inbox's contents once per frame (match/ShopInbox.cpp).
#pragma once

#include <atomic>
#include <cstddef>

namespace engine {
class Label;
}

constexpr int kPackCount = 3;
// Jewels of packs 1, 2, 3.
constexpr int kPackJewels[kPackCount] = {2200, 1000, 400};
// Room of a price text in bytes, the terminating zero included; longer texts are cut at a
// character boundary.
constexpr int kPriceTextSize = 32;

// ---- set from the host's thread ----
extern std::atomic<bool> admob_on;
extern std::atomic<bool> unityAdReady;
extern std::atomic<bool> rewardAdDone;
extern std::atomic<bool> iap_not_consumed[kPackCount];

// ---- game thread ----
extern int iap_state;
extern char iap_price_str[kPackCount][kPriceTextSize];
// Counts up whenever a price text changes, so the shop knows to relabel.
extern int iap_price_revision;
// A purchase has been credited; the menu books it (hasPurchased, redraw).
extern std::atomic<bool> buyDone;
// Labels of the menu's shop panel while a menu exists, else nullptr; only the menu uses them.
extern engine::Label* iap_price_txt[kPackCount];
extern engine::Label* iap_txt;
// Minute stamp of the local clock: day of month x 1440 + hour x 60 + minute. Tests replace it.
extern int (*adClock)();
int localMinuteStamp();
// Set once the profile is in memory; credits wait for it so that a credit can never be
// saved over a profile not yet read.
extern bool profileReady;
// The records above back to their values at process start (part of resetRecords()). What
// the host's threads set and posted is theirs and stays: a host may post before the launch.
void resetShopRecords();

// ---- host callbacks: any thread ----
// The store reports pack (0..2) bought: the menu then asks the host to consume it.
void postPackBought(int pack);
// Price text of pack (0..2), UTF-8 of len bytes. Invalid UTF-8 or a null text is refused;
// a text too long for kPriceTextSize is cut at a character boundary. False when refused.
bool postPackPrice(int pack, const char* text, size_t len);
// A pack bought earlier was never consumed; the next menu consumes it.
void postPackNotConsumed(int pack);
// The store consumed pack (0..2): its jewels are the player's.
void postConsumeDone(int pack);
void postConsumeFailed();
void postRewardedAdDone();
void postAdReady();
// Outcome of a purchase request that is not a bought pack: 3 product information invalid,
// 5..7 waiting, 11 cancelled, 12 failed. Other values are refused (false).
bool postPurchaseState(int state);

// ---- game thread: what the inbox holds, taken once ----
struct ShopMail {
    int state = -1;                  // one purchase state per frame, -1 for none
    int credits[kPackCount] = {};    // consumed packs of each kind
    int consumeFailures = 0;
    bool priceChanged[kPackCount] = {};
    char price[kPackCount][kPriceTextSize] = {};
};
// True when something was posted since the last take (else a take would find nothing).
bool shopMailPending();
// Moves the inbox's contents into mail and empties it (purchase states: the oldest one
// only; a bought pack is never dropped, however many states the host posts). Never allocates.
void takeShopMail(ShopMail& mail);
// Forgets everything posted (tests).
void clearShopInbox();

// True when text[0..len) is well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool isValidUtf8(const char* text, size_t len);
// Length of the longest prefix of the valid UTF-8 text that ends on a character boundary and
// fits in room bytes.
size_t utf8Prefix(const char* text, size_t len, size_t room);
