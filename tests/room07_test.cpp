// Room 7's controller and close-up chooser as the generated scene's buttons drive them.
#include <optional>

#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

// View 50 is the resting view: no move, pick-up or use row of this room expects it, so a press
// that does nothing can be recognised by it. Item N again has flags N, 10 + N and 20 + N for held,
// selected and used up, and this room adds got flags from 78 to 87.
class Room07 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(7, 50);
  }
  // This reads the state within the hierarchy, so an object under a hidden parent counts as
  // hidden. A view that is merely not on display does not hide its children: parts of View1 are
  // expected to be shown while view 57 is up.
  bool shown(const std::string& path) { return Obj::find(path).activeInHierarchy(); }
};

// ---- move rules

TEST_F(Room07, MoveRulesShowTheirViewOrPageAndSoundOnlyWhereTheRowSays) {
  // A state that no row of the rule lists shows nothing and makes no sound. The drawer goes 14,
  // 16, 17 as flags 78 and 79 are set in that order, and 79 without 78 matches none of them. The
  // cabinet reads flag 82, so holding the tin through flags 5 and 86 still gives view 18.
  const MoveRow cases[] = {
      {"tin before the bulb is out", {}, "Idou01no07", 0, {5, 2}, {"se47"}},
      {"tin after the bulb is out", {87}, "Idou01no07", 0, {5, 3}, {"se47"}},
      {"rug before the spring is taken", {}, "Idou02no07", 4, {0, 0}, {"se14"}},
      {"rug after", {85}, "Idou02no07", 5, {0, 0}, {"se14"}},
      {"drawer untouched", {}, "Idou03no07", 14, {0, 0}, {"se46"}},
      {"drawer without the torch", {78}, "Idou03no07", 16, {0, 0}, {"se46"}},
      {"drawer emptied", {78, 79}, "Idou03no07", 17, {0, 0}, {"se46"}},
      {"unlisted: the key without the torch", {79}, "Idou03no07", 0, {0, 0}, {}},
      {"shelf before the gear is taken", {}, "Idou04no07", 39, {0, 0}, {"se16"}},
      {"shelf after", {84}, "Idou04no07", 40, {0, 0}, {"se16"}},
      {"wardrobe before the toy is taken", {}, "Idou05no07", 43, {0, 0}, {}},
      {"wardrobe after", {83}, "Idou05no07", 44, {0, 0}, {}},
      {"first box before the key is taken", {}, "Idou06no07", 47, {0, 0}, {}},
      {"first box after: its own sound", {86}, "Idou06no07", 49, {0, 0}, {"se23"}},
      {"second box before the screwdriver is taken", {}, "Idou07no07", 52, {0, 0}, {}},
      {"second box after: its own sound", {81}, "Idou07no07", 54, {0, 0}, {"se23"}},
      {"small box before the motor is taken", {}, "Idou08no07", 30, {0, 0}, {}},
      {"small box after", {80}, "Idou08no07", 37, {0, 0}, {}},
      {"cabinet before the tin", {}, "Idou09no07", 18, {0, 0}, {}},
      {"cabinet after the tin", {82}, "Idou09no07", 19, {0, 0}, {}},
      {"cabinet after the tin from the other pick-up", {86, 5}, "Idou09no07", 18, {0, 0}, {}},
      {"bed before the toy is placed", {}, "Idou10no07", 27, {0, 0}, {}},
      {"bed after", {110}, "Idou10no07", 57, {0, 0}, {}},
      {"push button, motor inside", {}, "LRboxno07", 36, {0, 0}, {"se07", "se04"}},
      {"push button, motor taken", {80}, "LRboxno07", 30, {0, 0}, {"se07"}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- pick-ups

TEST_F(Room07, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // The got flag is usually 77 + N, so item 3 sets 3 and 80. Item5get1no50 sets 86, as item 9's
  // pick-up does, and rules that read 82 do not count it. View 0 means the pick-up leaves the view
  // alone.
  const PickUpRow cases[] = {
      {"Item1get1no07", {1, 78}, 1, 15},
      {"Item2get1no07", {2, 79}, 2, 17},
      {"Item3get1no07", {3, 80}, 3, 37},
      {"Item4get1no07", {4, 81}, 4, 54},
      {"Item5get1no50", {5, 86}, 5, 0},
      {"Item6get1no07", {6, 83}, 6, 44},
      {"Item7get1no07", {7, 84}, 7, 40},
      {"Item8get1no07", {8, 85}, 8, 5},
      {"Item9get1no07", {9, 86}, 9, 49},
      {"Item10get1no07", {10, 87}, 10, 0},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// ---- uses

TEST_F(Room07, EachUseDoesItsRowOnSuccess) {
  // The flag list names what changes: fitting the gear clears 17 and sets 27 and 106. Items 1, 2,
  // 4 and 10 are kept, so their last number is 0 and their selection is not listed. Some uses need
  // more than their own item: the motor also needs 104 and 109, the toy needs 108, and the tin
  // needs 86.
  const UseRow cases[] = {
      {"Item1use1no07", {1, 78, 11}, 59, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no07", {2, 79, 12}, 19, {5, 1}, {"se01"}, {5, 82}, 0},
      {"Item3use1no07", {3, 80, 13, 104, 109}, 0, {6, 2}, {"se17"}, {13, 23, 105}, 3},
      {"Item4use1no07", {4, 81, 14}, 0, {3, 2}, {"se12"}, {104}, 0},
      {"Item5use1no50", {5, 82, 86, 15}, 0, {0, 0}, {"se21"}, {15, 25, 123}, 5},
      {"Item6use1no07", {6, 83, 16, 108}, 56, {0, 0}, {"se50", "se51"}, {16, 26, 110, 111}, 6},
      {"Item7use1no07", {7, 84, 17}, 0, {6, 3}, {"se49"}, {17, 27, 106}, 7},
      {"Item8use1no07", {8, 85, 18}, 0, {6, 4}, {"se49"}, {18, 28, 107}, 8},
      {"Item9use1no07", {9, 86, 19}, 0, {6, 5}, {"se01"}, {19, 29, 108}, 9},
      {"Item10use1no07", {10, 87, 20}, 29, {0, 0}, {}, {109}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

// Only the torch and the key answer a refusal with a sound. Each motor row leaves out one
// condition while the others hold, so a dropped check shows up by itself. The used-up tin row
// keeps 15 selected and does not set 25, so flag 123 alone must refuse it.
TEST_F(Room07, AFailedRequirementWritesNothingAndSoundsOnlyWhereTheRowSays) {
  const RefusedRow cases[] = {
      {"torch not selected", "Item1use1no07", {1, 78}, {"se15"}},
      {"another item selected at the gap", "Item1use1no07", {1, 78, 2, 79, 12}, {"se15"}},
      {"torch selected but never taken", "Item1use1no07", {11}, {"se15"}},
      {"key not selected", "Item2use1no07", {2, 79}, {"se33"}},
      {"key selected but never taken", "Item2use1no07", {12}, {"se33"}},
      {"motor, housing shut", "Item3use1no07", {3, 80, 13, 109}, {}},
      {"motor, desk dark", "Item3use1no07", {3, 80, 13, 104}, {}},
      {"motor not selected", "Item3use1no07", {3, 80, 104, 109}, {}},
      {"motor selected but never taken, the rest ready", "Item3use1no07", {13, 104, 109}, {}},
      {"screwdriver not selected", "Item4use1no07", {4, 81}, {}},
      {"screwdriver selected but never taken", "Item4use1no07", {14}, {}},
      {"tin before the winding key is out", "Item5use1no50", {5, 82, 15}, {}},
      {"tin already used up once", "Item5use1no50", {5, 82, 86, 15, 123}, {}},
      {"toy unfinished", "Item6use1no07", {6, 83, 16, 105, 106, 107}, {}},
      {"toy not selected", "Item6use1no07", {6, 83, 108}, {}},
      {"toy selected but never taken, finished", "Item6use1no07", {16, 108}, {}},
      {"gear not selected", "Item7use1no07", {7, 84}, {}},
      {"gear selected but never taken", "Item7use1no07", {17}, {}},
      {"spring not taken", "Item8use1no07", {18}, {}},
      {"winding key not selected", "Item9use1no07", {9, 86}, {}},
      {"winding key selected but never taken", "Item9use1no07", {19}, {}},
      {"bulb not selected", "Item10use1no07", {10, 87}, {}},
      {"bulb selected but never taken", "Item10use1no07", {20}, {}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Each use is pressed twice from the same view and page, with only the flags carried over. A kept
// item must give the same sounds, view and page again, and a consumed one must do nothing, because
// its selection was cleared by the first press.
TEST_F(Room07, KeptItemsActOnEveryPressConsumedOnesOnce) {
  struct Case {
    const char* op;
    std::vector<int> flagsSet;
    bool kept;
  };
  for (Case c : {Case{"Item1use1no07", {1, 78, 11}, true}, Case{"Item4use1no07", {4, 81, 14}, true},
                 Case{"Item10use1no07", {10, 87, 20}, true}, Case{"Item3use1no07", {3, 80, 13, 104, 109}, false},
                 Case{"Item6use1no07", {6, 83, 16, 108}, false}, Case{"Item7use1no07", {7, 84, 17}, false},
                 Case{"Item8use1no07", {8, 85, 18}, false}, Case{"Item9use1no07", {9, 86, 19}, false},
                 Case{"Item5use1no50", {5, 82, 86, 15}, false}}) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    // Page 4_3 is a known starting place that none of these uses leads to, so a close-up that
    // moved can be told from one that was left alone.
    op("ITEM4_3");
    sounds();
    op(c.op);
    const std::vector<std::string> first = sounds();
    const int viewAfter = view();
    const float pageAfter = closeUpX();
    const std::vector<bool> after = store();
    // The view and page are put back but the flags are not, so the second press meets the state
    // the first one left.
    showView(50);
    op("ITEM4_3");
    sounds();
    op(c.op);
    EXPECT_EQ(sounds(), c.kept ? first : std::vector<std::string>{});
    EXPECT_EQ(view(), c.kept ? viewAfter : 50);
    EXPECT_EQ(closeUpX(), c.kept ? pageAfter : pageX(4, 3));
    // This holds for both kinds: a kept item's repeat only sets flags that are already set, such
    // as 104 for the screwdriver.
    EXPECT_EQ(store(), after);
  }
}

// The key's use has no guard against a tin already given, so it sets 5 and 82 again. Flag 25 from
// the tin's own use is not undone by that, and it keeps the icon out of the bar.
TEST_F(Room07, TheKeyYieldsTheTinAgainButAUsedUpTinStaysGone) {
  start({2, 79, 12});
  op("Item2use1no07");
  ASSERT_TRUE(flag(82));
  // The selection is moved from the key to the tin by hand, and 86 is set because the tin's use
  // requires it.
  setFlag(15);
  setFlag(12, false);
  setFlag(86);
  op("Item5use1no50");
  ASSERT_TRUE(flag(25));
  // The key is selected again, and 5 and 82 are cleared so that the next press has to write them
  // itself.
  setFlag(12);
  setFlag(5, false);
  setFlag(82, false);
  showView(50);
  // Another page is opened first, so that finding page 5_1 afterwards proves the press opened it.
  op("ITEM1_1");
  sounds();
  op("Item2use1no07");
  EXPECT_TRUE(flag(5));
  EXPECT_TRUE(flag(82));
  EXPECT_TRUE(flag(12)) << "the key stays selected";
  EXPECT_EQ(view(), 19);
  EXPECT_EQ(closeUpX(), pageX(5, 1));
  EXPECT_EQ(sounds(), std::vector<std::string>{"se01"});
  host().frames(1);
  EXPECT_FALSE(shown(icon(5))) << "used up stays used up";
  EXPECT_TRUE(shown(icon(2)));
}

// ---- close-up chooser

TEST_F(Room07, TheChooserOpensThePageOfTheStateAndTheToyAlongItsOrder) {
  // The chooser reads the selected flag and the got flag: {11, 78} opens the torch without held
  // flag 1. The toy's steps 105 to 108 must be set in order with no gap. Flags 105 and 106 give
  // page 3, but 105 and 107 match no page, and the close-up stays where it was.
  struct Case {
    const char* what;
    int item;
    std::vector<int> flagsSet;
    std::optional<std::pair<int, int>> page;  // nothing: the close-up stays
  };
  const Case cases[] = {
      {"torch", 1, {11, 78}, {{1, 1}}},
      {"torch not taken", 1, {11}, std::nullopt},
      {"torch not selected", 1, {78, 12, 79}, std::nullopt},
      {"key", 2, {12, 79}, {{2, 1}}},
      {"motor shut", 3, {13, 80}, {{3, 1}}},
      {"motor open", 3, {13, 80, 104}, {{3, 2}}},
      {"screwdriver", 4, {14, 81}, {{4, 1}}},
      {"tin from the cabinet", 5, {15, 82}, {{5, 1}}},
      {"tin from the other pick-up", 5, {15, 5, 86}, std::nullopt},
      {"toy, no step", 6, {16, 83}, {{6, 1}}},
      {"toy, motor in", 6, {16, 83, 105}, {{6, 2}}},
      {"toy, motor and gear", 6, {16, 83, 105, 106}, {{6, 3}}},
      {"toy, spring too", 6, {16, 83, 105, 106, 107}, {{6, 4}}},
      {"toy finished", 6, {16, 83, 105, 106, 107, 108}, {{6, 5}}},
      {"toy, gear without motor", 6, {16, 83, 106}, std::nullopt},
      {"toy, spring without gear", 6, {16, 83, 105, 107}, std::nullopt},
      {"toy, key without spring", 6, {16, 83, 105, 106, 108}, std::nullopt},
      {"toy, only the key", 6, {16, 83, 108}, std::nullopt},
      {"toy not taken", 6, {16}, std::nullopt},
      {"gear", 7, {17, 84}, {{7, 1}}},
      {"spring", 8, {18, 85}, {{8, 1}}},
      {"winding key", 9, {19, 86}, {{9, 1}}},
      {"bulb", 10, {20, 87}, {{10, 1}}},
      {"bulb not taken", 10, {20}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    op("ITEM4_3");  // an open close-up elsewhere, which an unmatched press leaves alone
    sounds();
    const std::vector<bool> before = store();
    openItem(c.item);
    EXPECT_EQ(closeUpX(), c.page ? pageX(c.page->first, c.page->second) : pageX(4, 3));
    EXPECT_EQ(store(), before) << "the chooser writes nothing";
    EXPECT_TRUE(sounds().empty());
  }
}

// ---- through the scene's buttons

TEST_F(Room07, TheToyIsBuiltOnItsCloseUpEachPartOnThePageTheStepBeforeLeaves) {
  // The parts are all held but nothing is selected, and 104 and 109 are set because the motor's
  // use needs them.
  start({3, 80, 104, 109, 6, 83, 7, 84, 8, 85, 9, 86});
  host().frames(1);
  tap(slot(6));
  tap(barLook(6));
  ASSERT_EQ(closeUpX(), pageX(6, 1));
  ASSERT_TRUE(shown("Rooms/PanelRooms/View2/Kesi4"));
  struct Step {
    int part;
    const char* spot;
    int pageAfter;
    int flagSet;
  };
  // Each part's button sits on the page that the step before opened, so the order is fixed by the
  // pages themselves: the motor on page 1 leads to page 2, where the gear goes in.
  for (Step s : {Step{3, "Page6_1/Item3use1no07", 2, 105}, Step{7, "Page6_2/Item7use1no07", 3, 106},
                 Step{8, "Page6_3/Item8use1no07", 4, 107}, Step{9, "Page6_4/Item9use1no07", 5, 108}}) {
    SCOPED_TRACE(s.spot);
    // Tapping a part's slot moves the selection away from the toy but leaves the toy's page open.
    // That is why the toy has to be selected again before the look button is used further down.
    tap(slot(s.part));
    tap(std::string("Items/PanelItems/") + s.spot);
    host().frames(1);
    EXPECT_TRUE(flag(s.flagSet));
    EXPECT_EQ(closeUpX(), pageX(6, s.pageAfter));
    EXPECT_FALSE(shown(icon(s.part))) << "used up";
    // Closed and looked at again, the toy opens where the build stands.
    tap("Items/PanelItems/Page6_" + std::to_string(s.pageAfter) + "/Close");
    tap(slot(6));
    tap(barLook(6));
    EXPECT_EQ(closeUpX(), pageX(6, s.pageAfter));
  }
  EXPECT_FALSE(shown("Rooms/PanelRooms/View2/Kesi4")) << "the tester stops once the motor is in";
}

// The run needs flag 111, which placing the toy sets and the end of the run clears. Flag 110 is
// set at the same moment and stays, and it sends the bed spot to view 57 instead of 27.
TEST_F(Room07, TheToysRunFoldsTheBedAwayAndOnlyOnceArmed) {
  // Pressed before the toy is placed, the switch does nothing.
  start({});
  showView(56);
  tap("Rooms/PanelRooms/View56/No07Anime1/Trigger");
  // Four seconds is longer than the whole run takes when it is armed, 2.1 + 1.5 = 3.6 at most, so
  // a run started by mistake would have ended on view 57 by now.
  host().wait(4);
  EXPECT_EQ(view(), 56);
  EXPECT_TRUE(shown("Rooms/PanelRooms/View56/No07Anime1Parts/bed1"));

  // Flag 108 is the only building step the placing checks, so the earlier ones can be left out.
  start({6, 83, 108});
  host().frames(1);
  showView(1);
  tap("Rooms/PanelRooms/View1/Idou10no07");
  tap(slot(6));
  tap("Rooms/PanelRooms/View27/Item6use1no07");
  host().frames(1);
  EXPECT_EQ(view(), 56);
  EXPECT_FALSE(shown("Rooms/PanelRooms/View1/Kesi1")) << "the toy stands in the hollow";
  EXPECT_FALSE(shown("Rooms/PanelRooms/View1/Kesi3")) << "the cat keeps away while the toy waits";
  sounds();
  tap("Rooms/PanelRooms/View56/No07Anime1/Trigger");
  // This stops in the middle of the run: bed4 has replaced bed3, but the view has not changed yet.
  host().wait(2.1);
  EXPECT_FALSE(shown("Rooms/PanelRooms/View56/No07Anime1Parts/bed3"));
  EXPECT_TRUE(shown("Rooms/PanelRooms/View56/No07Anime1Parts/bed4"));
  EXPECT_EQ(view(), 56);
  host().wait(1.5);
  EXPECT_EQ(view(), 57);
  EXPECT_FALSE(flag(111));
  EXPECT_TRUE(shown("Rooms/PanelRooms/View1/Kesi3")) << "back after the run";
  showView(1);
  tap("Rooms/PanelRooms/View1/Idou10no07");
  EXPECT_EQ(view(), 57) << "the bed spot leads to the trapdoor from now on";
}

}  // namespace
