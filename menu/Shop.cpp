// Shop and rewarded ads: the menu's update steps for the host's answers, the purchase state
// table, and the taps of the shop panel and the main menu's ad button.
//
// What the host's callbacks post is taken in by the frame hook (menu/ShopInbox.cpp), so a
// credit is booked and saved even while a match runs; this file is the menu's part.
#include <cstdio>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Host.h"
#include "menu/MenuRects.h"
#include "menu/MenuScene.h"
#include "state/GameState.h"
#include "state/Limits.h"
#include "state/ShopState.h"

using engine::setShown;
using engine::shown;

namespace {

const char* const kBuyMethods[kPackCount] = {"cppFirstItemcall", "cppSecondItemcall", "cppThirdItemcall"};
const char* const kConsumeMethods[kPackCount] = {"cppConsumeFirst", "cppConsumeSecond", "cppConsumeThird"};

// Frames into a wait for the store after which a pack tap asks again.
constexpr int kAskAgainFrames = 120;

// A request is with the host and no answer has come yet.
bool waitingForHost() { return iap_state == 1 || (iap_state >= 5 && iap_state <= 7); }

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
        if (shown(shopPanel)) setShown(shopAdCover, true);
        setShown(popup[popAdButton], false);
        setShown(popup[popAdBadge], false);
    }

    // 3. The ad offer and its cool-down, every 30 frames.
    if (frameCounter % 30 == 0) {
        if (adOffered() && !shown(popup[popAdButton]) && !shown(shopPanel) && !shown(stagePanel)) {
            setShown(popup[popAdButton], true);
            setShown(popup[popAdBadge], true);
        }
        // An ad that loads or a cool-down that ends while the shop is open lifts its cover.
        if (adOffered() && shown(shopPanel)) setShown(shopAdCover, false);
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
    setShown(iap_txt, false);
    setShown(shopPanel, true);
    for (engine::Label* l : iap_price_txt) setShown(l, true);
    setShown(shopAdCover, !adOffered());
}

void MenuScene::updateShopState()
{
    switch (iap_state) {
    case 0:
        if (frameCounter % 3 == 0) ++shopBlink;
        if (shopBlink > 15) setShown(iap_txt, false);
        break;
    case 1:
        ++shopBlink;
        if (shopBlink % 15 == 0) setShown(iap_txt, !shown(iap_txt));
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
        if (frameCounter % 15 == 0) setShown(iap_txt, !shown(iap_txt));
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
        setShown(iap_txt, false);
        break;
    case 12: {
        iap_state = 0;
        setShown(iap_txt, false);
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

void MenuScene::openShopFromMenu()
{
    playMenuSound();
    iap_state = 2;
    openShop();
}

void MenuScene::offerRewardAd()
{
    if (!shown(popup[popAdButton]) || !adOffered()) return;
    playMenuSound();
    engine::callHostMethod("cppRewardAdShow");
}

bool MenuScene::touchesShop(float x, float y)
{
    if (!shown(shopPanel)) return false;
    if (kShopCloseButton.hit(x, y)) {
        playMenuSound();
        iap_state = 0;
        setShown(shopPanel, false);
        setShown(shopAdCover, false);
        setShown(iap_txt, false);
        for (engine::Label* l : iap_price_txt) setShown(l, false);
        return true;
    }
    for (int i = 0; i < kPackCount; ++i) {
        if (!kPackButton[i].hit(x, y)) continue;
        // One request at a time. A store silent for a moment may never answer (a host with no
        // word for a cancelled purchase), so from then on a tap asks again; a double tap does not.
        if (waitingForHost() && !(iap_state == 1 && shopBlink >= kAskAgainFrames)) return true;
        playMenuSound();
        engine::callHostMethod(kBuyMethods[i]);
        iap_state = 1;
        shopBlink = 0;
        status("Connecting to the store...");
        return true;
    }
    if (kShopAdButton.hit(x, y)) {
        // Under the cover no ad is offered.
        if (shown(shopAdCover)) return true;
        playMenuSound();
        engine::callHostMethod("cppRewardAdShow");
        return true;
    }
    return false;
}
