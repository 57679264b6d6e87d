#include "state/ShopState.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>

std::atomic<bool> admob_on{false};
std::atomic<bool> unityAdReady{false};
std::atomic<bool> rewardAdDone{false};
std::atomic<bool> iap_not_consumed[kPackCount] = {};

int iap_state = 0;
char iap_price_str[kPackCount][kPriceTextSize] = {};
int iap_price_revision = 0;
std::atomic<bool> buyDone{false};
engine::Label* iap_price_txt[kPackCount] = {};
engine::Label* iap_txt = nullptr;
bool profileReady = false;

int localMinuteStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_mday * 1440 + local.tm_hour * 60 + local.tm_min;
}
int (*adClock)() = localMinuteStamp;

void resetShopRecords()
{
    iap_state = 0;
    std::memset(iap_price_str, 0, sizeof iap_price_str);
    iap_price_revision = 0;
    buyDone = false;
    for (engine::Label*& l : iap_price_txt) l = nullptr;
    iap_txt = nullptr;
    profileReady = false;
}

namespace {

// Credits and failures are counters, so none is lost however many arrive in one frame.
std::atomic<int> consumeDone[kPackCount] = {};
std::atomic<int> consumeFailed{0};

// Purchase states each need a frame of their own in the menu: a small ring under a lock, in
// the order posted. A bought pack is never dropped. A waiting state says nothing the next
// word would not, so a run of them keeps only the last. When the ring is full a waiting
// state gives way first, then the oldest bought pack moves to a count delivered after the
// ring, then the oldest other outcome goes (a newer one follows it).
constexpr int kStateRing = 16;
std::mutex stateLock;
int states[kStateRing];
int stateHead = 0;
int stateCount = 0;
int boughtLater[kPackCount] = {};

bool waitingState(int s) { return s >= 5 && s <= 7; }
bool boughtState(int s) { return s >= 8 && s <= 10; }

// The i-th oldest state in the ring.
int& stateAt(int i) { return states[(stateHead + i) % kStateRing]; }

int oldestState(bool (*kind)(int))
{
    for (int i = 0; i < stateCount; ++i)
        if (kind(stateAt(i))) return i;
    return -1;
}

void removeState(int i)
{
    for (; i + 1 < stateCount; ++i) stateAt(i) = stateAt(i + 1);
    --stateCount;
}

std::mutex priceLock;
char prices[kPackCount][kPriceTextSize] = {};
bool pricesNew[kPackCount] = {};

// Set after anything is posted to the inbox, cleared by the take: an empty frame costs one
// load instead of the counters' exchanges and the locks.
std::atomic<bool> mailPending{false};

void markPending() { mailPending.store(true, std::memory_order_release); }

bool validPack(int pack) { return pack >= 0 && pack < kPackCount; }

void postState(int state)
{
    std::lock_guard<std::mutex> lock(stateLock);
    if (waitingState(state) && stateCount > 0 && waitingState(stateAt(stateCount - 1))) {
        stateAt(stateCount - 1) = state;
        markPending();
        return;
    }
    if (stateCount == kStateRing) {
        int i = oldestState(waitingState);
        if (i < 0 && waitingState(state)) return;
        if (i < 0) {
            i = oldestState(boughtState);
            if (i >= 0 && boughtLater[stateAt(i) - 8] < INT_MAX) ++boughtLater[stateAt(i) - 8];
        }
        removeState(i < 0 ? 0 : i);
    }
    stateAt(stateCount++) = state;
    markPending();
}

// Adds one without passing INT_MAX: a host gone wild cannot wrap the count round.
void countUp(std::atomic<int>& counter)
{
    int v = counter.load();
    while (v < INT_MAX && !counter.compare_exchange_weak(v, v + 1)) {
    }
}

}  // namespace

void postPackBought(int pack)
{
    if (validPack(pack)) postState(8 + pack);
}

bool postPackPrice(int pack, const char* text, size_t len)
{
    if (!validPack(pack) || !text || !isValidUtf8(text, len)) return false;
    const size_t n = utf8Prefix(text, len, kPriceTextSize - 1);
    std::lock_guard<std::mutex> lock(priceLock);
    std::memcpy(prices[pack], text, n);
    prices[pack][n] = '\0';
    pricesNew[pack] = true;
    markPending();
    return true;
}

void postPackNotConsumed(int pack)
{
    if (validPack(pack)) iap_not_consumed[pack] = true;
}

void postConsumeDone(int pack)
{
    if (!validPack(pack)) return;
    countUp(consumeDone[pack]);
    markPending();
}

void postConsumeFailed()
{
    countUp(consumeFailed);
    markPending();
}
void postRewardedAdDone() { rewardAdDone = true; }
void postAdReady() { unityAdReady = true; }

bool postPurchaseState(int state)
{
    const bool known = state == 3 || (state >= 5 && state <= 7) || state == 11 || state == 12;
    if (known) postState(state);
    return known;
}

bool shopMailPending() { return mailPending.load(std::memory_order_acquire); }

void takeShopMail(ShopMail& mail)
{
    mail = ShopMail();
    // Cleared before reading: whatever is posted from here on sets it again for the next take.
    if (!mailPending.exchange(false, std::memory_order_acq_rel)) return;
    for (int i = 0; i < kPackCount; ++i) mail.credits[i] = consumeDone[i].exchange(0);
    mail.consumeFailures = consumeFailed.exchange(0);
    {
        std::lock_guard<std::mutex> lock(stateLock);
        if (stateCount > 0) {
            mail.state = states[stateHead];
            stateHead = (stateHead + 1) % kStateRing;
            --stateCount;
        } else {
            for (int i = 0; i < kPackCount && mail.state < 0; ++i) {
                if (boughtLater[i] == 0) continue;
                --boughtLater[i];
                mail.state = 8 + i;
            }
        }
        // One state a frame: the rest wait for the next.
        bool more = stateCount > 0;
        for (int i = 0; i < kPackCount; ++i) more = more || boughtLater[i] > 0;
        if (more) markPending();
    }
    std::lock_guard<std::mutex> lock(priceLock);
    for (int i = 0; i < kPackCount; ++i) {
        if (!pricesNew[i]) continue;
        std::memcpy(mail.price[i], prices[i], kPriceTextSize);
        mail.priceChanged[i] = true;
        pricesNew[i] = false;
    }
}

void clearShopInbox()
{
    ShopMail discard;
    takeShopMail(discard);
    std::lock_guard<std::mutex> lock(stateLock);
    stateHead = stateCount = 0;
    for (int& n : boughtLater) n = 0;
}

bool isValidUtf8(const char* text, size_t len)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < len) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        if (len - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

size_t utf8Prefix(const char* text, size_t len, size_t room)
{
    if (len <= room) return len;
    size_t n = room;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}
