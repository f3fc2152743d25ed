// Room 15's controller and close-up chooser as the generated scene's buttons drive them.
#include "core/sound.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
// Room 14's number would not do here, because Idou08no15 shows view 36 while the torch is inside.
constexpr int kAway = 35;  // a view no rule of the cases shows

// Item n has held flag n, selected flag 10 + n and got flag 77 + n, so item 5 uses 5, 15 and 82,
// and a use that consumes it also writes 20 + n. The state of the room starts at 104, the fitted
// motor; 106 is the placed car and 107 a race that was run. The numbers do not carry over from
// room 14, where 82 belongs to item 4 and 107 to the filed key, so rows cannot be copied between
// the two files unchanged.
class Room15 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(15, kAway, {1, 2});
  }
};

TEST_F(Room15, SettersCoverFiftyTwoViewsAndThirtyFourPages) {
  // Views and pages lie 2500 apart, views to the left and pages to the right. The 52nd view is 51
  // steps from the first, hence -127500, and the last of the 34 pages is at 33 steps, 82500. The
  // second list holds the names one past each end, which must not exist. Adding a view or page
  // shifts these limits.
  checkSetters(
      {
          {"STAGE001", "Rooms/PanelRooms", 0},
          {"STAGE052", "Rooms/PanelRooms", -127500},
          {"ITEM3_2", "Items/PanelItems", 17500},
          {"ITEM8_4", "Items/PanelItems", 60000},
          {"ITEM10_5", "Items/PanelItems", 82500},
      },
      {"STAGE053", "ITEM10_6"});
}

// ---- move rules

TEST_F(Room15, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // Idou05no15 is tested with all eight combinations of 104, 107 and 78. Without a race or prize
  // it shows 17, a race without the motor gives 20, a race with it 18, and 19 follows once the
  // prize is taken too; the other three match no rule and do nothing. Idou11no15 moves only with
  // 110 and 111 set and 87 unset, and otherwise answers with se05. Idou09no15 shows view 45 on
  // each press but writes 108 just once.
  const MoveRow cases[] = {
      {"pipe, magnet not used", {}, "Idou01no15", 4, {0, 0}, {"se58"}},
      {"pipe, magnet used", {118}, "Idou01no15", 5, {0, 0}, {"se58"}},
      {"pipe, handle taken", {118, 79}, "Idou01no15", 6, {0, 0}, {"se58"}},
      {"unlisted: handle without the magnet: silent", {79}, "Idou01no15", 0, {0, 0}, {}},
      {"wooden box, screwdriver not taken", {}, "Idou02no15", 7, {0, 0}, {}},
      {"wooden box, screwdriver taken", {85}, "Idou02no15", 9, {0, 0}, {}},
      {"chest shut", {}, "Idou03no15", 12, {0, 0}, {"se93"}},
      {"chest opened", {105}, "Idou03no15", 13, {0, 0}, {"se93"}},
      {"start line, no car", {}, "Idou04no15", 10, {0, 0}, {}},
      {"start line, car placed", {106}, "Idou04no15", 11, {0, 0}, {}},
      {"start line after the race", {106, 107}, "Idou04no15", 10, {0, 0}, {}},
      {"unlisted: raced, car not placed", {107}, "Idou04no15", 0, {0, 0}, {}},
      {"finish, nothing yet", {}, "Idou05no15", 17, {0, 0}, {}},
      {"finish, motor fitted, no race", {104}, "Idou05no15", 17, {0, 0}, {}},
      {"finish, lost race", {107}, "Idou05no15", 20, {0, 0}, {}},
      {"finish, won race", {104, 107}, "Idou05no15", 18, {0, 0}, {}},
      {"finish, prize taken", {104, 107, 78}, "Idou05no15", 19, {0, 0}, {}},
      {"unlisted: prize alone", {78}, "Idou05no15", 0, {0, 0}, {}},
      {"unlisted: prize, motor fitted, no race", {104, 78}, "Idou05no15", 0, {0, 0}, {}},
      {"unlisted: prize after a lost race", {107, 78}, "Idou05no15", 0, {0, 0}, {}},
      {"metal box, marble not taken", {}, "Idou06no15", 21, {0, 0}, {}},
      {"metal box, marble taken", {83}, "Idou06no15", 23, {0, 0}, {}},
      {"tin, key not taken", {}, "Idou07no15", 26, {0, 0}, {}},
      {"tin, key taken", {86}, "Idou07no15", 28, {0, 0}, {}},
      {"glass case, torch inside", {}, "Idou08no15", 36, {0, 0}, {"se58"}},
      {"glass case, torch taken", {82}, "Idou08no15", 38, {0, 0}, {"se58"}},
      {"the switch", {}, "Idou09no15", 45, {0, 0}, {"se12"}, {108}},
      {"the switch again", {108}, "Idou09no15", 45, {0, 0}, {"se12"}},
      {"alcove before the switch", {}, "Idou10no15", 0, {0, 0}, {"se96"}},
      {"alcove after the switch", {108}, "Idou10no15", 46, {0, 0}, {"se58"}},
      {"lever, both marbles placed", {110, 111}, "Idou11no15", 50, {0, 0}, {"se04"}},
      {"lever, magnet taken", {110, 111, 87}, "Idou11no15", 0, {0, 0}, {"se05"}},
      {"lever, red marble only", {110}, "Idou11no15", 0, {0, 0}, {"se05"}},
      {"lever, blue marble only", {111}, "Idou11no15", 0, {0, 0}, {"se05"}},
      {"lever, no marble", {}, "Idou11no15", 0, {0, 0}, {"se05"}},
      {"panel before the switch", {}, "Idou12no15", 44, {0, 0}, {"se14"}},
      {"panel after the switch", {108}, "Idou12no15", 45, {0, 0}, {"se14"}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- pick-ups

TEST_F(Room15, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // As in room 14, most of these views are the ones the room shows for the got flag: Item2get1no15
  // ends on 6, as Idou01no15 does with 118 and 79. Item 5 can also come from Item8use1no15, which
  // writes the same flags 5 and 82 but shows view 38 instead of 21.
  const PickUpRow cases[] = {
      {"Item1get1no15", {1, 78}, 1, 19},
      {"Item2get1no15", {2, 79}, 2, 6},
      {"Item3get1no15", {3, 80}, 3, 41},
      {"Item5get1no55", {5, 82}, 5, 21},
      {"Item6get1no15", {6, 83}, 6, 23},
      {"Item7get1no15", {7, 84}, 7, 31},
      {"Item8get1no15", {8, 85}, 8, 9},
      {"Item9get1no15", {9, 86}, 9, 28},
      {"Item10get1no15", {10, 87}, 10, 49},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

TEST_F(Room15, ItemFourIsTakenOnceWithoutMovingTheView) {
  // The row has no view column, as this pick-up leaves the view alone. What changes on screen is
  // the prop in View13, the opened chest that Idou03no15 shows with flag 105.
  checkPickUpOnce({"Item4get1no15", {4, 81}, 4});
  EXPECT_FALSE(Obj::find("Rooms/PanelRooms/View13/Kesi1").activeSelf()) << "its prop goes, and stays gone";
}

// Item 3 comes back from the start line or the finish; neither touches its held and got
// flags, the selection or the frames, and the bar shows it again.
TEST_F(Room15, ItemThreesTakeBacksReturnItWithThePageItsMotorDecides) {
  struct Case {
    const char* what;
    const char* op;
    std::vector<int> extra;  // besides item 3 placed and item 5 in hand, selected
    std::vector<int> written;
    int page, view;
  };
  // The written flags are all cleared here, since they were set at the start. Taking the car from
  // the finish clears 107 as well, so a new race can be shown, while taking it from the start line
  // leaves 107 as it was. The page differs too: the finish opens page 1 even with motor flag 104
  // set, and the start line opens page 2 in that case.
  const Case cases[] = {
      {"from the finish after a lost race", "Item3get2no15", {107}, {23, 106, 107}, 1, 17},
      {"from the finish, motor fitted", "Item3get2no15", {104, 107}, {23, 106, 107}, 1, 17},
      {"from the start line", "Item3get3no15", {}, {23, 106}, 1, 10},
      {"from the start line, motor fitted", "Item3get3no15", {104}, {23, 106}, 2, 10},
      {"from the start line after a race", "Item3get3no15", {104, 107}, {23, 106}, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Item 3 is held and got, with 23 and 106 marking it as placed. Item 5 is the selected one, so
    // a take-back that disturbed the selection would show in the written flags or the frames.
    std::vector<int> flags{3, 80, 23, 106, 5, 82, 15};
    flags.insert(flags.end(), c.extra.begin(), c.extra.end());
    start(flags);
    // The bar gets a frame to settle on the flags just set. Item 3 must be hidden at this point,
    // or finding it active at the end would prove nothing.
    host().frames(1);
    ASSERT_FALSE(Obj::find("Inventory/Slot3/Item3").activeSelf());
    op(c.op);
    EXPECT_EQ(written(), c.written);
    EXPECT_EQ(sounds(), Sounds{"se01"});
    EXPECT_EQ(closeUpX(), pageX(3, c.page));
    EXPECT_EQ(view(), c.view);
    EXPECT_TRUE(framesFollowTheSelection());
    EXPECT_TRUE(Obj::find("Inventory/Slot3/Item3").activeSelf());
  }
}

// ---- uses

TEST_F(Room15, EachUseDoesItsRowOnSuccess) {
  // Uses that consume the item clear its selected flag and name it in the last column; the others
  // leave 0 there. Item 8 stays in hand and yields item 5, with page, flags and a second sound.
  // Item5use1no15 writes nothing, and its view depends on whether item 7 was taken: 30 without
  // flag 84, 31 with it. Item 4 goes into the car, so it opens item 3 at page 2, the page flag 104
  // stands for.
  const UseRow cases[] = {
      {"Item1use1no15", {1, 78, 11}, 48, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no15", {2, 79, 12}, 0, {0, 0}, {"se04"}, {12, 22, 112}, 2},
      {"Item3use1no15", {3, 80, 13}, 11, {0, 0}, {"se04"}, {13, 23, 106}, 3},
      {"Item4use1no15", {4, 81, 14, 3, 80}, 0, {3, 2}, {"se01"}, {14, 24, 104}, 4},
      {"Item5use1no15", {5, 82, 15}, 30, {0, 0}, {"se77"}, {}, 0},
      {"Item5use1no15", {5, 82, 15, 84}, 31, {0, 0}, {"se77"}, {}, 0},
      {"Item6use1no15", {6, 83, 16}, 0, {0, 0}, {"se17"}, {16, 26, 110}, 6},
      {"Item7use1no15", {7, 84, 17}, 0, {0, 0}, {"se17"}, {17, 27, 111}, 7},
      {"Item8use1no15", {8, 85, 18}, 38, {5, 1}, {"se18", "se01"}, {5, 82}, 0},
      {"Item9use1no15", {9, 86, 19}, 13, {0, 0}, {"se17"}, {19, 29, 105}, 9},
      {"Item10use1no15", {10, 87, 20}, 5, {0, 0}, {"se92"}, {118}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// The items kept in hand act again on every press; using item 8 again yields item 5 again.
TEST_F(Room15, KeptItemsActAgainOnEveryPress) {
  // The rows for items 8 and 10 start with the results of an earlier use already set, 5 and 82 or
  // 118, so even the first press is a repeat.
  struct Case { const char* op; std::vector<int> flagsSet; int view; Sounds sounds; int selected; };
  for (const Case& c : {Case{"Item1use1no15", {1, 78, 11}, 48, {"se04"}, 11},
                        Case{"Item5use1no15", {5, 82, 15}, 30, {"se77"}, 15},
                        Case{"Item8use1no15", {8, 85, 18, 5, 82}, 38, {"se18", "se01"}, 18},
                        Case{"Item10use1no15", {10, 87, 20, 118}, 5, {"se92"}, 20}}) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    for (int twice = 0; twice < 2; ++twice) {
      // Without this reset the second pass would find the view left by the first and could not
      // tell whether the press acted.
      showView(kAway);
      op(c.op);
      EXPECT_EQ(view(), c.view);
      EXPECT_EQ(sounds(), c.sounds);
      EXPECT_TRUE(flag(c.selected));
      EXPECT_TRUE(framesFollowTheSelection());
    }
  }
}

TEST_F(Room15, AUseMissingARequirementRefusesSilentlyButItemOnesFallsFlat) {
  // Each row lacks the selected or the got flag, except the two marked as already placed. Those
  // have item 6 or 7 got and selected, and are refused because 110 or 111 is set, which keeps a
  // marble from being placed twice. Flag 84 changes the view of item 5's use but does not replace
  // its got flag 82.
  const RefusedRow cases[] = {
      {"not selected", "Item1use1no15", {1, 78}, {"se15"}},
      {"selected, not got", "Item1use1no15", {1, 11}, {"se15"}},
      {"another item selected", "Item1use1no15", {1, 78, 2, 79, 12}, {"se15"}},
      {"not selected", "Item2use1no15", {2, 79}, {}},
      {"selected, not got", "Item2use1no15", {2, 12}, {}},
      {"not selected", "Item3use1no15", {3, 80}, {}},
      {"selected, not got", "Item3use1no15", {3, 13}, {}},
      {"not selected", "Item4use1no15", {4, 81, 3, 80, 13}, {}},
      {"selected, not got", "Item4use1no15", {4, 14}, {}},
      {"not selected", "Item5use1no15", {5, 82}, {}},
      {"selected, not got", "Item5use1no15", {5, 15, 84}, {}},
      {"not selected", "Item6use1no15", {6, 83}, {}},
      {"already placed", "Item6use1no15", {6, 83, 16, 110}, {}},
      {"selected, not got", "Item6use1no15", {6, 16}, {}},
      {"not selected", "Item7use1no15", {7, 84}, {}},
      {"already placed", "Item7use1no15", {7, 84, 17, 111}, {}},
      {"selected, not got", "Item7use1no15", {7, 17}, {}},
      {"not selected", "Item8use1no15", {8, 85}, {}},
      {"selected, not got", "Item8use1no15", {8, 18}, {}},
      {"not selected", "Item9use1no15", {9, 86}, {}},
      {"selected, not got", "Item9use1no15", {9, 19}, {}},
      {"not selected", "Item10use1no15", {10, 87}, {}},
      {"selected, not got", "Item10use1no15", {10, 20}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Once item 2 is in place its spot moves, whatever is selected, and never places it again.
TEST_F(Room15, ItemTwosSpotOnceUsedMovesWhateverIsSelected) {
  struct Case { const char* what; std::vector<int> flagsSet; int view; };
  // Flag 112 is tested before the item. The last row has item 2 got and selected, which would
  // otherwise place it, yet the spot just moves and writes nothing. Got flag 80 picks the view, 41
  // with the car taken and 40 without, and the sound is se11 rather than the se04 of placing.
  for (const Case& c : {Case{"nothing selected", {112, 22}, 40}, Case{"item 5 selected", {112, 22, 5, 82, 15}, 40},
                        Case{"car taken, item 8 selected", {112, 22, 80, 3, 8, 85, 18}, 41},
                        Case{"item 2 selected again", {112, 2, 79, 12}, 40}}) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    op("Item2use1no15");
    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(sounds(), Sounds{"se11"});
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(framesFollowTheSelection());
  }
}

// ---- a race through the scene

// The car placed and raced: whichever race the motor lets start, the start line shows empty
// afterwards and the finish shows the result.
TEST_F(Room15, ARaceLeavesTheStartLineEmptyAndTheFinishShowsItsResult) {
  // The trigger name becomes part of an object path, so it must match the scene letter for letter.
  // The finish column follows from the flags: the race sets 107, which gives view 20 alone and 18
  // together with 104.
  struct Case { const char* what; std::vector<int> flagsSet; const char* trigger; int raceView, finish; };
  for (const Case& c : {Case{"without the motor", {3, 80, 13}, "No15Amime1", 14, 20},
                        Case{"with the motor", {3, 80, 13, 104, 24}, "No15Anime2", 15, 18}}) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    Obj::find("Items/PanelItems").setLocalPosition(core::kClosedCloseUp);  // off the start button
    op("Item3use1no15");
    // The trigger sits under View11, so the tap below makes sense only if placing the car has
    // brought that view up. The assertion stops the case here otherwise.
    ASSERT_EQ(view(), 11);
    tap(std::string("Rooms/PanelRooms/View11/") + c.trigger + "/Trigger");
    EXPECT_EQ(view(), c.raceView);
    EXPECT_TRUE(flag(107));
    // Long enough for either race to end. The scene then returns to view 1 by itself, without
    // another press, and the two move ops below start from there.
    host().wait(13.1);
    EXPECT_EQ(view(), 1);
    op("Idou04no15");
    EXPECT_EQ(view(), 10);
    op("Idou05no15");
    EXPECT_EQ(view(), c.finish);
  }
}

// ---- the close-up chooser

TEST_F(Room15, TheChooserOpensThePageItsFlagsDescribe) {
  // Item 3 needs got flag 80 and selected flag 13 before the motor matters: 104 then turns page 1
  // into page 2. Held flag 3 cannot stand in for 80, and with item 1 selected instead nothing
  // opens, even with 80 and 104 set.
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
      {"item 3 without its motor", {80, 13}, 3, 1},
      {"item 3 with its motor", {80, 13, 104}, 3, 2},
      {"item 3 held, not got", {3, 13, 104}, 3, 0},
      {"item 3 not selected", {80, 104, 78, 11}, 3, 0},
      {"item 6 not got", {6, 16}, 6, 0},
      {"nothing selected", {87}, 10, 0},
  };
  for (const ChooserRow& r : cases) checkChooser(r);
}

}  // namespace
