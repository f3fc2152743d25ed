// Room 4: the study with the spyglass.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 4's flags that its tables name.
enum : int {
  // The enum sits in an unnamed namespace, so another room's file can give the same name another
  // number: Item3Got is 81 here and 80 in room 5. Item 3 comes in two pieces with a got flag each,
  // which shifts the later items by one: item 2 is 79, but item 4 is 82.
  Item1Got = 78, Item2Got = 79, Item3Got2 = 80, Item3Got = 81, Item4Got = 82, Item5Got = 83,
  // From 104 on the numbers follow no item order (104 is item 3, 105 is item 7), so go by the
  // names. Items 1 and 8 have no such flag: using item 1 only changes the view, and using item 8
  // sets Item3Got2.
  Item6Got = 84, Item7Got = 85, Item8Got = 86, Item3Applied = 104, Item7Applied = 105,
  Item4Applied = 106, Item6Applied = 107, Idou09Done = 108, Item5Applied = 109, Item2Applied = 110,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::firstPage;
using inventory::twoPieces;
using inventory::hideWhen;
using puzzles::toView;

// Builds the rows that answer the room's named operations. A twoWay row takes its first list when
// the flag is set and its second when it is not; a branches row takes the first entry whose
// conditions hold, so an entry with no conditions has to stay last. No row clears a got, held or
// applied flag, so progress only grows.
RoomTable controller() {
  RoomTable t;
  // Rows work on each other through flags alone. Item3use1no04 needs both pieces and sets
  // Item3Applied; Item7use1no04 tests that and sets Item7Applied; box 2's guard in build() waits
  // for it. Item 3's pieces may come in either order: the first shows page 3_1 and the second 3_2,
  // whichever row gives it.
  t.operations = {
      // Move rules.
      twoWay("Idou01no04", Item3Applied, {page(7, 3)}, {page(7, 2)}),
      twoWay("Idou02no04", Item5Got, {view(7), sound(29)}, {view(6), sound(29)}),
      twoWay("Idou03no04", Item6Got, {view(13), sound(31)}, {view(11)}),
      twoWay("Idou04no04", Item1Got, {view(17), sound(11)}, {view(15)}),
      twoWay("Idou05no04", Item6Applied, {view(20)}, {view(19)}),
      twoWay("Idou06no04", Item3Got2, {view(22)}, {view(21)}),
      twoWay("Idou07no04", Item3Got, {sound(30), view(30)}, {sound(30), view(29)}),
      twoWay("Idou08no04", Item4Applied, {view(32)}, {view(31)}),
      always("Idou09no04", {set(Idou09Done), view(46)}),
      twoWay("Idou10no04", Item5Applied, {view(43)}, {view(42)}),
      twoWay("Idou11no04", Item8Got, {view(51)}, {view(50)}),
      twoWay("Idou12no04", Item4Got, {view(25)}, {view(23)}),
      always("LRboxno50", {sound(SeWrong), view(30)}),

      // Pick-ups: the flags in the room's order, the item-got sound, page, view.
      always("Item1get1no04", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(17)}),
      always("Item2get1no04", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(38)}),
      // Item 3's first piece found, by either way, sets its held flag.
      twoWay("Item3get1no04", Item3Got2, {set(Item3Got), sound(SeItemGot), page(3, 2), view(30)},
             {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(30)}),
      always("Item4get1no04", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(25)}),
      always("Item5get1no04", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(7)}),
      always("Item6get1no04", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(13)}),
      always("Item7get1no04", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(40)}),
      always("Item8get1no04", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(51)}),

      // Uses.
      guarded("Item1use1no04", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(52)}, {sound(SeNoFit)}),
      // Once the way out is open the spot leads to it, whatever is selected.
      branches("Item2use1no04",
               {{{on(Item2Applied)}, {view(47), sound(SeEscape)}},
                {{on(selected(2)), on(Item2Got)},
                 {set(Item2Applied), set(used(2)), clear(selected(2)), sound(SeSuccess), hideFrame(2)}},
                {{}, {sound(SeNoFit)}}}),
      guarded("Item3use1no04", {on(selected(3)), on(Item3Got2), on(Item3Got)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(SeItemGot), page(7, 3)}),
      guarded("Item4use1no04", {on(selected(4)), on(Item4Got)}, {set(Item4Applied), sound(SeMechanism), view(32)}),
      guarded("Item5use1no04", {on(selected(5)), on(Item5Got)},
              {set(Item5Applied), set(used(5)), clear(selected(5)), sound(17), hideFrame(5), view(43)}),
      guarded("Item6use1no04", {on(selected(6)), on(Item6Got)},
              {set(Item6Applied), set(used(6)), clear(selected(6)), sound(SeItemGot), hideFrame(6), view(20)}),
      guarded("Item7use1no04", {on(selected(7)), on(Item7Got), on(Item3Applied)},
              {set(Item7Applied), sound(6), view(9)}),
      // Item 3's second piece; the held flag only if it is the first piece found.
      branches("Item8use1no04",
               {{{on(selected(8)), on(Item8Got), off(Item3Got)},
                 {set(Item3Got2), set(held(3)), sound(SeItemGot), view(22), page(3, 1)}},
                {{on(selected(8)), on(Item8Got), on(Item3Got)},
                 {set(Item3Got2), sound(SeItemGot), view(22), page(3, 2)}}}),

      escape({cleared(4), fadeTo("no04ending1", 3), sound(SeEscape), saveGlobal(), removeSelf()}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  // The room number is repeated in the escape row, in cleared(4) and "no04ending1"; the three have
  // to agree.
  r.room = 4;
  r.views = 120;
  // One entry per item, items 1 to 10. No page number used in the tables exceeds its item's entry:
  // item 7 has 3 and is shown up to page 7_3. Items 9 and 10 are 0 and have no rules below.
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 0, 0}};
  r.controller = controller();
  // Names both piece flags because either piece may be found first; one alone still leaves the
  // item at its first page.
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item3Got2, Item3Got}),
  };
  // These rules decide the page when an item is opened later, so they have to match the page its
  // pick-up row shows. Item 3 needs twoPieces because its page depends on two got flags.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      twoPieces(3, Item3Got2, Item3Got),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
  };
  // Each code has as many numbers as .dials, each below .values: 8, 3, 6 fits nine values counted
  // from 0, with 8 the largest possible. The guards tie locks to earlier steps: box 3 waits for
  // Idou09Done, set by going to view 46, and box 5's condition fails once item 7 is taken.
  r.locks = {
      {.name = "No04box1Answer", .dials = 3, .values = 9, .code = {8, 3, 6},
       .guard = {on(Item4Applied)}, .sounds = {SeSuccess}, .result = toView(12)},
      {.name = "No04box2Answer", .dials = 4, .values = 10, .code = {6, 2, 0, 9},
       .guard = {on(Item7Applied)}, .sounds = {SeSuccess}, .result = toView(16)},
      {.name = "No04box3Answer", .dials = 3, .values = 10, .code = {7, 3, 8},
       .guard = {on(Idou09Done)}, .sounds = {SeSuccess}, .result = toView(24)},
      {.name = "No04box4Answer", .dials = 3, .values = 10, .code = {3, 6, 8},
       .guard = {on(Item6Applied), off(Item2Got)}, .sounds = {SeSuccess}, .result = toView(39)},
      {.name = "No04box5Answer", .dials = 3, .values = 6, .code = {2, 5, 3},
       .guard = {off(Item7Got)}, .sounds = {SeSuccess}, .result = toView(41)},
  };
  // Item4Applied is never cleared by this room's rows, so Kesi1 stays hidden once item 4 has been
  // used.
  r.props = {
      hideWhile("Del1No04", {"Kesi1"}, Item4Applied),
  };
  return r;
}
}  // namespace

const RoomData& room04() {
  // Built on the first call and kept until the program ends, so callers may hold the reference;
  // later calls return the same object.
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
