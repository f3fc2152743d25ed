// Room 4's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 4's flags that its tables name.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got2 = 80, Item3Got = 81, Item4Got = 82, Item5Got = 83,
  Item6Got = 84, Item7Got = 85, Item8Got = 86, Item7Applied = 105, Item4Applied = 106,
  Item6Applied = 107, Idou09Done = 108,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;

RoomData build() {
  RoomData r;
  r.room = 4;
  r.views = 120;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 0, 0}};
  r.iconVariants = {
      hideWhen("ITEM03_1", "Icon3_1", {Item3Got2, Item3Got}),
  };
  r.closeUpRules = inventory::OpenRules{
      {1, {on(Item1Got)}, {{{}, 1}}},
      {2, {on(Item2Got)}, {{{}, 1}}},
      {3,
       {},
       {{{on(Item3Got2), off(Item3Got)}, 1},
        {{off(Item3Got2), on(Item3Got)}, 1},
        {{on(Item3Got2), on(Item3Got)}, 2}}},
      {4, {on(Item4Got)}, {{{}, 1}}},
      {5, {on(Item5Got)}, {{{}, 1}}},
      {6, {on(Item6Got)}, {{{}, 1}}},
      {7, {on(Item7Got)}, {{{}, 1}}},
      {8, {on(Item8Got)}, {{{}, 1}}},
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No04box1Answer", 3, 9, {8, 3, 6}, {on(Item4Applied)}, {}, {SeSuccess}, toView(12)},
      {"No04box2Answer", 4, 10, {6, 2, 0, 9}, {on(Item7Applied)}, {}, {SeSuccess}, toView(16)},
      {"No04box3Answer", 3, 10, {7, 3, 8}, {on(Idou09Done)}, {}, {SeSuccess}, toView(24)},
      {"No04box4Answer", 3, 10, {3, 6, 8}, {on(Item6Applied), off(Item2Got)}, {}, {SeSuccess}, toView(39)},
      {"No04box5Answer", 3, 6, {2, 5, 3}, {off(Item7Got)}, {}, {SeSuccess}, toView(41)},
  };
  r.props = {
      hideWhile("Del1No04", {"Kesi1"}, Item4Applied),
  };
  return r;
}
}  // namespace

const RoomData& room04() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
