// Room 6: the study.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 6's state flags. It has no got flags: its held flags, held(n), serve instead.
enum : int {
  Item4Applied = 104, Idou01Done = 105, Item5Applied2 = 106, Item5Applied = 107, Item7Applied = 108,
  Idou10Done = 109, Box1Solved = 110, Unset111 = 111,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;

RoomTable controller() {
  RoomTable t;
  t.operations = {
      // Move rules.
      always("Idou01no06", {set(Idou01Done), sound(SeItemGot), page(3, 2)}),
      twoWay("Idou02no06", held(5), {view(4), sound(30)}, {view(3), sound(30)}),
      twoWay("Idou03no06", held(7), {page(6, 4)}, {page(6, 3)}),
      twoWay("Idou04no06", Item5Applied, {view(11), sound(42)}, {view(10), sound(42)}),
      twoWay("Idou05no06", Item7Applied, {view(16)}, {view(15)}),
      guarded("Idou06no06", {on(Idou10Done)}, {view(17)}),
      twoWay("Idou07no06", Box1Solved, {sound(11), view(22)}, {view(21)}),
      twoWay("Idou08no06", held(3), {view(29), sound(30)}, {view(28), sound(30)}),
      twoWay("Idou09no06", held(6), {view(35)}, {view(34)}),
      always("Idou10no06", {set(Idou10Done), view(42)}),
      always("LRboxno50", {sound(SeWrong), view(30)}),

      // Pick-ups: no got flags here, and no guard; item 7 lies on a close-up page.
      always("Item1get1no06", {set(held(1)), sound(SeItemGot), page(1, 1), view(32)}),
      always("Item2get1no06", {set(held(2)), sound(SeItemGot), page(2, 1), view(30)}),
      always("Item3get1no06", {set(held(3)), sound(SeItemGot), page(3, 1), view(29)}),
      always("Item4get1no06", {set(held(4)), sound(SeItemGot), page(4, 1), view(19)}),
      always("Item5get1no06", {set(held(5)), sound(SeItemGot), page(5, 1), view(4)}),
      always("Item7get1no06", {set(held(7)), sound(SeItemGot), page(7, 1)}),

      // Uses: the held flag stands where other rooms test a got flag.
      guarded("Item1use1no06", {on(selected(1)), on(held(1))}, {sound(SeSuccess), view(37)}, {sound(SeNoFit)}),
      guarded("Item2use1no06", {on(selected(2)), on(held(2))},
              {sound(33), when({on(held(4))}, {view(19)}, {view(18)})}),
      guarded("Item3use1no06", {on(selected(3)), on(held(3)), on(Idou01Done)},
              {set(held(6)), sound(SeItemGot), page(6, 1), view(35)}),
      guarded("Item4use1no06", {on(selected(4)), on(held(4))}, {set(Item4Applied), sound(SeMechanism), page(6, 2)}),
      guarded("Item5use1no06", {on(selected(5)), on(held(5)), on(Item5Applied2)},
              {set(Item5Applied), sound(43), view(11)}),
      guarded("Item5use2no06", {on(selected(5)), on(held(5)), off(Item5Applied2)},
              {set(Item5Applied2), sound(SeItemGot), page(5, 2)}),
      guarded("Item7use1no06", {on(selected(7)), on(held(7))},
              {set(Item7Applied), sound(17), set(used(7)), clear(selected(7)), hideFrame(7), view(16)}),

      escape({cleared(6), fadeTo("no06ending1", 3), sound(SeEscape), saveGlobal(), removeSelf()}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 6;
  r.views = 45;
  r.closeUp = {{3, 3, 3, 3, 3, 4, 2, 4, 4, 5}};
  r.controller = controller();
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Idou01Done}),
      hideWhen("ITEM05_1", "Icon5_1", {Item5Applied2}),
      hideWhen("ITEM06_1", "Icon6_1", {Item4Applied}),
  };
  // Items 8 to 10 do not occur here: no rules, so their open operations do nothing.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, held(1)),
      firstPage(2, held(2)),
      byFlag(3, held(3), Idou01Done, 1, 2),
      firstPage(4, held(4)),
      byFlag(5, held(5), Item5Applied2, 1, 2),
      // Pages 6_3 and 6_4 are shown only by the lid's rule.
      byFlag(6, held(6), Item4Applied, 1, 2),
      firstPage(7, held(7)),
  };
  r.locks = {
      {.name = "No06box1Answer", .dials = 3, .values = 8, .code = {4, 2, 7},
       .flags = {Box1Solved}, .sounds = {SeSuccess}, .result = toView(22)},
      {.name = "No06box2Answer", .dials = 3, .values = 10, .code = {2, 1, 0},
       .guard = {off(held(2))}, .sounds = {SeSuccess}, .result = toView(31)},
      {.name = "No06box3Answer", .dials = 3, .values = 10, .code = {2, 9, 4},
       .guard = {on(Item5Applied), off(held(1))}, .sounds = {SeSuccess}, .result = toView(33)},
  };
  r.props = {
      hideWhile("Del1No50", {"Kesi1"}, Box1Solved),
      hideWhile("Del2No50", {"Kesi2"}, Idou10Done),
      // No operation of the room sets 111: Kesi3 shows on every frame.
      follow("Del3No50", "Kesi3", Unset111),
      hideWhile("Del4No50", {"Kesi4"}, Idou01Done),
  };
  return r;
}
}  // namespace

const RoomData& room06() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
