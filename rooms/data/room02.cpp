// Room 2: the waterfall room.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 2's got and state flags.
enum : int {
  // Flag numbers have meaning only within a room: 81 is item 4's got flag here, but the second
  // piece of item 3 in room 3.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 94,
  // Item6Applied records item 6 being used on item 9, and selects item 9's second close-up page.
  Item6Applied = 104, Item3Applied = 105,  // 105 is cleared again by Item3use2no02
  Item7Applied = 106, Item2Applied = 107, Item4Applied = 108, Item8Applied = 109, Idou07Done = 110,
  Item10Applied = 133,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using inventory::shownWhileNot;
using puzzles::toView;

// Operation names matter beyond their text: checkForms holds the IdouNNnoNN names to writing no
// item flags, and tests the ItemNuse names for how they consume an item. Idou07no02 may set
// Idou07Done because that is a state flag.
RoomTable controller() {
  RoomTable t;
  // The play and stop steps below refer to this field by the same name.
  t.extraFields = {{"Taki_BGM", true, "water02"}};
  // Idou06no02 counts progress through five flags in a fixed order: none set shows view 29,
  // Item8Got alone 30, and so on up to all five at 34. A combination outside that order matches no
  // branch. Items 2, 4 and 10 are used up by their uses, so those set the used flag, clear the
  // selected flag and hide the frame; the other uses leave the item in place. Item 3's two uses
  // undo each other: the first requires Item3Applied clear and sets it, the second requires it set
  // and clears it.
  t.operations = {
      // Move rules.
      twoWay("Idou01no02", Item2Got, {view(9), sound(11)}, {view(7)}),
      twoWay("Idou02no02", Item3Got, {view(11), sound(11)}, {view(10), sound(11)}),
      twoWay("Idou03no02", Item9Got, {view(17), sound(11)}, {view(16), sound(11)}),
      twoWay("Idou04no02", Item9Got, {view(17)}, {view(16)}),
      twoWay("Idou05no02", Item6Got, {sound(14), view(25)}, {view(23)}),
      branches("Idou06no02",
               {{{on(Item8Got), on(Item2Applied), on(Item4Applied), on(Item8Applied), on(Idou07Done)}, {view(34), sound(16)}},
                {{on(Item8Got), on(Item2Applied), on(Item4Applied), on(Item8Applied), off(Idou07Done)}, {view(33), sound(16)}},
                {{on(Item8Got), on(Item2Applied), on(Item4Applied), off(Item8Applied), off(Idou07Done)}, {view(32), sound(16)}},
                {{on(Item8Got), on(Item2Applied), off(Item4Applied), off(Item8Applied), off(Idou07Done)}, {view(31), sound(16)}},
                {{on(Item8Got), off(Item2Applied), off(Item4Applied), off(Item8Applied), off(Idou07Done)}, {view(30), sound(16)}},
                {{off(Item8Got), off(Item2Applied), off(Item4Applied), off(Item8Applied), off(Idou07Done)}, {view(29), sound(16)}}}),
      always("Idou07no02", {set(Idou07Done), sound(19), view(34)}),
      twoWay("Idou08no02", Item7Applied, {view(15)}, {view(14)}),
      twoWay("Idou09no02", Item5Got, {view(39)}, {view(38)}),
      twoWay("Idou10no02", Idou07Done, {view(13), play("Taki_BGM")}, {sound(20), stop("Taki_BGM")}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no02", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1)}),
      always("Item2get1no02", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(9)}),
      always("Item3get1no02", {set(Item3Got), set(held(3)), sound(SeItemGot), page(3, 1), view(11)}),
      always("Item4get1no02", {set(Item4Got), set(held(4)), sound(SeItemGot), page(4, 1), view(41)}),
      always("Item5get1no02", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(39)}),
      always("Item6get1no02", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(25)}),
      always("Item7get1no02", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(43)}),
      always("Item8get1no02", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(30)}),
      always("Item9get1no02", {set(held(9)), set(Item9Got), sound(SeItemGot), page(9, 1), view(21)}),
      always("Item10get1no48", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(85)}),

      // Uses.
      guarded("Item1use1no02", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(27)}, {sound(SeNoFit)}),
      guarded("Item2use1no02", {on(selected(2)), on(Item2Got)},
              {set(Item2Applied), set(used(2)), clear(selected(2)), sound(17), view(31), hideFrame(2)}),
      guarded("Item3use1no02", {on(selected(3)), on(Item3Got), off(Item3Applied)},
              {set(Item3Applied), sound(SeItemGot), page(3, 2)}, {view(12), stop("Taki_BGM")}),
      guarded("Item3use2no02", {on(selected(3)), on(Item3Got), on(Item3Applied)},
              {clear(Item3Applied), sound(13), view(20)}),
      guarded("Item4use1no02", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), sound(17), hideFrame(4), view(32)}),
      guarded("Item5use1no02", {on(selected(5)), on(Item5Got)}, {sound(SeSuccess), view(24)}),
      guarded("Item6use1no02", {on(selected(6)), on(Item6Got)}, {set(Item6Applied), sound(10), page(9, 2)}),
      guarded("Item7use1no02", {on(selected(7)), on(Item7Got)}, {set(Item7Applied), sound(SeMechanism), view(15)}),
      guarded("Item8use1no02", {on(selected(8)), on(Item8Got)}, {set(Item8Applied), sound(18), view(33)}),
      guarded("Item10use1no48", {on(selected(10)), on(Item10Got), off(Item10Applied)},
              {set(used(10)), set(Item10Applied), clear(selected(10)), sound(18), hideFrame(10)}),

      // The fade starts before the cleared flag is set.
      escape({fadeTo("no02ending1", 3), cleared(2), sound(SeEscape), saveGlobal(), removeSelf()}),
      always("BgmPlay", {play("Taki_BGM")}),
      always("BgmStop", {stop("Taki_BGM")}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 2;
  // controllerScript makes one setter per view and per page from these counts: 120 view setters,
  // and 8 x 3 + 2 x 5 = 34 page setters.
  r.views = 120;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 3, 5, 5}};
  r.controller = controller();
  // Item 9's two icon rules use the same flags as its close-up rule below, Item6Applied and then
  // Item1Got, so a change to that sequence has to be made in both tables.
  r.iconVariants = {
      shownWhileNot("ITEM03_1", "Icon3_1", Item3Applied),
      hideWhen("ITEM09_1", "Icon9_1", {Item6Applied}),
      hideWhen("ITEM09_2", "Icon9_2", {Item1Got}),
  };
  // Item 9 opens at page 1 at first, at page 2 once Item6Applied is set, and at page 3 when
  // Item1Got is set as well.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      byFlag(3, Item3Got, Item3Applied, 1, 2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      // Item1Got set while Item6Applied is clear opens nothing.
      {9,
       {on(Item9Got)},
       {{{off(Item1Got), off(Item6Applied)}, 1},
        {{off(Item1Got), on(Item6Applied)}, 2},
        {{on(Item1Got), on(Item6Applied)}, 3}}},
      firstPage(10, Item10Got),
  };
  // A code needs one number per dial, each below values, or the dials can never equal it. Box 2
  // has five values, so its dials run from 0 to 4 and 2, 1, 3, 4 can be reached. Boxes 2 and 3
  // refuse even the right code once item 4 or item 7 has been taken; box 1 sets no guard.
  r.locks = {
      {.name = "No02box1Answer", .dials = 4, .values = 10, .code = {8, 6, 9, 3},
       .sounds = {SeSuccess}, .result = toView(8)},
      {.name = "No02box2Answer", .dials = 4, .values = 5, .code = {2, 1, 3, 4},
       .guard = {off(Item4Got)}, .sounds = {SeSuccess}, .result = toView(42)},
      {.name = "No02box3Answer", .dials = 3, .values = 10, .code = {2, 5, 7},
       .guard = {off(Item7Got)}, .sounds = {SeSuccess}, .result = toView(44)},
  };
  // The flags come from the controller's operations: Item8use1no02, Item4use1no02, Idou07no02 and
  // Item10use1no48 set the four in turn. Field numbers may have gaps, as from Kesi3 to Kesi12, but
  // must fit the KesiN form that check accepts.
  r.props = {
      hideWhile("Del1No48", {"Kesi1"}, Item8Applied),
      showWhile("Del2No48", {"Kesi2"}, Item4Applied),
      showWhile("Del3No48", {"Kesi3"}, Idou07Done),
      hideWhile("Del12No48", {"Kesi12"}, Item10Applied),
  };
  return r;
}
}  // namespace

const RoomData& room02() {
  // Built on the first call and then shared. The room list and the lock factories keep pointers
  // and references into this one object, so it must not be rebuilt or returned by value.
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
