/*
 * Simulates an ad network with one worker thread and one shared, mutex-guarded Core. A load queues
 * a delayed task, the worker runs it and marks the ad or video ready, and the frame loop then
 * shows a card, reads it for drawing and closes it or counts it down. At most one card is up at a
 * time. Locks are taken in one order, the Core's and then the worker's, and the worker drops its
 * own before running a task, so tasks may lock the Core and queue more work.
 */
#include "frontend/ads.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/ads.h"

namespace frontend {

// The service's own thread: runs tasks once their delay has passed, in order.
class DesktopAds::Worker {
 public:
  Worker() : thread_([this] { run(); }) {}
  // Sets stop_ under the mutex so the thread cannot miss it between its test and its wait, then
  // joins. A task already running is finished; those still queued are dropped unrun.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void after(double seconds, std::function<void()> task) {
    auto due = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      tasks_.emplace(due, std::move(task));
    }
    wake_.notify_one();
  }

 private:
  using Clock = std::chrono::steady_clock;
  void run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (tasks_.empty()) {
        wake_.wait(lock);
        continue;
      }
      auto next = tasks_.begin();
      if (next->first > Clock::now()) {
        // A task added meanwhile wakes this wait and the loop starts over with the earliest one,
        // so a sooner task is not held up by a later one. Only this thread erases tasks, so next
        // stays valid while the mutex is released.
        wake_.wait_until(lock, next->first);
        continue;
      }
      // Moved out and erased before the mutex is released, as the task runs without it and may add
      // to tasks_ through after().
      std::function<void()> task = std::move(next->second);
      tasks_.erase(next);
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, std::function<void()>> tasks_;  // equal times keep their order
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is there
};

namespace {
class BannerAd;
class InterstitialAd;
}  // namespace

// Everything the ads and the frame loop share, under one lock.
struct DesktopAds::Core {
  std::mutex mutex;
  Worker* worker = nullptr;  // null once the service is going
  double loadSeconds = 0;
  std::vector<std::weak_ptr<BannerAd>> banners;
  Card card = Card::None;
  std::shared_ptr<InterstitialAd> shown;  // the interstitial on the card
  double videoLeft = 0;
  bool videoStarted = false, videoReady = false;

  // Under the lock.
  void after(double seconds, std::function<void()> task) {
    // A null worker drops the task, so ads that outlive the service can still call load without
    // reaching a destroyed thread.
    if (worker) worker->after(seconds, std::move(task));
  }
  // The task holds the Core through self, so the mutex it locks is there however late it runs.
  void loadVideo(const std::shared_ptr<Core>& self) {
    after(loadSeconds, [self] {
      std::lock_guard lock(self->mutex);
      self->videoReady = true;
    });
  }
};

namespace {

// What both kinds of ad share: a load that completes on the service's thread.
class Loadable : public std::enable_shared_from_this<Loadable> {
 public:
  Loadable(std::shared_ptr<DesktopAds::Core> core, bool online)
      : core_(std::move(core)), online_(online) {}
  virtual ~Loadable() = default;

 protected:
  void loadLater() {
    std::lock_guard lock(core_->mutex);
    if (destroyed_ || !online_) return;
    // Holds the ad weakly, so a pending load does not keep a dropped ad alive, and the Core
    // strongly, so the mutex outlives the ad. destroyed_ is tested again because destroy() may
    // come during the delay.
    core_->after(core_->loadSeconds, [self = weak_from_this(), core = core_] {
      std::lock_guard l(core->mutex);
      if (auto ad = self.lock(); ad && !ad->destroyed_) ad->loaded_ = true;
    });
  }
  std::shared_ptr<DesktopAds::Core> core_;
  const bool online_;
  bool loaded_ = false, destroyed_ = false;  // under the core's lock
};

class BannerAd : public platform::IBanner, public Loadable {
 public:
  BannerAd(std::shared_ptr<DesktopAds::Core> core, platform::AdSize size,
           platform::BannerPosition position, bool online)
      : Loadable(std::move(core), online), size_(size), position_(position) {}

  void load(const platform::AdRequest&) override { loadLater(); }
  void show() override { set(hidden_, false); }
  void hide() override { set(hidden_, true); }
  void destroy() override { set(destroyed_, true); }

  // Under the core's lock.
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  platform::AdSize size() const { return size_; }
  platform::BannerPosition position() const { return position_; }

 private:
  void set(bool& what, bool value) {
    std::lock_guard lock(core_->mutex);
    what = value;
  }
  const platform::AdSize size_;
  const platform::BannerPosition position_;
  bool hidden_ = false;
};

class InterstitialAd : public platform::IInterstitial, public Loadable {
 public:
  using Loadable::Loadable;

  void onClosed(std::function<void()> handler) override {
    std::lock_guard lock(core_->mutex);
    closed_ = std::move(handler);
  }
  void load(const platform::AdRequest&) override { loadLater(); }
  bool isLoaded() const override {
    std::lock_guard lock(core_->mutex);
    return loaded_;
  }
  bool show() override {
    std::lock_guard lock(core_->mutex);
    if (!loaded_ || destroyed_ || core_->card != DesktopAds::Card::None) return false;
    // Uses up the load: the next show needs another load to complete first. The Core keeps the ad
    // in shown so that it lives while its card is up, even if the caller lets go of it.
    loaded_ = false;
    core_->card = DesktopAds::Card::Interstitial;
    core_->shown = std::static_pointer_cast<InterstitialAd>(shared_from_this());
    return true;
  }
  void destroy() override {
    std::lock_guard lock(core_->mutex);
    destroyed_ = true;
    loaded_ = false;
    closed_ = nullptr;  // a card it has up stays until closed, without an event
  }

  // Under the core's lock: the player closed its card.
  void closedByPlayer() {
    // Queued rather than called, since the caller holds the core's lock and a handler that calls
    // load() or show() would lock it again. The handler is copied, so it also serves later cards.
    if (closed_) core_->after(0, closed_);
  }

 private:
  std::function<void()> closed_;
};

}  // namespace

DesktopAds::DesktopAds(Options options)
    : options_(std::move(options)),
      core_(std::make_shared<Core>()),
      worker_(std::make_unique<Worker>()) {
  core_->worker = worker_.get();
  core_->loadSeconds = options_.loadSeconds;
}

// The order matters. Clearing worker under the lock stops new tasks; dropping shown breaks the
// cycle of Core and ad, each owning the other; the worker is then joined without the lock, because
// a task in progress may be waiting for it.
DesktopAds::~DesktopAds() {
  {
    std::lock_guard lock(core_->mutex);
    core_->worker = nullptr;
    core_->shown.reset();  // it holds the core
  }
  worker_.reset();
}

namespace {
bool isOnline(const DesktopAds::Options& o) { return !o.online || o.online(); }
}  // namespace

void DesktopAds::initialize(std::function<void(const platform::InitStatus&)> done) {
  platform::InitStatus status{{"house", isOnline(options_) ? platform::AdapterState::Ready
                                                           : platform::AdapterState::NotReady}};
  std::lock_guard lock(core_->mutex);
  core_->after(0, [done = std::move(done), status] { done(status); });
}

float DesktopAds::deviceScale() const {
  return (options_.canvasScale ? options_.canvasScale() : 1.0f) * engine::kPhoneDeviceScale;
}

platform::AdSize DesktopAds::adaptiveBannerSize(int width) const {
  return engine::adaptiveBannerSize(width);
}

std::shared_ptr<platform::IBanner> DesktopAds::createBanner(const std::string&,
                                                            platform::AdSize size,
                                                            platform::BannerPosition position) {
  auto banner = std::make_shared<BannerAd>(core_, size, position, isOnline(options_));
  std::lock_guard lock(core_->mutex);
  // The list holds banners weakly, so one the caller has let go of is no longer drawn; its dead
  // entry is swept out here.
  std::erase_if(core_->banners, [](const std::weak_ptr<BannerAd>& b) { return b.expired(); });
  core_->banners.push_back(banner);
  return banner;
}

std::shared_ptr<platform::IInterstitial> DesktopAds::createInterstitial(const std::string&) {
  return std::make_shared<InterstitialAd>(core_, isOnline(options_));
}

void DesktopAds::initializeVideo(const std::string&, bool, const platform::AdRequest&) {
  bool online = isOnline(options_);
  std::lock_guard lock(core_->mutex);
  // A call while offline leaves videoStarted unset, so a later one can still start the loading;
  // after that, further calls do nothing.
  if (core_->videoStarted || !online) return;
  core_->videoStarted = true;
  core_->loadVideo(core_);
}

bool DesktopAds::videoReady(const std::string&) const {
  std::lock_guard lock(core_->mutex);
  return core_->videoReady;
}

void DesktopAds::showVideo(const std::string&) {
  std::lock_guard lock(core_->mutex);
  if (!core_->videoReady || core_->card != Card::None) return;
  core_->videoReady = false;
  core_->card = Card::Video;
  core_->videoLeft = options_.videoSeconds;
}

std::vector<DesktopAds::Strip> DesktopAds::strips() const {
  std::vector<Strip> out;
  std::lock_guard lock(core_->mutex);
  for (const auto& weak : core_->banners)
    if (auto banner = weak.lock(); banner && banner->visible())
      out.push_back({banner->position(), banner->size()});
  return out;
}

DesktopAds::Card DesktopAds::card() const {
  std::lock_guard lock(core_->mutex);
  return core_->card;
}

double DesktopAds::videoSecondsLeft() const {
  std::lock_guard lock(core_->mutex);
  return core_->card == Card::Video ? core_->videoLeft : 0;
}

void DesktopAds::closeCard() {
  std::lock_guard lock(core_->mutex);
  if (core_->card != Card::Interstitial) return;
  core_->card = Card::None;
  std::shared_ptr<InterstitialAd> ad = std::move(core_->shown);
  core_->shown.reset();
  if (ad) ad->closedByPlayer();
}

void DesktopAds::advance(double seconds) {
  {
    // This lock ends before isOnline is asked, so the caller's online function runs outside it.
    std::lock_guard lock(core_->mutex);
    if (core_->card != Card::Video) return;
    // With 0.5 seconds left, a step of 0.6 gives -0.1: the card goes and the time left is set to
    // 0.
    core_->videoLeft -= seconds;
    if (core_->videoLeft > 0) return;
    core_->card = Card::None;
    core_->videoLeft = 0;
  }
  // The next video, as the service loads one after each shown.
  bool online = isOnline(options_);
  std::lock_guard lock(core_->mutex);
  if (online) core_->loadVideo(core_);
}

}  // namespace frontend
