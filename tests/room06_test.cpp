// Room 6's controller and close-up chooser as the generated scene's buttons drive them. The
// room has no got flags: its held flags stand in for them everywhere.
#include <optional>

#include "core/sound.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

// Room 6's flags, by their roles.
constexpr int kIdou01Done = 105, kItem5Applied2 = 106, kItem5Applied = 107, kItem7Applied = 108,
              kIdou10Done = 109, kBox1Solved = 110, kItem4Applied = 104;
// No expected view in this file's tables may be 44, because a press that wrongly showed it would
// look the same as one that did nothing. A new rule that shows view 44 needs another number here.
constexpr int kStay = 44;  // a view no rule of the room shows, to see that nothing moved

// The shared set-up runs first and the room is entered after it, so a test begins on kStay. For
// item N the rows use flag N for held, 10 + N for selected and 20 + N for used up: the gear is 7,
// 17 and 27.
class Room06 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(6, kStay);
  }
};

// Positions go in steps of 2500: STAGE045 lies 44 steps from STAGE001, and 44 * 2500 = 110000,
// negative for views and positive for item pages. One item's pages run straight on into the next
// item's, with ITEM7_2 at 50000 and ITEM8_1 at 52500. The last list holds names one past an end,
// such as a 46th view.
TEST_F(Room06, SettersFollowTheRoomsFortyFiveViewsAndItsLayout) {
  checkSetters(
      {
          {"STAGE001", "Rooms/PanelRooms", 0},
          {"STAGE045", "Rooms/PanelRooms", -110000},
          {"ITEM6_4", "Items/PanelItems", 45000},
          {"ITEM7_1", "Items/PanelItems", 47500},
          {"ITEM7_2", "Items/PanelItems", 50000},
          {"ITEM8_1", "Items/PanelItems", 52500},
          {"ITEM10_5", "Items/PanelItems", 82500},
      },
      {"STAGE046", "ITEM7_3", "ITEM10_6"});
}

// A row with view 0 expects a close-up page instead, and a row where both are zero expects the
// press to show nothing, as for the panel before the lever. Several rows are near misses:
// Idou04no06 stays on view 10 with flag 106 and reaches 11 only with 107, and Idou05no06 reads
// 108, so a gear with 7 and 27 set still gives 15.
TEST_F(Room06, MoveRulesReadHeldFlagsAndPlayTheirSoundsOnlyWhereTheRowSays) {
  const MoveRow cases[] = {
      {"item 3's close-up turned", {}, "Idou01no06", 0, {3, 2}, {"se01"}, {kIdou01Done}},
      {"crank not taken", {}, "Idou02no06", 3, {0, 0}, {"se30"}, {}},
      {"crank taken", {5}, "Idou02no06", 4, {0, 0}, {"se30"}, {}},
      {"another room's got flag is no held flag", {82}, "Idou02no06", 3, {0, 0}, {"se30"}, {}},
      {"gear not taken", {}, "Idou03no06", 0, {6, 3}, {}, {}},
      {"gear taken", {7}, "Idou03no06", 0, {6, 4}, {}, {}},
      {"generator not turned", {}, "Idou04no06", 10, {0, 0}, {"se42"}, {}},
      {"generator turned", {kItem5Applied}, "Idou04no06", 11, {0, 0}, {"se42"}, {}},
      {"only the first use of the crank", {kItem5Applied2}, "Idou04no06", 10, {0, 0}, {"se42"}, {}},
      {"gear not fitted", {}, "Idou05no06", 15, {0, 0}, {}, {}},
      {"gear fitted", {kItem7Applied}, "Idou05no06", 16, {0, 0}, {}, {}},
      {"gear held but not fitted", {7, 27}, "Idou05no06", 15, {0, 0}, {}, {}},
      {"panel before the lever", {}, "Idou06no06", 0, {0, 0}, {}, {}},
      {"panel after the lever", {kIdou10Done}, "Idou06no06", 17, {0, 0}, {}, {}},
      {"small box shut", {}, "Idou07no06", 21, {0, 0}, {}, {}},
      {"small box opened", {kBox1Solved}, "Idou07no06", 22, {0, 0}, {"se11"}, {}},
      {"knife not taken", {}, "Idou08no06", 28, {0, 0}, {"se30"}, {}},
      {"knife taken", {3}, "Idou08no06", 29, {0, 0}, {"se30"}, {}},
      {"tin not cut out", {}, "Idou09no06", 34, {0, 0}, {}, {}},
      {"tin cut out", {6}, "Idou09no06", 35, {0, 0}, {}, {}},
      {"the lever", {}, "Idou10no06", 42, {0, 0}, {}, {kIdou10Done}},
      {"the wooden box, fresh", {}, "LRboxno50", 30, {0, 0}, {"se05"}, {}},
      {"the wooden box, key taken", {2}, "LRboxno50", 30, {0, 0}, {"se05"}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// Item 7 has view 0 because it is taken from a close-up and the view behind it stays. Item 6 has
// no row: its held flag comes from Item3use1no06, not from a pick-up.
TEST_F(Room06, APickUpSetsOnlyItsHeldFlagAndRepeatsWithoutAGuard) {
  // The held flag alone: no got flag, no selection.
  const PickUpRow cases[] = {
      {"Item1get1no06", {1}, 1, 32},
      {"Item2get1no06", {2}, 2, 30},
      {"Item3get1no06", {3}, 3, 29},
      {"Item4get1no06", {4}, 4, 19},
      {"Item5get1no06", {5}, 5, 4},
      {"Item7get1no06", {7}, 7, 0},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// The flag list after the sounds names the flags whose value changes, not those that end up set.
// Cutting out the tin lists 6 the first time and nothing when 6 was already held, while fitting
// the gear lists 17, which it clears, beside 27 and 108, which it sets. The number after that list
// is the item used up, or 0 when the item is kept.
TEST_F(Room06, UsesActOnlyWithTheItemSelectedAndHeld) {
  const UseRow cases[] = {
      // Success.
      {"Item1use1no06", {1, 11}, 37, {0, 0}, {"se04"}, {}, 0, "the iron key in the door"},
      {"Item2use1no06", {2, 12}, 18, {0, 0}, {"se33"}, {}, 0, "the small key, screwdriver still inside"},
      {"Item2use1no06", {2, 4, 12}, 19, {0, 0}, {"se33"}, {}, 0, "the small key, screwdriver taken"},
      {"Item3use1no06", {3, 13, kIdou01Done}, 35, {6, 1}, {"se01"}, {6}, 0, "the unfolded knife on the seam"},
      {"Item3use1no06", {3, 6, 13, kIdou01Done}, 35, {6, 1}, {"se01"}, {}, 0, "the knife again, tin already held"},
      {"Item4use1no06", {4, 14}, 0, {6, 2}, {"se12"}, {kItem4Applied}, 0, "the screwdriver on the tin"},
      {"Item4use1no06", {4, 14, kItem4Applied}, 0, {6, 2}, {"se12"}, {}, 0, "the screwdriver again"},
      {"Item5use2no06", {5, 15}, 0, {5, 2}, {"se01"}, {kItem5Applied2}, 0, "the crank unfolded"},
      {"Item5use1no06", {5, 15, kItem5Applied2}, 11, {0, 0}, {"se43"}, {kItem5Applied}, 0, "the unfolded crank turned"},
      {"Item7use1no06", {7, 17}, 16, {0, 0}, {"se17"}, {17, 27, kItem7Applied}, 7, "the gear fitted, used up"},
      // Refused: only the door's keyhole makes a sound.
      {"Item1use1no06", {1}, 0, {0, 0}, {"se15"}, {}, 0, "the door with nothing selected"},
      {"Item1use1no06", {11}, 0, {0, 0}, {"se15"}, {}, 0, "the door, key selected but not held"},
      {"Item1use1no06", {1, 2, 12}, 0, {0, 0}, {"se15"}, {}, 0, "the door with another item selected"},
      {"Item2use1no06", {2}, 0, {0, 0}, {}, {}, 0, "the cupboard with nothing selected"},
      {"Item2use1no06", {12}, 0, {0, 0}, {}, {}, 0, "the cupboard, key selected but not held"},
      {"Item3use1no06", {3, 13}, 0, {0, 0}, {}, {}, 0, "the folded knife"},
      {"Item3use1no06", {3, kIdou01Done}, 0, {0, 0}, {}, {}, 0, "the unfolded knife not selected"},
      {"Item4use1no06", {14}, 0, {0, 0}, {}, {}, 0, "the screwdriver not held"},
      {"Item5use2no06", {5, 15, kItem5Applied2}, 0, {0, 0}, {}, {}, 0, "the crank, once unfolded"},
      {"Item5use1no06", {5, 15}, 0, {0, 0}, {}, {}, 0, "the crank turned while folded"},
      {"Item7use1no06", {7}, 0, {0, 0}, {}, {}, 0, "the gear not selected"},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// Fitting the gear clears its selection, and that is what refuses the second press. Flag 108 stays
// set, so Idou05no06 still leads to view 16 afterwards.
TEST_F(Room06, TheGearIsUsedOnceAndTheClockStaysRunning) {
  start({7, 17});
  op("Item7use1no06");
  EXPECT_FALSE(frameShown(7));
  EXPECT_FALSE(Obj::find("Inventory/Slot7/Item7").activeInHierarchy()) << "the bar hides a used-up item";
  tap("Inventory/Slot7");
  EXPECT_FALSE(flag(17)) << "a used-up item cannot be selected again";
  showView(kStay);
  // Reading the sounds also empties the record, so this dropped result keeps the first press out
  // of the check below.
  sounds();
  op("Item7use1no06");
  EXPECT_EQ(view(), kStay);
  EXPECT_TRUE(sounds().empty());
  op("Idou05no06");
  EXPECT_EQ(view(), 16);
}

TEST_F(Room06, TheCrankTurnsOnlyAfterItsOneUnfolding) {
  start({5, 15});
  // Of the five presses two are refused: the first turn, because 106 is not set yet, and the
  // second unfolding, because it is. The two turns at the end both succeed, which gives se01 once
  // and se43 twice.
  for (const char* use : {"Item5use1no06", "Item5use2no06", "Item5use2no06", "Item5use1no06", "Item5use1no06"})
    op(use);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se01", "se43", "se43"}));
  EXPECT_TRUE(flag(kItem5Applied));
  EXPECT_TRUE(flag(15)) << "the crank is kept, still selected";
  EXPECT_TRUE(frameShown(5));
}

struct OpenCase {
  const char* what;
  std::vector<int> flagsSet;
  int item;
  std::optional<std::pair<int, int>> page;  // nothing: the press does nothing
};

// A page opens only when the item is both selected and held, and the room's progress then picks
// which one. The tin goes from page 1 to page 2 on flag 104, and taking the gear does not change
// that choice.
TEST_F(Room06, CloseUpsOpenFromHeldFlagsOnThePageOfTheRoomsState) {
  const OpenCase cases[] = {
      {"iron key", {11, 1}, 1, {{1, 1}}},
      {"iron key not held", {11}, 1, std::nullopt},
      {"another room's got flag", {11, 78}, 1, std::nullopt},
      {"iron key held, not selected", {1}, 1, std::nullopt},
      {"small key", {12, 2}, 2, {{2, 1}}},
      {"knife folded", {13, 3}, 3, {{3, 1}}},
      {"knife unfolded", {13, 3, kIdou01Done}, 3, {{3, 2}}},
      {"screwdriver", {14, 4}, 4, {{4, 1}}},
      {"crank folded", {15, 5}, 5, {{5, 1}}},
      {"crank unfolded", {15, 5, kItem5Applied2}, 5, {{5, 2}}},
      {"tin shut", {16, 6}, 6, {{6, 1}}},
      {"tin unscrewed", {16, 6, kItem4Applied}, 6, {{6, 2}}},
      {"tin unscrewed, gear taken", {16, 6, 7, kItem4Applied}, 6, {{6, 2}}},
      {"tin selected, not yet cut out", {16, kItem4Applied}, 6, std::nullopt},
      {"gear", {17, 7}, 7, {{7, 1}}},
      {"tin open but another item selected", {15, 5, 6}, 6, std::nullopt},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases that expect a closed panel follow cases that opened one, so they depend on start
    // putting the close-up back as well as the flags.
    start(c.flagsSet);
    const std::vector<int> before = flagsSet();
    look(c.item);
    EXPECT_EQ(closeUpX(), c.page ? pageX(c.page->first, c.page->second) : core::kClosedCloseUp.x);
    EXPECT_EQ(flagsSet(), before) << "the chooser writes nothing";
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(view(), kStay);
  }
}

// Both the held and the selected flag are set here, so a press that opens nothing can only mean
// that the item has no rule. With no look button to tap, the chooser is called through openItem.
TEST_F(Room06, ItemsEightToTenHaveNoOpenRules) {
  for (int item = 8; item <= 10; ++item) {
    SCOPED_TRACE(item);
    start({core::heldFlag(item), core::selectedFlag(item)});
    EXPECT_FALSE(Obj::find(barLook(item)).alive()) << "no look button";
    openItem(item);
    EXPECT_EQ(closeUpX(), core::kClosedCloseUp.x);
  }
}

// The tin through its pages by the scene's buttons: it opens as soon as the knife yields it,
// and its lid shows the gear until the gear is taken.
TEST_F(Room06, TheTinOpensOnceYieldedAndItsLidShowsTheGearUntilTaken) {
  // The knife is held, selected and unfolded, and the screwdriver is only held, so it has to be
  // selected on the way.
  start({3, 4, 13, kIdou01Done});
  op("Item3use1no06");
  tap("Items/PanelItems/Page6_1/Close");
  tap("Inventory/Slot6");
  tap("Inventory/Slot6/Waku6/OpenItem6");
  EXPECT_EQ(closeUpX(), pageX(6, 1));
  // The screwdriver is selected while the tin's page is still open, because its use button sits on
  // that page.
  tap("Inventory/Slot4");
  tap("Items/PanelItems/Page6_1/Item4use1no06");
  EXPECT_EQ(closeUpX(), pageX(6, 2));
  tap("Items/PanelItems/Page6_2/Idou03no06");
  EXPECT_EQ(closeUpX(), pageX(6, 3));
  tap("Items/PanelItems/Page6_3/Item7get1no06");
  EXPECT_EQ(closeUpX(), pageX(7, 1));
  EXPECT_EQ(view(), 35) << "the gear is taken from the close-up: the view stays";
  tap("Items/PanelItems/Page7_1/Close");
  tap("Inventory/Slot6");
  tap("Inventory/Slot6/Waku6/OpenItem6");
  // The lid is back on page 2, since the chooser reads only flag 104. The gear's absence shows one
  // press later, when Idou03no06 finds flag 7 set and goes to page 4 instead of 3.
  EXPECT_EQ(closeUpX(), pageX(6, 2));
  tap("Items/PanelItems/Page6_2/Idou03no06");
  EXPECT_EQ(closeUpX(), pageX(6, 4));
  // The first se01 is the knife, se12 the screwdriver and the second se01 the gear's pick-up.
  // Idou03no06 adds nothing on either press.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se01", "se08", "se08", "se08", "se12", "se01", "se08", "se08"}));
}

}  // namespace
