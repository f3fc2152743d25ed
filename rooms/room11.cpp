// Room 11's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 11's flags that its tables name.
enum : int {
  Item3Got = 80, Item3Got2 = 81, Item3Got3 = 82, Item6Got2 = 86, Item9Got = 89, Unset102 = 102,
  Item9Applied = 107, Item10Applied = 108, Item6Applied = 109, Item5Applied = 110,
  Item4Applied = 112, Item3Applied = 115, Item2Applied = 116, Idou11Done = 118, Box4Solved = 119,
  Item8Applied = 120, Item4Applied3 = 145,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using inventory::hideWhenAtLeast;
using puzzles::toView;
using puzzles::toPage;
using puzzles::Order;
using puzzles::DialStep;

RoomData build() {
  RoomData r;
  r.room = 11;
  r.views = 77;
  r.closeUp = {{3, 5, 3, 2, 2, 3, 4, 3, 5, 5}};
  r.iconVariants = {
      hideWhenAtLeast("ITEM03_1", "Icon3_1", 2, {Item3Got, Item3Got2, Item3Got3}),
      hideWhen("ITEM03_2", "Icon3_2", {Item3Got, Item3Got2, Item3Got3}),
      hideWhen("ITEM05_1", "Icon5_1", {Item5Applied}),
      hideWhen("ITEM06_1", "Icon6_1", {Item6Got2}),
      hideWhen("ITEM08_1", "Icon8_1", {Item9Got}),
      hideWhen("ITEM08_2", "Icon8_2", {Item9Applied}),
      hideWhen("ITEM09_1", "Icon9_1", {Item10Applied}),
      hideWhen("ITEM09_2", "Icon9_2", {Item4Applied}),
      hideWhen("ITEM09_3", "Icon9_3", {Item6Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      // Moves the close-up strip to item 7's third page; the view strip stays.
      {"No11box1Answer", 3, 10, {9, 2, 5}, {on(Item2Applied)}, {}, {SeSuccess}, toPage(7, 3)},
      {"No11box2Answer", 4, 10, {7, 6, 5, 4}, {on(Idou11Done)}, {}, {SeSuccess}, toView(27), Order::Default, DialStep::Plain, true},
      {"No11box3Answer", 4, 10, {3, 6, 5, 2}, {on(Item5Applied)}, {}, {SeSuccess}, toView(49)},
      {"No11box4Answer", 4, 10, {5, 4, 7, 6}, {}, {Box4Solved}, {SeSuccess}, toView(74)},
  };
  r.props = {
      showWhile("Del2No16", {"Kesi2"}, Item3Applied),
      hideWhile("Del3No16", {"Kesi3"}, Item2Applied),
      // No operation of the room sets 102: Kesi5 shows on every frame.
      follow("Del4No16", "Kesi5", Unset102),
      hideWhile("Del5No16", {"Kesi6"}, Box4Solved),
      hideWhile("Del6No16", {"Kesi7"}, Item8Applied),
      showWhile("Del16No16", {"Kesi21"}, Item4Applied3),
  };
  return r;
}
}  // namespace

const RoomData& room11() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
