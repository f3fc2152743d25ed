// The inventory bar (icons, icon variants, selection frames) and the item close-up chooser.
#include <numeric>
#include <optional>
#include <random>
#include <set>

#include "app/game_types.h"
#include "core/names.h"
#include "core/flag_store.h"
#include "core/sound.h"
#include "inventory/data/tables.h"
#include "rooms/data/room.h"
#include "core/strips.h"
#include "support.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Slots and items are numbered from 1, so the loops here run from 1 to kSlots inclusive. The scene
// builder, the flag readers and the random test share this bound, and they must agree on it or a
// slot would be built but never checked.
constexpr int kSlots = 10;

// Adds quotes but escapes nothing, so the text passed in must contain no quote or backslash, or
// the scene would no longer be valid JSON.
std::string q(const std::string& s) { return "\"" + s + "\""; }

// Reads the digits between the four letters of "Icon" and the underscore. For "Icon10_1" the
// underscore is at index 6, so substr(4, 2) gives "10" and the result is 10. A name with no number
// at that place makes stoi throw.
int itemOfVariant(const std::string& name) { return std::stoi(name.substr(4, name.find('_') - 4)); }
std::string slotPath(int n) { return "Bar/Slot" + std::to_string(n); }
std::string iconPath(int n) { return slotPath(n) + "/Item" + std::to_string(n); }
std::string framePath(int n) { return slotPath(n) + "/Waku" + std::to_string(n); }
// A variant hangs below its item's icon, so "Icon9_2" becomes "Bar/Slot9/Item9/Icon9_2". roomScene
// builds the same nesting, and the two must change together.
std::string variantPath(const std::string& name) {
  return iconPath(itemOfVariant(name)) + "/" + name;
}

// Flattens the room's rules in table order. roomScene uses the result twice, once to create the
// objects and once to fill the variant component's fields, so an object in the tables is both
// present and referenced.
std::vector<std::string> variantNames(int room) {
  std::vector<std::string> out;
  for (const auto& rule : rooms::roomData(room).iconVariants)
    for (const auto& o : rule.objects) out.push_back(o);
  return out;
}

// Room numbers are not padded here, unlike slot numbers in operation names: family("ItemIcon", 2)
// is "ItemIconNo2", while slot 2's operation is "ITEM02waku".
std::string family(const char* name, int room) {
  return name + std::string("No") + std::to_string(room);
}
bool registered(const std::string& type) {
  return platform::TypeRegistry::global().find(type) != nullptr;
}

// What a test can vary in the generated scene. The defaults describe a bar with sound, hidden
// frames, a parked close-up strip and a cleared store.
struct SceneOptions {
  bool soundPlayer = true;
  bool framesStartShown = false;
  std::string leaveOut;  // a field left out of the scene
  // The parked position: the close button returns the strip here, one step of 2500 before page 1_1
  // at 0.
  float stripX = -2500;
  bool keepStore = false;  // else the store starts all clear, as after a new game
};
SceneOptions withoutSoundPlayer() {
  SceneOptions o;
  o.soundPlayer = false;
  return o;
}
// For entering a room a second time with the flags an earlier part of the test left. With
// framesStartShown the scene itself has the frames visible, so a test can tell whether starting
// the room hides them.
SceneOptions keepingStore(bool framesStartShown = false) {
  SceneOptions o;
  o.keepStore = true;
  o.framesStartShown = framesStartShown;
  return o;
}
SceneOptions stripAt(float x) {
  SceneOptions o;
  o.stripX = x;
  return o;
}
SceneOptions leavingOut(std::string field) {
  SceneOptions o;
  o.leaveOut = std::move(field);
  return o;
}

// The separator depends on whether anything has been written yet, not on the position, so an empty
// first part leaves no leading comma.
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// A scene object: its name, further keys ("active": false, ...) and children.
std::string node(const std::string& name, const std::string& more = "",
                 const std::vector<std::string>& children = {}) {
  // Keys and children are written only when given. An object without "active" therefore relies on
  // the loader's default, which the tests see as visible.
  std::string s = "{\"name\": " + q(name);
  if (!more.empty()) s += ", " + more;
  if (!children.empty()) s += ", \"children\": [" + join(children) + "]";
  return s + "}";
}

std::string button(const std::string& component, const std::string& op) {
  // The target is fixed to "Bar" because the components with the tapped operations sit on that
  // object, even for the Close button outside it.
  return "\"button\": {\"onClick\": [{\"target\": \"Bar\", \"component\": " + q(component) +
         ", \"operation\": " + q(op) + "}]}";
}

std::string component(const std::string& type, const std::string& fields = "") {
  return "{\"type\": " + q(type) + (fields.empty() ? "" : ", \"fields\": {" + fields + "}") + "}";
}

// A room scene as the inventory expects it: the survivors, the close-up strip, a close
// button and the bar, whose object carries the four components.
std::string roomScene(int room, const SceneOptions& o = {}) {
  const std::string waku = family("ItemWaku", room);
  // Object fields as "name": "path", without the one a test leaves out.
  auto refs = [&](const std::vector<std::pair<std::string, std::string>>& list) {
    // The name is dropped from whichever list holds it. "PanelItems" is in both the frame
    // component's list and the chooser's, so leaving it out removes it from both.
    std::vector<std::string> out;
    for (const auto& [name, path] : list)
      if (name != o.leaveOut) out.push_back(q(name) + ": " + q(path));
    return join(out);
  };

  std::vector<std::string> objects = {
      node("Fader", "\"components\": [" + component("SceneFader") + "]"),
      node("GameData",
           "\"components\": [" + component("GdManager", "\"flags\": " + jsonFalses(25)) + "]"),
      node("Store", "\"components\": [" + component(core::roomStoreTypeName(room)) + "]")};
  // Without this object a click sound has nothing to play it, which is how the missing-sound test
  // makes the clicking operations fail.
  if (o.soundPlayer)
    objects.push_back(node(
        "Sound",
        "\"audio\": {}, \"components\": [" +
            component("AudioManager", "\"AudioSource_SE\": \"Sound\", \"clip\": " + jsonClips(97)) +
            "]"));
  objects.push_back(node("PanelItems", "\"position\": [" + std::to_string(o.stripX) + ", 0, 0]"));
  objects.push_back(node("Close", button(waku, "ITEM_CLOSE")));

  std::vector<std::string> slots;
  std::vector<std::pair<std::string, std::string>> wakuFields, iconFields, variantFields;
  // One pass builds the slot objects and records their paths for the component fields, so the
  // references cannot drift from the hierarchy. The frame is a sibling of the icon, not its child,
  // so hiding an icon does not hide its frame; that has to be done separately.
  for (int n = 1; n <= kSlots; ++n) {
    std::vector<std::string> variants;
    // Keeps only this item's variants and nests them under its icon, so a hidden icon hides them
    // too, whatever their own state.
    for (const auto& v : variantNames(room))
      if (itemOfVariant(v) == n) variants.push_back(node(v));
    const std::string i = std::to_string(n);
    // Tapping slot 5 calls "ITEM05waku" on the bar's frame component. The operation name is padded
    // to two digits, the object names are not.
    slots.push_back(node("Slot" + i, button(waku, "ITEM" + core::twoDigits(n) + "waku"),
                         {node("Item" + i, "", variants),
                          node("Waku" + i, o.framesStartShown ? "" : "\"active\": false")}));
    wakuFields.emplace_back("Waku" + i, framePath(n));
    iconFields.emplace_back("Item" + i, iconPath(n));
  }
  wakuFields.emplace_back("PanelItems", "PanelItems");
  for (const auto& v : variantNames(room)) variantFields.emplace_back(v, variantPath(v));

  std::vector<std::string> components = {component(waku, refs(wakuFields)),
                                         component(family("IconShowDel", room), refs(iconFields)),
                                         component(family("ItemIcon", room), refs(variantFields))};
  // The chooser type exists only for rooms with close-up rules. Naming an unregistered type in the
  // scene would ask the loader for a component it does not know, so the others go without.
  if (registered(family("MoveAboutItems", room)))
    components.push_back(
        component(family("MoveAboutItems", room), refs({{"PanelItems", "PanelItems"}})));
  objects.push_back(node("Bar", "\"components\": [" + join(components) + "]", slots));
  return "{\"objects\": [" + join(objects) + "]}";
}

// Fixture around one generated room. A test calls enter first, arranges flags and objects, acts
// through taps or named operations, then compares the flags with what is visible. The flag helpers
// follow room_, so after a second enter they read and write the new room's store.
class Inventory : public GameSceneTest {
 protected:
  // Rewrites the scene file, loads it, and only then clears the store unless told to keep it, so
  // flags set before a plain enter are lost. The assertion returns from enter alone; the calling
  // test goes on after a failed load.
  void enter(int room, const SceneOptions& o = {}) {
    room_ = room;
    writeScene("room", roomScene(room, o));
    ASSERT_TRUE(gameHost().engine().loadScene("room"));
    if (!o.keepStore) core::roomStore(room).ResetFlags();
  }
  bool flag(int i) { return core::roomFlag(room_, i); }
  void setFlag(int i, bool v = true) { core::setRoomFlag(room_, i, v); }
  // Flags are written directly by the tests, and icons and variants follow them only when a frame
  // runs. Frames are needed between a flag change and a check of what is shown.
  void frame() { gameHost().frames(1); }

  void tapSlot(int n) {
    std::string why;
    ASSERT_TRUE(gameHost().tap(slotPath(n), &why)) << why;
  }
  void tapClose() {
    std::string why;
    ASSERT_TRUE(gameHost().tap("Close", &why)) << why;
  }
  // Calls an operation of one of the bar's components by name, as a button would.
  bool call(const char* fam, const std::string& op) {
    // Gives false when the bar has no such component, as in a room without a chooser, or when the
    // engine refuses the operation. No tap is involved, so this works without a button for the
    // operation.
    platform::Component* c = Obj::find("Bar").component(family(fam, room_));
    return c && gameHost().engine().call(*c, op, {});
  }

  // Returns the effects played since the previous call, with seen_ as the running position. A bare
  // sounds() just before an action discards what the setup played, so the next call reports that
  // action alone.
  std::vector<std::string> sounds() { return effectsSince(gameHost().audio(), seen_); }
  // Reads the flags, while framesShown reads the scene. Both list slots in ascending order, so the
  // two vectors can be compared directly.
  std::vector<int> selected() {
    std::vector<int> out;
    for (int n = 1; n <= kSlots; ++n)
      if (flag(core::selectedFlag(n))) out.push_back(n);
    return out;
  }
  std::vector<int> framesShown() {
    std::vector<int> out;
    for (int n = 1; n <= kSlots; ++n)
      if (Obj::find(framePath(n)).activeSelf()) out.push_back(n);
    return out;
  }
  // Returns a copy, so a snapshot taken before an action keeps the old values for comparison
  // afterwards.
  std::vector<bool> store() { return core::roomStore(room_).flags; }
  float stripX() { return Obj::find("PanelItems").localPosition().x; }
  bool shown(const std::string& path) { return Obj::find(path).activeSelf(); }

  // The selection invariants: at most one selected, frames exactly the selected one.
  void expectInvariants() {
    // Two separate demands: the flags name at most one item, and the visible frames match them.
    // With item 3 selected, {3} and {3} pass, while a leftover frame on 5 gives {3, 5} and fails.
    EXPECT_LE(selected().size(), 1u);
    EXPECT_EQ(framesShown(), selected());
  }

  int room_ = 2;
  std::size_t seen_ = 0;
};

// ---- selection frames

TEST_F(Inventory, SlotTapsFollowTheDecisionTableAndSlotOneIsSilent) {
  // The expected effect on the selection, kept apart from the click because slot 1 selects and
  // deselects without a sound.
  enum Want { Nothing, Select, Deselect };
  struct Case {
    int slot;
    bool held, used, selected;
    int otherSelected;  // another item selected beforehand, 0 for none
    Want want;
    bool click;
  };
  const Case cases[] = {
      // Not held: inert whatever the other flags say.
      {5, false, false, false, 0, Nothing, false},
      {5, false, true, false, 3, Nothing, false},
      {1, false, false, false, 0, Nothing, false},
      // Held and used up: inert, also while its own selected flag is still set.
      {5, true, true, false, 0, Nothing, false},
      {5, true, true, true, 0, Nothing, false},
      {1, true, true, true, 0, Nothing, false},
      {10, true, true, false, 2, Nothing, false},
      // Held, not used: select, replacing another selection.
      {5, true, false, false, 0, Select, true},
      {5, true, false, false, 3, Select, true},
      {10, true, false, false, 1, Select, true},
      {2, true, false, false, 0, Select, true},
      {1, true, false, false, 0, Select, false},
      {1, true, false, false, 7, Select, false},
      // Held, not used, selected: deselect.
      {5, true, false, true, 0, Deselect, true},
      {10, true, false, true, 0, Deselect, true},
      {1, true, false, true, 0, Deselect, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " held " + std::to_string(c.held) + " used " +
                 std::to_string(c.used) + " selected " + std::to_string(c.selected) + " other " +
                 std::to_string(c.otherSelected));
    // Entering again for each row clears the store and rebuilds the scene, so no row inherits
    // flags or frames from the one before.
    enter(2);
    setFlag(core::heldFlag(c.slot), c.held);
    setFlag(core::usedFlag(c.slot), c.used);
    // The item selected before the tap: the slot itself, another one, or 0 for none. Its held
    // flag, selected flag and frame are set together below, so the state is consistent before the
    // tap and a broken invariant afterwards is the tap's doing.
    int before = c.selected ? c.slot : c.otherSelected;
    if (before) {
      setFlag(core::heldFlag(before));
      setFlag(core::selectedFlag(before));
      Obj::find(framePath(before)).setActive(true);
    }
    Obj::find("PanelItems").setLocalPosition({17500, 0, 0});  // a close-up is open
    sounds();
    // Taken after the setup, so the comparison below sees only what the tap wrote.
    std::vector<bool> other = store();

    tapSlot(c.slot);

    EXPECT_EQ(sounds(), c.click ? std::vector<std::string>{"se08"} : std::vector<std::string>{});
    // Deselect leaves the list empty. Select expects the tapped slot alone: slot 5 tapped while 3
    // is selected must give {5}, not {3, 5}. An inert tap keeps the earlier selection, even on a
    // used-up item.
    std::vector<int> want;
    if (c.want == Select) want = {c.slot};
    if (c.want == Nothing && before) want = {before};
    EXPECT_EQ(selected(), want);
    expectInvariants();
    EXPECT_EQ(stripX(), 17500) << "selecting leaves the close-up where it is";
    // Only selected flags may change.
    std::vector<bool> after = store();
    for (int i = 0; i < core::kRoomFlags; ++i) {
      // Selected flags were judged through selected() above; the rest must match the snapshot, so
      // a tap that touched a held or used flag fails here.
      if (!core::selectedItem(i)) {
        EXPECT_EQ(after[i], other[i]) << "flag " << i;
      }
    }
  }
}

TEST_F(Inventory, ThirdTapSelectsAgainAndTwoFramesNeverShowTogether) {
  enter(2);
  // Held flags come first, since a tap on an item not held does nothing.
  for (int n : {1, 3, 5}) setFlag(core::heldFlag(n));
  sounds();
  tapSlot(3);
  tapSlot(3);
  tapSlot(3);
  EXPECT_EQ(selected(), std::vector<int>{3});
  tapSlot(5);
  EXPECT_EQ(selected(), std::vector<int>{5});
  expectInvariants();
  tapSlot(1);
  EXPECT_EQ(selected(), std::vector<int>{1});
  expectInvariants();
  // Five taps but four clicks: three on slot 3, one on slot 5, and none for slot 1, which is
  // silent.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se08", "se08", "se08", "se08"}));
}

TEST_F(Inventory, CloseAlwaysClicksParksTheStripAndEndsTheSelection) {
  struct Case {
    const char* what;
    int selectedItem;
    float stripBefore;
  };
  for (Case c : {Case{"nothing selected, close-up closed", 0, -2500},
                 Case{"item 3 selected, its page open", 3, 15000},
                 Case{"item 1 selected, page 10_5 open", 1, 82500}}) {
    SCOPED_TRACE(c.what);
    enter(2);
    // Items 7 and 4 have no part in the close. Their held and used flags are there to show that
    // ending the selection leaves them alone.
    setFlag(core::heldFlag(7));
    setFlag(core::usedFlag(4));
    if (c.selectedItem) {
      setFlag(core::heldFlag(c.selectedItem));
      // Selected by a real tap, so flag and frame are set by the operations under test and the
      // close has both to undo.
      tapSlot(c.selectedItem);
    }
    // The odd y and z values show that closing writes the whole position. Resetting only x would
    // leave (-2500, 5, 5) and fail the comparison.
    Obj::find("PanelItems").setLocalPosition({c.stripBefore, 5, 5});
    sounds();
    tapClose();
    EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
    EXPECT_EQ(Obj::find("PanelItems").localPosition(), (platform::Vec3{-2500, 0, 0}));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(framesShown().empty());
    EXPECT_TRUE(flag(core::heldFlag(7)));
    EXPECT_TRUE(flag(core::usedFlag(4)));
  }
}

TEST_F(Inventory, WithoutTheSoundPlayerClickingOperationsChangeNothingButSlotOneWorks) {
  enter(2, withoutSoundPlayer());
  for (int n : {1, 5}) setFlag(core::heldFlag(n));
  // The strip starts at an open page, so a close that moved it before its sound failed would show
  // up as -2500 instead of 15000.
  Obj::find("PanelItems").setLocalPosition({15000, 0, 0});
  // Must exist before the taps, since it collects the errors logged while it is alive.
  platform::LogCapture logs;
  tapSlot(5);
  EXPECT_TRUE(selected().empty()) << "the sound comes first and its fault ends the tap";
  // Slot 1 plays no sound, so nothing fails and the selection goes through. That selection then
  // shows that the failing close below changes nothing.
  tapSlot(1);
  EXPECT_EQ(selected(), std::vector<int>{1});
  tapClose();
  EXPECT_EQ(stripX(), 15000);
  EXPECT_EQ(selected(), std::vector<int>{1});
  expectInvariants();
  // Joined into one text because only the presence of both operation names matters, not which
  // entry holds them.
  std::string errors;
  for (const auto& e : logs.errors()) errors += e + "\n";
  EXPECT_NE(errors.find("ItemWakuNo2.ITEM05waku"), std::string::npos) << errors;
  EXPECT_NE(errors.find("ItemWakuNo2.ITEM_CLOSE"), std::string::npos) << errors;
}

TEST_F(Inventory, ARoomStartsWithNothingSelectedWhateverTheStoreHeld) {
  struct Case {
    const char* what;
    bool viaSavedSettings;
  };
  for (Case c : {Case{"scene entered again", false}, Case{"continue from stored settings", true}}) {
    SCOPED_TRACE(c.what);
    // The first visit only fills the store. The behaviour under test is the second enter further
    // down, which keeps these flags.
    enter(3);
    setFlag(core::heldFlag(3));
    setFlag(core::selectedFlag(3));
    setFlag(core::selectedFlag(8));  // even a broken store with two
    if (c.viaSavedSettings) {
      // Saving, clearing and loading leaves in the store only what was really saved. The assertion
      // after it proves that the selected flag survives that trip, so it must be entering the room
      // that clears it.
      core::roomStore(3).SaveFlags();
      core::roomStore(3).ResetFlags();
      core::roomStore(3).LoadFlags();
      ASSERT_TRUE(flag(core::selectedFlag(3)));
    }
    // Here the store claims two selections and the scene shows the frames, so both have to be put
    // right on entry, while the held flag must survive.
    enter(3, keepingStore(true));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(framesShown().empty());
    EXPECT_TRUE(flag(core::heldFlag(3)));
  }
}

TEST_F(Inventory, ATakenBackItemIsSelectableAgainWithItsFrameHiddenUntilTapped) {
  enter(12);
  setFlag(core::heldFlag(7));
  tapSlot(7);
  // A consuming use: used set, selection and frame cleared by the handler.
  setFlag(core::usedFlag(7));
  setFlag(core::selectedFlag(7), false);
  Obj::find(framePath(7)).setActive(false);
  // Used up, the item ignores this tap. Otherwise the selection would come back before the
  // take-back.
  tapSlot(7);
  EXPECT_TRUE(selected().empty());
  setFlag(core::usedFlag(7), false);  // the take-back
  // A frame passes after the take-back to show that the frame stays hidden until a tap, rather
  // than returning with the icon.
  frame();
  EXPECT_TRUE(framesShown().empty());
  sounds();
  tapSlot(7);
  EXPECT_EQ(selected(), std::vector<int>{7});
  EXPECT_EQ(framesShown(), std::vector<int>{7});
  EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
}

TEST_F(Inventory, TheInvariantsHoldThroughAnyMixOfTapsClosesAndHandlers) {
  enter(9);
  // A fixed seed makes the sequence the same on each run, so the step number in a failure can be
  // reached again.
  std::mt19937 rng(2024);
  for (int i = 0; i < 600; ++i) {
    int n = 1 + static_cast<int>(rng() % kSlots);
    // Six outcomes for five branches: 4 and 5 both fall to the default, so about a third of the
    // steps are slot taps. Many hit items that are not held or are used up, which must also keep
    // the invariants.
    switch (rng() % 6) {
      case 0:
        setFlag(core::heldFlag(n));
        break;
      case 1:  // a use handler that consumes item n
        // A handler consumes only the selected item. It clears the flag and hides the frame in the
        // same step, because doing one without the other would break the invariant checked after
        // the switch.
        if (flag(core::selectedFlag(n))) {
          setFlag(core::usedFlag(n));
          setFlag(core::selectedFlag(n), false);
          Obj::find(framePath(n)).setActive(false);
        }
        break;
      case 2:  // a take-back
        setFlag(core::usedFlag(n), false);
        break;
      case 3:
        tapClose();
        break;
      default:
        tapSlot(n);
        break;
    }
    expectInvariants();
    // Stops at the first bad step; later steps would only repeat failures that follow from it.
    if (HasFailure()) FAIL() << "after step " << i;
  }
}

TEST_F(Inventory, EveryRoomHasTheSameSelectionOperationsOnItsOwnStore) {
  for (int room = 2; room <= 15; ++room) {
    SCOPED_TRACE(room);
    const platform::TypeInfo* t = platform::TypeRegistry::global().find(family("ItemWaku", room));
    ASSERT_NE(t, nullptr);
    for (int n = 1; n <= kSlots; ++n) {
      // For slot 5 this gives "ITEM05waku", which a button may call, and the inner "ITEM05wakuON"
      // and "ITEM05wakuOFF", which must not be public.
      std::string slot = "ITEM" + core::twoDigits(n) + "waku";
      ASSERT_NE(t->op(slot), nullptr) << slot;
      EXPECT_TRUE(t->op(slot)->isPublic);
      ASSERT_NE(t->op(slot + "ON"), nullptr);
      EXPECT_FALSE(t->op(slot + "ON")->isPublic);
      ASSERT_NE(t->op(slot + "OFF"), nullptr);
      EXPECT_FALSE(t->op(slot + "OFF")->isPublic);
    }
    ASSERT_NE(t->op("ITEM_CLOSE"), nullptr);
  }
  // Room 10's bar leaves room 2's store alone.
  enter(2);
  // Item 4 is held in both rooms, so a tap in room 10 that used the wrong store would find a
  // selectable item in room 2 and be noticed at the end.
  setFlag(core::heldFlag(4));
  enter(10);
  setFlag(core::heldFlag(4));
  tapSlot(4);
  EXPECT_EQ(selected(), std::vector<int>{4});
  EXPECT_FALSE(core::roomFlag(2, core::selectedFlag(4)));
}

// ---- icons

TEST_F(Inventory, AnIconShowsExactlyWhileHeldAndNotUsedInBothDirections) {
  enter(15);
  struct Case {
    bool held, used, shown;
  };
  // A walk through the states of every slot, each step seen on the next frame.
  const Case walk[] = {{false, false, false}, {true, false, true},  {true, true, false},
                       {true, false, true},   {false, true, false}, {true, true, false},
                       {false, false, false}, {true, false, true}};
  for (const Case& c : walk)
    for (int n = 1; n <= kSlots; ++n) {
      setFlag(core::heldFlag(n), c.held);
      setFlag(core::usedFlag(n), c.used);
      frame();
      EXPECT_EQ(shown(iconPath(n)), c.shown)
          << "slot " << n << " held " << c.held << " used " << c.used;
    }
}

TEST_F(Inventory, AContinuedRoomShowsItsIconsOnTheFirstFrame) {
  enter(4);
  setFlag(core::heldFlag(1));
  setFlag(core::heldFlag(2));
  setFlag(core::usedFlag(2));
  // Used without ever being held, so slot 6 must stay hidden like slot 2. Only item 1 is held and
  // unused, hence the n == 1 in the check.
  setFlag(core::usedFlag(6));
  core::roomStore(4).SaveFlags();
  core::roomStore(4).ResetFlags();
  core::roomStore(4).LoadFlags();
  enter(4, keepingStore());
  frame();
  for (int n = 1; n <= kSlots; ++n) EXPECT_EQ(shown(iconPath(n)), n == 1) << n;
}

// ---- icon variants

struct VariantStep {
  // Flags add up over the steps of a case: one set in the first step stays set until a later step
  // clears it. The expectations name only the variants worth checking at that point.
  std::vector<std::pair<int, bool>> flags;           // written before the frame
  std::vector<std::pair<std::string, bool>> expect;  // variant: shown
};
struct VariantCase {
  int room;
  const char* what;
  std::vector<VariantStep> steps;
};

TEST_F(Inventory, VariantsFollowTheirRoomsRules) {
  // Some rules work both ways and some only hide. Room 2's Icon3_1 returns when 105 is cleared,
  // while room 5's Icon3_1 stays hidden after 104 is cleared. A case therefore tests the path
  // taken through the states, not just the final flags.
  const VariantCase cases[] = {
      {2,
       "item 3's second state comes and goes",
       {{{}, {{"Icon3_1", true}}},
        {{{105, true}}, {{"Icon3_1", false}}},
        {{{105, false}}, {{"Icon3_1", true}}}}},
      {2,
       "item 9 loses its variants one by one",
       {{{{104, true}}, {{"Icon9_1", false}, {"Icon9_2", true}}},
        {{{78, true}}, {{"Icon9_1", false}, {"Icon9_2", false}}}}},
      {3,
       "one fragment of item 3 is not enough",
       {{{{80, true}}, {{"Icon3_1", true}, {"Icon6_1", false}}},
        {{{81, true}}, {{"Icon3_1", false}}}}},
      {4,
       "room 4's fragments carry swapped names",
       {{{{81, true}}, {{"Icon3_1", true}}}, {{{80, true}}, {{"Icon3_1", false}}}}},
      {5,
       "each variant has its own flag",
       {{{{106, true}},
         {{"Icon3_1", true}, {"Icon6_1", true}, {"Icon9_1", true}, {"Icon10_1", false}}},
        {{{104, true}, {105, true}}, {{"Icon3_1", false}, {"Icon6_1", true}, {"Icon9_1", false}}},
        {{{108, true}}, {{"Icon6_1", false}}}}},
      {5,
       "a hidden variant stays hidden once its flag clears",
       {{{{104, true}}, {{"Icon3_1", false}}}, {{{104, false}}, {{"Icon3_1", false}}}}},
      {6,
       "room 6",
       {{{{105, true}, {104, true}}, {{"Icon3_1", false}, {"Icon5_1", true}, {"Icon6_1", false}}}}},
      {7,
       "item 6 built up step by step",
       {{{{105, true}}, {{"Icon6_1", false}, {"Icon6_2", true}}},
        {{{106, true}, {107, true}}, {{"Icon6_2", false}, {"Icon6_3", false}, {"Icon6_4", true}}},
        {{{108, true}}, {{"Icon6_4", false}, {"Icon3_1", true}}}}},
      {8,
       "room 8",
       {{{{86, true}}, {{"Icon6_1", false}, {"Icon3_1", true}}},
        {{{106, true}}, {{"Icon3_1", false}}}}},
      {9,
       "room 9's switch toggles both ways",
       {{{{105, true}, {80, true}}, {{"Icon10_1", false}, {"Icon3_1", true}}},
        {{{105, false}}, {{"Icon10_1", true}}},
        {{{81, true}}, {{"Icon3_1", false}}}}},
      {10,
       "room 10",
       {{{{103, true}, {105, true}}, {{"Icon3_1", true}}}, {{{104, true}}, {{"Icon3_1", false}}}}},
      {11,
       "fragments of item 3 found in the order 82, 80, 81",
       {{{{82, true}}, {{"Icon3_1", true}, {"Icon3_2", true}}},
        {{{80, true}}, {{"Icon3_1", false}, {"Icon3_2", true}}},
        {{{81, true}}, {{"Icon3_2", false}}}}},
      {11,
       "two fragments in another order",
       {{{{81, true}, {82, true}}, {{"Icon3_1", false}, {"Icon3_2", true}}}}},
      {11,
       "items 5, 6, 8 and 9",
       {{{{110, true}, {86, true}, {107, true}, {112, true}},
         {{"Icon5_1", false},
          {"Icon6_1", false},
          {"Icon8_1", true},
          {"Icon8_2", false},
          {"Icon9_1", true},
          {"Icon9_2", false},
          {"Icon9_3", true}}},
        {{{89, true}, {108, true}, {109, true}},
         {{"Icon8_1", false}, {"Icon9_1", false}, {"Icon9_3", false}}}}},
      {12,
       "table A: Item1Got first keeps the look, then both show it",
       {{{{78, true}}, {{"Icon3_1", true}}},
        {{{104, true}}, {{"Icon3_1", true}}},
        {{{78, false}}, {{"Icon3_1", false}}},
        {{{104, false}}, {{"Icon3_1", true}}}}},
      {12,
       "table A: a hidden variant stays hidden under clear/set",
       {{{{104, true}}, {{"Icon3_1", false}}}, {{{104, false}, {78, true}}, {{"Icon3_1", false}}}}},
      {12,
       "table B: item 8 cycled through its settings and back",
       {{{{107, true}}, {{"Icon8_1", true}, {"Icon8_2", true}}},
        {{{107, false}, {108, true}}, {{"Icon8_1", false}, {"Icon8_2", true}}},
        {{{108, false}, {109, true}}, {{"Icon8_1", false}, {"Icon8_2", false}}},
        {{{109, false}}, {{"Icon8_1", false}, {"Icon8_2", false}}},
        {{{107, true}}, {{"Icon8_1", true}, {"Icon8_2", true}}},
        {{{108, true}}, {{"Icon8_1", true}, {"Icon8_2", true}}}}},
      {12,
       "room 12's hide rules",
       {{{{105, true}, {111, true}}, {{"Icon5_1", false}, {"Icon9_1", false}}}}},
      {13, "room 13", {{{{81, true}}, {{"Icon8_1", true}}}, {{{82, true}}, {{"Icon8_1", false}}}}},
      {14,
       "room 14",
       {{{{80, true}, {107, true}}, {{"Icon3_1", true}, {"Icon5_1", false}}},
        {{{81, true}}, {{"Icon3_1", false}}}}},
      {15, "room 15", {{{{104, true}}, {{"Icon3_1", false}}}}},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room) + ": " + c.what);
    // Entering anew gives the case cleared flags and the scene's own visibility. Rules that leave
    // a look unchanged depend on that starting point.
    enter(c.room);
    for (int n = 1; n <= kSlots; ++n) setFlag(core::heldFlag(n));
    int step = 0;
    for (const VariantStep& s : c.steps) {
      // The step's flags are all written before one frame runs, so the rules never see the state
      // in between. In room 12, clearing 104 and setting 78 together keeps Icon3_1 hidden; with a
      // frame between the two, the state with both clear would have shown it again.
      for (auto [f, v] : s.flags) setFlag(f, v);
      frame();
      for (const auto& [name, want] : s.expect)
        EXPECT_EQ(shown(variantPath(name)), want) << name << " at step " << step;
      ++step;
    }
  }
}

TEST_F(Inventory, AnEmptyOrUsedUpSlotNeverShowsAVariant) {
  // Room 2's Icon3_1 is shown by its rule whenever Item3Applied is clear.
  enter(2);
  frame();
  // The variant's own state stays on throughout. Only its parent, the icon, changes with held and
  // used, so activeInHierarchy tells what the player sees and activeSelf would not.
  Obj variant = Obj::find(variantPath("Icon3_1"));
  EXPECT_TRUE(variant.activeSelf());
  EXPECT_FALSE(variant.activeInHierarchy()) << "item 3 not held";
  setFlag(core::heldFlag(3));
  frame();
  EXPECT_TRUE(variant.activeInHierarchy());
  setFlag(core::usedFlag(3));
  frame();
  EXPECT_FALSE(variant.activeInHierarchy());
}

TEST_F(Inventory, AReloadRebuildsTheVariantsFromTheFlags) {
  enter(7);
  setFlag(105);
  setFlag(107);
  frame();
  // Reloading brings back the scene's visibility but keeps flags 105 and 107. Icon6_1 is visible
  // at first, and one frame must hide it again from the flags alone.
  enter(7, keepingStore());  // the scene's own visibility returns
  EXPECT_TRUE(shown(variantPath("Icon6_1")));
  frame();
  for (auto [name, want] : std::vector<std::pair<std::string, bool>>{{"Icon3_1", true},
                                                                     {"Icon6_1", false},
                                                                     {"Icon6_2", true},
                                                                     {"Icon6_3", false},
                                                                     {"Icon6_4", true}})
    EXPECT_EQ(shown(variantPath(name)), want) << name;
}

TEST_F(Inventory, EachVariantComponentTakesExactlyItsRoomsObjectsInOrder) {
  struct Case {
    int room;
    std::vector<std::string> fields;
  };
  for (const Case& c : {Case{2, {"Icon3_1", "Icon9_1", "Icon9_2"}},
                        Case{12, {"Icon3_1", "Icon5_1", "Icon8_1", "Icon8_2", "Icon9_1"}},
                        Case{13, {"Icon8_1"}}, Case{15, {"Icon3_1"}}}) {
    // Compares the registered type's fields by name and order with the expected objects, so a
    // variant that is extra, missing or moved fails.
    const platform::TypeInfo* t = platform::TypeRegistry::global().find(family("ItemIcon", c.room));
    ASSERT_NE(t, nullptr) << c.room;
    std::vector<std::string> names;
    for (const auto& f : t->fields) names.push_back(f.name);
    EXPECT_EQ(names, c.fields) << c.room;
  }
  for (int room = 2; room <= 15; ++room) EXPECT_TRUE(registered(family("ItemIcon", room))) << room;
}

// ---- close-up chooser

struct OpenCase {
  int room, item;
  std::vector<int> set;
  std::optional<float> x;  // the page's position, or nothing opened
};

TEST_F(Inventory, TheChooserOpensThePageTheRulesChoose) {
  // Pages lie 2500 apart: for item 9 in room 2, page 1 is at 60000, page 2 at 62500 and page 3 at
  // 65000. The rows with nullopt matter as much as the others, since they are the states in which
  // no rule may match.
  const OpenCase cases[] = {
      // Room 2.
      {2, 1, {11, 78}, 0},
      {2, 1, {11}, std::nullopt},
      {2, 1, {12, 78, 79}, std::nullopt},  // another item selected
      {2, 3, {13, 80}, 15000},
      {2, 3, {13, 80, 105}, 17500},
      {2, 3, {13, 105}, std::nullopt},
      {2, 9, {19, 86}, 60000},
      {2, 9, {19, 86, 104}, 62500},
      {2, 9, {19, 86, 78, 104}, 65000},
      {2, 9, {19, 86, 78}, std::nullopt},
      {2, 9, {19, 78, 104}, std::nullopt},
      {2, 10, {20, 94}, 72500},
      {2, 10, {20, 87}, std::nullopt},
      // Room 3.
      {3, 3, {13, 80}, 15000},
      {3, 3, {13, 81}, 15000},
      {3, 3, {13, 80, 81}, 17500},
      {3, 3, {13}, std::nullopt},
      {3, 6, {16}, 37500},
      {3, 6, {16, 104}, 37500},  // page 6_2 only comes from item 4's use
      {3, 6, {16, 80}, 42500},
      {3, 6, {15, 83}, std::nullopt},
      {3, 9, {19, 86}, 60000},
      {3, 9, {19, 86, 104}, 62500},
      {3, 9, {19, 86, 78, 104}, 65000},
      {3, 9, {19, 86, 78}, std::nullopt},
      {3, 9, {19}, std::nullopt},
      {3, 10, {20, 94}, 72500},
      // Room 4.
      {4, 3, {13, 80}, 15000},
      {4, 3, {13, 81}, 15000},
      {4, 3, {13, 80, 81}, 17500},
      {4, 3, {13}, std::nullopt},
      {4, 8, {18, 86}, 52500},
      {4, 7, {17, 86}, std::nullopt},
      // Room 5.
      {5, 3, {13, 80}, 15000},
      {5, 3, {13, 80, 104}, 17500},
      {5, 6, {16, 83}, 37500},
      {5, 6, {16, 83, 108}, 40000},
      {5, 6, {16, 108}, std::nullopt},
      {5, 9, {19, 86}, 60000},
      {5, 9, {19, 86, 105}, 62500},
      {5, 10, {20, 87}, 72500},
      {5, 10, {20, 87, 106}, 75000},
      {5, 10, {20, 94, 106}, std::nullopt},
  };
  for (const OpenCase& c : cases) {
    std::string set;
    for (int f : c.set) set += " " + std::to_string(f);
    SCOPED_TRACE("room " + std::to_string(c.room) + " OpenItem" + std::to_string(c.item) + " with" +
                 set);
    // Starts parked, so "nothing opened" can be read as the strip still being at -2500, the same
    // value the comparisons fall back on.
    enter(c.room, stripAt(-2500));
    for (int f : c.set) setFlag(f);
    std::vector<bool> before = store();
    sounds();
    ASSERT_TRUE(call("MoveAboutItems", "OpenItem" + std::to_string(c.item)));
    EXPECT_EQ(stripX(), c.x.value_or(-2500));
    // Pressing twice shows that the choice rests on the flags and not on where the strip already
    // is; it does not toggle or step on to another page.
    ASSERT_TRUE(call("MoveAboutItems", "OpenItem" + std::to_string(c.item)));
    EXPECT_EQ(stripX(), c.x.value_or(-2500)) << "a second press shows the same";
    EXPECT_EQ(store(), before) << "the chooser writes no flag";
    EXPECT_TRUE(sounds().empty());
  }
}

TEST_F(Inventory, AnUnmatchedPressLeavesAnOpenCloseUpWhereItIs) {
  // Starts at an open page rather than parked, so a press that closed the strip when no rule
  // matched would be caught.
  enter(2, stripAt(40000));
  setFlag(core::heldFlag(9));
  tapSlot(9);
  setFlag(78);  // Item1Got without Item6Applied
  setFlag(86);
  ASSERT_TRUE(call("MoveAboutItems", "OpenItem9"));
  EXPECT_EQ(stripX(), 40000);
  EXPECT_EQ(selected(), std::vector<int>{9});
  EXPECT_EQ(framesShown(), std::vector<int>{9}) << "the selection and its frame stay";
}

TEST_F(Inventory, ChooserOperationsFollowTheRoomsLayout) {
  struct Case {
    int room;
    std::vector<std::pair<std::string, float>> pages;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {2, {{"ITEM1_1", 0}, {"ITEM9_5", 70000}, {"ITEM10_5", 82500}}, {"ITEM1_4", "ITEM11_1"}},
      {3, {{"ITEM6_2", 40000}, {"ITEM10_5", 82500}}, {"ITEM9_6"}},
      {4,
       {{"ITEM1_1", 0}, {"ITEM8_4", 60000}},
       {"OpenItem9", "OpenItem10", "ITEM9_1", "ITEM10_1", "ITEM8_5"}},
      {5, {{"ITEM10_5", 82500}}, {"ITEM10_6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    // The page operations are called directly and consult no flags: the store was just cleared,
    // yet each listed page must open at its position.
    for (const auto& [op, x] : c.pages) {
      ASSERT_TRUE(call("MoveAboutItems", op)) << op;
      EXPECT_EQ(Obj::find("PanelItems").localPosition(), (platform::Vec3{x, 0, 0})) << op;
    }
    const platform::TypeInfo* t =
        platform::TypeRegistry::global().find(family("MoveAboutItems", c.room));
    // Pages beyond an item's count must not exist as operations. Room 4 also has no page or
    // chooser operation for items 9 and 10.
    for (const auto& op : c.absent) EXPECT_EQ(t->op(op), nullptr) << op;
  }
  for (const rooms::RoomData* table : rooms::allRooms()) {
    if (!table->closeUpRules) continue;
    const platform::TypeInfo* t =
        platform::TypeRegistry::global().find(family("MoveAboutItems", table->room));
    ASSERT_NE(t, nullptr);
    const core::CloseUpLayout& layout = table->closeUp;
    int pages = 0, opens = 0;
    for (const auto& op : t->ops) {
      // rfind with position 0 tests for a prefix, and the bool adds 0 or 1. The comparison
      // respects case, so "OpenItem3" is not counted as an "ITEM" page.
      pages += op.name.rfind("ITEM", 0) == 0;
      opens += op.name.rfind("OpenItem", 0) == 0;
    }
    EXPECT_EQ(pages, std::accumulate(layout.pages.begin(), layout.pages.end(), 0)) << table->room;
    // Room 4's chooser stops at item 8, so it has two operations fewer than the others.
    EXPECT_EQ(opens, table->room == 4 ? 8 : 10) << table->room;
    // The view controller's setters of the same names, where its room is written.
    if (const auto* moves =
            platform::TypeRegistry::global().find("MovesNo" + std::to_string(table->room)))
      for (const auto& op : t->ops) {
        if (op.name.rfind("ITEM", 0) == 0) {
          EXPECT_NE(moves->op(op.name), nullptr) << op.name;
        }
      }
  }
}

TEST_F(Inventory, ChooserTypesExistExactlyForTheRoomsWithRules) {
  for (int room = 2; room <= 15; ++room)
    EXPECT_EQ(registered(family("MoveAboutItems", room)), rooms::roomData(room).closeUpRules.has_value())
        << room;
  // Without this the comparison above would also pass if a table had lost its rules and its type
  // together. Rooms 2 to 5 must have both.
  for (int room = 2; room <= 5; ++room) EXPECT_TRUE(rooms::roomData(room).closeUpRules.has_value()) << room;
}

TEST_F(Inventory, ARoadThroughTheBarInRoomTwo) {
  enter(2);
  frame();
  // Item 2 picked up: the controller writes the flags and shows its page.
  setFlag(core::heldFlag(2));
  // Besides being held and selected, item 2 needs this flag before the chooser will open its page
  // at 7500.
  setFlag(79);
  frame();
  EXPECT_TRUE(shown(iconPath(2)));
  sounds();
  tapSlot(2);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
  ASSERT_TRUE(call("MoveAboutItems", "OpenItem2"));
  EXPECT_EQ(stripX(), 7500);
  tapClose();
  EXPECT_EQ(stripX(), -2500);
  // The same press that worked before now finds no selected item. The other flags have not
  // changed, so the selection alone makes the difference.
  ASSERT_TRUE(call("MoveAboutItems", "OpenItem2"));
  EXPECT_EQ(stripX(), -2500) << "closing ended the selection";
  tapSlot(2);
  // Item2use1no02 consumes it.
  setFlag(107);
  setFlag(core::usedFlag(2));
  setFlag(core::selectedFlag(2), false);
  Obj::find(framePath(2)).setActive(false);
  frame();
  EXPECT_FALSE(shown(iconPath(2)));
  sounds();
  tapSlot(2);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(selected().empty());
}

// ---- the scene's side and the tables

TEST_F(Inventory, ASceneThatLeavesOutAFieldIsRefused) {
  struct Case {
    const char* field;
    const char* type;
  };
  for (Case c : {Case{"Waku7", "ItemWakuNo2"}, Case{"PanelItems", "ItemWakuNo2"},
                 Case{"Item10", "IconShowDelNo2"}, Case{"Icon9_2", "ItemIconNo2"}}) {
    SCOPED_TRACE(c.field);
    // The object itself is still in the scene; only the reference to it is missing. The load has
    // to fail on the field, not on an absent object.
    writeScene("broken", roomScene(2, leavingOut(c.field)));
    platform::LogCapture logs;
    EXPECT_FALSE(gameHost().engine().loadScene("broken"));
    // Has to stop the test when nothing was logged, since the checks after it read the first
    // entry.
    ASSERT_FALSE(logs.errors().empty());
    EXPECT_NE(logs.errors()[0].find(std::string("field \"") + c.field + "\" must be given"),
              std::string::npos)
        << logs.errors()[0];
    EXPECT_NE(logs.errors()[0].find(c.type), std::string::npos) << logs.errors()[0];
  }
}

TEST(InventoryTables, EveryRoomsTablesAreSound) {
  // One table for each of rooms 2 to 15. Without the count, a missing table would simply be
  // skipped by the loop.
  ASSERT_EQ(rooms::allRooms().size(), 14u);
  for (const rooms::RoomData* r : rooms::allRooms()) {
    // Compared with an empty list instead of calling empty(), so a failure prints the faults
    // found.
    EXPECT_EQ(inventory::checkVariants(r->iconVariants, "room"), std::vector<std::string>{}) << r->room;
    if (r->closeUpRules) {
      EXPECT_EQ(inventory::checkOpenRules(*r->closeUpRules, r->closeUp, "room"), std::vector<std::string>{})
          << r->room;
    }
  }
}

// Two rules exclude each other when one needs a flag set that the other needs clear.
bool exclusive(const std::vector<inventory::Cond>& a, const std::vector<inventory::Cond>& b) {
  // One contradicting pair is enough: a rule needing 104 set and one needing it clear can never
  // both match. Rules needing 80 set and 81 set do not exclude each other, as both flags can be
  // on. A rule without conditions excludes nothing.
  for (const auto& x : a)
    for (const auto& y : b)
      if (x.flag == y.flag && x.set != y.set) return true;
  return false;
}

TEST(InventoryTables, RulesOfOneItemNeverOverlapInRoomsTwoToNine) {
  for (const rooms::RoomData* r : rooms::allRooms()) {
    // Where the rules of an item exclude each other in pairs, at most one can match in any state,
    // so their order cannot affect the page chosen. This is asked only of rooms up to 9 that have
    // rules.
    if (r->room > 9 || !r->closeUpRules) continue;
    for (const auto& entry : *r->closeUpRules)
      for (std::size_t i = 0; i < entry.rules.size(); ++i)
        for (std::size_t j = i + 1; j < entry.rules.size(); ++j)
          EXPECT_TRUE(exclusive(entry.rules[i].when, entry.rules[j].when))
              << "room " << r->room << " item " << entry.item << " rules " << i << " and " << j;
  }
}

TEST(InventoryTables, TheCheckFindsFaults) {
  using namespace inventory;
  struct VariantFault {
    core::ObjectRules rules;
    const char* fault;
  };
  // Each entry breaks one thing and gives a piece of the message expected for it. Asking for at
  // least 4 of 3 flags yields no combination, so that rule arrives with no rows at all.
  const VariantFault variantFaults[] = {
      {{hideWhen("ITEM03_1", "Icon3_1", {256})}, "flag 256 is outside 0..255"},
      {{hideWhen("ITEM03_1", "Icon3_1", {-1})}, "flag -1 is outside"},
      {{hideWhen("ITEM11_1", "Icon11_1", {80})}, "\"Icon11_1\" is not an object name of this family"},
      {{hideWhen("ITEM03_1", "Icon03_1", {80})}, "is not an object name"},
      {{hideWhen("A", "Icon3_1", {80}), hideWhen("B", "Icon3_1", {81})}, "Icon3_1 is driven by two rules"},
      {{hideWhen("A", "Icon3_1", {80}), hideWhen("A", "Icon3_2", {81})}, "named twice"},
      {{core::ObjectRule{"A", {"Icon8_1", "Icon8_2"}, {{{on(80)}, {Look::Hidden}}}}}, "gives 1 looks for 2 objects"},
      {{hideWhenAtLeast("A", "Icon3_1", 4, {80, 81, 82})}, "no rows"},
      {{}, "no rules"},
  };
  for (const auto& c : variantFaults) {
    auto faults = checkVariants(c.rules, "room 2");
    ASSERT_FALSE(faults.empty()) << c.fault;
    // Only the first message is compared, so an entry must not trigger another fault that is
    // reported earlier.
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
  struct OpenFault {
    int room;
    OpenRules rules;
    const char* fault;
  };
  // An entry gives the room whose layout applies, then the item, the conditions ahead of its
  // rules, and the rules with their page numbers. Flag 300 sits in the first set of conditions and
  // 256 inside a rule, so both places are checked.
  const OpenFault openFaults[] = {
      {2, {{3, {on(300)}, {{{}, 1}}}}, "flag 300 is outside 0..255"},
      {2, {{3, {}, {{{off(256)}, 1}}}}, "flag 256 is outside"},
      {2, {{3, {}, {{{}, 4}}}}, "page ITEM3_4 is not in the room's close-up"},
      {2, {{3, {}, {{{}, 0}}}}, "page ITEM3_0"},
      {4, {{9, {}, {{{}, 1}}}}, "has no pages for it"},
      {2, {{11, {}, {{{}, 1}}}}, "items are 1..10"},
      {2, {{0, {}, {{{}, 1}}}}, "items are 1..10"},
      {2, {{3, {}, {{{}, 1}}}, {3, {}, {{{}, 2}}}}, "listed twice"},
      {2, {{3, {on(80)}, {}}}, "no rules"},
  };
  for (const auto& c : openFaults) {
    // The layout comes from the real room, because whether a page exists depends on it: item 9 is
    // refused in room 4, which has no pages for it.
    auto faults = checkOpenRules(c.rules, rooms::roomData(c.room).closeUp, "room");
    ASSERT_FALSE(faults.empty()) << c.fault;
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

TEST(InventoryTables, AtLeastRowsCoverEveryChoiceOfFlags) {
  auto rule = inventory::hideWhenAtLeast("ITEM03_1", "Icon3_1", 2, {80, 81, 82});
  // Sets of sets, because the order of the rows and of the flags within a row does not matter,
  // only which combinations occur.
  std::set<std::set<int>> choices;
  for (const auto& row : rule.rows) {
    std::set<int> flags;
    for (const auto& c : row.when) {
      // A row must only ask for flags that are on. Requiring the third flag to be clear would make
      // the rule miss the state in which all three are set.
      EXPECT_TRUE(c.set);
      flags.insert(c.flag);
    }
    choices.insert(flags);
  }
  // Two of three flags give three pairs. With all three set, any of these pairs already matches,
  // so no row of three is expected.
  EXPECT_EQ(choices, (std::set<std::set<int>>{{80, 81}, {80, 82}, {81, 82}}));
}

}  // namespace
