// Room 13's controller and close-up chooser as the generated scene's buttons drive them: its
// start view, its two ways out that leave the room uncleared, and its escape by animation.
#include "engine/fader.h"
#include "engine/settings_store.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
constexpr int kAway = 50;  // a view no rule of the cases shows

// Adds access to the controller and the scene fader, the two objects by which the tests tell one
// way of leaving the room from another. The flags are written as bare numbers: item n is held at
// n, selected at 10 + n, used up at 20 + n and got at 77 + n, so 78 to 87 are the ten got flags.
class Room13 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(13, kAway, {1, 2});
  }
  platform::Component* controller() { return Obj::find("Controller").component("MovesNo13"); }
  // Asks the world anew each time. The result is null when there is no live fader, so a test that
  // cannot be sure of one has to check before using it.
  engine::SceneFader* fader() { return dynamic_cast<engine::SceneFader*>(platform::world().findLive("SceneFader")); }
};

// ---- move rules

TEST_F(Room13, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // Idou10no13 shows view 63 only with 106 set and 86 clear, and its four rows cover every pairing
  // of the two. Idou03no13 and Idou05no13 still change the view in their untouched state but make
  // no sound, so an empty sound list does not mean that nothing happened.
  const MoveRow cases[] = {
      {"handle not taken", {}, "Idou01no13", 15, {0, 0}, {}},
      {"handle taken", {78}, "Idou01no13", 16, {0, 0}, {}},
      {"toolbox not taken", {}, "Idou02no13", 13, {0, 0}, {}},
      {"toolbox taken", {85}, "Idou02no13", 14, {0, 0}, {}},
      {"latch rusted: silent", {}, "Idou03no13", 18, {0, 0}, {}},
      {"latch oiled, the hammer still inside", {110}, "Idou03no13", 19, {0, 0}, {"se77"}},
      {"latch oiled, the hammer taken", {110, 84}, "Idou03no13", 20, {0, 0}, {"se77"}},
      {"plaster whole", {}, "Idou04no13", 21, {0, 0}, {}},
      {"plaster broken", {111}, "Idou04no13", 22, {0, 0}, {}},
      {"chest shut: silent", {}, "Idou05no13", 30, {0, 0}, {}},
      {"iron key taken", {80}, "Idou05no13", 32, {0, 0}, {"se58"}},
      {"drawer shut: silent", {}, "Idou06no13", 36, {0, 0}, {}},
      {"tiny key taken", {83}, "Idou06no13", 38, {0, 0}, {"se58"}},
      {"crowbar not taken", {}, "Idou07no13", 51, {0, 0}, {}},
      {"crowbar taken", {81}, "Idou07no13", 52, {0, 0}, {}},
      {"bulb not in", {}, "Idou08no13", 58, {0, 0}, {}},
      {"bulb in", {119}, "Idou08no13", 60, {0, 0}, {}},
      {"safe shut", {}, "Idou09no13", 56, {0, 0}, {}},
      {"safe open", {106}, "Idou09no13", 64, {0, 0}, {}},
      {"safe shut: nothing", {}, "Idou10no13", 0, {0, 0}, {}},
      {"safe open, key inside", {106}, "Idou10no13", 63, {0, 0}, {}},
      {"safe open, key taken: nothing", {106, 86}, "Idou10no13", 0, {0, 0}, {}},
      {"key taken, safe shut: nothing", {86}, "Idou10no13", 0, {0, 0}, {}},
      {"board on", {}, "Idou11no13", 55, {0, 0}, {}},
      {"board off", {118}, "Idou11no13", 56, {0, 0}, {}},
      {"door locked", {}, "Idou12no13", 65, {0, 0}, {}},
      {"door unlocked", {121}, "Idou12no13", 66, {0, 0}, {}},
      {"handle on", {121, 122}, "Idou12no13", 67, {0, 0}, {}},
      {"unlisted: handle on a locked door", {122}, "Idou12no13", 0, {0, 0}, {}},
      {"window wall, safe shut", {}, "Idou13no13", 1, {0, 0}, {}},
      {"window wall, safe open", {106}, "Idou13no13", 69, {0, 0}, {}},
      {"bed wall, safe shut", {}, "Idou14no13", 26, {0, 0}, {}},
      {"bed wall, safe open", {106}, "Idou14no13", 70, {0, 0}, {}},
      {"hatch before the bedding is out: nothing", {}, "Idou15no13", 0, {0, 0}, {}},
      {"hatch before the bedding is out, bulb taken: nothing", {87}, "Idou15no13", 0, {0, 0}, {}},
      {"hatch open", {105}, "Idou15no13", 3, {0, 0}, {}},
      {"hatch open, bulb taken", {105, 87}, "Idou15no13", 4, {0, 0}, {}},
  };
  // The door in Idou12no13 goes through its states in a fixed order: 65 while locked, 66 with 121
  // set, 67 with 122 as well. Flag 122 without 121 matches no state and shows nothing.
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- pick-ups

TEST_F(Room13, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Item 5 shows no view because it is taken out of item 8's close-up. Most other views repeat
  // what the move rules give for the same flag, for instance 16 for item 1 as in Idou01no13, so
  // returning to the spot later shows the same picture.
  const PickUpRow cases[] = {
      {"Item1get1no13", {1, 78}, 1, 16},
      {"Item2get1no13", {2, 79}, 2, 23},
      {"Item3get1no13", {3, 80}, 3, 32},
      {"Item4get1no13", {4, 81}, 4, 52},
      {"Item5get1no13", {5, 82}, 5, 0},
      {"Item6get1no13", {6, 83}, 6, 38},
      {"Item7get1no13", {7, 84}, 7, 20},
      {"Item8get1no13", {8, 85}, 8, 14},
      {"Item9get1no13", {9, 86}, 9, 61},
      {"Item10get1no13", {10, 87}, 10, 4},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// ---- uses

TEST_F(Room13, EachUseDoesItsRowOnSuccess) {
  // The number after the written flags is the item used up, 0 if it is kept. Item 1 needs 121,
  // which item 9's use sets, so the door is unlocked before the handle goes on. Items 5 and 6 are
  // kept: the first writes only 110, the second nothing at all and merely turns the close-up to
  // page {8, 2}.
  const UseRow cases[] = {
      {"Item1use1no13", {1, 78, 11, 121}, 67, {0, 0}, {"se80"}, {11, 21, 122}, 1, "handle"},
      {"Item2use1no13", {2, 79, 12}, 0, {0, 0}, {"se04"}, {12, 22, 107}, 2, "brass key: the view stays"},
      {"Item3use1no13", {3, 80, 13}, 0, {0, 0}, {"se04"}, {13, 23, 109}, 3, "iron key: the view stays"},
      {"Item4use1no13", {4, 81, 14}, 56, {0, 0}, {"se50"}, {14, 24, 118}, 4, "crowbar"},
      {"Item5use1no13", {5, 82, 15}, 19, {0, 0}, {"se18"}, {110}, 0, "oil: kept, selected"},
      {"Item6use1no13", {6, 83, 16}, 0, {8, 2}, {"se12"}, {}, 0, "tiny key: kept, nothing stored"},
      {"Item7use1no13", {7, 84, 17}, 22, {0, 0}, {"se01"}, {17, 27, 111}, 7, "hammer"},
      {"Item8use1no24", {8, 85, 18, 87}, 0, {0, 0}, {"se21"}, {18, 28, 118}, 8,
       "toolbox: the crowbar's state, the view stays"},
      // The row tests item 10's got flag in place of item 8's.
      {"Item8use1no24", {8, 18, 87}, 0, {0, 0}, {"se21"}, {18, 28, 118}, 8, "toolbox, its own got flag clear"},
      {"Item9use1no13", {9, 86, 19}, 66, {0, 0}, {"se17", "se04"}, {19, 29, 121}, 9, "door key: two sounds"},
      {"Item10use1no13", {10, 87, 20}, 60, {0, 0}, {"se79"}, {20, 30, 119}, 10, "bulb"},
  };
  for (const UseRow& r : cases) checkUse(r);
}

TEST_F(Room13, AUseMissingARequirementDoesNothingSilently) {
  // In a "selected, not got" row the held flag n and the selected flag 10 + n are set while 77 + n
  // is clear. Being shown and chosen in the bar must not be enough to use the item.
  const RefusedRow cases[] = {
      {"not selected", "Item1use1no13", {1, 78}},
      {"selected, not got", "Item1use1no13", {1, 11}},
      {"another item selected", "Item2use1no13", {2, 79, 1, 78, 11}},
      {"selected, not got", "Item2use1no13", {2, 12}},
      {"not selected", "Item3use1no13", {3, 80}},
      {"selected, not got", "Item3use1no13", {3, 13}},
      {"not selected", "Item4use1no13", {4, 81}},
      {"selected, not got", "Item4use1no13", {4, 14}},
      {"selected, not got", "Item5use1no13", {5, 15}},
      {"not selected", "Item6use1no13", {6, 83}},
      {"selected, not got", "Item6use1no13", {6, 16}},
      {"not selected", "Item7use1no13", {7, 84}},
      {"selected, not got", "Item7use1no13", {7, 17}},
      {"item 10 not taken", "Item8use1no24", {8, 85, 18}},
      {"item 10 taken, not selected", "Item8use1no24", {8, 85, 87}},
      {"not selected", "Item9use1no13", {9, 86}},
      {"selected, not got", "Item9use1no13", {9, 19}},
      {"selected, not got", "Item10use1no13", {10, 20}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// Once items 2 and 3 are used, their spots lead on before anything else is tested.
TEST_F(Room13, TheWardrobeAndTheCupboardOnceOpenedLeadInWhateverIsSelected) {
  struct Case { const char* what; const char* op; std::vector<int> flagsSet; int view; };
  // Flags 107 and 109 are what the first uses of items 2 and 3 wrote. Item 3's spot then also
  // looks at 85, giving 13 with the toolbox there and 14 without it, the same pair as Idou02no13.
  // Selecting the item again must not start its use a second time.
  const Case cases[] = {
      {"nothing selected", "Item2use1no13", {107, 22}, 8},
      {"another item selected", "Item2use1no13", {107, 22, 5, 82, 15}, 8},
      {"item 2 selected again", "Item2use1no13", {107, 22, 2, 79, 12}, 8},
      {"nothing selected, toolbox there", "Item3use1no13", {109, 23}, 13},
      {"nothing selected, toolbox taken", "Item3use1no13", {109, 23, 85}, 14},
      {"another item selected", "Item3use1no13", {109, 23, 6, 83, 16}, 13},
      {"item 3 selected again, toolbox taken", "Item3use1no13", {109, 23, 3, 80, 13, 85}, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + ", " + c.what);
    start(c.flagsSet);
    op(c.op);
    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(sounds(), Sounds{"se77"});
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(framesFollowTheSelection());
  }
}

// The crowbar and the toolbox leave the board in one state: either opens the way to the safe.
TEST_F(Room13, EitherTheCrowbarOrTheToolboxTakesTheBoardOff) {
  // The two starts lead to the same flag, 118, by different operations. Only the crowbar's use
  // changes the view to 56 itself.
  for (auto [op_, flags] : {std::pair{"Item4use1no13", std::vector<int>{4, 81, 14}},
                            std::pair{"Item8use1no24", std::vector<int>{8, 85, 87, 18}}}) {
    SCOPED_TRACE(op_);
    // The first pass has set 118. The flags are cleared before the room is entered again, so that
    // the second pass starts with the board on.
    core::roomStore(13).ResetFlags();
    enter(13);  // the board prop, once gone, stays gone in the scene
    start(flags);
    host().frames(1);
    // Starts from some other view, so that the 55 expected next can only come from Idou11no13.
    showView(20);
    op("Idou11no13");
    ASSERT_EQ(view(), 55);
    EXPECT_TRUE(Obj::find("Rooms/PanelRooms/View55/Kesi3").activeSelf());
    op(op_);
    // The prop follows the flag when a frame runs, not within the operation, so it is looked at
    // only afterwards.
    host().frames(1);
    EXPECT_FALSE(Obj::find("Rooms/PanelRooms/View55/Kesi3").activeSelf()) << "the board prop goes";
    // After the crowbar the room already stands at view 56. Going elsewhere first makes the last
    // check a test of the move rule and not of the use.
    showView(20);
    op("Idou11no13");
    EXPECT_EQ(view(), 56);
  }
}

// ---- the close-up chooser

TEST_F(Room13, TheChooserOpensThePageItsFlagsDescribe) {
  // Item 8 opens at page 1, or at page 3 once item 5 is got. Page 2, open with the oil inside, is
  // never chosen here because no flag records it; only item 6's use shows it. Flag 82 does not
  // help when 85 is missing.
  const ChooserRow cases[] = {
      {"item 1", {78, 11}, 1, 1},
      {"item 2", {79, 12}, 2, 1},
      {"item 3", {80, 13}, 3, 1},
      {"item 4", {81, 14}, 4, 1},
      {"item 5", {82, 15}, 5, 1},
      {"item 6", {83, 16}, 6, 1},
      {"item 7", {84, 17}, 7, 1},
      {"item 9", {86, 19}, 9, 1},
      {"item 10", {87, 20}, 10, 1},
      {"item 8, the oil inside", {85, 18}, 8, 1},
      {"item 8, the oil taken", {85, 82, 18}, 8, 3},
      {"item 8 not got", {8, 82, 18}, 8, 0},
      {"item 8 not selected", {85, 82, 11, 78}, 8, 0},
      {"item 3 not got", {3, 13}, 3, 0},
  };
  for (const ChooserRow& r : cases) checkChooser(r);
}

// The tiny key shows the open toolbox without storing it, so looking again shows it shut until
// the oil has been taken out.
TEST_F(Room13, TheToolboxOpensOnItsCloseUpAndIsNeverReopenedOpenWithTheOilInside) {
  start({8, 85, 6, 83, 18});
  // Flag 18 marks item 8 as selected, and its frame is switched on to agree with it.
  Obj::find(frame(8)).setActive(true);
  openItem(8);
  ASSERT_EQ(closeUpX(), pageX(8, 1));
  // Selects the tiny key while the toolbox's page stays open, because the button that uses it sits
  // on that page.
  tap("Inventory/Slot6");
  tap("Items/PanelItems/Page8_1/Item6use1no13");
  EXPECT_EQ(closeUpX(), pageX(8, 2));
  EXPECT_TRUE(flag(16)) << "the tiny key stays selected";
  // Tapping slot 6 cleared 18 and set 16, which makes up the whole list. The key's use added
  // nothing, so the open toolbox exists only as the page on show.
  EXPECT_EQ(written(), (std::vector<int>{16, 18})) << "only the selection moved";
  // The chooser answers only for the selected item, so the toolbox has to be selected again before
  // it is opened.
  tap("Inventory/Slot8");
  openItem(8);
  EXPECT_EQ(closeUpX(), pageX(8, 1)) << "nothing stored: shut again";
  // The toolbox is shut again, so the key must be used once more to reach page 2, where the button
  // for the oil is.
  tap("Inventory/Slot6");
  tap("Items/PanelItems/Page8_1/Item6use1no13");
  tap("Items/PanelItems/Page8_2/Item5get1no13");
  EXPECT_EQ(closeUpX(), pageX(5, 1));
  tap("Inventory/Slot8");
  openItem(8);
  // Taking the oil set flag 82, and this, unlike the opening, is remembered.
  EXPECT_EQ(closeUpX(), pageX(8, 3));
  host().frames(1);
  EXPECT_FALSE(Obj::find("Inventory/Slot8/Item8/Icon8_1").activeSelf());
}

// ---- the start, the ways out and the escape

// The view shown at the start follows the safe's flag as the title's choice leaves it.
TEST_F(Room13, TheRoomStartsBeforeTheOpenSafeOnlyWhenTheSafeWasOpened) {
  struct Case { const char* choice; bool safeSaved; int view; };
  // A new game must ignore the saved 106 and start at view 1, while continuing reads it and starts
  // at 69, the view Idou13no13 gives for an open safe.
  for (Case c : {Case{"Title/NewGame", true, 1}, Case{"Title/Continue", true, 69}, Case{"Title/Continue", false, 1}}) {
    SCOPED_TRACE(std::string(c.choice) + (c.safeSaved ? ", safe open when saved" : ", safe shut when saved"));
    // Written before the title is loaded, and as an explicit 0 in the last case, so that the value
    // from the case before cannot carry over.
    host().settings().set(core::roomSaveKey(13, 106), c.safeSaved ? 1 : 0);
    ASSERT_TRUE(host().engine().loadScene(screens::titleScene(13)));
    host().frames(1);
    tap(c.choice);
    host().wait(1.2);
    ASSERT_EQ(host().engine().activeScene(), screens::roomScene(13));
    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(closeUpX(), core::kClosedCloseUp.x) << "the close-up stays closed";
  }
}

// The window and the bed leave the room for an ending of their own: nothing marked, nothing saved.
TEST_F(Room13, TheOtherWaysOutChooseTheirEndingAndMarkAndSaveNothing) {
  // For the bed, flag 109 alone decides between the endings: having the iron key (80) gives
  // ending2, having used it gives ending1. The window leads to ending3 either way and makes no
  // sound.
  struct Case { const char* what; std::vector<int> flagsSet; const char* op; const char* scene; Sounds sounds; };
  const Case cases[] = {
      {"bed, before the iron key is used", {80}, "GameEnding1", "ending2", {"se14"}},
      {"bed, after the iron key is used", {109}, "GameEnding1", "ending1", {"se14"}},
      {"window", {}, "GameEnding2", "ending3", {}},
      {"window, after the iron key is used", {109}, "GameEnding2", "ending3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before ended in another scene and its controller was gone, so each case needs the
    // room loaded anew.
    enter(13);
    start(c.flagsSet);
    // Taken after the start and before the way out, so the later comparison covers exactly what
    // the operation did.
    const auto settingsBefore = host().settings().values();
    op(c.op);
    ASSERT_NE(fader(), nullptr);
    EXPECT_TRUE(fader()->busy());
    EXPECT_EQ(fader()->target(), c.scene);
    EXPECT_EQ(fader()->interval(), 2);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_FALSE(core::globalFlag(core::roomClearedFlag(13)));
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(host().settings().values(), settingsBefore) << "nothing is saved";
    EXPECT_EQ(controller(), nullptr) << "no button of the controller acts during the fade";
    // The fade's interval is 2, so after 2.2 seconds the ending scene has to be the active one.
    host().wait(2.2);
    EXPECT_EQ(host().engine().activeScene(), c.scene);
    host().wait(2.1);  // the fade back in
    // The file is read only once the fade is over, to catch a late save as well. The key gd022
    // would hold room 13's cleared flag, number 22.
    EXPECT_FALSE(engine::SettingsFile(data_.path() / "settings.txt").load().values.count("gd022"));
  }
}

// The escape is the door's animation, not the controller's: the controller has no global save
// and stays in place while the room fades to its ending.
TEST_F(Room13, TheEscapeIsTheDoorsAnimationAndLeavesTheControllerInPlace) {
  ASSERT_NE(controller(), nullptr);
  // Without a GdSave operation the controller has no means of marking the escape, so the flag
  // found below must come from the animation.
  EXPECT_EQ(controller()->type().op("GdSave"), nullptr);
  start({121, 122});
  showView(67);
  // The close-up panel is moved out of the way so that the tap below reaches the trigger in the
  // view.
  Obj::find("Items/PanelItems").setLocalPosition(core::kClosedCloseUp);  // off the view
  tap("Rooms/PanelRooms/View67/No13Anime2/Trigger");
  EXPECT_EQ(view(), 68);
  // The two waits close in on the moment of marking: the flag must still be clear at 4.9 seconds
  // and set by 5.1, so it falls at about five seconds into the animation.
  host().wait(4.9);
  EXPECT_FALSE(core::globalFlag(22));
  host().wait(0.2);
  EXPECT_TRUE(core::globalFlag(22));
  const auto onDisk = engine::SettingsFile(data_.path() / "settings.txt").load().values;
  // The -1 tells a key that is missing from the file apart from one stored as 0.
  EXPECT_EQ(onDisk.count("gd022") ? onDisk.at("gd022") : -1, 1);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the key begins with no13flag.
  for (const auto& [key, value] : onDisk) EXPECT_NE(key.rfind("no13flag", 0), 0u) << key << ": the room store is not saved";
  EXPECT_EQ(sounds(), (Sounds{"se81", "se82"})) << "no escape sound";
  EXPECT_NE(controller(), nullptr);
  EXPECT_EQ(fader()->target(), screens::endingScene(13));
  host().wait(2.2);
  EXPECT_EQ(host().engine().activeScene(), screens::endingScene(13));
}

}  // namespace
