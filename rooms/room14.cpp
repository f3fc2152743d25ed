// Room 14's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 14's flags that its tables name.
enum : int {
  Item3Got = 80, Item3Got2 = 81, Item5Got = 83, Item6Applied = 107, Item7Applied = 109,
  Item4Applied = 110, Item7Applied2 = 111, Idou14Done = 112, Item5Applied2 = 113,
  Item9Applied = 119, Amime1Done = 120, Item10Applied = 121, Box3Solved = 122,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;
using puzzles::Order;
using puzzles::DialStep;

RoomData build() {
  RoomData r;
  r.room = 14;
  r.views = 63;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.iconVariants = {
      hideWhen("ITEM3_1", "Icon3_1", {Item3Got, Item3Got2}),
      hideWhen("ITEM5_1", "Icon5_1", {Item6Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No14box1Answer", 3, 6, {3, 5, 2}, {on(Item7Applied)}, {}, {SeWrong, SeSuccess}, toView(30)},
      {"No14box2Answer", 3, 10, {5, 5, 5}, {on(Item4Applied)}, {}, {SeSuccess}, toView(33), Order::Default, DialStep::L},
      {"No14box3Answer", 4, 10, {3, 8, 2, 2}, {on(Item7Applied2)}, {Box3Solved}, {SeSuccess}, toView(42), Order::Default, DialStep::L},
      {"No14box4Answer", 3, 10, {8, 7, 3}, {on(Item10Applied)}, {}, {SeSuccess}, toView(46), Order::ResultFirst, DialStep::Plain, true},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      // Two branches: only the first requests the steps; the second leaves the water running.
      {"No14Amime1", "Amime1", {"Race1"}, {60, 61, 62},
       {{{on(Item9Applied)}, {view(61), play("Taki_BGM"), set(Amime1Done)}},
        {{off(Item9Applied)}, {view(60), play("Taki_BGM")}, false}},
       {{6, {hide("Race1"), stop("Taki_BGM")}}, {8, {view(62)}}},
       {{"Taki_BGM", true, "water14"}},
       {always("BgmPlay", {play("Taki_BGM")}), always("BgmStop", {stop("Taki_BGM")})}},
  };
  r.props = {
      hideWhile("Del1No14", {"Kesi1"}, Item7Applied),
      hideWhile("Del2No14", {"Kesi2"}, Item7Applied2),
      hideWhile("Del3No14", {"Kesi3"}, Idou14Done),
      hideWhile("Del4No14", {"Kesi4"}, Item5Applied2),
      hideWhile("Del5No14", {"Kesi5"}, Item5Got),
  };
  return r;
}
}  // namespace

const RoomData& room14() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
