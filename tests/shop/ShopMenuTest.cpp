// The shop in the menu, played by taps: opening and closing, packs with the store's answers,
// the purchase states and their texts, the rewarded ad with its draws and its cool-down.
#include <cstdlib>
#include <functional>
#include <set>

#include "engine/Host.h"
#include "menu/MenuScene.h"
#include "tests/shop/ShopFixture.h"

namespace {

// The host activity as the tests play it: records each call and may answer it.
class ScriptedHost : public engine::Host {
public:
    // Notes the call before answering it. The answer runs inside the game's own call, so whatever
    // it posts is already waiting when the game next takes the host's news. With no answer set the
    // call is only recorded, which is how the tests play a store that stays silent.
    void callStaticMethod(const char* name) override
    {
        calls.push_back(name);
        if (answer) answer(name);
    }
    // Each comparison adds 1 or 0, so the result is the number of calls with exactly this name
    // since calls was last cleared.
    int count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& c : calls) n += c == name;
        return n;
    }
    std::vector<std::string> calls;
    std::function<void(const std::string&)> answer;
};

// The time the ad cool-down sees, in minutes: day x 1440 plus the minute of the day. Day 10 at
// 12:00 is 14400 + 720 = 15120. It stands still until a test changes it, so the cool-down tests do
// not depend on how long they run.
int adClockNow = 0;
int testClock() { return adClockNow; }

constexpr float kShopX = 190, kShopY = 310;      // main menu: the shop button
constexpr float kPackX[3] = {145, 365, 585};     // shop: the pack buttons, at y 490
constexpr float kPackY = 490;
constexpr float kShopAdX = 825, kShopAdY = 490;  // shop: the ad button under its cover
constexpr float kMenuAdX = 115, kMenuAdY = 40;   // main menu: the ad button (pop 6)

// Plays the menu with a scripted host and a hand-set clock in place of the real ones. Tests that
// need the menu call openMenu first, because m stays null until then.
class ShopMenuTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        engine::setHost(&host);
        adClockNow = 10 * 1440 + 12 * 60;  // day 10, 12:00
        adClock = testClock;
    }
    // The host is a member of this fixture and dies with it, so the engine has to let go of its
    // pointer here. The clock goes back too, or later tests in the same process would read a time
    // that stands still.
    void TearDown() override
    {
        engine::setHost(nullptr);
        adClock = localMinuteStamp;
        ShopFixture::TearDown();
    }
    // Boots, runs prepare while the first scene is still up, then taps through to the menu.
    // Anything posted before this call has therefore arrived by the time the menu is built. A
    // failed assertion leaves only this helper, not the test that called it.
    void openMenu(const std::function<void()>& prepare = {})
    {
        h.boot();
        if (prepare) prepare();
        h.tap(480, 320);
        m = h.layer<MenuScene>();
        ASSERT_NE(m, nullptr);
    }
    // A null node counts as hidden, so a label that was not created reads the same as one that is
    // not shown.
    static bool shown(const engine::Node* n) { return n && GameHarness::shown(n); }
    std::string statusText() const { return m->shopStatusLabel ? m->shopStatusLabel->getString() : ""; }
    bool statusShown() const { return shown(m->shopStatusLabel); }

    ScriptedHost host;
    MenuScene* m = nullptr;
};

TEST_F(ShopMenuTest, OpeningShowsPricesAndTheCoverClosingHidesThem)
{
    postPackPrice(0, "0,99 \xe2\x82\xac", 8);
    openMenu();
    h.tap(kShopX, kShopY);
    // An open shop that waits for nothing rests at state 2; closing it brings the state back to 0.
    EXPECT_EQ(iap_state, 2);
    EXPECT_TRUE(shown(m->shopPanel));
    EXPECT_TRUE(shown(m->shopAdCover)) << "no ad is loaded";
    EXPECT_TRUE(shown(m->shopPriceLabel[0]));
    EXPECT_EQ(m->shopPriceLabel[0]->getString(), "0,99 \xe2\x82\xac");
    postPackPrice(2, "$5", 2);  // a price that changes while the shop is open
    h.step();
    EXPECT_EQ(m->shopPriceLabel[2]->getString(), "$5");

    h.tap(kShopAdX, kShopAdY);
    EXPECT_EQ(host.count("cppRewardAdShow"), 0) << "the cover blocks the ad button";
    postAdReady();
    // The menu looks at the ad every 30 frames, so this many are needed before the cover can react
    // to the news.
    h.step(30);
    EXPECT_FALSE(shown(m->shopAdCover)) << "an ad loaded while the shop is open";
    h.tap(kShopAdX, kShopAdY);
    EXPECT_EQ(host.count("cppRewardAdShow"), 1);

    h.tap(40, 40);  // close
    EXPECT_EQ(iap_state, 0);
    EXPECT_FALSE(shown(m->shopPanel));
    EXPECT_FALSE(shown(m->shopAdCover));
    EXPECT_FALSE(shown(m->shopPriceLabel[0]));
    EXPECT_FALSE(statusShown());
}

TEST_F(ShopMenuTest, APackBoughtIsConsumedAndCredited)
{
    openMenu();
    // The answers chain the whole purchase: the tap asks for pack 1, the store reports it bought,
    // the game asks to consume it, and the consumption brings the credit. Each answer is taken up
    // in a later frame, hence the few frames stepped after the tap.
    host.answer = [](const std::string& name) {
        if (name == "cppSecondItemcall") postPackBought(1);
        if (name == "cppConsumeSecond") postConsumeDone(1);
    };
    const int before = config.jewels;
    h.tap(kShopX, kShopY);
    h.tap(kPackX[1], kPackY);
    h.step(3);
    EXPECT_EQ(host.count("cppSecondItemcall"), 1);
    EXPECT_EQ(host.count("cppConsumeSecond"), 1);
    EXPECT_EQ(config.jewels, before + 1000);
    EXPECT_EQ(savedJewels(), before + 1000);
    EXPECT_EQ(config.hasPurchased, 1);
    EXPECT_EQ(boxTexts("Purchase Info"), std::vector<std::string>{"+1000 Jewels"});
    EXPECT_EQ(m->jewelLabel.text()->getString(), std::to_string(before + 1000));
}

TEST_F(ShopMenuTest, PurchaseStatesShowTheirTexts)
{
    openMenu();
    h.tap(kShopX, kShopY);

    // Matches the request of whichever pack is tapped, so one answer serves the taps on all three
    // buttons.
    host.answer = [](const std::string& name) {
        if (name.find("Itemcall") != std::string::npos) postPurchaseState(3);
    };
    h.tap(kPackX[0], kPackY);
    h.step();
    EXPECT_TRUE(statusShown());
    EXPECT_EQ(statusText(), "Invalid Product Info Error!");
    h.step(60);
    EXPECT_FALSE(statusShown()) << "the notice goes after a while";

    host.answer = [](const std::string& name) {
        if (name.find("Itemcall") != std::string::npos) postPurchaseState(12);
    };
    // An odd amount, so the box below can show it only if it reads the current jewels.
    config.jewels = 321;
    h.tap(kPackX[2], kPackY);
    h.step();
    EXPECT_FALSE(statusShown());
    ASSERT_EQ(boxTexts("Failed!"), std::vector<std::string>{"Your RovIdire: 321"});

    // State 11 ends the wait without a word: no text and no box, just the shop back at rest.
    host.answer = [](const std::string& name) {
        if (name.find("Itemcall") != std::string::npos) postPurchaseState(11);
    };
    h.tap(kPackX[1], kPackY);
    h.step();
    EXPECT_EQ(iap_state, 0);
    EXPECT_FALSE(statusShown());
}

TEST_F(ShopMenuTest, NoAnswerFor1200FramesShowsNoResponse)
{
    openMenu();
    h.tap(kShopX, kShopY);
    h.tap(kPackX[0], kPackY);
    EXPECT_EQ(iap_state, 1);
    // The second tap comes straight after the first, while state 1 says an answer is awaited, and
    // must not reach the store.
    h.tap(kPackX[1], kPackY);  // while waiting
    EXPECT_EQ(host.count("cppFirstItemcall"), 1);
    EXPECT_EQ(host.count("cppSecondItemcall"), 0);
    // The status text blinks during the wait, so one change from its first visibility proves it,
    // whichever phase it starts in.
    bool blinked = false, wasShown = statusShown();
    for (int f = 0; f < 1150; ++f) {
        h.step();
        blinked |= statusShown() != wasShown;
        ASSERT_NE(statusText(), "No response!") << "frame " << f;
    }
    EXPECT_TRUE(blinked);
    // 1150 + 60 = 1210 frames, just past the limit of 1200; the loop above stopped short of it on
    // purpose.
    h.step(60);
    EXPECT_EQ(statusText(), "No response!");
    EXPECT_EQ(iap_state, 0);
}

// A host that speaks only the documented callbacks has no word for a cancelled purchase: a
// pack tap a moment into the wait asks the store again (a double tap does not) and the wait
// starts over.
TEST_F(ShopMenuTest, APackTapAMomentIntoTheWaitAsksTheStoreAgain)
{
    openMenu();
    h.tap(kShopX, kShopY);
    h.tap(kPackX[0], kPackY);
    h.tap(kPackX[1], kPackY);
    EXPECT_EQ(host.count("cppSecondItemcall"), 0) << "a double tap asks once";
    // Far enough into the wait for a tap to count as a new request and not as the second half of a
    // double tap.
    h.step(120);
    h.tap(kPackX[1], kPackY);
    EXPECT_EQ(host.count("cppFirstItemcall"), 1);
    EXPECT_EQ(host.count("cppSecondItemcall"), 1);
    EXPECT_EQ(iap_state, 1);
    // 120 + 1150 = 1270 frames since the first request. Had the second tap not restarted the
    // count, the limit of 1200 would be behind us and the text up.
    h.step(1150);
    EXPECT_NE(statusText(), "No response!") << "the wait started over";
    EXPECT_EQ(iap_state, 1);
    postPackBought(1);
    h.step();
    EXPECT_EQ(host.count("cppConsumeSecond"), 1);
    EXPECT_EQ(iap_state, 0);
}

// However many states the host posts in one go, a bought pack is consumed (each time it was
// reported) and the shop ends on the last word the host gave.
TEST_F(ShopMenuTest, ABoughtPackIsNeverDroppedAndTheShopReachesItsLastText)
{
    // Each flood is posted in one go while the shop waits. The two counts are the consume calls it
    // must cause: in the last one, even i buys pack 0 and odd i pack 2, so 20 rounds give 10 of
    // each. The closing state 3 then decides the text, since it was posted last.
    const struct {
        const char* what;
        void (*post)();
        int firstConsumed, thirdConsumed;
        const char* lastText;  // nullptr: the status text ends hidden
    } floods[] = {
        {"forty waiting states, then bought",
         [] {
             for (int i = 0; i < 40; ++i) postPurchaseState(5 + i % 3);
             postPackBought(0);
         },
         1, 0, nullptr},
        {"twenty cancels, then bought",
         [] {
             for (int i = 0; i < 20; ++i) postPurchaseState(11);
             postPackBought(2);
         },
         0, 1, nullptr},
        {"twenty bought of one pack",
         [] {
             for (int i = 0; i < 20; ++i) postPackBought(2);
         },
         0, 20, nullptr},
        {"bought and waiting mixed, then invalid",
         [] {
             for (int i = 0; i < 20; ++i) {
                 postPackBought(i % 2 == 0 ? 0 : 2);
                 postPurchaseState(6);
             }
             postPurchaseState(3);
         },
         10, 10, "Invalid Product Info Error!"},
    };
    openMenu();
    h.tap(kShopX, kShopY);
    for (const auto& f : floods) {
        SCOPED_TRACE(f.what);
        // Counts start from zero for each flood. No answer is set, so the tap only starts a wait
        // and everything the shop hears comes from post.
        host.calls.clear();
        h.tap(kPackX[0], kPackY);
        f.post();
        // States are handed over one a frame, and the longest flood posts 41 of them (20 bought,
        // 20 waiting, 1 invalid), so 60 frames see them all through.
        h.step(60);
        EXPECT_EQ(host.count("cppConsumeFirst"), f.firstConsumed);
        EXPECT_EQ(host.count("cppConsumeThird"), f.thirdConsumed);
        EXPECT_EQ(iap_state, 0) << "the shop is not left waiting";
        if (f.lastText) {
            EXPECT_EQ(statusText(), f.lastText);
        }
        h.step(60);
        EXPECT_FALSE(statusShown()) << "nothing is left blinking";
    }
}

TEST_F(ShopMenuTest, NotConsumedPacksAreConsumedWhenTheMenuIsSetUp)
{
    // Posted before the boot, so the packs are already marked when the menu is set up. The menu
    // clears each mark as it asks for the consumption; otherwise every later menu would ask again.
    postPackNotConsumed(0);
    postPackNotConsumed(2);
    openMenu();
    EXPECT_EQ(host.count("cppConsumeFirst"), 1);
    EXPECT_EQ(host.count("cppConsumeSecond"), 0);
    EXPECT_EQ(host.count("cppConsumeThird"), 1);
    EXPECT_FALSE(iap_not_consumed[0] || iap_not_consumed[2]);
    h.step(5);
    EXPECT_EQ(host.count("cppConsumeFirst"), 1) << "each pack once";
}

TEST_F(ShopMenuTest, APackBoughtDuringAMatchIsConsumedByTheNextMenu)
{
    openMenu();
    MenuScene::startMatch(1, false);
    h.step(3);
    postPackBought(1);
    h.step(3);
    EXPECT_EQ(host.count("cppConsumeSecond"), 0) << "the match does not talk to the store";
    // No menu is there to hear of the purchase during the match, so the pack has to be kept until
    // this new one is set up. The pointer m still belongs to the first menu and is not used from
    // here on.
    engine::Director::getInstance().replaceScene(MenuScene::scene());
    h.step(3);
    EXPECT_EQ(host.count("cppConsumeSecond"), 1);
    EXPECT_FALSE(iap_not_consumed[1]);
}

// The reward draws: 2 or 3, one in five or so 1 instead; 2 more after a purchase.
TEST_F(ShopMenuTest, AnAdGivesOneToThreeJewelsAndTwoMoreAfterAPurchase)
{
    openMenu();
    for (int purchased = 0; purchased <= 1; ++purchased) {
        std::set<int> seen;
        for (long seed = 0; seed < 40; ++seed) {
            // The same seed is used twice: first to work out the reward here, then to let the game
            // draw it. Both must call lrand48 in the same order, the 2-or-3 draw first and the
            // percentage second. Values 81 to 99 turn the reward into 1, which is 19 in 100.
            srand48(seed);
            int want = 2 + static_cast<int>(lrand48() % 2);
            if (lrand48() % 100 > 80) want = 1;
            want += 2 * purchased;
            srand48(seed);
            config.hasPurchased = purchased;
            // The ad just rewarded stamps this time, so it is cleared to start each seed outside
            // the cool-down.
            config.adTime = 0;
            const int before = config.jewels;
            h.backend().messageBoxes.clear();
            postRewardedAdDone();
            h.step();
            ASSERT_EQ(config.jewels - before, want) << "seed " << seed;
            EXPECT_EQ(boxTexts("AD Bonus"), std::vector<std::string>{"Reward: +" + std::to_string(want) + " Jewel"});
            seen.insert(want);
        }
        EXPECT_EQ(seen, purchased ? (std::set<int>{3, 4, 5}) : (std::set<int>{1, 2, 3}));
    }
    EXPECT_EQ(config.adTime, adClockNow);
    EXPECT_EQ(savedJewels(), config.jewels);
}

TEST_F(ShopMenuTest, TheNextAdComesOnlyAfterTwentyMinutes)
{
    openMenu();
    postAdReady();
    h.step(31);
    ASSERT_TRUE(shown(m->popup[popAdButton]));
    EXPECT_TRUE(shown(m->popup[popAdBadge]));
    // Showing an ad pays at once here; the reward is applied in the next frame, which also starts
    // the cool-down.
    host.answer = [](const std::string& name) {
        if (name == "cppRewardAdShow") postRewardedAdDone();
    };
    h.tap(kMenuAdX, kMenuAdY);
    h.step();
    EXPECT_EQ(host.count("cppRewardAdShow"), 1);
    EXPECT_EQ(config.adTime, adClockNow);
    EXPECT_FALSE(shown(m->popup[popAdButton]));
    h.tap(kMenuAdX, kMenuAdY);
    EXPECT_EQ(host.count("cppRewardAdShow"), 1);

    h.tap(kShopX, kShopY);
    EXPECT_TRUE(shown(m->shopAdCover)) << "cool-down: the shop covers its ad";
    h.tap(kShopAdX, kShopAdY);
    EXPECT_EQ(host.count("cppRewardAdShow"), 1);
    h.tap(40, 40);

    const int start = config.adTime;
    // The limit is inclusive: 19 minutes still hold the ad back and 20 release it. The ad was
    // reported ready just once, at the start, so the button returns without further news from the
    // host.
    adClockNow = start + 19;
    h.step(60);
    EXPECT_EQ(config.adTime, start);
    EXPECT_FALSE(shown(m->popup[popAdButton]));
    adClockNow = start + 20;
    h.step(60);
    EXPECT_EQ(config.adTime, 0);
    EXPECT_EQ(savedInt(42), 0);
    EXPECT_TRUE(shown(m->popup[popAdButton]));
    h.tap(kShopX, kShopY);
    EXPECT_FALSE(shown(m->shopAdCover));
    h.tap(kShopAdX, kShopAdY);
    EXPECT_EQ(host.count("cppRewardAdShow"), 2);
}

TEST_F(ShopMenuTest, ACoolDownEndsWhenTheClockGoesBackOrTheMonthTurns)
{
    struct Case {
        int adTime;
        int now;
        bool ends;
    };
    // The stamp falls when the month turns: 31 x 1440 + 1430 = 46070 against 1445 on the 1st. Only
    // 15 minutes have really passed, yet the cool-down ends, because a stamp ahead of the clock
    // could otherwise block ads for weeks. The last case, ten minutes in, shows that an ordinary
    // wait goes on.
    const Case cases[] = {
        {10 * 1440 + 600, 10 * 1440 + 599, true},    // clock set back a minute
        {31 * 1440 + 23 * 60 + 50, 1 * 1440 + 5, true},  // 23:50 on the 31st, then the 1st
        {10 * 1440 + 600, 10 * 1440 + 610, false},
    };
    openMenu();
    for (const Case& c : cases) {
        config.adTime = c.adTime;
        adClockNow = c.now;
        h.step(31);
        EXPECT_EQ(config.adTime == 0, c.ends) << c.adTime << " at " << c.now;
    }
}

TEST_F(ShopMenuTest, WithoutAnAdTheHostIsAskedToLoadOneEveryHalfSecond)
{
    openMenu();
    // Drops what opening the menu asked for, so the 90 frames count alone: one request every 30
    // frames makes 3. Once an ad is ready the next 90 add none.
    host.calls.clear();
    h.step(90);
    EXPECT_EQ(host.count("cppUnityAdLoaded"), 3);
    postAdReady();
    h.step(90);
    EXPECT_EQ(host.count("cppUnityAdLoaded"), 3);
}

}  // namespace
