#include "match/ShopInbox.h"

#include <cstdio>

#include "engine/Audio.h"
#include "persistence/ProfileFile.h"
#include "state/GameState.h"
#include "state/Limits.h"
#include "state/ShopState.h"
#include "state/Limits.h"

void applyShopInbox()
{
    if (!profileReady) return;
    // A bought pack stays marked until the menu has asked for its consume, so one bought
    // while no menu runs is consumed by the next menu instead of forgotten.
    auto markUnconsumed = [] {
        if (iap_state >= 8 && iap_state <= 10) iap_not_consumed[iap_state - 8] = true;
    };
    if (!shopMailWaiting()) {
        markUnconsumed();
        return;
    }
    ShopMail mail;
    takeShopMail(mail);

    if (mail.state >= 0) iap_state = mail.state;
    markUnconsumed();
    for (int i = 0; i < kPackCount; ++i) {
        if (!mail.priceChanged[i]) continue;
        std::snprintf(iap_price_str[i], kPriceTextSize, "%s", mail.price[i]);
        ++iap_price_revision;
    }

    long long credit = 0;
    for (int i = 0; i < kPackCount; ++i) {
        if (mail.credits[i] <= 0) continue;
        const long long jewels = static_cast<long long>(mail.credits[i]) * kPackJewels[i];
        credit += jewels;
        char text[32];
        std::snprintf(text, sizeof text, "+%lld Jewels", jewels);
        engine::messageBox(text, "Purchase Info");
    }
    if (credit > 0) {
        config.jewels = addJewels(config.jewels, credit);
        config.hasPurchased = 1;
        saveConfig();
        buyDone = true;
    }
    if (mail.consumeFailures > 0) engine::messageBox("No Purchase Info.", "Purchase Info");
}
