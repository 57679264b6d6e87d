// The desktop's stand-in store: honest refusals without --demo-store, and with it the
// answers of a store after their delays in frames, from its own thread in lockstep or,
// on a host without threads, from its tick: the same frames either way.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/desktop/DesktopFixture.h"

#include "host/desktop/DesktopStore.h"
#include "state/ShopState.h"

namespace {

// Drives the store one frame at a time and checks what it posts: purchase states, credits and
// prices through the shop's mailbox, and ad results through two global flags. A test calls the
// store by method name, then lets run() tick it over a range of frames and empty the mailbox after
// each tick, so every state is recorded with the frame it appeared in. Frame numbers must carry on
// from one run to the next. The last test plays the whole program as a child process and compares
// its jewel balance, output and screenshot.
class DesktopStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The mailbox and both ad flags live outside the fixture, so they are cleared before and after
    // each test; otherwise one test's leftovers would be read as the next one's answers.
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
        // The mailbox is emptied after every tick, which ties a state to its exact frame: state 3
        // posted in frame 0 is recorded as "3@0 ". A negative state means no purchase news and is
        // skipped.
        for (long f = from; f <= to; ++f) {
            store.tick(f);
            ShopMail m;
            takeShopMail(m);
            if (m.state >= 0) states += std::to_string(m.state) + "@" + std::to_string(f) + " ";
            for (int i = 0; i < kPackCount; ++i) credits[i] += m.credits[i];
            for (int i = 0; i < kPackCount; ++i)
                if (m.priceChanged[i]) prices[i] = m.price[i];
        }
        // The first frame not yet ticked, ready to be the next call's `from`.
        return to + 1;
    }
    // These add up over successive runs, so a test clears `states` before checking a new purchase.
    std::string states;
    int credits[kPackCount] = {};
    std::string prices[kPackCount];
};

TEST_F(DesktopStoreTest, WithoutTheDemoPacksAreInvalidAndNoAdLoads)
{
    desktop::DesktopStore store(false, desktop::DesktopStore::Answers::Lockstep);
    store.callStaticMethod("cppSecondItemcall");
    store.callStaticMethod("cppUnityAdLoaded");
    store.callStaticMethod("cppRewardAdShow");
    run(store, 0, 300);
    // One entry over 301 ticks: the refusal comes in the first tick and is not repeated.
    EXPECT_EQ(states, "3@0 ");
    EXPECT_FALSE(unityAdReady);
    EXPECT_FALSE(rewardAdDone);
    EXPECT_EQ(prices[0], "");
}

class DemoStoreTest : public DesktopStoreTest, public ::testing::WithParamInterface<desktop::DesktopStore::Answers> {};

TEST_P(DemoStoreTest, AnswersLikeAStore)
{
    using Reply = desktop::DesktopStore::Reply;
    int asked = -1;
    int ads = 0;
    // Captured by reference, so changing it later changes the answer the same store gets.
    bool yes = true;
    desktop::DesktopStore store(
        true, GetParam(), [&](int pack) { asked = pack; return yes ? Reply::Buy : Reply::Cancel; }, [&] { ++ads; });
    long f = run(store, 0, 0);
    for (const std::string& p : prices) EXPECT_EQ(p, "demo");

    store.callStaticMethod("cppThirdItemcall");  // asked during frame 1
    // Runs one frame past the due one, so a state posted twice would show up in the exact
    // comparison below.
    f = run(store, 1, 1 + desktop::DesktopStore::kPurchaseFrames + 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(states, "10@" + std::to_string(1 + desktop::DesktopStore::kPurchaseFrames) + " ");
    store.callStaticMethod("cppConsumeThird");
    f = run(store, f, f + desktop::DesktopStore::kConsumeFrames);
    EXPECT_EQ(credits[2], 1);

    yes = false;
    states.clear();
    store.callStaticMethod("cppFirstItemcall");
    // The cancel's frame is left open: state 11 may come anywhere in these 21 ticks.
    f = run(store, f, f + 20);
    EXPECT_NE(states.find("11@"), std::string::npos) << states;
    EXPECT_EQ(credits[0], 0);

    // This early request is dropped, not queued: `ads` is still 0 once the ad has loaded.
    store.callStaticMethod("cppRewardAdShow");  // nothing loaded yet
    store.callStaticMethod("cppUnityAdLoaded");
    f = run(store, f, f + desktop::DesktopStore::kAdLoadFrames);
    EXPECT_TRUE(unityAdReady);
    EXPECT_EQ(ads, 0);
    store.callStaticMethod("cppRewardAdShow");
    // Ticks kAdFrames times and stops one frame short; the single tick after it must finish the
    // ad.
    f = run(store, f, f + desktop::DesktopStore::kAdFrames - 1);
    EXPECT_FALSE(rewardAdDone) << "the ad takes its time";
    f = run(store, f, f);
    EXPECT_TRUE(rewardAdDone);
    EXPECT_EQ(ads, 1);
}

// A box that does not block (the browser's): the purchase waits for the answer, and the
// store's wait counts from the frame it came in.
TEST_P(DemoStoreTest, AnAnswerGivenLaterStartsThePurchaseThen)
{
    using Reply = desktop::DesktopStore::Reply;
    int asks = 0;
    desktop::DesktopStore store(true, GetParam(), [&](int) { ++asks; return Reply::Later; });
    long f = run(store, 0, 0);
    store.callStaticMethod("cppSecondItemcall");
    f = run(store, f, 50);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(states, "") << "nothing before the answer";
    // Given after tick 50, the answer counts from frame 50, whereas a purchase asked for between
    // ticks counts from the next one.
    store.answer(1, true);
    f = run(store, f, 50 + desktop::DesktopStore::kPurchaseFrames);
    EXPECT_EQ(states, "9@" + std::to_string(50 + desktop::DesktopStore::kPurchaseFrames) + " ") << "the second pack";
    states.clear();
    store.callStaticMethod("cppThirdItemcall");
    f = run(store, f, f + 5);
    store.answer(2, false);
    f = run(store, f, f + 20);
    EXPECT_NE(states.find("11@"), std::string::npos) << states;
    EXPECT_EQ(asks, 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, DemoStoreTest,
                         ::testing::Values(desktop::DesktopStore::Answers::Lockstep, desktop::DesktopStore::Answers::InTick),
                         [](const ::testing::TestParamInfo<desktop::DesktopStore::Answers>& info) {
                             // The suffix of each test's name; Lockstep is shown as "Thread".
                             return info.param == desktop::DesktopStore::Answers::InTick ? "InTick" : "Thread";
                         });

// A file that cannot be opened gives an empty string, which the JSON parse below turns into -1.
std::string slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program itself: logo, shop, the first pack, close; the balance comes from the dump.
int jewelsAfterBuying(const desktoptest::TempDir& dir, const std::string& name, const std::string& store)
{
    // The temporary stream closes at the end of this statement, so the taps are on disk before the
    // program starts. The pack is tapped at frame 100 and the screenshot taken at 110, well before
    // the closing tap at 300.
    std::ofstream(dir.path + "taps.txt") << "5 began 480 320\n6 ended 480 320\n20 began 190 310\n21 ended 190 310\n"
                                            "100 began 145 490\n101 ended 145 490\n300 began 40 40\n301 ended 40 40\n";
    const std::string cmd = std::string("'") + TRADAVORO_DESKTOP_BIN + "' --offscreen " + store + " --frames 320 --taps '" +
                            dir.path + "taps.txt' --screenshot '110:" + dir.path + name + ".png' --dump-state '" +
                            dir.path + name + ".json' --data '" + dir.path + name + "-data' >'" + dir.path + name +
                            ".out' 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // Parsing with exceptions off yields a discarded value for a bad dump, reported as -1 like a
    // failed run.
    const nlohmann::json j = nlohmann::json::parse(slurp(dir.path + name + ".json"), nullptr, false);
    return j.is_discarded() ? -1 : j["config"]["jewels"].get<int>();
}

TEST(DesktopProgram, TheDemoStoreSellsAPackAndReplaysFrameForFrame)
{
    desktoptest::TempDir dir;
    EXPECT_EQ(jewelsAfterBuying(dir, "plain", ""), 200);
    EXPECT_EQ(jewelsAfterBuying(dir, "demo", "--demo-store"), 2400);
    EXPECT_NE(slurp(dir.path + "demo.out").find("[Purchase Info] +2200 Jewels"), std::string::npos)
        << slurp(dir.path + "demo.out");
    // A new name means a new data directory, so this run also starts from 200 and ends at 200 +
    // 2200 = 2400.
    EXPECT_EQ(jewelsAfterBuying(dir, "again", "--demo-store"), 2400);
    EXPECT_EQ(desktoptest::readPng(dir.path + "demo.png").argb, desktoptest::readPng(dir.path + "again.png").argb)
        << "the store keeps step with the frames offscreen";
}

}  // namespace
