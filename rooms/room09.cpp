// Room 9's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 9's flags that its tables name.
enum : int {
  Item3Got = 80, Item3Got2 = 81, Item5Got = 83,
  Item10Toggled = 105,  // toggles both ways
  Box2Solved = 107, Anime1Pending = 108, Idou08Done = 110, Item7Applied = 115, Item1Applied = 118,
  Item6Applied = 120, Idou18Done = 122,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using inventory::shownWhileNot;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 9;
  r.views = 80;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item3Got, Item3Got2}),
      shownWhileNot("ITEM10_1", "Icon10_1", Item10Toggled),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No09box1Answer", 4, 10, {8, 7, 1, 9}, {off(Item5Got), on(Idou18Done)}, {}, {SeSuccess}, toView(33)},
      // Opens once; its second flag arms the room's animation.
      {"No09box2Answer", 4, 10, {9, 6, 5, 8}, {off(Box2Solved)}, {Box2Solved, Anime1Pending}, {SeSuccess, SeAnimation}, toView(56)},
      {"No09box3Answer", 4, 10, {7, 1, 2, 9}, {}, {}, {SeSuccess}, toView(72)},
      {"No09box4Answer", 4, 10, {8, 3, 4, 2}, {on(Item7Applied)}, {}, {SeSuccess}, toView(75)},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      {"No09Anime1", "Anime1", {"bed1", "bed2", "bed3"}, {55},
       {{{on(Anime1Pending)}, {}}},
       {{1, {hide("bed1")}}, {2.5f, {hide("bed2")}}, {4, {hide("bed3")}}, {5.5f, {view(55), clear(Anime1Pending)}}}},
  };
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
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
