// Room 14: the fountain conservatory.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 14's got and state flags.
enum : int {
  // Item 3 is found in two pieces and has two got flags, so from item 4 on the numbers sit one
  // higher than in rooms 13 and 15, where 81 is Item4Got.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item3Got2 = 81, Item4Got = 82, Item5Got = 83,
  Item6Got = 84, Item7Got = 85, Item8Got = 86, Item9Got = 87, Item10Got = 88,
  // Item 7 fits two spots, with a flag for both, 109 and 111. Neither use sets used(7) or clears
  // the selection, so it stays ready for the other spot. Item6Applied marks a change to item 5:
  // its close-up turns to page 2 and Item5use2no14 can succeed.
  Item6Applied = 107, Item3Applied = 108, Item7Applied = 109, Item4Applied = 110, Item7Applied2 = 111,
  Idou14Done = 112, Item5Applied2 = 113, Item9Applied = 119, Amime1Done = 120, Item10Applied = 121,
  // Lets Idou13no14 lead back to view 42 once the lock is solved; until then it leads to view 41.
  Box3Solved = 122,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using inventory::twoPieces;
using puzzles::toView;
using puzzles::Order;
using puzzles::DialStep;

// Pick-ups and uses set flags that the move rules read later to choose a view. Item 2's use hands
// out item 9 and item 5's first use hands out item 7, so both also set got and held flags. In the
// escape, cleared(14) comes before saveGlobal() so that the save holds the mark.
RoomTable controller() {
  RoomTable t;
  // MizuON and MizuOFF play and stop this field by name, so the three names must agree. The
  // timeline declares its own field, Taki_BGM, on the same "water14".
  t.extraFields = {{"mizu1", true, "water14"}};
  // A branch with an empty condition list is the fallback and has to stay last. For item 3, the
  // first piece taken finds the other piece's flag off, sets held(3) and opens page 1; the second
  // finds it on, falls through and opens page 2. Either order ends with both flags set, which
  // Item3use1no14 requires.
  t.operations = {
      // Move rules; the first acts on item 8's close-up.
      twoWay("Idou01no14", Item3Applied, {page(8, 3)}, {page(8, 2)}),
      twoWay("Idou02no14", Item7Applied, {view(3)}, {view(2)}),
      twoWay("Idou03no14", Item8Got, {view(6), sound(44)}, {view(5), sound(44)}),
      twoWay("Idou04no14", Item9Got, {view(10)}, {view(9)}),
      twoWay("Idou05no14", Item4Applied, {view(13)}, {view(12)}),
      twoWay("Idou06no14", Item4Applied, {view(14), sound(SeMechanism)}, {sound(SeMechanism)}),
      twoWay("Idou07no14", Item2Got, {view(18), sound(30)}, {view(17), sound(30)}),
      twoWay("Idou08no14", Item7Got, {view(20)}, {view(19)}),
      twoWay("Idou09no14", Item4Got, {view(31), sound(86)}, {view(29)}),
      twoWay("Idou10no14", Item10Got, {view(34), sound(86)}, {view(32)}),
      twoWay("Idou11no14", Item3Got, {view(40)}, {view(39)}),
      twoWay("Idou12no14", Item3Got2, {view(44), sound(57)}, {view(43), sound(57)}),
      twoWay("Idou13no14", Box3Solved, {view(42), sound(16)}, {view(41)}),
      branches("Idou14no14", {{{off(Idou14Done)}, {sound(SePress), sound(90), set(Idou14Done)}},
                              {{}, {sound(SePress)}}}),
      twoWay("Idou15no14", Item6Got, {sound(86), view(47)}, {view(45)}),
      twoWay("Idou16no14", Item1Got, {view(53), sound(14)}, {view(52), sound(14)}),
      branches("Idou17no14",
               {{{on(Idou14Done), on(Item5Applied2)}, {view(50)}},
                {{on(Idou14Done), off(Item5Applied2)}, {view(49)}},
                {{off(Idou14Done), off(Item5Applied2)}, {view(48)}}}),
      twoWay("Idou18no14", Item7Applied2, {view(23)}, {view(22)}),
      twoWay("Idou19no14", Item9Applied, {view(59)}, {view(58)}),
      branches("Idou20no14",
               {{{on(Amime1Done), on(Item10Applied)}, {view(63)}},
                {{on(Amime1Done), off(Item10Applied)}, {view(62)}},
                {{off(Amime1Done), off(Item10Applied)}, {view(57)}}}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view. Item 3
      // comes in two pieces: the first found sets the held flag, the page counts the pieces.
      always("Item1get1no14", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(53)}),
      always("Item2get1no14", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(18)}),
      branches("Item3get1no14",
               {{{off(Item3Got2)}, {set(Item3Got), set(held(3)), sound(SeItemGot), page(3, 1), view(40)}},
                {{}, {set(Item3Got), sound(SeItemGot), page(3, 2), view(40)}}}),
      branches("Item3get2no14",
               {{{off(Item3Got)}, {set(Item3Got2), set(held(3)), sound(SeItemGot), page(3, 1), view(44)}},
                {{}, {set(Item3Got2), sound(SeItemGot), page(3, 2), view(44)}}}),
      always("Item4get1no14", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(31)}),
      guarded("Item5get1no14", {off(Item5Got)}, {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1)}),
      always("Item6get1no14", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(47)}),
      // Gives item 7 but marks item 8 taken.
      always("Item7get1no33", {set(held(7)), set(Item8Got), sound(SeItemGot), page(7, 1)}),
      always("Item8get1no14", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(6)}),
      // Gives item 9 but marks item 10 taken, the flag it waits on: it acts once at most.
      guarded("Item9get1no33", {off(Item10Got)}, {set(Item10Got), set(held(9)), sound(SeItemGot), page(9, 1)}),
      always("Item10get1no14", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(34)}),

      // Uses.
      guarded("Item1use1no14", {on(selected(1)), on(Item1Got)}, {view(55), sound(SeSuccess)}, {sound(SeNoFit)}),
      guarded("Item2use1no14", {on(selected(2)), on(Item2Got)},
              {set(Item9Got), set(held(9)), page(9, 1), view(10), sound(SeItemGot)}),
      // Both pieces fitted into item 8's close-up, and used up there.
      guarded("Item3use1no14", {on(selected(3)), on(Item3Got), on(Item3Got2)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), page(8, 3), sound(SeItemGot)}),
      guarded("Item4use1no14", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), hideFrame(4), sound(17), view(13)}),
      guarded("Item5use1no14", {on(selected(5)), on(Item5Got)},
              {set(Item7Got), set(held(7)), sound(SeItemGot), view(20), page(7, 1)}),
      guarded("Item5use2no14", {on(selected(5)), on(Item5Got), on(Item6Applied)},
              {set(Item5Applied2), set(used(5)), clear(selected(5)), hideFrame(5), view(50), sound(SeItemGot)},
              {sound(88)}),
      guarded("Item6use1no14", {on(selected(6)), on(Item6Got)}, {set(Item6Applied), sound(SeItemGot), page(5, 2)}),
      guarded("Item7use1no14", {on(selected(7)), on(Item7Got)}, {set(Item7Applied), sound(43), view(3)}),
      guarded("Item7use2no14", {on(selected(7)), on(Item7Got)}, {set(Item7Applied2), sound(43), view(23)}),
      guarded("Item8use1no14", {on(selected(8)), on(Item8Got), on(Item3Applied)}, {sound(6), view(25)}),
      guarded("Item9use1no14", {on(selected(9)), on(Item9Got)},
              {set(Item9Applied), sound(89), set(used(9)), clear(selected(9)), hideFrame(9), view(59)}),
      guarded("Item10use1no14", {on(selected(10)), on(Item10Got)}, {set(Item10Applied), sound(SeItemGot), view(63)}),

      // The escape's sound starts before the fade.
      escape({cleared(14), sound(SeEscape), fadeTo("no14ending1", 2), saveGlobal(), removeSelf()}),
      always("MizuON", {play("mizu1")}),
      always("MizuOFF", {stop("mizu1")}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 14;
  r.views = 63;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.controller = controller();
  // These are the flags that also move the close-ups to page 2: both pieces for item 3,
  // Item6Applied for item 5. Icon and page must change on the same condition.
  r.iconVariants = {
      hideWhen("ITEM3_1", "Icon3_1", {Item3Got, Item3Got2}),
      hideWhen("ITEM5_1", "Icon5_1", {Item6Applied}),
  };
  // The page chosen here has to match the one the operations open directly. Item 5 is picked up on
  // page 1; item 6's use sets Item6Applied and opens page 2, and byFlag then keeps choosing page
  // 2. Item 8 opens on page 1 even after item 3 is fitted, and Idou01no14 leads on to page 2 or 3.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      twoPieces(3, Item3Got, Item3Got2),
      firstPage(4, Item4Got),
      byFlag(5, Item5Got, Item6Applied, 1, 2),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      firstPage(9, Item9Got),
      firstPage(10, Item10Got),
  };
  // A code has as many entries as there are dials, and its digits stay below values: box 1 has
  // three dials of 6 values and the code 3, 5, 2. The guards tie the locks to earlier uses, so box
  // 2 waits for item 4. Only box 3 stores a flag; the others just show their result.
  r.locks = {
      {.name = "No14box1Answer", .dials = 3, .values = 6, .code = {3, 5, 2},
       .guard = {on(Item7Applied)}, .sounds = {SeWrong, SeSuccess}, .result = toView(30)},
      {.name = "No14box2Answer", .dials = 3, .values = 10, .code = {5, 5, 5},
       .guard = {on(Item4Applied)}, .sounds = {SeSuccess}, .result = toView(33), .dialStep = DialStep::L},
      {.name = "No14box3Answer", .dials = 4, .values = 10, .code = {3, 8, 2, 2},
       .guard = {on(Item7Applied2)}, .flags = {Box3Solved}, .sounds = {SeSuccess},
       .result = toView(42), .dialStep = DialStep::L},
      {.name = "No14box4Answer", .dials = 3, .values = 10, .code = {8, 7, 3},
       .guard = {on(Item10Applied)}, .sounds = {SeSuccess},
       .result = toView(46), .order = Order::ResultFirst, .publicResult = true},
  };
  // With item 9 applied, view 61 and the water start at once, the prop and sound go at 6 s and
  // view 62 follows at 8 s. Amime1Done is set at the start, so Idou20no14 can already lead to view
  // 62 before the steps end. The other branch stores nothing, and BgmStop can end its water.
  r.timelines = {
      // Two branches: only the first requests the steps; the second leaves the water running.
      {.name = "No14Amime1", .trigger = "Amime1", .props = {"Race1"}, .views = {60, 61, 62},
       .cues = {{.when = {on(Item9Applied)}, .now = {view(61), play("Taki_BGM"), set(Amime1Done)}},
                {.when = {off(Item9Applied)}, .now = {view(60), play("Taki_BGM")}, .requestsSteps = false}},
       .steps = {{6, {hide("Race1"), stop("Taki_BGM")}}, {8, {view(62)}}},
       .extraFields = {{"Taki_BGM", true, "water14"}},
       .extraOperations = {always("BgmPlay", {play("Taki_BGM")}), always("BgmStop", {stop("Taki_BGM")})}},
  };
  // Idou14no14 and item 5's pick-up change no view, so for them these rules alone alter the scene.
  r.props = {
      hideWhile("Del1No14", {"Kesi1"}, Item7Applied),
      hideWhile("Del2No14", {"Kesi2"}, Item7Applied2),
      hideWhile("Del3No14", {"Kesi3"}, Idou14Done),
      hideWhile("Del4No14", {"Kesi4"}, Item5Applied2),
      hideWhile("Del5No14", {"Kesi5"}, Item5Got),
  };
  return r;
}
}  // namespace

// The tables are built on the first call and kept for the rest of the program, so callers may hold
// the reference. They are const: progress lives in the flags, not here.
const RoomData& room14() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
