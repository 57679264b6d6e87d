/*
 * Moves the host's shop answers into the game's state: the purchase state and prices for the menu
 * to show, and credited packs as jewels in the profile.
 */
#include "menu/ShopInbox.h"

#include <climits>
#include <cstdio>

#include "engine/Audio.h"
#include "persistence/ProfileFile.h"
#include "state/GameState.h"
#include "state/ShopState.h"

void applyShopInbox()
{
    // Leaving before the take keeps the mail where it is until the profile is ready to be
    // credited.
    if (!profileReady) return;
    ShopMail mail;
    takeShopMail(mail);

    if (mail.state >= 0) iap_state = mail.state;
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
        const long long sum = static_cast<long long>(config.jewels) + credit;
        config.jewels = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
        config.hasPurchased = 1;
        saveConfig();
        // Only a signal: MenuScene::updateShopCredits clears it and redraws the labels, and adds
        // no jewels of its own.
        buyDone = true;
    }
    if (mail.consumeFailures > 0) engine::messageBox("No Purchase Info.", "Purchase Info");
}
