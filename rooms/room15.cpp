// Room 15's data.
#include "core/sound.h"
#include "rooms/room.h"

namespace rooms {

namespace {
// Room 15's flags that its tables name.
enum : int {
  Item3Got = 80, Item4Got = 81, Item4Applied = 104, Amime1Done = 107, Item6Applied = 110,
  Item7Applied = 111,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::hideWhen;
using puzzles::toView;
using puzzles::Order;
using puzzles::DialStep;
const std::vector<std::string> races{"Race1", "Race2", "Race3", "Race4", "Race5", "Race6", "Race7"};

// The seven props hidden one by one, then the closing effects at 13 s.
std::vector<puzzles::Timed> raceSteps(Steps closing) {
  return {{1, {hide("Race1")}},    {2.5f, {hide("Race2")}}, {4, {hide("Race3")}},  {5.5f, {hide("Race4")}},
          {8, {hide("Race5")}},    {9.5f, {hide("Race6")}}, {11, {hide("Race7")}}, {13, std::move(closing)}};
}

RoomData build() {
  RoomData r;
  r.room = 15;
  r.views = 52;
  r.closeUp = {{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
  r.iconVariants = {
      hideWhen("ITEM3_1", "Icon3_1", {Item4Applied}),
  };
  // Lock, dials, values, code, refused unless, flags set, sounds, result[, order, dial step, public result].
  r.locks = {
      {"No15box1Answer", 4, 5, {1, 3, 2, 4}, {}, {}, {SeWrong, SeSuccess}, toView(8)},
      {"No15box2Answer", 4, 10, {2, 1, 2, 5}, {}, {}, {SeSuccess, SeWrong}, toView(22), Order::Default, DialStep::L},
      {"No15box3Answer", 4, 6, {5, 3, 2, 4}, {on(Item3Got)}, {}, {SeSuccess}, toView(27), Order::ResultFirst, DialStep::Plain, true},
  };
  // Class, trigger, props, view operations, trigger branches, steps mo1 ..[, extra fields, operations].
  r.timelines = {
      // The pair: Item4Applied lets exactly one of them act.
      {"No15Amime1", "Amime1", races, {1, 14},
       {{{off(Item4Applied)}, {view(14), sound(SeWrong), sound(94), set(Amime1Done)}}},
       raceSteps({view(1), show("Race1"), show("Race2"), show("Race3"), show("Race4"), show("Race5"), show("Race6"),
                  show("Race7")})},
      // Its props stay hidden after the last step.
      {"No15Anime2", "Amime1", races, {1, 15},
       {{{on(Item4Applied)}, {view(15), sound(SeWrong), sound(94), set(Amime1Done)}}},
       raceSteps({view(1)})},
  };
  r.props = {
      hideWhile("Del1No15", {"Kesi1"}, Item4Got),
      showWhile("Del2No15", {"Kesi2"}, Item6Applied),
      showWhile("Del3No15", {"Kesi3"}, Item7Applied),
  };
  return r;
}
}  // namespace

const RoomData& room15() {
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
