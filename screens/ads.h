#pragma once
// The ads: the ad service's start-up, the banners at the top and bottom edge, the
// interstitials on a room's way in, on an ending's way back and on a return from the
// background, and the video ad. Every request asks for non-personalised ads while the player's
// consent says so, and a new ad always replaces (and destroys) the component's previous one.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/reflect.h"

namespace screens {

// Settings: the ad units and the video service's game id.
inline constexpr const char* kTopBannerUnitKey = "topBannerUnitId";
inline constexpr const char* kBottomBannerUnitKey = "bottomBannerUnitId";
inline constexpr const char* kOpeningInterstitialUnitKey = "openingInterstitialUnitId";
inline constexpr const char* kEndingInterstitialUnitKey = "endingInterstitialUnitId";
inline constexpr const char* kResumeInterstitialUnitKey = "resumeInterstitialUnitId";
inline constexpr const char* kVideoGameIdKey = "videoAdGameId";

inline constexpr float kOpeningCoverSeconds = 0.5f;  // the black cover, then the ad
inline constexpr float kEndingFadeWithAdSeconds = 0.4f;
inline constexpr float kEndingShowAfterSeconds = 0.3f;  // inside that fade, before "game" loads
inline constexpr float kEndingFadeWithoutAdSeconds = 2;
inline constexpr float kResumeShowAfterSeconds = 0.1f;
// A resume cover still up this long after its show, without a closed event, gives up.
inline constexpr float kResumeCoverSeconds = 5;

// An empty request, with "npa" = "1" while NonPersonalisedAdsFlag is set now.
platform::AdRequest adRequest();

// Starts the ad service and logs each adapter's readiness.
class AdReset : public platform::Component {
 public:
  void Awake() override;
};

// An adaptive banner at one edge, requested at creation for the usable screen width. A hide
// destroys it; nothing asks for another until the scene loads again. It never outlives its
// scene.
class Banner : public platform::Component {
 public:
  Banner(platform::BannerPosition position, const char* unitKey)
      : position_(position), unitKey_(unitKey) {}
  ~Banner() override;

  void Awake() override;
  void Show();
  void Hide();
  // Hides only once room 12's escape condition (its flag 90) is set.
  void HideNo12();

 private:
  void request();
  platform::IBanner& view();
  platform::BannerPosition position_;
  const char* unitKey_;
  std::shared_ptr<platform::IBanner> bannerView_;
  bool released_ = false;  // hidden and destroyed; bannerView_ still names it
};

// The width a banner is asked for: the safe area's width in pixels (the screen's when that
// is not positive) over the device scale, truncated. A scale that is not a positive number
// leaves the width in pixels.
int bannerWidth(float safeAreaWidth, float screenWidth, float deviceScale);

// What the three interstitial components share: the current ad and its request.
class InterstitialHolder : public platform::Component {
 public:
  ~InterstitialHolder() override;
  bool loaded() const { return interstitial_ && interstitial_->isLoaded(); }
  const std::shared_ptr<platform::IInterstitial>& interstitial() const { return interstitial_; }

 protected:
  // Destroys the previous ad and loads a new one for the unit setting. onClosed, when given,
  // runs on the frame loop for the closed event of this ad only.
  void request(const char* unitKey, std::function<void()> onClosed = {});
  bool show();  // false when nothing was shown

 private:
  std::shared_ptr<platform::IInterstitial> interstitial_;
  int requests_ = 0;
};

// A button shows a black cover, and half a second later the interstitial.
class OpeningInterstitial : public InterstitialHolder {
 public:
  platform::Obj KURO;

  void Awake() override;
  void LoadTo();
  void AdEND();  // the timed call
};

// The ending's way back to game select, with the interstitial shown on it when one is there.
class EndingInterstitial : public InterstitialHolder {
 public:
  void Awake() override;
  void AdTitle();
  void AdEND();  // the timed call
};

// An interstitial behind the cover Load1 whenever the app comes back from the background,
// except right after a video ad.
class ResumeInterstitial : public InterstitialHolder {
 public:
  platform::Obj Load1;

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void insute();  // the timed call: shows the ad
  void HandleOnAdClosed();
  void CoverTimeout();  // the timed call after a show

 private:
  // A new ad is asked for, so the cover has nothing more to wait for.
  void requestAnew();
  double shownAt_ = 0;
};

// Starts the video-ad service and plays a video on request, setting VideoAdFlag first so the
// return from it shows no interstitial.
class VideoAdButton : public platform::Component {
 public:
  std::string gameId;  // the setting
  bool testMode = false;

  void Awake() override;
  void MoviePlay();
};

void registerAdTypes(platform::TypeRegistry& registry);

}  // namespace screens
