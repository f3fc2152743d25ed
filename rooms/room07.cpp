// Room 7's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 7's flags that its tables name.
enum : int {
  Item9Got = 86, Item4Applied = 104, Item3Applied = 105, Item7Applied = 106, Item8Applied = 107,
  Item9Applied = 108, Item10Applied = 109, Item6Applied = 110, Anime1Pending = 111,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 7;
  r.views = 60;
  r.closeUp = {{3, 3, 3, 3, 3, 5, 1, 3, 5, 5}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item4Applied}),
      hideWhen("ITEM06_1", "Icon6_1", {Item3Applied}),
      hideWhen("ITEM06_2", "Icon6_2", {Item7Applied}),
      hideWhen("ITEM06_3", "Icon6_3", {Item8Applied}),
      hideWhen("ITEM06_4", "Icon6_4", {Item9Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No07box1Answer", 3, 10, {1, 8, 5}, {}, {}, {SeSuccess}, toView(48)},
      {"No07box2Answer", 3, 10, {6, 4, 2}, {on(Item9Got)}, {}, {SeSuccess}, toView(53)},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      {"No07Anime1", "Anime1", {"bed1", "bed2", "bed3", "bed4", "bed5"}, {57},
       {{{on(Anime1Pending)}, {}}},
       {{1, {hide("bed1")}}, {1.5f, {hide("bed2")}}, {2, {hide("bed3")}}, {2.5f, {hide("bed4")}}, {3, {hide("bed5")}},
        {3.5f, {view(57), clear(Anime1Pending)}}}},
  };
  r.props = {
      hideWhile("Del1No50", {"Kesi1"}, Item6Applied),
      hideWhile("Del2No50", {"Kesi2"}, Item10Applied),
      // Hidden while the animation is armed, back once its last step has run.
      follow("Del3No50", "Kesi3", Anime1Pending),
      hideWhile("Del4No50", {"Kesi4"}, Item3Applied),
  };
  return r;
}
}  // namespace

const RoomData& room07() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
