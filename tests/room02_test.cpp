// Room 2's controller as the generated scene's buttons drive it, and every room table's check.
#include "core/sound.h"
#include "platform/audio_source.h"
#include "room_support.h"
#include "rooms/controller.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Fixture for room 2's operations. It starts at view 50, which none of the rows below expects as a
// result, so reading 50 after an operation shows that the view was left alone.
class Room02 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(2, 50);
  }
  // Reads the audio source itself, because the waterfall does not appear in sounds(): the test
  // that starts, stops and restarts it still finds just se20 and se19 in that list.
  bool waterfallPlaying() { return Obj::find("Controller/Taki_BGM").audio().isPlaying(); }
};

// Neighbouring places are 2500 apart, and the two strips run in opposite directions. View n sits
// at -2500 * (n - 1), so STAGE120 is at -2500 * 119 = -297500. Item pages count upwards: ITEM10_5
// is four pages after ITEM10_1, 72500 + 4 * 2500 = 82500. The last pair names the setters just
// past each end, which must not exist.
TEST_F(Room02, SettersPlaceTheStripsFromTheCountsAndTheLayout) {
  checkSetters(
      {
          {"STAGE001", "Rooms/PanelRooms", 0},
          {"STAGE009", "Rooms/PanelRooms", -20000},
          {"STAGE120", "Rooms/PanelRooms", -297500},
          {"ITEM1_1", "Items/PanelItems", 0},
          {"ITEM2_1", "Items/PanelItems", 7500},
          {"ITEM9_2", "Items/PanelItems", 62500},
          {"ITEM10_1", "Items/PanelItems", 72500},
          {"ITEM10_5", "Items/PanelItems", 82500},
      },
      {"STAGE121", "ITEM10_6"});
}

TEST_F(Room02, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // Columns: description, flags set beforehand, operation, expected view (0 for no move), expected
  // item page, sounds, flags written. Idou06no02 follows a chain of flags 85, 107, 108, 109, 110
  // that must fill in that order: the view is 29 plus the length of the filled part, so {85, 107,
  // 108} gives 32. A set with a gap, such as {85, 110}, matches no step and must neither move nor
  // sound.
  const MoveRow cases[] = {
      {"item 2 not taken", {}, "Idou01no02", 7, {0, 0}, {}},
      {"item 2 taken", {79}, "Idou01no02", 9, {0, 0}, {"se11"}},
      {"item 3 not taken", {}, "Idou02no02", 10, {0, 0}, {"se11"}},
      {"item 3 taken", {80}, "Idou02no02", 11, {0, 0}, {"se11"}},
      {"item 9 not taken", {}, "Idou03no02", 16, {0, 0}, {"se11"}},
      {"item 9 taken", {86}, "Idou03no02", 17, {0, 0}, {"se11"}},
      {"the silent twin", {86}, "Idou04no02", 17, {0, 0}, {}},
      {"item 6 not taken", {}, "Idou05no02", 23, {0, 0}, {}},
      {"item 6 taken", {83}, "Idou05no02", 25, {0, 0}, {"se14"}},
      {"spot untouched", {}, "Idou06no02", 29, {0, 0}, {"se16"}},
      {"item 8 taken", {85}, "Idou06no02", 30, {0, 0}, {"se16"}},
      {"item 2 placed", {85, 107}, "Idou06no02", 31, {0, 0}, {"se16"}},
      {"item 4 placed", {85, 107, 108}, "Idou06no02", 32, {0, 0}, {"se16"}},
      {"item 8 applied", {85, 107, 108, 109}, "Idou06no02", 33, {0, 0}, {"se16"}},
      {"pressed", {85, 107, 108, 109, 110}, "Idou06no02", 34, {0, 0}, {"se16"}},
      {"unlisted: placed without item 8", {107}, "Idou06no02", 0, {0, 0}, {}},
      {"unlisted: pressed early", {85, 110}, "Idou06no02", 0, {0, 0}, {}},
      {"unlisted: item 8 applied alone", {85, 109}, "Idou06no02", 0, {0, 0}, {}},
      {"the press", {}, "Idou07no02", 34, {0, 0}, {"se19"}, {110}},
      {"item 7 not applied", {}, "Idou08no02", 14, {0, 0}, {}},
      {"item 7 applied", {106}, "Idou08no02", 15, {0, 0}, {}},
      {"item 5 taken", {82}, "Idou09no02", 39, {0, 0}, {}},
      {"item 5 not taken", {}, "Idou09no02", 38, {0, 0}, {}},
      {"waterfall spot before the press", {}, "Idou10no02", 0, {0, 0}, {"se20"}},
      {"waterfall spot after the press", {110}, "Idou10no02", 13, {0, 0}, {}},
  };
  // Each row has to start from its own flags alone. The row with just 107 follows rows that set 85
  // to 110, and flags left over from those would turn its expected silence into a move.
  for (const MoveRow& r : cases) checkMove(r);
}

// Runs the same operation before and after the press, so the order of the calls is the test. The
// first Idou10no02 gives se20 and no waterfall; once flag 110 is set, it starts the waterfall
// without an effect. The closing list also shows that BgmStop and BgmPlay add no effect of their
// own.
TEST_F(Room02, OnlyThePressWritesAFlagAndTheWaterfallFollowsIt) {
  op("Idou10no02");
  EXPECT_FALSE(waterfallPlaying());
  op("Idou07no02");
  EXPECT_TRUE(flag(110));
  op("Idou10no02");
  EXPECT_TRUE(waterfallPlaying());
  op("BgmStop");
  EXPECT_FALSE(waterfallPlaying());
  op("BgmPlay");
  EXPECT_TRUE(waterfallPlaying());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se20", "se19"}));
}

TEST_F(Room02, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Columns: operation, flags it sets, item whose page opens, expected view (0 for no move). The
  // first flag is the item number. The second is 77 plus that number for items 1 to 9, so item 3
  // sets 80, but item 10 breaks the pattern with 94. New rows cannot derive it blindly.
  const PickUpRow cases[] = {
      {"Item1get1no02", {1, 78}, 1, 0},
      {"Item2get1no02", {2, 79}, 2, 9},
      {"Item3get1no02", {3, 80}, 3, 11},
      {"Item4get1no02", {4, 81}, 4, 41},
      {"Item5get1no02", {5, 82}, 5, 39},
      {"Item6get1no02", {6, 83}, 6, 25},
      {"Item7get1no02", {7, 84}, 7, 43},
      {"Item8get1no02", {8, 85}, 8, 30},
      {"Item9get1no02", {9, 86}, 9, 21},
      {"Item10get1no48", {10, 94}, 10, 85},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

TEST_F(Room02, UsesNeedTheirItemSelectedAndTakenElseDoTheirRowsFallback) {
  // Not selected: nothing, or the row's own fallback.
  setFlag(79);
  // Item 2 now has both pick-up flags, 2 and 79, while its selected flag 12 is still clear. The
  // selection is therefore the one requirement missing from the next use.
  setFlag(2);
  op("Item2use1no02");
  EXPECT_FALSE(flag(107));
  EXPECT_TRUE(sounds().empty());
  op("Item1use1no02");
  // sounds() hands over what was played since its last call and empties the list, so each
  // expectation here covers just the operations after the previous one.
  EXPECT_EQ(sounds(), std::vector<std::string>{"se15"});

  // Selected and taken: the consume runs, once.
  setFlag(12);
  op("Item2use1no02");
  EXPECT_TRUE(flag(107));
  EXPECT_TRUE(flag(22));
  EXPECT_FALSE(flag(12));
  EXPECT_EQ(view(), 31);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se17"});
  // The view is moved off 31 first; otherwise a second success would land on the same view and go
  // unnoticed. The use fails now because the consume cleared flag 12.
  showView(50);
  op("Item2use1no02");
  EXPECT_EQ(view(), 50) << "after a consume the same use no longer succeeds";
  EXPECT_TRUE(sounds().empty());
}

// A failed requirement writes nothing, moves nothing and is silent, but for the coin's no-fit.
TEST_F(Room02, AUseMissingAnyRequirementDoesNothing) {
  // Columns: description, operation, flags set beforehand, sounds expected. Most items come as a
  // pair: one row has the pick-up flags without the selected flag (10 plus the item number), the
  // other has the selected flag alone. For the key these are {2, 79} and {12}. The rod's first row
  // meets every requirement but finds 133 already set, so it is refused for that reason alone.
  const RefusedRow cases[] = {
      {"the coin not selected", "Item1use1no02", {1, 78}, {"se15"}},
      {"the coin selected, never taken", "Item1use1no02", {11}, {"se15"}},
      {"the key not selected", "Item2use1no02", {2, 79}, {}},
      {"the key selected, never taken", "Item2use1no02", {12}, {}},
      {"item 3 turned, selected, never taken", "Item3use2no02", {13, 105}, {}},
      {"the gem not selected", "Item4use1no02", {4, 81}, {}},
      {"the gem selected, never taken", "Item4use1no02", {14}, {}},
      {"the rope not selected", "Item5use1no02", {5, 82}, {}},
      {"the rope selected, never taken", "Item5use1no02", {15}, {}},
      {"the stone not selected", "Item6use1no02", {6, 83}, {}},
      {"the stone selected, never taken", "Item6use1no02", {16}, {}},
      {"the chisel not selected", "Item7use1no02", {7, 84}, {}},
      {"the chisel selected, never taken", "Item7use1no02", {17}, {}},
      {"the flask not selected", "Item8use1no02", {8, 85}, {}},
      {"the flask selected, never taken", "Item8use1no02", {18}, {}},
      {"the rod already in the gap", "Item10use1no48", {10, 94, 20, 133}, {}},
      {"the rod selected, never taken", "Item10use1no48", {20}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

TEST_F(Room02, EachUseDoesItsRowOnSuccess) {
  // Columns: operation, flags set beforehand, view, item page, sounds, flags that change, and the
  // item used up (0 if it is kept). The sixth column lists changes in either direction: in {12,
  // 22, 107}, 12 goes from set to clear while 22 and 107 become set. Item 3 has a test of its own,
  // since its two uses undo each other.
  const UseRow cases[] = {
      {"Item1use1no02", {1, 78, 11}, 27, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no02", {2, 79, 12}, 31, {0, 0}, {"se17"}, {12, 22, 107}, 2},
      {"Item4use1no02", {4, 81, 14}, 32, {0, 0}, {"se17"}, {14, 24, 108}, 4},
      {"Item5use1no02", {5, 82, 15}, 24, {0, 0}, {"se04"}, {}, 0},
      {"Item6use1no02", {6, 83, 16}, 0, {9, 2}, {"se10"}, {104}, 0},
      {"Item7use1no02", {7, 84, 17}, 15, {0, 0}, {"se12"}, {106}, 0},
      {"Item8use1no02", {8, 85, 18}, 33, {0, 0}, {"se18"}, {109}, 0},
      {"Item10use1no48", {10, 94, 20}, 0, {0, 0}, {"se18"}, {20, 30, 133}, 10},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// Flag 105 holds which state item 3 is in: the first use needs it clear and sets it, the second
// clears it again. When the first use is refused, its fallback goes to view 12 and stops the
// waterfall, which is why the waterfall must be running before the first call.
TEST_F(Room02, ItemThreeTurnsBetweenItsStatesAndItsFallbackStopsTheWaterfall) {
  setFlag(110);
  op("Idou10no02");
  ASSERT_TRUE(waterfallPlaying());
  op("Item3use1no02");  // nothing selected
  EXPECT_EQ(view(), 12);
  EXPECT_FALSE(waterfallPlaying());
  EXPECT_TRUE(sounds().empty());
  setFlag(13);
  // Leaves view 12, so that the next fallback has to move there again to pass.
  showView(50);
  op("Item3use1no02");  // selected, never taken
  EXPECT_EQ(view(), 12);
  EXPECT_FALSE(flag(105));
  EXPECT_TRUE(sounds().empty());

  setFlag(80);
  setFlag(3);
  setFlag(13);
  op("Item3use1no02");
  EXPECT_TRUE(flag(105));
  EXPECT_EQ(closeUpX(), pageX(3, 2));
  op("Item3use2no02");
  EXPECT_FALSE(flag(105));
  EXPECT_EQ(view(), 20);
  // Works without selecting the item again, because the second use left flags 3, 13 and 80 set and
  // cleared just 105.
  op("Item3use1no02");
  EXPECT_TRUE(flag(105));
  EXPECT_TRUE(flag(13)) << "a keep leaves the item selected";
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se01", "se13", "se01"}));

  showView(50);
  // Flags 3, 13 and 80 are all still set here, so the refusal can come from 105 alone.
  op("Item3use1no02");  // already in its second state: the fallback again
  EXPECT_EQ(view(), 12);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Room02, ItemTenIsUsedOnceWithoutMovingTheView) {
  op("Item10get1no48");
  setFlag(20);
  // The pick-up has moved the view to 85 and played its own sound. Both are reset so that the
  // checks below see the use alone.
  showView(50);
  sounds();
  op("Item10use1no48");
  EXPECT_TRUE(flag(30));
  EXPECT_TRUE(flag(133));
  EXPECT_FALSE(flag(20));
  EXPECT_EQ(view(), 50);
  // The first use cleared the selection. Without selecting again, the second use would be refused
  // for that reason and 133 would go untested.
  setFlag(20);
  op("Item10use1no48");
  EXPECT_TRUE(flag(20)) << "the second use finds 133 set and does nothing";
  EXPECT_EQ(sounds(), std::vector<std::string>{"se18"});
}

TEST_F(Room02, WithEffectsSwitchedOffPlayIsTheSameButSilent) {
  // Switched off before the first operation, since the list is read once at the end and must be
  // empty for the whole sequence. The flags and view match those of a normal consume of item 2.
  core::AudioManager::Instance()->se = false;
  op("Idou01no02");
  op("Item2get1no02");
  tap("Inventory/Slot2");
  op("Item2use1no02");
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(flag(107));
  EXPECT_TRUE(flag(22));
  EXPECT_FALSE(flag(12));
  EXPECT_EQ(view(), 31);
}

// ---- the tables themselves

TEST(RoomTables, EveryRoomsDataIsSound) {
  // Pins the number of rooms, because the loop below would pass without checking anything if the
  // list were empty.
  ASSERT_EQ(rooms::allRooms().size(), 14u);
  for (const rooms::RoomData* r : rooms::allRooms()) {
    SCOPED_TRACE(r->room);
    // Compares with an empty list rather than testing for emptiness, so a failure prints the
    // faults themselves.
    EXPECT_EQ(rooms::check(*r), std::vector<std::string>{});
  }
}

TEST(RoomTables, TheCheckFindsEachKindOfFault) {
  using namespace core;
  // A copy, so the broken table below never reaches the room's real data. Replacing the controller
  // with a blank one leaves the operations listed here as the source of the faults.
  rooms::RoomData r = rooms::roomData(4);
  r.controller = rooms::RoomTable{};
  // The flag in each pair marks an audio field. Operation D uses both names the wrong way round,
  // playing the object and hiding the audio source, so each must be reported as undeclared for
  // that use.
  r.controller->extraFields = {{"Taki_BGM", true}, {"Kesi1", false}};
  // Several rows sit just past a limit, such as view 121 of 120. STAGE001 appears once here yet
  // counts as a duplicate, because the strip setters' names are taken too. F shows that the check
  // looks inside conditions, both at what they test and at what they do.
  r.controller->operations = {
      always("A", {set(256)}),
      always("B", {view(121)}),
      always("C", {page(9, 1)}),
      always("A", {sound(1)}),
      always("D", {play("Kesi1"), hide("Taki_BGM"), stop("Nope")}),
      twoWay("E", -1, {}, {}),
      always("STAGE001", {}),
      always("F", {when({on(300)}, {hideFrame(11)})}),
      always("G", {setGlobal(25)}),
      always("H", {later("Nope", 1), later("A", -1)}),
      always("I", {later("A", 1), later("B", 1)}),
  };
  const std::string m = "room 4 MovesNo4 ";
  std::vector<std::string> expected = {
      m + "A: flag 256 is outside the room store",
      m + "B: view 121 is beyond the room's 120",
      m + "C: page ITEM9_1 is not in the layout",
      m + "A: operation name is used twice",
      m + "D: audio field Kesi1 is not declared",
      m + "D: object field Taki_BGM is not declared",
      m + "D: audio field Nope is not declared",
      m + "E: flag -1 is outside the room store",
      m + "E: flag -1 is outside the room store",
      m + "STAGE001: operation name is used twice",
      m + "F: flag 300 is outside the room store",
      m + "F: frame 11 does not exist",
      m + "G: global flag 25 does not exist",
      m + "H: timed call of Nope, which is not declared",
      m + "H: a timed call needs a delay of 0 or more",
      m + "I: two timed steps at 1.000000 s",
  };
  // Compares the whole list, so a missing, extra, reworded or reordered fault fails. The order is
  // that of the operations, and E's bad flag is expected twice.
  EXPECT_EQ(rooms::check(r), expected);
}

// The forms every controller keeps, for every room: a row that breaks one fails the build.
TEST(RoomTables, TheCheckHoldsEveryMoveRuleAndConsumingUseToItsForm) {
  using namespace core;
  struct Case {
    const char* what;
    int room;
    Operation op;
    std::vector<std::string> faults;
  };
  // For item n, 10 + n is the selected flag and 20 + n the used flag, so item 2 must clear 12, set
  // 22 and hide frame 2 together. State flags such as 104 are free for move rules. The conditional
  // case fails because, with 104 off, 22 is set while 12 and the frame stay as they were. Room
  // 12's exception sets 24 where item 9 would normally set 29, and is tied to that one operation
  // name.
  const std::vector<Case> cases = {
      {"a move rule with state flags and views", 4, twoWay("Idou01no04", 104, {set(105), view(2)}, {clear(105)}), {}},
      {"a move rule that selects", 4, always("Idou02no04", {set(13), view(2)}),
       {"Idou02no04: a move rule writes item flag 13"}},
      {"a move rule that takes an item back, inside a condition", 4,
       always("LRboxno50", {when({on(104)}, {clear(24)})}), {"LRboxno50: a move rule writes item flag 24"}},
      {"a move rule that hides a frame", 4, always("Idou03no04", {hideFrame(2)}),
       {"Idou03no04: a move rule hides a frame"}},
      {"a consuming use", 4, guarded("Item2use1no04", {on(12)}, {set(22), clear(12), sound(17), hideFrame(2)}), {}},
      {"a keeping use and a yield", 4, guarded("Item2use2no04", {on(12)}, {set(104), set(3), set(80)}), {}},
      {"a use that uses up but leaves the frame", 4, guarded("Item2use3no04", {on(12)}, {set(22), clear(12)}),
       {"Item2use3no04: a consuming use sets one used flag, clears one selected flag and hides one frame"}},
      {"a use that uses up another item", 4, guarded("Item2use4no04", {on(12)}, {set(23), clear(13), hideFrame(3)}),
       {"Item2use4no04: a consuming use uses up, deselects and hides the frame of item 2"}},
      {"a use whose frame is another's", 4, guarded("Item2use5no04", {on(12)}, {set(22), clear(12), hideFrame(3)}),
       {"Item2use5no04: a consuming use uses up, deselects and hides the frame of item 2"}},
      {"consumed on one way through a condition only", 4,
       guarded("Item2use6no04", {on(12)}, {set(22), when({on(104)}, {clear(12), hideFrame(2)})}),
       {"Item2use6no04: a consuming use sets one used flag, clears one selected flag and hides one frame"}},
      {"room 12's named exception", 12, guarded("Item9use1no12", {on(19)}, {set(24), clear(19), hideFrame(9)}), {}},
      {"the exception is that row's only", 12, guarded("Item9use2no12", {on(19)}, {set(24), clear(19), hideFrame(9)}),
       {"Item9use2no12: a consuming use uses up, deselects and hides the frame of item 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rooms::RoomData r = rooms::roomData(c.room);
    r.controller = rooms::RoomTable{};
    // One operation per table, so every fault reported belongs to the case at hand.
    r.controller->operations = {c.op};
    std::vector<std::string> expected;
    for (const std::string& f : c.faults) expected.push_back("room " + std::to_string(c.room) + " MovesNo" +
                                                             std::to_string(c.room) + " " + f);
    EXPECT_EQ(rooms::check(r), expected);
  }
}

// Each table's class and field names are read to the letter: a near miss is not of the form.
TEST(RoomTables, NameFormsTakeExactlyTheirNames) {
  using namespace core;
  enum Form { Move, ConsumingUse, UseOfItem2, Prop, Lock, Animation, IconVariant };
  struct Case {
    Form form;
    std::string name;
    bool ofTheForm;
  };
  auto contains = [](const std::vector<std::string>& faults, const std::string& text) {
    for (const std::string& f : faults)
      if (f.find(text) != std::string::npos) return true;
    return false;
  };
  // Whether the check takes the name as one of its form, each by a fault only that form gets.
  auto taken = [&](const Case& c) {
    // The meaning of an empty fault list depends on the form. Move and ConsumingUse rows are
    // deliberately wrong, so a fault proves the name was recognised. The UseOfItem2 row is correct
    // for item 2, so a name read as another item brings a fault: Item12use1no04 is checked against
    // item 12 and fails.
    switch (c.form) {
      case Move:
      case ConsumingUse:
      case UseOfItem2: {
        rooms::RoomData r = rooms::roomData(4);
        r.controller = rooms::RoomTable{};
        if (c.form == Move) r.controller->operations = {always(c.name, {set(13)})};
        if (c.form == ConsumingUse) r.controller->operations = {guarded(c.name, {on(12)}, {set(22), clear(12)})};
        if (c.form == UseOfItem2)
          r.controller->operations = {guarded(c.name, {on(12)}, {set(22), clear(12), hideFrame(2)})};
        const std::vector<std::string> faults = rooms::check(r);
        return c.form == UseOfItem2 ? faults.empty() : !faults.empty();
      }
      case Prop: {
        rooms::RoomData r = rooms::roomData(9);
        // Relies on room 9 having no faults of its own, so any fault found comes from the replaced
        // prop name.
        r.props[3] = hideWhile("Del4No09", {c.name}, 120);
        return rooms::check(r).empty();
      }
      case Lock: {
        const puzzles::LockRow l{c.name, 4, 10, {8, 6, 9, 3}, {}, {}, {4}, puzzles::toView(8)};
        // Looks for the name fault alone, so any other fault in this made-up row does not affect
        // the answer.
        return !contains(puzzles::check(l, rooms::roomData(2).base()), "is not a lock class name");
      }
      case Animation: {
        puzzles::Timeline t = rooms::roomData(7).timelines.at(0);
        t.name = c.name;
        return !contains(puzzles::check(t, rooms::roomData(7).base()), "is not an animation class name");
      }
      case IconVariant: return inventory::variantObjectName(c.name);
    }
    return false;
  };
  // The cases sit on the edges of each form: Kesi runs from 1 to 99 without a leading zero, lock
  // rooms from 02 to 15 with boxes 1 to 9, icon items from 1 to 10 with variants 1 to 99. A
  // trailing letter or space must also fail, so the whole name has to match. Both Anime and Amime
  // are accepted spellings.
  const std::vector<Case> cases = {
      {Move, "Idou01no04", true},       {Move, "LRboxno50", true},        {Move, "Idou1no04", false},
      {Move, "Idou001no04", false},     {Move, "Idou01no4", false},       {Move, "Idou01no04x", false},
      {Move, "LRboxno5", false},        {Move, "Idou01LRboxno04", false}, {Move, "idou01no04", false},
      {ConsumingUse, "Item2use3no04", true},   {ConsumingUse, "Item2use12no04", true},
      {ConsumingUse, "Itemuse3no04", false},   {ConsumingUse, "Item2use3no004", false},
      {ConsumingUse, "Item2usexno04", false},  {ConsumingUse, "Item2use3no04 ", false},
      {UseOfItem2, "Item2use1no04", true},     {UseOfItem2, "Item02use1no04", true},
      {UseOfItem2, "Item12use1no04", false},
      {Prop, "Kesi4", true},   {Prop, "Kesi99", true},  {Prop, "Kesi0", false},  {Prop, "Kesi01", false},
      {Prop, "Kesi100", false}, {Prop, "Kesi", false},  {Prop, "kesi1", false},
      {Lock, "No02box1Answer", true},   {Lock, "No15box9Answer", true},   {Lock, "No01box1Answer", false},
      {Lock, "No16box1Answer", false},  {Lock, "No2box1Answer", false},   {Lock, "No02box0Answer", false},
      {Lock, "No02box10Answer", false}, {Lock, "No02box1Answers", false}, {Lock, "No02box1", false},
      {Animation, "No07Anime1", true},  {Animation, "No07Amime9", true},  {Animation, "No07Anme1", false},
      {Animation, "No07Anime0", false}, {Animation, "No00Anime1", false}, {Animation, "No07Anime1a", false},
      {IconVariant, "Icon1_1", true},   {IconVariant, "Icon10_99", true}, {IconVariant, "Icon11_1", false},
      {IconVariant, "Icon0_1", false},  {IconVariant, "Icon01_1", false}, {IconVariant, "Icon1_01", false},
      {IconVariant, "Icon1_100", false}, {IconVariant, "Icon1-1", false}, {IconVariant, "Icon1_", false},
  };
  for (const Case& c : cases) EXPECT_EQ(taken(c), c.ofTheForm) << c.name;
}

}  // namespace
