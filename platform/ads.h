#pragma once
// The ad service as game code sees it: start-up, banners, interstitials and the video ad.
// Its events (start-up done, a full-screen ad closed) come on the service's own thread, and
// an ad's loaded state may change there; game code hands what it does about them to the
// frame loop (Component::frameLoop).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What an ad is asked for with. Extras such as "npa" = "1" (non-personalised ads) go to the
// ad network as they are.
struct AdRequest {
  std::map<std::string, std::string> extras;
  bool operator==(const AdRequest&) const = default;
};

enum class AdapterState { NotReady, Ready, Other };
struct AdapterStatus {
  std::string name;
  AdapterState state = AdapterState::NotReady;
};
// Each ad network adapter's readiness, in the service's own order.
using InitStatus = std::vector<AdapterStatus>;

// In density-independent units (see IAds::deviceScale).
struct AdSize {
  int width = 0;
  int height = 0;
  bool operator==(const AdSize&) const = default;
};

enum class BannerPosition { Top, Bottom };

// A banner shows itself once loaded, until hidden or destroyed.
class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Gone for good: later calls on it do nothing.
  virtual void destroy() = 0;
};

class IInterstitial {
 public:
  virtual ~IInterstitial() = default;
  // Called on the service's thread once the shown ad has been closed.
  virtual void onClosed(std::function<void()> handler) = 0;
  virtual void load(const AdRequest& request) = 0;
  // From the moment a load has brought an ad until it is shown.
  virtual bool isLoaded() const = 0;
  // Puts the loaded ad over the game; false when there was nothing to show.
  virtual bool show() = 0;
  // Releases the ad. One that is on the screen stays there until the player closes it.
  virtual void destroy() = 0;
};

inline constexpr const char* kDefaultVideoPlacement = "video";

class IAds {
 public:
  virtual ~IAds() = default;
  // done gets each adapter's status, on the service's thread.
  virtual void initialize(std::function<void(const InitStatus&)> done) = 0;
  // Pixels per density-independent unit.
  virtual float deviceScale() const = 0;
  // The anchored adaptive banner size for the current orientation at this width.
  virtual AdSize adaptiveBannerSize(int width) const = 0;
  virtual std::shared_ptr<IBanner> createBanner(const std::string& unit, AdSize size,
                                                BannerPosition position) = 0;
  virtual std::shared_ptr<IInterstitial> createInterstitial(const std::string& unit) = 0;

  // The video-ad service. Its ads are loaded with the request given here.
  virtual void initializeVideo(const std::string& gameId, bool testMode,
                               const AdRequest& request) = 0;
  virtual bool videoReady(const std::string& placement) const = 0;
  virtual void showVideo(const std::string& placement) = 0;
};

}  // namespace platform
