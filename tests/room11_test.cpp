// Room 11's controller and close-up chooser as the generated scene's buttons drive them.
#include <algorithm>
#include <map>

#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

using Sounds = std::vector<std::string>;
// Needs to stay clear of every view in this file's tables. The neighbours 61 and 62 are taken by
// Idou08no11.
constexpr int kAway = 60;  // a view no rule of the cases shows
// The flags of the three covers in the order they come off. Cover n has flag 97+n, while its scene
// object is numbered n.
constexpr int kFirstCover = 98, kSecondCover = 99, kThirdCover = 100;

// Fixture that enters room 11 on a neutral view and page, with helpers for the covers, whose state
// lives both in the store and in the scene.
class Room11 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enterAt(11, kAway, {1, 2});
  }
  // Asks the scene object, not the flag, so a test can catch the two disagreeing.
  bool coverShown(int n) { return Obj::find("Controller/Kesi" + std::to_string(n)).activeSelf(); }
  std::vector<bool> coversShown() { return {coverShown(1), coverShown(2), coverShown(3)}; }
  // The room scene loaded again over the store as it stands, as continue does.
  void reload() {
    // A fatal assertion in a helper leaves only the helper. If the load fails, the calling test is
    // marked as failed but goes on with its own checks.
    ASSERT_TRUE(host().engine().loadScene("no11room1"));
    // Lets the new scene's start take effect before a test looks at the covers.
    host().frames(1);
  }
};

// ---- move rules

TEST_F(Room11, MoveRulesShowTheirViewAndSoundOnlyWhereTheRowSays) {
  // Idou12no11 reads 119, 120 and 118, and its eight rows cover every combination: the four
  // reached in order show views 73 to 76, the other four nothing. The 118 it reads comes from
  // Idou11no11, which sets it only with 115 and 120 both set, and plays se06 after se12 just that
  // once. Idou14no11 opens pages 2 and 4 of item 7 instead of a view. In the rows marked silent
  // the sound belongs to the state after the taking, not before it.
  const MoveRow cases[] = {
      {"cushion, piece there", {}, "Idou02no11", 16, {0, 0}, {"se23"}},
      {"cushion, piece taken", {80}, "Idou02no11", 17, {0, 0}, {"se23"}},
      {"basket, piece there", {}, "Idou03no11", 22, {0, 0}, {"se46"}},
      {"basket, piece taken", {81}, "Idou03no11", 23, {0, 0}, {"se46"}},
      {"shelf, tin there", {}, "Idou04no11", 24, {0, 0}, {"se23"}},
      {"shelf, tin taken", {87}, "Idou04no11", 25, {0, 0}, {"se23"}},
      {"umbrella stand, rod there", {}, "Idou05no11", 41, {0, 0}, {}},
      {"umbrella stand, rod taken", {85}, "Idou05no11", 42, {0, 0}, {}},
      {"chest, case there", {}, "Idou06no11", 45, {0, 0}, {}},
      {"chest, case taken", {88}, "Idou06no11", 46, {0, 0}, {}},
      {"tin of odds, spring there: silent", {}, "Idou07no11", 48, {0, 0}, {}},
      {"tin of odds, spring taken", {83}, "Idou07no11", 50, {0, 0}, {"se11"}},
      {"bookshelf, note there", {}, "Idou08no11", 61, {0, 0}, {"se69"}},
      {"bookshelf, note taken", {84}, "Idou08no11", 62, {0, 0}, {"se69"}},
      {"bird cage, piece there", {}, "Idou09no11", 65, {0, 0}, {"se28"}},
      {"bird cage, piece taken", {82}, "Idou09no11", 66, {0, 0}, {"se28"}},
      {"tall clock without its face", {}, "Idou10no11", 71, {0, 0}, {"se64"}},
      {"tall clock with its face", {115}, "Idou10no11", 72, {0, 0}, {"se64"}},
      {"lever, nothing placed", {}, "Idou11no11", 0, {0, 0}, {"se12"}},
      {"lever, only the face placed", {115}, "Idou11no11", 0, {0, 0}, {"se12"}},
      {"lever, only the clock placed", {120}, "Idou11no11", 0, {0, 0}, {"se12"}},
      {"lever, both placed: acts", {115, 120}, "Idou11no11", 0, {0, 0}, {"se12", "se06"}, {118}},
      {"lever, already acted", {115, 120, 118}, "Idou11no11", 0, {0, 0}, {"se12"}},
      {"niche, shut", {}, "Idou12no11", 73, {0, 0}, {}},
      {"niche, opened", {119}, "Idou12no11", 74, {0, 0}, {"se11"}},
      {"niche, clock in", {119, 120}, "Idou12no11", 75, {0, 0}, {"se11"}},
      {"niche, clock going", {119, 120, 118}, "Idou12no11", 76, {0, 0}, {"se11"}},
      {"unlisted: clock in, niche shut", {120}, "Idou12no11", 0, {0, 0}, {}},
      {"unlisted: lever acted alone", {118}, "Idou12no11", 0, {0, 0}, {}},
      {"unlisted: opened, lever acted, no clock", {119, 118}, "Idou12no11", 0, {0, 0}, {}},
      {"unlisted: clock going, niche shut", {120, 118}, "Idou12no11", 0, {0, 0}, {}},
      {"desk drawer, glass there: silent", {}, "Idou13no11", 26, {0, 0}, {}},
      {"desk drawer, glass taken", {78}, "Idou13no11", 28, {0, 0}, {"se23"}},
      {"tin box, gear there: silent", {}, "Idou14no11", 0, {7, 2}, {}},
      {"tin box, gear taken", {90}, "Idou14no11", 0, {7, 4}, {"se14"}},
      {"cabinet, torch there: silent", {}, "Idou15no11", 51, {0, 0}, {}},
      {"cabinet, torch taken", {79}, "Idou15no11", 58, {0, 0}, {"se11"}},
  };
  for (const MoveRow& r : cases) checkMove(r);
}

// ---- the three covers

TEST_F(Room11, TheCoversComeOffOnePerPressAndAFourthPressDoesNothing) {
  start({});
  const std::vector<int> covers{kFirstCover, kSecondCover, kThirdCover};
  // Entry by press, each listing the first, second and third cover.
  const std::vector<std::vector<bool>> shownAfter = {{false, true, true}, {false, false, true}, {false, false, false}};
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE("press " + std::to_string(press + 1));
    op("Idou01no11");
    // The changes add up from the start of the test: {98} after the first press, {98, 99} after
    // the second and all three after the third. The end of the range is one past the last element
    // wanted, hence press + 1.
    EXPECT_EQ(written(), std::vector<int>(covers.begin(), covers.begin() + press + 1));
    EXPECT_EQ(coversShown(), shownAfter[static_cast<std::size_t>(press)]);
    EXPECT_EQ(sounds(), Sounds{"se70"});
    EXPECT_EQ(view(), kAway);
  }
  // With all three flags set there is no cover left to lift, so the press may neither sound nor
  // change a flag.
  op("Idou01no11");
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(written(), covers);
}

// The scene's start hides again what the stored covers say is off, and only for the three
// states the presses leave; it writes nothing and plays nothing.
TEST_F(Room11, TheStartHidesAgainTheCoversAlreadyOff) {
  struct Case { const char* what; std::vector<int> flagsSet; std::vector<bool> shown; };
  // A cover counts as off only if the ones before it are off too. That is why {98, 100} shows all
  // three covers and does not hide the first and third.
  const Case cases[] = {
      {"none off", {}, {true, true, true}},
      {"first off", {kFirstCover}, {false, true, true}},
      {"first two off", {kFirstCover, kSecondCover}, {false, false, true}},
      {"all three off", {kFirstCover, kSecondCover, kThirdCover}, {false, false, false}},
      {"odd: second alone", {kSecondCover}, {true, true, true}},
      {"odd: third alone", {kThirdCover}, {true, true, true}},
      {"odd: first and third", {kFirstCover, kThirdCover}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    // The flags have to be in the store before the load, because the scene's start is what reads
    // them.
    reload();
    EXPECT_EQ(coversShown(), c.shown);
    EXPECT_TRUE(sounds().empty());
    // Changes are counted against the flags the case began with, so an empty list means the start
    // left those as they were.
    EXPECT_EQ(written(), std::vector<int>{});
  }
}

// Goes the whole way a player would: saved settings, the title scene, its continue button, then
// the room. The test above puts the flags straight into the store and so does not cover reading
// them back from the settings.
TEST_F(Room11, AContinuedRoomShowsOnlyTheLastCoverAndTheNextPressLiftsIt) {
  host().settings().set(core::roomSaveKey(11, kFirstCover), 1);
  host().settings().set(core::roomSaveKey(11, kSecondCover), 1);
  ASSERT_TRUE(host().engine().loadScene("no11title"));
  host().frames(1);
  tap("Title/Continue");
  // The room does not replace the title at once after the tap, so time has to pass before the
  // active scene is checked.
  host().wait(1.2);
  // Stops here if the title is still active, since the cover objects looked up next belong to the
  // room scene.
  ASSERT_EQ(host().engine().activeScene(), "no11room1");
  EXPECT_EQ(coversShown(), (std::vector<bool>{false, false, true}));
  // Throws away what the title and the change of scene played, leaving only the sound of the press
  // below.
  sounds();
  op("Idou01no11");
  EXPECT_TRUE(flag(kThirdCover));
  EXPECT_EQ(coversShown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(sounds(), Sounds{"se70"});
}

// ---- pick-ups

TEST_F(Room11, APickUpSetsItsFlagsShowsItsPageAndViewAndRepeats) {
  // Got flags skip numbers here as well: 80 to 82 are the three pieces of item 3, and 86 is the
  // second part of item 6, so item 6 has 85 and item 7 has 87. Items 9 and 10 have 0 as their
  // view, which means that they name none.
  const PickUpRow cases[] = {
      {"Item1get1no11", {1, 78}, 1, 28},
      {"Item2get1no11", {2, 79}, 2, 58},
      {"Item4get1no11", {4, 83}, 4, 50},
      {"Item5get1no11", {5, 84}, 5, 62},
      {"Item6get1no11", {6, 85}, 6, 42},
      {"Item7get1no11", {7, 87}, 7, 25},
      {"Item8get1no11", {8, 88}, 8, 46},
      {"Item9get1no11", {9, 89}, 9, 0},
      {"Item10get1no11", {10, 90}, 10, 0},
  };
  for (const PickUpRow& r : cases) checkPickUp(r);
}

// Whatever the order, the first piece alone puts item 3 in hand; the page counts the pieces.
TEST_F(Room11, ItemThreesPiecesCountInAnyOrder) {
  struct Piece { const char* op; int got, view; };
  const Piece pieces[] = {{"Item3get1no11", 80, 17}, {"Item3get2no11", 81, 23}, {"Item3get3no11", 82, 66}};
  // Has to begin in ascending order: next_permutation steps upwards and returns false after the
  // highest order, so only a sorted start visits all six.
  int order[] = {0, 1, 2};
  do {
    SCOPED_TRACE(std::string(pieces[order[0]].op) + " " + pieces[order[1]].op + " " + pieces[order[2]].op);
    // Each order needs an empty store, or its first piece would not be the first.
    start({});
    for (int k = 0; k < 3; ++k) {
      const Piece& p = pieces[order[k]];
      op(p.op);
      EXPECT_TRUE(flag(p.got));
      // Flag 3 is cleared at the end of every round, so finding it set means that this very
      // pick-up wrote it, which only round 0 may do.
      EXPECT_EQ(flag(3), k == 0) << "only the first piece writes the held flag";
      // The page depends on how many pieces are got, not on which: taking the third piece first
      // still opens page 1, and the next one page 2.
      EXPECT_EQ(closeUpX(), pageX(3, k + 1));
      EXPECT_EQ(view(), p.view);
      EXPECT_EQ(sounds(), Sounds{"se01"});
      setFlag(3, false);  // shows whether a later piece writes the held flag again
    }
    op(pieces[order[0]].op);
    EXPECT_EQ(closeUpX(), pageX(3, 3)) << "taken again with all three: still the third page";
    EXPECT_FALSE(flag(3));
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

// Two flags guard this pick-up: 100 must be set and 86 must not be. When it succeeds, 86 is the
// only flag it writes; held flag 6 is left alone, since that comes with the first part.
TEST_F(Room11, TheSecondPartOfItemSixIsTakenOnceTheThirdCoverIsOffAndOnlyOnce) {
  struct Case { const char* what; std::vector<int> flagsSet; bool takes; };
  const Case cases[] = {
      {"covers on", {}, false},
      {"two covers off", {kFirstCover, kSecondCover}, false},
      {"third cover off", {kFirstCover, kSecondCover, kThirdCover}, true},
      {"third cover off, part already taken", {kFirstCover, kSecondCover, kThirdCover, 86}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.flagsSet);
    op("Item6get2no11");
    EXPECT_EQ(written(), c.takes ? std::vector<int>{86} : std::vector<int>{});
    EXPECT_EQ(sounds(), c.takes ? Sounds{"se01"} : Sounds{});
    // The pick-up opens page 2 even though 85 is not set in this case. The chooser is stricter and
    // opens nothing for item 6 when 86 is there without 85.
    EXPECT_EQ(closeUpX(), c.takes ? pageX(6, 2) : pageX(1, 2));
    EXPECT_EQ(view(), kAway);
  }
}

// ---- uses

TEST_F(Room11, EachUseDoesItsRowOnSuccess) {
  // The parts build on each other: item 10 sets 108, item 4 sets 112 and item 6 sets 109; item 9
  // then needs 109 and sets 107, and item 8 needs 107 and sets 120. The rows also pin what a use
  // does not ask for. Item 9 goes in with 109 alone, item 6 needs 86 but not 85, and Item4use3no16
  // needs 88 but not 83. Item 2 writes the same flag 116 from three places, each with its own
  // view.
  const UseRow cases[] = {
      {"Item1use1no11", {1, 78, 11}, 31, {0, 0}, {"se04"}, {}, 0},
      {"Item2use1no11", {2, 79, 12}, 37, {0, 0}, {}, {116}, 0, "silent"},
      {"Item2use2no11", {2, 79, 12}, 38, {0, 0}, {}, {116}, 0, "silent"},
      {"Item2use3no11", {2, 79, 12}, 39, {0, 0}, {}, {116}, 0, "silent"},
      {"Item3use1no11", {3, 80, 81, 82, 13}, 72, {0, 0}, {"se17"}, {13, 23, 115}, 3, "all three pieces"},
      {"Item4use1no11", {4, 83, 14}, 0, {9, 3}, {"se01"}, {14, 24, 112}, 4},
      {"Item4use3no16", {4, 83, 88, 14}, 0, {0, 0}, {"se43"}, {14, 24, 145}, 4},
      {"Item4use3no16", {4, 88, 14}, 0, {0, 0}, {"se43"}, {14, 24, 145}, 4, "item 4's got flag aside"},
      {"Item5use1no11", {5, 84, 15}, 0, {5, 2}, {"se01"}, {110}, 0},
      {"Item6use1no11", {6, 85, 86, 16}, 0, {9, 4}, {"se01"}, {16, 26, 109}, 6},
      {"Item6use1no11", {6, 86, 16}, 0, {9, 4}, {"se01"}, {16, 26, 109}, 6, "the first part's got flag aside"},
      {"Item8use1no11", {8, 88, 107, 18}, 75, {0, 0}, {"se01"}, {18, 28, 120}, 8},
      {"Item9use1no11", {9, 89, 109, 19}, 0, {8, 3}, {"se01"}, {19, 29, 107}, 9, "without gear or spring"},
      {"Item10use1no11", {10, 90, 20}, 0, {9, 2}, {"se01"}, {108}, 0},
  };
  for (const UseRow& r : cases) checkUse(r);
}

TEST_F(Room11, AUseMissingARequirementDoesNothing) {
  // Item 3 gets three rows, each lacking a different piece, so no piece can go untested. Item 9
  // with 108 and 112 but no 109 is refused, which makes 109 the deciding flag. For item 5 the
  // obstacle is a flag too many: 110 is set by its own use, so it blocks the next one.
  const RefusedRow cases[] = {
      {"not selected", "Item1use1no11", {1, 78}},
      {"selected, not got", "Item1use1no11", {1, 11}},
      {"another item selected", "Item2use1no11", {2, 79, 1, 78, 11}},
      {"selected, not got", "Item2use1no11", {2, 12}},
      {"selected, not got", "Item2use2no11", {2, 12}},
      {"not selected", "Item2use3no11", {2, 79}},
      {"selected, not got", "Item2use3no11", {2, 12}},
      {"third piece missing", "Item3use1no11", {3, 80, 81, 13}},
      {"first piece missing", "Item3use1no11", {3, 81, 82, 13}},
      {"second piece missing", "Item3use1no11", {3, 80, 82, 13}},
      {"not selected", "Item4use1no11", {4, 83}},
      {"selected, not got", "Item4use1no11", {4, 14}},
      {"item 8 not yet taken", "Item4use3no16", {4, 83, 14}},
      {"already unfolded", "Item5use1no11", {5, 84, 110, 15}},
      {"selected, not got", "Item5use1no11", {5, 15}},
      {"only the first part", "Item6use1no11", {6, 85, 16}},
      {"selected, the movement not yet in", "Item8use1no11", {8, 88, 18}},
      {"movement in, not selected", "Item8use1no11", {8, 88, 107}},
      {"selected, not got", "Item8use1no11", {8, 107, 18}},
      {"no pendulum in it", "Item9use1no11", {9, 89, 108, 112, 19}},
      {"selected, not got", "Item9use1no11", {9, 109, 19}},
      {"not selected", "Item10use1no11", {10, 90}},
      {"selected, not got", "Item10use1no11", {10, 20}},
  };
  for (const RefusedRow& r : cases) checkRefused(r);
}

// The uses that keep their item act again each time, the item still selected; the note
// unfolds once.
TEST_F(Room11, KeptItemsActAgainExceptTheNoteWhichUnfoldsOnce) {
  // "again" says whether the second use acts, and "second" is what it plays. Both are needed,
  // because item 2 acts again without a sound and cannot be told from a refusal by sound alone.
  struct Case { const char* op; int item; std::vector<int> flagsSet; bool again; Sounds second; };
  const Case cases[] = {
      {"Item1use1no11", 1, {1, 78, 11}, true, {"se04"}},
      {"Item2use2no11", 2, {2, 79, 12}, true, {}},
      {"Item10use1no11", 10, {10, 90, 20}, true, {"se01"}},
      {"Item5use1no11", 5, {5, 84, 15}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    start(c.flagsSet);
    op(c.op);
    // The first use supplies the expected page and view, so the table need not repeat them. For
    // item 1 the view moves to 31 and the page stays put; for item 10 the page becomes page 2 of
    // item 9 and the view stays.
    const float page = closeUpX();
    const int shown = view();
    // View and panel are both moved away before the second use, since leftovers of the first would
    // look like a success.
    showView(kAway);
    Obj::find("Items/PanelItems").setLocalPosition({pageX(1, 2), 0, 0});
    // Removes the first use's sounds, so the list below belongs to the second use alone.
    sounds();
    op(c.op);
    EXPECT_EQ(sounds(), c.second);
    EXPECT_EQ(view(), c.again ? shown : kAway);
    EXPECT_EQ(closeUpX(), c.again ? page : pageX(1, 2));
    EXPECT_TRUE(flag(core::selectedFlag(c.item))) << "still selected";
    EXPECT_TRUE(frameShown(c.item));
  }
}

// ---- the close-up chooser

TEST_F(Room11, TheChooserOpensThePageItsFlagsDescribe) {
  // Items 8 and 9 open a page only for states reached in order. Item 9 has page 1 with 89, page 2
  // with 108 added, page 3 with 112 and page 4 with 109; a later flag without an earlier one, such
  // as 89 with 112 but no 108, opens nothing. Item 8 likewise needs 89 before 107 counts. Item 3
  // is free of order: any one piece gives page 1, any two page 2.
  const ChooserRow cases[] = {
      {"item 1", {78, 11}, 1, 1},
      {"item 2", {79, 12}, 2, 1},
      {"item 4", {83, 14}, 4, 1},
      {"item 7", {87, 17}, 7, 1},
      {"item 7 with its gear taken", {87, 90, 17}, 7, 1},
      {"item 10", {90, 20}, 10, 1},
      {"item 2 not selected", {79, 11, 78}, 2, 0},
      {"item 4 held, not got", {4, 14}, 4, 0},
      {"item 5 folded", {84, 15}, 5, 1},
      {"item 5 unfolded", {84, 110, 15}, 5, 2},
      {"item 6, rod only", {85, 16}, 6, 1},
      {"item 6, both parts", {85, 86, 16}, 6, 2},
      {"item 6, bob only", {86, 16}, 6, 0},
      {"item 3, no piece", {3, 13}, 3, 0},
      {"item 3, first piece", {80, 13}, 3, 1},
      {"item 3, second piece", {81, 13}, 3, 1},
      {"item 3, third piece", {82, 13}, 3, 1},
      {"item 3, first and second", {80, 81, 13}, 3, 2},
      {"item 3, first and third", {80, 82, 13}, 3, 2},
      {"item 3, second and third", {81, 82, 13}, 3, 2},
      {"item 3, all three", {80, 81, 82, 13}, 3, 3},
      {"item 8, alone", {88, 18}, 8, 1},
      {"item 8, movement taken", {88, 89, 18}, 8, 2},
      {"item 8, movement in", {88, 89, 107, 18}, 8, 3},
      {"item 8, movement in but not taken", {88, 107, 18}, 8, 0},
      {"item 9, empty", {89, 19}, 9, 1},
      {"item 9, gear in", {89, 108, 19}, 9, 2},
      {"item 9, gear and spring in", {89, 108, 112, 19}, 9, 3},
      {"item 9, complete", {89, 108, 112, 109, 19}, 9, 4},
      {"item 9, spring without the gear", {89, 112, 19}, 9, 0},
      {"item 9, pendulum without the spring", {89, 108, 109, 19}, 9, 0},
      {"item 9, pendulum alone", {89, 109, 19}, 9, 0},
      {"item 9 not got", {9, 19}, 9, 0},
  };
  for (const ChooserRow& r : cases) checkChooser(r);
}

// Item 4 used up at the chest would leave the movement without its spring: the close-up then
// never shows the page with the pendulum's hook, and the way out is lost. No spot of the scene
// calls that use, and the movement's pages take their items only in order.
TEST_F(Room11, ItemFourIsFittedOnlyIntoTheMovementAndEachPartOnItsOwnPage) {
  // Everything the next step needs is already held: the gear is in (108), both parts of item 6 are
  // got (85, 86), and item 4 is selected (14). Only 112 is absent, and the use tried below does
  // not set it.
  start({4, 83, 88, 89, 9, 10, 90, 108, 6, 85, 86, 14});
  op("Item4use3no16");
  // Flag 24 marks item 4 as used up, so it can no longer be put where 112 would be set.
  ASSERT_TRUE(flag(24));
  // Selects item 9 directly in the store; the use has cleared 14, so no other item is selected.
  setFlag(19);
  openItem(9);
  EXPECT_EQ(closeUpX(), pageX(9, 2)) << "the movement is stuck on the spring's page";

  std::map<std::string, std::vector<std::string>> callers;  // operation -> buttons
  std::vector<Obj> stack;
  for (platform::ObjectId r : host().engine().roots()) stack.emplace_back(r);
  // Walks the whole scene from its roots, depth first. The visiting order does not matter, because
  // every operation checked below is expected to have exactly one button.
  while (!stack.empty()) {
    Obj o = stack.back();
    stack.pop_back();
    // Tells whether the object has a button before its click list is read; most of a scene need
    // not have one.
    if (o.record().button)
      for (const auto& b : o.button().onClick) callers[b.operation].push_back(o.path());
    for (Obj c : o.children()) stack.push_back(c);
  }
  // Uses count because indexing a map would add an empty entry for a missing key.
  EXPECT_EQ(callers.count("Item4use3no16"), 0u);
  // The page in each path is what enforces the order. Page 2 of item 9 opens only with 108 set,
  // which the button on page 1 does; page 3 needs 112, set from page 2. Item 9's own button sits
  // on page 2 of item 8, which opens once 88 and 89 are set.
  const std::pair<const char*, const char*> fits[] = {
      {"Item10use1no11", "Items/PanelItems/Page9_1/Item10use1no11"},
      {"Item4use1no11", "Items/PanelItems/Page9_2/Item4use1no11"},
      {"Item6use1no11", "Items/PanelItems/Page9_3/Item6use1no11"},
      {"Item9use1no11", "Items/PanelItems/Page8_2/Item9use1no11"},
  };
  // Compares the full list of buttons, so a second button calling the same operation fails as
  // surely as a missing one, for which the map yields an empty list.
  for (const auto& [operation, button] : fits) EXPECT_EQ(callers[operation], std::vector<std::string>{button});
}

}  // namespace
