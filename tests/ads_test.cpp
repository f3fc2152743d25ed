// The ads: what each component asks the ad service for and when, in the generated scenes on
// the headless service and a virtual clock; the player's consent kept at every request; the
// events that come on other threads; and the desktop's own service on its real thread.
#include "frontend/ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "engine/fader.h"
#include "engine/settings_store.h"
#include "screens/ads.h"
#include "support.h"

namespace platform {
// Failures print a request's extras.
void PrintTo(const AdRequest& r, std::ostream* out) {
  *out << "{";
  // An empty request prints as "{ }" and one with the npa extra as "{ npa=1 }", so a failed
  // comparison shows which of the two it got.
  for (const auto& [key, value] : r.extras) *out << " " << key << "=" << value;
  *out << " }";
}
}  // namespace platform

using namespace testing_support;
using engine::HeadlessAds;
using platform::Obj;
using Kind = HeadlessAds::Request::Kind;

namespace {

// The two requests the consent tests compare with: no extras at all, or the single extra npa=1.
// Extras are compared whole, so an unexpected additional entry fails as well.
const platform::AdRequest kPlain{};
const platform::AdRequest kNonPersonalised{{{"npa", "1"}}};
constexpr int kRoom12EscapeFlag = 90;
constexpr const char* kVideo = platform::kDefaultVideoPlacement;

// Each test starts with an empty data folder and no host. The host is built at its first use, and
// fresh() drops both so that a loop can run every case as a new player. The helpers with ASSERT in
// them return only from themselves on a failure; the test that called them runs on.
class Ads : public ::testing::Test {
 protected:
  void SetUp() override { game::registerAllTypes(); }

  // Built on demand with the settings file of the current data folder. A host left over from
  // before a fresh() would still write to the old folder, which is why fresh() drops it.
  engine::HeadlessHost& host() {
    if (!host_) {
      engine::HeadlessOptions o;
      o.settingsFile = settingsPath();
      host_ = std::make_unique<engine::HeadlessHost>(o);
    }
    return *host_;
  }
  HeadlessAds& ads() { return host().ads(); }
  // A new player: a new start on an empty data folder.
  void fresh() {
    // The host goes before its folder is replaced, so nothing it still does on its way out meets a
    // deleted folder.
    host_.reset();
    data_ = std::make_unique<TempDir>();
  }
  std::filesystem::path settingsPath() const { return data_->path() / "settings.txt"; }

  void load(const std::string& scene) { ASSERT_TRUE(host().engine().loadScene(scene)) << scene; }
  // Waits out movement first, for at most 120 frames. If something still moves after that the tap
  // is tried all the same, and the host's reason is printed when it is refused.
  void tap(const std::string& path) {
    for (int i = 0; i < 120 && host().engine().moving(); ++i) host().frames(1);
    std::string why;
    ASSERT_TRUE(host().tap(path, &why)) << why;
  }
  // A missing object is a failure of its own as well as "not shown"; otherwise a misspelt path
  // would let every EXPECT_FALSE(shown(...)) pass.
  bool shown(const std::string& path) {
    Obj o = Obj::find(path);
    EXPECT_TRUE(o.alive()) << "no object " << path;
    return o.alive() && o.activeInHierarchy();
  }
  // Runs an operation by its registered name on a component of the "Ads" object, without
  // arguments, in the way a scene's button would name it rather than through the C++ method.
  void call(const std::string& type, const std::string& operation) {
    platform::Component* c = Obj::find("Ads").component(type);
    ASSERT_NE(c, nullptr) << "no " << type;
    ASSERT_TRUE(host().engine().call(*c, operation, {}));
  }
  std::string setting(const char* key) { return host().config().text(key); }

  // The latest interstitial of a unit setting.
  std::shared_ptr<HeadlessAds::Interstitial> latest(const char* unitKey) {
    // The loop runs to the end instead of stopping at the first match, so the last ad listed for
    // the unit wins. Null when the unit has none, hence the ASSERT_TRUE(ad) in the tests that go
    // on to use it.
    std::shared_ptr<HeadlessAds::Interstitial> found;
    for (const auto& ad : ads().interstitials())
      if (ad->unit() == setting(unitKey)) found = ad;
    return found;
  }
  // Counts over the host's whole life, scenes already left included, so tests compare with a count
  // taken earlier or start from fresh(). Each comparison adds 0 or 1.
  int requests(Kind kind, const char* unitKey) {
    int n = 0;
    for (const auto& r : ads().requests()) n += r.kind == kind && r.unit == setting(unitKey);
    return n;
  }
  // The app goes to the background and comes back.
  void background() {
    // No frame runs between the two calls, so whatever a test sees straight after background() was
    // done by the pause and resume calls themselves.
    host().engine().setPaused(true);
    host().engine().setPaused(false);
  }
  // With no live fader this gives -1, which matches none of the intervals expected, so the test
  // fails with a value instead of reading through null.
  float fadeInterval() {
    auto* fader = static_cast<engine::SceneFader*>(host().engine().findLive("SceneFader"));
    return fader ? static_cast<float>(fader->interval()) : -1;
  }
  bool videoAdFlag() { return core::globalFlag(core::VideoAdFlag); }

  // Members are destroyed in reverse order: the host, declared second, is gone before the folder
  // its settings file lies in.
  std::unique_ptr<TempDir> data_ = std::make_unique<TempDir>();
  std::unique_ptr<engine::HeadlessHost> host_;
};

// ---- banners

TEST(BannerWidth, IsTheSafeAreaOverTheDeviceScaleTruncatedAndNeverDividesByABadScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float safe, screen, scale;
    int width;
    bool warned;
  };
  // 1080 / 2.625 is 411.4, cut to 411. A safe width of 0, -1 or NaN gives way to the screen's, so
  // 1440 / 3.5 is 411 too. A scale of 0, -2, NaN or infinity is logged and the width stays at
  // 1080, as if the scale were 1. With neither width usable the result is 0, and a tiny but valid
  // scale stops at 1000000; neither of these is logged.
  for (Case c : {Case{1080, 1080, 2.625f, 411, false}, Case{0, 1080, 2.625f, 411, false},
                 Case{-1, 1440, 3.5f, 411, false}, Case{nan, 720, 2, 360, false},
                 Case{1079.9f, 1080, 1, 1079, false}, Case{1080, 1080, 0, 1080, true},
                 Case{1080, 1080, -2, 1080, true}, Case{1080, 1080, nan, 1080, true},
                 Case{1080, 1080, inf, 1080, true}, Case{0, nan, 2, 0, false},
                 Case{1080, 1080, 1e-30f, 1000000, false}}) {
    SCOPED_TRACE(testing::Message() << c.safe << " / " << c.screen << " at " << c.scale);
    // A new capture for each case, so a warning from one bad scale can't count for the next case.
    platform::LogCapture logs;
    EXPECT_EQ(screens::bannerWidth(c.safe, c.screen, c.scale), c.width);
    EXPECT_EQ(logs.contains("is not a positive number"), c.warned);
  }
}

TEST_F(Ads, EachBannerAsksForTheAdaptiveSizeAtTheWidthItLogs) {
  struct Case {
    const char* what;
    platform::Vec2 screen;
    std::optional<platform::Rect> safe;
    float scale;
    int width;
  };
  // The third case is the one where the safe area decides: 960 / 2 is 480, while the full screen
  // would give 540.
  for (const Case& c :
       {Case{"a 2.625 phone", {1080, 1920}, std::nullopt, 2.625f, 411},
        Case{
            "safe area reported as 0 wide", {1440, 2560}, platform::Rect{0, 0, 0, 2400}, 3.5f, 411},
        Case{"a narrower safe area", {1080, 1920}, platform::Rect{60, 0, 960, 1920}, 2, 480},
        Case{"no device scale", {1080, 1920}, std::nullopt, 0, 1080}}) {
    SCOPED_TRACE(c.what);
    fresh();
    // Screen, safe area and scale must be in place before the loads, because the banners are
    // requested while their scenes load.
    host().device().setScreenSize(c.screen);
    host().device().setSafeArea(c.safe);
    ads().setDeviceScale(c.scale);
    platform::LogCapture logs;
    load("game");
    load("no02title");
    const auto banners = ads().banners();
    ASSERT_EQ(banners.size(), 2u);
    // The expected height is 15 percent of the width in whole numbers, held to 50..90: 411 gives
    // 61, 480 gives 72, and 1080 gives 162, which becomes 90.
    const platform::AdSize size{c.width, std::clamp(c.width * 15 / 100, 50, 90)};
    EXPECT_EQ(banners[0]->size(), size);
    EXPECT_EQ(banners[0]->position(), platform::BannerPosition::Bottom);
    EXPECT_EQ(banners[0]->unit(), setting(screens::kBottomBannerUnitKey));
    EXPECT_EQ(banners[1]->size(), size);
    EXPECT_EQ(banners[1]->position(), platform::BannerPosition::Top);
    EXPECT_EQ(banners[1]->unit(), setting(screens::kTopBannerUnitKey));
    // Lines are compared whole and counted, so each of the two banners must log its width exactly
    // once.
    int lines = 0;
    for (const platform::LogLine& line : logs.lines())
      lines += line.text == "requesting width: " + std::to_string(c.width);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(logs.contains("is not a positive number"), c.scale == 0);
  }
}

TEST_F(Ads, HideDestroysTheBannerShowAfterwardsAsksTheDestroyedOneAndNoneOutlivesItsScene) {
  struct Case {
    const char* scene;
    const char* type;
    const char* prefix;
  };
  for (Case c :
       {Case{"game", "BottomBanner", "Footer"}, Case{"no05title", "TopBanner", "Header"}}) {
    SCOPED_TRACE(c.scene);
    fresh();
    load(c.scene);
    // The operations are named after the edge, so the prefix picks FooterShow and FooterHide for
    // the bottom banner, HeaderShow and HeaderHide for the top one.
    call(c.type, std::string(c.prefix) + "Show");
    call(c.type, std::string(c.prefix) + "Hide");
    call(c.type, std::string(c.prefix) + "Show");
    ASSERT_EQ(ads().banners().size(), 1u) << "no new banner after a hide";
    EXPECT_EQ(ads().banners()[0]->calls(),
              (std::vector<std::string>{"load", "show", "hide", "destroy", "show"}));
    // The headless service keeps listing banners of scenes that are gone, which is why the second
    // load makes two and the first one's calls can still be read.
    load(c.scene);
    host().frames(1);
    ASSERT_EQ(ads().banners().size(), 2u) << "the scene's next load asks anew";
    // Had the end of the scene destroyed the banner a second time, the last call would be
    // "destroy" and not "show".
    EXPECT_EQ(ads().banners()[0]->calls().back(), "show") << "destroyed once, by the hide";
    EXPECT_FALSE(ads().banners()[1]->destroyed());
    // The second banner was never hidden, so its destruction can only come from its scene's end.
    load("gdpr");
    host().frames(1);
    EXPECT_TRUE(ads().banners()[1]->destroyed()) << "gone with its scene";
  }
}

// Room 12's ending hides its banner on the way out only once room 12's escape condition
// holds; every other ending hides it either way.
TEST_F(Ads, TheRoom12HideWaitsForRoom12sEscapeCondition) {
  struct Case {
    const char* scene;
    const char* button;
    bool escapeCondition;
    bool hidden;
  };
  for (Case c : {Case{"no12ending1", "Ending/Title", false, false},
                 Case{"no12ending1", "Ending/GameSelect", false, false},
                 Case{"no12ending1", "Ending/Title", true, true},
                 Case{"no12ending1", "Ending/GameSelect", true, true},
                 Case{"no02ending1", "Ending/Title", false, true},
                 Case{"allending", "AllClear/GameSelect", false, true}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button + (c.escapeCondition ? " set" : " clear"));
    fresh();
    load(c.scene);
    // The flag changes after the scene has loaded and before the tap, so the condition has to be
    // read when the button is pressed, not when the banner is created.
    core::setRoomFlag(12, kRoom12EscapeFlag, c.escapeCondition);
    tap(c.button);
    ASSERT_EQ(ads().banners().size(), 1u);
    const std::vector<std::string> hidden{"load", "hide", "destroy"}, kept{"load"};
    EXPECT_EQ(ads().banners()[0]->calls(), c.hidden ? hidden : kept);
  }
  // The same rule on room 12's title, called directly. The first call must leave the banner
  // untouched and usable, since the second one, with the flag set, hides that same banner.
  fresh();
  load("no12title");
  call("TopBanner", "HeaderHideNo12");
  EXPECT_EQ(ads().banners()[0]->calls(), std::vector<std::string>{"load"});
  core::setRoomFlag(12, kRoom12EscapeFlag, true);
  call("TopBanner", "HeaderHideNo12");
  EXPECT_EQ(ads().banners()[0]->calls(), (std::vector<std::string>{"load", "hide", "destroy"}));
}

// Every button of every scene with a banner lies clear of the band the banner takes at its
// edge, on phones of every common density (the desktop draws a canvas unit as a pixel of a
// 2.625 phone, among them). Windows parked beside the canvas move sideways only, so the
// buttons' heights are what counts, shown or not.
TEST_F(Ads, NoBannerCoversAButton) {
  const engine::SceneSource scenes(engine::defaultContentDirs());
  int checked = 0;
  for (const std::string& name : scenes.names()) {
    const std::string text = scenes.read(name).value_or("");
    // A text search is enough to pick the scenes: it looks for a quoted name ending in Banner,
    // which BottomBanner and TopBanner both do. A scene that can't be read counts as empty and is
    // skipped.
    if (text.find("Banner\"") == std::string::npos) continue;
    for (float scale : {2.0f, 2.625f, 3.0f, 3.5f, 4.0f}) {
      SCOPED_TRACE(name + " at " + std::to_string(scale));
      fresh();
      ads().setDeviceScale(scale);
      load(name);
      const auto banners = ads().banners();
      ASSERT_FALSE(banners.empty());
      // The canvas is 1080 units wide and runs from -960 to 960 in height, whatever the screen's
      // pixels.
      const float unitsPerPixel = 1080 / host().device().screenSize().x;
      struct Band {
        float low, high;
      };
      std::vector<Band> bands;
      for (const auto& b : banners) {
        // The banner's height times the density is pixels, then canvas units. On a 1080 pixel wide
        // screen at 2.625, a height of 61 covers about 160 units, so a bottom banner takes -960 to
        // about -800.
        float h = static_cast<float>(b->size().height) * scale * unitsPerPixel;
        bands.push_back(b->position() == platform::BannerPosition::Top ? Band{960 - h, 960}
                                                                       : Band{-960, -960 + h});
      }
      // Walks the object tree with an explicit stack. Each entry carries its parent's summed
      // height, because localPosition() is relative to the parent.
      std::vector<std::pair<Obj, float>> stack;
      for (platform::ObjectId root : host().engine().roots()) stack.emplace_back(Obj(root), 0.0f);
      while (!stack.empty()) {
        auto [o, parentY] = stack.back();
        stack.pop_back();
        const float y = parentY + o.localPosition().y;
        if (o.record().button) {
          // The check below takes half the button's height above and below its centre, which is
          // only its true extent while it isn't turned.
          EXPECT_EQ(o.rotation(), 0) << o.path();
          // Clear means the top edge is at or under the band's low end, or the bottom edge at or
          // over its high end. Touching edges pass.
          for (const Band& band : bands)
            EXPECT_TRUE(y + o.size().y / 2 <= band.low || y - o.size().y / 2 >= band.high)
                << o.path() << " reaches into the banner at " << band.low << ".." << band.high;
          ++checked;
        }
        for (Obj child : o.children()) stack.emplace_back(child, y);
      }
    }
  }
  // Guards against an empty pass, for instance when no scene file is found. A button counts once
  // for each of the five scales.
  EXPECT_GT(checked, 100);
}

// ---- the consent kept

TEST_F(Ads, EveryRequestIsNonPersonalisedExactlyWhileTheFlagIsSetAtItsMoment) {
  for (bool npa : {false, true}) {
    SCOPED_TRACE(npa ? "flag set" : "flag clear");
    fresh();
    // The splash scene asks for no ads, so the flag is settled before the first request is made.
    load("splash");
    core::setGlobalFlag(core::NonPersonalisedAdsFlag, npa);
    load("game");
    load("no02title");
    load("no02ending1");
    std::map<Kind, int> kinds;
    for (const auto& r : ads().requests()) {
      ++kinds[r.kind];
      // Starting the service up carries no ad request, so there are no extras to compare.
      if (r.kind != Kind::Init) {
        EXPECT_EQ(r.request, npa ? kNonPersonalised : kPlain) << r.unit;
      }
    }
    // Comparing the whole map also catches a kind that is missing or asked for once too often. The
    // single Init shows that later scenes don't start the service again.
    EXPECT_EQ(kinds,
              (std::map<Kind, int>{
                  {Kind::Init, 1}, {Kind::Banner, 3}, {Kind::Interstitial, 3}, {Kind::Video, 1}}));
    // Held in a local because begin() and end() must come from the same vector.
    const auto video = ads().requests();
    EXPECT_TRUE(std::any_of(video.begin(), video.end(), [&](const HeadlessAds::Request& r) {
      return r.kind == Kind::Video && r.unit == setting(screens::kVideoGameIdKey);
    }));
    EXPECT_FALSE(ads().videoTestMode());

    // The flag is read when a request is made: a change reaches the next one.
    load("game");
    // The flag flips after the scene has made its requests. The return from the background finds
    // no loaded interstitial and asks for a new one, which must carry the new value.
    core::setGlobalFlag(core::NonPersonalisedAdsFlag, !npa);
    background();
    EXPECT_EQ(ads().requests().back().kind, Kind::Interstitial);
    EXPECT_EQ(ads().requests().back().request, npa ? kPlain : kNonPersonalised);
  }
}

// From a fresh start through the consent scene, tapped as a player: nothing reaches the ad
// service until the consent step is on disk.
TEST_F(Ads, NoAdIsRequestedBeforeTheConsentIsStored) {
  struct Case {
    const char* what;
    const char* country;
    std::vector<std::string> taps;
    bool ads;
    platform::AdRequest request;
  };
  const std::vector<Case> cases = {
      {"not a listed country", " Japan", {"Consent/Select"}, true, kPlain},
      {"listed, agreed",
       " Germany",
       {"Consent/Select", "Consent/GDAD/Yes"},
       true,
       kNonPersonalised},
      {"listed, disagreed and quit",
       " France",
       {"Consent/Select", "Consent/GDAD/No", "Consent/APPEND/Yes"},
       false,
       kPlain},
      {"listed, left on the consent panel", " Italy", {"Consent/Select"}, false, kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    int early = 0;
    // Set before the first scene loads, so no request can slip by. At every request the settings
    // file is read back from disk, so a consent that is only in memory still counts as too early.
    ads().onRequest([&](const HeadlessAds::Request&) {
      early += engine::SettingsFile(settingsPath()).load().values["gd000"] != 1;
    });
    load("splash");
    host().wait(4.1);
    ASSERT_EQ(host().engine().activeScene(), "gdpr");
    // The country is written straight into the label the consent step reads, leading space
    // included.
    Obj::find("Consent/KUNI").text().text = c.country;
    for (const std::string& t : c.taps) tap(t);
    host().wait(3.5);
    EXPECT_EQ(early, 0);
    const auto made = ads().requests();
    // A zero in early proves little if nothing was requested, so this also checks that ads do
    // follow where the player went on, and that none follow where they quit or stopped.
    EXPECT_EQ(!made.empty(), c.ads);
    for (const auto& r : made) {
      if (r.kind != Kind::Init) {
        EXPECT_EQ(r.request, c.request) << r.unit;
      }
    }
  }
}

// ---- interstitials on the virtual clock

TEST_F(Ads, TheOpeningInterstitialCoversThenShowsHalfASecondLaterOnlyWhenLoaded) {
  for (const char* button : {"Title/NewGame", "Title/Continue"}) {
    for (int state : {0, 1, 2}) {  // never loaded, loaded, failed
      SCOPED_TRACE(std::string(button) + " " + std::to_string(state));
      fresh();
      load("no03title");
      auto ad = latest(screens::kOpeningInterstitialUnitKey);
      ASSERT_TRUE(ad);
      // State 2 loads first and then fails, so a failure has to end the loaded state and not
      // merely leave it unset.
      if (state >= 1) ad->finishLoading();
      if (state == 2) ad->failLoading();
      tap(button);
      EXPECT_EQ(shown("Ads/KURO"), state == 1) << "the cover comes at once";
      // 0.45 s and then 0.55 s after the tap: the two waits close in on the half second from both
      // sides.
      host().wait(0.45);
      EXPECT_EQ(ad->shows(), 0);
      host().wait(0.1);
      EXPECT_EQ(ad->shows(), state == 1 ? 1 : 0);
      EXPECT_EQ(shown("Ads/KURO"), state == 1) << "and stays";
      host().wait(0.7);
      EXPECT_EQ(host().engine().activeScene(), "no03room1") << "the room comes either way";
      // Neither a show nor a failure makes the title ask for another ad.
      EXPECT_EQ(requests(Kind::Interstitial, screens::kOpeningInterstitialUnitKey), 1);
    }
  }
}

TEST_F(Ads, TheEndingsWayBackFadesQuicklyAroundALoadedInterstitialAndSlowlyWithout) {
  struct Case {
    const char* scene;
    const char* button;
  };
  for (Case c : {Case{"no07ending1", "Ending/GameSelect"}, Case{"allending", "AllClear/GameSelect"},
                 Case{"ending2", "Ending/GameSelect"}}) {
    for (bool loaded : {true, false}) {
      SCOPED_TRACE(std::string(c.scene) + (loaded ? " loaded" : " not loaded"));
      fresh();
      load(c.scene);
      auto ad = latest(screens::kEndingInterstitialUnitKey);
      ASSERT_TRUE(ad);
      if (loaded) ad->finishLoading();
      tap(c.button);
      // The interval is fixed at the tap by whether the ad is loaded at that moment.
      EXPECT_FLOAT_EQ(fadeInterval(), loaded ? 0.4f : 2.0f);
      // With an ad the checks fall at 0.25, 0.35 and 0.5 s: before the show, after it but inside
      // the 0.4 s fade, and after the fade. Without one the last check is at 2.1 s, just past the
      // 2 s fade.
      host().wait(0.25);
      EXPECT_EQ(ad->shows(), 0);
      host().wait(0.1);
      EXPECT_EQ(ad->shows(), loaded ? 1 : 0) << "shown inside the fade, before game select";
      EXPECT_EQ(host().engine().activeScene(), c.scene);
      host().wait(loaded ? 0.15 : 1.75);
      EXPECT_EQ(host().engine().activeScene(), "game");
      EXPECT_EQ(ad->shows(), loaded ? 1 : 0);
    }
  }
}

// ---- the resume interstitial

TEST_F(Ads, AReturnFromTheBackgroundShowsTheResumeAdBehindItsCoverUntilItClosesOnAnotherThread) {
  load("game");
  // Set between two loads of the same scene, so the cleared flag below must be the work of the
  // second load.
  core::setGlobalFlag(core::VideoAdFlag, true);
  load("game");
  EXPECT_FALSE(videoAdFlag()) << "cleared at creation";
  EXPECT_FALSE(shown("Ads/Load1"));
  auto first = latest(screens::kResumeInterstitialUnitKey);

  background();  // nothing loaded yet: ask anew
  EXPECT_FALSE(shown("Ads/Load1"));
  EXPECT_TRUE(first->destroyed());
  auto ad = latest(screens::kResumeInterstitialUnitKey);
  ASSERT_NE(ad, first);

  ad->finishLoading();
  background();
  EXPECT_TRUE(shown("Ads/Load1")) << "the cover comes at once";
  // The ad must not come together with its cover: three frames later it is still waiting, and 0.1
  // s after that it has been shown.
  host().frames(3);
  EXPECT_EQ(ad->shows(), 0);
  host().wait(0.1);
  EXPECT_EQ(ad->shows(), 1);
  EXPECT_TRUE(shown("Ads/Load1"));
  const int before = requests(Kind::Interstitial, screens::kResumeInterstitialUnitKey);

  core::setGlobalFlag(core::VideoAdFlag, true);  // the closed event clears it
  // The join makes the order certain: the event has been delivered by the time of the checks, and
  // only the frame that handles it is still to come.
  std::thread([ad] { ad->close(); }).join();
  EXPECT_TRUE(shown("Ads/Load1")) << "handled on the frame loop, not on the ad's thread";
  EXPECT_TRUE(videoAdFlag());
  host().frames(1);
  EXPECT_FALSE(shown("Ads/Load1"));
  EXPECT_FALSE(videoAdFlag());
  EXPECT_EQ(requests(Kind::Interstitial, screens::kResumeInterstitialUnitKey), before + 1);
  EXPECT_TRUE(ad->destroyed());
}

TEST_F(Ads, AfterAVideoTheNextReturnSkipsOneInterstitialAndTheOneAfterShowsAgain) {
  load("game");
  host().wait(3.1);  // the foot's cover lifts
  auto skipped = latest(screens::kResumeInterstitialUnitKey);
  skipped->finishLoading();

  tap("Home/Video");  // no video ready: nothing, the flag as it was
  EXPECT_FALSE(videoAdFlag());
  // The other half of "as it was": a tap without a ready video must not clear a flag that is
  // already set. It is put back afterwards so that the next tap starts from clear.
  core::setGlobalFlag(core::VideoAdFlag, true);
  tap("Home/Video");
  EXPECT_TRUE(videoAdFlag());
  core::setGlobalFlag(core::VideoAdFlag, false);
  EXPECT_EQ(ads().videoShows(), 0);

  ads().setVideoReady(true);
  tap("Home/Video");
  EXPECT_EQ(ads().videoShows(), 1);
  EXPECT_TRUE(videoAdFlag());

  background();
  EXPECT_FALSE(shown("Ads/Load1"));
  EXPECT_FALSE(videoAdFlag());
  // Longer than the delay between cover and show, so a show that was merely late would be caught
  // here.
  host().wait(0.2);
  EXPECT_EQ(skipped->shows(), 0);
  EXPECT_TRUE(skipped->destroyed()) << "the loaded ad goes unshown";

  auto next = latest(screens::kResumeInterstitialUnitKey);
  ASSERT_NE(next, skipped);
  next->finishLoading();
  background();
  EXPECT_TRUE(shown("Ads/Load1"));
  host().wait(0.15);
  EXPECT_EQ(next->shows(), 1);
}

TEST_F(Ads, TheResumeCoverNeverStaysUp) {
  // A show that fails: the cover goes at once and a new ad is asked for.
  load("game");
  // This ad loads normally and only its show fails, so the return does take the path with the
  // cover.
  auto refused = latest(screens::kResumeInterstitialUnitKey);
  refused->finishLoading();
  refused->refuseShows();
  background();
  host().wait(0.15);
  EXPECT_FALSE(shown("Ads/Load1"));
  EXPECT_NE(latest(screens::kResumeInterstitialUnitKey), refused);

  // A show without a closed event: the cover goes after a few seconds.
  auto silent = latest(screens::kResumeInterstitialUnitKey);
  silent->finishLoading();
  background();
  host().wait(0.15);
  ASSERT_EQ(silent->shows(), 1);
  // Counted from the return this ends 0.05 s before kResumeCoverSeconds, so the cover must still
  // be up. The 0.3 s that follow carry it past the limit.
  host().wait(screens::kResumeCoverSeconds - 0.2);
  EXPECT_TRUE(shown("Ads/Load1"));
  EXPECT_EQ(latest(screens::kResumeInterstitialUnitKey), silent);
  platform::LogCapture logs;
  host().wait(0.3);
  EXPECT_FALSE(shown("Ads/Load1"));
  EXPECT_TRUE(logs.contains("no closed event"));
  auto after = latest(screens::kResumeInterstitialUnitKey);
  EXPECT_NE(after, silent);

  // Its event, come late, is for an ad that is no longer the component's.
  after->finishLoading();
  background();
  host().wait(0.15);
  ASSERT_EQ(after->shows(), 1);
  // The cover now up belongs to another ad. If a closed event weren't matched to its own ad, this
  // one would lift that cover and replace an ad still on show.
  silent->close();
  host().frames(2);
  EXPECT_TRUE(shown("Ads/Load1")) << "the later cover waits for its own ad";
  EXPECT_EQ(latest(screens::kResumeInterstitialUnitKey), after);
}

TEST_F(Ads, AnEventAfterItsSceneHasGoneTouchesNothing) {
  load("game");
  auto old = latest(screens::kResumeInterstitialUnitKey);
  old->finishLoading();
  background();
  host().wait(0.15);
  ASSERT_EQ(old->shows(), 1);

  load("game");  // the same scene again: new objects, perhaps in the old ones' slots
  host().frames(1);
  auto current = latest(screens::kResumeInterstitialUnitKey);
  ASSERT_NE(current, old);
  current->finishLoading();
  background();
  host().wait(0.15);
  ASSERT_TRUE(shown("Ads/Load1"));
  // Taken after the new scene has made all its requests, so any increase would come from the old
  // ad's event.
  const auto made = ads().requests().size();

  std::thread([old] { old->close(); }).join();
  host().frames(2);
  EXPECT_TRUE(shown("Ads/Load1")) << "the later scene's cover is not the old one's";
  EXPECT_EQ(ads().requests().size(), made) << "and nothing is asked for";

  // Shows that this cover can be lifted by its own ad, so the check above did not pass just
  // because closing had stopped working.
  current->close();
  host().frames(1);
  EXPECT_FALSE(shown("Ads/Load1"));

  // The start-up's status for a scene that has gone is written all the same: it is only log lines.
  load("no02title");
  platform::LogCapture logs;
  std::thread([this] {
    ads().finishInitialization({{"house", platform::AdapterState::Ready}});
  }).join();
  EXPECT_TRUE(logs.contains("Adapter: house is initialized."));
}

TEST_F(Ads, EachAdaptersReadinessIsLoggedInTheServicesOrderFromItsThread) {
  load("game");
  platform::LogCapture logs;
  std::thread([this] {
    // The names are out of alphabetical order on purpose of the check: sorted output would fail.
    // An adapter in state Other gets no line, so three adapters give two.
    ads().finishInitialization({{"second-network", platform::AdapterState::Ready},
                                {"first-network", platform::AdapterState::NotReady},
                                {"other-network", platform::AdapterState::Other}});
  }).join();
  // No frame runs between the join and this, so the lines are written during the callback itself.
  // rfind with position 0 only matches at the start of the text.
  std::vector<std::string> said;
  for (const platform::LogLine& line : logs.lines())
    if (line.text.rfind("Adapter", 0) == 0) said.push_back(line.text);
  EXPECT_EQ(said, (std::vector<std::string>{"Adapter: second-network is initialized.",
                                            "Adapter: first-network not ready."}));
}

// Loads and closes arriving on another thread while frames run and the app comes and goes:
// what the thread sanitizer build watches.
TEST_F(Ads, EventsFromAnotherThreadWhileTheGameRuns) {
  load("game");
  std::atomic<bool> done{false};
  std::thread events([&] {
    for (int i = 0; i < 200; ++i) {
      for (const auto& ad : ads().interstitials()) {
        ad->finishLoading();
        ad->close();
      }
      ads().finishInitialization({{"house", platform::AdapterState::Ready}});
      std::this_thread::yield();
    }
    done = true;
  });
  platform::LogCapture logs;
  // Ends when the other thread is done, or after 2000 frames if it is slow; the join then waits
  // for the rest.
  for (int frame = 0; frame < 2000 && !done; ++frame) {
    if (frame % 7 == 0) background();
    host().frames(1);
  }
  events.join();
  // The last show may come after the thread's last close, with nobody left to close it. Waiting
  // past the cover's own limit lets it lift in that case too.
  host().wait(screens::kResumeCoverSeconds + 0.5);
  // The message is only evaluated on a failure, when errors() has a first entry to print.
  EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
  EXPECT_FALSE(shown("Ads/Load1"));
}

// ---- the desktop's ad service, on its own thread

class DesktopAdService : public ::testing::Test {
 protected:
  // Built at first use with short times: loads take 0.02 s and a video card lasts 5 s of
  // advance(), not of real time.
  frontend::DesktopAds& service() {
    if (!service_) {
      frontend::DesktopAds::Options o;
      o.loadSeconds = kLoad;
      o.videoSeconds = 5;
      o.online = [this] { return online_; };
      service_ = std::make_unique<frontend::DesktopAds>(o);
    }
    return *service_;
  }
  // Polls until the condition holds, at most a second.
  template <class Fn>
  static bool eventually(Fn fn) {
    for (int i = 0; i < 200; ++i) {
      if (fn()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last try, for a condition that came true during the final sleep.
    return fn();
  }
  static constexpr double kLoad = 0.02;
  bool online_ = true;
  // Declared after online_, so it is destroyed first: its online option reads online_ through the
  // fixture.
  std::unique_ptr<frontend::DesktopAds> service_;
};

TEST_F(DesktopAdService, AdsArriveAfterTheirDelayAndNothingArrivesOffline) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    online_ = online;
    service_.reset();
    auto ad = service().createInterstitial("unit");
    auto banner = service().createBanner("unit", {411, 61}, platform::BannerPosition::Bottom);
    ad->load({});
    banner->load({});
    service().initializeVideo("game", false, {});
    // -1 means no answer yet, 0 an answer without a ready adapter, 1 a single ready one.
    std::atomic<int> ready{-1};
    service().initialize([&](const platform::InitStatus& s) {
      ready = s.size() == 1 && s[0].state == platform::AdapterState::Ready;
    });
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(service().strips().empty());
    if (online) {
      EXPECT_TRUE(eventually([&] { return ad->isLoaded(); }));
      EXPECT_TRUE(eventually([&] { return !service().strips().empty(); }));
      EXPECT_TRUE(eventually([&] { return service().videoReady(kVideo); }));
    } else {
      // There is no event to poll for when nothing is to arrive, so this waits ten times the load
      // delay.
      std::this_thread::sleep_for(std::chrono::duration<double>(kLoad * 10));
      EXPECT_FALSE(ad->isLoaded());
      EXPECT_TRUE(service().strips().empty());
      EXPECT_FALSE(service().videoReady(kVideo));
    }
    // The start-up answers offline as well, only without a ready adapter, so a caller is not left
    // waiting.
    EXPECT_TRUE(eventually([&] { return ready >= 0; }));
    EXPECT_EQ(ready, online ? 1 : 0);
  }
}

TEST_F(DesktopAdService, ABannerShowsOnceLoadedUntilHiddenOrDestroyed) {
  auto top = service().createBanner("a", {411, 61}, platform::BannerPosition::Top);
  auto bottom = service().createBanner("b", {300, 50}, platform::BannerPosition::Bottom);
  top->load({});
  // Destroyed before it is loaded. Had the load still worked, there would be two strips, or the
  // wrong one.
  bottom->destroy();
  bottom->load({});  // a destroyed banner loads nothing
  ASSERT_TRUE(eventually([&] { return service().strips().size() == 1; }));
  EXPECT_EQ(service().strips()[0].position, platform::BannerPosition::Top);
  EXPECT_EQ(service().strips()[0].size, (platform::AdSize{411, 61}));
  // Hiding keeps the loaded banner, so show() brings it back without a load. After destroy() the
  // same call does nothing.
  top->hide();
  EXPECT_TRUE(service().strips().empty());
  top->show();
  EXPECT_EQ(service().strips().size(), 1u);
  top->destroy();
  top->show();
  EXPECT_TRUE(service().strips().empty());
}

TEST_F(DesktopAdService, ClosingTheCardSendsTheClosedEventFromTheServicesThread) {
  auto ad = service().createInterstitial("unit");
  auto other = service().createInterstitial("unit");
  std::atomic<int> closed{0};
  std::thread::id closedOn;
  // Guards closedOn, which the service's thread writes and this one reads; a thread id is not
  // atomic. The counter goes up under the same lock.
  std::mutex m;
  ad->onClosed([&] {
    std::lock_guard lock(m);
    closedOn = std::this_thread::get_id();
    ++closed;
  });
  EXPECT_FALSE(ad->show()) << "nothing loaded yet";
  ad->load({});
  other->load({});
  ASSERT_TRUE(eventually([&] { return ad->isLoaded() && other->isLoaded(); }));
  ASSERT_TRUE(ad->show());
  EXPECT_FALSE(ad->isLoaded()) << "showing ends the loaded state";
  EXPECT_EQ(service().card(), frontend::DesktopAds::Card::Interstitial);
  // Refused although it is loaded, because the first ad's card is still up.
  EXPECT_FALSE(other->show()) << "one card at a time";
  service().closeCard();
  EXPECT_EQ(service().card(), frontend::DesktopAds::Card::None);
  ASSERT_TRUE(eventually([&] { return closed == 1; }));
  std::lock_guard lock(m);
  EXPECT_NE(closedOn, std::this_thread::get_id());
}

TEST_F(DesktopAdService, ADestroyedAdsCardStaysUntilClosedWithoutAnEvent) {
  auto ad = service().createInterstitial("unit");
  std::atomic<int> closed{0};
  ad->onClosed([&] { ++closed; });
  ad->load({});
  ASSERT_TRUE(eventually([&] { return ad->isLoaded(); }));
  ASSERT_TRUE(ad->show());
  ad->destroy();
  EXPECT_EQ(service().card(), frontend::DesktopAds::Card::Interstitial);
  service().closeCard();
  // Five load delays, 0.1 s, in which an event sent by mistake would have arrived.
  std::this_thread::sleep_for(std::chrono::duration<double>(kLoad * 5));
  EXPECT_EQ(closed, 0);
}

TEST_F(DesktopAdService, TheVideoCardCountsDownAndTheNextVideoLoadsAfterIt) {
  service().initializeVideo("game", false, {});
  ASSERT_TRUE(eventually([&] { return service().videoReady(kVideo); }));
  service().showVideo(kVideo);
  EXPECT_EQ(service().card(), frontend::DesktopAds::Card::Video);
  EXPECT_FALSE(service().videoReady(kVideo));
  // The countdown moves only by advance(): 5 - 2 leaves 3, and the next 3 bring it to 0, where the
  // card closes without closeCard().
  service().advance(2);
  EXPECT_DOUBLE_EQ(service().videoSecondsLeft(), 3);
  service().advance(3);
  EXPECT_EQ(service().card(), frontend::DesktopAds::Card::None);
  EXPECT_TRUE(eventually([&] { return service().videoReady(kVideo); }));
}

// The game on the desktop's service: the resume cycle with the service's real thread, the
// frame loop on this one.
TEST_F(DesktopAdService, TheResumeCycleRunsAcrossTheServicesThread) {
  game::registerAllTypes();
  engine::HeadlessAudio audio;
  engine::HeadlessDevice device;
  // The assembly only gets pointers. The audio and device are declared before it and the service
  // belongs to the fixture, so all of them outlive it.
  engine::Assembly assembly({}, {&audio, &device, nullptr, &service()});
  engine::Engine& e = assembly.engine();
  ASSERT_TRUE(e.loadScene("game"));
  auto* resume = Obj::find("Ads").get<screens::ResumeInterstitial>();
  ASSERT_NE(resume, nullptr);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      e.step(1.0 / 60);
      e.frameDrawn();
    }
  };
  // No frames run during this wait, so loaded() turns true from the service's thread alone.
  ASSERT_TRUE(eventually([&] { return resume->loaded(); }));
  e.setPaused(true);
  e.setPaused(false);
  EXPECT_TRUE(Obj::find("Ads/Load1").activeSelf());
  // Eight frames of 1/60 s are about 0.13 s, enough to pass the delay between cover and show.
  frames(8);
  ASSERT_EQ(service().card(), frontend::DesktopAds::Card::Interstitial);
  service().closeCard();
  // The closed event arrives on the service's thread but is handled in a frame, so each try has to
  // run one; polling alone would never see the cover go.
  EXPECT_TRUE(eventually([&] {
    frames(1);
    return !Obj::find("Ads/Load1").activeSelf();
  }));
  EXPECT_FALSE(resume->loaded()) << "a new ad is on its way";
  EXPECT_TRUE(eventually([&] { return resume->loaded(); }));
}

}  // namespace
