#pragma once
// The banner size rule every ad service here follows, and the headless ad service: it records
// every request and lets tests decide when each ad loads, fails or closes, and on which thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace engine {

// The anchored adaptive banner at a width (density-independent units): that width, and 15 %
// of it as its height, kept between 50 and 90.
platform::AdSize adaptiveBannerSize(int width);

// A phone's pixels per density-independent unit, for hosts without a density of their own.
inline constexpr float kPhoneDeviceScale = 2.625f;

class HeadlessAds : public platform::IAds {
 public:
  struct Request {
    enum class Kind { Init, Banner, Interstitial, Video };
    Kind kind = Kind::Init;
    std::string unit;  // the ad unit, the video service's game id; empty for Init
    platform::AdRequest request;
  };

  class Banner : public platform::IBanner {
   public:
    Banner(HeadlessAds& owner, std::string unit, platform::AdSize size,
           platform::BannerPosition position);
    void load(const platform::AdRequest& request) override;
    void show() override { call("show"); }
    void hide() override { call("hide"); }
    void destroy() override { call("destroy"); }

    const std::string& unit() const { return unit_; }
    platform::AdSize size() const { return size_; }
    platform::BannerPosition position() const { return position_; }
    // Every call it got, destroyed or not: "load", "show", "hide", "destroy".
    std::vector<std::string> calls() const;
    bool destroyed() const;

   private:
    void call(const char* what);
    HeadlessAds& owner_;
    const std::string unit_;
    const platform::AdSize size_;
    const platform::BannerPosition position_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
  };

  class Interstitial : public platform::IInterstitial {
   public:
    Interstitial(HeadlessAds& owner, std::string unit) : owner_(owner), unit_(std::move(unit)) {}
    void onClosed(std::function<void()> handler) override;
    void load(const platform::AdRequest& request) override;
    bool isLoaded() const override;
    bool show() override;
    void destroy() override;

    // The test's side, from any thread. The requested ad arrives (ignored before a load and
    // after destroy), or does not.
    void finishLoading();
    void failLoading();
    // The player closes it: the closed event on the calling thread. As with a real network,
    // the event still comes when the game has destroyed the ad in the meantime.
    void close();
    // Every later show() fails.
    void refuseShows();

    const std::string& unit() const { return unit_; }
    int shows() const;  // shows that put it on the screen
    bool destroyed() const;

   private:
    HeadlessAds& owner_;
    const std::string unit_;
    mutable std::mutex mutex_;
    std::function<void()> closed_;
    bool requested_ = false, loaded_ = false, refuse_ = false, destroyed_ = false;
    int shows_ = 0;
  };

  // IAds
  void initialize(std::function<void(const platform::InitStatus&)> done) override;
  float deviceScale() const override;
  platform::AdSize adaptiveBannerSize(int width) const override;
  std::shared_ptr<platform::IBanner> createBanner(const std::string& unit, platform::AdSize size,
                                                  platform::BannerPosition position) override;
  std::shared_ptr<platform::IInterstitial> createInterstitial(const std::string& unit) override;
  void initializeVideo(const std::string& gameId, bool testMode,
                       const platform::AdRequest& request) override;
  bool videoReady(const std::string& placement) const override;
  void showVideo(const std::string& placement) override;

  // What reached the service, oldest first: start-ups, banner and interstitial loads, the
  // video service's start.
  std::vector<Request> requests() const;
  // Called with each request as it is made, on the caller's thread.
  void onRequest(std::function<void(const Request&)> hook);
  std::vector<std::shared_ptr<Banner>> banners() const;
  std::vector<std::shared_ptr<Interstitial>> interstitials() const;

  void setDeviceScale(float scale);
  // Calls every start-up callback given so far with the status, on the calling thread.
  void finishInitialization(const platform::InitStatus& status);

  // The video service: ready or not for every placement; shows, and its test mode.
  void setVideoReady(bool ready);
  int videoShows() const;
  bool videoTestMode() const;

 private:
  void record(Request request);
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::function<void(const Request&)> hook_;
  std::vector<std::shared_ptr<Banner>> banners_;
  std::vector<std::shared_ptr<Interstitial>> interstitials_;
  std::vector<std::function<void(const platform::InitStatus&)>> initCallbacks_;
  float scale_ = kPhoneDeviceScale;
  bool videoReady_ = false, videoTestMode_ = false;
  int videoShows_ = 0;
};

}  // namespace engine
