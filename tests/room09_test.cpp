// Room 9's controller and close-up chooser as the generated scene's buttons drive them.
#include "core/sound.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
// Must stay out of the view column of this file's tables. An operation that did nothing would
// leave the view at this number, so a row expecting 50 would pass without testing anything. The
// number belongs to this room alone: room 10's key use really shows view 50.
constexpr int kAway = 50;  // a view no rule of the cases shows

// Fixture that puts a test in room 9 at a known view and a known close-up page, so that a row can
// tell a change from no change.
class Room09 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // The pair is an item and a page. No row here expects page 2 of item 1, so a close-up panel
    // still standing there means that nothing was opened.
    enterAt(9, kAway, {1, 2});
  }
};

// ---- move rules

TEST_F(Room09, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // The columns are the case, the flags set beforehand, the operation, the view, the close-up as
  // item and page, the sounds in order, and the flags changed. A view of 0 or a close-up of {0, 0}
  // names none. Idou08no09 shows the last column at work: with no flag set it plays se07, then
  // se62, and changes 110; with 110 already set only se07 is left. Idou11no09 depends on 111, 113
  // and 78, and its eight rows cover all eight combinations, four with a view of their own and
  // four unlisted.
  const MoveRow cases[] = {
      {"first battery not taken", {}, "Idou04no09", 4, {0, 0}, {"se53"}},
      {"first battery taken", {80}, "Idou04no09", 5, {0, 0}, {"se53"}},
      {"crank not taken", {}, "Idou05no09", 10, {0, 0}, {}},
      {"crank taken", {84}, "Idou05no09", 11, {0, 0}, {}},
      {"button not pressed", {}, "Idou06no09", 19, {0, 0}, {}},
      {"button pressed", {110}, "Idou06no09", 20, {0, 0}, {}},
      {"brass key not used", {}, "Idou07no09", 17, {0, 0}, {"se42"}},
      {"brass key used", {112}, "Idou07no09", 18, {0, 0}, {"se42"}},
      {"the first press", {}, "Idou08no09", 0, {0, 0}, {"se07", "se62"}, {110}},
      {"a later press", {110}, "Idou08no09", 0, {0, 0}, {"se07"}},
      {"cupboard locked", {}, "Idou09no09", 7, {0, 0}, {}},
      {"cupboard opened", {107}, "Idou09no09", 15, {0, 0}, {}},
      {"second battery not taken", {}, "Idou10no09", 26, {0, 0}, {"se30"}},
      {"second battery taken", {81}, "Idou10no09", 27, {0, 0}, {"se30"}},
      {"scale empty", {}, "Idou11no09", 28, {0, 0}, {}},
      {"iron weight on", {111}, "Idou11no09", 29, {0, 0}, {}},
      {"both weights on", {111, 113}, "Idou11no09", 30, {0, 0}, {}},
      {"T-key taken", {111, 113, 78}, "Idou11no09", 31, {0, 0}, {}},
      {"unlisted: brass weight alone", {113}, "Idou11no09", 0, {0, 0}, {}},
      {"unlisted: T-key alone", {78}, "Idou11no09", 0, {0, 0}, {}},
      {"unlisted: iron weight and T-key", {111, 78}, "Idou11no09", 0, {0, 0}, {}},
      {"unlisted: brass weight and T-key", {113, 78}, "Idou11no09", 0, {0, 0}, {}},
      {"bulb not taken", {}, "Idou12no09", 37, {0, 0}, {"se14"}},
      {"bulb taken", {86}, "Idou12no09", 38, {0, 0}, {"se14"}},
      {"brass key not taken", {}, "Idou13no09", 45, {0, 0}, {"se14"}},
      {"brass key taken", {87}, "Idou13no09", 46, {0, 0}, {"se14"}},
      {"iron weight not taken", {}, "Idou14no09", 47, {0, 0}, {}},
      {"iron weight taken", {82}, "Idou14no09", 48, {0, 0}, {}},
      {"door before the T-key", {}, "Idou15no09", 0, {0, 0}, {}},
      {"door after the T-key", {118}, "Idou15no09", 51, {0, 0}, {"se61"}},
      {"plate untouched", {}, "Idou16no09", 52, {0, 0}, {}},
      {"plate off", {119}, "Idou16no09", 53, {0, 0}, {}},
      {"T-key turned", {119, 118}, "Idou16no09", 54, {0, 0}, {}},
      {"unlisted: T-key without the plate off", {118}, "Idou16no09", 0, {0, 0}, {}},
      {"lock still shut", {}, "Idou17no09", 57, {0, 0}, {}},
      {"lock opened", {107}, "Idou17no09", 0, {0, 0}, {}},
      {"winch without its crank", {}, "Idou18no09", 0, {0, 0}, {}},
      {"winch with its crank", {120}, "Idou18no09", 63, {0, 0}, {}, {122}},
      {"lamp without its bulb", {}, "Idou19no09", 66, {0, 0}, {"se11"}},
      {"lamp with its bulb", {121}, "Idou19no09", 67, {0, 0}, {"se11"}},
      {"crank not fitted", {}, "Idou20no09", 65, {0, 0}, {}},
      {"crank fitted", {120}, "Idou20no09", 69, {0, 0}, {}},
      {"fuse not taken: silent", {}, "Idou21no09", 71, {0, 0}, {}},
      {"fuse taken", {85}, "Idou21no09", 73, {0, 0}, {"se23"}},
      {"screwdriver not taken: silent", {}, "Idou22no09", 74, {0, 0}, {}},
      {"screwdriver taken", {79}, "Idou22no09", 76, {0, 0}, {"se23"}},
      {"torch not taken", {}, "Idou23no09", 77, {0, 0}, {"se23"}},
      {"torch taken", {88}, "Idou23no09", 78, {0, 0}, {"se23"}},
      {"vent shut", {}, "Idou24no09", 35, {0, 0}, {}},
      {"vent open", {114}, "Idou24no09", 36, {0, 0}, {}},
      {"brass weight not placed", {}, "LRboxno50", 30, {0, 0}, {"se05"}},
      {"brass weight placed", {113}, "LRboxno50", 36, {0, 0}, {"se05", "se04"}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// Item 10's close-up: its back shows whether item 3 is fitted, and its switch works only then.
TEST_F(Room09, ItemTensCloseUpRulesSwitchItsStateOnlyOnceItemThreeIsFitted) {
  // The last column lists changes in either direction: 105 is set by "switched on" and cleared by
  // "switched off". "Switched on again" still plays se12 and opens page 2, but its list is empty
  // because 105 was set already. Switching off does not ask for 104; with no flag set it opens
  // page 1 and has nothing to clear.
  const MoveRow cases[] = {
      {"back, empty", {}, "Idou01no09", 0, {10, 3}, {}, {}},
      {"back, fitted", {104}, "Idou01no09", 0, {10, 4}, {}, {}},
      {"back, fitted and on", {104, 105}, "Idou01no09", 0, {10, 4}, {}, {}},
      {"switched on before fitting: nothing", {}, "Idou02no09", 0, {0, 0}, {}, {}},
      {"switched on", {104}, "Idou02no09", 0, {10, 2}, {"se12"}, {105}},
      {"switched on again", {104, 105}, "Idou02no09", 0, {10, 2}, {"se12"}, {}},
      {"switched off", {104, 105}, "Idou03no09", 0, {10, 1}, {"se12"}, {105}},
      {"switched off before fitting", {}, "Idou03no09", 0, {10, 1}, {"se12"}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- pick-ups

TEST_F(Room09, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Each row gives the operation, the flags it sets, the item and the view. The first flag is the
  // held flag, numbered like the item; the second is the got flag. Got flags follow no fixed
  // offset: 80 and 81 belong to the two pieces of item 3, so item 2 has 79 but item 4 has 82. Item
  // 3 has a test of its own below.
  const PickUpRow cases[] = {
      {"Item1get1no09", {1, 78}, 1, 31},
      {"Item2get1no09", {2, 79}, 2, 76},
      {"Item4get1no09", {4, 82}, 4, 48},
      {"Item5get1no09", {5, 83}, 5, 32},
      {"Item6get1no09", {6, 84}, 6, 11},
      {"Item7get1no09", {7, 85}, 7, 73},
      {"Item8get1no09", {8, 86}, 8, 38},
      {"Item9get1no09", {9, 87}, 9, 46},
      {"Item10get1no09", {10, 88}, 10, 78},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// Either piece may come first: it alone sets the held flag, and the page counts the pieces.
TEST_F(Room09, ItemThreesPiecesCountInEitherOrder) {
  struct Piece { const char* op; int got, view; };
  const Piece first{"Item3get1no09", 80, 5}, second{"Item3get2no09", 81, 27};
  // Both orders run in full, because the piece that comes first is the one that must set flag 3.
  for (auto [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
    SCOPED_TRACE(std::string(a.op) + " first");
    // Empties the store for each order; otherwise the second pass would begin with both pieces
    // already got.
    start({});
    op(a.op);
    EXPECT_EQ(written(), (std::vector<int>{3, a.got}));
    EXPECT_EQ(closeUpX(), pageX(3, 1));
    EXPECT_EQ(view(), a.view);
    setFlag(3, false);  // shows whether the second piece writes the held flag again
    op(b.op);
    // Flag 3 was cleared by hand, so it is back at its starting value and drops out of the list.
    // It would show up here if the second piece had set it again. The list runs in flag order, not
    // in order of writing, so the same pair is right for both passes.
    EXPECT_EQ(written(), (std::vector<int>{80, 81}));
    EXPECT_EQ(closeUpX(), pageX(3, 2));
    EXPECT_EQ(view(), b.view);
    op(a.op);
    EXPECT_EQ(closeUpX(), pageX(3, 2)) << "taken again with both got: still the second page";
    EXPECT_FALSE(flag(3));
    // The sounds are read only once per pass, so the list holds one se01 for each of the three
    // pick-ups, the repeated one included.
    EXPECT_EQ(sounds(), (Sounds{"se01", "se01", "se01"}));
  }
}

// ---- uses

TEST_F(Room09, EachUseDoesItsRowOnSuccess) {
  // The starting flags are held, got and selected: for item 1 these are 1, 78 and 11. The last
  // column is the item used up, or 0 if it is kept. Using up item n clears its selected flag 10+n
  // and sets flag 20+n, so item 4 changes 14 and 24 besides 111, the flag of its effect. Item 2 is
  // kept, which lets it serve in two places, changing 114 in one and 119 in the other. Item 10
  // needs 105 but not 104.
  const UseRow cases[] = {
      {"Item1use1no09", {1, 78, 11}, 54, {0, 0}, {"se04"}, {11, 21, 118}, 1},
      {"Item2use1no09", {2, 79, 12}, 36, {0, 0}, {"se18"}, {114}, 0},
      {"Item2use2no09", {2, 79, 12}, 53, {0, 0}, {"se18"}, {119}, 0},
      {"Item3use1no09", {3, 80, 81, 13}, 0, {10, 4}, {"se01"}, {13, 23, 104}, 3},
      {"Item4use1no09", {4, 82, 14}, 29, {0, 0}, {"se04", "se63"}, {14, 24, 111}, 4},
      {"Item5use1no09", {5, 83, 15}, 30, {0, 0}, {"se04"}, {15, 25, 113}, 5},
      {"Item6use1no09", {6, 84, 16}, 68, {0, 0}, {"se32"}, {120}, 0},
      {"Item7use1no09", {7, 85, 17}, 0, {0, 0}, {"se04"}, {17, 27, 115}, 7},
      {"Item8use1no09", {8, 86, 18}, 67, {0, 0}, {"se17"}, {18, 28, 121}, 8},
      {"Item9use1no09", {9, 87, 19}, 18, {0, 0}, {"se17"}, {19, 29, 112}, 9},
      {"Item10use1no09", {10, 88, 105, 20}, 42, {0, 0}, {"se12"}, {}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

TEST_F(Room09, AUseMissingARequirementDoesNothing) {
  // The rows take away one requirement at a time, so a refusal points at the test that made it.
  // The "not got" rows for items 1 to 9 keep the held flag, which shows that holding an item is
  // not enough. "Another item selected" gives item 1 the selection, so a check for just some
  // selection would fail there. Item 3 needs both 80 and 81.
  const RefusedRow cases[] = {
      {"not selected", "Item1use1no09", {1, 78}},
      {"selected, not got", "Item1use1no09", {1, 11}},
      {"another item selected", "Item2use1no09", {2, 79, 1, 78, 11}},
      {"selected, not got", "Item2use1no09", {2, 12}},
      {"selected, not got", "Item2use2no09", {2, 12}},
      {"first piece only", "Item3use1no09", {3, 80, 13}},
      {"second piece only", "Item3use1no09", {3, 81, 13}},
      {"not selected", "Item4use1no09", {4, 82}},
      {"selected, not got", "Item4use1no09", {4, 14}},
      {"not selected", "Item5use1no09", {5, 83}},
      {"selected, not got", "Item5use1no09", {5, 15}},
      {"not selected", "Item6use1no09", {6, 84}},
      {"selected, not got", "Item6use1no09", {6, 16}},
      {"not selected, not yet placed", "Item7use1no09", {7, 85}},
      {"selected, not got", "Item7use1no09", {7, 17}},
      {"not selected", "Item8use1no09", {8, 86}},
      {"selected, not got", "Item8use1no09", {8, 18}},
      {"not selected", "Item9use1no09", {9, 87}},
      {"selected, not got", "Item9use1no09", {9, 19}},
      {"selected, switched off", "Item10use1no09", {10, 88, 104, 20}},
      {"switched on, not selected", "Item10use1no09", {10, 88, 104, 105}},
      {"switched on, selected, not got", "Item10use1no09", {10, 105, 20}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Once item 7 is in place its spot shows it, before anything else is tested.
TEST_F(Room09, ItemSevensSpotOnceUsedShowsItWhateverIsSelected) {
  struct Case { const char* what; std::vector<int> flagsSet; };
  // The third case meets every condition of item 7's successful use and differs only by 115 and 27
  // being set. It would play se04 and write again if the spot tested the selection before testing
  // 115.
  for (const Case& c : {Case{"nothing selected", {115, 27}}, Case{"item 6 selected", {115, 27, 6, 84, 16}},
                        Case{"item 7 selected again", {115, 27, 7, 85, 17}}}) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    op("Item7use1no09");
    EXPECT_EQ(view(), 40);
    EXPECT_EQ(sounds(), Sounds{"se42"});
    // Looking at the spot must not use up or deselect what the player has in hand, so 16 or 17
    // stays as the case set it.
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(framesFollowTheSelection());
  }
}

// ---- the close-up chooser

TEST_F(Room09, TheChooserOpensThePageItsFlagsDescribe) {
  // Each row gives the flags, the item and the expected page, with 0 for no page opened. The
  // chooser goes by the got and selected flags: item 1 opens with just 78 and 11, while item 5
  // with held flag 5 and selected flag 15 stays shut. Item 3 opens page 1 for either piece and
  // page 2 for both. Item 10's page follows 105 alone, with or without 104.
  const ChooserRow cases[] = {
      {"item 1", {78, 11}, 1, 1},
      {"item 2", {79, 12}, 2, 1},
      {"item 4", {82, 14}, 4, 1},
      {"item 5", {83, 15}, 5, 1},
      {"item 6", {84, 16}, 6, 1},
      {"item 7", {85, 17}, 7, 1},
      {"item 8", {86, 18}, 8, 1},
      {"item 9", {87, 19}, 9, 1},
      {"item 2 not selected", {79, 11, 78}, 2, 0},
      {"item 5 not got", {5, 15}, 5, 0},
      {"item 3, first piece", {80, 13}, 3, 1},
      {"item 3, second piece", {81, 13}, 3, 1},
      {"item 3, both pieces", {80, 81, 13}, 3, 2},
      {"item 3, no piece", {3, 13}, 3, 0},
      {"item 10, off", {88, 20}, 10, 1},
      {"item 10, fitted and off", {88, 104, 20}, 10, 1},
      {"item 10, on", {88, 104, 105, 20}, 10, 2},
      {"item 10, on, the fitting flag aside", {88, 105, 20}, 10, 2},
      {"item 10 not got", {10, 105, 20}, 10, 0},
  };
  for (const ChooserRow& r : cases) checkChooser(r);
}

}  // namespace
