/*
 * Stands in for the billing store and the ad network by answering named requests some frames
 * later. callStaticMethod turns a name into a job due at a frame, tick moves the frame number on,
 * and perform posts the result to the game. Confirmation and ad screens run inside tick on its
 * caller's thread; the other jobs run there too with Answers::InTick, else on a worker thread. The
 * mutex m_ guards the jobs, the frame and the flags, and is released around callbacks and posts.
 */
#include "host/desktop/DesktopStore.h"

#include <algorithm>
#include <cstring>

#include "state/ShopState.h"

namespace desktop {

namespace {
struct Request {
    const char* method;
    int pack;
};
const Request kBuy[] = {{"cppFirstItemcall", 0}, {"cppSecondItemcall", 1}, {"cppThirdItemcall", 2}};
const Request kConsume[] = {{"cppConsumeFirst", 0}, {"cppConsumeSecond", 1}, {"cppConsumeThird", 2}};

// Gives -1 for a name not in the table, which callers use to try the next meaning. The name must
// not be null, as strcmp reads it.
int packOf(const Request (&table)[3], const char* name)
{
    for (const Request& r : table)
        if (std::strcmp(r.method, name) == 0) return r.pack;
    return -1;
}
}  // namespace

const char* DesktopStore::confirmText(int pack)
{
    static const char* const kTexts[kPackCount] = {
        "Buy 2200 jewels for demo money? Nothing is charged.",
        "Buy 1000 jewels for demo money? Nothing is charged.",
        "Buy 400 jewels for demo money? Nothing is charged.",
    };
    return pack >= 0 && pack < kPackCount ? kTexts[pack] : "";
}

DesktopStore::DesktopStore(bool demo, Answers answers, Confirm confirm, ShowAd showAd)
    : demo_(demo), answers_(answers), confirm_(std::move(confirm)), showAd_(std::move(showAd))
{
    if (!demo_) return;
    // Queued before the worker starts and due at once, so a worker can post the prices without
    // waiting for a tick; with InTick they come in the first tick.
    schedule(0, Step::Prices);
    if (answers_ != Answers::InTick) thread_ = std::thread([this] { run(); });
}

DesktopStore::~DesktopStore()
{
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_);
        // Set under the lock so the worker cannot test stop_, miss the change and then sleep
        // through the notification. A job already running is finished; those still queued are
        // dropped.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DesktopStore::callStaticMethod(const char* name)
{
    const int buy = packOf(kBuy, name);
    if (!demo_) {
        // No billing here, and no ad network: ads never load.
        if (buy >= 0) postPurchaseState(3);
        return;
    }
    const int consume = packOf(kConsume, name);
    std::lock_guard<std::mutex> lock(m_);
    if (buy >= 0) {
        jobs_.push_back({frame_, Step::Confirm, buy});
    } else if (consume >= 0) {
        jobs_.push_back({frame_ + kConsumeFrames, Step::ConsumeDone, consume});
    } else if (std::strcmp(name, "cppUnityAdLoaded") == 0) {
        // At most one load is under way or waiting to be shown, so repeated requests add no second
        // AdReady job.
        if (adLoading_ || adReady_) return;
        adLoading_ = true;
        jobs_.push_back({frame_ + kAdLoadFrames, Step::AdReady, 0});
    } else if (std::strcmp(name, "cppRewardAdShow") == 0) {
        if (!adReady_) return;
        adReady_ = false;
        jobs_.push_back({frame_, Step::AdShow, 0});
    } else {
        return;
    }
    wake_.notify_all();
}

void DesktopStore::schedule(long delay, Step step, int pack)
{
    // Takes m_ itself, so it must not be called with the lock held; code that already holds it
    // pushes to jobs_ directly.
    std::lock_guard<std::mutex> lock(m_);
    jobs_.push_back({frame_ + delay, step, pack});
    wake_.notify_all();
}

bool DesktopStore::onHostThread(Step step) { return step == Step::Confirm || step == Step::AdShow; }

void DesktopStore::tick(long frame)
{
    if (!demo_) return;
    std::unique_lock<std::mutex> lock(m_);
    frame_ = frame;
    // The store's own screens (its confirmation, the ad) belong to the host's main thread,
    // as the billing dialog does on a phone.
    std::vector<Job> screens;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->due <= frame_ && onHostThread(it->step)) {
            screens.push_back(*it);
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    // The lock is dropped because a dialog may stay open for long, and because answer and schedule
    // below lock m_ again.
    lock.unlock();
    for (const Job& job : screens) {
        if (job.step == Step::Confirm) {
            const Reply reply = confirm_ ? confirm_(job.pack) : Reply::Buy;
            // Later queues nothing, so the purchase stays open until answer is called. Without a
            // confirm callback the pack is bought straight away.
            if (reply != Reply::Later) answer(job.pack, reply == Reply::Buy);
        } else {
            if (showAd_) showAd_();
            schedule(kAdFrames, Step::AdDone);
        }
    }
    lock.lock();
    if (answers_ == Answers::InTick) {
        // The search starts afresh each round, since perform runs unlocked and jobs may be added
        // meanwhile, which invalidates iterators.
        for (auto due = firstDue(); due != jobs_.end(); due = firstDue()) {
            const Job job = *due;
            jobs_.erase(due);
            lock.unlock();
            perform(job);
            lock.lock();
        }
        return;
    }
    wake_.notify_all();
    if (answers_ != Answers::Lockstep) return;
    // Lockstep holds the frame until its due answers are posted, so they land on the same frame in
    // each run. busy_ is needed because a job leaves the queue before it is performed.
    idle_.wait(lock, [&] {
        return stop_ || (!busy_ && firstDue() == jobs_.end());
    });
}

void DesktopStore::answer(int pack, bool buy)
{
    if (!demo_ || pack < 0 || pack >= kPackCount) return;
    // Delays count from the latest tick: a refusal at frame 100 is posted once frame 110 is
    // reached.
    if (buy) schedule(kPurchaseFrames, Step::Bought, pack);
    else schedule(10, Step::Cancelled);
}

std::vector<DesktopStore::Job>::iterator DesktopStore::firstDue()
{
    // The caller must hold m_. Among due jobs the one queued first wins, not the one due earliest.
    return std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= frame_ && !onHostThread(j.step); });
}

void DesktopStore::run()
{
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        auto due = firstDue();
        if (stop_) return;
        if (due == jobs_.end()) {
            // Wakes a tick waiting in Lockstep before the worker sleeps; the wait then releases m_
            // so that tick can go on.
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const Job job = *due;
        jobs_.erase(due);
        busy_ = true;
        lock.unlock();
        perform(job);
        lock.lock();
        busy_ = false;
    }
}

void DesktopStore::perform(const Job& job)
{
    switch (job.step) {
    case Step::Prices:
        for (int i = 0; i < kPackCount; ++i) postPackPrice(i, "demo", 4);
        break;
    case Step::Bought:
        postPackBought(job.pack);
        break;
    case Step::Cancelled:
        postPurchaseState(11);
        break;
    case Step::ConsumeDone:
        postConsumeDone(job.pack);
        break;
    case Step::AdReady: {
        {
            // The flags change before the post, so a show request made in reply to it already
            // finds the ad ready.
            std::lock_guard<std::mutex> lock(m_);
            adLoading_ = false;
            adReady_ = true;
        }
        postAdReady();
        break;
    }
    case Step::AdDone: {
        postRewardedAdDone();
        // Like an ad network, it loads the next one by itself.
        std::lock_guard<std::mutex> lock(m_);
        adLoading_ = true;
        jobs_.push_back({frame_ + kAdLoadFrames, Step::AdReady, 0});
        break;
    }
    // tick takes these two itself and firstDue skips them, so they do not arrive here.
    case Step::Confirm:
    case Step::AdShow:
        break;
    }
}

}  // namespace desktop
