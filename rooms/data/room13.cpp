// Room 13's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 13's flags that its tables name.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87,
  Amime1Done = 105, Box4Solved = 106, Item2Applied = 107, Item3Applied = 109, Item5Applied = 110,
  Item7Applied = 111,
  Item4Applied = 118,  // also set by item 8's use
  Item10Applied = 119, Item9Applied = 121, Item1Applied = 122,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;
using puzzles::safe;
using puzzles::Order;
using puzzles::DialStep;

RoomTable controller() {
  RoomTable t;
  // A game continued after the safe was opened starts facing the open safe.
  t.onStart = {when({on(Box4Solved)}, {view(69)}, {view(1)})};
  t.operations = {
      // Move rules.
      twoWay("Idou01no13", Item1Got, {view(16)}, {view(15)}),
      twoWay("Idou02no13", Item8Got, {view(14)}, {view(13)}),
      // Opened, the cupboard shows the hammer until it is taken: opened alone it would show the
      // emptied cupboard, and a hammer left behind (or a save made beside it) would be lost.
      branches("Idou03no13", {{{on(Item5Applied), off(Item7Got)}, {view(19), sound(77)}},
                              {{on(Item5Applied)}, {view(20), sound(77)}},
                              {{off(Item5Applied)}, {view(18)}}}),
      twoWay("Idou04no13", Item7Applied, {view(22)}, {view(21)}),
      twoWay("Idou05no13", Item3Got, {view(32), sound(58)}, {view(30)}),
      twoWay("Idou06no13", Item6Got, {view(38), sound(58)}, {view(36)}),
      twoWay("Idou07no13", Item4Got, {view(52)}, {view(51)}),
      twoWay("Idou08no13", Item10Applied, {view(60)}, {view(58)}),
      twoWay("Idou09no13", Box4Solved, {view(64)}, {view(56)}),
      guarded("Idou10no13", {on(Box4Solved), off(Item9Got)}, {view(63)}),
      twoWay("Idou11no13", Item4Applied, {view(56)}, {view(55)}),
      // Item 1 used without item 9 is not listed: nothing happens.
      branches("Idou12no13",
               {{{on(Item9Applied), on(Item1Applied)}, {view(67)}},
                {{on(Item9Applied), off(Item1Applied)}, {view(66)}},
                {{off(Item9Applied), off(Item1Applied)}, {view(65)}}}),
      twoWay("Idou13no13", Box4Solved, {view(69)}, {view(1)}),
      twoWay("Idou14no13", Box4Solved, {view(70)}, {view(26)}),
      // Nothing before the first animation has run.
      branches("Idou15no13",
               {{{on(Amime1Done), on(Item10Got)}, {view(4)}}, {{on(Amime1Done), off(Item10Got)}, {view(3)}}}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no13", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(16)}),
      always("Item2get1no13", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(23)}),
      always("Item3get1no13", {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(32)}),
      always("Item4get1no13", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(52)}),
      // Taken from item 8's close-up: the view stays.
      always("Item5get1no13", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1)}),
      always("Item6get1no13", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(38)}),
      always("Item7get1no13", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(20)}),
      always("Item8get1no13", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(14)}),
      always("Item9get1no13", {set(Item9Got), set(held(9)), sound(SeItemGot), page(9, 1), view(61)}),
      always("Item10get1no13", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(4)}),

      // Uses.
      guarded("Item1use1no13", {on(selected(1)), on(Item1Got)},
              {set(used(1)), set(Item1Applied), clear(selected(1)), sound(80), hideFrame(1), view(67)}),
      // Once item 2 is used its spot is a way in, whatever is selected.
      branches("Item2use1no13",
               {{{on(Item2Applied)}, {view(8), sound(77)}},
                {{on(selected(2)), on(Item2Got)},
                 {set(Item2Applied), set(used(2)), clear(selected(2)), hideFrame(2), sound(SeSuccess)}}}),
      branches("Item3use1no13",
               {{{on(Item3Applied), on(Item8Got)}, {view(14), sound(77)}},
                {{on(Item3Applied)}, {view(13), sound(77)}},
                {{on(selected(3)), on(Item3Got)},
                 {set(Item3Applied), set(used(3)), clear(selected(3)), sound(SeSuccess), hideFrame(3)}}}),
      guarded("Item4use1no13", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), hideFrame(4), view(56), sound(50)}),
      guarded("Item5use1no13", {on(selected(5)), on(Item5Got)}, {set(Item5Applied), sound(18), view(19)}),
      // Opens item 8's close-up on its second page; nothing is stored.
      guarded("Item6use1no13", {on(selected(6)), on(Item6Got)}, {sound(SeMechanism), page(8, 2)}),
      guarded("Item7use1no13", {on(selected(7)), on(Item7Got)},
              {set(Item7Applied), set(used(7)), clear(selected(7)), sound(SeItemGot), hideFrame(7), view(22)}),
      // Needs item 10 taken, not item 8; leaves the state item 4's use leaves.
      guarded("Item8use1no24", {on(selected(8)), on(Item10Got)},
              {set(Item4Applied), set(used(8)), clear(selected(8)), sound(21), hideFrame(8)}),
      guarded("Item9use1no13", {on(selected(9)), on(Item9Got)},
              {set(Item9Applied), set(used(9)), clear(selected(9)), hideFrame(9), sound(17), sound(SeSuccess),
               view(66)}),
      guarded("Item10use1no13", {on(selected(10)), on(Item10Got)},
              {set(Item10Applied), set(used(10)), clear(selected(10)), hideFrame(10), sound(79), view(60)}),

      // Ways out without escaping: no cleared mark, nothing saved. The escape itself is the
      // last step of the second animation.
      always("GameEnding1",
             {sound(14), when({on(Item3Applied)}, {fadeTo("ending1", 2)}, {fadeTo("ending2", 2)}), removeSelf()}),
      always("GameEnding2", {fadeTo("ending3", 2), removeSelf()}),
  };
  t.globalSave = false;
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 13;
  r.views = 70;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.controller = controller();
  r.iconVariants = {
      hideWhen("ITEM08_1", "Icon8_1", {Item5Got}),
  };
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      firstPage(3, Item3Got),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      // Page 2 is shown only by item 6's use, which stores nothing.
      byFlag(8, Item8Got, Item5Got, 1, 3),
      firstPage(9, Item9Got),
      firstPage(10, Item10Got),
  };
  r.locks = {
      {.name = "No13box1Answer", .dials = 4, .values = 10, .code = {1, 6, 9, 5},
       .guard = {off(Item2Got)}, .sounds = {SeSuccess}, .result = toView(24)},
      {.name = "No13box2Answer", .dials = 4, .values = 10, .code = {5, 8, 3, 1},
       .sounds = {SeSuccess}, .result = toView(31), .dialStep = DialStep::L},
      {.name = "No13box3Answer", .dials = 3, .values = 10, .code = {3, 7, 1},
       .sounds = {SeSuccess}, .result = toView(37), .dialStep = DialStep::L},
      // The safe: opens again until item 9 has been taken.
      {.name = "No13box4Answer", .dials = 3, .values = 10, .code = {8, 2, 6},
       .guard = {off(Item9Got)}, .flags = {Box4Solved}, .sounds = {SeSuccess, SeAnimation},
       .result = safe(62, 63), .order = Order::Safe},
  };
  r.timelines = {
      // Runs once; a later trigger only plays the press sound.
      {.name = "No13Amime1", .trigger = "Amime1", .props = {"bed1"}, .views = {8, 9},
       .cues = {{.when = {on(Amime1Done)}, .now = {sound(SePress)}, .requestsSteps = false},
                {.now = {view(9), set(Amime1Done), sound(SePress), sound(78)}}},
       .steps = {{1, {hide("bed1")}}, {3, {view(8)}}}},
      // No guard: every trigger repeats; its last step is the room's escape.
      {.name = "No13Anime2", .trigger = "Amime1", .props = {"bed1", "bed2"}, .views = {68},
       .cues = {{.now = {view(68), sound(81), sound(82)}}},
       .steps = {{2, {hide("bed1")}}, {4, {hide("bed2")}}, {5, {cleared(13), fadeTo("no13ending1", 2), saveGlobal()}}},
       .extraOperations = {always("GdSave", {saveGlobal()})}},
  };
  r.props = {
      hideWhile("Del1No13", {"Kesi1"}, Amime1Done),
      hideWhile("Del2No13", {"Kesi2"}, Item7Applied),
      hideWhile("Del3No13", {"Kesi3"}, Item4Applied),
      hideWhile("Del4No13", {"Kesi4", "Kesi5"}, Item10Applied),
  };
  return r;
}
}  // namespace

const RoomData& room13() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
