// The timed animations through the real components, each room's puzzles alone in a scene, on
// the virtual clock; and the check of the animation rows.
#include "puzzle_support.h"

#include <algorithm>
#include <optional>

#include "core/sound.h"
#include "engine/fader.h"
#include "platform/audio_source.h"
#include "rooms/data/room.h"

using namespace testing_support;

namespace {

using core::Cond;
using core::off;
using core::on;
using Names = std::vector<std::string>;

// The view every run starts from; no animation shows it.
constexpr int kStart = 2;
// Samples fall this far before and after a step's delay.
constexpr double kMargin = 0.05;

Names numbered(const std::string& prefix, int from, int to) {
  Names out;
  for (int n = from; n <= to; ++n) out.push_back(prefix + std::to_string(n));
  return out;
}
Names beds(int n) { return numbered("bed", 1, n); }
Names races(int n) { return numbered("Race", 1, n); }

class Timeline : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    // The scene room 13's escape changes to.
    writeScene("no13ending1", R"({"objects": []})");
  }

  // A fresh store (stores outlive scene loads), the arming flags and the start view.
  void enter(int room, const std::vector<int>& arm = {}) {
    enterPuzzles(room);
    core::roomStore(room).ResetFlags();
    for (int f : arm) setFlag(f);
    showView(kStart);
  }
  void trigger(const std::string& cls, const std::string& op) {
    ASSERT_TRUE(call(cls, op)) << cls << "." << op;
    t0_ = now();
  }
  // Waits until t seconds after the last trigger.
  void until(double t) {
    double d = t0_ + t - now();
    if (d > 0) wait(d);
  }
  // The props of a class that are hidden; a prop missing from the scene is a failure.
  Names hidden(const std::string& cls, const Names& props) {
    Names out;
    for (const std::string& p : props) {
      platform::Obj o = platform::Obj::find("Puzzles/" + cls + "/" + p);
      if (!o.alive()) ADD_FAILURE() << cls << " has no prop " << p;
      else if (!o.activeSelf()) out.push_back(p);
    }
    return out;
  }
  void expectFlags(const std::vector<Cond>& flags) {
    for (const Cond& c : flags) EXPECT_EQ(flag(c.flag), c.set) << "flag " << c.flag;
  }
  std::size_t pending() { return gameHost().engine().pendingCallCount(); }

  double t0_ = 0;
};

// ---- every animation on its main path

// The kinds of effect a step has, as its order lists them: props hidden or shown, the view,
// sounds, room flags written, the animation's own music started or stopped.
enum class Does { Props, View, Sound, Flag, Play, Stop };

struct At {
  double t;         // seconds after the trigger
  Names hidden;     // every prop hidden from then on
  int view;         // the view shown from then on
  Names sounds = {};              // played by this step
  std::vector<Cond> flags = {};   // holding from then on
  std::vector<Does> order = {};   // its kinds of effect in order, where it has more than one
};

struct Animation {
  const char* name;
  const char* cls;
  int room;
  const char* trigger;
  Names props;
  std::vector<int> arm;      // flags set before the trigger
  int view;                  // shown by the trigger
  Names sounds;              // played by the trigger
  std::vector<Cond> flags;   // holding right after the trigger
  std::vector<At> steps;
  std::vector<Does> order = {};  // the trigger's kinds of effect in order, where it has more than one
  const char* music = nullptr;   // the audio source it starts and stops
};

using enum Does;

const Animation kRuns[] = {
    {"No07Anime1", "No07Anime1", 7, "Anime1", beds(5), {111}, kStart, {}, {on(111)},
     {{1, beds(1), kStart}, {1.5, beds(2), kStart}, {2, beds(3), kStart}, {2.5, beds(4), kStart},
      {3, beds(5), kStart}, {3.5, beds(5), 57, {}, {off(111)}, {View, Flag}}}},
    {"No08Anime1", "No08Anime1", 8, "Anime1", beds(1), {114}, kStart, {}, {on(114)},
     {{1.5, beds(1), kStart, {"se60"}, {}, {Props, Sound}}, {3, beds(1), 31, {}, {off(114)}, {View, Flag}}}},
    {"No09Anime1", "No09Anime1", 9, "Anime1", beds(3), {108}, kStart, {}, {on(108)},
     {{1, beds(1), kStart}, {2.5, beds(2), kStart}, {4, beds(3), kStart}, {5.5, beds(3), 55, {}, {off(108)}, {View, Flag}}}},
    {"No10Anime1", "No10Anime1", 10, "Anime1", beds(2), {112}, kStart, {}, {on(112)},
     {{1.5, beds(1), kStart}, {3, beds(2), kStart}, {4.5, beds(2), 26, {}, {off(112)}, {View, Flag}}}},
    {"No10Anime2", "No10Anime2", 10, "Anime2", beds(6), {117}, kStart, {}, {on(117)},
     {{1, beds(1), kStart},
      {2, beds(2), kStart, {"se68"}, {}, {Props, Sound}},
      {3.5, beds(3), kStart, {"se51"}, {}, {Props, Sound}},
      {4.5, beds(4), kStart},
      {5.5, beds(5), kStart},
      {6.5, beds(6), kStart},
      {8, beds(6), 43, {}, {off(117)}, {View, Flag}}}},
    {"No12Amime1", "No12Amime1", 12, "Amime1", beds(4), {}, 37, {"se12", "se74"}, {on(120)},
     {{1, beds(1), 37}, {2, beds(2), 37}, {3, beds(3), 37}, {4, beds(4), 37}, {6, beds(4), 36}},
     {View, Flag, Sound}},
    {"No13Amime1", "No13Amime1", 13, "Amime1", beds(1), {}, 9, {"se07", "se78"}, {on(105)},
     {{1, beds(1), 9}, {3, beds(1), 8}},
     {View, Flag, Sound}},
    // The escape's effects beyond these are below; no escape sound plays.
    {"No13Anime2", "No13Anime2", 13, "Amime1", beds(2), {}, 68, {"se81", "se82"}, {},
     {{2, beds(1), 68}, {4, beds(2), 68}, {5, beds(2), 68}},
     {View, Sound}},
    {"No14Amime1_Item9Applied", "No14Amime1", 14, "Amime1", races(1), {119}, 61, {}, {on(120)},
     {{6, races(1), 61, {}, {}, {Props, Stop}}, {8, races(1), 62}},
     {View, Play, Flag}, "Taki_BGM"},
    {"No15Amime1", "No15Amime1", 15, "Amime1", races(7), {}, 14, {"se05", "se94"}, {on(107), off(104)},
     {{1, races(1), 14}, {2.5, races(2), 14}, {4, races(3), 14}, {5.5, races(4), 14}, {8, races(5), 14},
      {9.5, races(6), 14}, {11, races(7), 14}, {13, {}, 1, {}, {}, {View, Props}}},
     {View, Sound, Flag}},
    // Its props stay hidden after the last step.
    {"No15Anime2", "No15Anime2", 15, "Amime1", races(7), {104}, 15, {"se05", "se94"}, {on(107), on(104)},
     {{1, races(1), 15}, {2.5, races(2), 15}, {4, races(3), 15}, {5.5, races(4), 15}, {8, races(5), 15},
      {9.5, races(6), 15}, {11, races(7), 15}, {13, races(7), 1}},
     {View, Sound, Flag}},
};

void PrintTo(const Animation& a, std::ostream* os) { *os << a.name; }

class TimelineRun : public Timeline, public ::testing::WithParamInterface<Animation> {};

// Each step is sampled just before its delay (nothing of it yet) and just after (all of it).
TEST_P(TimelineRun, EachStepActsAtItsDelayAndNotBefore) {
  const Animation& r = GetParam();
  enter(r.room, r.arm);
  trigger(r.cls, r.trigger);
  EXPECT_EQ(view(), r.view);
  EXPECT_EQ(sounds(), r.sounds);
  expectFlags(r.flags);
  EXPECT_EQ(hidden(r.cls, r.props), Names{}) << "no step runs at the trigger";
  EXPECT_EQ(pending(), r.steps.size()) << "every step is requested at once";

  At was{0, {}, r.view, {}, r.flags};
  for (const At& at : r.steps) {
    SCOPED_TRACE(testing::Message() << "step at " << at.t << " s");
    until(at.t - kMargin);
    EXPECT_EQ(hidden(r.cls, r.props), was.hidden);
    EXPECT_EQ(view(), was.view);
    EXPECT_EQ(sounds(), Names{});
    expectFlags(was.flags);
    until(at.t + kMargin);
    EXPECT_EQ(hidden(r.cls, r.props), at.hidden);
    EXPECT_EQ(view(), at.view);
    EXPECT_EQ(sounds(), at.sounds);
    expectFlags(at.flags);
    was.hidden = at.hidden;
    was.view = at.view;
    if (!at.flags.empty()) was.flags = at.flags;
  }
  EXPECT_EQ(pending(), 0u);
  if (std::string(r.cls) == "No13Anime2") return;  // the scene is changing
  until(r.steps.back().t + 2);
  EXPECT_EQ(hidden(r.cls, r.props), was.hidden);
  EXPECT_EQ(view(), was.view);
  EXPECT_EQ(sounds(), Names{});
}

// The trigger and each step, with what holds before and after it.
struct Stage {
  std::string op;
  double t;  // 0: the trigger
  struct State {
    Names hidden;
    int view;
    std::vector<bool> flags;
    bool playing;
  } before, after;
  Names sounds;
  std::vector<Does> order;
};

std::vector<int> setOf(const std::vector<bool>& flags) {
  std::vector<int> out;
  for (std::size_t f = 0; f < flags.size(); ++f)
    if (flags[f]) out.push_back(static_cast<int>(f));
  return out;
}

std::vector<Stage> stagesOf(const Animation& r) {
  Stage::State now{{}, kStart, std::vector<bool>(core::kRoomFlags, false), false};
  for (int f : r.arm) now.flags[static_cast<std::size_t>(f)] = true;
  std::vector<Stage> out;
  auto add = [&](std::string op, double t, const Names& hidden, int view, const Names& sounds,
                 const std::vector<Cond>& flags, const std::vector<Does>& order) {
    Stage s{std::move(op), t, now, now, sounds, order};
    s.after.hidden = hidden;
    s.after.view = view;
    for (const Cond& c : flags) s.after.flags[static_cast<std::size_t>(c.flag)] = c.set;
    for (Does d : order)
      if (d == Play || d == Stop) s.after.playing = d == Play;
    // Each kind of effect the step shows; more than one needs their order.
    std::vector<Does> kinds;
    if (s.after.hidden != s.before.hidden) kinds.push_back(Props);
    if (s.after.view != s.before.view) kinds.push_back(View);
    if (!sounds.empty()) kinds.push_back(Sound);
    if (s.after.flags != s.before.flags) kinds.push_back(Flag);
    if (order.empty()) {
      EXPECT_LE(kinds.size(), 1u) << r.name << " " << s.op << ": give the order of its effects";
      s.order = kinds;
    } else {
      std::vector<Does> listed;
      for (Does d : order)
        if (d != Play && d != Stop) listed.push_back(d);
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(listed, kinds) << r.name << " " << s.op << ": the order lists its kinds of effect";
    }
    now = s.after;
    out.push_back(std::move(s));
  };
  add(r.trigger, 0, {}, r.view, r.sounds, r.flags, r.order);
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    const At& at = r.steps[i];
    add(puzzles::stepName(i), at.t, at.hidden, at.view, at.sounds, at.flags, at.order);
  }
  return out;
}

// A failing effect ends its step (or trigger), so the order of a step's effects shows: with
// each kind of effect made to fail in turn, the kinds before it have acted and the rest not.
TEST_P(TimelineRun, EachStepActsInItsOrderUpToAFailingEffect) {
  const Animation& r = GetParam();
  const std::string own = std::string("Puzzles/") + r.cls + "/";
  auto music = [&] { return platform::Obj::find(own + r.music); };
  for (const Stage& s : stagesOf(r)) {
    for (std::size_t k = 0; k < s.order.size(); ++k) {
      const Does failing = s.order[k];
      std::string prop;  // the first prop the step changes, when that fails
      std::string gone;  // the object taken away
      switch (failing) {
        case Props:
          for (const std::string& p : r.props)
            if (prop.empty() && std::count(s.before.hidden.begin(), s.before.hidden.end(), p) !=
                                    std::count(s.after.hidden.begin(), s.after.hidden.end(), p))
              prop = p;
          gone = own + prop;
          break;
        case View: gone = "Rooms/PanelRooms"; break;
        case Sound: gone = "SoundEffects"; break;
        case Play:
        case Stop: gone = own + r.music; break;
        case Flag: continue;  // a flag write cannot fail
      }
      SCOPED_TRACE(testing::Message() << s.op << " without " << gone);
      enter(r.room, r.arm);
      std::optional<platform::LogCapture> logs;
      if (s.t == 0) {
        platform::Obj::find(gone).destroy();
        logs.emplace();
        trigger(r.cls, r.trigger);
      } else {
        trigger(r.cls, r.trigger);
        until(s.t - kMargin);
        sounds();
        platform::Obj::find(gone).destroy();
        logs.emplace();
        until(s.t + kMargin);
      }
      const Names errors = logs->errors();
      const std::string where = std::string(r.cls) + "." + s.op + ":";
      EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.rfind(where, 0) == 0; }), 1)
          << "the step's fault is logged: " << testing::PrintToString(errors);

      const Names heard = sounds();
      for (std::size_t i = 0; i < s.order.size(); ++i) {
        const bool acted = i < k;
        const Stage::State& want = acted ? s.after : s.before;
        const Does kind = s.order[i];
        if (kind == Props) {
          Names props = r.props, wantHidden = want.hidden;
          std::erase(props, prop);
          std::erase(wantHidden, prop);
          EXPECT_EQ(hidden(r.cls, props), wantHidden) << "props";
        } else if (kind == View && failing != View) {
          EXPECT_EQ(view(), want.view) << "view";
        } else if (kind == Sound) {
          EXPECT_EQ(heard, acted ? s.sounds : Names{}) << "sounds";
        } else if (kind == Flag) {
          EXPECT_EQ(setOf(core::roomStore(r.room).flags), setOf(want.flags)) << "flags set";
        } else if ((kind == Play || kind == Stop) && failing != Play && failing != Stop) {
          EXPECT_EQ(music().audio().isPlaying(), want.playing) << "music";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Timelines, TimelineRun, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<Animation>& p) { return std::string(p.param.name); });

// ---- guards

TEST_F(Timeline, ATriggerItsGuardRefusesChangesNothing) {
  struct Case {
    const char* what;
    const char* cls;
    int room;
    const char* trigger;
    std::vector<int> set;
    Names sounds;
  };
  const Case cases[] = {
      {"room 7, not armed", "No07Anime1", 7, "Anime1", {}, {}},
      {"room 8, not armed", "No08Anime1", 8, "Anime1", {}, {}},
      {"room 9, not armed", "No09Anime1", 9, "Anime1", {}, {}},
      {"room 10, the other animation armed", "No10Anime1", 10, "Anime1", {117}, {}},
      {"room 10, the first animation armed", "No10Anime2", 10, "Anime2", {112}, {}},
      {"room 12, already run", "No12Amime1", 12, "Amime1", {120}, {}},
      {"room 13, already run: only the press sound", "No13Amime1", 13, "Amime1", {105}, {"se07"}},
      {"room 15, item 4 applied", "No15Amime1", 15, "Amime1", {104}, {}},
      {"room 15, item 4 not applied", "No15Anime2", 15, "Amime1", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enter(c.room, c.set);
    const std::vector<bool> before = core::roomStore(c.room).flags;
    trigger(c.cls, c.trigger);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(view(), kStart);
    EXPECT_EQ(core::roomStore(c.room).flags, before);
    EXPECT_EQ(pending(), 0u) << "no step is requested";
  }
}

// Room 15's pair: whatever item 4's state, exactly one of the two acts.
TEST_F(Timeline, RoomFifteensPairActsOneAtATime) {
  for (bool applied : {false, true}) {
    SCOPED_TRACE(applied ? "item 4 applied" : "item 4 not applied");
    enter(15, applied ? std::vector<int>{104} : std::vector<int>{});
    trigger("No15Amime1", "Amime1");
    trigger("No15Anime2", "Amime1");
    EXPECT_EQ(view(), applied ? 15 : 14);
    EXPECT_EQ(sounds(), (Names{"se05", "se94"}));
    EXPECT_EQ(pending(), 8u);
  }
}

// ---- repeated triggers

// A pending flag lets a second trigger act before the first run ends: two full sets of steps.
TEST_F(Timeline, RoomNineTriggeredTwiceRunsTwoSetsAndThenRefuses) {
  enter(9, {108});
  trigger("No09Anime1", "Anime1");
  const double first = t0_;
  until(1);
  ASSERT_TRUE(call("No09Anime1", "Anime1"));
  EXPECT_EQ(pending(), 7u) << "three steps of the first set and four of the second";
  t0_ = first;

  until(1.5);
  platform::Obj::find("Puzzles/No09Anime1/bed1").setActive(true);
  until(2 + kMargin);
  EXPECT_FALSE(shown("No09Anime1/bed1")) << "the second set's mo1";

  until(5.5 + kMargin);
  EXPECT_EQ(view(), 55);
  EXPECT_FALSE(flag(108));
  showView(kStart);
  setFlag(108);  // marks the second mo4
  until(6.5 - kMargin);
  EXPECT_EQ(view(), kStart);
  until(6.5 + kMargin);
  EXPECT_EQ(view(), 55) << "the second set's mo4";
  EXPECT_FALSE(flag(108));
  EXPECT_EQ(pending(), 0u);

  until(7);
  showView(kStart);
  ASSERT_TRUE(call("No09Anime1", "Anime1"));
  EXPECT_EQ(pending(), 0u) << "the flag is clear: the third trigger does nothing";
  EXPECT_EQ(view(), kStart);
  EXPECT_EQ(sounds(), Names{});
}

// A done flag: a second trigger, even during the first run, does nothing.
TEST_F(Timeline, RoomTwelveRunsOnceEvenWhenTriggeredDuringItsRun) {
  enter(12);
  trigger("No12Amime1", "Amime1");
  sounds();
  const double first = t0_;
  until(0.5);
  showView(kStart);
  ASSERT_TRUE(call("No12Amime1", "Amime1"));
  t0_ = first;
  EXPECT_EQ(view(), kStart);
  EXPECT_EQ(sounds(), Names{});
  EXPECT_EQ(pending(), 5u) << "only the first run's steps";
  until(6 + kMargin);
  EXPECT_EQ(view(), 36);
  EXPECT_EQ(pending(), 0u);
}

TEST_F(Timeline, RoomThirteensFirstAnimationOnlyPressesOnItsSecondTrigger) {
  enter(13);
  trigger("No13Amime1", "Amime1");
  until(3 + kMargin);
  ASSERT_EQ(view(), 8);
  sounds();
  ASSERT_TRUE(call("No13Amime1", "Amime1"));
  EXPECT_EQ(sounds(), Names{"se07"});
  EXPECT_EQ(view(), 8);
  EXPECT_EQ(pending(), 0u);
}

// ---- room 13's escape

TEST_F(Timeline, RoomThirteensEscapeMarksTheRoomFadesToItsEndingAndSavesTheGlobalStore) {
  enter(13);
  core::setGlobalFlag(5, true);  // written out with the rest
  trigger("No13Anime2", "Amime1");
  sounds();
  auto& settings = gameHost().settings();

  until(5 - kMargin);
  EXPECT_FALSE(globalFlag(22));
  EXPECT_FALSE(settings.has("gd022"));

  until(5 + kMargin);
  EXPECT_TRUE(globalFlag(22));
  for (int i = 0; i < core::globalStore().size(); ++i)
    EXPECT_EQ(settings.get(core::globalSaveKey(i)), i == 5 || i == 22 ? 1 : 0) << core::globalSaveKey(i);
  EXPECT_TRUE(settings.has("gd024"));
  EXPECT_EQ(sounds(), Names{}) << "no escape sound";
  for (const auto& [key, value] : settings.values())
    EXPECT_NE(key.rfind("no13flag", 0), 0u) << "the room's store is not written: " << key;
  auto* fader = platform::Obj::find("Fader").get<engine::SceneFader>();
  ASSERT_NE(fader, nullptr);
  EXPECT_TRUE(fader->busy());
  EXPECT_EQ(fader->target(), "no13ending1");
  EXPECT_DOUBLE_EQ(fader->interval(), 2.0);
  EXPECT_NE(piece("No13Anime2"), nullptr) << "the component stays in place";

  until(6.9);
  EXPECT_EQ(gameHost().engine().activeScene(), "puzzles");
  until(7.2);
  EXPECT_EQ(gameHost().engine().activeScene(), "no13ending1");
}

// The escape step in its order too: the mark, the fade, the save; a missing fader ends it
// between the first two.
TEST_F(Timeline, RoomThirteensEscapeMarksTheRoomBeforeTheFadeAndSavesAfterIt) {
  enter(13);
  trigger("No13Anime2", "Amime1");
  until(5 - kMargin);
  platform::Obj::find("Fader").destroy();
  platform::LogCapture logs;
  until(5 + kMargin);
  ASSERT_FALSE(logs.errors().empty());
  EXPECT_EQ(logs.errors().back().rfind("No13Anime2.mo3:", 0), 0u) << logs.errors().back();
  EXPECT_TRUE(globalFlag(22));
  EXPECT_FALSE(gameHost().settings().has("gd022"));
}

TEST_F(Timeline, GdSaveWritesEveryGlobalFlag) {
  enter(13);
  core::setGlobalFlag(0, true);
  core::setGlobalFlag(24, true);
  ASSERT_TRUE(call("No13Anime2", "GdSave"));
  auto& settings = gameHost().settings();
  for (int i = 0; i < core::globalStore().size(); ++i)
    EXPECT_EQ(settings.get(core::globalSaveKey(i)), i == 0 || i == 24 ? 1 : 0) << core::globalSaveKey(i);
  EXPECT_TRUE(settings.has("gd023"));
}

// ---- room 14's water

class TimelineWater : public Timeline {
 protected:
  bool playing() { return platform::Obj::find("Puzzles/No14Amime1/Taki_BGM").audio().isPlaying(); }
};

// Item 9 not applied: view 60 and the water, and nothing ever follows.
TEST_F(TimelineWater, WithoutItemNineTheWaterStartsAndNothingFollows) {
  enter(14);
  // Neither the music switch nor the effects switch silences the water.
  setFlag(core::BgmOffFlag);
  platform::Obj::find("SoundEffects").get<core::AudioManager>()->se = false;
  trigger("No14Amime1", "Amime1");
  EXPECT_EQ(view(), 60);
  EXPECT_TRUE(playing());
  EXPECT_FALSE(flag(120)) << "Amime1Done stays as it was";
  EXPECT_EQ(pending(), 0u);
  until(9);
  EXPECT_TRUE(playing());
  EXPECT_TRUE(shown("No14Amime1/Race1"));
  EXPECT_EQ(view(), 60);
}

// The branch the order table does not run: the view, then the water.
TEST_F(TimelineWater, WithoutItemNineTheViewComesBeforeTheWater) {
  enter(14);
  platform::Obj::find("Puzzles/No14Amime1/Taki_BGM").destroy();
  platform::LogCapture logs;
  trigger("No14Amime1", "Amime1");
  EXPECT_EQ(view(), 60);
  enter(14);
  platform::Obj::find("Rooms/PanelRooms").destroy();
  trigger("No14Amime1", "Amime1");
  EXPECT_FALSE(playing());
  EXPECT_EQ(logs.errors().size(), 2u);
}

TEST_F(TimelineWater, WithItemNineTheWaterStopsWhenTheRaceHides) {
  enter(14, {119});
  trigger("No14Amime1", "Amime1");
  EXPECT_TRUE(playing());
  until(6 - kMargin);
  EXPECT_TRUE(playing());
  until(6 + kMargin);
  EXPECT_FALSE(playing());
  EXPECT_FALSE(shown("No14Amime1/Race1"));
}

TEST_F(TimelineWater, BgmPlayAndBgmStopSwitchTheWater) {
  enter(14);
  ASSERT_TRUE(call("No14Amime1", "BgmPlay"));
  EXPECT_TRUE(playing());
  ASSERT_TRUE(call("No14Amime1", "BgmStop"));
  EXPECT_FALSE(playing());
  EXPECT_EQ(view(), kStart);
}

// ---- a scene change mid-animation

// Steps run through the fade-out and end with the scene: none reaches the next one, even one
// with the same objects, and the flag the last step would clear stays set, as a save keeps it.
TEST_F(Timeline, AnUnloadedSceneRunsNoMoreStepsAndASaveKeepsTheAnimationArmed) {
  writeScene("again", gen::puzzleScene(7).dump());
  enter(7, {111});
  trigger("No07Anime1", "Anime1");
  until(0.8);
  ASSERT_TRUE(platform::fadeToScene("again", 1));
  until(1.2);
  core::roomStore(7).SaveFlags();
  until(1.75);
  EXPECT_EQ(gameHost().engine().activeScene(), "puzzles");
  EXPECT_EQ(hidden("No07Anime1", beds(5)), beds(2)) << "steps run during the fade-out";

  platform::LogCapture logs;
  until(1.9);
  ASSERT_EQ(gameHost().engine().activeScene(), "again");
  until(4);
  EXPECT_EQ(hidden("No07Anime1", beds(5)), Names{});
  EXPECT_EQ(view(), 1) << "the new scene's strip is untouched";
  EXPECT_TRUE(core::roomFlag(7, 111));
  EXPECT_EQ(logs.errors(), Names{});

  // Continued from the save: armed again, the whole animation plays.
  core::roomStore(7).ResetFlags();
  core::roomStore(7).LoadFlags();
  ASSERT_TRUE(core::roomFlag(7, 111));
  trigger("No07Anime1", "Anime1");
  until(3 + kMargin);
  EXPECT_EQ(hidden("No07Anime1", beds(5)), beds(5));
  until(3.5 + kMargin);
  EXPECT_EQ(view(), 57);
  EXPECT_FALSE(core::roomFlag(7, 111));
}

// ---- faults in a run

// A step that fails ends alone: later steps still run, and a last step that fails in its view
// move never clears its flag.
TEST_F(Timeline, AFailingStepEndsOnlyItselfAndStopsAtItsFault) {
  enter(7, {111});
  trigger("No07Anime1", "Anime1");
  platform::LogCapture logs;
  until(1.2);
  platform::Obj::find("Puzzles/No07Anime1/bed2").destroy();
  until(1.5 + kMargin);
  ASSERT_EQ(logs.errors().size(), 1u);
  EXPECT_NE(logs.errors()[0].find("No07Anime1"), std::string::npos) << logs.errors()[0];
  until(3 + kMargin);
  EXPECT_EQ(hidden("No07Anime1", {"bed1", "bed3", "bed4", "bed5"}), (Names{"bed1", "bed3", "bed4", "bed5"}));
  platform::Obj::find("Rooms/PanelRooms").destroy();
  until(3.5 + kMargin);
  EXPECT_EQ(logs.errors().size(), 2u);
  EXPECT_TRUE(flag(111)) << "the view move comes before the clear";
}

// ---- the check of an animation row

TEST(TimelineCheck, TheRoomsAnimationsAreSound) {
  int count = 0;
  for (const rooms::RoomData* r : rooms::allRooms())
    for (const puzzles::Timeline& t : r->timelines) {
      EXPECT_EQ(puzzles::check(t, r->base()), Names{}) << t.name;
      ++count;
    }
  EXPECT_EQ(count, 11);
}

TEST(TimelineCheck, EachFaultOfARowIsReported) {
  using puzzles::Timeline;
  const rooms::RoomData& room7 = rooms::roomData(7);
  const Timeline sound = room7.timelines.at(0);
  struct Case {
    const char* what;
    std::function<void(Timeline&)> spoil;
    Names faults;
  };
  const Case cases[] = {
      {"two steps at one delay", [](Timeline& t) { t.steps[1].at = t.steps[0].at; },
       {"No07Anime1 Anime1: two timed steps at 1.000000 s"}},
      {"a step hides an undeclared prop", [](Timeline& t) { t.steps[0].effects = {core::hide("bed9")}; },
       {"No07Anime1 mo1: object field bed9 is not declared"}},
      {"a step starts a prop as audio", [](Timeline& t) { t.steps[0].effects = {core::play("bed1")}; },
       {"No07Anime1 mo1: audio field bed1 is not declared"}},
      {"a view beyond the room's count", [](Timeline& t) { t.steps.back().effects = {core::view(61)}; },
       {"No07Anime1 mo6: view 61 is beyond the room's 60"}},
      {"a view operation beyond the count", [](Timeline& t) { t.views = {57, 61}; },
       {"No07Anime1 STAGE061: view 61 is beyond the room's 60"}},
      {"a guard flag past the store", [](Timeline& t) { t.cues[0].when = {on(256)}; },
       {"No07Anime1 Anime1: flag 256 is outside the room store"}},
      {"a step clears a negative flag", [](Timeline& t) { t.steps.back().effects.push_back(core::clear(-1)); },
       {"No07Anime1 mo6: flag -1 is outside the room store"}},
      {"a global flag past the store", [](Timeline& t) { t.steps.back().effects.push_back(core::setGlobal(25)); },
       {"No07Anime1 mo6: global flag 25 does not exist"}},
      {"a sound past the clip table", [](Timeline& t) { t.cues[0].now = {core::sound(97)}; },
       {"No07Anime1 Anime1: sound 97 is outside the clip table"}},
      {"a prop declared twice", [](Timeline& t) { t.props.push_back("bed1"); },
       {"No07Anime1 fields: bed1 is declared twice"}},
      {"an operation named like a step", [](Timeline& t) { t.extraOperations = {core::always("mo2", {})}; },
       {"No07Anime1 mo2: operation name is used twice"}},
      {"not a class name", [](Timeline& t) { t.name = "No07Anim1"; },
       {"No07Anim1: is not an animation class name"}},
      {"another room's class", [](Timeline& t) { t.name = "No08Anime1"; },
       {"No08Anime1: is not an animation of room 7"}},
      {"a trigger without a branch", [](Timeline& t) { t.cues.clear(); },
       {"No07Anime1: its trigger has no branch", "No07Anime1 Anime1: has no branch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Timeline t = sound;
    c.spoil(t);
    EXPECT_EQ(puzzles::check(t, room7.base()), c.faults);
  }
}

}  // namespace
