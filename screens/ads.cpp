/*
 * Runs the ad components: service start-up, edge banners, three kinds of interstitial and the
 * video ad. Components request their ad in Awake and show it from a button, a timed call or the
 * app's return to the foreground. InterstitialHolder owns the current interstitial and numbers its
 * requests, so a late closed event from a replaced ad is dropped. The video button and the resume
 * interstitial share VideoAdFlag, which keeps an interstitial from following a video.
 * registerAdTypes publishes the types under the names that scenes and timed calls use.
 */
#include "screens/ads.h"

#include <algorithm>
#include <cmath>

#include "core/flag_store.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/common.h"

namespace screens {

namespace log = platform::log;

namespace {

constexpr int kRoom12 = 12;
constexpr int kRoom12EscapeFlag = 90;  // Item8AppliedState1, what room 12's escape asks for

// An empty value counts as not set and fails with the key's name, so the missing entry can be told
// from the message.
std::string setting(const char* key) {
  std::string value = platform::config().text(key);
  if (value.empty()) platform::fail(std::string("the setting ") + key + " is not set");
  return value;
}

}  // namespace

// The consent flag is read at each call: a change reaches the next request, not an ad already
// asked for.
platform::AdRequest adRequest() {
  platform::AdRequest request;
  if (core::globalFlag(core::NonPersonalisedAdsFlag)) request.extras["npa"] = "1";
  return request;
}

// ---- start-up

void AdReset::Awake() {
  // Only log lines, and the log takes them from any thread: written where the status comes,
  // even once this scene has gone.
  platform::ads().initialize([](const platform::InitStatus& status) {
    // An adapter in some other state is passed over without a log line.
    for (const platform::AdapterStatus& adapter : status) {
      if (adapter.state == platform::AdapterState::NotReady)
        log::info("Adapter: ", adapter.name, " not ready.");
      else if (adapter.state == platform::AdapterState::Ready)
        log::info("Adapter: ", adapter.name, " is initialized.");
    }
  });
}

// ---- banners

int bannerWidth(float safeAreaWidth, float screenWidth, float deviceScale) {
  // A safe area 1080 pixels wide at scale 2.5 gives 432. A zero, negative or NaN safe area fails
  // the comparison and the screen width is used.
  float pixels = safeAreaWidth > 0 ? safeAreaWidth : screenWidth;
  // Far beyond any screen, and keeps the conversion to int defined.
  constexpr float kWidest = 1e6f;
  // NaN has to be caught before the clamp, which would let it through; infinity also becomes 0.
  pixels = std::isfinite(pixels) ? std::clamp(pixels, 0.0f, kWidest) : 0.0f;
  // The negated test catches NaN along with zero and negative scales, before the division below.
  if (!(deviceScale > 0) || !std::isfinite(deviceScale)) {
    log::warning("the device scale ", deviceScale,
                 " is not a positive number; the banner width is taken in pixels");
    return static_cast<int>(pixels);
  }
  // A tiny positive scale would carry the width past int.
  return static_cast<int>(std::min(pixels / deviceScale, kWidest));
}

// After Hide the banner is already destroyed though the pointer remains, so released_ prevents a
// second destroy.
Banner::~Banner() {
  if (bannerView_ && !released_) bannerView_->destroy();
}

void Banner::Awake() { request(); }

// The old banner is destroyed before its pointer is dropped. The size must be known before the new
// one is created, and released_ is cleared only once that new banner exists.
void Banner::request() {
  if (bannerView_ && !released_) bannerView_->destroy();
  bannerView_.reset();
  const platform::IDevice& device = platform::device();
  platform::IAds& ads = platform::ads();
  int width = bannerWidth(device.safeArea().width, device.screenSize().x, ads.deviceScale());
  log::info("requesting width: ", width);
  platform::AdSize size = ads.adaptiveBannerSize(width);
  bannerView_ = ads.createBanner(setting(unitKey_), size, position_);
  released_ = false;
  bannerView_->load(adRequest());
}

platform::IBanner& Banner::view() {
  if (!bannerView_) platform::fail("no banner was requested");
  return *bannerView_;
}

void Banner::Show() { view().show(); }

void Banner::Hide() {
  view().hide();
  view().destroy();
  // Tells the destructor and request that the destroy has been done.
  released_ = true;
}

// The flag is read at the moment of the call; while it is clear the banner stays as it is.
void Banner::HideNo12() {
  if (core::roomFlag(kRoom12, kRoom12EscapeFlag)) Hide();
}

// ---- interstitials

InterstitialHolder::~InterstitialHolder() {
  if (interstitial_) interstitial_->destroy();
}

// Replaces the current ad and gives the new one the next serial. If ad 1 is replaced by ad 2,
// requests_ is 2, and a late closed event from ad 1 carries serial 1 and is ignored.
void InterstitialHolder::request(const char* unitKey, std::function<void()> onClosed) {
  if (interstitial_) interstitial_->destroy();
  interstitial_.reset();
  std::shared_ptr<platform::IInterstitial> ad =
      platform::ads().createInterstitial(setting(unitKey));
  interstitial_ = ad;
  const int serial = ++requests_;
  if (onClosed) {
    // Comes on the service's thread; only this ad's event, and only while this component
    // lives, reaches the handler.
    ad->onClosed([this, loop = frameLoop(), serial, onClosed = std::move(onClosed)] {
      // The serial is compared after the hop to the frame loop, so a request made while the event
      // was queued still counts, and requests_ is not read on the service's thread.
      loop.post("closed event", [this, serial, onClosed] {
        if (serial == requests_) onClosed();
      });
    });
  }
  // Loading starts last, once the closed handler is in place.
  ad->load(adRequest());
}

bool InterstitialHolder::show() { return interstitial_ && interstitial_->show(); }

void OpeningInterstitial::Awake() { request(kOpeningInterstitialUnitKey); }

// Without a loaded ad the tap does nothing, and the cover is not raised.
void OpeningInterstitial::LoadTo() {
  if (!loaded()) return;
  KURO.setActive(true);
  Invoke("AdEND", kOpeningCoverSeconds);
}

void OpeningInterstitial::AdEND() { show(); }

void EndingInterstitial::Awake() { request(kEndingInterstitialUnitKey); }

// With an ad loaded, the show falls at 0.3 s of a 0.4 s fade; otherwise a plain fade of 2 s leads
// to the same scene.
void EndingInterstitial::AdTitle() {
  if (loaded()) {
    platform::fadeToScene(kGameScene, kEndingFadeWithAdSeconds);
    Invoke("AdEND", kEndingShowAfterSeconds);
  } else {
    platform::fadeToScene(kGameScene, kEndingFadeWithoutAdSeconds);
  }
}

void EndingInterstitial::AdEND() { show(); }

void ResumeInterstitial::Awake() {
  // A mark left over from an earlier video would suppress the first interstitial here.
  core::setGlobalFlag(core::VideoAdFlag, false);
  requestAnew();
}

// Acts on the return only. A return after a video uses up the flag, so the next return can show an
// interstitial again.
void ResumeInterstitial::OnApplicationPause(bool paused) {
  if (paused) return;
  if (loaded() && !core::globalFlag(core::VideoAdFlag)) {
    Load1.setActive(true);
    Invoke("insute", kResumeShowAfterSeconds);
    return;
  }
  // Back from a video ad (or with nothing loaded): no interstitial over it this time.
  core::setGlobalFlag(core::VideoAdFlag, false);
  requestAnew();
}

// A failed show asks for a new ad at once, which also lowers the cover; the timeout is set only
// after a successful show.
void ResumeInterstitial::insute() {
  if (!show()) {
    log::info("ResumeInterstitial: the ad could not be shown; asking for another");
    requestAnew();
    return;
  }
  shownAt_ = platform::world().time();
  Invoke("CoverTimeout", kResumeCoverSeconds);
}

// The new request raises the serial, so a repeated closed event from the same ad has no effect.
void ResumeInterstitial::HandleOnAdClosed() {
  Load1.setActive(false);
  core::setGlobalFlag(core::VideoAdFlag, false);
  requestAnew();
}

// Earlier timeouts may still be pending. With shows at 10 s and 13 s, the call at 15 s finds only
// 2 s elapsed and returns, and the one at 18 s acts. The small margin absorbs rounding in the
// clock.
void ResumeInterstitial::CoverTimeout() {
  // Only for the latest show, and only while its cover is still waiting.
  if (!Load1.activeSelf() || platform::world().time() - shownAt_ < kResumeCoverSeconds - 1e-3)
    return;
  log::warning("ResumeInterstitial: no closed event ", kResumeCoverSeconds,
               " s after the show; the cover goes");
  requestAnew();
}

// The common way out of a show, whether it closed, failed or timed out.
void ResumeInterstitial::requestAnew() {
  Load1.setActive(false);
  request(kResumeInterstitialUnitKey, [this] { HandleOnAdClosed(); });
}

// ---- the video ad

void VideoAdButton::Awake() {
  gameId = setting(kVideoGameIdKey);
  platform::ads().initializeVideo(gameId, testMode, adRequest());
}

void VideoAdButton::MoviePlay() {
  // Tested before the flag is set; otherwise a tap with no video ready would cost the next return
  // its interstitial.
  if (!platform::ads().videoReady(platform::kDefaultVideoPlacement)) return;
  core::setGlobalFlag(core::VideoAdFlag, true);
  platform::ads().showVideo(platform::kDefaultVideoPlacement);
}

// The strings given to Invoke above match the private operations registered here, so a rename has
// to change both.
void registerAdTypes(platform::TypeRegistry& registry) {
  using platform::TypeBuilder;
  registry.add(TypeBuilder<AdReset>("AdReset").build());
  // One class serves both edges; the prefix keeps their operations apart, as in HeaderShow and
  // FooterShow.
  auto banner = [&registry](const char* name, platform::BannerPosition position,
                            const char* unitKey, const std::string& prefix) {
    // Position and key are captured by value because the factory is used after this helper has
    // returned.
    TypeBuilder<Banner> b(
        name, [position, unitKey] { return std::make_unique<Banner>(position, unitKey); });
    b.op(prefix + "Show", &Banner::Show)
        .op(prefix + "Hide", &Banner::Hide)
        .op(prefix + "HideNo12", &Banner::HideNo12);
    registry.add(b.build());
  };
  banner("TopBanner", platform::BannerPosition::Top, kTopBannerUnitKey, "Header");
  banner("BottomBanner", platform::BannerPosition::Bottom, kBottomBannerUnitKey, "Footer");

  registry.add(TypeBuilder<OpeningInterstitial>("OpeningInterstitial")
                   .field("KURO", &OpeningInterstitial::KURO)
                   .op("LoadTo", &OpeningInterstitial::LoadTo)
                   .privateOp("AdEND", &OpeningInterstitial::AdEND)
                   .build());
  registry.add(TypeBuilder<EndingInterstitial>("EndingInterstitial")
                   .op("AdTitle", &EndingInterstitial::AdTitle)
                   .privateOp("AdEND", &EndingInterstitial::AdEND)
                   .build());
  registry.add(TypeBuilder<ResumeInterstitial>("ResumeInterstitial")
                   .field("Load1", &ResumeInterstitial::Load1)
                   .privateOp("insute", &ResumeInterstitial::insute)
                   .privateOp("HandleOnAdClosed", &ResumeInterstitial::HandleOnAdClosed)
                   .privateOp("CoverTimeout", &ResumeInterstitial::CoverTimeout)
                   .build());
  registry.add(TypeBuilder<VideoAdButton>("VideoAdButton")
                   .field("testMode", &VideoAdButton::testMode)
                   .op("MoviePlay", &VideoAdButton::MoviePlay)
                   .build());
}

}  // namespace screens
