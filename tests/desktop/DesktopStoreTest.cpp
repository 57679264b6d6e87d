// The desktop's stand-in store: honest refusals without --demo-store, and with it the
// answers of a store, from its own thread, after their delays in frames.
#include <gtest/gtest.h>

#include <string>

#include "host/desktop/DesktopStore.h"
#include "state/ShopState.h"

namespace {

class DesktopStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        clearShopInbox();
        unityAdReady = false;
        rewardAdDone = false;
    }
    // Runs the store's clock from `from` to `to` (inclusive), collecting the purchase
    // states and credits it posted.
    long run(desktop::DesktopStore& store, long from, long to)
    {
        for (long f = from; f <= to; ++f) {
            store.tick(f);
            ShopMail m;
            takeShopMail(m);
            if (m.state >= 0) states += std::to_string(m.state) + "@" + std::to_string(f) + " ";
            for (int i = 0; i < kPackCount; ++i) credits[i] += m.credits[i];
            for (int i = 0; i < kPackCount; ++i)
                if (m.priceChanged[i]) prices[i] = m.price[i];
        }
        return to + 1;
    }
    std::string states;
    int credits[kPackCount] = {};
    std::string prices[kPackCount];
};

TEST_F(DesktopStoreTest, WithoutTheDemoPacksAreInvalidAndNoAdLoads)
{
    desktop::DesktopStore store(false, true);
    store.callStaticMethod("cppSecondItemcall");
    store.callStaticMethod("cppUnityAdLoaded");
    store.callStaticMethod("cppRewardAdShow");
    run(store, 0, 300);
    EXPECT_EQ(states, "3@0 ");
    EXPECT_FALSE(unityAdReady);
    EXPECT_FALSE(rewardAdDone);
    EXPECT_EQ(prices[0], "");
}

TEST_F(DesktopStoreTest, DemoAnswersLikeAStore)
{
    int asked = -1;
    int ads = 0;
    bool yes = true;
    desktop::DesktopStore store(true, true, [&](int pack) { asked = pack; return yes; }, [&] { ++ads; });
    long f = run(store, 0, 0);
    for (const std::string& p : prices) EXPECT_EQ(p, "demo");

    store.callStaticMethod("cppThirdItemcall");  // asked during frame 1
    f = run(store, 1, 1 + desktop::DesktopStore::kPurchaseFrames + 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(states, "10@" + std::to_string(1 + desktop::DesktopStore::kPurchaseFrames) + " ");
    store.callStaticMethod("cppConsumeThird");
    f = run(store, f, f + desktop::DesktopStore::kConsumeFrames);
    EXPECT_EQ(credits[2], 1);

    yes = false;
    states.clear();
    store.callStaticMethod("cppFirstItemcall");
    f = run(store, f, f + 20);
    EXPECT_NE(states.find("11@"), std::string::npos) << states;
    EXPECT_EQ(credits[0], 0);

    store.callStaticMethod("cppRewardAdShow");  // nothing loaded yet
    store.callStaticMethod("cppUnityAdLoaded");
    f = run(store, f, f + desktop::DesktopStore::kAdLoadFrames);
    EXPECT_TRUE(unityAdReady);
    EXPECT_EQ(ads, 0);
    store.callStaticMethod("cppRewardAdShow");
    f = run(store, f, f + desktop::DesktopStore::kAdFrames - 1);
    EXPECT_FALSE(rewardAdDone) << "the ad takes its time";
    f = run(store, f, f);
    EXPECT_TRUE(rewardAdDone);
    EXPECT_EQ(ads, 1);
}

}  // namespace
