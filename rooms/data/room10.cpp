// Room 10's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 10's got and state flags.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87,
  Item9Got2 = 89,  // the second pick-up of item 9 writes it; nothing reads it
  Item9Applied = 104, Item2Applied = 107, Item8Applied = 109, Item7Applied = 110, Idou06Done = 111,
  // The first press of Idou06no10 sets Anime1Pending along with Idou06Done. Idou06Done stays and
  // opens Idou11no10; the pending flag lasts until the end of the timeline.
  Anime1Pending = 112, Box3Solved = 113, Item5Applied = 114, Item4Applied = 115, Item3Applied = 116,
  Anime2Pending = 117,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;

// The longest chain runs through item 9: using item 6 yields it, fitting it to item 3 sets
// Item9Applied, and only then can item 3 be used. That use also wants Item3Applied clear, because
// it arms the second timeline and a repeat would arm it again.
RoomTable controller() {
  RoomTable t;
  // Idou07no10 shows view 35 at first, 36 once item 5 is applied, and 35 again when item 3 has
  // been taken; Idou09no10 does the same with 41 and 42 for items 4 and 2. Idou12no10 has no entry
  // for Item3Applied being clear, so it matches nothing before item 3 is used. Item1use1no10 is
  // the one guarded entry with a second list, which runs when its conditions fail.
  t.operations = {
      // Move rules.
      twoWay("Idou01no10", Item5Got, {view(11), sound(64)}, {view(9), sound(64)}),
      twoWay("Idou02no10", Item7Got, {view(16)}, {view(13)}),
      twoWay("Idou03no10", Item6Got, {view(20)}, {view(17)}),
      twoWay("Idou04no10", Item9Got, {view(23)}, {view(22)}),
      twoWay("Idou05no10", Box3Solved, {sound(11), view(26)}, {view(25)}),
      branches("Idou06no10",
               {{{off(Idou06Done)},
                 {set(Idou06Done), set(Anime1Pending), sound(SePress), sound(SeAnimation), view(27)}},
                {{}, {sound(SePress)}}}),
      branches("Idou07no10",
               {{{on(Item5Applied), on(Item3Got)}, {view(35)}},
                {{on(Item5Applied), off(Item3Got)}, {view(36)}},
                {{off(Item5Applied), off(Item3Got)}, {view(35)}}}),
      twoWay("Idou08no10", Item2Applied, {view(30)}, {view(29)}),
      branches("Idou09no10",
               {{{on(Item4Applied), on(Item2Got)}, {view(41)}},
                {{on(Item4Applied), off(Item2Got)}, {view(42)}},
                {{off(Item4Applied), off(Item2Got)}, {view(41)}}}),
      guarded("Idou10no10", {off(Item3Applied)}, {view(44)}),
      guarded("Idou11no10", {on(Idou06Done)}, {view(43)}),
      branches("Idou12no10",
               {{{on(Item3Applied), on(Item1Got)}, {view(52)}},
                {{on(Item3Applied), off(Item1Got)}, {view(51)}}}),
      branches("Idou13no10",
               {{{on(Item7Applied), on(Item4Got)}, {view(58)}},
                {{on(Item7Applied), off(Item4Got)}, {view(57)}},
                {{off(Item7Applied), off(Item4Got)}, {view(56)}}}),
      twoWay("Idou14no10", Item8Applied, {view(55)}, {view(54)}),
      twoWay("Idou15no10", Item10Got, {view(62)}, {view(59)}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no10", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(52)}),
      always("Item2get1no10", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(41)}),
      always("Item3get1no10", {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(35)}),
      always("Item4get1no10", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(58)}),
      always("Item5get1no10", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(11)}),
      always("Item6get1no10", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(20)}),
      always("Item7get1no10", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(16)}),
      // Taken once, from where it lies; the view stays.
      guarded("Item8get1no10", {off(Item8Got)}, {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1)}),
      always("Item9get1no52", {set(Item9Got2), set(held(9)), sound(SeItemGot), page(9, 1), view(62)}),
      always("Item10get1no10", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(62)}),

      // Uses.
      guarded("Item1use1no10", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(50)}, {sound(SeNoFit)}),
      guarded("Item2use1no10", {on(selected(2)), on(Item2Got)},
              {set(Item2Applied), set(used(2)), clear(selected(2)), sound(43), hideFrame(2), view(30)}),
      guarded("Item3use1no10", {on(selected(3)), on(Item3Got), on(Item9Applied), off(Item3Applied)},
              {set(Item3Applied), set(Anime2Pending), set(used(3)), clear(selected(3)), sound(67), hideFrame(3),
               view(45)}),
      guarded("Item4use1no10", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), sound(66), hideFrame(4), view(42)}),
      guarded("Item5use1no10", {on(selected(5)), on(Item5Got)},
              {set(Item5Applied), set(used(5)), clear(selected(5)), sound(66), hideFrame(5), view(36)}),
      // Yields item 9 at every press, also once item 9 is used up.
      guarded("Item6use1no10", {on(selected(6)), on(Item6Got)},
              {set(held(9)), set(Item9Got), sound(SeItemGot), page(9, 1), view(23)}),
      guarded("Item7use1no10", {on(selected(7)), on(Item7Got)},
              {set(Item7Applied), sound(56), set(used(7)), clear(selected(7)), hideFrame(7), view(57)}),
      guarded("Item8use1no10", {on(selected(8)), on(Item8Got)},
              {set(Item8Applied), set(used(8)), clear(selected(8)), sound(13), hideFrame(8), view(55)}),
      // Fitted onto item 3's close-up.
      guarded("Item9use1no10", {on(selected(9)), on(Item9Got)},
              {set(Item9Applied), set(used(9)), clear(selected(9)), sound(SeItemGot), hideFrame(9), page(3, 3)}),
      guarded("Item10use1no10", {on(selected(10)), on(Item10Got)}, {view(10), sound(65)}),

      escape({cleared(10), fadeTo("no10ending1", 2), sound(SeEscape), saveGlobal(), removeSelf()}),
  };
  return t;
}

// Several tables meet at the same view: solving box 3, Idou05no10 once it is solved, and the end
// of the first timeline all lead to view 26. If that number changes, it has to change in all
// three.
RoomData build() {
  RoomData r;
  r.room = 10;
  // View 62 is itself a target, of Idou15no10 for one, so the count is also the highest view
  // number in use.
  r.views = 62;
  // Item 3 needs all three of its pages, since fitting item 9 turns it to page 3. The other items
  // are only ever shown on page 1 in this room.
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.controller = controller();
  // Shares Item9Applied with item 3's close-up rule, so both change when item 9 is fitted.
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item9Applied}),
  };
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      // Page 2 is never chosen; page 3 once item 9 is fitted.
      byFlag(3, Item3Got, Item9Applied, 1, 3),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      // Follows the got flag of item 6's yield, not that of the second pick-up.
      firstPage(9, Item9Got),
      firstPage(10, Item10Got),
  };
  // Designated initializers have to follow the order in which the fields are declared, and a field
  // left out keeps its default. Boxes 2 and 3 wait until items 2 and 8 have been used. Box 3 alone
  // sets a flag, which Idou05no10 reads; the other three leave no trace of having been solved.
  r.locks = {
      {.name = "No10box1Answer", .dials = 4, .values = 6, .code = {5, 1, 3, 4},
       .sounds = {SeSuccess}, .result = toView(15)},
      {.name = "No10box2Answer", .dials = 4, .values = 10, .code = {1, 8, 6, 7},
       .guard = {on(Item2Applied)}, .sounds = {SeSuccess}, .result = toView(19)},
      {.name = "No10box3Answer", .dials = 4, .values = 10, .code = {4, 7, 2, 6},
       .guard = {on(Item8Applied)}, .flags = {Box3Solved}, .sounds = {SeSuccess}, .result = toView(26)},
      {.name = "No10box4Answer", .dials = 3, .values = 7, .code = {6, 4, 1},
       .sounds = {SeSuccess}, .result = toView(61)},
  };
  // The views field names the view the last step moves to, 26 and 43. The first timeline plays no
  // sound because Idou06no10 already starts SeAnimation with the press; the second plays it at
  // 3.5. Clearing the pending flag belongs in the last step: cleared earlier, it would no longer
  // tell that the closing view is still to come.
  r.timelines = {
      {.name = "No10Anime1", .trigger = "Anime1", .props = {"bed1", "bed2"}, .views = {26},
       .cues = {{.when = {on(Anime1Pending)}}},
       .steps = {{1.5f, {hide("bed1")}}, {3, {hide("bed2")}}, {4.5f, {view(26), clear(Anime1Pending)}}}},
      {.name = "No10Anime2", .trigger = "Anime2", .props = {"bed1", "bed2", "bed3", "bed4", "bed5", "bed6"},
       .views = {43}, .cues = {{.when = {on(Anime2Pending)}}},
       .steps = {{1, {hide("bed1")}}, {2, {hide("bed2"), sound(68)}}, {3.5f, {hide("bed3"), sound(SeAnimation)}},
                 {4.5f, {hide("bed4")}}, {5.5f, {hide("bed5")}}, {6.5f, {hide("bed6")}},
                 {8, {view(43), clear(Anime2Pending)}}}},
  };
  // Item 8's pick-up moves to no view, so the change in the scene comes from Kesi1, hidden by the
  // got flag. The other two go when items 2 and 3 are used.
  r.props = {
      hideWhile("Del1No10", {"Kesi1"}, Item8Got),
      hideWhile("Del2No10", {"Kesi2"}, Item2Applied),
      hideWhile("Del3No10", {"Kesi3"}, Item3Applied),
  };
  return r;
}
}  // namespace

const RoomData& room10() {
  // The table is const and shared by all callers. Progress is kept in the flags it names, not in
  // the table, so nothing here needs resetting for a new game.
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
