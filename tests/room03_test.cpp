// Room 3's controller as the generated scene's buttons drive it.
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;

// Presses room 3's buttons by name and checks what comes out: the view on the room strip, the
// close-up page, the sounds and the 256-flag store that carries state between presses. Tables feed
// the shared row checks, while the hand-written tests chain presses whose flags open or close one
// another's branches. sounds() hands over what has played since it was last read, so a bare call
// drops sounds a later check should not see.
class Room03 : public RoomTest {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the base version, so it has to be called here, before the room is
    // entered.
    RoomTest::SetUp();
    // View 100 is where the strip rests. No expected move in this room leads to 100, so finding it
    // there after a press means the press left the strip alone.
    enterAt(3, 100, {10, 5});
  }
};

// The store as it was, with these flags set and these cleared.
std::vector<bool> with(std::vector<bool> flags, const std::vector<int>& set, const std::vector<int>& cleared = {}) {
  // The set list goes first, so a flag named in both lists ends up false. The vector is a copy, so
  // the caller's stays as it was. operator[] checks no bounds: flag numbers must be below the
  // vector's size.
  for (int f : set) flags[f] = true;
  for (int f : cleared) flags[f] = false;
  return flags;
}

TEST_F(Room03, MoveRulesShowTheirViewOrPageWithTheirSoundAndWriteNoFlag) {
  // Rows for one button differ in the flag that decides: Idou02no03 shows 7 in silence while 82 is
  // clear, and 9 with se23 once it is set. The tile reads 81 and not 80, so 80 alone still gives
  // 31. The chair reads 86, which item 9's pick-up also sets, so it shows 45 without item 8's held
  // flag.
  const MoveRow cases[] = {
      {"owl, medallion not in", {}, "Idou01no03", 0, {7, 2}, {}},
      {"owl, medallion in", {105}, "Idou01no03", 0, {7, 3}, {}},
      {"shelf, key there", {}, "Idou02no03", 7, {0, 0}, {}},
      {"shelf, key taken", {82}, "Idou02no03", 9, {0, 0}, {"se23"}},
      {"vase, glass there", {}, "Idou03no03", 10, {0, 0}, {}},
      {"vase, glass taken", {83}, "Idou03no03", 17, {0, 0}, {"se23"}},
      {"bookcase, bar there", {}, "Idou04no03", 21, {0, 0}, {}},
      {"bookcase, bar taken", {79}, "Idou04no03", 23, {0, 0}, {}},
      {"tile, not pried", {}, "Idou05no03", 31, {0, 0}, {}},
      {"tile, second piece got", {81}, "Idou05no03", 32, {0, 0}, {}},
      {"tile, first piece only", {80}, "Idou05no03", 31, {0, 0}, {}},
      {"tray, owl there", {}, "Idou06no03", 36, {0, 0}, {"se14"}},
      {"tray, owl taken", {85}, "Idou06no03", 37, {0, 0}, {"se14"}},
      {"cabinet, casket there", {}, "Idou07no03", 48, {0, 0}, {"se28"}},
      {"cabinet, casket taken", {84}, "Idou07no03", 49, {0, 0}, {"se28"}},
      {"chair, lamp there", {}, "Idou08no03", 43, {0, 0}, {}},
      {"chair, lamp taken", {86}, "Idou08no03", 45, {0, 0}, {}},
      {"chair after item 9's pick-up alone", {9, 86}, "Idou08no03", 45, {0, 0}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

TEST_F(Room03, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Item 3's two pieces use 80 and 81, so items 4 to 8 have their got flag at the item number plus
  // 78: item 4 has 82 and item 8 has 86. Item 10's 94 lies outside that run.
  const PickUpRow cases[] = {
      {"Item1get1no03", {1, 78}, 1, 38},
      {"Item2get1no03", {2, 79}, 2, 23},
      {"Item4get1no03", {4, 82}, 4, 9},
      {"Item5get1no03", {5, 83}, 5, 17},
      {"Item6get1no03", {6, 84}, 6, 49},
      {"Item7get1no03", {7, 85}, 7, 37},
      {"Item8get1no03", {8, 86}, 8, 45},
      // Item 9 has no got flag of its own: it sets item 8's.
      {"Item9get1no02", {9, 86}, 9, 21},
      {"Item10get1no48", {10, 94}, 10, 85},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// Item 3 is found in two pieces, in either order: the first sets the held flag and shows
// page 3_1, the second only its own got flag and shows the joined medallion, page 3_2.
TEST_F(Room03, ItemThreesPiecesInEitherOrder) {
  struct Piece { const char* op; int got; int view; };
  // A view of 0 means the strip stays put. The tile's piece comes from using item 2 and not from a
  // pick-up, so the bar must be held and selected whichever order is run.
  const Piece casket{"Item3get1no03", 80, 0}, tile{"Item2use1no03", 81, 32};
  for (auto [first, second] : {std::pair{casket, tile}, std::pair{tile, casket}}) {
    SCOPED_TRACE(first.op);
    start({2, 79, 12});  // the bar in hand, selected
    op(first.op);
    // Comparing the whole store also catches stray writes: beyond the three starting flags, just
    // this piece's got flag and held flag 3 may be set.
    EXPECT_EQ(store(), with(std::vector<bool>(256), {2, 79, 12, first.got, 3}));
    EXPECT_EQ(closeUpX(), pageX(3, 1));
    EXPECT_EQ(view(), first.view ? first.view : 100);

    setFlag(3, false);  // so that a second write of the held flag shows
    // With the tile first the strip stands at 32. Back at 100, it can show that the casket's piece
    // does not move it.
    showView(100);
    op(second.op);
    EXPECT_FALSE(flag(3)) << "the second piece leaves the held flag alone";
    EXPECT_TRUE(flag(80));
    EXPECT_TRUE(flag(81));
    EXPECT_EQ(closeUpX(), pageX(3, 2));
    EXPECT_EQ(view(), second.view ? second.view : 100);
    // Nothing has read the sounds since the start of this pass, so both finds appear, one se01
    // each.
    EXPECT_EQ(sounds(), (Sounds{"se01", "se01"}));
  }
}

TEST_F(Room03, PryingTheTileAgainYieldsTheSameAndTheBarStays) {
  // The casket's piece is already found (80 and 3), so the first pry adds 81 and completes the
  // medallion.
  start({2, 79, 12, 80, 3});
  op("Item2use1no03");
  const std::vector<bool> once = store();
  showView(100);
  // Another page on the close-up, like the strip's return to 100, makes the checks below depend on
  // the second pry and not on what the first left behind.
  op("ITEM1_1");
  sounds();
  op("Item2use1no03");
  EXPECT_EQ(store(), once);
  EXPECT_EQ(sounds(), Sounds{"se01"});
  EXPECT_EQ(closeUpX(), pageX(3, 2));
  EXPECT_EQ(view(), 32);
  EXPECT_TRUE(flag(12)) << "the bar stays selected";
  EXPECT_FALSE(flag(22));
  EXPECT_TRUE(frameShown(2));
}

TEST_F(Room03, EachUseDoesItsRowWhenAllItsRequirementsHold) {
  // The second flag list names flags that change either way: the medallion's {13, 23, 105} clears
  // 13, which was set at the start, and sets 23 and 105. The bar appears twice because its result
  // depends on 80: page 3_1 without the casket's piece, 3_2 with it.
  const UseRow cases[] = {
      {"Item1use1no03", {1, 78, 11}, 42, {0, 0}, {"se04"}, {}, 0, "the key at the door"},
      {"Item2use1no03", {2, 79, 12}, 32, {3, 1}, {"se01"}, {3, 81}, 0, "the bar yields the first piece"},
      {"Item2use1no03", {2, 79, 12, 3, 80}, 32, {3, 2}, {"se01"}, {81}, 0, "the bar yields the second piece"},
      {"Item3use1no03", {3, 80, 81, 13}, 0, {7, 3}, {"se01"}, {13, 23, 105}, 3, "the medallion into the owl"},
      {"Item4use1no03", {4, 82, 14}, 0, {6, 2}, {"se18"}, {104}, 0, "the tiny key on the casket"},
      {"Item5use1no03", {5, 83, 15}, 44, {0, 0}, {"se27"}, {}, 0, "the glass on the plaque"},
      {"Item6use1no02", {6, 82, 16}, 0, {9, 2}, {"se10"}, {104}, 0,
       "item 6 on item 9's close-up, by item 4's got flag"},
      {"Item7use1no03", {7, 85, 105, 17}, 5, {0, 0}, {"se06"}, {106}, 0, "the owl in the socket"},
      {"Item8use1no03", {8, 86, 18}, 22, {0, 0}, {"se18"}, {}, 0, "the lamp in the alcove"},
      {"Item10use1no48", {10, 94, 20}, 0, {0, 0}, {"se15"}, {20, 30, 133}, 10, "item 10, with the no-fit sound"},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// A failed requirement writes nothing, moves nothing and is silent, but for the key's no-fit.
TEST_F(Room03, AUseMissingAnyRequirementDoesNothing) {
  // Most rows leave out one requirement, so a refusal can be put down to it. The owl needs 105,
  // which the medallion's use writes. Item 10 is the reverse case: its flags are all there, and it
  // is 133 being set already that refuses it.
  const RefusedRow cases[] = {
      {"the key not selected", "Item1use1no03", {1, 78}, {"se15"}},
      {"another item selected at the door", "Item1use1no03", {1, 78, 2, 79, 12}, {"se15"}},
      {"the key selected but never taken", "Item1use1no03", {11}, {"se15"}},
      {"the bar not selected", "Item2use1no03", {2, 79}, {}},
      {"the bar selected but never taken", "Item2use1no03", {12}, {}},
      {"the medallion's first piece only", "Item3use1no03", {3, 80, 13}, {}},
      {"the medallion's second piece only", "Item3use1no03", {3, 81, 13}, {}},
      {"the tiny key not selected", "Item4use1no03", {4, 82}, {}},
      {"the tiny key selected but never taken", "Item4use1no03", {14}, {}},
      {"the glass not selected", "Item5use1no03", {5, 83}, {}},
      {"the glass selected but never taken", "Item5use1no03", {15}, {}},
      {"item 6 selected, item 4 never taken", "Item6use1no02", {6, 84, 16}, {}},
      {"the owl before its medallion", "Item7use1no03", {7, 85, 17}, {}},
      {"the medallion in, the owl not selected", "Item7use1no03", {7, 85, 105}, {}},
      {"the medallion in, the owl selected but never taken", "Item7use1no03", {17, 105}, {}},
      {"the lamp not selected", "Item8use1no03", {8, 86}, {}},
      {"the lamp selected but never taken", "Item8use1no03", {18}, {}},
      {"item 10 already used", "Item10use1no48", {10, 94, 20, 133}, {}},
      {"item 10 selected but never taken", "Item10use1no48", {20}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

TEST_F(Room03, ItemTenWorksOnce) {
  op("Item10get1no48");
  tap("Inventory/Slot10");
  op("Item10use1no48");
  EXPECT_TRUE(flag(133));
  EXPECT_TRUE(flag(30));
  // The first use ended the selection. Without putting 20 back, the second would be refused for
  // that reason and say nothing about 133.
  setFlag(20);
  op("Item10use1no48");
  EXPECT_TRUE(flag(20)) << "the second use finds 133 set";
  EXPECT_EQ(sounds(), (Sounds{"se01", "se08", "se15"}));
}

// The three-dial box opens only while the owl stands in the socket and the key is still in it.
TEST_F(Room03, TheKeysBoxFollowsTheOwlAndTheKey) {
  const std::string lock = "Rooms/PanelRooms/View40/No03box2Answer/";
  auto answer = [&] {
    showView(40);
    // An open close-up shades the view: the player closes it first.
    Obj::find("Items/PanelItems").setLocalPosition(core::kClosedCloseUp);
    tap(lock + "Answer");
    return view();
  };
  showView(40);
  // The dials are set once and not touched again, so the three answers below can differ only
  // through the flags.
  for (auto [dial, presses] : {std::pair{1, 3}, std::pair{2, 5}, std::pair{3, 8}})
    for (int i = 0; i < presses; ++i) tap(lock + "Dial" + std::to_string(dial));
  sounds();
  EXPECT_EQ(answer(), 40) << "before the owl is placed";
  EXPECT_EQ(sounds(), Sounds{"se05"});

  // Sets what the owl's use requires directly, 105 included, instead of playing through the
  // medallion.
  for (int f : {7, 85, 105, 17}) setFlag(f);
  op("Item7use1no03");
  EXPECT_EQ(view(), 5);
  EXPECT_EQ(answer(), 39);
  op("Item1get1no03");
  EXPECT_EQ(view(), 38);
  EXPECT_EQ(answer(), 40) << "the key is taken";
  // In order: the owl placed, the box opening, the key picked up, and the box refusing again.
  EXPECT_EQ(sounds(), (Sounds{"se06", "se04", "se01", "se05"}));
}

}  // namespace
