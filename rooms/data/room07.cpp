// Room 7: the toymaker's bedroom.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 7's flags that its tables name.
enum : int {
  // Pick-up flags, again 77 plus the item number. They record that an item was taken and stay set
  // after it is used up; used(n) marks that instead.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87,
  // 105 to 108 are the four steps that build up item 6, in the order items 3, 7, 8, 9. The names
  // have to be matched to the steps with care, because item 6's close-up rule tests all four
  // together.
  Item4Applied = 104, Item3Applied = 105, Item7Applied = 106, Item8Applied = 107,
  // Unlike the other flags in this enum, Anime1Pending is switched off again: Item6use1no07 sets
  // it and the last step of the timeline clears it.
  Item9Applied = 108, Item10Applied = 109, Item6Applied = 110, Anime1Pending = 111,
  // Stands outside the run of the others. It makes Item5use1no50 act once: the row demands it
  // unset and then sets it.
  Item5Applied = 123,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;

// Most uses that spend an item set its applied flag, set used(n), clear selected(n) and hide the
// frame. Leaving out the clear would keep a spent item selected, and the use rows test
// selected(n). Items 1, 2, 4 and 10 are not spent by their rows, so they can be used again, which
// only sets the same flags once more.
RoomTable controller() {
  RoomTable t;
  // The path to item 6's final use: item 4 turns item 3 to page 3_2, and item 10 sets
  // Item10Applied; item 3 needs both and shows page 6_2. Items 7, 8 and 9 bring pages 6_3, 6_4 and
  // 6_5. Item 6 then demands Item9Applied, the last of the steps, before it goes to view 56 and
  // arms the animation. LRboxno07 leads to view 36 only while item 3 is not taken; afterwards it
  // shows view 30.
  t.operations = {
      // Move rules.
      twoWay("Idou01no07", Item10Got, {page(5, 3), sound(47)}, {page(5, 2), sound(47)}),
      twoWay("Idou02no07", Item8Got, {view(5), sound(14)}, {view(4), sound(14)}),
      // Item 2 taken without item 1 is not listed: nothing, no sound.
      branches("Idou03no07", {{{on(Item1Got), on(Item2Got)}, {view(17), sound(46)}},
                              {{on(Item1Got), off(Item2Got)}, {view(16), sound(46)}},
                              {{off(Item1Got), off(Item2Got)}, {view(14), sound(46)}}}),
      twoWay("Idou04no07", Item7Got, {view(40), sound(16)}, {view(39), sound(16)}),
      twoWay("Idou05no07", Item6Got, {view(44)}, {view(43)}),
      twoWay("Idou06no07", Item9Got, {sound(23), view(49)}, {view(47)}),
      twoWay("Idou07no07", Item4Got, {sound(23), view(54)}, {view(52)}),
      twoWay("Idou08no07", Item3Got, {view(37)}, {view(30)}),
      twoWay("Idou09no07", Item5Got, {view(19)}, {view(18)}),
      twoWay("Idou10no07", Item6Applied, {view(57)}, {view(27)}),
      always("LRboxno07", {sound(SePress), when({on(Item3Got)}, {view(30)}, {sound(SeSuccess), view(36)})}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no07", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(15)}),
      always("Item2get1no07", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(17)}),
      always("Item3get1no07", {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(37)}),
      always("Item4get1no07", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(54)}),
      // Gives item 5 under item 9's got flag, not item 5's own.
      always("Item5get1no50", {set(Item9Got), set(held(5)), sound(SeItemGot), page(5, 1)}),
      always("Item6get1no07", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(44)}),
      always("Item7get1no07", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(40)}),
      always("Item8get1no07", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(5)}),
      always("Item9get1no07", {set(held(9)), set(Item9Got), sound(SeItemGot), page(9, 1), view(49)}),
      always("Item10get1no07", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1)}),

      // Uses.
      guarded("Item1use1no07", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(59)}, {sound(SeNoFit)}),
      guarded("Item2use1no07", {on(selected(2)), on(Item2Got)},
              {set(held(5)), set(Item5Got), sound(SeItemGot), page(5, 1), view(19)}, {sound(33)}),
      guarded("Item3use1no07", {on(selected(3)), on(Item3Got), on(Item4Applied), on(Item10Applied)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(17), page(6, 2)}),
      guarded("Item4use1no07", {on(selected(4)), on(Item4Got)}, {set(Item4Applied), sound(SeMechanism), page(3, 2)}),
      // Tests item 9's got flag, the one Item5get1no50 sets.
      guarded("Item5use1no50", {on(selected(5)), on(Item9Got), off(Item5Applied)},
              {set(Item5Applied), set(used(5)), clear(selected(5)), sound(21), hideFrame(5)}),
      guarded("Item6use1no07", {on(selected(6)), on(Item6Got), on(Item9Applied)},
              {set(Item6Applied), set(Anime1Pending), set(used(6)), clear(selected(6)), sound(50), sound(SeAnimation),
               hideFrame(6), view(56)}),
      guarded("Item7use1no07", {on(selected(7)), on(Item7Got)},
              {set(Item7Applied), sound(49), set(used(7)), clear(selected(7)), hideFrame(7), page(6, 3)}),
      guarded("Item8use1no07", {on(selected(8)), on(Item8Got)},
              {set(Item8Applied), set(used(8)), clear(selected(8)), sound(49), page(6, 4), hideFrame(8)}),
      guarded("Item9use1no07", {on(selected(9)), on(Item9Got)},
              {set(Item9Applied), set(used(9)), clear(selected(9)), sound(SeItemGot), page(6, 5), hideFrame(9)}),
      guarded("Item10use1no07", {on(selected(10)), on(Item10Got)}, {set(Item10Applied), view(29)}),

      escape({cleared(7), fadeTo("no07ending1", 3), sound(SeEscape), saveGlobal(), removeSelf()}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 7;
  // The highest view in the tables is 59, reached by using item 1, so 60 leaves no room for
  // another number if views count from 0.
  r.views = 60;
  // Item 6 needs its five pages for the unbuilt state and the four steps. Item 7 has a single
  // page, so no row may show page 7_2.
  r.closeUp = {{3, 3, 3, 3, 3, 5, 1, 3, 5, 5}};
  r.controller = controller();
  // Each building step hides the icon of the state it leaves: Item3Applied hides ITEM06_1,
  // Item7Applied hides ITEM06_2, and so on. There are four rows for five states because no later
  // step replaces the last one.
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item4Applied}),
      hideWhen("ITEM06_1", "Icon6_1", {Item3Applied}),
      hideWhen("ITEM06_2", "Icon6_2", {Item7Applied}),
      hideWhen("ITEM06_3", "Icon6_3", {Item8Applied}),
      hideWhen("ITEM06_4", "Icon6_4", {Item9Applied}),
  };
  // Item 6's rule spells out each state in full, so at most one entry can match and their order
  // does not matter. With items 3 and 7 applied and 8 and 9 not, the third entry gives page 3, the
  // page Item7use1no07 showed when it was used. A new building step would need a condition in
  // every entry.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      byFlag(3, Item3Got, Item4Applied, 1, 2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      // Built in the order 3, 7, 8, 9: the page of the last step done; any other set opens nothing.
      {6,
       {on(Item6Got)},
       {{{off(Item3Applied), off(Item7Applied), off(Item8Applied), off(Item9Applied)}, 1},
        {{on(Item3Applied), off(Item7Applied), off(Item8Applied), off(Item9Applied)}, 2},
        {{on(Item3Applied), on(Item7Applied), off(Item8Applied), off(Item9Applied)}, 3},
        {{on(Item3Applied), on(Item7Applied), on(Item8Applied), off(Item9Applied)}, 4},
        {{on(Item3Applied), on(Item7Applied), on(Item8Applied), on(Item9Applied)}, 5}}},
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      firstPage(9, Item9Got),
      firstPage(10, Item10Got),
  };
  // Box 1 leads to view 48, from which taking item 9 goes on to 49. Box 2 tests Item9Got and leads
  // to 53, then 54 with item 4.
  r.locks = {
      {.name = "No07box1Answer", .dials = 3, .values = 10, .code = {1, 8, 5},
       .sounds = {SeSuccess}, .result = toView(48)},
      {.name = "No07box2Answer", .dials = 3, .values = 10, .code = {6, 4, 2},
       .guard = {on(Item9Got)}, .sounds = {SeSuccess}, .result = toView(53)},
  };
  // The cue tests Anime1Pending, so setting that flag is what starts the run. The five props go
  // one by one at 1, 1.5, 2, 2.5 and 3, and at 3.5 the view changes to 57, the one Idou10no07
  // shows once Item6Applied is set. Clearing the flag in that last step ends the cue's condition;
  // left set, it would also keep Kesi3 hidden. Every prop a step hides is listed in .props.
  r.timelines = {
      {.name = "No07Anime1", .trigger = "Anime1", .props = {"bed1", "bed2", "bed3", "bed4", "bed5"}, .views = {57},
       .cues = {{.when = {on(Anime1Pending)}}},
       .steps = {{1, {hide("bed1")}}, {1.5f, {hide("bed2")}}, {2, {hide("bed3")}}, {2.5f, {hide("bed4")}},
                 {3, {hide("bed5")}}, {3.5f, {view(57), clear(Anime1Pending)}}}},
  };
  // follow differs from hideWhile in use here: its flag goes off again, so Kesi3 comes back, while
  // the other three go by flags that stay set and are gone for good.
  r.props = {
      hideWhile("Del1No50", {"Kesi1"}, Item6Applied),
      hideWhile("Del2No50", {"Kesi2"}, Item10Applied),
      // Hidden while the animation is armed, back once its last step has run.
      follow("Del3No50", "Kesi3", Anime1Pending),
      hideWhile("Del4No50", {"Kesi4"}, Item3Applied),
  };
  return r;
}
}  // namespace

const RoomData& room07() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
