// Room 6's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 6 has no got flags: its held flags serve instead.
// Room 6's flags that its tables name.
enum : int {
  Item1Held = 1, Item2Held = 2, Item4Applied = 104, Idou01Done = 105, Item5Applied2 = 106,
  Item5Applied = 107, Idou10Done = 109, Box1Solved = 110, Unset111 = 111,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 6;
  r.views = 45;
  r.closeUp = {{3, 3, 3, 3, 3, 4, 2, 4, 4, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Idou01Done}),
      hideWhen("ITEM05_1", "Icon5_1", {Item5Applied2}),
      hideWhen("ITEM06_1", "Icon6_1", {Item4Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No06box1Answer", 3, 8, {4, 2, 7}, {}, {Box1Solved}, {SeSuccess}, toView(22)},
      {"No06box2Answer", 3, 10, {2, 1, 0}, {off(Item2Held)}, {}, {SeSuccess}, toView(31)},
      {"No06box3Answer", 3, 10, {2, 9, 4}, {on(Item5Applied), off(Item1Held)}, {}, {SeSuccess}, toView(33)},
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
