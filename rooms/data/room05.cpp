// Room 5: the basement workshop.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 5's flags that its tables name.
enum : int {
  // Here the got flags run in step with the items, 77 plus the item number: item 1 is 78 and item
  // 10 is 87. The flags from 104 on keep no such order.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87, Item2Applied = 104,
  // The 2 at the end of a name marks the operation that sets it, not the order of play:
  // Item6use2no05 sets Item6Applied2 (108), and Item6use1no05 demands it before setting
  // Item6Applied (109).
  Item4Applied = 105, Idou02Done = 106, Item3Applied = 107, Item6Applied2 = 108,
  Item6Applied = 109, Item9Applied = 110, Idou06Done = 111, Item5Applied = 112,
  Item1Applied = 113, Item2Applied2 = 114,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;

// Several spots here have three states, written as branches over two flags. Only three of the four
// combinations are listed, because the second flag is expected to follow the first; the fourth
// matches no entry and the row does nothing. In Idou04no05, items 3 and 6 both applied give view
// 9, item 3 alone view 8, neither view 7.
RoomTable controller() {
  RoomTable t;
  // One chain to keep intact: Item6Applied makes Idou13no05 show view 41, where item 1 is still to
  // be taken; using item 1 sets Item1Applied, so Idou10no05 shows view 34 until item 9 is taken;
  // item 9, once Item4Applied is set, gives Item9Applied, which item 5's use requires. Item 2 is
  // never marked used or deselected by its rows, since it has two separate uses that both test
  // selected(2). Item8use1no05 repeats the three entries of Idou05no05 after its own, so a change
  // to one has to be made in both.
  t.operations = {
      // Move rules.
      twoWay("Idou01no05", Item6Got, {page(7, 3)}, {page(7, 2)}),
      always("Idou02no05", {set(Idou02Done), page(10, 2), sound(SeMechanism)}),
      twoWay("Idou03no05", Item2Got, {view(4)}, {view(3)}),
      branches("Idou04no05", {{{on(Item3Applied), on(Item6Applied)}, {view(9)}},
                              {{on(Item3Applied), off(Item6Applied)}, {view(8)}},
                              {{off(Item3Applied), off(Item6Applied)}, {view(7)}}}),
      branches("Idou05no05", {{{on(Item9Applied), on(Idou06Done)}, {sound(29), view(19)}},
                              {{on(Item9Applied), off(Idou06Done)}, {sound(29), view(18)}},
                              {{off(Item9Applied), off(Idou06Done)}, {sound(29), view(17)}}}),
      always("Idou06no05", {set(Idou06Done), sound(39), view(19)}),
      twoWay("Idou07no05", Item7Got, {sound(11), view(23)}, {view(21)}),
      twoWay("Idou08no05", Item9Applied, {view(26)}, {view(25)}),
      twoWay("Idou09no05", Item10Got, {view(32), sound(11)}, {view(31), sound(11)}),
      branches("Idou10no05", {{{on(Item9Got), on(Item1Applied)}, {view(35), sound(11)}},
                              {{off(Item9Got), on(Item1Applied)}, {view(34), sound(11)}},
                              {{off(Item9Got), off(Item1Applied)}, {view(33)}}}),
      twoWay("Idou11no05", Item5Got, {view(16)}, {view(14)}),
      twoWay("Idou12no05", Item5Applied, {view(27)}, {view(24)}),
      branches("Idou13no05", {{{on(Item6Applied), on(Item1Got)}, {view(42)}},
                              {{on(Item6Applied), off(Item1Got)}, {view(41)}},
                              {{off(Item6Applied), off(Item1Got)}, {view(40)}}}),
      twoWay("Idou14no05", Item4Got, {view(47), sound(31)}, {view(46), sound(31)}),
      twoWay("Idou15no05", Item2Applied2, {view(45)}, {view(43)}),
      twoWay("Idou16no05", Item8Got, {view(53)}, {view(51)}),
      twoWay("Idou17no05", Item3Got, {view(6)}, {view(5)}),
      // The mechanism sounds on every press, also when the view stays.
      twoWay("Idou18no05", Idou06Done, {view(29), sound(SeMechanism)}, {sound(SeMechanism)}),
      always("LRboxno48", {sound(SePress), view(73)}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no05", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(42)}),
      always("Item2get1no05", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(4)}),
      always("Item3get1no05", {set(Item3Got), set(held(3)), sound(SeItemGot), page(3, 1), view(6)}),
      always("Item4get1no05", {set(Item4Got), set(held(4)), sound(SeItemGot), page(4, 1), view(47)}),
      always("Item5get1no05", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(16)}),
      // Taken from item 7's close-up: the view stays.
      always("Item6get1no05", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1)}),
      always("Item7get1no05", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(23)}),
      always("Item8get1no05", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(53)}),
      always("Item9get1no05", {set(held(9)), set(Item9Got), sound(SeItemGot), page(9, 1), view(35)}),
      always("Item10get1no05", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(32)}),

      // Uses; a refused use is silent unless its row gives a fallback.
      guarded("Item1use1no05", {on(selected(1)), on(Item1Got)},
              {sound(SeSuccess), set(Item1Applied), set(used(1)), clear(selected(1)), hideFrame(1), view(34)}),
      guarded("Item2use1no05", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), sound(SeItemGot), page(3, 2)}),
      guarded("Item2use2no05", {on(selected(2)), on(Item2Got)}, {set(Item2Applied2), sound(35), view(45)}, {view(44)}),
      guarded("Item3use1no05", {on(selected(3)), on(Item3Got), on(Item2Applied)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(36), view(11)}),
      guarded("Item4use1no05", {on(selected(4)), on(Item4Got)}, {set(Item4Applied), sound(SeMechanism), page(9, 2)}),
      // Refused before item 9 is used up, it shows item 9's spot.
      branches("Item5use1no05",
               {{{on(selected(5)), on(Item5Got), on(Item9Applied)}, {set(Item5Applied), sound(18), view(27)}},
                {{off(Item9Applied)}, {view(25)}}}),
      guarded("Item6use1no05", {on(selected(6)), on(Item6Got), on(Item6Applied2)},
              {set(Item6Applied), set(used(6)), clear(selected(6)), sound(37), hideFrame(6), view(12)}),
      // Refused, it turns item 7's close-up as Idou01no05 does.
      branches("Item6use2no05",
               {{{on(selected(6)), on(Item6Got), off(Item6Applied2)}, {set(Item6Applied2), sound(32), page(6, 2)}},
                {{on(Item6Got)}, {page(7, 3)}},
                {{}, {page(7, 2)}}}),
      always("Item7use1no49", {sound(36)}),
      // Refused, it is the spot of Idou05no05.
      branches("Item8use1no05", {{{on(selected(8)), on(Item8Got)}, {sound(38), view(15)}},
                                 {{on(Item9Applied), on(Idou06Done)}, {sound(29), view(19)}},
                                 {{on(Item9Applied), off(Idou06Done)}, {sound(29), view(18)}},
                                 {{off(Item9Applied), off(Idou06Done)}, {sound(29), view(17)}}}),
      guarded("Item9use1no05", {on(selected(9)), on(Item9Got), on(Item4Applied)},
              {set(Item9Applied), sound(17), set(used(9)), clear(selected(9)), view(26), hideFrame(9)}),
      guarded("Item10use1no05", {on(selected(10)), on(Item10Got), on(Idou02Done)}, {sound(SeMechanism), view(39)}),
      guarded("Item10use2no05", {on(selected(10)), on(Item10Got), on(Idou02Done)}, {sound(SeMechanism), view(49)}),

      escape({cleared(5), fadeTo("no05ending1", 3), sound(34), saveGlobal(), removeSelf()}),
  };
  // Entry order matters in Item6use2no05. Its second entry asks only for Item6Got, which also
  // holds whenever the first one matches; placed first, it would show page 7_3 and Item6Applied2
  // could never be set. Once that flag is set, the same press falls through to page 7_3. In
  // Item5use1no05 a refusal shows view 25 only while item 9 is not applied; after that a refusal
  // matches nothing and stays silent.
  return t;
}

// Gathers the rest of the room around the controller. The icon rows, close-up rules, locks and
// props all read the flags that the controller's rows set, so the two functions have to be changed
// together.
RoomData build() {
  RoomData r;
  r.room = 5;
  // An upper figure, not the highest view in use: the tables go no further than view 73.
  r.views = 120;
  // Items 9 and 10 have five pages each, though the rows here show only the first two of them.
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 3, 5, 5}};
  r.controller = controller();
  // Each row hides an item's first icon on the same flag that moves its close-up to page 2 in
  // closeUpRules. If the two flags differed, icon and close-up would show different states of one
  // item.
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item2Applied}),
      hideWhen("ITEM06_1", "Icon6_1", {Item6Applied2}),
      hideWhen("ITEM09_1", "Icon9_1", {Item4Applied}),
      hideWhen("ITEM10_1", "Icon10_1", {Idou02Done}),
  };
  // byFlag gives page 1 until its second flag is set and page 2 afterwards. That flag often
  // belongs to another item: Item2use1no05 sets Item2Applied and shows page 3_2, and from then on
  // item 3 opens at page 2 as well. Item 10 changes through Idou02Done, set by a move rule rather
  // than by an item.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      byFlag(3, Item3Got, Item2Applied, 1, 2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      byFlag(6, Item6Got, Item6Applied2, 1, 2),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      byFlag(9, Item9Got, Item4Applied, 1, 2),
      byFlag(10, Item10Got, Idou02Done, 1, 2),
  };
  // None of these locks has a guard, so the code alone decides. Each leads to the view before a
  // pick-up: box 1 to 22, from which Item7get1no05 goes on to 23; box 2 to 46, then 47 with item
  // 4; box 3 to 52, then 53 with item 8.
  r.locks = {
      {.name = "No05box1Answer", .dials = 3, .values = 10, .code = {7, 7, 7},
       .sounds = {SeSuccess}, .result = toView(22)},
      {.name = "No05box2Answer", .dials = 3, .values = 10, .code = {5, 4, 9},
       .sounds = {SeSuccess}, .result = toView(46)},
      // A row of twelve two-state switches.
      {.name = "No05box3Answer", .dials = 12, .values = 2, .code = {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0},
       .sounds = {SeSuccess}, .result = toView(52)},
  };
  // Kesi2 goes by Item2Applied2, the flag of item 2's second use; the first use, which changes
  // item 3, leaves it showing.
  r.props = {
      hideWhile("Del1No05", {"Kesi1"}, Item6Applied),
      hideWhile("Del2No05", {"Kesi2"}, Item2Applied2),
  };
  return r;
}
}  // namespace

// The two helpers above are local to this file, so this function is the way in to the room's data.
// The static makes build() run once, on first use rather than at program start.
const RoomData& room05() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
