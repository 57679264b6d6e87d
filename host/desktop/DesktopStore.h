// The desktop's stand-in for the host activity's billing and ad network.
//
// Plain: no billing, no ads. A pack request is answered "product information invalid" and
// no rewarded ad is ever ready. Demo (--demo-store): it answers like a store would: prices
// "demo", a confirmation box for each purchase, a short wait, then the same callbacks as a
// real store; a rewarded "ad" is a few seconds' placeholder.
//
// Its clock is the host's frame count. The answers come from a thread of its own, as a real
// store's do: at their own pace (a window), or in lockstep, where each frame waits until the
// store has posted everything due by then, so scripted runs repeat exactly. A host without
// threads (the browser) has tick() post them itself, which gives the lockstep's frames.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Host.h"

namespace desktop {

class DesktopStore : public engine::Host {
public:
    enum class Answers { Thread, Lockstep, InTick };
    // What the player said to buying a pack; Later: the box stays open and answer() follows.
    enum class Reply { Buy, Cancel, Later };
    // Asks the player to confirm buying pack (0..2); called on the host's main thread.
    using Confirm = std::function<Reply(int pack)>;
    // Shows the placeholder of a rewarded ad; called on the host's main thread.
    using ShowAd = std::function<void()>;

    // Frames the demo store takes for each step of its answers.
    static constexpr long kPurchaseFrames = 90;
    static constexpr long kConsumeFrames = 30;
    static constexpr long kAdLoadFrames = 60;
    static constexpr long kAdFrames = 180;

    // The confirmation box's question, and the ad placeholder's title and text.
    static const char* confirmText(int pack);
    static constexpr const char* kStoreTitle = "Demo store";
    static constexpr const char* kAdTitle = "Rewarded ad (demo)";
    static constexpr const char* kAdText = "A real host plays a video here. The reward follows in three seconds.";

    DesktopStore(bool demo, Answers answers, Confirm confirm = nullptr, ShowAd showAd = nullptr);
    ~DesktopStore() override;

    // Game thread.
    void callStaticMethod(const char* name) override;
    // Host loop (main thread), before game frame `frame` runs.
    void tick(long frame);
    // Host's main thread: the player's answer to a box that Confirm left open.
    void answer(int pack, bool buy);

private:
    enum class Step { Prices, Confirm, Bought, Cancelled, ConsumeDone, AdReady, AdShow, AdDone };
    struct Job {
        long due;
        Step step;
        int pack;
    };
    static bool onHostThread(Step step);
    void schedule(long delay, Step step, int pack = 0);
    void run();
    // The first job due by now that is the store's own (not a screen); with m_ held.
    std::vector<Job>::iterator firstDue();
    void perform(const Job& job);

    const bool demo_;
    const Answers answers_;
    Confirm confirm_;
    ShowAd showAd_;
    std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;
    long frame_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    bool adLoading_ = false;
    bool adReady_ = false;
    std::thread thread_;
};

}  // namespace desktop
