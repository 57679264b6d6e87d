#include "match/ShopInbox.h"

#include <cstdio>

#include "engine/Audio.h"
#include "match/SaveNotice.h"
#include "persistence/ProfileFile.h"
#include "state/GameState.h"
#include "state/Limits.h"
#include "state/ShopState.h"

namespace {

constexpr int kCreditBoxesPerFrame = 4;

void creditBox(long long jewels)
{
    char text[32];
    std::snprintf(text, sizeof text, "+%lld Jewels", jewels);
    engine::messageBox(text, "Purchase Info");
}

}  // namespace

namespace {

// A bought pack stays marked until the menu has asked for its consume, so one bought
// while no menu runs is consumed by the next menu instead of forgotten.
void markBoughtPack()
{
    if (iap_state >= 8 && iap_state <= 10) iap_not_consumed[iap_state - 8] = true;
}

}  // namespace

void applyShopInbox()
{
    if (!profileReady) return;
    if (!shopMailPending()) {
        markBoughtPack();
        return;
    }
    ShopMail mail;
    takeShopMail(mail);

    if (mail.state >= 0) iap_state = mail.state;
    markBoughtPack();
    for (int i = 0; i < kPackCount; ++i) {
        if (!mail.priceChanged[i]) continue;
        std::snprintf(iap_price_str[i], kPriceTextSize, "%s", mail.price[i]);
        ++iap_price_revision;
    }

    // One box for each pack consumed, as the host reported each; a host that reports more in
    // one frame than a player would read gets the rest in one box with their sum.
    long long credit = 0, unboxed = 0;
    int boxes = 0;
    for (int i = 0; i < kPackCount; ++i) {
        if (mail.credits[i] <= 0) continue;
        credit += static_cast<long long>(mail.credits[i]) * kPackJewels[i];
        for (int n = 0; n < mail.credits[i]; ++n) {
            if (boxes == kCreditBoxesPerFrame) {
                unboxed += static_cast<long long>(mail.credits[i] - n) * kPackJewels[i];
                break;
            }
            creditBox(kPackJewels[i]);
            ++boxes;
        }
    }
    if (unboxed > 0) creditBox(unboxed);
    if (credit > 0) {
        config.jewels = addJewels(config.jewels, credit);
        config.hasPurchased = 1;
        noteSaved(saveConfig(), kJewelsNotSaved);
        buyDone = true;
    }
    if (mail.consumeFailures > 0) engine::messageBox("No Purchase Info.", "Purchase Info");
}
