// Room 4's controller as the generated scene's buttons drive it.
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;

// Presses room 4's buttons and checks views, close-up pages, sounds and flags, with tables for the
// single presses and longer tests for the chain that runs through item 3. Item 8 yields one of
// item 3's pieces and a pick-up the other; both together go onto item 7's close-up and write 104,
// without which item 7 cannot be used. Flags set by hand let a test start in the middle of that
// chain. The strip rests at view 60, which no rule here leads to, so a strip still at 60 was not
// moved.
class Room04 : public RoomTest {
 protected:
  void SetUp() override {
    // The base set-up is not run by itself once SetUp is overridden, and it has to come before the
    // room is entered.
    RoomTest::SetUp();
    enterAt(4, 60, {8, 4});
  }
};

TEST_F(Room04, SettersFollowTheEightItemLayout) {
  // Views lie 2500 apart to the left, so STAGE052 is 51 steps from the first, at -127500. Pages
  // form one run to the right across the items: ITEM3_2 at 17500 is the eighth page, which leaves
  // six for items 1 and 2, and ITEM8_4 at 60000 is the twenty-fifth. The second list names the
  // views and pages just beyond the layout.
  checkSetters(
      {
          {"STAGE001", "Rooms/PanelRooms", 0},
          {"STAGE052", "Rooms/PanelRooms", -127500},
          {"STAGE120", "Rooms/PanelRooms", -297500},
          {"ITEM1_1", "Items/PanelItems", 0},
          {"ITEM3_2", "Items/PanelItems", 17500},
          {"ITEM7_3", "Items/PanelItems", 50000},
          {"ITEM8_1", "Items/PanelItems", 52500},
          {"ITEM8_4", "Items/PanelItems", 60000},
      },
      {"STAGE121", "ITEM8_5", "ITEM9_1", "ITEM10_1"});
}

TEST_F(Room04, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // The sound can depend on the same flag as the view: Idou03no04 is silent at 11 but plays se31
  // at 13, while Idou02no04 plays se29 for both. A view of 0 goes with a close-up page. Item 3's
  // pieces are read apart, 80 by Idou06no04 and 81 by Idou07no04. Idou09no04 also writes a flag,
  // 108.
  const MoveRow cases[] = {
      {"item 3 not applied", {}, "Idou01no04", 0, {7, 2}, {}},
      {"item 3 applied", {104}, "Idou01no04", 0, {7, 3}, {}},
      {"item 5 not taken", {}, "Idou02no04", 6, {0, 0}, {"se29"}},
      {"item 5 taken", {83}, "Idou02no04", 7, {0, 0}, {"se29"}},
      {"item 6 not taken: silent", {}, "Idou03no04", 11, {0, 0}, {}},
      {"item 6 taken", {84}, "Idou03no04", 13, {0, 0}, {"se31"}},
      {"item 1 not taken: silent", {}, "Idou04no04", 15, {0, 0}, {}},
      {"item 1 taken", {78}, "Idou04no04", 17, {0, 0}, {"se11"}},
      {"item 6 not applied", {}, "Idou05no04", 19, {0, 0}, {}},
      {"item 6 applied", {107}, "Idou05no04", 20, {0, 0}, {}},
      {"second piece not got", {}, "Idou06no04", 21, {0, 0}, {}},
      {"second piece got", {80}, "Idou06no04", 22, {0, 0}, {}},
      {"first piece not taken", {}, "Idou07no04", 29, {0, 0}, {"se30"}},
      {"first piece taken", {81}, "Idou07no04", 30, {0, 0}, {"se30"}},
      {"item 4 not applied", {}, "Idou08no04", 31, {0, 0}, {}},
      {"item 4 applied", {106}, "Idou08no04", 32, {0, 0}, {}},
      {"the press, recorded", {}, "Idou09no04", 46, {0, 0}, {}, {108}},
      {"item 5 not applied", {}, "Idou10no04", 42, {0, 0}, {}},
      {"item 5 applied", {109}, "Idou10no04", 43, {0, 0}, {}},
      {"item 8 not taken", {}, "Idou11no04", 50, {0, 0}, {}},
      {"item 8 taken", {86}, "Idou11no04", 51, {0, 0}, {}},
      {"item 4 not taken", {}, "Idou12no04", 23, {0, 0}, {}},
      {"item 4 taken", {82}, "Idou12no04", 25, {0, 0}, {}},
      {"the stuck compartment", {}, "LRboxno50", 30, {0, 0}, {"se05"}},
      {"the stuck compartment, whatever is set", {81, 104, 110}, "LRboxno50", 30, {0, 0}, {"se05"}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

TEST_F(Room04, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Item 3 has no row because its pieces take 80 and 81 and are tested on their own below. That is
  // why item 2 has got flag 79 and item 4 has 82.
  const PickUpRow cases[] = {
      {"Item1get1no04", {1, 78}, 1, 17},
      {"Item2get1no04", {2, 79}, 2, 38},
      {"Item4get1no04", {4, 82}, 4, 25},
      {"Item5get1no04", {5, 83}, 5, 7},
      {"Item6get1no04", {6, 84}, 6, 13},
      {"Item7get1no04", {7, 85}, 7, 40},
      {"Item8get1no04", {8, 86}, 8, 51},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// Item 3 is got in two pieces, one from view 29, one through item 8 at view 21: the first
// found sets the held flag and shows page 3_1, the second only its got flag and page 3_2.
TEST_F(Room04, ItemThreesPiecesComeInEitherOrder) {
  struct Piece { const char* op; int got; };
  const Piece pickUp{"Item3get1no04", 81}, throughItem8{"Item8use1no04", 80};
  for (const auto& [first, second] : {std::pair{pickUp, throughItem8}, std::pair{throughItem8, pickUp}}) {
    SCOPED_TRACE(first.op);
    // Item 8 is taken and selected from the start, so its use can succeed whether it comes first
    // or second.
    start({8, 86, 18});
    op(first.op);
    EXPECT_TRUE(flag(3));
    EXPECT_TRUE(flag(first.got));
    EXPECT_FALSE(flag(second.got));
    EXPECT_EQ(closeUpX(), pageX(3, 1));
    // The pick-up leads to 30 and item 8's use to 22. The std::string makes this compare the text;
    // two plain char pointers would be compared by address.
    EXPECT_EQ(view(), std::string(first.op) == "Item3get1no04" ? 30 : 22);

    // One piece is not enough to apply it.
    setFlags({13});
    // Back at 60 with the earlier sounds dropped, the refused use can show that it moves nothing
    // and plays nothing.
    showView(60);
    sounds();
    op("Item3use1no04");
    EXPECT_FALSE(flag(104));
    EXPECT_TRUE(flag(13));
    EXPECT_EQ(view(), 60);
    EXPECT_TRUE(sounds().empty());

    // The second piece does not write the held flag again.
    setFlag(3, false);
    // Hands the selection from item 3 back to item 8, which the second press needs when it is item
    // 8's use.
    setFlag(13, false);
    setFlags({18});
    op(second.op);
    EXPECT_FALSE(flag(3));
    EXPECT_TRUE(flag(80) && flag(81));
    EXPECT_EQ(closeUpX(), pageX(3, 2));
    EXPECT_EQ(sounds(), Sounds{"se01"});
    EXPECT_TRUE(flag(18)) << "item 8 stays selected";
  }
}

TEST_F(Room04, BothPiecesApplyToItemSevensCloseUpAndItemEightYieldsNothingMore) {
  // Starts with both pieces found, items 7 and 8 taken and item 3 selected, so the next use of
  // item 3 has all it requires.
  setFlags({3, 7, 8, 80, 81, 85, 86, 13});
  op("Idou01no04");
  EXPECT_EQ(closeUpX(), pageX(7, 2));
  op("Item3use1no04");
  EXPECT_TRUE(flag(104));
  EXPECT_TRUE(flag(23));
  EXPECT_FALSE(flag(13));
  EXPECT_FALSE(frameShown(3));
  EXPECT_EQ(closeUpX(), pageX(7, 3));
  EXPECT_EQ(sounds(), Sounds{"se01"});
  // Takes the close-up off page 7_3, so that finding 7_3 again is the work of the Idou01no04 rule
  // reading 104.
  op("ITEM7_1");
  op("Idou01no04");
  EXPECT_EQ(closeUpX(), pageX(7, 3)) << "the close-up rule now shows the lenses in place";

  // Item 8 again: its view, page 3_2 and the sound, and item 3 stays used up.
  tap("Inventory/Slot8");
  sounds();
  showView(60);
  // Taken after the slot is tapped, since the tap changes the selection and would otherwise count
  // as a write by item 8's use.
  const std::vector<bool> before = store();
  op("Item8use1no04");
  EXPECT_EQ(store(), before);
  EXPECT_EQ(view(), 22);
  EXPECT_EQ(closeUpX(), pageX(3, 2));
  EXPECT_EQ(sounds(), Sounds{"se01"});
  EXPECT_FALSE(Obj::find("Inventory/Slot3/Item3").activeInHierarchy());
}

TEST_F(Room04, EachUseDoesItsRowOnSuccess) {
  // A used-up item trades its selected flag for a used flag ten higher: item 5's {15, 25, 109}
  // clears 15 and sets 25 and 109, and frame 5 goes out. Rows ending in 0 keep their item
  // selected. Item 7's row starts with 104, the flag item 3's row writes.
  const UseRow cases[] = {
      {"Item1use1no04", {1, 78, 11}, 52, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no04", {2, 79, 12}, 0, {0, 0}, {"se04"}, {12, 22, 110}, 2},
      {"Item3use1no04", {3, 80, 81, 13}, 0, {7, 3}, {"se01"}, {13, 23, 104}, 3},
      {"Item4use1no04", {4, 82, 14}, 32, {0, 0}, {"se12"}, {106}, 0},
      {"Item5use1no04", {5, 83, 15}, 43, {0, 0}, {"se17"}, {15, 25, 109}, 5},
      {"Item6use1no04", {6, 84, 16}, 20, {0, 0}, {"se01"}, {16, 26, 107}, 6},
      {"Item7use1no04", {7, 85, 104, 17}, 9, {0, 0}, {"se06"}, {105}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// A failed requirement: most uses do nothing at all, items 1 and 2 only say it does not fit.
TEST_F(Room04, AUseMissingARequirementDoesOnlyItsRowsFallback) {
  // The "not taken" rows do set the item's held flag: item 4 with {4, 14} is refused because got
  // flag 82 is missing, so being held and selected is not enough. Item 7 needs 104 besides its own
  // flags.
  const RefusedRow cases[] = {
      {"item 1 not selected", "Item1use1no04", {1, 78, 12}, {"se15"}},
      {"item 1 selected, not taken", "Item1use1no04", {1, 11}, {"se15"}},
      {"item 2 not selected", "Item2use1no04", {2, 79}, {"se15"}},
      {"item 2 selected, not taken", "Item2use1no04", {2, 12}, {"se15"}},
      {"item 3 selected, no piece taken", "Item3use1no04", {3, 13}, {}},
      {"item 3 with only the second piece", "Item3use1no04", {3, 80, 13}, {}},
      {"item 4 not selected", "Item4use1no04", {4, 82}, {}},
      {"item 4 selected, not taken", "Item4use1no04", {4, 14}, {}},
      {"item 5 not selected", "Item5use1no04", {5, 83, 14}, {}},
      {"item 5 selected, not taken", "Item5use1no04", {5, 15}, {}},
      {"item 6 selected, not taken", "Item6use1no04", {6, 16}, {}},
      {"item 7 before item 3 is applied", "Item7use1no04", {7, 85, 17}, {}},
      {"item 7 not selected", "Item7use1no04", {7, 85, 104}, {}},
      {"item 7 selected, not taken, item 3 applied", "Item7use1no04", {7, 104, 17}, {}},
      {"item 8 not selected", "Item8use1no04", {8, 86}, {}},
      {"item 8 selected, not taken", "Item8use1no04", {8, 18}, {}},
      {"item 8 selected, not taken, item 3 found", "Item8use1no04", {8, 81, 18}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

TEST_F(Room04, KeptItemsWorkOnEveryPressAndStaySelected) {
  struct Case { const char* op; std::vector<int> flagsSet; int selected, view; Sounds sound; };
  for (const Case& c : {Case{"Item1use1no04", {1, 78, 11}, 11, 52, {"se04"}},
                        Case{"Item4use1no04", {4, 82, 14}, 14, 32, {"se12"}},
                        Case{"Item7use1no04", {7, 85, 104, 17}, 17, 9, {"se06"}}}) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    for (int press = 0; press < 3; ++press) {
      // Each press starts from 60 again, so the view is shown to come from that press and not from
      // the one before.
      showView(60);
      op(c.op);
      EXPECT_EQ(view(), c.view);
      EXPECT_EQ(sounds(), c.sound);
      EXPECT_TRUE(flag(c.selected));
      // The frame is looked up by item number, so selected flag 14 asks about frame 4.
      EXPECT_TRUE(frameShown(core::selectedItem(c.selected)));
    }
  }
}

// Item 2 is used up on the door without a view; from then on the door spot leads out on
// every press, whatever is selected, and writes nothing.
TEST_F(Room04, TheDoorSpotLeadsOutOnceItemTwoIsUsed) {
  setFlags({2, 79});
  showView(1);
  // One button has three outcomes in this test. Item 2 held but not selected gives se15; selected,
  // it is used up with se04 and the view stays at 1; after that the same button goes to 47 with
  // se09.
  op("Item2use1no04");
  EXPECT_EQ(sounds(), Sounds{"se15"});
  tap("Inventory/Slot2");
  sounds();
  op("Item2use1no04");
  EXPECT_EQ(view(), 1);
  EXPECT_EQ(sounds(), Sounds{"se04"});
  EXPECT_FALSE(Obj::find("Inventory/Slot2/Item2").activeInHierarchy()) << "the slot is empty";

  // Item 1 is given only now, so that the second round below has something to select. The first
  // round runs with no selection, because using item 2 up ended its own.
  setFlags({1, 78});
  for (const char* selection : {"nothing", "item 1"}) {
    SCOPED_TRACE(selection);
    if (std::string(selection) == "item 1") tap("Inventory/Slot1");
    for (int press = 0; press < 2; ++press) {
      showView(1);
      // The snapshot follows the tap on slot 1, so the selection that the tap writes is already
      // part of it.
      const std::vector<bool> before = store();
      op("Item2use1no04");
      EXPECT_EQ(view(), 47);
      EXPECT_EQ(sounds(), Sounds{"se09"});
      EXPECT_EQ(store(), before);
    }
  }
}

}  // namespace
