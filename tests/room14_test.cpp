// Room 14's controller and close-up chooser as the generated scene's buttons drive them.
#include "platform/audio_source.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
using Flags = std::vector<int>;
// Several tests expect the view to stay put, so this number must differ from the views that the
// rules show. If a rule ever shows 36, a move to it would look like no move at all.
constexpr int kAway = 36;  // a view no rule of the cases shows

// The tables share one flag layout. Item n has held flag n and selected flag 10 + n, and a use
// that consumes it also writes 20 + n. Got flags start at 78: items 1 and 2 have 78 and 79, item 3
// has one for each piece, 80 and 81, so from item 4 on the number is 78 + n, for example 82 for
// item 4 and 88 for item 10. Flags from 107 up hold the state of the room, such as 108 for the
// loaded torch.
class Room14 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(14, kAway, {1, 2});
  }
  // Asks the audio source itself, because the water leaves no entry in sounds() and a check of
  // that list could not tell whether it runs.
  bool waterPlaying() { return Obj::find("Controller/mizu1").audio().isPlaying(); }
};

// ---- move rules

TEST_F(Room14, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // A row gives the flags set beforehand, the op, the view, the close-up as item and page, the
  // sounds and, where present, the flags written. View 0 means the view stays, and {0, 0} means no
  // page opens. Combinations matter: Idou17no14 shows 48 with neither flag, 49 with 112 and 50
  // with 112 and 113, while 113 alone matches no rule and gives neither view nor sound. Idou14no14
  // writes 112 and adds se90 just when it finds 112 unset.
  const MoveRow cases[] = {
      {"switch box A off", {}, "Idou02no14", 2, {0, 0}, {}},
      {"switch box A on", {109}, "Idou02no14", 3, {0, 0}, {}},
      {"torch not taken", {}, "Idou03no14", 5, {0, 0}, {"se44"}},
      {"torch taken", {86}, "Idou03no14", 6, {0, 0}, {"se44"}},
      {"plug not fished out", {}, "Idou04no14", 9, {0, 0}, {}},
      {"plug fished out", {87}, "Idou04no14", 10, {0, 0}, {}},
      {"gear not fitted", {}, "Idou05no14", 12, {0, 0}, {}},
      {"gear fitted", {110}, "Idou05no14", 13, {0, 0}, {}},
      {"hatch before the gear: only its sound", {}, "Idou06no14", 0, {0, 0}, {"se12"}},
      {"hatch after the gear", {110}, "Idou06no14", 14, {0, 0}, {"se12"}},
      {"magnet not taken", {}, "Idou07no14", 17, {0, 0}, {"se30"}},
      {"magnet taken", {79}, "Idou07no14", 18, {0, 0}, {"se30"}},
      {"drawer shut", {}, "Idou08no14", 19, {0, 0}, {}},
      {"drawer opened", {85}, "Idou08no14", 20, {0, 0}, {}},
      {"brass box: gear not taken, silent", {}, "Idou09no14", 29, {0, 0}, {}},
      {"brass box: gear taken", {82}, "Idou09no14", 31, {0, 0}, {"se86"}},
      {"steel box: wheel not taken, silent", {}, "Idou10no14", 32, {0, 0}, {}},
      {"steel box: wheel taken", {88}, "Idou10no14", 34, {0, 0}, {"se86"}},
      {"flowerpot's battery there", {}, "Idou11no14", 39, {0, 0}, {}},
      {"flowerpot's battery taken", {80}, "Idou11no14", 40, {0, 0}, {}},
      {"clock's battery there", {}, "Idou12no14", 43, {0, 0}, {"se57"}},
      {"clock's battery taken", {81}, "Idou12no14", 44, {0, 0}, {"se57"}},
      {"wooden chest locked, silent", {}, "Idou13no14", 41, {0, 0}, {}},
      {"wooden chest opened", {122}, "Idou13no14", 42, {0, 0}, {"se16"}},
      {"the first press", {}, "Idou14no14", 0, {0, 0}, {"se07", "se90"}, {112}},
      {"a later press", {112}, "Idou14no14", 0, {0, 0}, {"se07"}},
      {"iron chest: file not taken, silent", {}, "Idou15no14", 45, {0, 0}, {}},
      {"iron chest: file taken", {84}, "Idou15no14", 47, {0, 0}, {"se86"}},
      {"door key there", {}, "Idou16no14", 52, {0, 0}, {"se14"}},
      {"door key taken", {78}, "Idou16no14", 53, {0, 0}, {"se14"}},
      {"niche shut", {}, "Idou17no14", 48, {0, 0}, {}},
      {"niche open", {112}, "Idou17no14", 49, {0, 0}, {}},
      {"niche open, key turned", {112, 113}, "Idou17no14", 50, {0, 0}, {}},
      {"unlisted: key turned, niche shut", {113}, "Idou17no14", 0, {0, 0}, {}},
      {"switch box B off", {}, "Idou18no14", 22, {0, 0}, {}},
      {"switch box B on", {111}, "Idou18no14", 23, {0, 0}, {}},
      {"drain open", {}, "Idou19no14", 58, {0, 0}, {}},
      {"drain plugged", {119}, "Idou19no14", 59, {0, 0}, {}},
      {"fountain dry", {}, "Idou20no14", 57, {0, 0}, {}},
      {"basin filled", {120}, "Idou20no14", 62, {0, 0}, {}},
      {"wheel turning", {120, 121}, "Idou20no14", 63, {0, 0}, {}},
      {"unlisted: wheel used, basin never filled", {121}, "Idou20no14", 0, {0, 0}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// The torch's battery cover shows whether the batteries are in.
TEST_F(Room14, TheTorchsCoverOpensOnItsEmptyOrLoadedPage) {
  // Flag 108 alone picks the page, and the view stays in both rows. Page 3 is also the one
  // Item3use1no14 opens as it sets 108, so the two must agree.
  const MoveRow cases[] = {
      {"empty", {}, "Idou01no14", 0, {8, 2}, {}},
      {"loaded", {108}, "Idou01no14", 0, {8, 3}, {}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- pick-ups

TEST_F(Room14, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // A row gives the op, the flags it sets, the item whose first page opens and the view. Where a
  // view is given, it is the one the matching move rule shows once the got flag is set:
  // Item1get1no14 sets 78 and shows 53, as Idou16no14 does with 78. Changing one side means
  // changing the other.
  const PickUpRow cases[] = {
      {"Item1get1no14", {1, 78}, 1, 53},
      {"Item2get1no14", {2, 79}, 2, 18},
      {"Item4get1no14", {4, 82}, 4, 31},
      {"Item6get1no14", {6, 84}, 6, 47},
      {"Item8get1no14", {8, 86}, 8, 6},
      {"Item10get1no14", {10, 88}, 10, 34},
      // The second giver of item 7 marks item 8 taken, not item 7.
      {"Item7get1no33", {7, 86}, 7, 0},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// Two pick-ups act once: item 5's by its own flag, the second giver of item 9 by item 10's.
TEST_F(Room14, TheGuardedPickUpsActOnceThenStaySilent) {
  const PickUpOnceRow rows[] = {{"Item5get1no14", {5, 83}, 5}, {"Item9get1no33", {9, 88}, 9}};
  for (const PickUpOnceRow& r : rows) checkPickUpOnce(r);
  // Neither item is held here, so the refusal can come only from got flag 88.
  start({88});
  op("Item9get1no33");
  EXPECT_TRUE(written().empty()) << "item 10 taken first leaves the second giver of item 9 without effect";
  EXPECT_TRUE(sounds().empty());
}

// Either piece may come first: it alone sets the held flag, and the page counts the pieces.
TEST_F(Room14, ItemThreesPiecesCountInEitherOrder) {
  // Each piece has its own got flag and its own view, while held flag 3 and the close-up pages are
  // shared.
  struct Piece { const char* op; int got, view; };
  const Piece flowerpot{"Item3get1no14", 80, 40}, clock{"Item3get2no14", 81, 44};
  for (auto [a, b] : {std::pair{flowerpot, clock}, std::pair{clock, flowerpot}}) {
    SCOPED_TRACE(std::string(a.op) + " first");
    start({});
    op(a.op);
    EXPECT_EQ(written(), (Flags{3, a.got}));
    EXPECT_EQ(closeUpX(), pageX(3, 1));
    EXPECT_EQ(view(), a.view);
    setFlag(3, false);  // shows whether the second piece writes the held flag again
    op(b.op);
    // Flags are compared with those at the start, so the list covers both presses. Flag 3 was put
    // back to its starting value and would reappear here if the second piece wrote it.
    EXPECT_EQ(written(), (Flags{80, 81}));
    EXPECT_EQ(closeUpX(), pageX(3, 2));
    EXPECT_EQ(view(), b.view);
    // Going back to kAway before each press makes the view check prove a fresh move, since the
    // last press already left one of these views showing.
    for (const Piece& again : {a, b}) {
      showView(kAway);
      op(again.op);
      EXPECT_EQ(closeUpX(), pageX(3, 2)) << again.op << " again with both got: still the second page";
      EXPECT_EQ(view(), again.view);
    }
    EXPECT_FALSE(flag(3));
    // One entry for each press: the two first pick-ups and the two repeats. The list was not read
    // in between, so nothing has been dropped from it.
    EXPECT_EQ(sounds(), (Sounds{"se01", "se01", "se01", "se01"}));
  }
}

// ---- uses

TEST_F(Room14, EachUseDoesItsRowOnSuccess) {
  // The last number names the item that is used up, or 0 if it stays in hand. Flags in the written
  // list may have been set or cleared: for Item3use1no14, selected flag 13 goes off while 23 and
  // 108 go on. Some uses prepare others. Item 6 writes 107, which Item5use2no14 needs, and item 3
  // writes 108, which Item8use1no14 needs.
  const UseRow cases[] = {
      {"Item1use1no14", {1, 78, 11}, 55, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no14", {2, 79, 12}, 10, {9, 1}, {"se01"}, {9, 87}, 0},
      {"Item3use1no14", {3, 80, 81, 13}, 0, {8, 3}, {"se01"}, {13, 23, 108}, 3},
      {"Item4use1no14", {4, 82, 14}, 13, {0, 0}, {"se17"}, {14, 24, 110}, 4},
      {"Item5use1no14", {5, 83, 15}, 20, {7, 1}, {"se01"}, {7, 85}, 0},
      {"Item5use2no14", {5, 83, 107, 15}, 50, {0, 0}, {"se01"}, {15, 25, 113}, 5},
      {"Item6use1no14", {6, 84, 16}, 0, {5, 2}, {"se01"}, {107}, 0},
      {"Item7use1no14", {7, 85, 17}, 3, {0, 0}, {"se43"}, {109}, 0},
      {"Item7use2no14", {7, 85, 17}, 23, {0, 0}, {"se43"}, {111}, 0},
      {"Item8use1no14", {8, 86, 108, 18}, 25, {0, 0}, {"se06"}, {}, 0},
      {"Item9use1no14", {9, 87, 19}, 59, {0, 0}, {"se89"}, {19, 29, 119}, 9},
      {"Item10use1no14", {10, 88, 20}, 63, {0, 0}, {"se01"}, {121}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// A refused use writes nothing and moves nothing; the door's keyhole and the niche's keyhole
// answer with their own sounds.
TEST_F(Room14, AUseMissingARequirementDoesOnlyItsRowsRefusal) {
  // Most rows drop one requirement from a use that would succeed. A held flag is not enough: {1,
  // 11} has item 1 held and selected but lacks got flag 78, so it is refused. Item 3 needs both 80
  // and 81, and Item5use2no14 needs 83, 107 and 15, each left out in turn.
  const RefusedRow cases[] = {
      {"nothing selected", "Item1use1no14", {1, 78}, {"se15"}},
      {"another item selected", "Item1use1no14", {1, 78, 2, 79, 12}, {"se15"}},
      {"selected, not got", "Item1use1no14", {1, 11}, {"se15"}},
      {"not selected", "Item2use1no14", {2, 79}, {}},
      {"selected, not got", "Item2use1no14", {2, 12}, {}},
      {"first piece only", "Item3use1no14", {3, 80, 13}, {}},
      {"second piece only", "Item3use1no14", {3, 81, 13}, {}},
      {"not selected", "Item4use1no14", {4, 82}, {}},
      {"selected, not got", "Item4use1no14", {4, 14}, {}},
      {"selected, not got", "Item5use1no14", {5, 15}, {}},
      {"before the file", "Item5use2no14", {5, 83, 15}, {"se88"}},
      {"filed, not selected", "Item5use2no14", {5, 83, 107}, {"se88"}},
      {"selected, not got", "Item5use2no14", {5, 107, 15}, {"se88"}},
      {"not selected", "Item6use1no14", {6, 84}, {}},
      {"selected, not got", "Item6use1no14", {6, 16}, {}},
      {"not selected", "Item7use1no14", {7, 85}, {}},
      {"from the second giver", "Item7use1no14", {7, 86, 17}, {}},
      {"from the second giver", "Item7use2no14", {7, 86, 17}, {}},
      {"batteries not in", "Item8use1no14", {8, 86, 18}, {}},
      {"loaded, not selected", "Item8use1no14", {8, 86, 108}, {}},
      {"selected, not got", "Item8use1no14", {8, 108, 18}, {}},
      {"not selected", "Item9use1no14", {9, 87}, {}},
      {"from the second giver", "Item9use1no14", {9, 88, 19}, {}},
      {"not selected", "Item10use1no14", {10, 88}, {}},
      {"selected, not got", "Item10use1no14", {10, 20}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Item 7 from its second giver counts as item 8 taken: the cabinet shows the torch gone and the
// torch's use finds its got flag, while item 7's own uses still wait for theirs.
TEST_F(Room14, TheSecondGiverOfItemSevenCountsAsTheTorchTaken) {
  start({});
  op("Item7get1no33");
  op("Idou03no14");
  EXPECT_EQ(view(), 6);
  setFlag(8);
  setFlag(108);
  setFlag(18);
  op("Item8use1no14");
  EXPECT_EQ(view(), 25);
  // The selection moves from item 8 to item 7 by hand, so that the missing got flag 85 is what
  // stops the two uses below.
  setFlag(18, false);
  setFlag(17);
  // View 25 is still showing from the torch, so the view must be reset before the check that
  // nothing moved.
  showView(kAway);
  op("Item7use1no14");
  op("Item7use2no14");
  EXPECT_EQ(view(), kAway);
  EXPECT_FALSE(flag(109) || flag(111));
  EXPECT_EQ(sounds(), (Sounds{"se01", "se44", "se06"}));
}

// Item 9 from its second giver counts as item 10 taken: the steel box shows the wheel gone,
// the giver is spent, and the wheel's own pick-up still acts.
TEST_F(Room14, TheSecondGiverOfItemNineCountsAsTheWheelTaken) {
  start({});
  op("Item9get1no33");
  op("Idou10no14");
  EXPECT_EQ(view(), 34);
  EXPECT_EQ(sounds(), (Sounds{"se01", "se86"}));
  // Reading sounds() above emptied the list, so an empty list now belongs to this press alone.
  op("Item9get1no33");
  EXPECT_TRUE(sounds().empty());
  // Flag 88 is already set, yet this pick-up still acts, unlike the second giver, which that same
  // flag blocks.
  op("Item10get1no14");
  EXPECT_TRUE(flag(10));
  EXPECT_EQ(closeUpX(), pageX(10, 1));
  EXPECT_EQ(sounds(), Sounds{"se01"});
}

// ---- the water sound

TEST_F(Room14, ThePumpSwitchStartsAndStopsTheWaterSoundAndStoresNothing) {
  start({});
  EXPECT_FALSE(waterPlaying()) << "nothing plays it when the room starts";
  op("MizuON");
  EXPECT_TRUE(waterPlaying());
  // A second press must leave the sound running, which a toggle would not do.
  op("MizuON");
  EXPECT_TRUE(waterPlaying());
  op("MizuOFF");
  EXPECT_FALSE(waterPlaying());
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(view(), kAway);
}

// ---- the close-up chooser

TEST_F(Room14, TheChooserOpensThePageItsFlagsDescribe) {
  // The last two numbers are the item and its page, with 0 for no page. Selection and got flag are
  // both needed: item 7 with 86 in place of 85 opens nothing. Item 3 counts pieces, so 80 or 81
  // alone gives page 1 and both give page 2, while held flag 3 without a piece gives none. Item 5
  // moves to page 2 once 107 is set.
  const ChooserRow cases[] = {
      {"item 1", {78, 11}, 1, 1},
      {"item 2", {79, 12}, 2, 1},
      {"item 4", {82, 14}, 4, 1},
      {"item 6", {84, 16}, 6, 1},
      {"item 7", {85, 17}, 7, 1},
      {"item 8", {86, 18}, 8, 1},
      {"item 8, loaded: still its first page", {86, 108, 18}, 8, 1},
      {"item 9", {87, 19}, 9, 1},
      {"item 10", {88, 20}, 10, 1},
      {"item 2 not selected", {79, 11, 78}, 2, 0},
      {"item 7 from its second giver", {7, 86, 17}, 7, 0},
      {"item 9 from its second giver", {9, 88, 19}, 9, 0},
      {"item 3, first piece", {80, 13}, 3, 1},
      {"item 3, second piece", {81, 13}, 3, 1},
      {"item 3, both pieces", {80, 81, 13}, 3, 2},
      {"item 3, no piece", {3, 13}, 3, 0},
      {"item 5, plain", {83, 15}, 5, 1},
      {"item 5, filed", {83, 107, 15}, 5, 2},
      {"item 5 not got", {5, 107, 15}, 5, 0},
  };
  for (const ChooserRow& r : cases) checkChooser(r);
}

}  // namespace
