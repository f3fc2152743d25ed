// Room 3's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 3's flags that its tables name.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item3Got2 = 81, Item4Got = 82, Item5Got = 83,
  Item7Got = 85, Item8Got = 86, Item10Got = 94, Item4Applied = 104, Item7Applied = 106,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 3;
  r.views = 120;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 3, 5, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item3Got, Item3Got2}),
      hideWhen("ITEM06_1", "Icon6_1", {Item3Got}),
  };
  r.closeUpRules = inventory::OpenRules{
      {1, {on(Item1Got)}, {{{}, 1}}},
      {2, {on(Item2Got)}, {{{}, 1}}},
      // Found in two fragments with a got flag each: one, page 1; both, page 2.
      {3,
       {},
       {{{on(Item3Got), off(Item3Got2)}, 1},
        {{off(Item3Got), on(Item3Got2)}, 1},
        {{on(Item3Got), on(Item3Got2)}, 2}}},
      {4, {on(Item4Got)}, {{{}, 1}}},
      {5, {on(Item5Got)}, {{{}, 1}}},
      // No got flag; page 2 is shown only by the use of item 4 on it.
      {6, {}, {{{off(Item3Got)}, 1}, {{on(Item3Got)}, 3}}},
      {7, {on(Item7Got)}, {{{}, 1}}},
      {8, {on(Item8Got)}, {{{}, 1}}},
      // Item 9's pick-up sets Item8Got, which serves as its got flag.
      {9,
       {on(Item8Got)},
       {{{off(Item1Got), off(Item4Applied)}, 1},
        {{off(Item1Got), on(Item4Applied)}, 2},
        {{on(Item1Got), on(Item4Applied)}, 3}}},
      {10, {on(Item10Got)}, {{{}, 1}}},
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No03box1Answer", 4, 10, {0, 7, 3, 8}, {}, {}, {SeSuccess}, toView(8)},
      {"No03box2Answer", 3, 10, {3, 5, 8}, {on(Item7Applied), off(Item1Got)}, {}, {SeSuccess}, toView(39)},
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
