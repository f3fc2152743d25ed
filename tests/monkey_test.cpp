// A monkey over every scene the game has, and the tests' own. Each scene of the list starts a
// run on a new data folder; the run then plays for thousands of random steps in whatever scene is
// current (a title leads to its room, an ending back to game select). A step presses a button
// a player could press now, runs frames, waits (now and then long enough for timed calls,
// fades and scene changes), sends the app to the background and back, presses the back key,
// takes the network away or brings it back, drags a slider, or makes an ad load, fail or
// close, or closes the app. A quit or a close ends that game: the app starts again on the same
// data folder, as a player starts it.
// Throughout: no engine error but those a scene's own rules make, the inventory bar's
// invariants in every room, only the game's keys in the settings, nothing lost from the save,
// and the file on disk loading back as what the game holds. Nothing to press, or the screen
// faded, for a minute of game time is a hang, but on a scene that is a dead end by design.
//
// ESCAPE_MONKEY_STEPS (steps per scene) and ESCAPE_MONKEY_SEED choose another run. A failure
// names the scene, the seed and the step; in the same build the same seed presses the same
// buttons again.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>

#include <sys/resource.h>

#include "engine/settings_store.h"
#include "environment.h"
#include "room_support.h"
#include "rooms/data/room.h"
#include "screens/common.h"

using namespace testing_support;
using platform::Obj;

namespace {

constexpr std::uint64_t kDefaultSeed = 1;
constexpr int kDefaultSteps = ESCAPE_MONKEY_DEFAULT_STEPS;
constexpr double kLongestWait = 12;  // past every fade, cover and timed call the screens have
constexpr double kFrameTimes[] = {engine::HeadlessHost::kFrame, engine::HeadlessHost::kFrame, 1.0 / 30, 0.1};
constexpr double kHangSeconds = 60;  // of game time with nothing to press, or the screen faded
constexpr std::size_t kMostPendingCalls = 200;
constexpr std::size_t kMostRoots = 40;  // the game's scenes have at most 14
constexpr int kCheckSaveEvery = 25;  // steps
constexpr std::size_t kStepsShownOnFailure = 25;

// The engine errors a scene's rules make: each in the scenes named (a regular expression over
// the scene current before or after the step), the error line matching, and for those about
// saves only while the monkey has the disk refuse them.
struct AllowedError {
  const char* scenes;
  const char* error;
  bool whileTheDiskRefuses;
  const char* why;
};
const std::vector<AllowedError> kAllowedErrors = {
    {".*", "could not save settings file .*settings\\.txt: write .*: File too large \\(will retry\\)", true,
     "the disk refuses the save: said once per run of failures, and the game retries every frame"},
    {"no[0-9]{2}room1", "MovesWindowNo[0-9]+\\.Save: room [0-9]+ could not be written to disk; the save is not confirmed",
     true, "the menu's Save while the disk refuses: no saved mark is shown for it"},
    {"no[0-9]{2}title", "SceneFader\\.FadeToScene: no scene named \"no[0-9]{2}room1\"", false,
     "a title whose room's scene is not built yet stays where it is, its buttons working"},
};

// Scenes where nothing leads on, so that nothing to press is no hang.
const std::map<std::string, const char*> kDeadEnds = {
    {"fixture-b", "the replay runner's second fixture, the last of its script: it has no button"},
};

// Whether every key is one of the game's: a global flag's below the global store's size, or
// one of a room's 256; its value 0 or 1.
std::string foreignKey(const std::map<std::string, std::int32_t>& values, int globalFlags) {
  static std::map<int, std::set<std::string>> known;
  std::set<std::string>& keys = known[globalFlags];
  if (keys.empty()) {
    for (int i = 0; i < globalFlags; ++i) keys.insert(core::globalSaveKey(i));
    for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
      for (int i = 0; i < core::kRoomFlags; ++i) keys.insert(core::roomSaveKey(room, i));
  }
  for (const auto& [key, value] : values) {
    if (!keys.count(key)) return "the key " + key + " is none of the game's";
    if (value != 0 && value != 1) return "the key " + key + " holds " + std::to_string(value);
  }
  return "";
}

class Monkey : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    game::registerAllTypes();
    seed_ = testing_support::environmentNumber("ESCAPE_MONKEY_SEED", kDefaultSeed);
    steps_ = static_cast<int>(
        testing_support::environmentNumber("ESCAPE_MONKEY_STEPS", kDefaultSteps, std::numeric_limits<int>::max()));
    // Each scene's own stream, so that one scene's run replays alone.
    rng_.seed(seed_ ^ engine::fnv1a64(GetParam()));
    android_ = rng_() % 2;
    const std::string_view languages[] = {platform::languages::kEnglish, platform::languages::kJapanese,
                                          platform::languages::kKorean, platform::languages::kChineseTraditional};
    language_ = std::string(languages[rng_() % 4]);
    // Screens of a phone's shape, a taller phone's and a tablet's (bars above and below, or at
    // the sides); small, as a screenshot's cost grows with its pixels.
    const platform::Vec2 screens[] = {{360, 640}, {540, 960}, {360, 780}, {480, 640}};
    screen_ = screens[rng_() % 4];
  }
  // The next scene's run starts with a disk that takes saves.
  void TearDown() override {
    if (diskRefuses_) refuseSaves(false);
  }

  // How to play this run again, for every failure and for a crash (printed before the run).
  std::string replayLine() const {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return "ESCAPE_MONKEY_SEED=" + std::to_string(seed_) + " ESCAPE_MONKEY_STEPS=" + std::to_string(steps_) +
           " tests/monkey_tests --gtest_filter='" + test->test_suite_name() + "." + test->name() + "'";
  }
  std::string where() const {
    std::string out = "\n  run from " + GetParam() + ", at step " + std::to_string(step_) + " of " +
                      std::to_string(steps_) + " in " + scene() + "; seed " + std::to_string(seed_) +
                      "\n  again: " + replayLine() + "\n  the last steps:";
    for (const std::string& s : history_) out += "\n    " + s;
    return out;
  }

  std::string scene() const { return host_ ? host_->engine().activeScene() : "(no game)"; }
  double gameTime() const { return before_ + (host_ ? host_->engine().time() : 0); }
  void note(std::string what) {
    history_.push_back(std::to_string(step_) + " " + scene() + ": " + std::move(what));
    if (history_.size() > kStepsShownOnFailure) history_.pop_front();
  }

  // The app starts: a host on the run's data folder, the device as the run has it.
  void launch(const std::string& first) {
    engine::HeadlessOptions o;
    o.settingsFile = settingsFile();
    o.contentDirs = testing_support::contentWithFixtures();
    host_ = std::make_unique<engine::HeadlessHost>(o);
    host_->device().setPlatformKind(android_ ? platform::PlatformKind::Android : platform::PlatformKind::Desktop);
    host_->device().setLanguage(language_);
    host_->device().setScreenSize(screen_);
    closes_.clear();
    answered_.clear();
    ASSERT_FALSE(host_->settings().setAside()) << "the save did not load back";
    ASSERT_TRUE(host_->engine().loadScene(first)) << first;
    host_->frames(1);
  }
  // The app ends, and a player starts it again. What the game held is on disk by then, unless
  // the disk refuses it.
  std::string relaunch() {
    before_ += host_->engine().time();
    screenshots_ += host_->share().saved().size();
    host_->engine().shutdown();
    std::string problem;
    if (!diskRefuses_ && (host_->settings().dirty() ||
                          engine::SettingsFile(settingsFile()).load().values != host_->settings().values()))
      problem = "the app ended with its settings not on disk";
    host_.reset();
    ++launches_;
    launch("splash");
    lastPressable_ = lastClear_ = gameTime();
    return problem;
  }
  std::filesystem::path settingsFile() const { return data_.path() / "settings.txt"; }

  // ---- the steps

  static std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
  }
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
  double between(double low, double high) { return low + (high - low) * static_cast<double>(rng_() % 1001) / 1000; }

  void step() {
    engine::HeadlessHost& h = *host_;
    if (diskRefuses_ && rng_() % 25 == 0) refuseSaves(false);
    adNetwork();
    const unsigned roll = static_cast<unsigned>(rng_() % 1000);  // per mille
    const std::vector<engine::HitArea> reach = reachableNow(h);
    std::vector<const engine::HitArea*> buttons, sliders;
    for (const engine::HitArea& a : reach) (a.slider ? sliders : buttons).push_back(&a);
    if (!buttons.empty()) lastPressable_ = gameTime();

    if (auto ad = adShowing(); ad && rng_() % 3 == 0) {
      note("the player closes ad " + ad->unit());
      ++closes_[ad.get()];
      ++adsClosed_;
      ad->close();
      h.frames(1);
    } else if (roll < 660 && !buttons.empty()) {
      const engine::HitArea& a = *buttons[pick(buttons.size())];
      note("press " + Obj(a.target).path());
      h.engine().press(a.target);
      h.frames(1);
      ++presses_;
    } else if (roll < 760) {
      const int n = 1 + static_cast<int>(pick(12));
      note("frames " + std::to_string(n));
      h.frames(n);
    } else if (roll < 890) {
      // Frames as long as a host steps them, a device that keeps up or one that stalls.
      const double s = roll < 860 ? between(0.05, 2) : between(2, kLongestWait);
      const double frame = kFrameTimes[pick(std::size(kFrameTimes))];
      note("wait " + seconds(s) + " in frames of " + seconds(frame));
      h.wait(s, frame);
    } else if (roll < 930) {
      adEvent();
      h.frames(1);
    } else if (roll < 950 && !sliders.empty()) {
      const engine::HitArea& a = *sliders[pick(sliders.size())];
      const platform::Slider& s = Obj(a.target).slider();
      const float value = s.minValue + (s.maxValue - s.minValue) * static_cast<float>(pick(101)) / 100;
      note("slide " + Obj(a.target).path() + " to " + std::to_string(value));
      h.engine().moveSlider(a.target, value);
      h.frames(1);
    } else if (roll < 970) {
      note("to the background and back");
      h.engine().setPaused(true);
      h.engine().setPaused(false);
      h.frames(1);
    } else if (roll < 980) {
      note("back key");
      h.device().pressBack();
      h.frames(1);
    } else if (roll < 990 || (roll < 995 && diskRefuses_)) {
      const platform::Reachability r[] = {platform::Reachability::NotReachable, platform::Reachability::Mobile,
                                          platform::Reachability::Local};
      const platform::Reachability now = r[pick(3)];
      note(std::string("network ") + (now == platform::Reachability::NotReachable ? "gone" : "back"));
      h.device().setReachability(now);
      h.frames(1);
    } else if (roll < 995) {
      refuseSaves(true);
      h.frames(1);
    } else {
      note("the player closes the app");
      closing_ = true;
    }
  }

  // The disk refuses every save, as a full disk or a spent quota would, while the process may
  // write no file larger than a byte; reading is untouched, so a restart still loads the save.
  void refuseSaves(bool refuse) {
    note(refuse ? "the disk refuses saves" : "the disk takes saves again");
    static const bool quiet = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;  // EFBIG, not a signal
    ASSERT_TRUE(quiet);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = refuse ? 1 : limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
    diskRefuses_ = refuse;
  }

  // The ad service's side: the recent interstitials load, fail or refuse to show; the video
  // becomes ready or not; the start-up finishes.
  void adEvent() {
    engine::HeadlessAds& ads = host_->ads();
    const auto all = ads.interstitials();
    const std::size_t recent = std::min<std::size_t>(all.size(), 4);
    const unsigned what = static_cast<unsigned>(rng_() % 20);
    if (recent && what < 13) {
      const auto& ad = all[all.size() - 1 - pick(recent)];
      if (what < 9) {
        note("ad " + ad->unit() + " loads");
        ad->finishLoading();
      } else if (what < 12) {
        note("ad " + ad->unit() + " fails");
        ad->failLoading();
      } else {
        note("ad " + ad->unit() + " refuses its shows");
        ad->refuseShows();
      }
    } else if (what < 17) {
      const bool ready = rng_() % 2;
      note(std::string("video ") + (ready ? "ready" : "not ready"));
      ads.setVideoReady(ready);
    } else {
      const bool ready = rng_() % 2;
      note(std::string("ad start-up ") + (ready ? "ready" : "not ready"));
      ads.finishInitialization({{"house", ready ? platform::AdapterState::Ready : platform::AdapterState::NotReady}});
    }
  }

  // The network answers each request a little later: mostly with an ad, now and then not.
  void adNetwork() {
    for (const auto& ad : host_->ads().interstitials()) {
      if (answered_.count(ad.get()) || rng_() % 5) continue;
      answered_.insert(ad.get());
      const bool arrives = rng_() % 5;
      note("ad " + ad->unit() + (arrives ? " arrives" : " does not arrive"));
      arrives ? ad->finishLoading() : ad->failLoading();
    }
  }

  // An interstitial on the screen and not closed yet: the player closes it, sooner or later.
  std::shared_ptr<engine::HeadlessAds::Interstitial> adShowing() {
    for (const auto& ad : host_->ads().interstitials())
      if (closes_[ad.get()] < ad->shows()) return ad;
    return nullptr;
  }

  // ---- the checks; each says what is wrong, or nothing

  std::string checkErrors(const std::string& sceneBefore) {
    for (const std::string& e : logs_.errors()) {
      auto allows = [&](const AllowedError& a) {
        const std::regex scenes(a.scenes);
        return (diskRefuses_ || !a.whileTheDiskRefuses) &&
               (std::regex_match(sceneBefore, scenes) || std::regex_match(scene(), scenes)) &&
               std::regex_match(e, std::regex(a.error));
      };
      auto allowed = std::find_if(kAllowedErrors.begin(), kAllowedErrors.end(), allows);
      if (allowed == kAllowedErrors.end()) return "an engine error: " + e;
      ++allowedErrors_[allowed->why];
    }
    logs_.clear();
    return "";
  }

  std::string checkGame() {
    engine::Engine& e = host_->engine();
    if (e.pendingCallCount() > kMostPendingCalls)
      return std::to_string(e.pendingCallCount()) + " timed calls pending";
    if (e.roots().size() > kMostRoots) return std::to_string(e.roots().size()) + " root objects: kept-alive ones pile up";
    if (host_->settings().dirty() && !diskRefuses_ && !closing_) return "a frame's settings did not reach the disk";
    for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
      if (e.activeScene() == screens::roomScene(room) && Obj::find("Inventory").alive())
        if (testing::AssertionResult bar = barKeepsItsInvariants(room); !bar) return std::string("the bar: ") + bar.message();
    if (gameTime() - lastPressable_ > kHangSeconds && !kDeadEnds.count(e.activeScene()))
      return "nothing to press for " + std::to_string(static_cast<int>(gameTime() - lastPressable_)) + " s";
    if (e.fadeAlpha() == 0) lastClear_ = gameTime();
    if (gameTime() - lastClear_ > kHangSeconds)
      return "the screen has stayed faded for " + std::to_string(static_cast<int>(gameTime() - lastClear_)) + " s";
    return "";
  }

  // The file on disk loads back, undamaged, as what the game holds; only the game's keys are
  // in it, no key it had is gone, and no room's cleared mark nor the consent is taken back.
  std::string checkSave() {
    const engine::SettingsFile::Loaded disk = engine::SettingsFile(settingsFile()).load();
    if (!disk.problem.empty() || disk.setAside) return "the save does not load back: " + disk.problem;
    if (host_ && !host_->settings().dirty() && disk.values != host_->settings().values())
      return "the save on disk is not what the game holds";
    const platform::Component* global = host_ ? host_->engine().findLive("GdManager") : nullptr;
    const int globalFlags = global ? dynamic_cast<const core::FlagStore&>(*global).size() : core::kMinGlobalFlags;
    if (std::string foreign = foreignKey(disk.values, globalFlags); !foreign.empty()) return foreign;
    for (const auto& [key, value] : saved_) {
      auto now = disk.values.find(key);
      if (now == disk.values.end()) return "the key " + key + " went from the save";
      bool kept = key == core::globalSaveKey(core::ConsentDoneFlag);
      for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
        kept = kept || key == core::globalSaveKey(core::roomClearedFlag(room));
      if (kept && value == 1 && now->second != 1) return "the save lost " + key;
    }
    saved_ = disk.values;
    return "";
  }

  TempDir data_;
  platform::LogCapture logs_;  // before the hosts: their errors are the findings
  std::unique_ptr<engine::HeadlessHost> host_;
  std::mt19937_64 rng_;
  std::uint64_t seed_ = kDefaultSeed;
  int steps_ = kDefaultSteps;
  bool android_ = false;
  bool diskRefuses_ = false;
  bool closing_ = false;  // the player closed the app: it starts again after the step
  std::string language_;
  platform::Vec2 screen_;
  int step_ = 0, presses_ = 0, launches_ = 1, adsClosed_ = 0;
  std::size_t screenshots_ = 0;
  double before_ = 0;  // game time of the games before this one
  double lastPressable_ = 0, lastClear_ = 0;  // game times something could be pressed, the fade was clear
  std::deque<std::string> history_;
  std::map<const engine::HeadlessAds::Interstitial*, int> closes_;  // closes sent per ad
  std::set<const engine::HeadlessAds::Interstitial*> answered_;     // loaded or failed
  std::map<std::string, std::int32_t> saved_;
  std::map<std::string, int> allowedErrors_;
};

TEST_P(Monkey, PlaysFromTheSceneOn) {
  std::printf("monkey: %s\n  on %s, a %gx%g screen, in %s\n", replayLine().c_str(),
              android_ ? "Android" : "the desktop", screen_.x, screen_.y, language_.c_str());
  std::fflush(stdout);
  launch(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  std::set<std::string> visited = {scene()};
  for (step_ = 1; step_ <= steps_; ++step_) {
    const std::string before = scene();
    step();
    ASSERT_FALSE(HasFatalFailure()) << where();
    if (std::string p = checkErrors(before); !p.empty()) FAIL() << p << where();
    if (std::string p = checkGame(); !p.empty()) FAIL() << p << where();
    const bool changed = scene() != before;
    if (changed) visited.insert(scene());
    if (changed || step_ % kCheckSaveEvery == 0)
      if (std::string p = checkSave(); !p.empty()) FAIL() << p << where();
    if (host_->engine().quitRequested() || closing_) {
      closing_ = false;
      note("the app starts again");
      const std::string ended = relaunch();
      ASSERT_FALSE(HasFatalFailure()) << where();
      if (!ended.empty()) FAIL() << ended << where();
      if (std::string p = checkErrors(before); !p.empty()) FAIL() << p << where();
      visited.insert(scene());
    }
  }
  step_ = steps_;
  note("the app ends and starts again");
  const std::string ended = relaunch();
  ASSERT_FALSE(HasFatalFailure()) << where();
  if (!ended.empty()) FAIL() << ended << where();
  if (std::string p = checkErrors(scene()); !p.empty()) FAIL() << p << where();
  if (std::string p = checkSave(); !p.empty()) FAIL() << p << where();
  std::string scenes;
  for (const std::string& s : visited) scenes += " " + s;
  std::printf("monkey: %d steps, %d presses, %.0f s of game time, %d launches, %d ads closed, %zu screenshots; "
              "scenes:%s\n",
              steps_, presses_, gameTime(), launches_, adsClosed_, screenshots_, scenes.c_str());
  for (const auto& [why, count] : allowedErrors_) std::printf("monkey: allowed %d times: %s\n", count, why.c_str());
}

// The game's scenes and the tests' own.
std::vector<std::string> everyScene() { return engine::SceneSource(testing_support::contentWithFixtures()).names(); }

INSTANTIATE_TEST_SUITE_P(Scenes, Monkey, testing::ValuesIn(everyScene()),
                         [](const testing::TestParamInfo<std::string>& scene) {
                           std::string name = scene.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The monkey's scenes are the content's list: a build without its generated scenes would
// leave every room unplayed.
TEST(MonkeyScenes, AreEveryRoomsAndTheScreens) {
  const std::vector<std::string> names = everyScene();
  const std::set<std::string> have(names.begin(), names.end());
  std::vector<std::string> want = {"splash", screens::kConsentScene, screens::kGameScene, screens::kAllEndingScene};
  for (int room : rooms::playableRooms())
    for (const std::string& s : {screens::titleScene(room), screens::roomScene(room), screens::endingScene(room)})
      want.push_back(s);
  for (const std::string& s : want) EXPECT_TRUE(have.count(s)) << s;
}

}  // namespace
