// Timed calls, tweens and the scene fader, on the virtual clock.
#include <cmath>
#include <limits>

#include "engine/fader.h"
#include "support.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Time moves here only when a test runs frames or waits on the host, so delays and fades can be
// checked at exact moments. SetUp writes two scenes, each with its own SceneFader, loads "one" and
// clears the journal; tests then queue calls, tweens or fades, advance the clock and compare
// calls() or engine state. Scene "two" serves the scene changes: its Probe "c" reads the setting
// "marker", and its Fader object carries a second component.
class Timing : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeScene("one", R"({"objects": [
      {"name": "Fader", "components": [{"type": "SceneFader"}]},
      {"name": "A", "components": [{"type": "Probe", "fields": {"label": "a"}}]},
      {"name": "B", "components": [{"type": "Probe", "fields": {"label": "b"}}]},
      {"name": "Panel", "position": [-2500, 0, 0]}]})");
    writeScene("two", R"({"objects": [
      {"name": "Fader", "components": [{"type": "SceneFader"}, {"type": "Probe", "fields": {"label": "rider"}}]},
      {"name": "C", "components": [{"type": "Probe", "fields": {"label": "c", "readSetting": "marker"}}]}]})");
    ASSERT_TRUE(eng().loadScene("one"));
    journal().clear();
  }
  // With a start position of 0, rfind gives 0 when the entry begins with the prefix and npos
  // otherwise, so an entry stays only if both results are non-zero: "Ping a" is kept, "Awake c"
  // dropped. Tests that load a scene need this, as loading journals such entries.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& j : journal())
      if (j.rfind("Awake", 0) && j.rfind("Start", 0)) out.push_back(j);
    return out;
  }
};

TEST_F(Timing, TimedCallsRunOnceAtTheirDelayInDueThenRequestOrder) {
  Probe* a = probe("A");
  Probe* b = probe("B");
  a->Invoke("Later", 0.5f);
  b->Invoke("Ping", 0.2f);
  a->Invoke("Ping", 0.2f);
  a->Invoke("Later", 0.5f);  // a repeat adds a second call
  host().wait(0.19);
  EXPECT_TRUE(calls().empty());
  host().frames(2);
  // Both Pings share a due time, so the order of request decides, and B asked first.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Ping b", "Ping a"}));
  host().wait(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Ping b", "Ping a", "Later a", "Later a"}));
  host().wait(1);
  EXPECT_EQ(calls().size(), 4u) << "each request runs once";
}

TEST_F(Timing, CallsDueInTheSameFrameRunByDueTimeNotRequestOrder) {
  Probe* a = probe("A");
  a->Invoke("Later", 0.05f);
  a->Invoke("Ping", 0.01f);
  // A single step of 0.1 s passes both due times, 0.01 and 0.05.
  host().frames(1, 0.1);  // both are due in this one frame
  EXPECT_EQ(calls(), (std::vector<std::string>{"Ping a", "Later a"}));
}

TEST_F(Timing, TheDelayCountsFromTheRequest) {
  // Moves the clock off zero first. A delay measured from the clock's start would make the call
  // below overdue at once.
  host().wait(3);
  probe("A")->Invoke("Ping", 1);
  host().wait(0.9);
  EXPECT_TRUE(calls().empty());
  host().wait(0.2);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Timing, RemovalAndSceneUnloadEndPendingCallsUnrun) {
  probe("A")->Invoke("Ping", 0.5f);
  probe("B")->Invoke("Ping", 0.5f);
  probe("A")->removeSelf();
  host().wait(1);
  EXPECT_EQ(calls(), std::vector<std::string>{"Ping b"});
  probe("B")->Invoke("Ping", 0.5f);
  ASSERT_TRUE(eng().loadScene("two"));
  host().wait(1);
  EXPECT_EQ(calls(), std::vector<std::string>{"Ping b"});
  // The queue itself must be empty; skipping the dead component's call when it falls due would not
  // be enough.
  EXPECT_EQ(eng().pendingCallCount(), 0u);
}

TEST_F(Timing, ATimedCallOfAnUnknownOperationIsLoggedAndDropped) {
  platform::LogCapture logs;
  probe("A")->Invoke("Nope", 0.1f);
  // No frame has run since the request, so the name is checked inside Invoke and not when the call
  // falls due.
  EXPECT_EQ(logs.errors(), std::vector<std::string>{"Probe.Nope: timed call of an unknown operation"});
  EXPECT_EQ(eng().pendingCallCount(), 0u);
}

TEST_F(Timing, TweensEndExactlyOnTargetAndZeroDurationActsAtOnce) {
  Obj panel = Obj::find("Panel");
  platform::moveLocal(panel, {0, 0, 0}, 0.8f);
  host().wait(0.4);
  float mid = panel.localPosition().x;
  // A steady move would be at -1250 here, half of the way.
  EXPECT_GT(mid, -2500 * 0.5f) << "eases out: past half way at half time";
  EXPECT_LT(mid, 0);
  // Brings the total to 0.9 s, past the 0.8 s duration, so the end position can be compared
  // exactly.
  host().wait(0.5);
  EXPECT_EQ(panel.localPosition(), (platform::Vec3{0, 0, 0}));

  platform::moveLocal(panel, {-4500, 10, 0}, 0);
  EXPECT_EQ(panel.localPosition(), (platform::Vec3{-4500, 10, 0})) << "inside the call";
}

TEST_F(Timing, TheLaterOfTwoOverlappingMovesWins) {
  Obj panel = Obj::find("Panel");
  platform::moveLocal(panel, {0, 0, 0}, 0.8f);
  host().wait(0.3);
  platform::moveLocal(panel, {-4500, 0, 0}, 0.8f);
  // The clock reaches 1.3 s: the second move ends at 1.1 s, and the first would have ended at 0.8
  // s.
  host().wait(1);
  EXPECT_EQ(panel.localPosition(), (platform::Vec3{-4500, 0, 0}));
  platform::moveLocal(panel, {0, 0, 0}, 0.8f);
  platform::moveLocal(panel, {-100, 0, 0}, 0);
  // Long enough for the 0.8 s move to finish, so if it were still running it would have carried
  // the panel to 0.
  host().wait(1);
  EXPECT_EQ(panel.localPosition(), (platform::Vec3{-100, 0, 0})) << "an instant move cancels too";
}

TEST_F(Timing, TheFaderLoadsInALaterFrameSoStepsAfterTheCallAreSeenByTheNewScene) {
  platform::fadeToScene("two", 0);
  probe("A")->removeSelf();                // the caller may remove itself
  host().settings().set("marker", 7);      // a step after the call, in the same handler
  EXPECT_EQ(eng().activeScene(), "one");   // nothing loads inside the call
  journal().clear();
  host().frames(1);
  EXPECT_EQ(eng().fadeAlpha(), 0.0f) << "interval 0 never darkens the screen";
  host().frames(1);  // loads
  EXPECT_EQ(eng().activeScene(), "two");
  EXPECT_TRUE(Obj::find("C").alive());
  EXPECT_EQ(probe("C")->value, 7) << "its creation call saw the step after the call";
}

TEST_F(Timing, AFadeDarkensOverTheIntervalLoadsThenClears) {
  platform::fadeToScene("two", 1);
  host().wait(0.5);
  EXPECT_NEAR(eng().fadeAlpha(), 0.5f, 0.05f);
  EXPECT_EQ(eng().activeScene(), "one");
  // The total is now 1.05 s, just past the one-second darkening, and the new scene is in place
  // while the screen clears.
  host().wait(0.55);
  EXPECT_EQ(eng().activeScene(), "two");
  host().wait(0.5);
  EXPECT_NEAR(eng().fadeAlpha(), 0.5f, 0.05f);
  host().wait(0.6);
  EXPECT_EQ(eng().fadeAlpha(), 0.0f);
}

TEST_F(Timing, TheDuplicateFaderRemovesOnlyItsComponent) {
  auto* first = platform::world().findLive("SceneFader");
  platform::fadeToScene("two", 0);
  host().frames(3);
  // The same pointer as before the change, so the first fader outlives its scene and the one from
  // "two" gives way.
  EXPECT_EQ(platform::world().findLive("SceneFader"), first);
  int faders = 0;
  for (auto r : eng().roots()) faders += Obj(r).name() == "Fader";
  EXPECT_EQ(faders, 2) << "the kept fader and the newcomer's object";
  EXPECT_NE(platform::world().findLive("Probe"), nullptr) << "its rider stays";
}

TEST_F(Timing, AnUnknownSceneIsRefusedBeforeAnythingFades) {
  platform::LogCapture logs;
  platform::fadeToScene("nowhere", 1);
  host().wait(0.5);
  EXPECT_EQ(eng().fadeAlpha(), 0.0f);
  EXPECT_EQ(eng().activeScene(), "one");
  EXPECT_EQ(logs.errors(), std::vector<std::string>{"SceneFader.FadeToScene: no scene named \"nowhere\""});
}

TEST_F(Timing, ASecondChangeWhileOneRunsIsTakenAndTheLatestSceneLoads) {
  writeScene("three", R"({"objects": [{"name": "D"}]})");
  platform::fadeToScene("two", 1);
  host().wait(0.5);
  platform::fadeToScene("three", 1);
  // The clock stands at 1.1 s. Had the second request started a full interval of its own, the load
  // would not come before 1.5 s.
  host().wait(0.6);
  EXPECT_EQ(eng().activeScene(), "three");
  EXPECT_FALSE(Obj::find("C").alive());
}

TEST_F(Timing, TapsAreNotBlockedDuringAFade) {
  writeScene("buttons", R"({"objects": [
    {"name": "Fader", "components": [{"type": "SceneFader"}]},
    {"name": "A", "components": [{"type": "Probe", "fields": {"label": "a"}}],
     "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Ping"}]}}]})");
  ASSERT_TRUE(eng().loadScene("buttons"));
  platform::fadeToScene("two", 1);
  host().wait(0.3);
  journal().clear();
  EXPECT_TRUE(host().tap("A"));
  // No frame runs between the tap and this check, so the operation runs inside tap itself.
  EXPECT_EQ(calls(), std::vector<std::string>{"Ping a"});
}

// The virtual clock's waits: whole frames up to the time asked; a count no int of frames holds,
// or no number at all, runs nothing and says so instead of wrapping round.
TEST_F(Timing, WaitsRunWholeFramesAndRefuseCountsBeyondADay) {
  // Half a second gives 30 frames, and 0.01 s still gives one. Zero and negative waits are quiet
  // no-ops, while 40000000 s would need about 2.4 billion frames, more than an int holds, and must
  // be logged.
  struct Case {
    double seconds;
    double frames;
    bool logged;
  } cases[] = {{0.5, 30, false}, {0.01, 1, false}, {0, 0, false}, {-3, 0, false},
               {40000000, 0, true}, {1e308, 0, true}, {std::nan(""), 0, true},
               {std::numeric_limits<double>::infinity(), 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const double before = eng().time();
    platform::LogCapture logs;
    host().wait(c.seconds);
    EXPECT_NEAR(eng().time() - before, c.frames * engine::HeadlessHost::kFrame, 1e-9);
    EXPECT_EQ(logs.contains("HeadlessHost.wait"), c.logged);
  }
}

}  // namespace
