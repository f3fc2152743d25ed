#pragma once
// The desktop's ad service. It serves house placeholders of our own and never touches the
// network: a load completes after a short delay on the service's own thread, and the events
// (start-up done, a full-screen ad closed) come from that thread, as a real network's would.
// Nothing loads while the device cannot reach the network (--offline). Drawing the
// placeholders and the player's clicks on them are the front end's (house_ads.h).
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads.h"

namespace frontend {

class DesktopAds : public platform::IAds {
 public:
  struct Options {
    double loadSeconds = 0.8;  // from a request to its ad
    double videoSeconds = 5;   // the video card's countdown
    // Asked at each request, on the frame loop. Default: always.
    std::function<bool()> online;
    // Window pixels per canvas unit, on the frame loop. The device scale makes a canvas unit
    // one pixel of a phone, so a banner spans the canvas as it would a phone's screen.
    std::function<float()> canvasScale;
  };
  explicit DesktopAds(Options options);
  ~DesktopAds() override;  // no event comes after it
  DesktopAds(const DesktopAds&) = delete;
  DesktopAds& operator=(const DesktopAds&) = delete;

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

  // What is on the screen, for drawing, and the player's part; all on the frame loop.
  struct Strip {
    platform::BannerPosition position;
    platform::AdSize size;
  };
  std::vector<Strip> strips() const;  // loaded banners not hidden, oldest first
  enum class Card { None, Interstitial, Video };
  Card card() const;
  double videoSecondsLeft() const;
  void closeCard();  // the interstitial card's close button
  // Runs the video's countdown; the card goes when it ends.
  void advance(double seconds);

  struct Core;
  class Worker;

 private:
  Options options_;
  std::shared_ptr<Core> core_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace frontend
