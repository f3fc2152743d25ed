// Room 5's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 5's flags that its tables name.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87, Item2Applied = 104,
  Item4Applied = 105, Idou02Done = 106, Item6Applied2 = 108, Item6Applied = 109,
  Item2Applied2 = 114,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 5;
  r.views = 120;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 3, 5, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item2Applied}),
      hideWhen("ITEM06_1", "Icon6_1", {Item6Applied2}),
      hideWhen("ITEM09_1", "Icon9_1", {Item4Applied}),
      hideWhen("ITEM10_1", "Icon10_1", {Idou02Done}),
  };
  r.closeUpRules = inventory::OpenRules{
      {1, {on(Item1Got)}, {{{}, 1}}},
      {2, {on(Item2Got)}, {{{}, 1}}},
      {3, {on(Item3Got)}, {{{off(Item2Applied)}, 1}, {{on(Item2Applied)}, 2}}},
      {4, {on(Item4Got)}, {{{}, 1}}},
      {5, {on(Item5Got)}, {{{}, 1}}},
      {6, {on(Item6Got)}, {{{off(Item6Applied2)}, 1}, {{on(Item6Applied2)}, 2}}},
      {7, {on(Item7Got)}, {{{}, 1}}},
      {8, {on(Item8Got)}, {{{}, 1}}},
      {9, {on(Item9Got)}, {{{off(Item4Applied)}, 1}, {{on(Item4Applied)}, 2}}},
      {10, {on(Item10Got)}, {{{off(Idou02Done)}, 1}, {{on(Idou02Done)}, 2}}},
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No05box1Answer", 3, 10, {7, 7, 7}, {}, {}, {SeSuccess}, toView(22)},
      {"No05box2Answer", 3, 10, {5, 4, 9}, {}, {}, {SeSuccess}, toView(46)},
      // A row of twelve two-state switches.
      {"No05box3Answer", 12, 2, {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {SeSuccess}, toView(52)},
  };
  r.props = {
      hideWhile("Del1No05", {"Kesi1"}, Item6Applied),
      hideWhile("Del2No05", {"Kesi2"}, Item2Applied2),
  };
  return r;
}
}  // namespace

const RoomData& room05() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
