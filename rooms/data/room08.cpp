// Room 8's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 8's flags that its tables name.
enum : int {
  // Item 6 has a got flag but no applied flag below, since no use row exists for it; its close-up
  // changes when item 9 is taken from it.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87,
  Item9Applied = 104, Item5Applied = 105, Item5Applied2 = 106,  // item 5's three steps, in order
  // Idou08Done and Anime1Pending are set together by Idou08no08 but live differently: the first
  // stays and stops a second start, the second lasts only until the animation ends.
  Item2Applied = 107, Item10Applied = 108, Item8Applied = 109, Item7Applied = 110, Idou08Done = 111,
  Item3Applied = 112, Anime1Pending = 114,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;

// Close-up pages beyond an item's opening page are reached through move rules or uses. For
// example, page 9_2 or 9_3 comes from Idou02no08 and 9_4 or 9_5 from Idou03no08, while opening
// item 9 gives page 1.
RoomTable controller() {
  RoomTable t;
  // Item 5 is worked in three steps. Using item 9 sets Item9Applied and shows page 5_3;
  // Item5use1no08 then sets Item5Applied and shows 5_4; Item5use2no08 sets Item5Applied2 and shows
  // item 3's page 3_2. Only then can item 3 be used, which leads to view 41 and so to item 1. Both
  // uses of item 5 test the same selection, and the off() condition on their own flag keeps each
  // from acting twice. Idou14no08 needs both its flags for view 49 and, unlike the three-state
  // rows, has a fallback for all other cases.
  t.operations = {
      // Move rules. Item 5's close-up follows its three steps; a set that is not a prefix opens nothing.
      branches("Idou01no08",
               {{{on(Item9Applied), on(Item5Applied), on(Item5Applied2)}, {page(5, 1)}},
                {{on(Item9Applied), on(Item5Applied), off(Item5Applied2)}, {page(5, 4), sound(57)}},
                {{on(Item9Applied), off(Item5Applied), off(Item5Applied2)}, {page(5, 3), sound(57)}},
                {{off(Item9Applied), off(Item5Applied), off(Item5Applied2)}, {page(5, 2), sound(57)}}}),
      twoWay("Idou02no08", Item9Applied, {page(9, 3), sound(47)}, {page(9, 2), sound(47)}),
      twoWay("Idou03no08", Item7Got, {page(9, 5)}, {page(9, 4)}),
      twoWay("Idou04no08", Item10Got, {view(12), sound(57)}, {view(11), sound(57)}),
      twoWay("Idou05no08", Item8Got, {view(16)}, {view(14)}),
      branches("Idou06no08", {{{on(Item8Applied), on(Item6Got)}, {view(20)}},
                              {{on(Item8Applied), off(Item6Got)}, {view(19)}},
                              {{off(Item8Applied), off(Item6Got)}, {view(18)}}}),
      twoWay("Idou07no08", Item5Got, {sound(42), view(24)}, {sound(42), view(23)}),
      twoWay("Idou08no08", Idou08Done, {sound(SePress)},
             {set(Idou08Done), set(Anime1Pending), sound(SePress), view(32)}),
      twoWay("Idou09no08", Item7Applied, {view(31)}, {view(30)}),
      twoWay("Idou10no08", Item3Got, {view(36)}, {view(35)}),
      twoWay("Idou11no08", Item1Got, {view(42)}, {view(41)}),
      branches("Idou12no08", {{{on(Idou08Done), on(Item3Applied)}, {view(43)}},
                              {{on(Idou08Done), off(Item3Applied)}, {view(39)}},
                              {{off(Idou08Done), off(Item3Applied)}, {view(38)}}}),
      twoWay("Idou13no08", Item10Applied, {view(51), sound(58)}, {view(50), sound(58)}),
      branches("Idou14no08", {{{on(Item10Applied), on(Item7Applied)}, {view(49)}}, {{}, {view(48)}}}),
      twoWay("Idou15no08", Item2Got, {view(58)}, {view(52)}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no08", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(42)}),
      always("Item2get1no08", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(58)}),
      always("Item3get1no08", {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(36)}),
      always("Item4get1no08", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(28)}),
      always("Item5get1no08", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(24)}),
      always("Item6get1no08", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(20)}),
      // Taken from item 9's close-up: the view strip stays.
      always("Item7get1no08", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1)}),
      always("Item8get1no08", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(16)}),
      // Taken from item 6's close-up: the view strip stays.
      always("Item9get1no08", {set(Item9Got), set(held(9)), sound(SeItemGot), page(9, 1)}),
      always("Item10get1no08", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(12)}),

      // Uses: none sounds a refusal.
      guarded("Item1use1no08", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(27)}),
      guarded("Item2use1no08", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), sound(18), page(6, 2)}),
      guarded("Item3use1no08", {on(selected(3)), on(Item3Got), on(Item5Applied2)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(SeSuccess), view(41)}),
      guarded("Item4use1no08", {on(selected(4)), on(Item4Got)}, {sound(18), view(15)}),
      // Item 5's two uses act once each, in this order.
      guarded("Item5use1no08", {on(selected(5)), on(Item5Got), on(Item9Applied), off(Item5Applied)},
              {set(Item5Applied), sound(SeItemGot), page(5, 4)}),
      guarded("Item5use2no08", {on(selected(5)), on(Item5Got), on(Item5Applied), off(Item5Applied2)},
              {set(Item5Applied2), sound(SeItemGot), page(3, 2)}),
      guarded("Item7use1no08", {on(selected(7)), on(Item7Got)},
              {set(Item7Applied), sound(56), set(used(7)), clear(selected(7)), hideFrame(7), view(31)}),
      guarded("Item8use1no08", {on(selected(8)), on(Item8Got)},
              {set(Item8Applied), set(used(8)), clear(selected(8)), sound(59), view(19), hideFrame(8)}),
      guarded("Item9use1no08", {on(selected(9)), on(Item9Got)}, {set(Item9Applied), sound(SeItemGot), page(5, 3)}),
      guarded("Item10use1no08", {on(selected(10)), on(Item10Got)},
              {set(Item10Applied), set(used(10)), clear(selected(10)), hideFrame(10), sound(13), view(51)}),

      escape({cleared(8), fadeTo("no08ending1", 3), sound(55), saveGlobal(), removeSelf()}),
  };
  // The first press of Idou08no08 finds Idou08Done off, sets it, arms the animation and goes to
  // view 32. Later presses only sound, so Anime1Pending cannot be set again by this row.
  return t;
}

// Fills in the parts that read the controller's flags. Page numbers and views appear both here and
// in the rows above, so a changed picture number has to be followed through both functions.
RoomData build() {
  RoomData r;
  r.room = 8;
  r.views = 60;
  // Item 5 needs four pages for its steps and item 9 five. Item 4, with two, is shown only at page
  // 1.
  r.closeUp = {{3, 3, 3, 2, 4, 3, 3, 3, 5, 5}};
  r.controller = controller();
  // Item 6's icon goes by Item9Got, a pick-up flag, because taking item 9 out of it is what
  // changes it.
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item5Applied2}),
      hideWhen("ITEM06_1", "Icon6_1", {Item9Got}),
  };
  // For item 6, byFlag jumps from page 1 to page 3. Item2use1no08 shows page 6_2, Item9get1no08
  // sets Item9Got, and the next opening gives 6_3; if item 6 is opened again before item 9 is
  // taken, it is back at page 1. Item 3 turns to page 2 with Item5Applied2, the same flag that
  // allows its use.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      byFlag(3, Item3Got, Item5Applied2, 1, 2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      // The middle page shows only when item 2 is used on it.
      byFlag(6, Item6Got, Item9Got, 1, 3),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      firstPage(9, Item9Got),
      firstPage(10, Item10Got),
  };
  // The guard holds only until item 4 is taken, so the solved lock cannot lead back to view 29
  // afterwards.
  r.locks = {
      {.name = "No08box1Answer", .dials = 3, .values = 10, .code = {3, 6, 4},
       .guard = {off(Item4Got)}, .sounds = {SeSuccess}, .result = toView(29)},
  };
  // Two steps: at 1.5 bed1 is hidden with its sound, and at 3 the view moves from 32 to 31 and the
  // pending flag is cleared. The clear belongs in the last step, as the cue's condition has to
  // hold until the run is over.
  r.timelines = {
      {.name = "No08Anime1", .trigger = "Anime1", .props = {"bed1"}, .views = {31},
       .cues = {{.when = {on(Anime1Pending)}}},
       .steps = {{1.5f, {hide("bed1"), sound(60)}}, {3, {view(31), clear(Anime1Pending)}}}},
  };
  // Kesi1 and Kesi2 go with the pick-up of items 8 and 6, so they vanish when the item is taken
  // and not when it is used. Kesi3 goes as soon as the animation is armed, since Idou08Done is set
  // by the same press.
  r.props = {
      hideWhile("Del1No08", {"Kesi1"}, Item8Got),
      hideWhile("Del2No08", {"Kesi2"}, Item6Got),
      hideWhile("Del3No08", {"Kesi3"}, Idou08Done),
      hideWhile("Del4No08", {"Kesi4"}, Item3Applied),
  };
  return r;
}
}  // namespace

const RoomData& room08() {
  // A const object shared by all callers: progress is kept in flags outside it, and nothing here
  // changes after build() returns.
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
