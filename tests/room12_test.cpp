// Room 12's controller and close-up chooser as the generated scene's buttons drive them.
#include "core/sound.h"
#include "engine/settings_store.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
// No row below expects view 40, so after an operation it can only mean that no view was shown. A
// row says the same with 0 in its view column.
constexpr int kAway = 40;  // a view no rule of the cases shows

// Room 12's flags, as the cases read them.
constexpr int kItem1Got = 78, kItem2Got = 79, kItem3Got = 80, kItem4Got = 81, kItem5Got = 82, kItem6Got = 83,
              kItem7Got = 84, kItem8Got = 85, kItem9Got = 86, kItem10Got = 87;
// The flags rise with the setting but the views fall: 90 goes with view 58, 91 with 57 and 92 with
// 56. The take-backs run backwards too: Item8get4no12 clears 90, get3 clears 91 and get2 clears
// 92.
constexpr int kPlaced1 = 90, kPlaced2 = 91, kPlaced3 = 92;  // item 8 placed, by setting
constexpr int kItem3Applied = 104, kItem10Applied = 105;
// One of these is set at a time in normal play. The pick-up sets 107, and each turning step clears
// its own flag and sets the next, with 109 leading back to 107.
constexpr int kSetting1 = 107, kSetting2 = 108, kSetting3 = 109;
// Item 2 has two flags because it works at two spots and is kept after each: 114 for the boards,
// 122 for the crate. Item 9's flag 118 belongs to the slot; the bulb fitted into it is item 4's
// flag 111.
constexpr int kItem4Applied = 111, kBox1Solved = 112, kItem2Applied = 114, kItem7Applied = 116,
              kItem9Applied2 = 118, kItem1Applied = 119, kAmime1Done = 120, kItem2Applied2 = 122,
              kItem5Applied = 123, kBox2Solved = 124, kItem6Applied = 125;
// This number belongs to the global flags and must be read through core::globalFlag. Among the
// room's own flags 21 means that item 1 is used up, so flag(21) would answer another question.
constexpr int kRoom12Cleared = 21;

// Adds to the shared fixture what only this room needs: selecting an item without tapping the bar,
// seeing whether the controller still exists, and reading item 8's setting. In the room's own
// numbering, item n is held at flag n, selected at 10 + n, used up at 20 + n and got at 77 + n.
class Room12 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // Page {1, 2} plays the part for the close-up that kAway plays for the view: no row expects
    // item 1's second page, so finding it there means that no page was shown.
    enterAt(12, kAway, {1, 2});
  }
  // Selects an item as the bar does, its frame with it.
  void select(int item) {
    // Goes through every item, not just the chosen one, so that the former selection loses both
    // its flag and its frame. It does not set the held or got flag; a test must have done that
    // first, or the item's use will be refused.
    for (int n = 1; n <= core::kItems; ++n) {
      setFlag(core::selectedFlag(n), n == item);
      Obj::find(frame(n)).setActive(n == item);
    }
  }
  // Looks the component up afresh on each call, because a successful escape removes it and a kept
  // pointer would then be stale.
  bool controllerLive() { return Obj::find("Controller").component("MovesNo12") != nullptr; }
  // Returns a list and not a single number, so that no setting at all, or two at once, fails a
  // comparison instead of passing as one of them. The order is first to third, whichever was set
  // last.
  std::vector<int> settings() {
    std::vector<int> out;
    for (int f : {kSetting1, kSetting2, kSetting3})
      if (flag(f)) out.push_back(f);
    return out;
  }
};

// ---- move rules

TEST_F(Room12, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // The columns are the case's name, the flags set beforehand, the operation, the view, the
  // close-up as {item, page}, and the sounds; zeros stand for nothing shown. An "unlisted" row
  // holds a combination that no rule answers, and there even the sound stays away: Idou07no12 with
  // only kItem9Got gives no se14. The locked hatch differs, as it sounds se76 without a view.
  const MoveRow cases[] = {
      {"safe shut", {}, "Idou05no12", 2, {0, 0}, {}},
      {"safe opened", {kBox1Solved}, "Idou05no12", 5, {0, 0}, {}},
      {"handle not taken", {}, "Idou06no12", 8, {0, 0}, {}},
      {"handle taken", {kItem10Got}, "Idou06no12", 9, {0, 0}, {}},
      {"boards untouched: silent", {}, "Idou07no12", 12, {0, 0}, {}},
      {"boards prised up", {kItem2Applied}, "Idou07no12", 13, {0, 0}, {"se14"}},
      {"torch taken", {kItem2Applied, kItem9Got}, "Idou07no12", 14, {0, 0}, {"se14"}},
      {"unlisted: torch taken, boards untouched", {kItem9Got}, "Idou07no12", 0, {0, 0}, {}},
      {"crate shut", {}, "Idou08no12", 23, {0, 0}, {}},
      {"crate prised open", {kItem2Applied2}, "Idou08no12", 25, {0, 0}, {}},
      {"cup taken", {kItem2Applied2, kItem3Got}, "Idou08no12", 26, {0, 0}, {}},
      {"unlisted: cup taken, crate shut", {kItem3Got}, "Idou08no12", 0, {0, 0}, {}},
      {"bulb in the lamp", {}, "Idou09no12", 29, {0, 0}, {"se33"}},
      {"bulb taken", {kItem4Got}, "Idou09no12", 30, {0, 0}, {"se33"}},
      {"machine untouched", {}, "Idou10no12", 31, {0, 0}, {}},
      {"coin in", {kItem6Applied}, "Idou10no12", 32, {0, 0}, {}},
      {"crank turned", {kItem6Applied, kItem5Applied}, "Idou10no12", 33, {0, 0}, {}},
      {"crank turned, coin aside", {kItem5Applied}, "Idou10no12", 33, {0, 0}, {}},
      {"cup filled", {kItem6Applied, kItem5Applied, kItem3Applied}, "Idou10no12", 31, {0, 0}, {}},
      {"item 1 taken", {kItem6Applied, kItem5Applied, kItem1Got}, "Idou10no12", 31, {0, 0}, {}},
      {"slot while the cup stands over it", {}, "Idou11no12", 0, {0, 0}, {}},
      {"slot, torch not in", {kItem3Got}, "Idou11no12", 38, {0, 0}, {}},
      {"slot, torch in", {kItem3Got, kItem9Applied2}, "Idou11no12", 39, {0, 0}, {}},
      {"unlisted: torch in, cup not taken", {kItem9Applied2}, "Idou11no12", 0, {0, 0}, {}},
      {"tank full", {}, "Idou12no12", 43, {0, 0}, {}},
      {"tank drained", {kAmime1Done}, "Idou12no12", 44, {0, 0}, {}},
      {"key taken", {kAmime1Done, kItem8Got}, "Idou12no12", 45, {0, 0}, {}},
      {"unlisted: key taken, tank full", {kItem8Got}, "Idou12no12", 0, {0, 0}, {}},
      {"crank in the drawer: silent", {}, "Idou13no12", 47, {0, 0}, {}},
      {"crank taken", {kItem5Got}, "Idou13no12", 49, {0, 0}, {"se11"}},
      {"box on the shelf", {}, "Idou14no12", 51, {0, 0}, {}},
      {"box taken", {kItem7Got}, "Idou14no12", 52, {0, 0}, {}},
      {"hatch locked: it only rattles", {}, "Idou15no12", 0, {0, 0}, {"se76"}},
      {"hatch unlocked", {kBox2Solved}, "Idou15no12", 53, {0, 0}, {"se76"}},
      {"socket empty", {}, "Idou16no12", 55, {0, 0}, {"se77"}},
      {"key at OPEN", {kPlaced1}, "Idou16no12", 58, {0, 0}, {"se77"}},
      {"key at the second mark", {kPlaced2}, "Idou16no12", 57, {0, 0}, {"se77"}},
      {"key at the third mark", {kPlaced3}, "Idou16no12", 56, {0, 0}, {"se77"}},
      {"unlisted: two settings placed", {kPlaced1, kPlaced3}, "Idou16no12", 0, {0, 0}, {}},
      {"unlisted: all three placed", {kPlaced1, kPlaced2, kPlaced3}, "Idou16no12", 0, {0, 0}, {}},
      {"scale empty", {}, "Idou17no12", 15, {0, 0}, {}},
      {"box on the pan", {kItem7Applied}, "Idou17no12", 16, {0, 0}, {}},
      {"crowbar taken", {kItem7Applied, kItem2Got}, "Idou17no12", 17, {0, 0}, {}},
      {"crowbar taken, box lifted off", {kItem2Got}, "Idou17no12", 15, {0, 0}, {}},
  };
  // Idou10no12 shows what its rows pin down. The crank's flag alone is enough for view 33, whether
  // or not the coin is in, but once item 3 is applied or item 1 is got the view returns to 31,
  // even with both coin and crank flags set.
  for (const MoveRow& r : cases) checkMove(r);
}

// Item 7's close-up shows whether item 6 is still in it; item 8's three rules turn its setting.
TEST_F(Room12, CloseUpRulesShowTheirPageAndOnlyTheSettingStepsWriteFlags) {
  // The extra last column lists the flags whose value changes, cleared ones as well as set ones,
  // in ascending order. Turning from third to first therefore gives {107, 109}, although 107 is
  // the one being set.
  const MoveRow cases[] = {
      {"box with the coin", {}, "Idou01no12", 0, {7, 2}, {}, {}},
      {"box emptied", {kItem6Got}, "Idou01no12", 0, {7, 3}, {}, {}},
      {"first to second", {kSetting1}, "Idou02no12", 0, {8, 2}, {}, {kSetting1, kSetting2}},
      {"second to third", {kSetting2}, "Idou03no12", 0, {8, 3}, {}, {kSetting2, kSetting3}},
      {"third to first", {kSetting3}, "Idou04no12", 0, {8, 1}, {}, {kSetting1, kSetting3}},
      // The steps test nothing: pressed off their own page they leave two settings set.
      {"second step from the first", {kSetting1}, "Idou03no12", 0, {8, 3}, {}, {kSetting3}},
  };
  // In the last row only 107 is set when Idou03no12 runs. It clears 108, which was clear already,
  // and sets 109, so 109 is the only change and 107 stays set beside it.
  for (const MoveRow& r : cases) checkMove(r);
}

// From its pick-up, item 8 turns through its three settings back to the first, one flag at a
// time, and the chooser follows it.
TEST_F(Room12, ItemEightTurnsThroughItsSettingsAndTheChooserFollows) {
  // Starts with no flags so that the first setting can only come from the pick-up itself.
  start({});
  op("Item8get1no12");
  EXPECT_EQ(settings(), (std::vector<int>{kSetting1}));
  // The chooser opens a page only for the selected item, and the pick-up does not count on being
  // selected, so the selection is made here before openItem is used.
  select(8);
  // Reading the sounds also empties the list. This drops the pick-up's sound, so that the check at
  // the end of the test covers the turning and the opening alone.
  sounds();
  struct Step { const char* op; int setting, page; };
  // The steps must run in this order, since each one starts from the setting the step before it
  // left. Out of order they would leave two settings set.
  for (Step s : {Step{"Idou02no12", kSetting2, 2}, Step{"Idou03no12", kSetting3, 3},
                 Step{"Idou04no12", kSetting1, 1}}) {
    SCOPED_TRACE(s.op);
    op(s.op);
    EXPECT_EQ(settings(), (std::vector<int>{s.setting}));
    EXPECT_EQ(closeUpX(), pageX(8, s.page));
    // Moves the panel to another item's page first. The turning step has already put it on the
    // right page, so without this the check after openItem would pass even if the chooser did
    // nothing.
    Obj::find("Items/PanelItems").setLocalPosition({pageX(1, 2), 0, 0});
    openItem(8);
    EXPECT_EQ(closeUpX(), pageX(8, s.page));
  }
  EXPECT_TRUE(sounds().empty());
}

// ---- pick-ups and take-backs

TEST_F(Room12, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // The columns are the operation, the flags it sets, the item whose first page opens, and the
  // view. Items 1 and 6 have view 0 because they come out of close-ups, pages {3, 2} and {7, 2}.
  // The other views equal those the move rules show once the item is taken, such as 26 for item 3
  // in Idou08no12, so the two tables must change together.
  const PickUpRow cases[] = {
      {"Item1get1no12", {1, kItem1Got}, 1, 0},
      {"Item2get1no12", {2, kItem2Got}, 2, 17},
      {"Item3get1no12", {3, kItem3Got}, 3, 26},
      {"Item4get1no12", {4, kItem4Got}, 4, 30},
      {"Item5get1no12", {5, kItem5Got}, 5, 49},
      {"Item6get1no12", {6, kItem6Got}, 6, 0},
      {"Item7get1no12", {7, kItem7Got}, 7, 52},
      {"Item8get1no12", {8, kItem8Got, kSetting1}, 8, 45},
      {"Item9get1no12", {9, kItem9Got}, 9, 14},
      {"Item10get1no12", {10, kItem10Got}, 10, 9},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// A take-back clears the used and placed flags only: the item shows in the bar again, not
// selected, and item 8 keeps its setting, its page showing it.
TEST_F(Room12, ATakeBackReturnsTheItemAsItWasPlaced) {
  // The written list holds only what is cleared. For Item8get4no12 the start is {8, 85, 28, 90,
  // 107} and the change is {28, 90}: held, got and setting flags stay, which is why the page can
  // still follow the setting.
  struct Case { const char* op; std::vector<int> flagsSet; std::vector<int> written; int item, page, view; };
  const Case cases[] = {
      {"Item7get2no12", {7, kItem7Got, 27, kItem7Applied, kItem2Got}, {27, kItem7Applied}, 7, 1, 15},
      {"Item8get4no12", {8, kItem8Got, 28, kPlaced1, kSetting1}, {28, kPlaced1}, 8, 1, 55},
      {"Item8get3no12", {8, kItem8Got, 28, kPlaced2, kSetting2}, {28, kPlaced2}, 8, 2, 55},
      {"Item8get2no12", {8, kItem8Got, 28, kPlaced3, kSetting3}, {28, kPlaced3}, 8, 3, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    op(c.op);
    EXPECT_EQ(written(), c.written);
    EXPECT_EQ(sounds(), Sounds{"se01"});
    EXPECT_EQ(closeUpX(), pageX(c.item, c.page));
    EXPECT_EQ(view(), c.view);
    // The operation itself settles flags, sounds, page and view, but the icon in the bar is
    // checked only after a frame has run.
    host().frames(1);
    EXPECT_TRUE(Obj::find(icon(c.item)).activeInHierarchy()) << "back in the bar";
    EXPECT_FALSE(frameShown(c.item)) << "not selected";
  }
}

// ---- uses

TEST_F(Room12, EachUseDoesItsRowOnSuccess) {
  // The last number is the item that is used up, or 0 when it is kept. A used-up item n loses 10 +
  // n and gains 20 + n along with the spot's flag, while a kept one writes the spot's flag alone.
  // Item 5 also needs item 10 applied, and item 9 needs item 4 applied for its second use.
  const UseRow cases[] = {
      {"Item1use1no12", {1, kItem1Got, 11}, 0, {0, 0}, {"se04"}, {11, 21, kItem1Applied}, 1},
      {"Item2use1no12", {2, kItem2Got, 12}, 13, {0, 0}, {"se18"}, {kItem2Applied}, 0},
      {"Item2use2no12", {2, kItem2Got, 12}, 25, {0, 0}, {"se18"}, {kItem2Applied2}, 0},
      {"Item3use1no12", {3, kItem3Got, 13}, 31, {3, 2}, {"se01"}, {kItem3Applied}, 0},
      {"Item4use1no12", {4, kItem4Got, 14, 9, kItem9Got}, 0, {9, 2}, {"se01"}, {14, 24, kItem4Applied}, 4},
      {"Item5use1no12", {5, kItem5Got, kItem10Applied, 15}, 33, {0, 0}, {"se73"}, {kItem5Applied}, 0},
      {"Item6use1no12", {6, kItem6Got, 16}, 32, {0, 0}, {"se01"}, {16, 26, kItem6Applied}, 6},
      {"Item7use1no12", {7, kItem7Got, 17}, 16, {0, 0}, {"se04"}, {17, 27, kItem7Applied}, 7},
      {"Item8use1no12", {8, kItem8Got, kSetting1, 18}, 58, {0, 0}, {"se17"}, {18, 28, kPlaced1}, 8},
      {"Item9use2no12", {9, kItem9Got, kItem4Applied, 19}, 39, {0, 0}, {"se75"}, {19, 29, kItem9Applied2}, 9},
      {"Item10use1no12", {10, kItem10Got, 5, kItem5Got, 20}, 0, {5, 2}, {"se73"}, {kItem10Applied}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

TEST_F(Room12, AUseMissingARequirementDoesNothing) {
  // Got and held are separate conditions. A "selected, not got" row sets the held flag n and the
  // selected flag 10 + n but leaves 77 + n clear, and the use must still be refused. Item 6 is
  // also refused while its own applied flag is set, so the coin cannot go in twice.
  const RefusedRow cases[] = {
      {"not selected", "Item1use1no12", {1, kItem1Got}},
      {"selected, not got", "Item1use1no12", {1, 11}},
      {"another item selected", "Item2use1no12", {2, kItem2Got, 3, kItem3Got, 13}},
      {"selected, not got", "Item2use1no12", {2, 12}},
      {"selected, not got", "Item2use2no12", {2, 12}},
      {"not selected", "Item3use1no12", {3, kItem3Got}},
      {"selected, not got", "Item3use1no12", {3, 13}},
      {"not selected", "Item4use1no12", {4, kItem4Got}},
      {"selected, not got", "Item4use1no12", {4, 14}},
      {"handle not fitted", "Item5use1no12", {5, kItem5Got, 15}},
      {"handle fitted, not selected", "Item5use1no12", {5, kItem5Got, kItem10Applied}},
      {"selected, not got", "Item5use1no12", {5, kItem10Applied, 15}},
      {"coin already in", "Item6use1no12", {6, kItem6Got, kItem6Applied, 16}},
      {"selected, not got", "Item6use1no12", {6, 16}},
      {"not selected", "Item7use1no12", {7, kItem7Got}},
      {"selected, not got", "Item7use1no12", {7, 17}},
      {"no setting", "Item8use1no12", {8, kItem8Got, 18}},
      {"selected, not got", "Item8use1no12", {8, kSetting1, 18}},
      {"selected, not got, second setting", "Item8use1no12", {8, kSetting2, 18}},
      {"selected, not got, third setting", "Item8use1no12", {8, kSetting3, 18}},
      {"not selected", "Item9use1no12", {9, kItem9Got, 4, kItem4Got}},
      {"selected, not got", "Item9use1no12", {9, 19}},
      {"bulb not fitted", "Item9use2no12", {9, kItem9Got, 19}},
      {"selected, not got", "Item9use2no12", {9, kItem4Applied, 19}},
      {"not selected", "Item10use1no12", {10, kItem10Got}},
      {"selected, not got", "Item10use1no12", {10, 20}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Once item 1 has turned in its spot, the spot is a way on whatever is selected.
TEST_F(Room12, ItemOnesSpotAfterItsUseMovesOnWithoutTheItem) {
  // The same operation serves for using item 1 and for walking on. Flag 119 decides before the
  // selection is looked at, and kAmime1Done then picks view 36 over 35. Item 1 is not even held in
  // these cases.
  struct Case { const char* what; std::vector<int> flagsSet; int view; };
  for (const Case& c : {Case{"nothing selected", {21, kItem1Applied}, 35},
                        Case{"item 2 selected", {21, kItem1Applied, 2, kItem2Got, 12}, 35},
                        Case{"after the animation", {21, kItem1Applied, kAmime1Done}, 36}}) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    op("Item1use1no12");
    EXPECT_EQ(view(), c.view);
    // The way on has its own sound; the use itself plays se04.
    EXPECT_EQ(sounds(), Sounds{"se77"});
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(framesFollowTheSelection());
  }
}

// Placed before item 2 is taken it reveals it with a success; taken back and placed again
// after, it plays its own sound and shows the spot without item 2.
TEST_F(Room12, ItemSevenPlacedTakenBackAndPlacedAgain) {
  start({7, kItem7Got, 17});
  op("Item7use1no12");
  EXPECT_EQ(view(), 16);
  op("Item2get1no12");
  op("Item7get2no12");
  EXPECT_EQ(view(), 15);
  EXPECT_FALSE(flag(kItem7Applied));
  // Placing the item took away its selection and the take-back does not restore it, so the second
  // placing would be refused without this.
  select(7);
  op("Item7use1no12");
  // Flag 79 is now set, so the spot shows view 17 directly, not 16 where item 2 still lies.
  EXPECT_EQ(view(), 17);
  EXPECT_FALSE(frameShown(7));
  // Nothing has emptied the list since the start, so it holds the whole course in order: first
  // placing, pick-up of item 2, take-back, second placing.
  EXPECT_EQ(sounds(), (Sounds{"se04", "se01", "se01", "se46"}));
  EXPECT_TRUE(flag(kItem7Applied) && flag(27) && !flag(17));
}

// The setting placed is the first set one found, and the view says which.
TEST_F(Room12, ItemEightIsPlacedInTheFirstSettingFound) {
  // The rows with two settings matter because the turning steps can leave such a state. They fix
  // the order of the search: 107 before 108 before 109.
  struct Case { std::vector<int> settings; int placed, view; };
  const Case cases[] = {
      {{kSetting1}, kPlaced1, 58},
      {{kSetting2}, kPlaced2, 57},
      {{kSetting3}, kPlaced3, 56},
      {{kSetting1, kSetting2}, kPlaced1, 58},
      {{kSetting1, kSetting3}, kPlaced1, 58},
      {{kSetting2, kSetting3}, kPlaced2, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    std::vector<int> set{8, kItem8Got, 18};
    set.insert(set.end(), c.settings.begin(), c.settings.end());
    start(set);
    op("Item8use1no12");
    // The setting flags are missing from the changes, so placing leaves them as they were, a
    // second one included. The take-back relies on this to bring the item back in its setting.
    EXPECT_EQ(written(), (std::vector<int>{18, 28, c.placed}));
    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(sounds(), Sounds{"se17"});
  }
}

// Placed in its second setting and taken back, item 8 comes back in that setting and the
// socket is empty again.
TEST_F(Room12, ItemEightTakenBackKeepsItsSetting) {
  start({8, kItem8Got, kSetting2, 18});
  op("Item8use1no12");
  EXPECT_EQ(view(), 57);
  // Each setting has its own take-back; this is the one that clears flag 91, set by the placing
  // above.
  op("Item8get3no12");
  EXPECT_EQ(settings(), (std::vector<int>{kSetting2}));
  EXPECT_EQ(closeUpX(), pageX(8, 2));
  EXPECT_FALSE(flag(kPlaced2));
  // The take-back already shows view 55. Leaving it first makes sure that the 55 checked below
  // comes from Idou16no12 finding the socket empty.
  showView(kAway);
  op("Idou16no12");
  EXPECT_EQ(view(), 55);
  select(8);
  openItem(8);
  EXPECT_EQ(closeUpX(), pageX(8, 2));
}

// Items 4 and 9 combine from either side into the same state; from item 9's side it stays
// selected, and either way the torch then works at its spot.
TEST_F(Room12, ItemsFourAndNineCombineFromEitherSide) {
  struct Side { const char* op; int selected; };
  for (Side s : {Side{"Item4use1no12", 4}, Side{"Item9use1no12", 9}}) {
    SCOPED_TRACE(s.op);
    // Both items are held and got but neither is selected, so the selection made next is the only
    // difference between the two sides.
    start({4, kItem4Got, 9, kItem9Got});
    select(s.selected);
    op(s.op);
    EXPECT_TRUE(flag(kItem4Applied) && flag(24));
    EXPECT_FALSE(flag(14));
    EXPECT_FALSE(frameShown(4));
    // Item 4 is used up from either side, but item 9 is not. Its selection is left alone, so flag
    // 19 is set only where item 9 was the one selected.
    EXPECT_EQ(flag(19), s.selected == 9);
    EXPECT_EQ(frameShown(9), s.selected == 9);
    EXPECT_EQ(closeUpX(), pageX(9, 2));
    EXPECT_EQ(sounds(), Sounds{"se01"});
    // Needed after item 4's side, which ends with nothing selected; after item 9's side it changes
    // nothing.
    select(9);
    op("Item9use2no12");
    EXPECT_EQ(view(), 39);
    EXPECT_TRUE(flag(kItem9Applied2));
  }
}

// ---- the close-up chooser

TEST_F(Room12, TheChooserOpensThePageItsFlagsDescribe) {
  // The numbers at the end are the item tapped and the page expected, 0 meaning that nothing
  // opens. An item must be both got and selected. The held flag is not enough, as the row {5, 15}
  // shows, and the other rows open their page without it.
  const ChooserRow cases[] = {
      {"item 1", {kItem1Got, 11}, 1, 1},
      {"item 2", {kItem2Got, 12}, 2, 1},
      {"item 3, not used", {kItem3Got, 13}, 3, 1},
      {"item 3, used: item 1 in it", {kItem3Got, kItem3Applied, 13}, 3, 2},
      {"item 3, used, item 1 taken", {kItem3Got, kItem3Applied, kItem1Got, 13}, 3, 1},
      {"item 3, item 1 taken, not used", {kItem3Got, kItem1Got, 13}, 3, 1},
      {"item 4", {kItem4Got, 14}, 4, 1},
      {"item 5, no handle", {kItem5Got, 15}, 5, 1},
      {"item 5, handle fitted", {kItem5Got, kItem10Applied, 15}, 5, 2},
      {"item 6", {kItem6Got, 16}, 6, 1},
      {"item 7", {kItem7Got, 17}, 7, 1},
      {"item 8, first setting", {kItem8Got, kSetting1, 18}, 8, 1},
      {"item 8, second setting", {kItem8Got, kSetting2, 18}, 8, 2},
      {"item 8, third setting", {kItem8Got, kSetting3, 18}, 8, 3},
      {"item 8, first and second", {kItem8Got, kSetting1, kSetting2, 18}, 8, 1},
      {"item 8, first and third", {kItem8Got, kSetting1, kSetting3, 18}, 8, 1},
      {"item 8, second and third", {kItem8Got, kSetting2, kSetting3, 18}, 8, 2},
      {"item 8, no setting", {kItem8Got, 18}, 8, 0},
      {"item 9, no bulb", {kItem9Got, 19}, 9, 1},
      {"item 9, bulb fitted", {kItem9Got, kItem4Applied, 19}, 9, 2},
      {"item 10", {kItem10Got, 20}, 10, 1},
      {"item 2 not selected", {kItem2Got, kItem1Got, 11}, 2, 0},
      {"item 5 held, not got", {5, 15}, 5, 0},
  };
  // Item 3 gets its second page only while it is applied and item 1 is not yet got. With {80, 104,
  // 13} page 2 opens; adding 78 brings back page 1. For item 8 the first setting found decides, in
  // the same order as when it is placed.
  for (const ChooserRow& r : cases) checkChooser(r);
}

// ---- the escape's guard

// Until item 8 sits at its spot in its first setting the escape only buzzes: nothing is
// marked, nothing saved, and the controller stays.
TEST_F(Room12, TheEscapeIsRefusedUnlessItemEightIsPlacedInItsFirstSetting) {
  // Holding the item in the right setting is not enough, nor is placing it in another: the guard
  // wants flag 90, which the placing sets only from the first setting.
  struct Case { const char* what; std::vector<int> flagsSet; };
  const Case cases[] = {
      {"item 8 not found", {}},
      {"item 8 held in its first setting", {8, kItem8Got, kSetting1}},
      {"placed in its second setting", {8, kItem8Got, 28, kSetting2, kPlaced2}},
      {"placed in its third setting", {8, kItem8Got, 28, kSetting3, kPlaced3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    op("GameEnding1");
    EXPECT_EQ(sounds(), Sounds{"se05"});
    EXPECT_FALSE(core::globalFlag(kRoom12Cleared));
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(controllerLive());
  }
  // Lets time pass before looking at the scene and the file, so that a scene change or a save
  // coming shortly after the button would be noticed too.
  host().wait(2.5);
  EXPECT_EQ(host().engine().activeScene(), "no12room1");
  EXPECT_TRUE(engine::SettingsFile(data_.path() / "settings.txt").load().values.empty()) << "nothing saved";
}

// Taking item 8 back from its first setting closes the way out again until it is placed there
// once more.
TEST_F(Room12, TakingItemEightBackRefusesTheEscapeAgain) {
  start({8, kItem8Got, kSetting1, 18});
  op("Item8use1no12");
  op("Item8get4no12");
  // Drops the sounds of placing and taking back, so that the next check sees the escape's own
  // sound alone.
  sounds();
  op("GameEnding1");
  EXPECT_EQ(sounds(), Sounds{"se05"});
  EXPECT_TRUE(controllerLive());
  // The item came back unselected, and placing it again needs the selection. Its setting was kept,
  // so it goes in at flag 90 once more and the guard lets the escape through.
  select(8);
  op("Item8use1no12");
  sounds();
  op("GameEnding1");
  EXPECT_EQ(sounds(), Sounds{"se71"});
  EXPECT_TRUE(core::globalFlag(kRoom12Cleared));
  // A successful escape removes the controller, whereas the refused one above left it for another
  // try.
  EXPECT_FALSE(controllerLive());
}

}  // namespace
