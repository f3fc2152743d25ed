// The indicator widgets on the virtual clock: the offline blinker's catch-up and stop, the
// free blinker, the fill's per-frame step, the unwrapped spin, the loading cover's timer and
// what a missing object costs; then the game-select lamp and the room scenes' loading cover
// in the generated content.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/flag_store.h"
#include "rooms/data/room.h"
#include "screens/common.h"
#include "screens/room_windows.h"
#include "screens/widgets.h"
#include "room_support.h"

using namespace testing_support;
using platform::Obj;

namespace {

constexpr double kFrame = engine::HeadlessHost::kFrame;

// Which of the objects the widgets look up by name the scene has.
struct Named {
  bool on1 = true, batt = true, cover = true;
};

// The global store (for OfflineFlag), the named objects below the top level, a bar and an
// icon that turns (load_icon), and the widgets under test on an object of their own, so none
// of them hides itself with the cover.
std::string scene(const std::string& widgets, Named n = {}) {
  std::string canvas;
  auto add = [&](const char* o) { canvas += (canvas.empty() ? "" : ", ") + std::string(o); };
  if (n.on1) add(R"({"name": "Overlay", "children": [{"name": "on1", "image": {}}]})");
  if (n.batt) add(R"({"name": "Lamp", "children": [{"name": "BATT", "image": {}}]})");
  if (n.cover) add(R"({"name": "NowLoading", "image": {}})");
  add(R"({"name": "Bar", "image": {"fill": 0}})");
  add(R"({"name": "Icon", "rotation": 30, "components": [{"type": "load_icon"}]})");
  return R"({"objects": [
    {"name": "GameData", "components": [{"type": "GdManager", "fields": {"flags": )" +
         jsonFalses(25) + R"(}}]},
    {"name": "Canvas", "children": [)" + canvas + R"(]},
    {"name": "Widgets", "components": [)" + widgets + "]}]}";
}

class Widgets : public GameSceneTest {
 protected:
  // With offset, a half frame runs first, so no later frame lands exactly on a whole step of
  // the timers and each toggle has one frame it is due in.
  void load(const std::string& json, bool offset = false) {
    writeScene("w", json);
    ASSERT_TRUE(gameHost().engine().loadScene("w"));
    if (offset) gameHost().frames(1, kFrame / 2);
  }
  void frames(int n) { gameHost().frames(n); }
  double clock() { return gameHost().engine().time(); }
  bool imageShown(const std::string& path) { return Obj::find(path).image().enabled; }
  // Runs frames until the clock reaches `until`; the clocks of the frames that flipped the image.
  std::vector<double> flips(const std::string& path, double until) {
    std::vector<double> at;
    for (bool was = imageShown(path); clock() < until;) {
      frames(1);
      if (imageShown(path) != was) at.push_back(clock());
      was = imageShown(path);
    }
    return at;
  }
  template <class T>
  T& widget(const std::string& type) {
    T* w = dynamic_cast<T*>(Obj::find("Widgets").component(type));
    if (!w) throw std::runtime_error("no " + type);
    return *w;
  }
  // The flip due after nextTime passed `step`: in the first frame past it.
  static void expectFirstFramePast(double flippedAt, double step) {
    EXPECT_GT(flippedAt, step);
    EXPECT_LE(flippedAt, step + kFrame + 1e-9);
  }
};

// ---- the offline blinker

TEST_F(Widgets, NowNetworkOnlineTogglesNothingAndLeavesItsTimer) {
  load(scene(R"({"type": "NowNetwork"})"), true);
  EXPECT_EQ(widget<screens::NowNetwork>("NowNetwork").nextTime, 0.0f) << "the clock at creation";
  EXPECT_TRUE(flips("Canvas/Overlay/on1", 3.5).empty());
  EXPECT_EQ(widget<screens::NowNetwork>("NowNetwork").nextTime, 0.0f);
}

// After an online stretch the timer is behind: one toggle a frame until it has passed the
// clock (every whole interval since creation, and the one it started on), then one an interval.
TEST_F(Widgets, NowNetworkCatchesUpOneToggleAFrameThenBlinksEveryInterval) {
  struct Case {
    float interval;
    double online;
    int catchUp;
  };
  for (Case c : {Case{1, 2.5, 3}, Case{0.5f, 2.2, 5}}) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    host_.reset();
    load(scene(R"({"type": "NowNetwork", "fields": {"interval": )" + std::to_string(c.interval) + "}}"), true);
    gameHost().wait(c.online);
    core::setGlobalFlag(core::OfflineFlag, true);
    const double offline = clock();
    std::vector<double> at = flips("Canvas/Overlay/on1", offline + 2.1 * c.interval);
    ASSERT_EQ(at.size(), static_cast<std::size_t>(c.catchUp + 2));
    for (int i = 0; i < c.catchUp; ++i) EXPECT_NEAR(at[i], offline + (i + 1) * kFrame, 1e-9) << "toggle " << i;
    expectFirstFramePast(at[c.catchUp], c.catchUp * static_cast<double>(c.interval));
    expectFirstFramePast(at[c.catchUp + 1], (c.catchUp + 1) * static_cast<double>(c.interval));
    EXPECT_TRUE(Obj::find("Canvas/Overlay/on1").activeSelf()) << "only the image blinks";
  }
}

TEST_F(Widgets, NowNetworkBackOnlineLeavesTheImageAsLastToggled) {
  for (int toggles : {1, 2}) {
    SCOPED_TRACE(toggles);
    host_.reset();
    load(scene(R"({"type": "NowNetwork"})"), true);
    core::setGlobalFlag(core::OfflineFlag, true);
    std::vector<double> at = flips("Canvas/Overlay/on1", toggles - 0.5);
    ASSERT_EQ(at.size(), static_cast<std::size_t>(toggles));
    core::setGlobalFlag(core::OfflineFlag, false);
    const float timer = widget<screens::NowNetwork>("NowNetwork").nextTime;
    EXPECT_TRUE(flips("Canvas/Overlay/on1", clock() + 3).empty());
    EXPECT_EQ(imageShown("Canvas/Overlay/on1"), toggles % 2 == 0);
    EXPECT_EQ(widget<screens::NowNetwork>("NowNetwork").nextTime, timer);
  }
}

// ---- the free blinker, the fill, the spin, the cover's timer

TEST_F(Widgets, TenmetsuFlipsInTheFirstFrameAfterItsCreationThenEveryInterval) {
  for (float interval : {1.0f, 0.25f}) {
    SCOPED_TRACE(interval);
    host_.reset();
    const std::string fields = interval == 1 ? "" : R"(, "fields": {"interval": 0.25})";
    load(scene(R"({"type": "Tenmetsu")" + fields + "}"));
    gameHost().frames(1, 0);
    EXPECT_TRUE(imageShown("Canvas/Lamp/BATT")) << "a frame at the creation's clock is not later";
    gameHost().frames(1, kFrame / 2);
    EXPECT_FALSE(imageShown("Canvas/Lamp/BATT")) << "the first later frame flips it";
    std::vector<double> at = flips("Canvas/Lamp/BATT", 2.1);
    ASSERT_EQ(at.size(), static_cast<std::size_t>(std::floor(2.1 / interval)));
    for (std::size_t i = 0; i < at.size(); ++i) expectFirstFramePast(at[i], static_cast<double>(i + 1) * interval);
  }
}

TEST_F(Widgets, FillImageScriptStepsEachFrameAndIsFullFromFrame317) {
  load(scene(R"({"type": "FillImageScript", "fields": {"image": "Canvas/Bar"}})"));
  platform::Image& bar = Obj::find("Canvas/Bar").image();
  frames(1);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.003f);
  // A slow frame steps the same.
  gameHost().frames(1, 0.5);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.006f);
  frames(314);
  EXPECT_LT(bar.fillAmount, 0.95f) << "frame 316";
  EXPECT_GT(bar.fillAmount, 0.947f);
  frames(1);
  EXPECT_EQ(bar.fillAmount, 1.0f) << "frame 317 is past 0.95 and snaps full";
  frames(30);
  EXPECT_EQ(bar.fillAmount, 1.0f) << "and it stays full";
  // The float nearest 0.95 lies below 0.95 itself.
  bar.fillAmount = 0.95f - screens::FillImageScript::kStep;
  frames(1);
  EXPECT_EQ(bar.fillAmount, 0.95f);
  frames(1);
  EXPECT_EQ(bar.fillAmount, 1.0f);
}

TEST_F(Widgets, LoadIconTurnsEightyDegreesASecondFromZeroAndNeverWraps) {
  load(scene(""));
  Obj icon = Obj::find("Canvas/Icon");
  frames(1);
  EXPECT_NEAR(icon.rotation(), 80.0 / 60, 1e-4) << "the scene's own turn is replaced";
  frames(299);
  EXPECT_NEAR(icon.rotation(), 400, 0.01);
}

TEST_F(Widgets, NowloadHidesTheCoverOnceDelTimeHasPassedAndKeepsItHidden) {
  struct Case {
    const char* fields;
    int shownFrames;
  };
  for (Case c : {Case{"", 0}, Case{R"(, "fields": {"Del_time": 0.51})", 30}}) {
    SCOPED_TRACE(c.shownFrames);
    host_.reset();
    load(scene(R"({"type": "nowload")" + std::string(c.fields) + "}"));
    Obj cover = Obj::find("Canvas/NowLoading");
    gameHost().frames(1, 0);
    EXPECT_TRUE(cover.activeSelf()) << "no time has passed, so not more than Del_time";
    frames(c.shownFrames);
    EXPECT_TRUE(cover.activeSelf());
    frames(1);
    EXPECT_FALSE(cover.activeSelf());
    cover.setActive(true);
    frames(1);
    EXPECT_FALSE(cover.activeSelf()) << "hidden again every frame";
  }
}

// A missing object or unset image ends that frame's call with a logged error, and the next
// frame tries again; the icon beside it turns on.
TEST_F(Widgets, AMissingObjectIsAnErrorEveryFrameAndStopsNothingElse) {
  struct Case {
    const char* widget;
    Named named;
    const char* says;
  };
  const Case cases[] = {
      {R"({"type": "NowNetwork"})", {.on1 = false}, "NowNetwork.Update: no object named on1"},
      {R"({"type": "Tenmetsu"})", {.batt = false}, "Tenmetsu.Update: no object named BATT"},
      {R"({"type": "nowload"})", {.cover = false}, "nowload.Update: no object named NowLoading"},
      {R"({"type": "FillImageScript"})", {}, "FillImageScript.Update: object reference is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    host_.reset();
    load(scene(c.widget, c.named));
    core::setGlobalFlag(core::OfflineFlag, true);
    platform::LogCapture logs;
    frames(5);
    std::vector<std::string> errors = logs.errors();
    ASSERT_EQ(errors.size(), 5u);
    for (const std::string& e : errors) EXPECT_NE(e.find(c.says), std::string::npos) << e;
    EXPECT_NEAR(Obj::find("Canvas/Icon").rotation(), 5 * 80.0 / 60, 1e-3);
    if (!c.named.on1) {
      EXPECT_EQ(widget<screens::NowNetwork>("NowNetwork").nextTime, 0.0f) << "a failed toggle leaves the timer";
    }
  }
}

// ---- in the generated content

using GeneratedWidgets = RoomTest;

TEST_F(GeneratedWidgets, TheGameSelectLampBlinksWhileTheDeviceIsOffline) {
  ASSERT_TRUE(host().engine().loadScene(screens::kGameScene));
  host().frames(1, kFrame / 2);  // off the whole seconds, see Widgets::load
  Obj lamp = Obj::find("Home/NetworkWindow/on1");
  ASSERT_TRUE(lamp.alive());
  auto flipsUntil = [&](double until) {
    std::vector<double> at;
    for (bool was = lamp.image().enabled; host().engine().time() < until; was = lamp.image().enabled) {
      host().frames(1);
      if (lamp.image().enabled != was) at.push_back(host().engine().time());
    }
    return at;
  };
  EXPECT_TRUE(flipsUntil(1.5).empty());
  host().device().setReachability(platform::Reachability::NotReachable);
  std::vector<double> offline = flipsUntil(4.2);
  EXPECT_TRUE(lamp.activeInHierarchy()) << "the overlay shows it";
  // The online second and a half are caught up at once, then it blinks once a second.
  ASSERT_EQ(offline.size(), 5u);
  EXPECT_LT(offline[1] - offline[0], 1.5 * kFrame);
  EXPECT_NEAR(offline[3] - offline[2], 1, kFrame);
  EXPECT_NEAR(offline[4] - offline[3], 1, kFrame);
  host().device().setReachability(platform::Reachability::Local);
  EXPECT_TRUE(flipsUntil(7).empty());
  EXPECT_FALSE(lamp.activeInHierarchy());
}

// Entered from its title, a room scene's loading cover turns its icon, fills its bar and blinks
// its lamp over the whole screen, taking every press, and lifts as the fade-in ends.
TEST_F(GeneratedWidgets, ARoomsLoadingCoverTakesThePressesUntilTheFadeInEnds) {
  ASSERT_TRUE(host().engine().loadScene(screens::titleScene(2)));
  host().frames(1);
  ASSERT_TRUE(host().tap("Title/NewGame"));
  for (int i = 0; i < 200 && host().engine().activeScene() != screens::roomScene(2); ++i) host().frames(1);
  ASSERT_EQ(host().engine().activeScene(), screens::roomScene(2));
  const double arrived = host().engine().time();
  ASSERT_TRUE(loadingCoverUp());
  std::string why;
  EXPECT_FALSE(host().reachable("Windows/Story/Close", &why));
  EXPECT_NE(why.find("is covered"), std::string::npos) << why;

  const float fill = Obj::find("NowLoading/Bar/Fill").image().fillAmount;
  int blinks = 0;
  for (bool was = Obj::find("NowLoading/BATT").image().enabled; loadingCoverUp(); host().frames(1)) {
    blinks += Obj::find("NowLoading/BATT").image().enabled != was;
    was = Obj::find("NowLoading/BATT").image().enabled;
    ASSERT_LT(host().engine().time() - arrived, 2) << "the cover does not lift";
  }
  EXPECT_NEAR(host().engine().time() - arrived, screens::kLoadingCoverSeconds, 1.5 * kFrame);
  EXPECT_EQ(host().engine().fadeAlpha(), 0.0f) << "the fade-in has ended";
  EXPECT_GT(Obj::find("NowLoading/Icon").rotation(), 60) << "turned for most of a second";
  EXPECT_GT(Obj::find("NowLoading/Bar/Fill").image().fillAmount, fill);
  EXPECT_GE(blinks, 3);
  ASSERT_TRUE(host().tap("Windows/Story/Close", &why)) << why;
  host().frames(1);
  EXPECT_EQ(Obj::find("Windows/Story").localPosition(), screens::kStoryClosed);
}

TEST_F(GeneratedWidgets, EveryRoomSceneLiftsItsLoadingCoverAfterItsTime) {
  for (int room : rooms::playableRooms()) {
    SCOPED_TRACE(room);
    host_.reset();
    ASSERT_TRUE(host().engine().loadScene(screens::roomScene(room)));
    host().frames(1);
    EXPECT_TRUE(loadingCoverUp());
    EXPECT_FALSE(host().reachable("Windows/Story/Close"));
    host().wait(kCoverLifted);
    EXPECT_FALSE(loadingCoverUp());
    std::string why;
    EXPECT_TRUE(host().reachable("Windows/Story/Close", &why)) << why;
  }
}

}  // namespace
