// Room 9's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 9's got and state flags.
enum : int {
  // These numbers hold for this room only: room 10 reuses the names with other values, so Item4Got
  // is 82 here and 81 there. The unnamed namespace keeps the equal names apart, and the unscoped
  // enum lets a name stand wherever a rule takes a flag number.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item3Got2 = 81, Item4Got = 82, Item5Got = 83,
  Item6Got = 84, Item7Got = 85, Item8Got = 86, Item9Got = 87, Item10Got = 88,
  // Set when both pieces of item 3 go into item 10. Only then can Idou02no09 set Item10Toggled,
  // which item 10's own use needs, so the steps have to come in that order.
  Item3Applied = 104,
  Item10Toggled = 105,  // toggles both ways
  Box2Solved = 107, Anime1Pending = 108, Idou08Done = 110, Item4Applied = 111, Item9Applied = 112,
  Item5Applied = 113, Item2Applied = 114, Item7Applied = 115, Item1Applied = 118, Item2Applied2 = 119,
  // Idou18no09 sets it, and only after item 6 has been used; box 1 refuses its code until then.
  Item6Applied = 120, Item8Applied = 121, Idou18Done = 122,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::twoPieces;
using inventory::hideWhen;
using inventory::shownWhileNot;
using puzzles::toView;

// Maps operation names to the steps they run. In a twoWay the first list belongs to the flag being
// set: Item3get1no09 sets Item3Got and moves to view 5, and Idou04no09 then leads to view 5
// instead of 4. Change the view of a pick-up or use together with the move rule for the same spot.
RoomTable controller() {
  RoomTable t;
  // Idou11no09 leads to view 28, then 29, 30 and 31 as item 4 is applied, item 5 is applied and
  // item 1 is taken; item 5 applied without item 4 matches no entry. An empty condition, as in
  // Idou08no09, takes what the entries before it leave, so it has to stay last. Items 2, 6 and 10
  // never get their used flag here, so their uses can run again.
  t.operations = {
      // Move rules; the first three act on item 10's close-up.
      twoWay("Idou01no09", Item3Applied, {page(10, 4)}, {page(10, 3)}),
      guarded("Idou02no09", {on(Item3Applied)}, {page(10, 2), sound(SeMechanism), set(Item10Toggled)}),
      always("Idou03no09", {page(10, 1), sound(SeMechanism), clear(Item10Toggled)}),
      twoWay("Idou04no09", Item3Got, {sound(53), view(5)}, {sound(53), view(4)}),
      twoWay("Idou05no09", Item6Got, {view(11)}, {view(10)}),
      twoWay("Idou06no09", Idou08Done, {view(20)}, {view(19)}),
      twoWay("Idou07no09", Item9Applied, {sound(42), view(18)}, {sound(42), view(17)}),
      branches("Idou08no09", {{{off(Idou08Done)}, {sound(SePress), sound(62), set(Idou08Done)}},
                              {{}, {sound(SePress)}}}),
      twoWay("Idou09no09", Box2Solved, {view(15)}, {view(7)}),
      twoWay("Idou10no09", Item3Got2, {view(27), sound(30)}, {view(26), sound(30)}),
      branches("Idou11no09",
               {{{on(Item4Applied), on(Item5Applied), on(Item1Got)}, {view(31)}},
                {{on(Item4Applied), on(Item5Applied), off(Item1Got)}, {view(30)}},
                {{on(Item4Applied), off(Item5Applied), off(Item1Got)}, {view(29)}},
                {{off(Item4Applied), off(Item5Applied), off(Item1Got)}, {view(28)}}}),
      twoWay("Idou12no09", Item8Got, {view(38), sound(14)}, {view(37), sound(14)}),
      twoWay("Idou13no09", Item9Got, {view(46), sound(14)}, {view(45), sound(14)}),
      twoWay("Idou14no09", Item4Got, {view(48)}, {view(47)}),
      guarded("Idou15no09", {on(Item1Applied)}, {view(51), sound(61)}),
      branches("Idou16no09",
               {{{on(Item2Applied2), on(Item1Applied)}, {view(54)}},
                {{on(Item2Applied2), off(Item1Applied)}, {view(53)}},
                {{off(Item2Applied2), off(Item1Applied)}, {view(52)}}}),
      guarded("Idou17no09", {off(Box2Solved)}, {view(57)}),
      guarded("Idou18no09", {on(Item6Applied)}, {view(63), set(Idou18Done)}),
      twoWay("Idou19no09", Item8Applied, {view(67), sound(11)}, {view(66), sound(11)}),
      twoWay("Idou20no09", Item6Applied, {view(69)}, {view(65)}),
      twoWay("Idou21no09", Item7Got, {view(73), sound(23)}, {view(71)}),
      twoWay("Idou22no09", Item2Got, {view(76), sound(23)}, {view(74)}),
      twoWay("Idou23no09", Item10Got, {view(78), sound(23)}, {view(77), sound(23)}),
      twoWay("Idou24no09", Item2Applied, {view(36)}, {view(35)}),
      twoWay("LRboxno50", Item5Applied, {sound(SeWrong), sound(SeSuccess), view(36)}, {sound(SeWrong), view(30)}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view. Item 3
      // comes in two pieces: the first found sets the held flag, the page counts the pieces.
      always("Item1get1no09", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(31)}),
      always("Item2get1no09", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(76)}),
      branches("Item3get1no09",
               {{{off(Item3Got2)}, {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(5)}},
                {{}, {set(Item3Got), sound(SeItemGot), page(3, 2), view(5)}}}),
      branches("Item3get2no09",
               {{{off(Item3Got)}, {set(held(3)), set(Item3Got2), sound(SeItemGot), page(3, 1), view(27)}},
                {{}, {set(Item3Got2), sound(SeItemGot), page(3, 2), view(27)}}}),
      always("Item4get1no09", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(48)}),
      always("Item5get1no09", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(32)}),
      always("Item6get1no09", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(11)}),
      always("Item7get1no09", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(73)}),
      always("Item8get1no09", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(38)}),
      always("Item9get1no09", {set(Item9Got), set(held(9)), sound(SeItemGot), page(9, 1), view(46)}),
      always("Item10get1no09", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(78)}),

      // Uses.
      guarded("Item1use1no09", {on(selected(1)), on(Item1Got)},
              {view(54), set(used(1)), set(Item1Applied), clear(selected(1)), sound(SeSuccess), hideFrame(1)}),
      guarded("Item2use1no09", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), sound(18), view(36)}),
      guarded("Item2use2no09", {on(selected(2)), on(Item2Got)}, {set(Item2Applied2), sound(18), view(53)}),
      // Both pieces fitted into item 10's close-up, and used up there.
      guarded("Item3use1no09", {on(selected(3)), on(Item3Got), on(Item3Got2)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(SeItemGot), page(10, 4)}),
      guarded("Item4use1no09", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), sound(SeSuccess), sound(63), set(used(4)), clear(selected(4)), hideFrame(4),
               view(29)}),
      guarded("Item5use1no09", {on(selected(5)), on(Item5Got)},
              {set(Item5Applied), set(used(5)), clear(selected(5)), sound(SeSuccess), hideFrame(5), view(30)}),
      guarded("Item6use1no09", {on(selected(6)), on(Item6Got)}, {set(Item6Applied), sound(32), view(68)}),
      // Once item 7 is in place the spot only shows it, whatever is selected.
      branches("Item7use1no09",
               {{{on(Item7Applied)}, {view(40), sound(42)}},
                {{on(selected(7)), on(Item7Got)},
                 {set(Item7Applied), sound(SeSuccess), set(used(7)), clear(selected(7)), hideFrame(7)}}}),
      guarded("Item8use1no09", {on(selected(8)), on(Item8Got)},
              {set(Item8Applied), sound(17), view(67), set(used(8)), clear(selected(8)), hideFrame(8)}),
      guarded("Item9use1no09", {on(selected(9)), on(Item9Got)},
              {set(Item9Applied), set(used(9)), clear(selected(9)), sound(17), view(18), hideFrame(9)}),
      guarded("Item10use1no09", {on(selected(10)), on(Item10Got), on(Item10Toggled)}, {sound(SeMechanism), view(42)}),

      escape({cleared(9), fadeTo("no09ending1", 3), sound(61), saveGlobal(), removeSelf()}),
  };
  return t;
}

// The tables are tied together by the flags alone: the controller, the locks and the timeline
// write them, while the icon, close-up and prop rules only read them.
RoomData build() {
  RoomData r;
  r.room = 9;
  r.views = 80;
  // Ten numbers in item order. The pages shown in this room stay within them: item 3 goes up to
  // page 2 of 3, item 10 up to page 4 of 5.
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.controller = controller();
  // Icon10_1 follows the flag that also picks item 10's close-up page, so the icon and the
  // close-up change with the same press.
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item3Got, Item3Got2}),
      shownWhileNot("ITEM10_1", "Icon10_1", Item10Toggled),
  };
  // Item 3 opens on the page its pick-ups show: 1 with either piece, 2 with both. Item 10 goes
  // back to page 1 or 2 when reopened, even after Item3use1no09 has shown page 4.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      twoPieces(3, Item3Got, Item3Got2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      firstPage(9, Item9Got),
      // Its two states; pages 3 and 4 are shown by the controller only.
      byFlag(10, Item10Got, Item10Toggled, 1, 2),
  };
  // Each code has as many digits as there are dials, each below the number of values. Box 1 stops
  // accepting its code once item 5 is taken. Box 3 has neither guard nor flag, so it can be solved
  // again and leads to view 72 each time.
  r.locks = {
      {.name = "No09box1Answer", .dials = 4, .values = 10, .code = {8, 7, 1, 9},
       .guard = {off(Item5Got), on(Idou18Done)}, .sounds = {SeSuccess}, .result = toView(33)},
      // Opens once; its second flag arms the room's animation.
      {.name = "No09box2Answer", .dials = 4, .values = 10, .code = {9, 6, 5, 8},
       .guard = {off(Box2Solved)}, .flags = {Box2Solved, Anime1Pending}, .sounds = {SeSuccess, SeAnimation},
       .result = toView(56)},
      {.name = "No09box3Answer", .dials = 4, .values = 10, .code = {7, 1, 2, 9},
       .sounds = {SeSuccess}, .result = toView(72)},
      {.name = "No09box4Answer", .dials = 4, .values = 10, .code = {8, 3, 4, 2},
       .guard = {on(Item7Applied)}, .sounds = {SeSuccess}, .result = toView(75)},
  };
  // Solving box 2 sets the flag this cue waits for. It is cleared only in the last step, with the
  // move to view 55, so until then the cue's condition still holds.
  r.timelines = {
      {.name = "No09Anime1", .trigger = "Anime1", .props = {"bed1", "bed2", "bed3"}, .views = {55},
       .cues = {{.when = {on(Anime1Pending)}}},
       .steps = {{1, {hide("bed1")}}, {2.5f, {hide("bed2")}}, {4, {hide("bed3")}},
                 {5.5f, {view(55), clear(Anime1Pending)}}}},
  };
  // Nothing in this room's tables clears these flags, so a prop once hidden stays hidden. Kesi4
  // and Kesi5 both go when item 6 is used.
  r.props = {
      hideWhile("Del1No09", {"Kesi1"}, Box2Solved),
      hideWhile("Del2No09", {"Kesi2"}, Idou08Done),
      hideWhile("Del3No09", {"Kesi3"}, Item1Applied),
      hideWhile("Del4No09", {"Kesi4"}, Item6Applied),
      hideWhile("Del5No09", {"Kesi5"}, Item6Applied),
  };
  return r;
}
}  // namespace

const RoomData& room09() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and repeated calls give the same object. The language makes concurrent first calls wait for
  // the one that builds it.
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
