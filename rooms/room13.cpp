// Room 13's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 13's flags that its tables name.
enum : int {
  Item2Got = 79, Item5Got = 82, Item9Got = 86, Amime1Done = 105, Box4Solved = 106,
  Item7Applied = 111, Item4Applied = 118, Item10Applied = 119,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;
using puzzles::safe;
using puzzles::Order;
using puzzles::DialStep;

RoomData build() {
  RoomData r;
  r.room = 13;
  r.views = 70;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.iconVariants = {
      hideWhen("ITEM08_1", "Icon8_1", {Item5Got}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No13box1Answer", 4, 10, {1, 6, 9, 5}, {off(Item2Got)}, {}, {SeSuccess}, toView(24)},
      {"No13box2Answer", 4, 10, {5, 8, 3, 1}, {}, {}, {SeSuccess}, toView(31), Order::Default, DialStep::L},
      {"No13box3Answer", 3, 10, {3, 7, 1}, {}, {}, {SeSuccess}, toView(37), Order::Default, DialStep::L},
      // The safe: opens again until item 9 has been taken.
      {"No13box4Answer", 3, 10, {8, 2, 6}, {off(Item9Got)}, {Box4Solved}, {SeSuccess, SeAnimation}, safe(62, 63), Order::Safe},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      // Runs once; a later trigger only plays the press sound.
      {"No13Amime1", "Amime1", {"bed1"}, {8, 9},
       {{{on(Amime1Done)}, {sound(SePress)}, false},
        {{}, {view(9), set(Amime1Done), sound(SePress), sound(78)}}},
       {{1, {hide("bed1")}}, {3, {view(8)}}}},
      // No guard: every trigger repeats; its last step is the room's escape.
      {"No13Anime2", "Amime1", {"bed1", "bed2"}, {68},
       {{{}, {view(68), sound(81), sound(82)}}},
       {{2, {hide("bed1")}}, {4, {hide("bed2")}}, {5, {cleared(13), fadeTo("no13ending1", 2), saveGlobal()}}},
       {},
       {always("GdSave", {saveGlobal()})}},
  };
  r.props = {
      hideWhile("Del1No13", {"Kesi1"}, Amime1Done),
      hideWhile("Del2No13", {"Kesi2"}, Item7Applied),
      hideWhile("Del3No13", {"Kesi3"}, Item4Applied),
      hideWhile("Del4No13", {"Kesi4", "Kesi5"}, Item10Applied),
  };
  return r;
}
}  // namespace

const RoomData& room13() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
