/*
 * Plays the part of an ad network in memory: loads and start-ups are kept as requests, and
 * separate calls decide when an ad arrives, fails or closes. Banners and interstitials report
 * their loads back to the service that created them through record, so that service must outlive
 * them. The service and each ad guard their state with their own mutex, and hooks and handlers are
 * called after the lock is released, so they may call back into the same objects.
 */
#include "engine/ads.h"

#include <algorithm>

namespace engine {

// Whole-number arithmetic, rounded down before the limits apply: 320 gives 48, raised to 50; 411
// gives 61; 728 gives 109, cut to 90.
platform::AdSize adaptiveBannerSize(int width) {
  return {width, std::clamp(width * 15 / 100, 50, 90)};
}

// ---- banners

HeadlessAds::Banner::Banner(HeadlessAds& owner, std::string unit, platform::AdSize size,
                            platform::BannerPosition position)
    : owner_(owner), unit_(std::move(unit)), size_(size), position_(position) {}

void HeadlessAds::Banner::load(const platform::AdRequest& request) {
  call("load");
  owner_.record({Request::Kind::Banner, unit_, request});
}

void HeadlessAds::Banner::call(const char* what) {
  std::lock_guard lock(mutex_);
  calls_.emplace_back(what);
}

std::vector<std::string> HeadlessAds::Banner::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool HeadlessAds::Banner::destroyed() const {
  std::lock_guard lock(mutex_);
  // There is no separate flag: the call log itself tells whether destroy was called.
  return std::find(calls_.begin(), calls_.end(), "destroy") != calls_.end();
}

// ---- interstitials

void HeadlessAds::Interstitial::onClosed(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  closed_ = std::move(handler);
}

void HeadlessAds::Interstitial::load(const platform::AdRequest& request) {
  {
    std::lock_guard lock(mutex_);
    // Set before the request is recorded, so a hook that calls finishLoading at once finds the ad
    // requested and can load it.
    requested_ = true;
  }
  owner_.record({Request::Kind::Interstitial, unit_, request});
}

bool HeadlessAds::Interstitial::isLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

bool HeadlessAds::Interstitial::show() {
  std::lock_guard lock(mutex_);
  // A refused show leaves loaded_ as it was; only a successful one uses the ad up, so a second
  // show fails until finishLoading runs again.
  if (!loaded_ || refuse_ || destroyed_) return false;
  loaded_ = false;
  ++shows_;
  return true;
}

void HeadlessAds::Interstitial::destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  loaded_ = false;
}

void HeadlessAds::Interstitial::finishLoading() {
  std::lock_guard lock(mutex_);
  // requested_ is never reset, so one load is enough for later arrivals, even after failLoading or
  // a show.
  if (requested_ && !destroyed_) loaded_ = true;
}

void HeadlessAds::Interstitial::failLoading() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
}

void HeadlessAds::Interstitial::close() {
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    // The handler is copied under the lock and called outside it, because it may destroy or reload
    // this ad, which takes the same non-recursive mutex.
    handler = closed_;
  }
  if (handler) handler();
}

void HeadlessAds::Interstitial::refuseShows() {
  std::lock_guard lock(mutex_);
  refuse_ = true;
}

int HeadlessAds::Interstitial::shows() const {
  std::lock_guard lock(mutex_);
  return shows_;
}

bool HeadlessAds::Interstitial::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

// ---- the service

void HeadlessAds::record(Request request) {
  std::function<void(const Request&)> hook;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    hook = hook_;
  }
  // Runs on the requesting thread with the request already in the list, so the hook can read
  // requests() and see it.
  if (hook) hook(request);
}

void HeadlessAds::initialize(std::function<void(const platform::InitStatus&)> done) {
  {
    std::lock_guard lock(mutex_);
    // Stored before the request is recorded, so a hook may call finishInitialization straight away
    // and reach this callback.
    initCallbacks_.push_back(std::move(done));
  }
  record({Request::Kind::Init, "", {}});
}

float HeadlessAds::deviceScale() const {
  std::lock_guard lock(mutex_);
  return scale_;
}

platform::AdSize HeadlessAds::adaptiveBannerSize(int width) const {
  // The qualified name picks the free function; the bare name would find this member and recurse.
  return engine::adaptiveBannerSize(width);
}

std::shared_ptr<platform::IBanner> HeadlessAds::createBanner(const std::string& unit,
                                                             platform::AdSize size,
                                                             platform::BannerPosition position) {
  auto banner = std::make_shared<Banner>(*this, unit, size, position);
  std::lock_guard lock(mutex_);
  // The service shares ownership, so a test can still inspect the banner after the game has
  // dropped it.
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<platform::IInterstitial> HeadlessAds::createInterstitial(const std::string& unit) {
  auto ad = std::make_shared<Interstitial>(*this, unit);
  std::lock_guard lock(mutex_);
  interstitials_.push_back(ad);
  return ad;
}

void HeadlessAds::initializeVideo(const std::string& gameId, bool testMode,
                                  const platform::AdRequest& request) {
  {
    std::lock_guard lock(mutex_);
    videoTestMode_ = testMode;
  }
  record({Request::Kind::Video, gameId, request});
}

bool HeadlessAds::videoReady(const std::string&) const {
  std::lock_guard lock(mutex_);
  return videoReady_;
}

void HeadlessAds::showVideo(const std::string&) {
  std::lock_guard lock(mutex_);
  // Readiness is one flag for all placements and is used up by a show: two calls after one
  // setVideoReady(true) count one show.
  if (!videoReady_) return;
  videoReady_ = false;
  ++videoShows_;
}

std::vector<HeadlessAds::Request> HeadlessAds::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HeadlessAds::onRequest(std::function<void(const Request&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

std::vector<std::shared_ptr<HeadlessAds::Banner>> HeadlessAds::banners() const {
  std::lock_guard lock(mutex_);
  return banners_;
}

std::vector<std::shared_ptr<HeadlessAds::Interstitial>> HeadlessAds::interstitials() const {
  std::lock_guard lock(mutex_);
  return interstitials_;
}

void HeadlessAds::setDeviceScale(float scale) {
  std::lock_guard lock(mutex_);
  scale_ = scale;
}

void HeadlessAds::finishInitialization(const platform::InitStatus& status) {
  std::vector<std::function<void(const platform::InitStatus&)>> callbacks;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the list, so each callback runs once; one that calls initialize again is
    // queued for the next finishInitialization.
    callbacks.swap(initCallbacks_);
  }
  for (auto& done : callbacks) done(status);
}

void HeadlessAds::setVideoReady(bool ready) {
  std::lock_guard lock(mutex_);
  videoReady_ = ready;
}

int HeadlessAds::videoShows() const {
  std::lock_guard lock(mutex_);
  return videoShows_;
}

bool HeadlessAds::videoTestMode() const {
  std::lock_guard lock(mutex_);
  return videoTestMode_;
}

}  // namespace engine
