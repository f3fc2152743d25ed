// Room 10's controller and close-up chooser as the generated scene's buttons drive them.
#include "core/sound.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
// Has to differ from every view in this file's tables, or a row could pass with the view never
// moved. Room 9's 50 would not do here, since Item1use1no10 shows view 50.
constexpr int kAway = 40;  // a view no rule of the cases shows

// Fixture that enters room 10 with the view and the close-up both on something no row expects.
class Room10 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // Page 2 of item 1 appears in no row here, so it serves as the sign that no close-up was
    // opened.
    enterAt(10, kAway, {1, 2});
  }
};

// ---- move rules

TEST_F(Room10, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // Several rules look at two flags that are meant to be set in order, and the later flag without
  // the earlier one is unlisted. For Idou07no10, no flag gives view 35, 114 gives 36, 114 with 80
  // gives 35 again, and 80 alone gives nothing. View 35 therefore stands for two different states.
  // Idou04no10 follows 86 and ignores 89, the got flag that the second pick-up of the same item
  // sets.
  const MoveRow cases[] = {
      {"coin not taken", {}, "Idou01no10", 9, {0, 0}, {"se64"}},
      {"coin taken", {82}, "Idou01no10", 11, {0, 0}, {"se64"}},
      {"screwdriver not taken", {}, "Idou02no10", 13, {0, 0}, {}},
      {"screwdriver taken", {84}, "Idou02no10", 16, {0, 0}, {}},
      {"tongs not taken", {}, "Idou03no10", 17, {0, 0}, {}},
      {"tongs taken", {83}, "Idou03no10", 20, {0, 0}, {}},
      {"grip not yielded", {}, "Idou04no10", 22, {0, 0}, {}},
      {"grip yielded", {86}, "Idou04no10", 23, {0, 0}, {}},
      {"grip taken only through the second pick-up", {89}, "Idou04no10", 22, {0, 0}, {}},
      {"cabinet locked: silent", {}, "Idou05no10", 25, {0, 0}, {}},
      {"cabinet opened: its creak first", {113}, "Idou05no10", 26, {0, 0}, {"se11"}},
      {"the first press", {}, "Idou06no10", 27, {0, 0}, {"se07", "se51"}, {111, 112}},
      {"a later press", {111}, "Idou06no10", 0, {0, 0}, {"se07"}},
      {"coin box unpaid", {}, "Idou07no10", 35, {0, 0}, {}},
      {"coin box paid", {114}, "Idou07no10", 36, {0, 0}, {}},
      {"crank taken", {114, 80}, "Idou07no10", 35, {0, 0}, {}},
      {"unlisted: crank got, coin box unpaid", {80}, "Idou07no10", 0, {0, 0}, {}},
      {"no battery", {}, "Idou08no10", 29, {0, 0}, {}},
      {"battery in", {107}, "Idou08no10", 30, {0, 0}, {}},
      {"music box not wound", {}, "Idou09no10", 41, {0, 0}, {}},
      {"music box wound", {115}, "Idou09no10", 42, {0, 0}, {}},
      {"battery taken", {115, 79}, "Idou09no10", 41, {0, 0}, {}},
      {"unlisted: battery got, music box not wound", {79}, "Idou09no10", 0, {0, 0}, {}},
      {"socket before the crank", {}, "Idou10no10", 44, {0, 0}, {}},
      {"socket after the crank", {116}, "Idou10no10", 0, {0, 0}, {}},
      {"panel before the button", {}, "Idou11no10", 0, {0, 0}, {}},
      {"panel after the button", {111}, "Idou11no10", 43, {0, 0}, {}},
      {"hatch bolted", {}, "Idou12no10", 0, {0, 0}, {}},
      {"unlisted: key got, hatch bolted", {78}, "Idou12no10", 0, {0, 0}, {}},
      {"hatch unbolted", {116}, "Idou12no10", 51, {0, 0}, {}},
      {"key taken", {116, 78}, "Idou12no10", 52, {0, 0}, {}},
      {"grille on", {}, "Idou13no10", 56, {0, 0}, {}},
      {"grille off", {110}, "Idou13no10", 57, {0, 0}, {}},
      {"small key taken", {110, 81}, "Idou13no10", 58, {0, 0}, {}},
      {"unlisted: small key got, grille on", {81}, "Idou13no10", 0, {0, 0}, {}},
      {"fuse box empty", {}, "Idou14no10", 54, {0, 0}, {}},
      {"fuse in", {109}, "Idou14no10", 55, {0, 0}, {}},
      {"torch not taken", {}, "Idou15no10", 59, {0, 0}, {}},
      {"torch taken", {87}, "Idou15no10", 62, {0, 0}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- pick-ups

TEST_F(Room10, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Item 9's row sets 89, not 86, because 86 is what the use of item 6 sets. Item 8 is missing
  // here since its pick-up does not repeat. The views agree with the move rules once the item is
  // taken: Item1get1no10 shows 52, as Idou12no10 does with 116 and 78.
  const PickUpRow cases[] = {
      {"Item1get1no10", {1, 78}, 1, 52},
      {"Item2get1no10", {2, 79}, 2, 41},
      {"Item3get1no10", {3, 80}, 3, 35},
      {"Item4get1no10", {4, 81}, 4, 58},
      {"Item5get1no10", {5, 82}, 5, 11},
      {"Item6get1no10", {6, 83}, 6, 20},
      {"Item7get1no10", {7, 84}, 7, 16},
      {"Item9get1no52", {9, 89}, 9, 62},
      {"Item10get1no10", {10, 87}, 10, 62},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// Other pick-ups may be pressed again and show their page and view each time. This one acts only
// while 85 is clear, and its row names no view.
TEST_F(Room10, TheFuseIsTakenOnceAndNeverMovesTheView) {
  checkPickUpOnce({"Item8get1no10", {8, 85}, 8});

  // Taken already, even once it is used up: nothing at all.
  for (const std::vector<int>& taken : {std::vector<int>{8, 85}, std::vector<int>{85, 28, 109}}) {
    // The second state leaves out held flag 8, so a pick-up that tested the held flag instead of
    // the got flag would hand the fuse out again here.
    start(taken);
    op("Item8get1no10");
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(sounds().empty());
    // The panel is still where the fixture put it, so no page was opened.
    EXPECT_EQ(closeUpX(), pageX(1, 2));
    EXPECT_EQ(view(), kAway);
  }
}

// ---- uses

TEST_F(Room10, EachUseDoesItsRowOnSuccess) {
  // Some uses feed the next one. Item 6 sets 9 and 86 and is kept; item 9 needs 86, sets 104 and
  // opens page 3 of item 3; item 3 needs 104 and sets 116 and 117; with 116 set, Idou12no10 shows
  // view 51. Renumbering one of these flags means changing each row that starts from it.
  const UseRow cases[] = {
      {"Item1use1no10", {1, 78, 11}, 50, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no10", {2, 79, 12}, 30, {0, 0}, {"se43"}, {12, 22, 107}, 2},
      {"Item3use1no10", {3, 80, 104, 13}, 45, {0, 0}, {"se67"}, {13, 23, 116, 117}, 3},
      {"Item4use1no10", {4, 81, 14}, 42, {0, 0}, {"se66"}, {14, 24, 115}, 4},
      {"Item5use1no10", {5, 82, 15}, 36, {0, 0}, {"se66"}, {15, 25, 114}, 5},
      {"Item6use1no10", {6, 83, 16}, 23, {9, 1}, {"se01"}, {9, 86}, 0},
      {"Item7use1no10", {7, 84, 17}, 57, {0, 0}, {"se56"}, {17, 27, 110}, 7},
      {"Item8use1no10", {8, 85, 18}, 55, {0, 0}, {"se13"}, {18, 28, 109}, 8},
      {"Item9use1no10", {9, 86, 19}, 0, {3, 3}, {"se01"}, {19, 29, 104}, 9},
      {"Item10use1no10", {10, 87, 20}, 10, {0, 0}, {"se65"}, {}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// Item 1 is the one item here that answers a refused use with a sound, so these rows carry a sound
// column.
TEST_F(Room10, AUseMissingARequirementDoesNothingButTheKeysNoFit) {
  // "Already turned" has everything item 3's use needs, and 116 as well: that flag alone blocks a
  // second turn. The row with 9, 89 and 19 holds and selects item 9 but lacks 86, so its use is
  // refused.
  const RefusedRow cases[] = {
      {"key not selected", "Item1use1no10", {1, 78}, {"se15"}},
      {"key selected, not taken", "Item1use1no10", {1, 11}, {"se15"}},
      {"another item selected", "Item1use1no10", {1, 78, 2, 79, 12}, {"se15"}},
      {"not selected", "Item2use1no10", {2, 79}, {}},
      {"selected, not got", "Item2use1no10", {2, 12}, {}},
      {"grip not fitted", "Item3use1no10", {3, 80, 13}, {}},
      {"already turned", "Item3use1no10", {3, 80, 104, 116, 13}, {}},
      {"selected, not got", "Item3use1no10", {3, 104, 13}, {}},
      {"selected, not got", "Item4use1no10", {4, 14}, {}},
      {"another item selected", "Item5use1no10", {5, 82, 1, 78, 11}, {}},
      {"selected, not got", "Item5use1no10", {5, 15}, {}},
      {"not selected", "Item6use1no10", {6, 83}, {}},
      {"selected, not got", "Item6use1no10", {6, 16}, {}},
      {"selected, not got", "Item7use1no10", {7, 17}, {}},
      {"not selected", "Item8use1no10", {8, 85}, {}},
      {"selected, not got", "Item8use1no10", {8, 18}, {}},
      {"taken only through the second pick-up", "Item9use1no10", {9, 89, 19}, {}},
      {"not selected", "Item10use1no10", {10, 87}, {}},
      {"selected, not got", "Item10use1no10", {10, 20}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// The uses that keep their item store nothing, so they work again and again.
TEST_F(Room10, TheKeyAndTheTorchWorkAgainAndStayInHand) {
  struct Case { const char* op; std::vector<int> flagsSet; int view; const char* sound; };
  // These are the two rows of the use table that change no flag at all. Item 6 is kept too, but it
  // writes flags and so has its own test.
  for (const Case& c : {Case{"Item1use1no10", {1, 78, 11}, 50, "se04"}, Case{"Item10use1no10", {10, 87, 20}, 10, "se65"}}) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    for (int twice = 0; twice < 2; ++twice) {
      // Moves the view off the result of the first use. Without this the second view check would
      // pass even if the second use did nothing.
      showView(kAway);
      op(c.op);
      EXPECT_EQ(view(), c.view);
      // Reading the sounds also empties the list, so each round sees only its own.
      EXPECT_EQ(sounds(), Sounds{c.sound});
    }
    // With nothing written, the selected flag is still set, which is what lets the second use
    // succeed.
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(framesFollowTheSelection());
  }
}

// The tongs yield the grip at every use, also once the grip is used up: it stays used up, so
// its icon stays hidden.
TEST_F(Room10, TheTongsYieldTheGripAgainButAUsedUpGripStaysHidden) {
  // Flags 9 and 86, which this use sets, are set already, so the list of changes must come out
  // empty. Flag 29 marks item 9 as used up and must not be cleared by the new yield.
  start({6, 83, 16, 9, 86, 29, 104});
  op("Item6use1no10");
  EXPECT_TRUE(written().empty());
  EXPECT_EQ(sounds(), Sounds{"se01"});
  EXPECT_EQ(closeUpX(), pageX(9, 1));
  EXPECT_EQ(view(), 23);
  // The icons are read only after a frame has run, so that the bar can catch up with the store.
  host().frames(1);
  // The used-up flag wins over the held flag: 9 and 29 are both set and the icon is hidden.
  EXPECT_FALSE(Obj::find(icon(9)).activeSelf());
  EXPECT_TRUE(Obj::find(icon(6)).activeSelf());
}

// Through the second pick-up the grip shows in the bar, but neither its use nor its close-up
// follows that pick-up's got flag; once the tongs have yielded it, both work.
TEST_F(Room10, TheGripTakenThroughTheSecondPickUpCanBeNeitherUsedNorOpened) {
  start({});
  op("Item9get1no52");
  host().frames(1);
  EXPECT_TRUE(Obj::find(icon(9)).activeSelf());
  tap("Inventory/Slot9");
  // A failure here ends the test. Without the selection the close-up and the use would be refused
  // anyway, and the checks below would say nothing about 86.
  ASSERT_TRUE(flag(19));
  // The pick-up left the panel on its own page, so the panel is moved away to make visible whether
  // the chooser opens anything.
  Obj::find("Items/PanelItems").setLocalPosition({pageX(1, 2), 0, 0});
  // Drops the sounds made so far, so that the empty list expected below speaks only of the refused
  // close-up and use.
  sounds();
  openItem(9);
  EXPECT_EQ(closeUpX(), pageX(1, 2));
  op("Item9use1no10");
  EXPECT_FALSE(flag(104));
  EXPECT_TRUE(sounds().empty());

  setFlag(86);  // what the tongs' yield sets
  // The same two calls as before, with 86 as the only new flag, so the difference in outcome can
  // come from nothing else.
  openItem(9);
  EXPECT_EQ(closeUpX(), pageX(9, 1));
  op("Item9use1no10");
  EXPECT_TRUE(flag(104));
  EXPECT_EQ(closeUpX(), pageX(3, 3));
}

// ---- the close-up chooser

TEST_F(Room10, TheChooserOpensThePageItsFlagsDescribe) {
  // Item 3 jumps from page 1 to page 3 when 104 is set, and 116 changes nothing further. Item 9
  // opens with 86 but not with 89, the same flag its use asks for. Held flags do not help: {5, 15}
  // opens nothing.
  const ChooserRow cases[] = {
      {"item 1", {78, 11}, 1, 1},
      {"item 2", {79, 12}, 2, 1},
      {"item 4", {81, 14}, 4, 1},
      {"item 5", {82, 15}, 5, 1},
      {"item 6", {83, 16}, 6, 1},
      {"item 7", {84, 17}, 7, 1},
      {"item 8", {85, 18}, 8, 1},
      {"item 9", {86, 19}, 9, 1},
      {"item 10", {87, 20}, 10, 1},
      {"item 2 not selected", {79, 78, 11}, 2, 0},
      {"item 5 held, not got", {5, 15}, 5, 0},
      {"item 3, grip not fitted", {80, 13}, 3, 1},
      {"item 3, grip fitted: never page 2", {80, 104, 13}, 3, 3},
      {"item 3, fitted and turned", {80, 104, 116, 13}, 3, 3},
      {"item 3 held, not got", {3, 104, 13}, 3, 0},
      {"item 9 through the second pick-up", {9, 89, 19}, 9, 0},
  };
  for (const ChooserRow& r : cases) checkChooser(r);
}

// ---- the escape

TEST_F(Room10, TheEscapeTouchesOnlyItsClearedFlagOfTheGlobalStore) {
  start({1, 78, 11, 116, 200});
  // Copies the 25 global flags before the escape, so the later comparison does not depend on what
  // earlier play left in them.
  std::vector<bool> global(25);
  for (int i = 0; i < 25; ++i) global[static_cast<std::size_t>(i)] = core::globalFlag(i);
  op("GameEnding1");
  // The start includes flags unrelated to the escape, such as 200, so that a wiped or rewritten
  // room store would show up as changes.
  EXPECT_TRUE(written().empty()) << "the room store is left as it was";
  // Global flag 19 is the one expected to be set afterwards; the loop holds the other 24 to their
  // earlier values. This is a different store from the room's, where 19 is the selected flag of
  // item 9.
  global[19] = true;
  for (int i = 0; i < 25; ++i) EXPECT_EQ(core::globalFlag(i), global[static_cast<std::size_t>(i)]) << "global flag " << i;
}

}  // namespace
