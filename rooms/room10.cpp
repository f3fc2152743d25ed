// Room 10's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 10's flags that its tables name.
enum : int {
  Item8Got = 85, Item9Applied = 104, Item2Applied = 107, Item8Applied = 109, Anime1Pending = 112,
  Box3Solved = 113, Item3Applied = 116, Anime2Pending = 117,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 10;
  r.views = 62;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item9Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No10box1Answer", 4, 6, {5, 1, 3, 4}, {}, {}, {SeSuccess}, toView(15)},
      {"No10box2Answer", 4, 10, {1, 8, 6, 7}, {on(Item2Applied)}, {}, {SeSuccess}, toView(19)},
      {"No10box3Answer", 4, 10, {4, 7, 2, 6}, {on(Item8Applied)}, {Box3Solved}, {SeSuccess}, toView(26)},
      {"No10box4Answer", 3, 7, {6, 4, 1}, {}, {}, {SeSuccess}, toView(61)},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      {"No10Anime1", "Anime1", {"bed1", "bed2"}, {26},
       {{{on(Anime1Pending)}, {}}},
       {{1.5f, {hide("bed1")}}, {3, {hide("bed2")}}, {4.5f, {view(26), clear(Anime1Pending)}}}},
      {"No10Anime2", "Anime2", {"bed1", "bed2", "bed3", "bed4", "bed5", "bed6"}, {43},
       {{{on(Anime2Pending)}, {}}},
       {{1, {hide("bed1")}}, {2, {hide("bed2"), sound(68)}}, {3.5f, {hide("bed3"), sound(SeAnimation)}},
        {4.5f, {hide("bed4")}}, {5.5f, {hide("bed5")}}, {6.5f, {hide("bed6")}}, {8, {view(43), clear(Anime2Pending)}}}},
  };
  r.props = {
      hideWhile("Del1No10", {"Kesi1"}, Item8Got),
      hideWhile("Del2No10", {"Kesi2"}, Item2Applied),
      hideWhile("Del3No10", {"Kesi3"}, Item3Applied),
  };
  return r;
}
}  // namespace

const RoomData& room10() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
