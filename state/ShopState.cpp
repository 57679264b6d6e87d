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

namespace {

// Credits and failures are counters, so none is lost however many arrive in one frame.
std::atomic<int> consumeDone[kPackCount] = {};
std::atomic<int> consumeFailed{0};

// Purchase states are few and each needs a frame of its own in the menu: a small ring under
// a lock. When it is full the newest state is dropped (the wait runs into "No response!").
constexpr int kStateRing = 16;
std::mutex stateLock;
int states[kStateRing];
int stateHead = 0;
int stateCount = 0;

std::mutex priceLock;
char prices[kPackCount][kPriceTextSize] = {};
bool pricesNew[kPackCount] = {};

// Set after anything is posted, taken down when the game thread looks: the frames with an
// empty inbox (nearly all of them) cost one exchange instead of two locks.
std::atomic<bool> mailWaiting{false};

bool validPack(int pack) { return pack >= 0 && pack < kPackCount; }

void postState(int state)
{
    {
        std::lock_guard<std::mutex> lock(stateLock);
        if (stateCount == kStateRing) return;
        states[(stateHead + stateCount) % kStateRing] = state;
        ++stateCount;
    }
    mailWaiting = true;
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
    {
        std::lock_guard<std::mutex> lock(priceLock);
        std::memcpy(prices[pack], text, n);
        prices[pack][n] = '\0';
        pricesNew[pack] = true;
    }
    mailWaiting = true;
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
    mailWaiting = true;
}

void postConsumeFailed()
{
    countUp(consumeFailed);
    mailWaiting = true;
}
void postRewardedAdDone() { rewardAdDone = true; }
void postAdReady() { unityAdReady = true; }

bool postPurchaseState(int state)
{
    const bool known = state == 3 || (state >= 5 && state <= 7) || state == 11 || state == 12;
    if (known) postState(state);
    return known;
}

namespace {

void readShopMail(ShopMail& mail)
{
    for (int i = 0; i < kPackCount; ++i) mail.credits[i] = consumeDone[i].exchange(0);
    mail.consumeFailures = consumeFailed.exchange(0);
    {
        std::lock_guard<std::mutex> lock(stateLock);
        if (stateCount > 0) {
            mail.state = states[stateHead];
            stateHead = (stateHead + 1) % kStateRing;
            --stateCount;
        }
        // One state a frame: the rest wait for the next look.
        if (stateCount > 0) mailWaiting = true;
    }
    std::lock_guard<std::mutex> lock(priceLock);
    for (int i = 0; i < kPackCount; ++i) {
        if (!pricesNew[i]) continue;
        std::memcpy(mail.price[i], prices[i], kPriceTextSize);
        mail.priceChanged[i] = true;
        pricesNew[i] = false;
    }
}

}  // namespace

bool shopMailWaiting() { return mailWaiting.load(std::memory_order_relaxed); }

void takeShopMail(ShopMail& mail)
{
    mail = ShopMail();
    // Taken down before the read: whatever is posted after it raises it again for the
    // next frame, so nothing is left behind.
    if (mailWaiting.exchange(false)) readShopMail(mail);
}

void clearShopInbox()
{
    ShopMail discard;
    readShopMail(discard);
    std::lock_guard<std::mutex> lock(stateLock);
    stateHead = stateCount = 0;
    mailWaiting = false;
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
