// The prop refresher of every room through the real component, each room's puzzles alone in
// a scene; and the check of the prop rule lists.
#include "puzzle_support.h"

#include "rooms/data/room.h"

using namespace testing_support;

namespace {

using Names = std::vector<std::string>;

class Props : public PuzzleTest {
 protected:
  static std::string refresher(int room) { return "ImageDelNo" + std::to_string(room); }
  static platform::Obj prop(const std::string& name) { return platform::Obj::find("Puzzles/" + name); }
  static void put(const Names& props, bool shownNow) {
    for (const std::string& p : props) prop(p).setActive(shownNow);
  }
  // The props among these that are shown; a prop missing from the scene is a failure.
  static Names shownOf(const Names& props) {
    Names out;
    for (const std::string& p : props) {
      if (!prop(p).alive()) ADD_FAILURE() << "no prop " << p;
      else if (prop(p).activeSelf()) out.push_back(p);
    }
    return out;
  }
  void frame() { gameHost().frames(1); }
};

// ---- every rule of every room

enum class Form { Hide, Show, Follow };

struct Rule {
  int room;
  const char* name;
  int flag;
  Form form;
  Names props;
};

const Rule kRules[] = {
    {2, "Del1No48", 109, Form::Hide, {"Kesi1"}},
    {2, "Del2No48", 108, Form::Show, {"Kesi2"}},
    {2, "Del3No48", 110, Form::Show, {"Kesi3"}},
    {2, "Del12No48", 133, Form::Hide, {"Kesi12"}},
    {3, "Del1No03", 79, Form::Hide, {"Kesi1"}},
    {4, "Del1No04", 106, Form::Hide, {"Kesi1"}},
    {5, "Del1No05", 109, Form::Hide, {"Kesi1"}},
    {5, "Del2No05", 114, Form::Hide, {"Kesi2"}},
    {6, "Del1No50", 110, Form::Hide, {"Kesi1"}},
    {6, "Del2No50", 109, Form::Hide, {"Kesi2"}},
    {6, "Del3No50", 111, Form::Follow, {"Kesi3"}},
    {6, "Del4No50", 105, Form::Hide, {"Kesi4"}},
    {7, "Del1No50", 110, Form::Hide, {"Kesi1"}},
    {7, "Del2No50", 109, Form::Hide, {"Kesi2"}},
    {7, "Del3No50", 111, Form::Follow, {"Kesi3"}},
    {7, "Del4No50", 105, Form::Hide, {"Kesi4"}},
    {8, "Del1No08", 85, Form::Hide, {"Kesi1"}},
    {8, "Del2No08", 83, Form::Hide, {"Kesi2"}},
    {8, "Del3No08", 111, Form::Hide, {"Kesi3"}},
    {8, "Del4No08", 112, Form::Hide, {"Kesi4"}},
    {9, "Del1No09", 107, Form::Hide, {"Kesi1"}},
    {9, "Del2No09", 110, Form::Hide, {"Kesi2"}},
    {9, "Del3No09", 118, Form::Hide, {"Kesi3"}},
    {9, "Del4No09", 120, Form::Hide, {"Kesi4"}},
    {9, "Del5No09", 120, Form::Hide, {"Kesi5"}},
    {10, "Del1No10", 85, Form::Hide, {"Kesi1"}},
    {10, "Del2No10", 107, Form::Hide, {"Kesi2"}},
    {10, "Del3No10", 116, Form::Hide, {"Kesi3"}},
    {11, "Del2No16", 115, Form::Show, {"Kesi2"}},
    {11, "Del3No16", 116, Form::Hide, {"Kesi3"}},
    {11, "Del4No16", 102, Form::Follow, {"Kesi5"}},
    {11, "Del5No16", 119, Form::Hide, {"Kesi6"}},
    {11, "Del6No16", 120, Form::Hide, {"Kesi7"}},
    {11, "Del16No16", 145, Form::Show, {"Kesi21"}},
    {12, "Del1No12", 112, Form::Hide, {"Kesi1"}},
    {12, "Del2No12", 80, Form::Hide, {"Kesi2"}},
    {12, "Del3No12", 118, Form::Hide, {"Kesi3"}},
    {12, "Del4No12", 124, Form::Hide, {"Kesi4", "Kesi5"}},
    {12, "Del5No12", 120, Form::Hide, {"Kesi6"}},
    {13, "Del1No13", 105, Form::Hide, {"Kesi1"}},
    {13, "Del2No13", 111, Form::Hide, {"Kesi2"}},
    {13, "Del3No13", 118, Form::Hide, {"Kesi3"}},
    {13, "Del4No13", 119, Form::Hide, {"Kesi4", "Kesi5"}},
    {14, "Del1No14", 109, Form::Hide, {"Kesi1"}},
    {14, "Del2No14", 111, Form::Hide, {"Kesi2"}},
    {14, "Del3No14", 112, Form::Hide, {"Kesi3"}},
    {14, "Del4No14", 113, Form::Hide, {"Kesi4"}},
    {14, "Del5No14", 83, Form::Hide, {"Kesi5"}},
    {15, "Del1No15", 81, Form::Hide, {"Kesi1"}},
    {15, "Del2No15", 110, Form::Show, {"Kesi2"}},
    {15, "Del3No15", 111, Form::Show, {"Kesi3"}},
};

// Per rule: with its flag clear a hide or show rule leaves its props as they are and a follow
// rule shows its prop; with the flag set the rule's own operation acts at once, and every
// frame puts the props back however often something else changes them.
TEST_F(Props, EveryRuleActsOnItsFlagInItsForm) {
  int room = 0;
  for (const Rule& r : kRules) {
    SCOPED_TRACE(testing::Message() << "room " << r.room << " " << r.name);
    if (r.room != room) {
      room = r.room;
      enterPuzzles(room);
      int rules = 0;
      for (const Rule& other : kRules) rules += other.room == room;
      EXPECT_EQ(rooms::roomData(room).props.size(), static_cast<std::size_t>(rules)) << "rules of the room";
    }
    core::roomStore(room).ResetFlags();
    const bool setLook = r.form == Form::Show;  // the look while the flag is set
    const Names whenSet = setLook ? r.props : Names{};

    if (r.form == Form::Follow) {
      put(r.props, false);
      frame();
      EXPECT_EQ(shownOf(r.props), r.props) << "flag clear: shown on every frame";
    } else {
      for (bool look : {true, false}) {
        put(r.props, look);
        frame();
        EXPECT_EQ(shownOf(r.props), look ? r.props : Names{}) << "flag clear: untouched";
      }
    }

    setFlag(r.flag);
    put(r.props, !setLook);
    ASSERT_TRUE(call(refresher(room), r.name));
    EXPECT_EQ(shownOf(r.props), whenSet) << "the rule's operation";
    put(r.props, !setLook);
    frame();
    EXPECT_EQ(shownOf(r.props), whenSet) << "flag set: put back on the next frame";

    if (r.form == Form::Follow) {
      setFlag(r.flag, false);
      frame();
      EXPECT_EQ(shownOf(r.props), r.props) << "cleared again: shown again";
    }
  }
}

// ---- passes

// A continued room: the flags come from the save before the scene loads, and the first frame
// already brings every prop into line.
TEST_F(Props, SavedFlagsShapeThePropsFromTheFirstFrame) {
  struct Case {
    int room;
    std::vector<int> saved;
    Names props;   // of the room's props, the ones looked at
    Names before;  // shown as the scene loads
    Names after;   // shown after the first frame
  };
  const Case cases[] = {
      {8, {85}, {"Kesi1", "Kesi2", "Kesi3", "Kesi4"}, {"Kesi1", "Kesi2", "Kesi3", "Kesi4"}, {"Kesi2", "Kesi3", "Kesi4"}},
      {7, {111}, {"Kesi1", "Kesi3"}, {"Kesi1", "Kesi3"}, {"Kesi1"}},
      {12, {124, 120}, {"Kesi3", "Kesi4", "Kesi5", "Kesi6"}, {"Kesi3", "Kesi4", "Kesi5", "Kesi6"}, {"Kesi3"}},
      {15, {110}, {"Kesi1", "Kesi2", "Kesi3"}, {"Kesi1"}, {"Kesi1", "Kesi2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room);
    enterPuzzles(c.room);
    core::FlagStore& store = core::roomStore(c.room);
    store.ResetFlags();
    for (int f : c.saved) setFlag(f);
    store.SaveFlags();
    store.ResetFlags();
    store.LoadFlags();
    ASSERT_TRUE(gameHost().engine().loadScene("puzzles"));
    EXPECT_EQ(shownOf(c.props), c.before);
    frame();
    EXPECT_EQ(shownOf(c.props), c.after);
  }
}

TEST_F(Props, RoomNinesTwoPropsOnOneFlagGoInOnePass) {
  enterPuzzles(9);
  setFlag(120);
  frame();
  EXPECT_EQ(shownOf({"Kesi4", "Kesi5"}), Names{});
}

// Room 7's follow rule tracks the animation's flag both ways.
TEST_F(Props, RoomSevensPropReturnsWithTheAnimationsLastStep) {
  enterPuzzles(7);
  setFlag(111);
  frame();
  EXPECT_FALSE(shown("Kesi3")) << "hidden while the animation is armed";
  ASSERT_TRUE(call("No07Anime1", "Anime1"));
  const double start = now();
  while (view() != 57 && now() - start < 4) {
    EXPECT_FALSE(shown("Kesi3"));
    frame();
  }
  ASSERT_EQ(view(), 57) << "the last step ran";
  ASSERT_FALSE(flag(111));
  frame();
  EXPECT_TRUE(shown("Kesi3"));
}

TEST_F(Props, RoomTwelvesPropHidesWhileItsAnimationIsStillRunning) {
  enterPuzzles(12);
  ASSERT_TRUE(call("No12Amime1", "Amime1"));
  frame();
  EXPECT_FALSE(shown("Kesi6"));
  EXPECT_TRUE(shown("No12Amime1/bed1")) << "the animation's steps are still to come";
}

// ---- a missing prop

// The pass ends at the rule that needs the missing prop: the rules before it ran, the rules
// after it did not, and so on every frame while it needs the prop.
TEST_F(Props, AMissingPropEndsEachPassAtItsRule) {
  enterPuzzles(9);
  prop("Kesi3").destroy();
  setFlag(107);  // Del1No09, before it
  setFlag(118);  // Del3No09 needs Kesi3
  setFlag(120);  // Del4No09 and Del5No09, after it
  platform::LogCapture logs;
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    frame();
    EXPECT_EQ(shownOf({"Kesi1", "Kesi4", "Kesi5"}), (Names{"Kesi4", "Kesi5"}));
    ASSERT_EQ(logs.errors().size(), static_cast<std::size_t>(i));
    EXPECT_NE(logs.errors().back().find("ImageDelNo9"), std::string::npos) << logs.errors().back();
  }
  // A hide rule needs its props only while its flag is set.
  setFlag(118, false);
  frame();
  EXPECT_EQ(shownOf({"Kesi4", "Kesi5"}), Names{});
  EXPECT_EQ(logs.errors().size(), 2u);
}

// A rule changes its props in its listed order: one missing ends the rule's call there, the
// props before it changed and those after it as they were.
TEST_F(Props, ARuleChangesItsPropsInTheirOrderUpToAMissingOne) {
  for (const Rule& r : kRules) {
    if (r.props.size() < 2) continue;
    for (std::size_t gone = 0; gone < r.props.size(); ++gone) {
      SCOPED_TRACE(testing::Message() << "room " << r.room << " " << r.name << " without " << r.props[gone]);
      enterPuzzles(r.room);
      core::roomStore(r.room).ResetFlags();
      const bool setLook = r.form == Form::Show;
      put(r.props, !setLook);
      prop(r.props[gone]).destroy();
      setFlag(r.flag);
      platform::LogCapture logs;
      ASSERT_TRUE(call(refresher(r.room), r.name));
      EXPECT_EQ(logs.errors().size(), 1u);
      for (std::size_t i = 0; i < r.props.size(); ++i) {
        if (i == gone) continue;
        EXPECT_EQ(prop(r.props[i]).activeSelf(), i < gone ? setLook : !setLook) << r.props[i];
      }
    }
  }
}

// A follow rule needs its prop on every frame, its flag clear or not.
TEST_F(Props, AMissingFollowPropEndsEveryPass) {
  enterPuzzles(6);
  prop("Kesi3").destroy();
  setFlag(105);  // Del4No50, after it
  platform::LogCapture logs;
  frame();
  EXPECT_TRUE(shown("Kesi4"));
  ASSERT_EQ(logs.errors().size(), 1u);
  EXPECT_NE(logs.errors().front().find("ImageDelNo6"), std::string::npos) << logs.errors().front();
}

// ---- the check of a prop rule list

TEST(PropCheck, EachFaultOfARuleListIsReported) {
  using core::ObjectRule;
  using core::ObjectRules;
  const rooms::RoomData& room9 = rooms::roomData(9);
  ASSERT_EQ(rooms::check(room9), Names{});
  struct Case {
    const char* what;
    std::function<void(ObjectRules&)> spoil;
    Names faults;
  };
  const Case cases[] = {
      {"a prop not named Kesi", [](ObjectRules& r) { r[3] = core::hideWhile("Del4No09", {"Prop4"}, 120); },
       {"room 9 ImageDelNo9 Del4No09: \"Prop4\" is not an object name of this family"}},
      {"a prop numbered 0", [](ObjectRules& r) { r[3] = core::hideWhile("Del4No09", {"Kesi0"}, 120); },
       {"room 9 ImageDelNo9 Del4No09: \"Kesi0\" is not an object name of this family"}},
      {"a flag past the store", [](ObjectRules& r) { r[0] = core::hideWhile("Del1No09", {"Kesi1"}, 256); },
       {"room 9 ImageDelNo9 Del1No09: flag 256 is outside 0..255"}},
      {"a negative flag", [](ObjectRules& r) { r[1] = core::showWhile("Del2No09", {"Kesi2"}, -1); },
       {"room 9 ImageDelNo9 Del2No09: flag -1 is outside 0..255"}},
      {"one prop in two rules", [](ObjectRules& r) { r[4] = core::hideWhile("Del5No09", {"Kesi4"}, 120); },
       {"room 9 ImageDelNo9 Del5No09: Kesi4 is driven by two rules"}},
      {"one name for two rules", [](ObjectRules& r) { r[4].name = "Del4No09"; },
       {"room 9 ImageDelNo9 Del4No09: named twice"}},
      {"a rule driving nothing", [](ObjectRules& r) { r.push_back(core::hideWhile("Del6No09", {}, 121)); },
       {"room 9 ImageDelNo9 Del6No09: drives no object"}},
      {"a row short of looks", [](ObjectRules& r) { r.push_back(ObjectRule{"Del6No09", {"Kesi6"}, {{{core::on(121)}, {}}}}); },
       {"room 9 ImageDelNo9 Del6No09: a row gives 0 looks for 1 objects"}},
      {"no rules", [](ObjectRules& r) { r.clear(); }, {"room 9 ImageDelNo9: no rules"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rooms::RoomData copy = room9;
    c.spoil(copy.props);
    EXPECT_EQ(rooms::check(copy), c.faults);
  }
}

}  // namespace
