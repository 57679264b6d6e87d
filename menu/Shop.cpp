// Shop and rewarded ads: the menu's update steps for the host's answers, the purchase state
// table, and the taps of the shop panel and the main menu's ad button.
//
// What the host's callbacks post is taken in by the frame hook (menu/ShopInbox.cpp), so a
// credit is booked and saved even while a match runs; this file is the menu's part.
#include <cstdio>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Host.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Limits.h"
#include "state/ShopState.h"

namespace {

const char* const kBuyMethods[kPackCount] = {"cppFirstItemcall", "cppSecondItemcall", "cppThirdItemcall"};
const char* const kConsumeMethods[kPackCount] = {"cppConsumeFirst", "cppConsumeSecond", "cppConsumeThird"};

// Shop panel buttons (open intervals, design coordinates): the packs, the ad, closing.
struct Box {
    float x0, x1, y0, y1;
    bool has(float x, float y) const { return x0 < x && x < x1 && y0 < y && y < y1; }
};
constexpr Box kPackButtons[kPackCount] = {{40, 250, 440, 540}, {260, 470, 440, 540}, {480, 690, 440, 540}};
constexpr Box kShopAdButton = {720, 930, 440, 540};
constexpr Box kShopClose = {0, 85, 0, 85};
// Main menu: the shop's two buttons and the rewarded-ad button.
constexpr Box kMenuShopButtons[2] = {{37, 342, 268, 359}, {340, 393, 589, 640}};
constexpr Box kMenuAdButton = {38, 197, 0, 71};

// A request is with the host and no answer has come yet.
bool waitingForHost() { return iap_state == 1 || (iap_state >= 5 && iap_state <= 7); }

bool shown(const engine::Node* n) { return n && n->isVisible(); }
void show(engine::Node* n, bool on)
{
    if (n) n->setVisible(on);
}

void status(const char* text)
{
    if (!iap_txt) return;
    iap_txt->setString(text);
    iap_txt->setVisible(true);
}

// No ad to show while none is loaded or the cool-down runs.
bool adOffered() { return unityAdReady && config.adTime == 0; }

}  // namespace

void MenuScene::updateShopCredits()
{
    // The labels the shop writes are this menu's.
    iap_txt = shopStatusLabel;
    for (int i = 0; i < kPackCount; ++i) iap_price_txt[i] = shopPriceLabel[i];
    if (shownPriceRevision != iap_price_revision) {
        shownPriceRevision = iap_price_revision;
        for (int i = 0; i < kPackCount; ++i)
            if (iap_price_txt[i]) iap_price_txt[i]->setString(iap_price_str[i]);
    }

    // 1. A credited purchase (the jewels are already booked and saved).
    if (buyDone.exchange(false)) {
        config.hasPurchased = 1;
        saveMenuProfile();
        RedrawMenuInfos();
    }

    // 2. A finished rewarded ad.
    if (rewardAdDone.exchange(false)) {
        int reward = 2 + static_cast<int>(lrand48() % 2);
        if (lrand48() % 100 > 80) reward = 1;
        if (config.hasPurchased == 1) reward += 2;
        char text[32];
        std::snprintf(text, sizeof text, "Reward: +%d Jewel", reward);
        engine::messageBox(text, "AD Bonus");
        config.jewels = addJewels(config.jewels, reward);
        RedrawMenuInfos();
        config.adTime = adClock();
        saveMenuProfile();
        if (shown(shopPanel)) show(shopAdCover, true);
        show(popup[popAdButton], false);
        show(popup[popAdBadge], false);
    }

    // 3. The ad offer and its cool-down, every 30 frames.
    if (frameCounter % 30 == 0) {
        if (adOffered() && !shown(popup[popAdButton]) && !shown(shopPanel) && !shown(stagePanel)) {
            show(popup[popAdButton], true);
            show(popup[popAdBadge], true);
        }
        // An ad that loads or a cool-down that ends while the shop is open lifts its cover.
        if (adOffered() && shown(shopPanel)) show(shopAdCover, false);
        if (!unityAdReady) engine::callHostMethod("cppUnityAdLoaded");
        if (config.adTime != 0) {
            // Twenty minutes; a clock gone back or a new month ends it as well.
            const int now = adClock();
            if (now < config.adTime || now - config.adTime > 19) {
                config.adTime = 0;
                saveMenuProfile();
            }
        }
    }
}

void MenuScene::openShop()
{
    show(iap_txt, false);
    show(shopPanel, true);
    for (engine::Label* l : iap_price_txt) show(l, true);
    show(shopAdCover, !adOffered());
}

void MenuScene::updateShopState()
{
    switch (iap_state) {
    case 0:
        if (frameCounter % 3 == 0) ++shopBlink;
        if (shopBlink > 15) show(iap_txt, false);
        break;
    case 1:
        ++shopBlink;
        if (shopBlink % 15 == 0) show(iap_txt, !shown(iap_txt));
        if (shopBlink > 1200) iap_state = 4;
        break;
    case 2:
        if (!shown(shopPanel)) openShop();
        break;
    case 3:
        status("Invalid Product Info Error!");
        iap_state = 0;
        shopBlink = 0;
        break;
    case 4:
        status("No response!");
        iap_state = 0;
        shopBlink = 0;
        break;
    case 5:
    case 6:
    case 7:
        if (frameCounter % 15 == 0) show(iap_txt, !shown(iap_txt));
        break;
    case 8:
    case 9:
    case 10: {
        const int pack = iap_state - 8;
        iap_state = 0;
        iap_not_consumed[pack] = false;
        engine::callHostMethod(kConsumeMethods[pack]);
        break;
    }
    case 11:
        iap_state = 0;
        show(iap_txt, false);
        break;
    case 12: {
        iap_state = 0;
        show(iap_txt, false);
        char text[48];
        std::snprintf(text, sizeof text, "Your RovIdire: %d", config.jewels);
        engine::messageBox(text, "Failed!");
        break;
    }
    default:
        break;
    }
}

void MenuScene::consumePendingPacks()
{
    iap_txt = shopStatusLabel;
    for (int i = 0; i < kPackCount; ++i) {
        iap_price_txt[i] = shopPriceLabel[i];
        if (iap_price_txt[i]) iap_price_txt[i]->setString(iap_price_str[i]);
    }
    shownPriceRevision = iap_price_revision;
    for (int i = 0; i < kPackCount; ++i)
        if (iap_not_consumed[i].exchange(false)) engine::callHostMethod(kConsumeMethods[i]);
    buyDone = false;
    rewardAdDone = false;
    iap_state = 0;
}

bool MenuScene::touchesShop(float x, float y)
{
    if (!shown(shopPanel)) {
        if (kMenuShopButtons[0].has(x, y) || kMenuShopButtons[1].has(x, y)) {
            playMenuSound();
            iap_state = 2;
            openShop();
            return true;
        }
        if (kMenuAdButton.has(x, y) && shown(popup[popAdButton]) && adOffered()) {
            playMenuSound();
            engine::callHostMethod("cppRewardAdShow");
            return true;
        }
        return false;
    }

    if (kShopClose.has(x, y)) {
        playMenuSound();
        iap_state = 0;
        show(shopPanel, false);
        show(shopAdCover, false);
        show(iap_txt, false);
        for (engine::Label* l : iap_price_txt) show(l, false);
        return true;
    }
    for (int i = 0; i < kPackCount; ++i) {
        if (!kPackButtons[i].has(x, y)) continue;
        // One request at a time: a second tap while the store has not answered does nothing.
        if (waitingForHost()) return true;
        playMenuSound();
        engine::callHostMethod(kBuyMethods[i]);
        iap_state = 1;
        shopBlink = 0;
        status("Connecting to the store...");
        return true;
    }
    if (kShopAdButton.has(x, y)) {
        // Under the cover no ad is offered.
        if (shown(shopAdCover)) return true;
        playMenuSound();
        engine::callHostMethod("cppRewardAdShow");
        return true;
    }
    return false;
}
