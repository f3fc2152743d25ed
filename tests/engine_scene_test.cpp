// Scene files: the load order, what fields and bindings receive, and the refusals.
#include "support.h"

using namespace testing_support;
using platform::Obj;

namespace {

class Scenes : public EngineTest {};

TEST_F(Scenes, LoadSetsFieldsThenRunsEveryCreationCallInDocumentOrderThenStarts) {
  writeScene("s", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {
       "label": "a", "value": 3, "target": "B/Inner", "flags": [true, false, true],
       "peer": {"object": "B", "component": "Probe"}}}]},
    {"name": "B", "components": [{"type": "Probe", "fields": {"label": "b"}}],
     "children": [{"name": "Inner", "position": [1, 2], "rotation": 90, "size": [10, 20],
                   "image": {"sprite": "door", "color": [1, 0, 0], "fill": 0.5, "enabled": false},
                   "text": {"text": "hi", "fontSize": 12}}]}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"Awake a", "Awake b", "Start a", "Start b"}));
  Probe* a = probe("A");
  EXPECT_EQ(a->value, 3);
  EXPECT_EQ(a->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(a->target, Obj::find("B/Inner"));
  EXPECT_EQ(a->peer.get(), probe("B"));
  Obj inner = Obj::find("B/Inner");
  EXPECT_EQ(inner.localPosition(), (platform::Vec3{1, 2, 0}));
  EXPECT_EQ(inner.rotation(), 90);
  EXPECT_EQ(inner.image().sprite, "door");
  EXPECT_FALSE(inner.image().enabled);
  EXPECT_EQ(inner.image().fillAmount, 0.5f);
  EXPECT_EQ(inner.text().fontSize, 12);
  EXPECT_EQ(inner.path(), "B/Inner");
}

TEST_F(Scenes, ButtonArgumentsAndSliderValuesReachTheOperation) {
  writeScene("s", R"({"objects": [
    {"name": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
    {"name": "Int", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Add", "arg": 4}]}},
    {"name": "Float", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Scale", "arg": 1}]}},
    {"name": "Str", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Say", "arg": "x y"}]}},
    {"name": "Vol", "slider": {"min": 0, "max": 1, "value": 0.2,
       "onChange": [{"target": "P", "component": "Probe", "operation": "Scale"}]}}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  journal().clear();
  for (const char* b : {"Int", "Float", "Str"}) ASSERT_TRUE(host().tap(b));
  eng().moveSlider(Obj::find("Vol").id(), 0.75f);
  eng().moveSlider(Obj::find("Vol").id(), 7.0f);  // clamped to the range
  host().frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Add4 p", "Scale100 p", "Say:x y p", "Scale75 p",
                                                 "Scale100 p"}));
  EXPECT_EQ(Obj::find("Vol").slider().value, 1.0f);
}

struct Refusal {
  const char* what;
  const char* scene;
  const char* message;  // a fragment the error must carry
};

const Refusal kRefusals[] = {
    {"not JSON", R"({"objects": [)", "not valid JSON"},
    {"unknown top key", R"({"objects": [], "extra": 1})", "unknown key \"extra\""},
    {"nameless", R"({"objects": [{"active": true}]})", "objects[0]: every object needs a non-empty \"name\""},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "objects[0] \"A\" components[0]: unknown component type Nope"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"valu": 1}}]}]})",
     "\"A\" component Probe: unknown field \"valu\""},
    {"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"value": "1"}}]}]})",
     "field \"value\": must be a int"},
    {"wrong list item", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"flags": [true, 1]}}]}]})",
     "field \"flags\": must be a list of bool"},
    {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "B"}}]}]})",
     "reference \"B\" names no object in this file"},
    {"ambiguous reference", R"({"objects": [{"name": "B"}, {"name": "B"},
        {"name": "A", "components": [{"type": "Probe", "fields": {"target": "B"}}]}]})",
     "names more than one object"},
    {"component of the wrong type", R"({"objects": [{"name": "K", "components": [{"type": "Keeper"}]},
        {"name": "A", "components": [{"type": "Probe", "fields": {"peer": {"object": "K", "component": "Keeper"}}}]}]})",
     "component Keeper does not fit this field"},
    {"unknown operation", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
        "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Pong"}]}}]})",
     "objects[0] \"A\" button onClick[0]: Probe has no operation \"Pong\""},
    {"private operation", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
        "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Later"}]}}]})",
     "Probe.Later is not public"},
    {"argument of the wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
        "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Add", "arg": "two"}]}}]})",
     "Probe.Add takes int, given string"},
    {"component missing on target", R"({"objects": [{"name": "A"},
        {"name": "B", "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Ping"}]}}]})",
     "\"A\" has no component \"Probe\""},
    {"bad colour", R"({"objects": [{"name": "A", "image": {"color": "red"}}]})", "\"A\" image: \"color\" must be"},
};

TEST_F(Scenes, AFaultyFileIsRefusedWholeWithFilePlaceAndReason) {
  writeScene("good", R"({"objects": [{"name": "Good", "components": [{"type": "Probe"}]}]})");
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(eng().loadScene("good"));
    writeScene("bad", r.scene);
    platform::LogCapture logs;
    EXPECT_FALSE(eng().loadScene("bad"));
    ASSERT_EQ(logs.errors().size(), 1u);
    const std::string e = logs.errors()[0];
    EXPECT_NE(e.find("bad.json: "), std::string::npos) << e;
    EXPECT_NE(e.find(r.message), std::string::npos) << e;
    EXPECT_EQ(eng().activeScene(), "good");
    EXPECT_TRUE(Obj::find("Good").alive()) << "the loaded scene stays";
  }
}

TEST_F(Scenes, SceneNamesCannotLeaveTheContentFolder) {
  writeScene("ok", R"({"objects": []})");
  for (const char* name : {"../ok", "scenes/ok", "", "ok.json", "a b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(eng().sceneExists(name));
    EXPECT_FALSE(eng().loadScene(name));
  }
  EXPECT_TRUE(eng().loadScene("ok"));
}

}  // namespace
