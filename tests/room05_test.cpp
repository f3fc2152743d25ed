// Room 5's controller as the generated scene's buttons drive it.
#include <algorithm>

#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Presses room 5's buttons and compares views, close-up pages, sounds, selection frames and the
// whole flag store with what each table row expects. Unlike the other rooms' tables, these all go
// through one Case type and one check method, which starts from the row's flags, presses the
// button and then looks for flags that changed without being listed. The last test chains real
// presses instead, so that flags written by one rule decide the next. kStays is 0 because check
// reads a zero view as the resting view, 50, which no rule here leads to.
constexpr int kStays = 0;
struct Page {
  int item = 0, page = 0;  // {0, 0}: the close-up stays
};

// One press (or several) from a set of flags: where the strips end, what sounds, and the only
// flags that change; every other flag of the store must be left as it was.
struct Case {
  const char* what;
  // The complete starting state: held, got and selected flags are all listed by hand. check also
  // reads this list to know which frames should be lit.
  std::vector<int> before;
  const char* op;
  int view;
  Page page;
  std::vector<std::string> sounds;
  // Must name each flag that ends up different, since check compares all 256. A flag in both lists
  // is expected to end up cleared.
  std::vector<int> set = {}, cleared = {};
  // The item whose frame must go out although it was selected at the start. Items count from 1, so
  // the default 0 matches none.
  int frameHidden = 0;
  // Nothing is reset between presses, so a row with 2 also states that pressing again from the
  // result gives the same result.
  int presses = 1;  // each press does the same
};

class Room05 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(5, 50);
  }

  // Builds the expected store before pressing anything, checks view, close-up and sounds after
  // each press, and compares flags and frames once at the end. A flag that changed on one press
  // and changed back on a later one would therefore not show.
  void check(const Case& c) {
    SCOPED_TRACE(std::string(c.what) + " (" + c.op + ")");
    start(c.before);
    // Copied after start, so the expectation contains whatever start itself leaves set, and just
    // the row's own changes are added.
    std::vector<bool> expected = store();
    for (int f : c.set) expected[f] = true;
    for (int f : c.cleared) expected[f] = false;
    for (int press = 0; press < c.presses; ++press) {
      op(c.op);
      EXPECT_EQ(view(), c.view ? c.view : 50);
      EXPECT_EQ(closeUpX(), closeUpAt({c.page.item, c.page.page}));
      // Reading the sounds empties them, so each press is held to the row's list on its own. With
      // two presses and {"se12"}, one se12 is expected each time and not two at the end.
      EXPECT_EQ(sounds(), c.sounds) << "press " << press + 1;
    }
    // Compared one by one, not as whole vectors, so that a failure names the flag.
    for (int f = 0; f < 256; ++f) EXPECT_EQ(flag(f), expected[f]) << "flag " << f;
    for (int n = 1; n <= core::kItems; ++n) {
      // A frame is expected just for items whose selected flag the row started with. For {1, 78,
      // 11} that is frame 1, and with frameHidden at 1 it must be gone after the press.
      const bool wasSelected = std::count(c.before.begin(), c.before.end(), core::selectedFlag(n)) > 0;
      EXPECT_EQ(frameShown(n), wasSelected && n != c.frameHidden) << "frame " << n;
    }
  }
};

TEST_F(Room05, SettersPlaceTheStripsFromTheCountsAndTheLayout) {
  // STAGE073 is 72 steps of 2500 from the first view, at -180000. Items do not all have the same
  // number of pages: ITEM9_1 at 60000 is the twenty-fifth page, so eight items share 24, while
  // ITEM10_5 at 82500 is the thirty-fourth, which leaves five for item 9.
  checkSetters(
      {
          {"STAGE001", "Rooms/PanelRooms", 0},
          {"STAGE073", "Rooms/PanelRooms", -180000},
          {"STAGE120", "Rooms/PanelRooms", -297500},
          {"ITEM1_1", "Items/PanelItems", 0},
          {"ITEM9_1", "Items/PanelItems", 60000},
          {"ITEM10_5", "Items/PanelItems", 82500},
      },
      {"STAGE121", "ITEM10_6"});
}

TEST_F(Room05, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // Several buttons match exact combinations of flags and not single ones. Idou04no05 shows 7 with
  // neither flag, 8 with 107 and 9 with 107 and 109, but 109 alone matches nothing, so the strip
  // stays and no sound plays. Idou18no05 is different: without 111 it still plays se12 and only
  // the move is missing. Idou06no05 leads to 19 from each state listed, and writes 111 if it was
  // clear.
  const Case cases[] = {
      {"item 6 still in the case", {}, "Idou01no05", kStays, {7, 2}, {}},
      {"item 6 taken", {83}, "Idou01no05", kStays, {7, 3}, {}},
      {"the turn, its flag before the move", {}, "Idou02no05", kStays, {10, 2}, {"se12"}, {106}},
      {"item 2 not taken", {}, "Idou03no05", 3, {}, {}},
      {"item 2 taken", {79}, "Idou03no05", 4, {}, {}},
      {"nothing applied", {}, "Idou04no05", 7, {}, {}},
      {"item 3 applied", {107}, "Idou04no05", 8, {}, {}},
      {"items 3 and 6 applied", {107, 109}, "Idou04no05", 9, {}, {}},
      {"unlisted: item 6 without item 3", {109}, "Idou04no05", kStays, {}, {}},
      {"nothing yet", {}, "Idou05no05", 17, {}, {"se29"}},
      {"item 9 used up", {110}, "Idou05no05", 18, {}, {"se29"}},
      {"item 9 used up and pressed", {110, 111}, "Idou05no05", 19, {}, {"se29"}},
      {"unlisted: pressed before item 9, silent", {111}, "Idou05no05", kStays, {}, {}},
      {"the press from nothing", {}, "Idou06no05", 19, {}, {"se39"}, {111}},
      {"the press after item 9", {110}, "Idou06no05", 19, {}, {"se39"}, {111}},
      {"the press again", {110, 111}, "Idou06no05", 19, {}, {"se39"}},
      {"item 7 not taken, silent", {}, "Idou07no05", 21, {}, {}},
      {"item 7 taken", {84}, "Idou07no05", 23, {}, {"se11"}},
      {"item 9 not used up", {}, "Idou08no05", 25, {}, {}},
      {"item 9 used up", {110}, "Idou08no05", 26, {}, {}},
      {"item 10 not taken", {}, "Idou09no05", 31, {}, {"se11"}},
      {"item 10 taken", {87}, "Idou09no05", 32, {}, {"se11"}},
      {"locked, silent", {}, "Idou10no05", 33, {}, {}},
      {"item 1 used up", {113}, "Idou10no05", 34, {}, {"se11"}},
      {"item 1 used up, item 9 taken", {86, 113}, "Idou10no05", 35, {}, {"se11"}},
      {"unlisted: item 9 without item 1", {86}, "Idou10no05", kStays, {}, {}},
      {"item 5 not taken", {}, "Idou11no05", 14, {}, {}},
      {"item 5 taken", {82}, "Idou11no05", 16, {}, {}},
      {"item 5 not applied", {}, "Idou12no05", 24, {}, {}},
      {"item 5 applied", {112}, "Idou12no05", 27, {}, {}},
      {"item 6 not used up", {}, "Idou13no05", 40, {}, {}},
      {"item 6 used up", {109}, "Idou13no05", 41, {}, {}},
      {"item 6 used up, item 1 taken", {109, 78}, "Idou13no05", 42, {}, {}},
      {"unlisted: item 1 without item 6", {78}, "Idou13no05", kStays, {}, {}},
      {"item 4 not taken", {}, "Idou14no05", 46, {}, {"se31"}},
      {"item 4 taken", {81}, "Idou14no05", 47, {}, {"se31"}},
      {"item 2 not applied there", {}, "Idou15no05", 43, {}, {}},
      {"item 2 applied there", {114}, "Idou15no05", 45, {}, {}},
      {"item 8 not taken", {}, "Idou16no05", 51, {}, {}},
      {"item 8 taken", {85}, "Idou16no05", 53, {}, {}},
      {"item 3 not taken", {}, "Idou17no05", 5, {}, {}},
      {"item 3 taken", {80}, "Idou17no05", 6, {}, {}},
      {"not pressed: the mechanism sounds, the view stays", {}, "Idou18no05", kStays, {}, {"se12"}, {}, {}, 0, 2},
      {"pressed", {111}, "Idou18no05", 29, {}, {"se12"}},
      {"the push", {}, "LRboxno48", 73, {}, {"se07"}},
      {"the push, whatever the flags", {79, 111, 114}, "LRboxno48", 73, {}, {"se07"}},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(Room05, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // The got flag here is the item number plus 77 throughout, 78 for item 1 up to 87 for item 10,
  // as no item comes in two pieces. Each row presses twice, so a repeated pick-up must show and
  // play the same again and write nothing new.
  const Case cases[] = {
      {"item 1", {}, "Item1get1no05", 42, {1, 1}, {"se01"}, {78, 1}, {}, 0, 2},
      {"item 2", {}, "Item2get1no05", 4, {2, 1}, {"se01"}, {79, 2}, {}, 0, 2},
      {"item 3", {}, "Item3get1no05", 6, {3, 1}, {"se01"}, {80, 3}, {}, 0, 2},
      {"item 4", {}, "Item4get1no05", 47, {4, 1}, {"se01"}, {81, 4}, {}, 0, 2},
      {"item 5", {}, "Item5get1no05", 16, {5, 1}, {"se01"}, {82, 5}, {}, 0, 2},
      {"item 6, from a close-up", {}, "Item6get1no05", kStays, {6, 1}, {"se01"}, {83, 6}, {}, 0, 2},
      {"item 7", {}, "Item7get1no05", 23, {7, 1}, {"se01"}, {84, 7}, {}, 0, 2},
      {"item 8", {}, "Item8get1no05", 53, {8, 1}, {"se01"}, {85, 8}, {}, 0, 2},
      {"item 9", {}, "Item9get1no05", 35, {9, 1}, {"se01"}, {86, 9}, {}, 0, 2},
      {"item 10", {}, "Item10get1no05", 32, {10, 1}, {"se01"}, {87, 10}, {}, 0, 2},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(Room05, EachUseDoesItsRowOnSuccess) {
  // The starting flags show which use opens which. Item 2's use writes 104 for item 3, item 4's
  // writes 105 for item 9, and item 9's writes 110 for item 5. Item 6 must first be changed on the
  // close-up, which writes 108, before its other use accepts it. Item 10's two uses both need 106
  // from the turn. Items that are used up also swap their selected flag for one ten higher, such
  // as 19 for 29.
  const Case cases[] = {
      {"item 1 used up", {1, 78, 11}, "Item1use1no05", 34, {}, {"se04"}, {113, 21}, {11}, 1},
      {"item 2 on item 3's close-up, kept", {2, 79, 12}, "Item2use1no05", kStays, {3, 2}, {"se01"}, {104}},
      {"item 2 at its second spot, every press", {2, 79, 12}, "Item2use2no05", 45, {}, {"se35"}, {114}, {}, 0, 2},
      {"item 3 used up", {3, 80, 13, 104}, "Item3use1no05", 11, {}, {"se36"}, {107, 23}, {13}, 3},
      {"item 4 on item 9's close-up, kept", {4, 81, 14}, "Item4use1no05", kStays, {9, 2}, {"se12"}, {105}},
      {"item 5 applied, kept", {5, 82, 15, 110}, "Item5use1no05", 27, {}, {"se18"}, {112}},
      {"item 6 used up", {6, 83, 16, 108}, "Item6use1no05", 12, {}, {"se37"}, {109, 26}, {16}, 6},
      {"item 6 changed on item 7's close-up", {6, 83, 16}, "Item6use2no05", kStays, {6, 2}, {"se32"}, {108}},
      {"item 7 refuses, selected", {7, 84, 17}, "Item7use1no49", kStays, {}, {"se36"}, {}, {}, 0, 2},
      {"item 7 refuses, not selected", {}, "Item7use1no49", kStays, {}, {"se36"}},
      {"item 8 looks", {8, 85, 18}, "Item8use1no05", 15, {}, {"se38"}},
      {"item 8 looks, whatever the spot's state", {8, 85, 18, 110, 111}, "Item8use1no05", 15, {}, {"se38"}},
      {"item 9 used up", {9, 86, 19, 105}, "Item9use1no05", 26, {}, {"se17"}, {110, 29}, {19}, 9},
      {"item 10's first use, every press", {10, 87, 20, 106}, "Item10use1no05", 39, {}, {"se12"}, {}, {}, 0, 2},
      {"item 10's second use, every press", {10, 87, 20, 106}, "Item10use2no05", 49, {}, {"se12"}, {}, {}, 0, 2},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(Room05, ARefusedUseDoesNothingOrItsRowsFallbackAndNeverSaysNoFit) {
  // Some refusals still show something. Item 2's second spot falls back to 44, and item 5's to 25
  // as long as 110 is clear. Item 6's close-up shows 7_2 or 7_3 depending on got flag 83, so a
  // second change attempt ends at 7_3. Item 8's spot answers as Idou05no05 does: 17, 18 or 19 with
  // se29, and nothing for 111 alone.
  const Case cases[] = {
      {"item 1 not selected", {1, 78}, "Item1use1no05", kStays, {}, {}},
      {"item 1 selected, never taken", {11}, "Item1use1no05", kStays, {}, {}},
      {"item 2 not selected", {2, 79}, "Item2use1no05", kStays, {}, {}},
      {"item 2 selected, never taken", {12}, "Item2use1no05", kStays, {}, {}},
      {"item 2 not selected: the closer look, silent", {2, 79}, "Item2use2no05", 44, {}, {}, {}, {}, 0, 2},
      {"item 2 selected, never taken", {12}, "Item2use2no05", 44, {}, {}},
      {"item 3 before item 2 was applied", {3, 80, 13}, "Item3use1no05", kStays, {}, {}},
      {"item 3 selected, never taken, item 2 applied", {13, 104}, "Item3use1no05", kStays, {}, {}},
      {"item 4 not selected", {4, 81}, "Item4use1no05", kStays, {}, {}},
      {"item 4 selected, never taken", {14}, "Item4use1no05", kStays, {}, {}},
      {"item 5 not selected, item 9 not used up", {5, 82}, "Item5use1no05", 25, {}, {}},
      {"item 5 selected, item 9 not used up", {5, 82, 15}, "Item5use1no05", 25, {}, {}},
      {"item 5 not selected, item 9 used up", {5, 82, 110}, "Item5use1no05", kStays, {}, {}},
      {"item 5 selected, never taken, item 9 used up", {15, 110}, "Item5use1no05", kStays, {}, {}},
      {"item 6 before it was changed", {6, 83, 16}, "Item6use1no05", kStays, {}, {}},
      {"item 6 selected, never taken, changed", {16, 108}, "Item6use1no05", kStays, {}, {}},
      {"item 6 not taken: the case's first state", {}, "Item6use2no05", kStays, {7, 2}, {}},
      {"item 6 not selected", {6, 83}, "Item6use2no05", kStays, {7, 3}, {}},
      {"item 6 a second time", {6, 83, 16, 108}, "Item6use2no05", kStays, {7, 3}, {}},
      {"item 6 selected, never taken", {16}, "Item6use2no05", kStays, {7, 2}, {}},
      {"item 8 not selected: the spot's rule", {8, 85}, "Item8use1no05", 17, {}, {"se29"}},
      {"item 8 not selected, item 9 used up", {8, 85, 110}, "Item8use1no05", 18, {}, {"se29"}},
      {"item 8 not selected, pressed", {8, 85, 110, 111}, "Item8use1no05", 19, {}, {"se29"}},
      {"item 8 not selected, unlisted: silent", {8, 85, 111}, "Item8use1no05", kStays, {}, {}},
      {"item 8 selected, never taken", {18}, "Item8use1no05", 17, {}, {"se29"}},
      {"item 9 before item 4 was applied", {9, 86, 19}, "Item9use1no05", kStays, {}, {}},
      {"item 9 selected, never taken, item 4 applied", {19, 105}, "Item9use1no05", kStays, {}, {}},
      {"item 10 before the turn", {10, 87, 20}, "Item10use1no05", kStays, {}, {}},
      {"item 10 before the turn", {10, 87, 20}, "Item10use2no05", kStays, {}, {}},
      {"item 10 not selected", {10, 87, 106}, "Item10use1no05", kStays, {}, {}},
      {"item 10 selected, never taken, turned", {20, 106}, "Item10use1no05", kStays, {}, {}},
      {"item 10 not selected", {10, 87, 106}, "Item10use2no05", kStays, {}, {}},
      {"item 10 selected, never taken, turned", {20, 106}, "Item10use2no05", kStays, {}, {}},
  };
  for (const Case& c : cases) check(c);
}

// Flags one rule writes open another's branch: the record of a press, a turn, a use.
TEST_F(Room05, WhatOneRuleWritesTheNextReads) {
  op("Idou06no05");
  EXPECT_EQ(view(), 19);
  // The press has already moved the strip to 19, which is also where Idou05no05 can lead. From 50,
  // an unlisted combination is visible as no move.
  showView(50);
  op("Idou05no05");
  EXPECT_EQ(view(), 50) << "the press alone is an unlisted combination";
  op("Idou18no05");
  EXPECT_EQ(view(), 29);
  // Set directly in place of using item 9. With 111 from the press it makes the listed pair, so
  // the button that did nothing before now leads to 19.
  setFlag(110);
  op("Idou05no05");
  EXPECT_EQ(view(), 19);
  // Four presses but three sounds: the first Idou05no05 met the unlisted combination and stayed
  // silent.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se39", "se12", "se29"}));

  op("Item10get1no05");
  tap("Inventory/Slot10");
  op("Item10use1no05");
  // 32 is the view the pick-up left, so the refused use did not move the strip.
  EXPECT_EQ(view(), 32) << "refused before the turn";
  // The turn writes 106 and changes the close-up, not the view, so the 39 below comes from item
  // 10's use.
  op("Idou02no05");
  op("Item10use1no05");
  EXPECT_EQ(view(), 39);
  EXPECT_TRUE(flag(20));
  EXPECT_TRUE(frameShown(10)) << "item 10 stays selected";

  // Item 3 used up once: the pump moves on, and the use no longer succeeds.
  op("Item3get1no05");
  op("Item2get1no05");
  tap("Inventory/Slot2");
  // Has to come before item 3 is used, because it writes the 104 which that use requires. Item 3
  // is selected only afterwards, as item 2 must be the selected item here.
  op("Item2use1no05");
  tap("Inventory/Slot3");
  op("Item3use1no05");
  EXPECT_EQ(view(), 11);
  EXPECT_FALSE(frameShown(3));
  // Reads the 107 that item 3's use has just written; without it this button would show 7.
  op("Idou04no05");
  EXPECT_EQ(view(), 8);
  sounds();
  // Item 3 lost its selection when it was used up, so this press is refused. Had it gone through,
  // the strip would be at 11 with se36 played.
  op("Item3use1no05");
  EXPECT_EQ(view(), 8);
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
