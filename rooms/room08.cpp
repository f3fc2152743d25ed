// Room 8's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 8's flags that its tables name.
enum : int {
  Item4Got = 81, Item6Got = 83, Item8Got = 85, Item9Got = 86, Item5Applied2 = 106,
  Idou08Done = 111, Item3Applied = 112, Anime1Pending = 114,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 8;
  r.views = 60;
  r.closeUp = {{3, 3, 3, 2, 4, 3, 3, 3, 5, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item5Applied2}),
      hideWhen("ITEM06_1", "Icon6_1", {Item9Got}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No08box1Answer", 3, 10, {3, 6, 4}, {off(Item4Got)}, {}, {SeSuccess}, toView(29)},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      {"No08Anime1", "Anime1", {"bed1"}, {31},
       {{{on(Anime1Pending)}, {}}},
       {{1.5f, {hide("bed1"), sound(60)}}, {3, {view(31), clear(Anime1Pending)}}}},
  };
  r.props = {
      hideWhile("Del1No08", {"Kesi1"}, Item8Got),
      hideWhile("Del2No08", {"Kesi2"}, Item6Got),
      hideWhile("Del3No08", {"Kesi3"}, Idou08Done),
      hideWhile("Del4No08", {"Kesi4"}, Item3Applied),
  };
  return r;
}
}  // namespace

const RoomData& room08() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
