// Room 12's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 12's flags that its tables name.
enum : int {
  Item1Got = 78, Item3Got = 80, Item8Got = 85, Item3Applied = 104, Item10Applied = 105,
  Item8State1 = 107, Item8State2 = 108, Item8State3 = 109, Item4Applied = 111, Box1Solved = 112,
  Item9Applied2 = 118, Amime1Done = 120, Box2Solved = 124,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;
using puzzles::noMove;
using puzzles::safe;
using puzzles::Order;
using puzzles::DialStep;
constexpr Look S = Look::Shown;
constexpr Look H = Look::Hidden;

RoomData build() {
  RoomData r;
  r.room = 12;
  r.views = 59;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.iconVariants = {
      // Item3Applied clear with Item1Got set leaves the variant as it is.
      core::ObjectRule{"ITEM03_1",
                       {"Icon3_1"},
                       {{{on(Item3Applied), on(Item1Got)}, {S}},
                        {{on(Item3Applied), off(Item1Got)}, {H}},
                        {{off(Item3Applied), off(Item1Got)}, {S}}}},
      hideWhen("ITEM05_1", "Icon5_1", {Item10Applied}),
      // Item 8's one-hot setting; no setting or two at once leave both as they are.
      core::ObjectRule{"ITEM08_1",
                       {"Icon8_1", "Icon8_2"},
                       {{{on(Item8State1), off(Item8State2), off(Item8State3)}, {S, S}},
                        {{off(Item8State1), on(Item8State2), off(Item8State3)}, {H, S}},
                        {{off(Item8State1), off(Item8State2), on(Item8State3)}, {H, H}}}},
      hideWhen("ITEM09_1", "Icon9_1", {Item4Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      // The safe: opens once.
      {"No12box1Answer", 3, 8, {4, 2, 7}, {off(Box1Solved)}, {Box1Solved}, {SeSuccess, SeAnimation}, safe(4, 3), Order::Safe},
      // Opens once and moves nothing; its flag shows it opened.
      {"No12box2Answer", 3, 10, {4, 8, 5}, {on(Item8Got), off(Box2Solved)}, {Box2Solved}, {SeSuccess}, noMove()},
      {"No12box3Answer", 4, 5, {4, 1, 3, 2}, {}, {}, {SeSuccess}, toView(48), Order::Default, DialStep::L},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      // Runs once: the trigger sets its own done flag.
      {"No12Amime1", "Amime1", {"bed1", "bed2", "bed3", "bed4"}, {36, 37},
       {{{off(Amime1Done)}, {view(37), set(Amime1Done), sound(SeMechanism), sound(74)}}},
       {{1, {hide("bed1")}}, {2, {hide("bed2")}}, {3, {hide("bed3")}}, {4, {hide("bed4")}}, {6, {view(36)}}}},
  };
  r.props = {
      hideWhile("Del1No12", {"Kesi1"}, Box1Solved),
      hideWhile("Del2No12", {"Kesi2"}, Item3Got),
      hideWhile("Del3No12", {"Kesi3"}, Item9Applied2),
      hideWhile("Del4No12", {"Kesi4", "Kesi5"}, Box2Solved),
      hideWhile("Del5No12", {"Kesi6"}, Amime1Done),
  };
  return r;
}
}  // namespace

const RoomData& room12() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
