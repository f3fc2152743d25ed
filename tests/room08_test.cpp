// Room 8's controller and close-up rules as the generated scene's buttons drive them.
#include "core/sound.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Room 8's flags.
constexpr int Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
              Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87, Item9Applied = 104,
              Item5Applied = 105, Item5Applied2 = 106, Item2Applied = 107, Item10Applied = 108,
              Item8Applied = 109, Item7Applied = 110, Idou08Done = 111, Item3Applied = 112, Anime1Pending = 114;

// The highest view in this room's tables is 58. The number must stay one that no rule shows, or a
// refused press could pass for a successful one.
constexpr int kAway = 60;  // a view no rule of the room shows

// The shared set-up runs before the room is entered. A test that needs some other state calls
// start or setFlag itself, and one that needs another view calls showView.
class Room08 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(8, kAway);
  }
};

// Rules that read several flags expect them in the order the room sets them. For the box, none of
// 104, 105 and 106 gives page 2, the first gives 3, the first two give 4 and all three give 1. A
// gap such as 105 alone shows nothing and is silent, even though the rule's other rows mostly
// sound. The door on Idou14no08 differs: 108 and 110 may come in either order, and view 49 needs
// both.
TEST_F(Room08, MoveRulesShowTheirViewOrPageAndSoundOnlyWhereTheRowSays) {
  const MoveRow cases[] = {
      {"box untouched", {}, "Idou01no08", 0, {5, 2}, {"se57"}},
      {"box wound", {Item9Applied}, "Idou01no08", 0, {5, 3}, {"se57"}},
      {"box playing", {Item9Applied, Item5Applied}, "Idou01no08", 0, {5, 4}, {"se57"}},
      {"box spent: no sound", {Item9Applied, Item5Applied, Item5Applied2}, "Idou01no08", 0, {5, 1}, {}},
      {"unlisted: played unwound", {Item5Applied}, "Idou01no08", 0, {0, 0}, {}},
      {"unlisted: spent before playing", {Item9Applied, Item5Applied2}, "Idou01no08", 0, {0, 0}, {}},
      {"unlisted: spent alone", {Item5Applied2}, "Idou01no08", 0, {0, 0}, {}},
      {"key's catch stuck", {}, "Idou02no08", 0, {9, 2}, {"se47"}},
      {"key's catch loose", {Item9Applied}, "Idou02no08", 0, {9, 3}, {"se47"}},
      {"gear in the bow", {}, "Idou03no08", 0, {9, 4}, {}},
      {"bow empty", {Item7Got}, "Idou03no08", 0, {9, 5}, {}},
      {"crank there", {}, "Idou04no08", 11, {0, 0}, {"se57"}},
      {"crank taken", {Item10Got}, "Idou04no08", 12, {0, 0}, {"se57"}},
      {"oil can there", {}, "Idou05no08", 14, {0, 0}, {}},
      {"oil can taken", {Item8Got}, "Idou05no08", 16, {0, 0}, {}},
      {"hatch rusted", {}, "Idou06no08", 18, {0, 0}, {}},
      {"hatch oiled", {Item8Applied}, "Idou06no08", 19, {0, 0}, {}},
      {"hatch emptied", {Item8Applied, Item6Got}, "Idou06no08", 20, {0, 0}, {}},
      {"unlisted: tin taken, hatch rusted", {Item6Got}, "Idou06no08", 0, {0, 0}, {}},
      {"music box there: sound first", {}, "Idou07no08", 23, {0, 0}, {"se42"}},
      {"music box taken", {Item5Got}, "Idou07no08", 24, {0, 0}, {"se42"}},
      {"works without the gear", {}, "Idou09no08", 30, {0, 0}, {}},
      {"works with the gear", {Item7Applied}, "Idou09no08", 31, {0, 0}, {}},
      {"bird there", {}, "Idou10no08", 35, {0, 0}, {}},
      {"bird taken", {Item3Got}, "Idou10no08", 36, {0, 0}, {}},
      {"lens there", {}, "Idou11no08", 41, {0, 0}, {}},
      {"lens taken", {Item1Got}, "Idou11no08", 42, {0, 0}, {}},
      {"little door shut", {}, "Idou12no08", 38, {0, 0}, {}},
      {"little door open", {Idou08Done}, "Idou12no08", 39, {0, 0}, {}},
      {"bird on its perch", {Idou08Done, Item3Applied}, "Idou12no08", 43, {0, 0}, {}},
      {"unlisted: perched behind a shut door", {Item3Applied}, "Idou12no08", 0, {0, 0}, {}},
      {"socket empty", {}, "Idou13no08", 50, {0, 0}, {"se58"}},
      {"crank turned", {Item10Applied}, "Idou13no08", 51, {0, 0}, {"se58"}},
      {"door, no bolt drawn", {}, "Idou14no08", 48, {0, 0}, {}},
      {"door, lower bolt only", {Item10Applied}, "Idou14no08", 48, {0, 0}, {}},
      {"door, upper bolt only", {Item7Applied}, "Idou14no08", 48, {0, 0}, {}},
      {"door, both bolts", {Item10Applied, Item7Applied}, "Idou14no08", 49, {0, 0}, {}},
      {"screwdriver there", {}, "Idou15no08", 52, {0, 0}, {}},
      {"screwdriver taken", {Item2Got}, "Idou15no08", 58, {0, 0}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// Two flags share the work. Idou08Done is set by the first press and stays, which keeps later
// presses from arming anything. Anime1Pending lets the animation run and is cleared when it ends.
// The lever has no row in the move table because its second press behaves differently from its
// first.
TEST_F(Room08, TheLeverArmsTheAnimationOnceAndLaterOnlyClicks) {
  showView(31);
  op("Idou08no08");
  EXPECT_TRUE(flag(Idou08Done));
  EXPECT_TRUE(flag(Anime1Pending));
  EXPECT_EQ(view(), 32);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se07"});

  // The drop runs, ends on the works and disarms itself.
  tap("Rooms/PanelRooms/View32/No08Anime1/Trigger");
  // The run is over within 3.2 seconds, having played se60 and gone back to view 31.
  host().wait(3.2);
  EXPECT_FALSE(flag(Anime1Pending));
  EXPECT_EQ(view(), 31);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se60"});

  // Two more presses show that the refusal lasts. Only the click se07 is left, with no change of
  // view.
  for (int again = 0; again < 2; ++again) {
    op("Idou08no08");
    EXPECT_EQ(view(), 31) << "a later press shows nothing";
    EXPECT_FALSE(flag(Anime1Pending)) << "and arms nothing";
    EXPECT_EQ(sounds(), std::vector<std::string>{"se07"});
  }
  // View 32 is shown by hand, since the lever no longer leads there. The wait is longer than the
  // one that covered the real run, so a second run would be noticed.
  showView(32);
  tap("Rooms/PanelRooms/View32/No08Anime1/Trigger");
  host().wait(3.5);
  EXPECT_EQ(view(), 32) << "the animation does not run again";
  EXPECT_TRUE(sounds().empty());
}

// The got flag is 77 + N, so item 3 sets 3 and 80. Items 7 and 9 have view 0: their pick-ups open
// the item's page and leave the view as it is.
TEST_F(Room08, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Item N's held flag is N.
  const PickUpRow cases[] = {
      {"Item1get1no08", {1, Item1Got}, 1, 42},
      {"Item2get1no08", {2, Item2Got}, 2, 58},
      {"Item3get1no08", {3, Item3Got}, 3, 36},
      {"Item4get1no08", {4, Item4Got}, 4, 28},
      {"Item5get1no08", {5, Item5Got}, 5, 24},
      {"Item6get1no08", {6, Item6Got}, 6, 20},
      {"Item7get1no08", {7, Item7Got}, 7, 0},
      {"Item8get1no08", {8, Item8Got}, 8, 16},
      {"Item9get1no08", {9, Item9Got}, 9, 0},
      {"Item10get1no08", {10, Item10Got}, 10, 12},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// The flag list names what changes: turning the crank clears 20 and sets 30 and 108, and the last
// number, 10, says the item is used up. Item 5 is kept through both of its uses. Its second use
// needs 105, sets 106 and opens the bird's page 3_2, and the bird's own use in turn requires 106.
TEST_F(Room08, EachUseDoesItsRowOnSuccess) {
  const UseRow cases[] = {
      {"Item1use1no08", {1, Item1Got, 11}, 27, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no08", {2, Item2Got, 12}, 0, {6, 2}, {"se18"}, {Item2Applied}, 0},
      {"Item3use1no08", {3, Item3Got, 13, Item5Applied2}, 41, {0, 0}, {"se04"}, {13, 23, Item3Applied}, 3},
      {"Item4use1no08", {4, Item4Got, 14}, 15, {0, 0}, {"se18"}, {}, 0},
      {"Item5use1no08", {5, Item5Got, 15, Item9Applied}, 0, {5, 4}, {"se01"}, {Item5Applied}, 0},
      {"Item5use2no08", {5, Item5Got, 15, Item5Applied}, 0, {3, 2}, {"se01"}, {Item5Applied2}, 0},
      {"Item7use1no08", {7, Item7Got, 17}, 31, {0, 0}, {"se56"}, {17, 27, Item7Applied}, 7},
      {"Item8use1no08", {8, Item8Got, 18}, 19, {0, 0}, {"se59"}, {18, 28, Item8Applied}, 8},
      {"Item9use1no08", {9, Item9Got, 19}, 0, {5, 3}, {"se01"}, {Item9Applied}, 0},
      {"Item10use1no08", {10, Item10Got, 20}, 51, {0, 0}, {"se13"}, {20, 30, Item10Applied}, 10},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// Every refusal of the room is silent and leaves everything as it was.
TEST_F(Room08, AUseWhoseRequirementFailsDoesNothingSilently) {
  const RefusedRow cases[] = {
      {"lens not selected", "Item1use1no08", {1, Item1Got}},
      {"lens selected, not taken", "Item1use1no08", {11}},
      {"screwdriver not selected", "Item2use1no08", {2, Item2Got}},
      {"screwdriver selected, not taken", "Item2use1no08", {12}},
      {"bird not woken", "Item3use1no08", {3, Item3Got, 13, Item9Applied, Item5Applied}},
      {"bird not selected", "Item3use1no08", {3, Item3Got, Item5Applied2}},
      {"bird woken and selected, not taken", "Item3use1no08", {13, Item5Applied2}},
      {"lamp not selected", "Item4use1no08", {4, Item4Got}},
      {"lamp selected, not taken", "Item4use1no08", {14}},
      {"box played before it is wound", "Item5use1no08", {5, Item5Got, 15}},
      {"box played a second time", "Item5use1no08", {5, Item5Got, 15, Item9Applied, Item5Applied}},
      {"bird woken before the box plays", "Item5use2no08", {5, Item5Got, 15, Item9Applied}},
      {"bird woken a second time", "Item5use2no08", {5, Item5Got, 15, Item9Applied, Item5Applied, Item5Applied2}},
      {"box selected, not taken", "Item5use1no08", {15, Item9Applied}},
      {"box played, selected, not taken", "Item5use2no08", {15, Item9Applied, Item5Applied}},
      {"gear not selected", "Item7use1no08", {7, Item7Got}},
      {"gear selected, not taken", "Item7use1no08", {17}},
      {"oil can not selected", "Item8use1no08", {8, Item8Got}},
      {"oil can selected, not taken", "Item8use1no08", {18}},
      {"key not selected", "Item9use1no08", {9, Item9Got}},
      {"key selected, not taken", "Item9use1no08", {19}},
      {"crank selected, not taken", "Item10use1no08", {10, 20}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Used-up items refuse the second press because the first one cleared their selection. Item 5 is
// left out because it belongs to neither group: it is kept, but each of its uses sets a flag that
// refuses a repeat.
TEST_F(Room08, KeptItemsActOnEveryPressUsedUpOnesOnce) {
  struct Case { const char* op; std::vector<int> flagsSet; bool again; };
  const Case cases[] = {
      {"Item1use1no08", {1, Item1Got, 11}, true},
      {"Item2use1no08", {2, Item2Got, 12}, true},
      {"Item4use1no08", {4, Item4Got, 14}, true},
      {"Item9use1no08", {9, Item9Got, 19}, true},
      {"Item3use1no08", {3, Item3Got, 13, Item5Applied2}, false},
      {"Item7use1no08", {7, Item7Got, 17}, false},
      {"Item8use1no08", {8, Item8Got, 18}, false},
      {"Item10use1no08", {10, Item10Got, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    op(c.op);
    // Reading the sounds empties the record, so the count after the second press covers that press
    // alone.
    ASSERT_EQ(sounds().size(), 1u);
    showView(kAway);
    // Both the view and the close-up are put back, because some uses show a view and others a
    // page. The last check accepts a move of either one.
    Obj::find("Items/PanelItems").setLocalPosition(core::kClosedCloseUp);
    op(c.op);
    EXPECT_EQ(sounds().size(), c.again ? 1u : 0u);
    // The lens shows by its view, 27, and the screwdriver by its page, 6_2. A used-up item must
    // move neither.
    EXPECT_EQ(view() != kAway || closeUpX() != core::kClosedCloseUp.x, c.again);
  }
}

// This walks through the three states of the box with real presses, so each step has to leave the
// flags that the next one needs. Presses made too early are mixed in and must open nothing.
TEST_F(Room08, ItemFivesStepsRunInOrderThroughItsCloseUp) {
  setFlag(5);
  setFlag(Item5Got);
  setFlag(9);
  setFlag(Item9Got);
  setFlag(15);
  // The panel is closed before each press, so a returned closed position means that this press
  // opened nothing and not that an earlier page was still up.
  auto press = [&](const char* name) {
    Obj::find("Items/PanelItems").setLocalPosition(core::kClosedCloseUp);
    op(name);
    return closeUpX();
  };
  EXPECT_EQ(press("Item5use2no08"), core::kClosedCloseUp.x);
  EXPECT_EQ(press("Item5use1no08"), core::kClosedCloseUp.x) << "not wound yet";
  EXPECT_EQ(press("Idou01no08"), pageX(5, 2));
  // Winding is the key's use, so the selection moves from 15 to 19 and back again afterwards.
  // Setting the flags directly keeps the bar's own sounds out of the record checked at the end.
  setFlag(15, false);
  setFlag(19);
  EXPECT_EQ(press("Item9use1no08"), pageX(5, 3));
  setFlag(19, false);
  setFlag(15);
  EXPECT_EQ(press("Item5use2no08"), core::kClosedCloseUp.x) << "not playing yet";
  EXPECT_EQ(press("Item5use1no08"), pageX(5, 4));
  EXPECT_EQ(press("Idou01no08"), pageX(5, 4));
  // Waking the bird opens a page of item 3 although item 5 is the one in use.
  EXPECT_EQ(press("Item5use2no08"), pageX(3, 2));
  EXPECT_EQ(press("Idou01no08"), pageX(5, 1));
  EXPECT_TRUE(flag(15)) << "item 5 stays selected throughout";
  // The five sounds are the look at the unwound box, the winding, the playing, the look at the
  // playing box and the waking. The three refused presses and the final look at the spent box add
  // none.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se57", "se01", "se01", "se57", "se01"}));
}

// The page is always one of the pressed item itself, so a single number is enough, and 0 is free
// to mean closed because pages count from 1.
struct OpenCase {
  const char* what;
  std::vector<int> flagsSet;
  int item;
  int page;  // 0: the close-up stays closed
};

// An item opens when its selected flag and its got flag are set; the held flag is not needed. Only
// items 3 and 6 change page with the room's state. The tin box stays on page 1 after flag 107 and
// goes to 3 only when got flag 86 is set too, while the music box and the key keep page 1
// throughout.
TEST_F(Room08, TheLookButtonsOpenThePageTheFlagsDescribe) {
  const OpenCase cases[] = {
      {"lens", {11, Item1Got}, 1, 1},
      {"screwdriver", {12, Item2Got}, 2, 1},
      {"bird asleep", {13, Item3Got}, 3, 1},
      {"bird woken", {13, Item3Got, Item5Applied2}, 3, 2},
      {"lamp", {14, Item4Got}, 4, 1},
      {"music box, whatever its state", {15, Item5Got, Item9Applied, Item5Applied}, 5, 1},
      {"tin box shut", {16, Item6Got}, 6, 1},
      {"tin box opened, key inside", {16, Item6Got, Item2Applied}, 6, 1},
      {"tin box with the key taken", {16, Item6Got, Item2Applied, Item9Got}, 6, 3},
      {"gear", {17, Item7Got}, 7, 1},
      {"oil can", {18, Item8Got}, 8, 1},
      {"key, whatever its state", {19, Item9Got, Item9Applied, Item7Got}, 9, 1},
      {"crank", {20, Item10Got}, 10, 1},
      {"not selected", {Item3Got, 12}, 3, 0},
      {"selected, not taken", {16}, 6, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case relies on start to close the page the case before it opened, as the last two
    // expect a closed panel.
    start(c.flagsSet);
    look(c.item);
    EXPECT_EQ(closeUpX(), c.page ? pageX(c.item, c.page) : core::kClosedCloseUp.x);
    EXPECT_TRUE(sounds().empty());
  }
}

// GdSave writes the whole global store: room 8 not yet cleared.
TEST_F(Room08, GdSaveWritesTheGlobalStore) {
  // Each key holds the opposite of its flag before, so every one must be written.
  std::vector<int> want;
  // The pattern sets every third flag, so 0, 3 and 6 are 1 and those between are 0. Values written
  // under a neighbour's key would therefore not all match.
  for (int i = 0; i < core::globalStore().size(); ++i) {
    want.push_back(i % 3 == 0 && i != 17);
    core::setGlobalFlag(i, want.back());
    host().settings().set(core::globalSaveKey(i), 1 - want.back());
  }
  op("GdSave");
  // All the keys are compared, zeros included, because a save that wrote only the set flags would
  // leave the old 1 under the cleared ones.
  for (int i = 0; i < static_cast<int>(want.size()); ++i)
    EXPECT_EQ(host().settings().get(core::globalSaveKey(i)), want[static_cast<std::size_t>(i)]) << core::globalSaveKey(i);
  // The key is spelled out here because the loop builds its names with the same function the
  // settings were filled with, and a change in the format would go unnoticed there. Flag 17 is 0
  // in the pattern and its key held 1 before the save.
  EXPECT_EQ(host().settings().get("gd017"), 0);
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
