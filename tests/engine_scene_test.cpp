// Scene files: the load order, what fields and bindings receive, and the refusals.
#include <algorithm>

#include <fstream>

#include "engine/config_file.h"
#include "engine/json_tree.h"
#include "engine/scene_loader.h"
#include "support.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Tests write scene files with writeScene, load them by bare name through eng(), then read the
// outcome from one of three places: the journal that Probe components write to, the live objects
// found by path, or the errors held by a LogCapture. A good load must leave its objects findable;
// a refused one must return false, log one error and leave the previous scene active. The fixture
// adds nothing to EngineTest; it gives these tests their own suite name. The JsonTree and
// ConfigFile tests below use plain TEST because they touch no engine.
class Scenes : public EngineTest {};

// A's "target" and "peer" both point into B, which stands later in the file, so references can't
// be settled while A is being read. The label inside "Awake a" comes from the file, which shows
// that fields are filled before the creation call runs.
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
  // Both Awake entries come before the first Start. A loader that finished A before turning to B
  // would give Awake a, Start a, Awake b, Start b and fail here.
  EXPECT_EQ(journal(), (std::vector<std::string>{"Awake a", "Awake b", "Start a", "Start b"}));
  Probe* a = probe("A");
  EXPECT_EQ(a->value, 3);
  EXPECT_EQ(a->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(a->target, Obj::find("B/Inner"));
  EXPECT_EQ(a->peer.get(), probe("B"));
  Obj inner = Obj::find("B/Inner");
  // The file gives two numbers, so z takes 0.
  EXPECT_EQ(inner.localPosition(), (platform::Vec3{1, 2, 0}));
  EXPECT_EQ(inner.rotation(), 90);
  EXPECT_EQ(inner.image().sprite, "door");
  EXPECT_FALSE(inner.image().enabled);
  // Exact comparison is sound because 0.5 has an exact float form.
  EXPECT_EQ(inner.image().fillAmount, 0.5f);
  EXPECT_EQ(inner.text().fontSize, 12);
  EXPECT_EQ(inner.path(), "B/Inner");
}

TEST_F(Scenes, ButtonArgumentsAndSliderValuesReachTheOperation) {
  // "Scale" is given the integer 1 although it takes a float, so a whole number must be accepted
  // there. The slider's binding has no "arg": the operation receives the slider's new value
  // instead.
  writeScene("s", R"({"objects": [
    {"name": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
    {"name": "Int", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Add", "arg": 4}]}},
    {"name": "Float", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Scale", "arg": 1}]}},
    {"name": "Str", "button": {"onClick": [{"target": "P", "component": "Probe", "operation": "Say", "arg": "x y"}]}},
    {"name": "Vol", "slider": {"min": 0, "max": 1, "value": 0.2,
       "onChange": [{"target": "P", "component": "Probe", "operation": "Scale"}]}}]})");
  ASSERT_TRUE(eng().loadScene("s"));
  // Loading has already written P's creation entries. Without this clear they would stand ahead of
  // the calls compared below.
  journal().clear();
  for (const char* b : {"Int", "Float", "Str"}) ASSERT_TRUE(host().tap(b));
  eng().moveSlider(Obj::find("Vol").id(), 0.75f);
  eng().moveSlider(Obj::find("Vol").id(), 7.0f);  // clamped to the range
  host().frames(1);
  // Scale journals its argument times a hundred: the button's 1 gives Scale100, the slider's 0.75
  // gives Scale75, and 7.0 held to the maximum of 1 gives Scale100 again. The operation therefore
  // sees the clamped value, not the raw one.
  EXPECT_EQ(journal(), (std::vector<std::string>{"Add4 p", "Scale100 p", "Say:x y p", "Scale75 p",
                                                 "Scale100 p"}));
  // The slider also stores the clamped value, so what it holds agrees with what the operation was
  // told.
  EXPECT_EQ(Obj::find("Vol").slider().value, 1.0f);
}

// One scene that must not load. The pointers refer to string literals, which live as long as the
// program, so rows can be held in a constant array without owning anything.
struct Refusal {
  const char* what;
  const char* scene;
  const char* message;  // a fragment the error must carry
};

// Give a new row a single fault and keep the rest of its scene valid, because the test accepts
// exactly one logged error. Some rows differ by a fine point: "Keeper" does exist on K but is the
// wrong type for "peer", and "Later" is a known operation that timed calls can run by name, yet a
// button may not bind it.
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
    // "good" is loaded afresh in each round, so the later checks on activeScene and on the object
    // Good never lean on what the round before left behind.
    ASSERT_TRUE(eng().loadScene("good"));
    writeScene("bad", r.scene);
    // The capture starts after "good" has loaded, so the count below covers the refused load
    // alone.
    platform::LogCapture logs;
    EXPECT_FALSE(eng().loadScene("bad"));
    // This is an ASSERT because the next line reads element 0. The count also demands that a
    // refusal be told once, without follow-on errors.
    ASSERT_EQ(logs.errors().size(), 1u);
    const std::string e = logs.errors()[0];
    EXPECT_NE(e.find("bad.json: "), std::string::npos) << e;
    EXPECT_NE(e.find(r.message), std::string::npos) << e;
    EXPECT_EQ(eng().activeScene(), "good");
    EXPECT_TRUE(Obj::find("Good").alive()) << "the loaded scene stays";
  }
}

// Numbers out of range, nesting past the limits and damaged JSON. '@' marks where the
// refusal must point; the message names the file, that line and column, the place and the
// reason.
struct Placed {
  const char* what;
  // Owned strings rather than the pointers used in Refusal, since two of the scenes are built at
  // run time by nestedChildren and others carry raw bytes or line breaks.
  std::string scene;
  // The place as the message spells it. Value checks name the object, as in objects[0] "A" text,
  // while faults met during parsing, such as 1e400 or a repeated key, give a bare path such as
  // objects[0].position[0].
  std::string where;
  std::string reason;
};

// Builds a chain of objects, each the sole child of the one before, with the mark in front of the
// innermost. Depth 2 gives {"objects": [{"name": "n", "children": [@{"name": "n"}]}]}. The depth
// must be at least 1: with 0 there is no mark, and a caller that erases it at the position
// returned by find would make erase throw.
std::string nestedChildren(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += std::string(i ? R"(, "children": [)" : "") + (i + 1 == depth ? "@" : "") + R"({"name": "n")";
  // Closing runs from the inside out. All but the outermost object sit in a "children" array, so
  // they close with both brackets; the last gets a brace alone, and the return adds the end of
  // "objects" and of the file.
  for (int i = 0; i < depth; ++i) s += i + 1 < depth ? "}]" : "}";
  return s + "]}";
}

// Gives the path of the innermost object of nestedChildren at the same depth: 3 gives
// objects[0].children[0].children[0]. Keep the two in step, since the row for objects one level
// too deep pairs them.
std::string childrenPlace(int depth) {
  std::string s = "objects[0]";
  for (int i = 1; i < depth; ++i) s += ".children[0]";
  return s;
}

std::vector<Placed> placedRefusals() {
  // Shared by the int field and the int argument rows. Their values are ones that a careless
  // narrowing to 32 bits would hide: 4294967296 would become 0, and 3000000000 would become
  // -1294967296.
  const std::string intRange = "from -2147483648 to 2147483647";
  // The sizes are picked against the types: 1e308 fits a double but not a float, so it reaches the
  // range check, while 1e400 fits neither and is refused as a number. The mark shows which spot
  // takes the blame: "min" when the slider is upside down, the second value when a key is
  // repeated, the first byte of a broken UTF-8 sequence, and the end of the text when the file is
  // cut short.
  return {
      {"font size beyond int", "{\"objects\": [{\"name\": \"A\",\n  \"text\": {\"text\": \"x\", \"fontSize\": @1e39}}]}",
       "objects[0] \"A\" text", "\"fontSize\" must be a whole number from 1 to 1000"},
      {"font size not whole", R"({"objects": [{"name": "A", "text": {"fontSize": @12.5}}]})", "objects[0] \"A\" text",
       "\"fontSize\" must be a whole number from 1 to 1000"},
      {"font size zero", R"({"objects": [{"name": "A", "text": {"fontSize": @0}}]})", "objects[0] \"A\" text",
       "\"fontSize\" must be a whole number from 1 to 1000"},
      {"colour channel below 0", "{\"objects\": [\n{\"name\": \"A\", \"image\": {\"color\": [1, @-3, 0]}}]}",
       "objects[0] \"A\" image", "\"color\" must be [r, g, b] or [r, g, b, a] in 0..1"},
      {"colour channel far above 1", R"({"objects": [{"name": "A", "text": {"color": [0, 0, 0, @1e308]}}]})",
       "objects[0] \"A\" text", "\"color\" must be [r, g, b] or [r, g, b, a] in 0..1"},
      {"position beyond a float", R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [@1e308, 0]}]}]})",
       "objects[0].children[0] \"A/B\"", "\"position\" must be [x, y] or [x, y, z], each a number from -1000000 to 1000000"},
      {"negative size", R"({"objects": [{"name": "A", "size": [10, @-1]}]})", "objects[0] \"A\"",
       "\"size\" must be [width, height], each a number from 0 to 1000000"},
      {"rotation past a turn", R"({"objects": [{"name": "A", "rotation": @720}]})", "objects[0] \"A\"",
       "\"rotation\" must be a number from -360 to 360"},
      {"fill above 1", R"({"objects": [{"name": "A", "image": {"fill": @1.5}}]})", "objects[0] \"A\" image",
       "\"fill\" must be a number from 0 to 1"},
      {"volume above 1", R"({"objects": [{"name": "A", "audio": {"clip": "c", "volume": @2}}]})", "objects[0] \"A\" audio",
       "\"volume\" must be a number from 0 to 1"},
      {"slider bound beyond the sane", R"({"objects": [{"name": "A", "slider": {"min": @-1e300}}]})",
       "objects[0] \"A\" slider", "\"min\" must be a number from -1000000 to 1000000"},
      {"slider value outside its range", R"({"objects": [{"name": "A", "slider": {"min": 0, "max": 1, "value": @2}}]})",
       "objects[0] \"A\" slider", "\"value\" must lie from \"min\" to \"max\""},
      {"slider upside down", R"({"objects": [{"name": "A", "slider": {"min": @2, "max": 1, "value": 1.5}}]})",
       "objects[0] \"A\" slider", "\"min\" must not lie above \"max\""},
      {"int field beyond int", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"value": @4294967296}}]}]})",
       "objects[0] \"A\" component Probe field \"value\"", "must be a whole number " + intRange},
      {"float field beyond the sane", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"ratio": @1e300}}]}]})",
       "objects[0] \"A\" component Probe field \"ratio\"", "must be a number from -1000000 to 1000000"},
      {"float field outside its declared range", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"percent": @101}}]}]})",
       "objects[0] \"A\" component Probe field \"percent\"", "must be a number from 0 to 100"},
      {"int argument beyond int", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
        "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Add", "arg": @3000000000}]}}]})",
       "objects[0] \"A\" button onClick[0]", "\"arg\" must be a whole number " + intRange},
      {"float argument beyond the sane", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
        "button": {"onClick": [{"target": "A", "component": "Probe", "operation": "Scale", "arg": @-1e300}]}}]})",
       "objects[0] \"A\" button onClick[0]", "\"arg\" must be a number from -1000000 to 1000000"},
      {"number beyond a double", "{\"objects\": [{\"name\": \"A\",\n \"position\": [@1e400, 0]}]}", "objects[0].position[0]",
       "the number 1e400 is beyond the range of numbers"},
      {"negative number beyond a double", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"ratio": @-1e400}}]}]})",
       "objects[0].components[0].fields.ratio", "the number -1e400 is beyond the range of numbers"},
      {"objects one level too deep", nestedChildren(engine::SceneLoader::kMaxObjectDepth + 1),
       childrenPlace(engine::SceneLoader::kMaxObjectDepth + 1), "objects nest deeper than 64 levels"},
      {"a key given twice", R"({"objects": [{"name": "A", "active": true, "name": @"B"}]})", "objects[0].name",
       "the key \"name\" is given twice"},
      {"a name that is not UTF-8", "{\"objects\": [{\"name\": \"A@\xC3\x28\"}]}", "objects[0].name",
       "not valid JSON: a string holds bytes that are not UTF-8"},
      {"a file cut short", "{\"objects\": [{\"name\": \"A\"}@", "objects[0]", "not valid JSON: the file ends inside an array or object"},
  };
}

TEST_F(Scenes, OutOfRangeNumbersDeepNestingAndDamageAreRefusedAtTheirLineAndColumn) {
  // The row is taken by value, so takeMark works on this round's own copy of the scene.
  for (Placed c : placedRefusals()) {
    SCOPED_TRACE(c.what);
    const std::string place = takeMark(c.scene);
    // Stops a row that yields no position before its scene is written and a search text is built
    // from an empty place.
    ASSERT_NE(place, "");
    writeScene("bad", c.scene);
    platform::LogCapture logs;
    EXPECT_FALSE(eng().loadScene("bad"));
    ASSERT_EQ(logs.errors().size(), 1u);
    const std::string e = logs.errors()[0];
    const std::string file = (dir_.path() / "scenes" / "bad.json").string();
    EXPECT_NE(e.find(file + ": " + place + ": " + c.where + ": " + c.reason), std::string::npos)
        << e;
  }
}

// Two limits are at work: 64 levels of objects and 256 levels of JSON brackets. An object in the
// chain costs two bracket levels, its array and itself, so 64 objects use 1 + 2 * 64 = 129 and
// stay well below 256. At 65 the object limit answers first; at 10000 the bracket limit does,
// hence the different wording expected below.
TEST_F(Scenes, NestingLoadsUpToTheLimitAndADeepFileIsRefusedInFewWords) {
  std::string deepest = nestedChildren(engine::SceneLoader::kMaxObjectDepth);
  // This scene has to load, and the mark is not JSON.
  deepest.erase(deepest.find('@'), 1);
  writeScene("deepest", deepest);
  ASSERT_TRUE(eng().loadScene("deepest"));
  std::string path = "n";
  // The loop starts at 1 because the root's name is already in the path: 64 names joined by 63
  // slashes.
  for (int i = 1; i < engine::SceneLoader::kMaxObjectDepth; ++i) path += "/n";
  EXPECT_TRUE(Obj::find(path).alive());

  // Far past the limit, in objects and in a field's value: refused before any recursion, and
  // the message stays short.
  std::string arrays = R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"flags": )" +
                       std::string(10000, '[') + std::string(10000, ']') + "}}]}]}";
  std::string children = nestedChildren(10000);
  children.erase(children.find('@'), 1);
  // Pointers spare a copy of both long strings, which an initializer list of std::string would
  // make.
  for (const std::string* scene : {&children, &arrays}) {
    writeScene("deep", *scene);
    platform::LogCapture logs;
    EXPECT_FALSE(eng().loadScene("deep"));
    ASSERT_EQ(logs.errors().size(), 1u);
    const std::string e = logs.errors()[0];
    EXPECT_NE(e.find("deep.json: line 1, column "), std::string::npos) << e;
    EXPECT_NE(e.find(": arrays and objects nest deeper than 256 levels"), std::string::npos) << e;
    // Spelled out in full, the path to the 257th level of the children scene would pass 1500
    // characters, so this bound holds only if the place is shortened.
    EXPECT_LT(e.size(), 600u) << e;
  }
  EXPECT_EQ(eng().activeScene(), "deepest");
}

// The first half pins the limit from both sides: five open brackets parse and a sixth is refused.
// The second half reuses the same tree, so a failed parse must not spoil the next one.
TEST(JsonTree, NestsExactlyToItsLimitAndKeepsValuesAsWritten) {
  const std::size_t limit = 5;
  engine::JsonTree tree;
  EXPECT_TRUE(tree.parse("[[[[[]]]]]", limit));
  EXPECT_FALSE(tree.parse("[[[[[[]]]]]]", limit));
  EXPECT_EQ(tree.error().reason, "arrays and objects nest deeper than 5 levels");
  // Offsets are byte positions counted from 0, so 5 is the sixth bracket, the first one too many.
  // The path has one [0] for each of the five arrays around it.
  EXPECT_EQ(tree.error().offset, 5u);
  EXPECT_EQ(tree.error().path, "[0][0][0][0][0]");

  // The text opens with a UTF-8 byte order mark, which must be skipped. The numbers sit on edges:
  // 2.5e1 is whole in value but written as a real, 1e-400 is too small for a double yet accepted,
  // unlike 1e400, and 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds.
  const std::string text = "\xEF\xBB\xBF{\"a\": [1, -0, 2.5e1, 1e-400, 9223372036854775808, \"x\\u00e9\\ud83d\\ude00\", true, null],\n \"b\": {}}";
  ASSERT_TRUE(tree.parse(text, limit)) << tree.error().reason;
  const engine::JsonValue& a = *tree.root().find("a");
  std::vector<const engine::JsonValue*> v;
  for (const engine::JsonValue& x : a) v.push_back(&x);
  // An ASSERT, since the checks below index v up to 7.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_TRUE(v[0]->isInteger());
  EXPECT_EQ(v[0]->integer(), 1);
  EXPECT_TRUE(v[1]->isInteger());
  EXPECT_FALSE(v[2]->isInteger());
  EXPECT_EQ(v[2]->number(), 25.0);
  EXPECT_EQ(v[3]->number(), 0.0) << "too small rounds to zero";
  EXPECT_FALSE(v[4]->isInteger()) << "past 64 bits is a real";
  EXPECT_EQ(v[5]->string(), "x\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_TRUE(v[6]->boolean());
  EXPECT_TRUE(v[7]->isNull());
  const engine::JsonValue* b = tree.root().find("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(tree.lineColumn(b->offset()).line, 2u);
  // Lines and columns count from 1, unlike offsets. On the second line come a space, "b" in
  // columns 2 to 4, the colon, another space, and then the brace in column 7.
  EXPECT_EQ(tree.lineColumn(b->offset()).column, 7u);
  // A missing key gives a null pointer, so a caller unsure of the key has to test before
  // dereferencing.
  EXPECT_EQ(tree.root().find("c"), nullptr);
}

// The names cover a parent step, a folder separator, the empty name, a dot and a space.
// sceneExists and loadScene must agree on them, so asking first never promises a scene that then
// fails to load.
TEST_F(Scenes, SceneNamesCannotLeaveTheContentFolder) {
  writeScene("ok", R"({"objects": []})");
  for (const char* name : {"../ok", "scenes/ok", "", "ok.json", "a b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(eng().sceneExists(name));
    EXPECT_FALSE(eng().loadScene(name));
  }
  // The same file loads under its plain name, so "ok.json" above was turned down for its spelling
  // and not for want of a file. It also shows that an empty object list is a valid scene.
  EXPECT_TRUE(eng().loadScene("ok"));
}

// The text settings file: what is refused names the file, where and why, and then nothing of it
// is used; a good file gives its texts.
TEST(ConfigFile, ADamagedFileIsRefusedWithItsPlaceAndGivesNoSettings) {
  // The first row matters most for the empty text checked at the end of the loop: its "url" is
  // good and only "count" is at fault, yet "url" must come back empty because the file is dropped
  // whole.
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"url": "https://example.org", "count": 1e400})", "line 1, column 41: count: the number 1e400 is beyond the range"},
      {"{\n  \"url\": 3\n}", "line 2, column 10: \"url\" must be text"},
      {R"({"url": "a", "url": "b"})", "the key \"url\" is given twice"},
      {R"(["https://example.org"])", "must be an object of text values"},
      {R"({"url": {"deep": [[[[["x"]]]]]}})", "nest deeper than 4"},
      {R"({"url": "https://example.org")", "ends inside an array or object"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto file = dir.path() / "config.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ConfigFile opens it. A named stream still open here could leave the text in its
    // buffer.
    std::ofstream(file, std::ios::trunc) << c.text;
    engine::ConfigFile config(file);
    EXPECT_NE(config.problem().find(file.string() + ": "), std::string::npos) << config.problem();
    EXPECT_NE(config.problem().find(c.says), std::string::npos) << config.problem();
    EXPECT_EQ(config.text("url"), "");
  }
  std::ofstream(dir.path() / "config.json", std::ios::trunc)
      << R"({"comment": "links", "url": "https://example.org/\u00e9"})";
  engine::ConfigFile good(dir.path() / "config.json");
  // An empty problem is the sign of success, so callers can tell a refused file from one that
  // merely lacks a key.
  EXPECT_EQ(good.problem(), "");
  EXPECT_EQ(good.text("url"), "https://example.org/\xc3\xa9");

  engine::ConfigFile folder(dir.path());
  EXPECT_NE(folder.problem().find("not a regular file"), std::string::npos);
  // One byte more than 1 MiB, 1048577 in all. Blanks alone are not valid JSON either, so the
  // message checked below shows that size is the reason given.
  std::ofstream(dir.path() / "big.json") << std::string((1 << 20) + 1, ' ');
  engine::ConfigFile big(dir.path() / "big.json");
  EXPECT_NE(big.problem().find("over the limit"), std::string::npos) << big.problem();
}

}  // namespace
