// Room 15's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 15's got and state flags.
enum : int {
  // Item5Got has two sources, the pick-up Item5get1no55 and item 8's use. Both also set held(5)
  // and open page 1 of item 5.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87,
  // Item4Applied decides which race runs and which page item 3 shows. Nothing in this room clears
  // it, so once item 4 is fitted the second race is the one that acts.
  Item4Applied = 104, Item9Applied = 105,
  Item3Applied = 106,  // cleared again by both take-backs
  Amime1Done = 107,    // set by either race, cleared by one take-back
  Idou09Done = 108, Item6Applied = 110, Item7Applied = 111, Item2Applied = 112, Item10Applied = 118,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;
using puzzles::Order;
using puzzles::DialStep;
// Both timelines take their props from this list, while raceSteps and the first race's closing
// effects spell the names out, so a renamed or added prop must be changed in all three places. The
// vector is filled during static initialization; room15() must not be called from another file's
// static initializer, which could run earlier.
const std::vector<std::string> kRaces{"Race1", "Race2", "Race3", "Race4", "Race5", "Race6", "Race7"};

// The seven props hidden one by one, then the closing effects at 13 s.
std::vector<puzzles::Timed> raceSteps(Steps closing) {
  // Times count from the start of the steps, not from the step before: Race4 goes at 5.5 s and
  // Race5 at 8 s, a gap of 2.5 s where most gaps are 1.5 s. The closing effects are taken by value
  // and moved into the last step, so the two races can end differently on one schedule.
  return {{1, {hide("Race1")}},    {2.5f, {hide("Race2")}}, {4, {hide("Race3")}},  {5.5f, {hide("Race4")}},
          {8, {hide("Race5")}},    {9.5f, {hide("Race6")}}, {11, {hide("Race7")}}, {13, std::move(closing)}};
}

// Item 3 can go round more than once. Its use sets Item3Applied and used(3) and shows view 11; a
// race then sets Amime1Done. Item3get2no15 clears all three and returns to view 17, while
// Item3get3no15 leaves Amime1Done alone. Item3Got and held(3) stay set throughout, so selecting
// the item is enough to place it again.
RoomTable controller() {
  RoomTable t;
  // Where one branch's conditions contain another's, the stricter one must come first. Item 5's
  // use tests Item7Got first and shows view 31; with the order swapped, view 30 would appear even
  // after item 7 was taken. Item 2's use places the item on the first trigger without moving; the
  // next trigger leads to view 40, or 41 once item 3 is taken. Idou05no15 shows view 20 after a
  // race without item 4, but 18 after one with it, then 19 once item 1 is taken.
  t.operations = {
      // Move rules.
      branches("Idou01no15", {{{on(Item10Applied), on(Item2Got)}, {view(6), sound(58)}},
                              {{on(Item10Applied), off(Item2Got)}, {view(5), sound(58)}},
                              {{off(Item10Applied), off(Item2Got)}, {view(4), sound(58)}}}),
      twoWay("Idou02no15", Item8Got, {view(9)}, {view(7)}),
      twoWay("Idou03no15", Item9Applied, {view(13), sound(93)}, {view(12), sound(93)}),
      // After a race the start line shows empty, item 3 still placed.
      branches("Idou04no15", {{{on(Item3Applied), on(Amime1Done)}, {view(10)}},
                              {{on(Item3Applied), off(Amime1Done)}, {view(11)}},
                              {{off(Item3Applied), off(Amime1Done)}, {view(10)}}}),
      branches("Idou05no15", {{{on(Item4Applied), on(Amime1Done), on(Item1Got)}, {view(19)}},
                              {{on(Item4Applied), on(Amime1Done), off(Item1Got)}, {view(18)}},
                              {{on(Item4Applied), off(Amime1Done), off(Item1Got)}, {view(17)}},
                              {{off(Item4Applied), on(Amime1Done), off(Item1Got)}, {view(20)}},
                              {{off(Item4Applied), off(Amime1Done), off(Item1Got)}, {view(17)}}}),
      twoWay("Idou06no15", Item6Got, {view(23)}, {view(21)}),
      twoWay("Idou07no15", Item9Got, {view(28)}, {view(26)}),
      twoWay("Idou08no15", Item5Got, {view(38), sound(58)}, {view(36), sound(58)}),
      always("Idou09no15", {set(Idou09Done), view(45), sound(SeMechanism)}),
      twoWay("Idou10no15", Idou09Done, {view(46), sound(58)}, {sound(96)}),
      // Refuses once item 10 has been taken from behind it.
      guarded("Idou11no15", {on(Item6Applied), on(Item7Applied), off(Item10Got)}, {view(50), sound(SeSuccess)},
              {sound(SeWrong)}),
      twoWay("Idou12no15", Idou09Done, {view(45), sound(14)}, {view(44), sound(14)}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no15", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(19)}),
      always("Item2get1no15", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(6)}),
      always("Item3get1no15", {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(41)}),
      // Item 3's take-backs: its used flag cleared brings its icon and slot back.
      always("Item3get2no15",
             {clear(used(3)), clear(Item3Applied), clear(Amime1Done), sound(SeItemGot), page(3, 1), view(17)}),
      always("Item3get3no15", {clear(used(3)), clear(Item3Applied), sound(SeItemGot),
                               when({on(Item4Applied)}, {page(3, 2)}, {page(3, 1)}), view(10)}),
      guarded("Item4get1no15", {off(Item4Got)}, {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1)}),
      always("Item5get1no55", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(21)}),
      always("Item6get1no15", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(23)}),
      always("Item7get1no15", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(31)}),
      always("Item8get1no15", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(9)}),
      always("Item9get1no15", {set(Item9Got), set(held(9)), sound(SeItemGot), page(9, 1), view(28)}),
      always("Item10get1no15", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(49)}),

      // Uses.
      guarded("Item1use1no15", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(48)}, {sound(SeNoFit)}),
      // Once item 2 is placed its spot moves, whatever is selected.
      branches("Item2use1no15",
               {{{on(Item2Applied), on(Item3Got)}, {sound(11), view(41)}},
                {{on(Item2Applied), off(Item3Got)}, {sound(11), view(40)}},
                {{on(selected(2)), on(Item2Got)},
                 {set(Item2Applied), sound(SeSuccess), set(used(2)), clear(selected(2)), hideFrame(2)}}}),
      guarded("Item3use1no15", {on(selected(3)), on(Item3Got)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), view(11), sound(SeSuccess)}),
      // Fitted on item 3's close-up.
      guarded("Item4use1no15", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), hideFrame(4), page(3, 2), sound(SeItemGot)}),
      branches("Item5use1no15", {{{on(selected(5)), on(Item5Got), on(Item7Got)}, {sound(77), view(31)}},
                                 {{on(selected(5)), on(Item5Got)}, {sound(77), view(30)}}}),
      guarded("Item6use1no15", {on(selected(6)), on(Item6Got), off(Item6Applied)},
              {set(Item6Applied), set(used(6)), clear(selected(6)), hideFrame(6), sound(17)}),
      guarded("Item7use1no15", {on(selected(7)), on(Item7Got), off(Item7Applied)},
              {set(Item7Applied), set(used(7)), clear(selected(7)), sound(17), hideFrame(7)}),
      // Yields item 5, again on every use.
      guarded("Item8use1no15", {on(selected(8)), on(Item8Got)},
              {set(Item5Got), set(held(5)), sound(18), sound(SeItemGot), page(5, 1), view(38)}),
      guarded("Item9use1no15", {on(selected(9)), on(Item9Got)},
              {set(Item9Applied), set(used(9)), clear(selected(9)), hideFrame(9), sound(17), view(13)}),
      guarded("Item10use1no15", {on(selected(10)), on(Item10Got)}, {set(Item10Applied), sound(92), view(5)}),

      // The sound starts before the fade.
      escape({cleared(15), sound(95), fadeTo("no15ending1", 2), saveGlobal(), removeSelf()}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 15;
  r.views = 52;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.controller = controller();
  r.iconVariants = {
      hideWhen("ITEM3_1", "Icon3_1", {Item4Applied}),
  };
  // Item 3 follows Item4Applied: page 1 before item 4 is fitted, page 2 after. Item3get3no15 makes
  // the same choice itself, so a change here belongs there too.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      byFlag(3, Item3Got, Item4Applied, 1, 2),
      firstPage(4, Item4Got),
      firstPage(5, Item5Got),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      firstPage(8, Item8Got),
      firstPage(9, Item9Got),
      firstPage(10, Item10Got),
  };
  // No lock here stores a flag, so a solved box is not remembered. Box 1 shows view 8, but until
  // item 8 is taken Idou02no15 still leads to view 7, and the code has to be entered again. Box 3
  // also waits until item 3 has been taken.
  r.locks = {
      {.name = "No15box1Answer", .dials = 4, .values = 5, .code = {1, 3, 2, 4},
       .sounds = {SeWrong, SeSuccess}, .result = toView(8)},
      {.name = "No15box2Answer", .dials = 4, .values = 10, .code = {2, 1, 2, 5},
       .sounds = {SeSuccess, SeWrong}, .result = toView(22), .dialStep = DialStep::L},
      {.name = "No15box3Answer", .dials = 4, .values = 6, .code = {5, 3, 2, 4},
       .guard = {on(Item3Got)}, .sounds = {SeSuccess},
       .result = toView(27), .order = Order::ResultFirst, .publicResult = true},
  };
  // Both races listen to the same trigger, so their conditions must stay opposites; otherwise both
  // would start, or neither. The first ends at view 1 and shows the seven props again, because its
  // steps hid them and a repeat needs them visible. Both set Amime1Done at the start, 13 s before
  // the view returns.
  r.timelines = {
      // The pair: Item4Applied lets exactly one of them act.
      {.name = "No15Amime1", .trigger = "Amime1", .props = kRaces, .views = {1, 14},
       .cues = {{.when = {off(Item4Applied)}, .now = {view(14), sound(SeWrong), sound(94), set(Amime1Done)}}},
       .steps = raceSteps({view(1), show("Race1"), show("Race2"), show("Race3"), show("Race4"), show("Race5"),
                           show("Race6"), show("Race7")})},
      // Its props stay hidden after the last step.
      {.name = "No15Anime2", .trigger = "Amime1", .props = kRaces, .views = {1, 15},
       .cues = {{.when = {on(Item4Applied)}, .now = {view(15), sound(SeWrong), sound(94), set(Amime1Done)}}},
       .steps = raceSteps({view(1)})},
  };
  // Item 4's pick-up and the uses of items 6 and 7 change no view, so these rules alone make their
  // result visible in the scene.
  r.props = {
      hideWhile("Del1No15", {"Kesi1"}, Item4Got),
      showWhile("Del2No15", {"Kesi2"}, Item6Applied),
      showWhile("Del3No15", {"Kesi3"}, Item7Applied),
  };
  return r;
}
}  // namespace

// The first call builds the tables, and later calls return the same object, so the reference stays
// valid while the program runs.
const RoomData& room15() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
