// The hand-over from the host's callbacks to the game thread: texts checked and bounded,
// purchase states one per frame, credits applied and saved at the first frame whatever
// scene runs, and waiting for the profile before anything is credited.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "menu/MenuScene.h"
#include "state/Limits.h"
#include "tests/shop/ShopFixture.h"

TEST(ShopTexts, Utf8ValidationAndCutting)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"$0.99", true},          {"\xe2\x82\xac" "1,99", true}, {"\xf0\x9f\x92\x8e", true},
        {"\xc3", false},          {"\xc0\xaf", false},           {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},  {"\xf4\x90\x80\x80", false},   {"\xff", false},
        {"a\x80", false},         {"\xe2\x82", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text, std::strlen(c.text)), c.valid) << c.text;

    const char* euros = "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac";  // three 3-byte characters
    EXPECT_EQ(utf8Prefix(euros, 9, 9), 9u);
    EXPECT_EQ(utf8Prefix(euros, 9, 8), 6u);
    EXPECT_EQ(utf8Prefix(euros, 9, 6), 6u);
    EXPECT_EQ(utf8Prefix(euros, 9, 2), 0u);
}

TEST_F(ShopFixture, PricesAreRefusedOrCutNeverOverflow)
{
    EXPECT_FALSE(postPackPrice(0, nullptr, 5));
    EXPECT_FALSE(postPackPrice(0, "\xc3(", 2));
    EXPECT_FALSE(postPackPrice(3, "1", 1));
    EXPECT_FALSE(postPackPrice(-1, "1", 1));
    std::string longText(40, 'x');
    longText += "\xe2\x82\xac";
    ASSERT_TRUE(postPackPrice(1, longText.c_str(), longText.size()));
    ASSERT_TRUE(postPackPrice(2, "\xc2\xa5" "120", 5));
    h.boot();
    EXPECT_STREQ(iap_price_str[0], "");
    EXPECT_EQ(std::string(iap_price_str[1]), std::string(kPriceTextSize - 1, 'x'));
    EXPECT_STREQ(iap_price_str[2], "\xc2\xa5" "120");
}

TEST_F(ShopFixture, PurchaseStatesArriveInOrderOneAFrame)
{
    h.boot();
    for (int s : {0, 1, 2, 4, 8, 13, 99, -1}) EXPECT_FALSE(postPurchaseState(s)) << s;
    postPackBought(0);
    EXPECT_TRUE(postPurchaseState(11));
    postPackBought(2);
    postPackBought(7);  // no such pack
    h.step();
    EXPECT_EQ(iap_state, 8);
    iap_state = 0;
    h.step();
    EXPECT_EQ(iap_state, 11);
    h.step();
    EXPECT_EQ(iap_state, 10);
    iap_state = 0;
    h.step();
    EXPECT_EQ(iap_state, 0);
}

TEST_F(ShopFixture, CreditDuringAMatchIsOnDiskAtTheEndOfTheNextFrame)
{
    h.boot();
    MenuScene::startMatch(1, false);
    h.step(3);
    const int before = config.jewels;
    postConsumeDone(0);
    postConsumeDone(2);
    postConsumeDone(2);
    postConsumeFailed();
    h.step();
    EXPECT_EQ(config.jewels, before + 2200 + 800);
    EXPECT_EQ(savedJewels(), before + 3000);
    EXPECT_EQ(savedHasPurchased(), 1);
    EXPECT_TRUE(buyDone);
    const std::vector<std::string> boxes = boxTexts("Purchase Info");
    // One box for each pack consumed, as the host reported each.
    EXPECT_EQ(boxes, (std::vector<std::string>{"+2200 Jewels", "+400 Jewels", "+400 Jewels", "No Purchase Info."}));
    h.step(5);
    EXPECT_EQ(config.jewels, before + 3000) << "a credit is applied once";
}

TEST_F(ShopFixture, CreditsStopAtTheJewelCap)
{
    h.boot();
    config.jewels = kJewelsMax - 1000;
    postConsumeDone(0);
    postConsumeDone(0);
    h.step();
    EXPECT_EQ(config.jewels, kJewelsMax);
    EXPECT_EQ(savedJewels(), kJewelsMax);
}

TEST_F(ShopFixture, ACreditSurvivesAKillRightAfterItsFrame)
{
    h.boot();
    MenuScene::startMatch(2, false);
    h.step(3);
    const int before = config.jewels;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        postConsumeDone(1);
        h.step();
        raise(SIGKILL);  // no destructor, no later save
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(savedJewels(), before + 1000);
}

TEST_F(ShopFixture, CreditBeforeLaunchWaitsForTheStoredProfile)
{
    writeProfile(5000);
    postConsumeDone(2);
    postPackNotConsumed(1);
    h.step(3);  // frames before the game is launched take nothing
    EXPECT_EQ(savedJewels(), 5000);
    h.boot();
    EXPECT_EQ(config.jewels, 5400);
    EXPECT_EQ(savedJewels(), 5400);
    EXPECT_TRUE(iap_not_consumed[1]);
}

// Four host threads post a million credits while the game thread runs frames; between
// frames the test banks what arrived. The threads wait for a frame after every few thousand
// credits, so that no single frame brings more than the jewel ceiling. Run under
// ThreadSanitizer by the tsan preset.
TEST_F(ShopFixture, AMillionCreditsFromFourThreadsAreExact)
{
    h.boot();
    config.jewels = 0;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250000;
    // Each thread has at most two chunks in one frame's take: 8 x 5000 x 2200 < kJewelsMax.
    constexpr int kChunk = 5000;
    std::atomic<int> running{kThreads};
    std::atomic<long> framesDone{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([t, &running, &framesDone] {
            for (int i = 0; i < kPerThread; ++i) {
                postConsumeDone((i + t) % kPackCount);
                if (i % 1000 == 0) {
                    postPackPrice(t % kPackCount, "1,99 \xe2\x82\xac", 8);
                    postPurchaseState(11);
                    postAdReady();
                }
                if (i % kChunk == kChunk - 1) {
                    const long seen = framesDone;
                    while (framesDone == seen) std::this_thread::yield();
                }
            }
            --running;
        });
    }
    long long banked = 0;
    while (running > 0) {
        h.step();
        banked += config.jewels;
        config.jewels = 0;
        ++framesDone;
    }
    for (auto& t : hosts) t.join();
    h.step();
    banked += config.jewels;
    long long expected = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i) expected += kPackJewels[(i + t) % kPackCount];
    EXPECT_EQ(banked, expected);
}
