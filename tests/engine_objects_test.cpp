// Objects, handles, components, find-by-type, keep-alive, dispatch and fault containment.
#include <thread>

#include "support.h"

using namespace testing_support;
using platform::Obj;

namespace {

// The tests lean on this layout. The probes are created in the order a, child, b; Root/B carries
// two components, so losing one can be told from losing the object; ButtonB puts a failing call
// between two that work. That makes four components in all.
const char* kTwoProbes = R"({"objects": [
  {"name": "Root", "children": [
    {"name": "A", "components": [{"type": "Probe", "fields": {"label": "a", "flags": [true, false]}}],
     "children": [{"name": "Child", "components": [{"type": "Probe", "fields": {"label": "child"}}]}]},
    {"name": "B", "components": [{"type": "Probe", "fields": {"label": "b"}},
                                 {"type": "OtherProbe", "fields": {"label": "b2"}}]},
    {"name": "ButtonA", "button": {"onClick": [{"target": "Root/A", "component": "Probe", "operation": "Ping"}]}},
    {"name": "ButtonB", "button": {"onClick": [{"target": "Root/B", "component": "Probe", "operation": "Add", "arg": 2},
                                               {"target": "Root/B", "component": "Probe", "operation": "Explode"},
                                               {"target": "Root/B", "component": "Probe", "operation": "Add", "arg": 3}]}}
  ]}]})";

class EngineObjects : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeScene("two", kTwoProbes);
    writeScene("empty", R"({"objects": []})");
    // A fatal failure in SetUp keeps the test body from running, so each test can count on this
    // scene being loaded.
    ASSERT_TRUE(eng().loadScene("two"));
  }
};

TEST_F(EngineObjects, DestroyedObjectAndItsChildrenAndComponentsReadAsEmpty) {
  Obj a = Obj::find("Root/A");
  Obj child = Obj::find("Root/A/Child");
  platform::Ref<Probe> pa(probe("Root/A"));
  platform::Ref<Probe> pc(probe("Root/A/Child"));
  // Proves that all four handles were filled, as otherwise reading them as empty below would show
  // nothing.
  ASSERT_TRUE(a && child && pa && pc);

  // Everything below is checked without a frame in between: the handles turn empty at once, while
  // the slots are given back later.
  a.destroy();
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(child.alive());
  EXPECT_FALSE(pa);
  EXPECT_FALSE(pc);
  EXPECT_FALSE(Obj::find("Root/A").alive());
  // A dead handle may be asked whether it is alive, but reading from it throws. The three children
  // left under Root are B and the two buttons.
  EXPECT_THROW(a.name(), platform::EngineError);
  EXPECT_EQ(Obj::find("Root").children().size(), 3u);

  // Reclaimed slots are reused, but old handles stay empty.
  host().frames(1);
  ASSERT_TRUE(eng().loadScene("two"));
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(pa);
  EXPECT_TRUE(Obj::find("Root/A").alive());
}

TEST_F(EngineObjects, AnOperationThatRemovesItsOwnComponentOrObjectFinishesSafely) {
  Probe* b = probe("Root/B");
  platform::Ref<Probe> rb(b);
  EXPECT_TRUE(eng().call(*b, "RemoveMe", {}));
  EXPECT_FALSE(rb);
  // The operation writes this line after removing its own component, so the instance must stay
  // usable until the call returns, even though every handle to it is already empty.
  EXPECT_EQ(journal().back(), "after remove b");
  EXPECT_TRUE(Obj::find("Root/B").alive());
  EXPECT_NE(probe("Root/B", "OtherProbe"), nullptr) << "only the one component goes";

  Probe* a = probe("Root/A");
  EXPECT_TRUE(eng().call(*a, "DestroyMyObject", {}));
  EXPECT_EQ(journal().back(), "after destroy a");
  EXPECT_FALSE(Obj::find("Root/A").alive());
  host().frames(2);  // reclaim runs; the sanitizer build checks nothing is touched after
  // An operation the component does not have gives false. One that exists gives true even when it
  // throws, as OutOfRange does further down.
  EXPECT_FALSE(eng().call(*probe("Root/B", "OtherProbe"), "Nope", {}));
}

TEST_F(EngineObjects, CallsOnARemovedComponentDoNothing) {
  probe("Root/A")->removeSelf();
  // Drops what loading and removal may have written, so that any entry left can only come from the
  // tap.
  journal().clear();
  // The tap itself still succeeds, because the button is there; only its binding has lost its
  // target.
  EXPECT_TRUE(host().tap("Root/ButtonA"));
  EXPECT_TRUE(journal().empty());
}

TEST_F(EngineObjects, DispatchIsPerComponentInstanceNotPerOperationName) {
  journal().clear();
  ASSERT_TRUE(host().tap("Root/ButtonA"));
  // Three live probes know the operation Ping, and only the one named by the binding may answer.
  EXPECT_EQ(journal(), std::vector<std::string>{"Ping a"});
}

TEST_F(EngineObjects, AFaultEndsOnlyItsOwnCallAndIsLoggedWithComponentAndOperation) {
  platform::LogCapture logs;
  ASSERT_TRUE(host().tap("Root/ButtonB"));
  Probe* b = probe("Root/B");
  // Add 2 gives 2, Explode leaves 99 before it throws, and Add 3 makes 102. Had the fault undone
  // its own work the result would be 5, and had it stopped the remaining bindings, 99.
  EXPECT_EQ(b->value, 99 + 3) << "what ran before the fault stands, the next binding runs";
  ASSERT_EQ(logs.errors().size(), 1u);
  EXPECT_EQ(logs.errors()[0], "Probe.Explode: boom");

  logs.clear();
  EXPECT_TRUE(eng().call(*probe("Root/A"), "OutOfRange", {}));
  ASSERT_EQ(logs.errors().size(), 1u);
  // Only the component and operation in front are compared, which leaves the wording of the fault
  // itself open.
  EXPECT_EQ(logs.errors()[0].rfind("Probe.OutOfRange: ", 0), 0u) << logs.errors()[0];
}

TEST_F(EngineObjects, AFailingFrameHookIsLoggedEachFrameAndTheOthersStillRun) {
  // The failing probe stands ahead of the good one, so its fault has to be contained before the
  // good one's turn in the same frame.
  writeScene("frames", R"({"objects": [
    {"name": "Bad", "components": [{"type": "Probe", "fields": {"label": "bad", "failUpdates": true}}]},
    {"name": "Good", "components": [{"type": "Probe", "fields": {"label": "good", "logUpdates": true}}]}]})");
  ASSERT_TRUE(eng().loadScene("frames"));
  journal().clear();
  platform::LogCapture logs;
  host().frames(3);
  // Three frames give three entries: a component whose hook fails is neither switched off nor
  // silenced afterwards.
  EXPECT_EQ(logs.errors(), std::vector<std::string>(3, "Probe.Update: bad frame"));
  EXPECT_EQ(journal(), std::vector<std::string>(3, "Update good"));
}

TEST_F(EngineObjects, FindLiveIsFirstCreatedAndSkipsRemovedAndInactive) {
  platform::IWorld& w = platform::world();
  EXPECT_EQ(w.findLive("Probe"), probe("Root/A"));
  Obj::find("Root/A").setActive(false);
  EXPECT_EQ(w.findLive("Probe"), probe("Root/B")) << "Root/A/Child is inactive with its parent";
  Obj::find("Root/A").setActive(true);
  probe("Root/A")->removeSelf();
  // Child comes before B, since an object's children are created ahead of its next sibling.
  // Removing the component from A leaves the object active, so Child counts again, unlike above,
  // where all of A was hidden.
  EXPECT_EQ(w.findLive("Probe"), probe("Root/A/Child"));
  EXPECT_EQ(w.findLive("Nothing"), nullptr);
  EXPECT_EQ(w.findLive("OtherProbe"), probe("Root/B", "OtherProbe"));
}

TEST_F(EngineObjects, FindNamedIsTheFirstObjectOfThatNameAtAnyDepthShownOrHidden) {
  writeScene("names", R"({"objects": [
    {"name": "Kept", "components": [{"type": "Keeper"}]},
    {"name": "Top", "children": [
      {"name": "Hidden", "active": false, "children": [{"name": "Lamp"}]},
      {"name": "Lamp"}]},
    {"name": "Lamp"}]})");
  ASSERT_TRUE(eng().loadScene("names"));
  // Three objects are called Lamp. This one wins although its parent is hidden, so being inactive
  // does not count against it here as it does in findLive.
  EXPECT_EQ(Obj::findNamed("Lamp"), Obj::find("Top/Hidden/Lamp")) << "depth first, in file order";
  EXPECT_EQ(Obj::findNamed("Kept"), Obj::find("Kept"));
  Obj::find("Top").destroy();
  // Destroying Top takes two of the three lamps, and a root object's parent equals an empty Obj.
  EXPECT_EQ(Obj::findNamed("Lamp").parent(), Obj()) << "the root one is next";
  EXPECT_FALSE(Obj::findNamed("Nothing").alive());
}

TEST_F(EngineObjects, ComponentsOnInactiveObjectsWaitForActivation) {
  writeScene("inactive", R"({"objects": [
    {"name": "Off", "active": false,
     "components": [{"type": "Probe", "fields": {"label": "off", "logUpdates": true}}]}]})");
  journal().clear();
  ASSERT_TRUE(eng().loadScene("inactive"));
  host().frames(2);
  EXPECT_TRUE(journal().empty());
  Obj::find("Off").setActive(true);
  // Awake runs inside setActive itself, before any frame. Start and the first Update follow
  // together in the next frame.
  EXPECT_EQ(journal(), std::vector<std::string>{"Awake off"});
  host().frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Awake off", "Start off", "Update off"}));
}

TEST_F(EngineObjects, AComponentWithoutFrameWorkStillStartsOnceWhenItsObjectShows) {
  // The type records whether it has frame work. A Starter has none, and being left out of the
  // updates must not cost it its Start.
  EXPECT_FALSE(testTypes().find("Starter")->updates);
  EXPECT_TRUE(testTypes().find("Probe")->updates);
  writeScene("starter", R"({"objects": [
    {"name": "On", "components": [{"type": "Starter", "fields": {"label": "on"}}]},
    {"name": "Off", "active": false, "components": [{"type": "Starter", "fields": {"label": "off"}}]}]})");
  journal().clear();
  ASSERT_TRUE(eng().loadScene("starter"));
  // More than one frame, so that a Start repeated in each frame would show up in the journal.
  host().frames(3);
  EXPECT_EQ(journal(), std::vector<std::string>{"Start on"});
  Obj::find("Off").setActive(true);
  host().frames(3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Start on", "Start off"}));
}

TEST_F(EngineObjects, KeepAliveKeepsTheFirstCopyAndALaterDuplicateGoesWithItsWholeObject) {
  writeScene("keep", R"({"objects": [
    {"name": "Store", "components": [{"type": "Keeper", "fields": {"label": "first", "state": 1}}]},
    {"name": "Local", "components": [{"type": "Probe", "fields": {"label": "local"}}]}]})");
  writeScene("keep2", R"({"objects": [
    {"name": "Store", "components": [{"type": "Keeper", "fields": {"label": "second", "state": 2}},
                                     {"type": "Probe", "fields": {"label": "rider"}}]},
    {"name": "Other"}]})");
  ASSERT_TRUE(eng().loadScene("keep"));
  auto* first = dynamic_cast<Keeper*>(platform::world().findLive("Keeper"));
  // 5 is in neither scene file, which give 1 and 2, so finding it after the load proves that the
  // state was kept and not read in again.
  first->state = 5;
  ASSERT_TRUE(eng().loadScene("keep2"));
  EXPECT_FALSE(Obj::find("Local").alive());
  EXPECT_TRUE(Obj::find("Other").alive());
  auto* live = dynamic_cast<Keeper*>(platform::world().findLive("Keeper"));
  EXPECT_EQ(live, first);
  EXPECT_EQ(live->state, 5);
  // No Probe is left at all: the one on Local went with the old scene and the rider with the
  // duplicate store.
  EXPECT_EQ(platform::world().findLive("Probe"), nullptr) << "the duplicate's rider went with it";
  int stores = 0;
  for (auto r : eng().roots()) stores += Obj(r).name() == "Store";
  EXPECT_EQ(stores, 1);
}

TEST_F(EngineObjects, TwoCopiesInOneSceneLeaveExactlyTheFirst) {
  writeScene("double", R"({"objects": [
    {"name": "S1", "components": [{"type": "Keeper", "fields": {"label": "one"}}]},
    {"name": "S2", "components": [{"type": "Keeper", "fields": {"label": "two"}}]}]})");
  ASSERT_TRUE(eng().loadScene("double"));
  EXPECT_TRUE(Obj::find("S1").alive());
  EXPECT_FALSE(Obj::find("S2").alive());
  EXPECT_EQ(dynamic_cast<Keeper*>(platform::world().findLive("Keeper"))->label, "one");
}

TEST_F(EngineObjects, SettingTheSameActiveStateChangesNothing) {
  Obj a = Obj::find("Root/A");
  journal().clear();
  a.setActive(true);
  a.setActive(false);
  // The repeated call is the point here, as is the setActive(true) on an object that is already
  // active.
  a.setActive(false);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(Obj::find("Root/A/Child").activeInHierarchy());
  // Hiding a parent leaves the child's own switch on; only its state in the hierarchy changes.
  EXPECT_TRUE(Obj::find("Root/A/Child").activeSelf());
  EXPECT_TRUE(journal().empty()) << "components already awoken are not woken again";
}

TEST_F(EngineObjects, ActiveInHierarchyFollowsEveryAncestorAndAReusedSlotStartsAfresh) {
  writeScene("nest", R"({"objects": [{"name": "Top", "children": [{"name": "Mid", "children": [
    {"name": "Leaf", "components": [{"type": "Probe", "fields": {"label": "leaf", "logUpdates": true}}]}]}]}]})");
  ASSERT_TRUE(eng().loadScene("nest"));
  host().frames(1);
  Obj top = Obj::find("Top"), mid = Obj::find("Top/Mid"), leaf = Obj::find("Top/Mid/Leaf");
  journal().clear();
  EXPECT_TRUE(leaf.activeInHierarchy());
  top.setActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  host().frames(1);
  // Mid is switched off while Top already hides it, so nothing changes for Leaf yet. The change
  // must still be remembered, or turning Top back on would show Leaf too early.
  mid.setActive(false);
  top.setActive(true);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "Mid is still off";
  host().frames(1);
  EXPECT_TRUE(journal().empty()) << "no update while an ancestor is off";
  mid.setActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  host().frames(1);
  // Just the update: Leaf was awoken and started in the frame before the journal was cleared, and
  // coming back does not repeat either.
  EXPECT_EQ(journal(), std::vector<std::string>{"Update leaf"});

  // The hidden tree goes and its slots take the objects of a new load, all shown.
  top.setActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  top.destroy();
  // Lets the destroyed slots be reclaimed before the load below. A slot that kept its hidden state
  // would make the new Leaf read as inactive.
  host().frames(1);
  ASSERT_TRUE(eng().loadScene("nest"));
  EXPECT_FALSE(leaf.alive());
  EXPECT_TRUE(Obj::find("Top/Mid/Leaf").activeInHierarchy());
  EXPECT_EQ(platform::world().findLive("Probe"), probe("Top/Mid/Leaf"));
}

TEST_F(EngineObjects, PostedWorkRunsOnTheFrameLoopAndIsDroppedForAGoneComponent) {
  Probe* a = probe("Root/A");
  Probe* b = probe("Root/B");
  platform::ComponentId ida = a->id(), idb = b->id();
  // The work holds bare pointers, so the id given with it is what protects it: if the work for b
  // ran after the removal below, it would write through a pointer to a component that is gone.
  std::thread t([&] {
    eng().post(ida, [a] { a->value = 41; });
    eng().post(idb, [b] { b->value = 42; });
  });
  // After the join both pieces of work are queued and the other thread is finished, so a->value
  // can be read here without a race.
  t.join();
  EXPECT_EQ(a->value, 0) << "nothing runs off the loop";
  // Removed after the post but before the frame, so whether the component still lives has to be
  // checked when the work runs, not when it is posted.
  b->removeSelf();
  host().frames(1);
  EXPECT_EQ(a->value, 41);
}

TEST_F(EngineObjects, PauseAndResumeReachEveryComponent) {
  journal().clear();
  eng().setPaused(true);
  eng().setPaused(false);
  int pauses = 0, resumes = 0;
  for (const auto& j : journal()) {
    pauses += j.rfind("Pause", 0) == 0;
    resumes += j.rfind("Resume", 0) == 0;
  }
  // Four are the probes a, child and b and the OtherProbe b2 on Root/B.
  EXPECT_EQ(pauses, 4);
  EXPECT_EQ(resumes, 4);
}

TEST_F(EngineObjects, TapRefusesWhatAPlayerCannotPress) {
  std::string why;
  // Three ways to be refused: an object without a button, a button that is not active, and a path
  // that leads nowhere. For the first two the reason must name the cause; for the last only the
  // refusal is checked.
  EXPECT_FALSE(host().tap("Root/A", &why));
  EXPECT_NE(why.find("no button"), std::string::npos);
  Obj::find("Root/ButtonA").setActive(false);
  EXPECT_FALSE(host().tap("Root/ButtonA", &why));
  EXPECT_NE(why.find("not active"), std::string::npos);
  EXPECT_FALSE(host().tap("Root/Nope", &why));
}

}  // namespace
