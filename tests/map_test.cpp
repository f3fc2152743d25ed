// The room maps: every shipped map reads cleanly, the reader refuses each kind of fault with
// the file, the place and the reason, and the bar shows what the maps name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <sstream>

#include "app/game_types.h"
#include "content/generator/map.h"
#include "content/generator/sight.h"
#include "core/names.h"
#include "engine/headless.h"
#include "inventory/data/tables.h"
#include "platform/world.h"
#include "rooms/data/room.h"
#include "screens/common.h"
#include "mutation.h"
#include "support.h"

namespace {

using nlohmann::json;

// Parses the shipped file anew on each call, so a caller may spoil the result freely: neither the
// shipped map nor the next case sees the change. A file that cannot be opened gives the parser
// empty input, which throws.
json roomMap(int room) {
  std::ifstream in(gen::mapFile(ESCAPE_MAPS_DIR, room));
  return json::parse(in);
}

// What the reader says of a map's text written to the file, or "read without a fault".
std::string refusal(const std::filesystem::path& file, const std::string& text) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it. Truncating matters because cases reuse one path: the tail of
  // a longer earlier map would otherwise remain behind a shorter one.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  try {
    gen::readMap(file);
  } catch (const std::runtime_error& e) {
    // Only a runtime_error counts as a refusal. Any other exception passes through and fails the
    // calling test.
    return e.what();
  }
  // This text contains neither the file's path nor an expected reason, so a fault the reader lets
  // through fails both checks in expectRefused and shows up in their output.
  return "read without a fault";
}
// Dumping goes through a parsed value, so it can only carry faults that JSON itself can hold.
// Faults in the text, such as a doubled key or a number beyond a double, are passed to refusal
// directly.
std::string refusalOf(const json& map, const std::filesystem::path& file) { return refusal(file, map.dump(1)); }

// A spoiled copy of a map is refused, the message naming the file first and saying this.
void expectRefused(json map, const std::function<void(json&)>& spoil, const std::filesystem::path& file,
                   const char* message) {
  // The map came in by value, so this edits a private copy. An exception from the edit, such as
  // viewOf finding no view, is thrown outside refusal's try and fails the test instead of passing
  // for a refusal.
  spoil(map);
  const std::string said = refusalOf(map, file);
  // Searching backwards from position 0 can only match at the very start, so this is a "starts
  // with" check: the path must open the message, not merely occur in it.
  EXPECT_EQ(said.rfind(file.string() + ": ", 0), 0u) << said;
  EXPECT_NE(said.find(message), std::string::npos) << said;
}

// A spoiled copy of a map and what its refusal must say.
struct Spoil {
  // Shown as the trace of a failing case, the only way to tell which row of the table failed.
  const char* what;
  // Edits the parsed map in place and should cause one fault only, since the reader reports a
  // single reason and a second fault could hide the one meant.
  std::function<void(json&)> spoil;
  // Matched as a part of the refusal, so a row may leave off the end of a long message.
  const char* message;
};

// Finds the entry by its "item" number, not its place in the array, and returns a reference so
// that edits reach the map. The reference lasts only until the array grows or loses an entry.
// Throwing when nothing matches keeps a row from spoiling nothing unnoticed.
json& itemOf(json& map, int n) {
  for (json& i : map["items"])
    if (i["item"] == n) return i;
  throw std::runtime_error("no item " + std::to_string(n));
}

// Works as itemOf does, by the "view" number: viewOf(m, 27) is the view numbered 27 wherever it
// stands in the array.
json& viewOf(json& map, int n) {
  for (json& v : map["views"])
    if (v["view"] == n) return v;
  throw std::runtime_error("no view " + std::to_string(n));
}

// Walks the room tables and not the map folder, so a room that gains a controller without a map
// fails here.
TEST(RoomMaps, EveryRoomWithATableHasAMapThatReads) {
  // The tests that read maps register the types first; the one that works on timelines alone does
  // without.
  game::registerAllTypes();
  for (const rooms::RoomData* r : rooms::allRooms()) {
    if (!r->controller) continue;
    SCOPED_TRACE(r->room);
    gen::RoomMap map;
    // Stops the test at the first map that fails to read, as the checks below would otherwise look
    // at an empty RoomMap.
    ASSERT_NO_THROW(map = gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, r->room)));
    EXPECT_EQ(map.room, r->room);
    // The lookup gives a null pointer for a view the map does not hold, so this proves the start
    // view is really there.
    EXPECT_NE(map.view(map.start), nullptr);
  }
}

TEST(RoomMaps, TheReaderRefusesEachFaultWithItsPlaceAndReason) {
  game::registerAllTypes();
  // Each row spoils room 2's map in one place. Sizes are chosen near their limit where that
  // matters: a 200 x 64 hotspot clears the least width of 105 and misses the least height of 65 by
  // one, so only the height can be the reason.
  const Spoil cases[] = {
      {"an unknown key", [](json& m) { m["colour"] = 1; }, "file: unknown key \"colour\""},
      {"an unknown key in a hotspot", [](json& m) { viewOf(m, 1)["hotspots"][0]["size"] = 3; },
       "view 1 hotspots[0]: unknown key \"size\""},
      {"a call of nothing", [](json& m) { viewOf(m, 1)["hotspots"][0]["call"] = "Idou99no02"; },
       "view 1 hotspots[0] \"call\": MovesNo2 has no public operation Idou99no02"},
      {"a private operation", [](json& m) { viewOf(m, 6)["hotspots"] = json::array({{{"caption", "x"}, {"rect", {0, -200, 200, 100}}, {"call", "No02box1Answer.STAGE008"}}}); },
       "No02box1Answer has no public operation STAGE008"},
      {"another room's lock", [](json& m) { viewOf(m, 1)["hotspots"][0]["call"] = "No03box1Answer.AnswerButton"; },
       "No03box1Answer is not a lock or an animation of this room"},
      {"an empty caption", [](json& m) { viewOf(m, 7)["hotspots"][0]["caption"] = " "; },
       "view 7 hotspots[0] \"caption\": is empty"},
      {"a view without a caption", [](json& m) { viewOf(m, 9).erase("caption"); }, "view 9: needs the text \"caption\""},
      {"a view twice", [](json& m) { m["views"].push_back(viewOf(m, 9)); }, "view 9: is listed twice"},
      {"a view beyond the room", [](json& m) { viewOf(m, 9)["back"] = 121; }, "view 9 \"back\": view 121 is not in the room"},
      {"a view that shows but is missing",
       [](json& m) {
         auto& vs = m["views"];
         // The size is read again on each turn because erase shortens the array. The entry after
         // the erased one moves into its place and is passed over, which does no harm here: a view
         // listed twice is refused, so there is one match at most.
         for (std::size_t i = 0; i < vs.size(); ++i)
           if (vs[i]["view"] == 13) vs.erase(i);
       },
       "views: view 13 can show but is not in the map"},
      {"a view without a way out", [](json& m) { viewOf(m, 9).erase("back"); }, "view 9: has no way out"},
      {"an operation bound nowhere",
       [](json& m) {
         // Dropping the entry leaves Save neither bound by a hotspot nor excused. The next row
         // tests the other direction, an entry that excuses an operation which does not exist;
         // together they hold the list to exactly the unbound operations.
         auto& u = m["unbound"];
         for (std::size_t i = 0; i < u.size(); ++i)
           if (u[i]["calls"] == "Save") u.erase(i);
       },
       "unbound: Save is bound by no hotspot and not listed as unbound"},
      {"an unbound entry for nothing", [](json& m) { m["unbound"].push_back({{"calls", "Idou77no02"}, {"why", "?"}}); },
       "Idou77no02 matches no unbound operation"},
      {"a lock on no view", [](json& m) { viewOf(m, 40).erase("pieces"); }, "views: No02box2Answer lies on no view"},
      {"a prop on two views", [](json& m) { viewOf(m, 9)["props"] = json::array({{{"prop", "Kesi12"}, {"at", {0, 0}}, {"caption", "x"}}}); },
       "views: Kesi12 lies on more than one view"},
      {"a prop that covers a spot", [](json& m) { viewOf(m, 7)["props"] = json::array({{{"prop", "Kesi12"}, {"at", {0, 0}}, {"caption", "x"}}}); },
       "view 7 props[0]: prop Kesi12 covers a spot a player presses"},
      {"a hotspot under the menu button", [](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {420, 360, 120, 80}; },
       "view 7 hotspots[0]: lies under the menu button"},
      {"a hotspot under a walking button", [](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {0, -420, 200, 100}; },
       "view 7 hotspots[0]: lies under a walking button"},
      {"a hotspot too small", [](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {0, 0, 40, 40}; },
       "view 7 hotspots[0] \"rect\": is too small to press"},
      {"a hotspot a fingertip tall on the map, less on the screen",
       [](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {0, 0, 200, 64}; },
       "view 7 hotspots[0] \"rect\": is too small to press (105 x 65 at least)"},
      {"a hotspot beyond the picture", [](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {500, 0, 200, 100}; },
       "view 7 hotspots[0] \"rect\": reaches beyond the picture"},
      {"a page the close-up lacks", [](json& m) { m["pages"].push_back({{"page", "11_1"}, {"caption", "x"}}); },
       "page 11_1 is not in the room's close-up"},
      {"a start view not in the map", [](json& m) { m["start"] = 99; }, "\"start\": view 99 is not in the map"},
      {"a lock whose code is nowhere", [](json& m) { viewOf(m, 27).erase("clue"); },
       "views: no view or page shows the code of No02box2Answer"},
      {"a code on its own lock", [](json& m) { viewOf(m, 40)["clue"] = "No02box2Answer"; },
       "view 40: shows the code of the lock that lies on it"},
      {"a clue for another room's lock", [](json& m) { viewOf(m, 27)["clue"] = "No03box1Answer"; },
       "view 27 \"clue\": No03box1Answer is not a lock of this room"},
      {"an item in the bar without a name",
       [](json& m) {
         // Removes the whole entry, while the "empty name" row keeps it and blanks its text.
         // Entries are counted from 0 in messages: the shipped list has ten, so the slot 11 pushed
         // onto its end is reported as items[10].
         auto& items = m["items"];
         for (std::size_t i = 0; i < items.size(); ++i)
           if (items[i]["item"] == 2) items.erase(i);
       },
       "items: item 2 can be in the bar but has no name"},
      {"an item named twice", [](json& m) { m["items"].push_back(itemOf(m, 2)); }, "item 2: is listed twice"},
      {"an empty name", [](json& m) { itemOf(m, 2)["name"] = " "; }, "item 2 \"name\": is empty"},
      {"an item beyond the bar", [](json& m) { m["items"].push_back({{"item", 11}, {"name", "x"}}); },
       "items[10] \"item\": is not a slot of the bar (1 to 10)"},
      {"a variant without its word", [](json& m) { itemOf(m, 3).erase("states"); }, "item 3: Icon3_1 has no state word"},
      {"a word for another item's variant",
       [](json& m) { itemOf(m, 3)["states"].push_back({{"icon", "Icon9_1"}, {"state", "x"}}); },
       "item 3 states[1]: Icon9_1 is not a variant of this item's icon"},
      {"a word given twice", [](json& m) { itemOf(m, 3)["states"].push_back(itemOf(m, 3)["states"][0]); },
       "item 3 states[1]: Icon3_1 is given twice"},
  };
  testing_support::TempDir dir;
  // Every row starts from a newly parsed map, so faults do not add up from one row to the next
  // although all are written to the same file.
  for (const Spoil& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefused(roomMap(2), c.spoil, dir.path() / "room02.json", c.message);
  }
  std::ofstream(dir.path() / "broken.json") << "{\"room\": 2,";
  // The text stops inside an object. The JSON library's own parse error is not a runtime_error, so
  // this passes only if the reader turns it into a refusal of its own.
  EXPECT_THROW(gen::readMap(dir.path() / "broken.json"), std::runtime_error);

  // Room 3 gives no item 9: no hotspot binds its pick-up.
  SCOPED_TRACE("a name for an item never in the bar");
  // Slot 9 is within the bar's 1 to 10, so the range check lets it by and the refusal has to come
  // from following the presses.
  expectRefused(roomMap(3), [](json& m) { m["items"].push_back({{"item", 9}, {"name", "x"}}); },
                dir.path() / "room03.json", "item 9: no press the map binds puts it in the bar");
}


// The map as it is reads; each spoil is refused.
void expectRoom12Refuses(std::span<const Spoil> spoils) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "room12.json";
  // The unspoiled map first takes the same way through dump, file and reader. Once it reads, a
  // refusal below is owed to the spoil and not to the rewriting.
  EXPECT_EQ(refusalOf(roomMap(12), file), "read without a fault");
  for (const Spoil& s : spoils) {
    SCOPED_TRACE(s.what);
    expectRefused(roomMap(12), s.spoil, file, s.message);
  }
}

// Builds one entry of a view's "parts". The number of captions must equal the piece's number of
// parts, 4 for No12Amime1, or the reader has a second reason to refuse. The braced list becomes a
// JSON object because each of its elements is a pair led by a string; callers wrap the result in
// json::array to get a list of one.
json partsOf(const std::string& piece, json at, std::size_t captions) {
  return {{"of", piece}, {"at", std::move(at)}, {"captions", std::vector<std::string>(captions, "a part")}};
}

// Room 12 has a safe (No12box1Answer on view 2, opening on view 4, then view 3) and an
// animation (No12Amime1 on view 35, whose trigger shows view 37 while its four props go).
TEST(RoomMaps, MovingPartsMustLieWhereThePlayerLooksWhileTheyMove) {
  game::registerAllTypes();
  const Spoil cases[] = {
      {"a safe's parts on its lock's own view",
       [](json& m) {
         // The parts are taken off their proper view before being put on the wrong one. Left in
         // both places they would lie on two views, which is a different refusal with its own row
         // below.
         viewOf(m, 4).erase("parts");
         viewOf(m, 2)["parts"] = json::array({partsOf("No12box1Answer", {0, -330}, 4)});
       },
       "view 2 parts[0]: the parts of No12box1Answer lie out of sight: kinko1 first moves while view 4 shows, "
       "not view 2"},
      {"a safe's parts on the view its sequence ends on",
       [](json& m) {
         // View 3 comes after view 4 in the opening, so parts placed here would appear only once
         // their movement had begun.
         viewOf(m, 4).erase("parts");
         viewOf(m, 3)["parts"] = json::array({partsOf("No12box1Answer", {0, 200}, 4)});
       },
       "view 3 parts[0]: the parts of No12box1Answer lie out of sight: kinko1 first moves while view 4 shows"},
      {"an animation's props on its trigger's view",
       [](json& m) {
         // Pressing the trigger on view 35 switches to view 37 at once, so the props would move
         // after the player had left the view they lie on.
         viewOf(m, 37).erase("parts");
         viewOf(m, 35)["parts"] = json::array({partsOf("No12Amime1", {0, 150}, 4)});
       },
       "view 35 parts[0]: the parts of No12Amime1 lie out of sight: bed1 first moves while view 37 shows, not view 35"},
      {"an animation's props on the view its last step shows",
       [](json& m) {
         // View 36 is shown by the animation's last step, so here the props would come into sight
         // too late, where on view 35 they are left behind too early.
         viewOf(m, 37).erase("parts");
         viewOf(m, 36)["parts"] = json::array({partsOf("No12Amime1", {0, 0}, 4)});
       },
       "view 36 parts[0]: the parts of No12Amime1 lie out of sight: bed1 first moves while view 37 shows"},
      {"a safe's parts on no view", [](json& m) { viewOf(m, 4).erase("parts"); },
       "views: the parts of No12box1Answer lie on no view"},
      {"an animation's props on two views",
       [](json& m) { viewOf(m, 36)["parts"] = json::array({partsOf("No12Amime1", {0, 0}, 4)}); },
       "views: the parts of No12Amime1 lie on more than one view"},
      {"a caption short", [](json& m) { viewOf(m, 37)["parts"][0]["captions"].erase(3); },
       "view 37 parts[0] \"captions\": No12Amime1 has 4 parts, the captions name 3"},
      {"an empty caption", [](json& m) { viewOf(m, 37)["parts"][0]["captions"][1] = " "; },
       "view 37 parts[0] \"captions\": holds an empty caption"},
      {"parts of a lock that has none",
       [](json& m) { viewOf(m, 53)["parts"] = json::array({partsOf("No12box2Answer", {0, 200}, 4)}); },
       "view 53 parts[0]: No12box2Answer has no parts to place"},
      {"parts of something that is no piece",
       [](json& m) { viewOf(m, 53)["parts"] = json::array({partsOf("Kesi1", {0, 200}, 1)}); },
       "view 53 parts[0]: Kesi1 is not a lock or an animation of this room"},
  };
  expectRoom12Refuses(cases);
}

// The views a part first moves on, from the room tables themselves: the trigger's branch, a
// step's view before the part's first effect, and not the view a later reset shows.
TEST(RoomMaps, APartFirstMovesOnTheViewItsTriggerOrAnEarlierStepShows) {
  // The return type is written out so that the table's own entry is returned by reference; a
  // deduced type would copy it. An unknown name throws, which fails the test with that name.
  auto timeline = [](int room, const std::string& name) -> const puzzles::Timeline& {
    for (const puzzles::Timeline& t : rooms::roomData(room).timelines)
      if (t.name == name) return t;
    throw std::runtime_error("no " + name);
  };
  // The arguments are the timeline, the view its trigger lies on and the part asked about. The
  // trigger's view 35 is not in the answer because the press replaces it with 37 before bed4
  // moves.
  EXPECT_EQ(gen::viewsShownFor(timeline(12, "No12Amime1"), 35, "bed4"), std::set<int>{37});
  EXPECT_EQ(gen::viewsShownFor(timeline(9, "No09Anime1"), 56, "bed1"), std::set<int>{56}) << "no view in its branch";
  EXPECT_EQ(gen::viewsShownFor(timeline(14, "No14Amime1"), 57, "Race1"), std::set<int>{61})
      << "only the branch that runs the steps counts";
  EXPECT_EQ(gen::viewsShownFor(timeline(15, "No15Amime1"), 11, "Race3"), std::set<int>{14})
      << "the last step shows the props again on view 1: a reset, not the race";
  // The steps are listed out of order on purpose. By time they are: 1 shows view 6, 2 hides b, 3
  // hides a. The cue shows view 5 as soon as the trigger is pressed.
  puzzles::Timeline stepped{.name = "No12Amime9", .trigger = "Amime1", .props = {"a", "b"}, .views = {},
                            .cues = {{.now = {core::view(5)}}},
                            .steps = {{2, {core::hide("b")}}, {1, {core::view(6)}}, {3, {core::hide("a")}}}};
  // b is hidden at 2, after view 6 came up at 1. Taken in the order they are written, b's step
  // would run first and the answer would be 5.
  EXPECT_EQ(gen::viewsShownFor(stepped, 1, "b"), std::set<int>{6}) << "steps run in time order";
  // The press now shows view 7 or 8 depending on flag 100. The steps are unchanged, so the view 6
  // shown at 1 replaces either one before a is hidden at 3, and the condition leaves no trace in
  // the answer.
  stepped.cues = {{.now = {core::when({core::on(100)}, {core::view(7)}, {core::view(8)})}}};
  EXPECT_EQ(gen::viewsShownFor(stepped, 1, "a"), (std::set<int>{6})) << "the step's view before it";
  // With the step that showed view 6 gone, nothing comes between the press and the hiding of a.
  // Which way flag 100 stands is not known beforehand, so both 7 and 8 must be in the answer.
  stepped.steps = {{1, {core::hide("a")}}};
  EXPECT_EQ(gen::viewsShownFor(stepped, 1, "a"), (std::set<int>{7, 8})) << "either branch of a condition";
  EXPECT_EQ(gen::viewsShownFor(stepped, 1, "b"), (std::set<int>{7, 8})) << "a part no step moves";
  // Locks have their own overload, which needs neither a trigger's view nor a part's name. The
  // index counts from 0, so this is the fourth lock in room 12's table.
  EXPECT_EQ(gen::viewsShownFor(rooms::roomData(13).locks[3]), std::set<int>{62});
}

// What a view draws (locks, triggers, rows of parts, props) keeps clear of the buttons every
// view carries, of its caption and spots and of each other; a prop laid over something
// names one thing it covers.
TEST(RoomMaps, NothingIsDrawnOverTheButtonsCaptionsOrSpots) {
  game::registerAllTypes();
  // A prop put at a point of the picture.
  auto prop = [](const char* name, json at) {
    return json{{"prop", name}, {"at", std::move(at)}, {"caption", "a prop"}};
  };
  // A prop laid over something the view already has, named by the operation a spot calls or by the
  // word "caption". It gives no "at": the reader refuses a prop that has both.
  auto over = [](const char* name, const char* what) {
    return json{{"prop", name}, {"over", what}, {"caption", "a prop"}};
  };
  // Replaces all of the view's props, so the props[0] in a message is the first one the row gives,
  // not one from the shipped map.
  auto setProps = [](json& m, int view, json props) { viewOf(m, view)["props"] = std::move(props); };
  // Many rows capture the helpers above by reference, so the table must not outlive this function.
  // In the row with two props over the caption, the first prop stays on STAGE050; the clash is
  // between the second and the third, and the later one, props[2], gets the blame.
  const Spoil cases[] = {
      {"a prop over the menu button", [&](json& m) { setProps(m, 10, {prop("Kesi1", {400, 300})}); },
       "view 10 props[0]: prop Kesi1 covers the menu button"},
      {"a prop over the music button", [&](json& m) { setProps(m, 10, {prop("Kesi1", {-400, 440})}); },
       "view 10 props[0]: prop Kesi1 covers the music button"},
      {"a prop over the view's caption", [&](json& m) { setProps(m, 10, {prop("Kesi1", {0, 330})}); },
       "view 10 props[0]: prop Kesi1 covers the view's caption"},
      {"a prop beyond the picture", [&](json& m) { setProps(m, 10, {prop("Kesi1", {0, -480})}); },
       "view 10 props[0]: prop Kesi1 reaches beyond the picture"},
      {"parts over a walking button", [](json& m) { viewOf(m, 4)["parts"][0]["at"] = {0, -400}; },
       "view 4 parts[0]: the parts of No12box1Answer covers a walking button"},
      {"parts over a spot", [](json& m) { viewOf(m, 4)["parts"][0]["at"] = {0, 0}; },
       "view 4 parts[0]: the parts of No12box1Answer covers a spot a player presses"},
      {"parts over a lock", [](json& m) { viewOf(m, 2)["parts"] = json::array({partsOf("No12box1Answer", {0, 100}, 4)}); },
       "view 2 parts[0]: the parts of No12box1Answer covers lock No12box1Answer"},
      {"a trigger over the music button", [](json& m) { viewOf(m, 35)["pieces"][0]["at"] = {-350, 358}; },
       "view 35 pieces[0]: the trigger of No12Amime1 covers the music button"},
      {"a lock over a walking button", [](json& m) { viewOf(m, 2)["pieces"][0]["at"] = {0, -330}; },
       "view 2 pieces[0]: lock No12box1Answer covers a walking button"},
      {"a prop over a spot no call names", [&](json& m) { setProps(m, 54, {over("Kesi4", "Idou99no12")}); },
       "view 54 props[0]: prop Kesi4 lies over no spot of the view: none calls Idou99no12"},
      {"a prop over a call two spots make",
       [&](json& m) {
         // Another spot of the view calls STAGE050 already. Giving the second hotspot the same
         // call makes the name stand for two spots, so it no longer says which one the prop
         // covers.
         viewOf(m, 54)["hotspots"][1]["call"] = "STAGE050";
         setProps(m, 54, {over("Kesi4", "STAGE050")});
       },
       "view 54 props[0]: prop Kesi4 lies over STAGE050, which names more than one spot"},
      {"two props over one caption",
       [&](json& m) { setProps(m, 54, {over("Kesi4", "STAGE050"), over("Kesi5", "caption"), over("Kesi1", "caption")}); },
       "view 54 props[2]: prop Kesi1 lies over caption, as prop Kesi5 does"},
      {"a prop both placed and laid over",
       [&](json& m) { viewOf(m, 54)["props"][0]["at"] = {0, 0}; },
       "view 54 props[0]: lies over its spot or caption: no \"at\""},
      {"a trigger without words", [](json& m) { viewOf(m, 35)["pieces"][0].erase("caption"); },
       "view 35 pieces[0]: needs the text \"caption\""},
      {"a lock given words", [](json& m) { viewOf(m, 2)["pieces"][0]["caption"] = "open"; },
       "view 2 pieces[0]: a lock takes no \"caption\""},
  };
  expectRoom12Refuses(cases);
}

// A look follows a press that sets a state of the room, its flags read off the room's table;
// it lies over the caption or one spot of its view that no prop speaks for, with words for
// each state the press sets.
TEST(RoomMaps, ALookFollowsAPressThatSetsAStateAndLiesOverWhatItNames) {
  game::registerAllTypes();
  using States = std::vector<std::vector<int>>;
  // The outer list holds the states a press can set, the inner one the flags of that state: here
  // one state made of flag 110.
  EXPECT_EQ(gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, 4)).view(1)->looks.at(0).states, (States{{110}}))
      << "the key turned; the bar's used and selected flags are not the room's state";
  // Three states of one flag each, in the order the presses reach them. The captions are matched
  // to this count, so the look needs three.
  EXPECT_EQ(gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, 11)).view(43)->looks.at(1).states, (States{{98}, {99}, {100}}))
      << "a cloth lifted at each press";
  testing_support::TempDir dir;
  {
    json m = roomMap(14);
    // Replaces the view's looks with a single one that follows a lock's answer instead of a
    // hotspot's press. This map must read, as the flags are taken from what the reader returns.
    viewOf(m, 41)["looks"] = json::array({{{"over", "caption"}, {"after", "No14box3Answer.AnswerButton"}, {"caption", "x"}}});
    const auto file = dir.path() / "room14.json";
    std::ofstream(file) << m.dump(1);
    EXPECT_EQ(gen::readMap(file).view(41)->looks.at(0).states, (States{{122}})) << "a lock's answer sets its flags";
  }

  // Differs from Spoil in naming the room, since the rows draw on the maps of rooms 4, 11 and 12.
  struct Case {
    const char* what;
    int room;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // Meant for room 4's map, as cloth is for room 11's. Both must return a reference: with a copy,
  // the edit would be lost and the map would still read. The index has to exist as well, because
  // indexing a JSON array past its end adds null entries instead of failing.
  auto door = [](json& m) -> json& { return viewOf(m, 1)["looks"][0]; };
  auto cloth = [](json& m) -> json& { return viewOf(m, 43)["looks"][1]; };
  const Case cases[] = {
      {"a press that does not exist", 4, [&](json& m) { door(m)["after"] = "Idou99no04"; },
       "view 1 looks[0] \"after\": MovesNo4 has no public operation Idou99no04"},
      {"a press that sets no state", 4, [&](json& m) { door(m)["after"] = "Idou02no04"; },
       "view 1 looks[0] \"after\": Idou02no04 sets no state of the room"},
      {"a take-back, which only clears flags", 12, [](json& m) {
         // Only the press is changed, so the look keeps a valid place and valid words and the
         // flags are the one thing left to refuse.
         viewOf(m, 34)["looks"][0]["after"] = "Item8get2no12";
       },
       "view 34 looks[0] \"after\": Item8get2no12 sets no state of the room"},
      {"over no spot of the view", 4, [&](json& m) { door(m)["over"] = "Idou08no09"; },
       "view 1 looks[0]: the look after Item2use1no04 lies over no spot of the view: none calls Idou08no09"},
      {"over a spot a prop speaks for", 12,
       [](json& m) {
         // The shipped map already lays prop Kesi4 over STAGE050, so a look there would give the
         // same spot a second set of words.
         viewOf(m, 54)["looks"] = json::array({{{"over", "STAGE050"}, {"after", "Item1use1no12"}, {"caption", "x"}}});
       },
       "view 54 looks[0]: the look after Item1use1no12 lies over STAGE050, as prop Kesi4 does"},
      {"both caption and captions", 4, [&](json& m) { door(m)["captions"] = {"x"}; },
       "view 1 looks[0]: gives both \"caption\" and \"captions\""},
      {"no words", 4, [&](json& m) { door(m).erase("caption"); }, "view 1 looks[0]: needs \"caption\" or \"captions\""},
      {"an empty caption", 4, [&](json& m) { door(m)["caption"] = " "; }, "view 1 looks[0] \"caption\": is empty"},
      {"one caption for a press of three states", 11,
       [&](json& m) {
         // "captions" has to go first, or the look would be refused for giving both keys. What
         // remains is one caption for the three states 98, 99 and 100.
         cloth(m).erase("captions");
         cloth(m)["caption"] = "x";
       },
       "view 43 looks[1]: Idou01no11 sets 3 states in turn: give \"captions\", one a state"},
      {"a caption short", 11, [&](json& m) { cloth(m)["captions"].erase(2); },
       "view 43 looks[1] \"captions\": Idou01no11 sets 3 states in turn, the captions name 2"},
      {"an empty one of the captions", 11, [&](json& m) { cloth(m)["captions"][1] = ""; },
       "view 43 looks[1] \"captions\": holds an empty caption"},
      {"an unknown key", 4, [&](json& m) { door(m)["while"] = 110; }, "view 1 looks[0]: unknown key \"while\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefused(roomMap(c.room), c.spoil, dir.path() / ("room" + core::twoDigits(c.room) + ".json"), c.message);
  }
}

// Returns the file's bytes unparsed. Parsing and dumping would change the line breaks and spacing
// that the expected lines and columns count on, and a parsed value cannot hold a doubled key or
// 1e400.
std::string room2MapText() {
  std::ifstream in(gen::mapFile(ESCAPE_MAPS_DIR, 2), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}


TEST(RoomMaps, DamagedTextAndExtremeNumbersAreRefusedWithTheirPlace) {
  game::registerAllTypes();
  // The spoil here works on text and takes it by value, so the original stays whole for the next
  // row.
  struct Case {
    const char* what;
    std::function<std::string(std::string)> spoil;
    const char* message;
  };
  // If the shipped map no longer contains the wanted text, find gives npos and replace throws
  // out_of_range. That ends the test, so a row cannot go by with its text unspoiled.
  auto replaceFirst = [](std::string t, const std::string& from, const std::string& to) {
    return t.replace(t.find(from), from.size(), to);
  };
  // Lines and columns belong to the shipped layout of room 2's map and shift if its first lines
  // are edited. For the nesting row, the root object is level 1 and the notes array, opening in
  // column 12, is level 2. The first added bracket in column 13 is level 3, so column 43 is level
  // 33, the first beyond 32. Its path is "notes" and 31 times [0], 32 steps in all.
  const Case cases[] = {
      {"a number beyond a double", [&](std::string t) { return replaceFirst(t, "\"start\": 1", "\"start\": 1e400"); },
       ": line 3, column 12: start: the number 1e400 is beyond the range of numbers"},
      {"a key given twice", [&](std::string t) { return replaceFirst(t, "\"start\": 1", "\"room\": 2, \"start\": 1"); },
       ": line 3, column 11: room: the key \"room\" is given twice"},
      {"nesting far too deep", [&](std::string t) { return replaceFirst(t, "\"notes\": [", "\"notes\": [" + std::string(5000, '[') + std::string(5000, ']') + ","); },
       ": line 4, column 43: notes[0][0][0][0][0][0][0]...[0][0][0][0][0][0][0][0] (32 steps): arrays and objects nest deeper than 32 levels"},
      {"a cut", [](std::string t) { return t.substr(0, t.find("A cave") + 2); }, "not valid JSON: the file ends inside"},
      {"a byte that is not UTF-8", [&](std::string t) { return replaceFirst(t, "A cave", "A \xFF"); },
       ": line 5, column 8: notes[0]: not valid JSON: a string holds bytes that are not UTF-8"},
      {"a start view beyond an int", [&](std::string t) { return replaceFirst(t, "\"start\": 1", "\"start\": 9223372036854775807"); },
       "file \"start\": must be a whole number from 0"},
  };
  testing_support::TempDir dir;
  const auto file = dir.path() / "room02.json";
  const std::string original = room2MapText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = refusal(file, c.spoil(original));
    EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // A message must stay short whatever the input: the path of the nesting row is shown with its
    // middle cut out.
    EXPECT_LT(message.size(), 600u) << message;
  }
  // Numbers that would not fit a float, in every kind of place a map holds one.
  const std::pair<std::function<void(json&)>, const char*> numbers[] = {
      {[](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {1e300, 0, 100, 100}; },
       "view 7 hotspots[0] \"rect\": must be [X, Y, W, H], each a number from -100000 to 100000"},
      {[](json& m) { viewOf(m, 7)["hotspots"][0]["rect"] = {0, 0, 100, -1e39}; },
       "view 7 hotspots[0] \"rect\": must be [X, Y, W, H], each a number from -100000 to 100000"},
      {[](json& m) { viewOf(m, 40)["pieces"][0]["at"] = {-1e39, 0}; },
       "view 40 pieces[0] \"at\": must be [X, Y], each a number from -100000 to 100000"},
      {[](json& m) { m["pages"].push_back({{"page", "99999999999_1"}, {"caption", "x"}}); },
       "page 99999999999_1 is not in the room's close-up"},
      {[](json& m) { viewOf(m, 9)["back"] = 4294967297; }, "view 9 \"back\": must be a whole number from 0"},
  };
  // These numbers all fit a double or a 64-bit integer, so they survive the dump and it is the
  // reader that must stop them. 4294967297 is 2^32 + 1: cut down to 32 bits it would become view
  // 1, a view that passes for a real one.
  for (const auto& [spoil, message] : numbers) {
    SCOPED_TRACE(message);
    expectRefused(roomMap(2), spoil, file, message);
  }
}

// Damages shipped maps at random and accepts two outcomes only: a runtime_error that opens with
// the file, or a map whose start view exists.
TEST(RoomMaps, EveryDamagedMapIsRefusedWithItsFileOrReadsSound) {
  game::registerAllTypes();
  // Kept as raw text, so that damage can also break the JSON itself and not just the values in it.
  std::vector<std::string> maps;
  for (const rooms::RoomData* r : rooms::allRooms()) {
    if (!r->controller) continue;
    std::ifstream in(gen::mapFile(ESCAPE_MAPS_DIR, r->room), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    maps.push_back(text.str());
  }
  // Picking a map below needs at least one to choose from.
  ASSERT_FALSE(maps.empty());
  testing_support::TempDir dir;
  const auto file = dir.path() / "mutant.json";
  const testing_support::MutationRun run = testing_support::mutationRun(1000);
  int refused = 0, read = 0;
  for (std::uint64_t r = 0; r < run.rounds; ++r) {
    // Each round has its own seed and a new Mutator, so a failing round can be replayed alone:
    // with a first seed of 500, round 3 uses 503 whatever happened in rounds 0 to 2.
    const std::uint64_t seed = run.firstSeed + r;
    testing_support::Mutator m(seed);
    // The map is drawn from the same generator as the damage, so the seed settles both. Swapping
    // this call with mutate would make known seeds give other mutants.
    const std::size_t which = m.below(maps.size());
    std::string what;
    const std::string mutant = m.mutate(maps[which], what);
    // Built after mutate, which fills in what it did, and before the read, so that every failure
    // below can name its seed, map and damage.
    const std::string hint = testing_support::replayHint(seed) + ", map " + std::to_string(which) + ":" + what;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << mutant;
    try {
      const gen::RoomMap map = gen::readMap(file);
      ++read;
      EXPECT_NE(map.view(map.start), nullptr) << hint;
    } catch (const std::runtime_error& e) {
      ++refused;
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << hint << "\n" << message;
      EXPECT_LT(message.size(), 2000u) << hint << "\n" << message;
    } catch (...) {
      // Reached by anything that is not a runtime_error, such as an error of the JSON library let
      // through raw, which would not tell the player of the tools which file is at fault.
      ADD_FAILURE() << hint << ": not a refusal with the file";
    }
    // One broken rule tends to fail in many rounds; stopping at the first keeps its hint readable.
    if (testing::Test::HasFailure()) break;
  }
  // Both outcomes must occur. With no refusals the message checks never ran, and with no
  // successful reads the check of the start view never did.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
  std::cout << run.rounds << " mutants from seed " << run.firstSeed << ": " << refused << " refused, " << read
            << " read\n";
}

// What a player reads in a room's bar: each item it can hold by the name its map gives and
// each variant of its icon by its word, never a slot number or an object's name; an item's
// look button lies in its selection frame and is no smaller than a slot.
TEST(RoomBar, ItemsShowTheirNamesAndTheirStatesInAWord) {
  game::registerAllTypes();
  for (const rooms::RoomData* r : rooms::allRooms()) {
    if (!r->controller) continue;
    SCOPED_TRACE(r->room);
    const gen::RoomMap map = gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, r->room));
    // A new host for each room, so no scene or bar is carried over from the room before.
    engine::HeadlessHost host;
    ASSERT_TRUE(host.engine().loadScene(screens::roomScene(r->room)));
    // A missing object or one without text gives "(none)", so the comparison fails with a readable
    // value instead of reading a record that is not there.
    auto words = [](const std::string& path) {
      const platform::Obj o = platform::Obj::find(path);
      return o.alive() && o.record().text ? o.record().text->text : std::string("(none)");
    };
    // Without this, a map with no items would pass the loop below with nothing compared.
    EXPECT_FALSE(map.items.empty());
    for (const gen::MapItem& item : map.items) {
      const std::string icon = testing_support::barIcon(item.item);
      EXPECT_EQ(words(icon), item.name);
      // A variant is an object under the item's icon and carries its own word, so it is looked up
      // by the icon's path and the variant's name.
      for (const auto& [variant, word] : item.states) EXPECT_EQ(words(icon + "/" + variant), word);
    }
    const platform::Vec2 slot = platform::Obj::find("Inventory/Slot1").record().size;
    std::vector<platform::Obj> open{platform::Obj::find("Inventory")};
    while (!open.empty()) {
      // A depth-first walk over the bar with a list in place of recursion. The object is copied
      // out before the pop, because a reference into the vector would not survive it.
      const platform::Obj o = open.back();
      open.pop_back();
      for (const platform::Obj c : o.children()) open.push_back(c);
      if (const auto& t = o.record().text; t && !t->text.empty()) {
        // Only a text made up wholly of digits fails: "3" does, a name with a number in it does
        // not. Empty texts are left out above because all_of is true for them. The character is
        // taken as unsigned since isdigit is undefined for negative values, which bytes beyond
        // ASCII can be.
        EXPECT_FALSE(std::all_of(t->text.begin(), t->text.end(), [](unsigned char c) { return std::isdigit(c); }))
            << o.path() << ": " << t->text;
        EXPECT_FALSE(inventory::variantObjectName(t->text)) << o.path() << ": " << t->text;
      }
      if (!o.record().button) continue;
      for (const platform::Binding& b : o.record().button->onClick) {
        if (b.operation.rfind("OpenItem", 0) != 0) continue;
        // "OpenItem" has 8 letters, so what is left is the item's number: "OpenItem3" gives "3",
        // and the button must be at Inventory/Slot3/Waku3/OpenItem3.
        const std::string n = b.operation.substr(8);
        EXPECT_EQ(o.path(), "Inventory/Slot" + n + "/Waku" + n + "/OpenItem" + n) << "a look button outside its frame";
        // Slot1 is the measure for every look button, and width and height are checked apart so
        // that a long thin button cannot pass.
        EXPECT_GE(o.record().size.x, slot.x) << o.path();
        EXPECT_GE(o.record().size.y, slot.y) << o.path();
      }
    }
  }
}

}  // namespace
