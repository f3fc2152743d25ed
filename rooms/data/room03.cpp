// Room 3: the study with the bronze owl.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 3's flags that its tables name.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item3Got2 = 81, Item4Got = 82, Item5Got = 83,
  Item6Got = 84, Item7Got = 85, Item8Got = 86,  // 86 is also set by item 9's pick-up
  Item10Got = 94, Item4Applied = 104, Item3Applied = 105, Item7Applied = 106, Item10Applied = 133,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::firstPage;
using inventory::twoPieces;
using inventory::hideWhen;
using puzzles::toView;

RoomTable controller() {
  RoomTable t;
  t.operations = {
      // Move rules; the first turns item 7's close-up.
      twoWay("Idou01no03", Item3Applied, {page(7, 3)}, {page(7, 2)}),
      twoWay("Idou02no03", Item4Got, {view(9), sound(23)}, {view(7)}),
      twoWay("Idou03no03", Item5Got, {view(17), sound(23)}, {view(10)}),
      twoWay("Idou04no03", Item2Got, {view(23)}, {view(21)}),
      twoWay("Idou05no03", Item3Got2, {view(32)}, {view(31)}),
      twoWay("Idou06no03", Item7Got, {sound(14), view(37)}, {sound(14), view(36)}),
      twoWay("Idou07no03", Item6Got, {sound(28), view(49)}, {sound(28), view(48)}),
      twoWay("Idou08no03", Item8Got, {view(45)}, {view(43)}),

      // Pick-ups: the flags in the room's order, the item-got sound, page, view.
      always("Item1get1no03", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(38)}),
      always("Item2get1no03", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(23)}),
      // The first piece: only the piece found first sets the held flag.
      twoWay("Item3get1no03", Item3Got2, {set(Item3Got), sound(SeItemGot), page(3, 2)},
             {set(Item3Got), set(held(3)), sound(SeItemGot), page(3, 1)}),
      always("Item4get1no03", {set(Item4Got), set(held(4)), sound(SeItemGot), page(4, 1), view(9)}),
      always("Item5get1no03", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(17)}),
      always("Item6get1no03", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(49)}),
      always("Item7get1no03", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(37)}),
      always("Item8get1no03", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(45)}),
      always("Item9get1no02", {set(held(9)), set(Item8Got), sound(SeItemGot), page(9, 1), view(21)}),
      always("Item10get1no48", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(85)}),

      // Uses.
      guarded("Item1use1no03", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(42)}, {sound(SeNoFit)}),
      // Yields item 3's second piece; item 2 stays, and a repeat yields it again.
      guarded("Item2use1no03", {on(selected(2)), on(Item2Got)},
              {when({on(Item3Got)}, {set(Item3Got2), sound(SeItemGot), page(3, 2)},
                    {set(Item3Got2), set(held(3)), sound(SeItemGot), page(3, 1)}),
               view(32)}),
      guarded("Item3use1no03", {on(selected(3)), on(Item3Got), on(Item3Got2)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(SeItemGot), page(7, 3)}),
      guarded("Item4use1no03", {on(selected(4)), on(Item4Got)}, {set(Item4Applied), sound(18), page(6, 2)}),
      guarded("Item5use1no03", {on(selected(5)), on(Item5Got)}, {sound(27), view(44)}),
      // Item 6 selected, but item 4's got flag.
      guarded("Item6use1no02", {on(selected(6)), on(Item4Got)}, {set(Item4Applied), sound(10), page(9, 2)}),
      guarded("Item7use1no03", {on(selected(7)), on(Item7Got), on(Item3Applied)},
              {set(Item7Applied), sound(6), view(5)}),
      guarded("Item8use1no03", {on(selected(8)), on(Item8Got)}, {sound(18), view(22)}),
      guarded("Item10use1no48", {on(selected(10)), on(Item10Got), off(Item10Applied)},
              {set(used(10)), set(Item10Applied), clear(selected(10)), sound(SeNoFit), hideFrame(10)}),

      escape({cleared(3), fadeTo("no03ending1", 3), sound(SeEscape), saveGlobal(), removeSelf()}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 3;
  r.views = 120;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 3, 5, 5}};
  r.controller = controller();
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item3Got, Item3Got2}),
      hideWhen("ITEM06_1", "Icon6_1", {Item3Got}),
  };
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      twoPieces(3, Item3Got, Item3Got2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      // No got flag; page 2 is shown only by the use of item 4 on it.
      {6, {}, {{{off(Item3Got)}, 1}, {{on(Item3Got)}, 3}}},
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      // Item 9's pick-up sets Item8Got, which serves as its got flag.
      {9,
       {on(Item8Got)},
       {{{off(Item1Got), off(Item4Applied)}, 1},
        {{off(Item1Got), on(Item4Applied)}, 2},
        {{on(Item1Got), on(Item4Applied)}, 3}}},
      firstPage(10, Item10Got),
  };
  r.locks = {
      {.name = "No03box1Answer", .dials = 4, .values = 10, .code = {0, 7, 3, 8},
       .sounds = {SeSuccess}, .result = toView(8)},
      {.name = "No03box2Answer", .dials = 3, .values = 10, .code = {3, 5, 8},
       .guard = {on(Item7Applied), off(Item1Got)}, .sounds = {SeSuccess}, .result = toView(39)},
  };
  r.props = {
      hideWhile("Del1No03", {"Kesi1"}, Item2Got),
  };
  return r;
}
}  // namespace

const RoomData& room03() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
