// Room 12's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 12's got and state flags.
enum : int {
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82, Item6Got = 83,
  Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87,
  // Where item 8 was placed, by its setting; each cleared by its own take-back.
  Item8AppliedState1 = 90, Item8AppliedState2 = 91, Item8AppliedState3 = 92,
  Item3Applied = 104, Item10Applied = 105,
  Item8State1 = 107, Item8State2 = 108, Item8State3 = 109,  // item 8's setting, a flag each
  Item4Applied = 111, Box1Solved = 112, Item2Applied = 114,
  Item7Applied = 116,  // cleared again by its take-back
  Item9Applied2 = 118, Item1Applied = 119, Amime1Done = 120, Item2Applied2 = 122, Item5Applied = 123,
  Box2Solved = 124, Item6Applied = 125,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using puzzles::toView;
using puzzles::noMove;
using puzzles::safe;
using puzzles::Order;
using puzzles::DialStep;
constexpr Look kShown = Look::Shown;
constexpr Look kHidden = Look::Hidden;

RoomTable controller() {
  RoomTable t;
  t.operations = {
      // Move rules; the first four act on close-ups, three of them turning item 8's setting.
      twoWay("Idou01no12", Item6Got, {page(7, 3)}, {page(7, 2)}),
      always("Idou02no12", {clear(Item8State1), set(Item8State2), page(8, 2)}),
      always("Idou03no12", {clear(Item8State2), set(Item8State3), page(8, 3)}),
      always("Idou04no12", {clear(Item8State3), set(Item8State1), page(8, 1)}),
      twoWay("Idou05no12", Box1Solved, {view(5)}, {view(2)}),
      twoWay("Idou06no12", Item10Got, {view(9)}, {view(8)}),
      branches("Idou07no12",
               {{{on(Item2Applied), on(Item9Got)}, {view(14), sound(14)}},
                {{on(Item2Applied), off(Item9Got)}, {view(13), sound(14)}},
                {{off(Item2Applied), off(Item9Got)}, {view(12)}}}),
      branches("Idou08no12",
               {{{on(Item2Applied2), on(Item3Got)}, {view(26)}},
                {{on(Item2Applied2), off(Item3Got)}, {view(25)}},
                {{off(Item2Applied2), off(Item3Got)}, {view(23)}}}),
      twoWay("Idou09no12", Item4Got, {view(30), sound(33)}, {view(29), sound(33)}),
      branches("Idou10no12",
               {{{on(Item1Got)}, {view(31)}},
                {{on(Item3Applied)}, {view(31)}},
                {{on(Item5Applied)}, {view(33)}},
                {{on(Item6Applied)}, {view(32)}},
                {{}, {view(31)}}}),
      branches("Idou11no12",
               {{{on(Item3Got), on(Item9Applied2)}, {view(39)}},
                {{on(Item3Got), off(Item9Applied2)}, {view(38)}}}),
      branches("Idou12no12",
               {{{on(Amime1Done), on(Item8Got)}, {view(45)}},
                {{on(Amime1Done), off(Item8Got)}, {view(44)}},
                {{off(Amime1Done), off(Item8Got)}, {view(43)}}}),
      twoWay("Idou13no12", Item5Got, {view(49), sound(11)}, {view(47)}),
      twoWay("Idou14no12", Item7Got, {view(52)}, {view(51)}),
      branches("Idou15no12", {{{on(Box2Solved)}, {view(53), sound(76)}}, {{}, {sound(76)}}}),
      branches("Idou16no12",
               {{{on(Item8AppliedState1), off(Item8AppliedState2), off(Item8AppliedState3)}, {view(58), sound(77)}},
                {{off(Item8AppliedState1), on(Item8AppliedState2), off(Item8AppliedState3)}, {view(57), sound(77)}},
                {{off(Item8AppliedState1), off(Item8AppliedState2), on(Item8AppliedState3)}, {view(56), sound(77)}},
                {{off(Item8AppliedState1), off(Item8AppliedState2), off(Item8AppliedState3)}, {view(55), sound(77)}}}),
      branches("Idou17no12",
               {{{on(Item7Applied), on(Item2Got)}, {view(17)}},
                {{on(Item7Applied), off(Item2Got)}, {view(16)}},
                {{off(Item7Applied)}, {view(15)}}}),

      // Pick-ups: the flags in the room's order, the item-got sound, page, view. None has a guard.
      always("Item1get1no12", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1)}),
      always("Item2get1no12", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(17)}),
      always("Item3get1no12", {set(held(3)), set(Item3Got), sound(SeItemGot), page(3, 1), view(26)}),
      always("Item4get1no12", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(30)}),
      always("Item5get1no12", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(49)}),
      always("Item6get1no12", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1)}),
      always("Item7get1no12", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(52)}),
      always("Item8get1no12", {set(held(8)), set(Item8Got), set(Item8State1), sound(SeItemGot), page(8, 1), view(45)}),
      always("Item9get1no12", {set(Item9Got), set(held(9)), sound(SeItemGot), page(9, 1), view(14)}),
      always("Item10get1no12", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1), view(9)}),
      // Take-backs: the item shows in the bar again (its held flag was never cleared), unselected,
      // item 8 in the setting it was placed in.
      always("Item7get2no12", {clear(Item7Applied), clear(used(7)), sound(SeItemGot), page(7, 1), view(15)}),
      always("Item8get2no12", {clear(used(8)), clear(Item8AppliedState3), sound(SeItemGot), page(8, 3), view(55)}),
      always("Item8get3no12", {clear(used(8)), clear(Item8AppliedState2), sound(SeItemGot), page(8, 2), view(55)}),
      always("Item8get4no12", {clear(used(8)), clear(Item8AppliedState1), sound(SeItemGot), page(8, 1), view(55)}),

      // Uses.
      // Once item 1 is used its spot is a way on, whatever is selected.
      branches("Item1use1no12",
               {{{on(Item1Applied), on(Amime1Done)}, {sound(77), view(36)}},
                {{on(Item1Applied), off(Amime1Done)}, {sound(77), view(35)}},
                {{on(selected(1)), on(Item1Got), off(Item1Applied)},
                 {set(used(1)), set(Item1Applied), clear(selected(1)), sound(SeSuccess), hideFrame(1)}}}),
      guarded("Item2use1no12", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), sound(18), view(13)}),
      guarded("Item2use2no12", {on(selected(2)), on(Item2Got)}, {set(Item2Applied2), sound(18), view(25)}),
      guarded("Item3use1no12", {on(selected(3)), on(Item3Got)},
              {set(Item3Applied), sound(SeItemGot), view(31), page(3, 2)}),
      guarded("Item4use1no12", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), sound(SeItemGot), hideFrame(4), page(9, 2)}),
      guarded("Item5use1no12", {on(selected(5)), on(Item5Got), on(Item10Applied)},
              {set(Item5Applied), sound(73), view(33)}),
      guarded("Item6use1no12", {on(selected(6)), on(Item6Got), off(Item6Applied)},
              {set(Item6Applied), set(used(6)), clear(selected(6)), sound(SeItemGot), hideFrame(6), view(32)}),
      // The sound and view tell whether item 2 still lies under it.
      guarded("Item7use1no12", {on(selected(7)), on(Item7Got)},
              {set(Item7Applied), set(used(7)), clear(selected(7)),
               when({off(Item2Got)}, {sound(SeSuccess), hideFrame(7), view(16)}, {sound(46), hideFrame(7), view(17)})}),
      // The first setting found is the one placed.
      branches("Item8use1no12",
               {{{on(selected(8)), on(Item8Got), on(Item8State1)},
                 {set(Item8AppliedState1), set(used(8)), clear(selected(8)), sound(17), hideFrame(8), view(58)}},
                {{on(selected(8)), on(Item8Got), on(Item8State2)},
                 {set(Item8AppliedState2), set(used(8)), clear(selected(8)), sound(17), hideFrame(8), view(57)}},
                {{on(selected(8)), on(Item8Got), on(Item8State3)},
                 {set(Item8AppliedState3), set(used(8)), clear(selected(8)), sound(17), hideFrame(8), view(56)}}}),
      // From item 9's side: item 4 is used up, item 9 stays selected.
      guarded("Item9use1no12", {on(selected(9)), on(Item9Got)},
              {set(Item4Applied), set(used(4)), clear(selected(4)), sound(SeItemGot), hideFrame(4), page(9, 2)}),
      guarded("Item9use2no12", {on(selected(9)), on(Item9Got), on(Item4Applied)},
              {set(Item9Applied2), set(used(9)), clear(selected(9)), sound(75), hideFrame(9), view(39)}),
      guarded("Item10use1no12", {on(selected(10)), on(Item10Got)}, {set(Item10Applied), sound(73), page(5, 2)}),

      // Refused until item 8 sits in its first setting; the sound before the fade.
      escape({on(Item8AppliedState1)},
             {cleared(12), sound(71), fadeTo("no12ending1", 2), saveGlobal(), removeSelf()},
             {sound(SeWrong)}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 12;
  r.views = 59;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.controller = controller();
  r.iconVariants = {
      // Item3Applied clear with Item1Got set leaves the variant as it is.
      core::ObjectRule{"ITEM03_1",
                       {"Icon3_1"},
                       {{{on(Item3Applied), on(Item1Got)}, {kShown}},
                        {{on(Item3Applied), off(Item1Got)}, {kHidden}},
                        {{off(Item3Applied), off(Item1Got)}, {kShown}}}},
      hideWhen("ITEM05_1", "Icon5_1", {Item10Applied}),
      // Item 8's one-hot setting; no setting or two at once leave both as they are.
      core::ObjectRule{"ITEM08_1",
                       {"Icon8_1", "Icon8_2"},
                       {{{on(Item8State1), off(Item8State2), off(Item8State3)}, {kShown, kShown}},
                        {{off(Item8State1), on(Item8State2), off(Item8State3)}, {kHidden, kShown}},
                        {{off(Item8State1), off(Item8State2), on(Item8State3)}, {kHidden, kHidden}}}},
      hideWhen("ITEM09_1", "Icon9_1", {Item4Applied}),
  };
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      // Page 2 holds item 1 from item 3's use until item 1 is taken.
      {3,
       {on(Item3Got)},
       {{{off(Item3Applied)}, 1},
        {{on(Item3Applied), off(Item1Got)}, 2},
        {{on(Item3Applied), on(Item1Got)}, 1}}},
      firstPage(4, Item4Got),
      byFlag(5, Item5Got, Item10Applied, 1, 2),
      firstPage(6, Item6Got),
      firstPage(7, Item7Got),
      // The first setting flag found wins; none set opens nothing.
      {8, {on(Item8Got)}, {{{on(Item8State1)}, 1}, {{on(Item8State2)}, 2}, {{on(Item8State3)}, 3}}},
      byFlag(9, Item9Got, Item4Applied, 1, 2),
      firstPage(10, Item10Got),
  };
  r.locks = {
      // The safe: opens once.
      {.name = "No12box1Answer", .dials = 3, .values = 8, .code = {4, 2, 7},
       .guard = {off(Box1Solved)}, .flags = {Box1Solved}, .sounds = {SeSuccess, SeAnimation},
       .result = safe(4, 3), .order = Order::Safe},
      // Opens once and moves nothing; its flag shows it opened.
      {.name = "No12box2Answer", .dials = 3, .values = 10, .code = {4, 8, 5},
       .guard = {on(Item8Got), off(Box2Solved)}, .flags = {Box2Solved}, .sounds = {SeSuccess}, .result = noMove()},
      {.name = "No12box3Answer", .dials = 4, .values = 5, .code = {4, 1, 3, 2},
       .sounds = {SeSuccess}, .result = toView(48), .dialStep = DialStep::L},
  };
  r.timelines = {
      // Runs once: the trigger sets its own done flag.
      {.name = "No12Amime1", .trigger = "Amime1", .props = {"bed1", "bed2", "bed3", "bed4"}, .views = {36, 37},
       .cues = {{.when = {off(Amime1Done)}, .now = {view(37), set(Amime1Done), sound(SeMechanism), sound(74)}}},
       .steps = {{1, {hide("bed1")}}, {2, {hide("bed2")}}, {3, {hide("bed3")}}, {4, {hide("bed4")}}, {6, {view(36)}}}},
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
