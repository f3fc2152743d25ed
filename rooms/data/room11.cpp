// Room 11's data.
#include "core/sound.h"
#include "rooms/data/room.h"

namespace rooms {

namespace {
// Room 11's got and state flags.
enum : int {
  // Item 3 comes in three pieces and item 6 in two parts, with a got flag for each.
  Item1Got = 78, Item2Got = 79, Item3Got = 80, Item3Got2 = 81, Item3Got3 = 82, Item4Got = 83,
  Item5Got = 84, Item6Got = 85, Item6Got2 = 86, Item7Got = 87, Item8Got = 88, Item9Got = 89,
  Item10Got = 90,
  // Idou01no11 sets these strictly in the order 1, 2, 3, one per press. The start rules cover only
  // the states this order can produce, and the third flag also frees the second part of item 6.
  Kesi1Removed = 98, Kesi2Removed = 99, Kesi3Removed = 100,
  Unset102 = 102,
  Item9Applied = 107, Item10Applied = 108, Item6Applied = 109, Item5Applied = 110,
  Item4Applied = 112, Item3Applied = 115, Item2Applied = 116, Idou11Done = 118, Box4Solved = 119,
  Item8Applied = 120, Item4Applied3 = 145,
};
using namespace core;  // the table language and the shared sound numbers
using inventory::byFlag;
using inventory::firstPage;
using inventory::hideWhen;
using inventory::hideWhenAtLeast;
using puzzles::toView;
using puzzles::toPage;
using puzzles::Order;
using puzzles::DialStep;

// A pick-up of one of item 3's three pieces: its own flag is set, the other two pieces count
// for the page, and only the first piece found puts item 3 in the inventory.
Operation pieceOfItem3(std::string name, int own, int other, int third, int spotView) {
  // The four conditions cover every state of the other two pieces and exclude each other, so
  // exactly one matches. The page is one more than the number of other pieces found: with Item3Got
  // set and Item3Got3 clear, Item3get2no11 sets Item3Got2 and shows page 2 and view 23. Only the
  // last entry sets held(3), since in the others an earlier piece has already done so.
  return branches(std::move(name),
                  {{{on(other), on(third)}, {set(own), sound(SeItemGot), page(3, 3), view(spotView)}},
                   {{on(other), off(third)}, {set(own), sound(SeItemGot), page(3, 2), view(spotView)}},
                   {{off(other), on(third)}, {set(own), sound(SeItemGot), page(3, 2), view(spotView)}},
                   {{off(other), off(third)}, {set(own), set(held(3)), sound(SeItemGot), page(3, 1), view(spotView)}}});
}

// Found in pieces, a got flag each: the page counts the pieces found, whichever they are.
inventory::ItemOpenRules countsPieces(int item, const std::vector<int>& pieces) {
  // The middle list, which holds the got flag in the entries written out below, stays empty: no
  // single flag tells that the item is owned, so the rules test the pieces themselves.
  inventory::ItemOpenRules entry{item, {}, {}};
  // Unsigned, to match the mask arithmetic. The number of pieces has to stay below the bit width
  // of unsigned, or the shift in the loop is undefined.
  const unsigned n = static_cast<unsigned>(pieces.size());
  // Starts at 1, so there is no rule for having no piece and nothing opens then. Three pieces give
  // masks 1 to 7, hence seven rules.
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    inventory::OpenRule rule{{}, 0};
    for (unsigned i = 0; i < n; ++i) {
      // Bit i of the mask stands for pieces[i].
      const bool found = (mask & (1u << i)) != 0;
      // Each piece is tested either way, set or clear, so no two rules can match at once and their
      // order does not matter. Mask 5 has bits 0 and 2: the first and third pieces must be found,
      // the second must not, and the page is 2.
      rule.when.push_back(found ? on(pieces[i]) : off(pieces[i]));
      // Adds 1 for a found piece and 0 otherwise, which makes the page the number of bits set in
      // the mask.
      rule.page += found;
    }
    entry.rules.push_back(std::move(rule));
  }
  return entry;
}

// Items nest here: items 10, 4 and 6 go into item 9, item 9 goes into item 8, and item 8 is then
// used in the room. Each fitting sets an Applied flag and turns the page of the receiving item, so
// Item6use1no11 shows page 4 of item 9 and Item9use1no11 page 3 of item 8. With items 3 and 8
// applied, Idou11no11 sets Idou11Done, which box 2 waits for.
RoomTable controller() {
  RoomTable t;
  // The covers that Idou01no11 and the start rules hide by name. Hiding alone is not remembered,
  // so each press also sets a flag from which the start rules rebuild the scene.
  t.extraFields = {{"Kesi1"}, {"Kesi2"}, {"Kesi3"}};
  // A continued room hides again the covers already lifted.
  t.onStart = {
      when({on(Kesi1Removed), off(Kesi2Removed), off(Kesi3Removed)}, {hide("Kesi1")}),
      when({on(Kesi1Removed), on(Kesi2Removed), off(Kesi3Removed)}, {hide("Kesi1"), hide("Kesi2")}),
      when({on(Kesi1Removed), on(Kesi2Removed), on(Kesi3Removed)}, {hide("Kesi1"), hide("Kesi2"), hide("Kesi3")}),
  };
  // Idou12no11 leads to view 73, then 74, 75 and 76 as box 4 is solved, item 8 is applied and
  // Idou11no11 has done its work; a mix outside that order matches no entry. Item 2 can be used at
  // three spots that lead to views 37, 38 and 39 but share one flag, so any of them readies box 1.
  // It never gets its used flag and stays usable.
  t.operations = {
      // Move rules. The covers come off one per press, the sound between flag and hiding.
      branches("Idou01no11",
               {{{off(Kesi1Removed), off(Kesi2Removed), off(Kesi3Removed)},
                 {set(Kesi1Removed), sound(70), hide("Kesi1")}},
                {{on(Kesi1Removed), off(Kesi2Removed), off(Kesi3Removed)},
                 {set(Kesi2Removed), sound(70), hide("Kesi2")}},
                {{on(Kesi1Removed), on(Kesi2Removed), off(Kesi3Removed)},
                 {set(Kesi3Removed), sound(70), hide("Kesi3")}}}),
      twoWay("Idou02no11", Item3Got, {view(17), sound(23)}, {view(16), sound(23)}),
      twoWay("Idou03no11", Item3Got2, {view(23), sound(46)}, {view(22), sound(46)}),
      twoWay("Idou04no11", Item7Got, {view(25), sound(23)}, {view(24), sound(23)}),
      twoWay("Idou05no11", Item6Got, {view(42)}, {view(41)}),
      twoWay("Idou06no11", Item8Got, {view(46)}, {view(45)}),
      twoWay("Idou07no11", Item4Got, {view(50), sound(11)}, {view(48)}),
      twoWay("Idou08no11", Item5Got, {view(62), sound(69)}, {view(61), sound(69)}),
      twoWay("Idou09no11", Item3Got3, {view(66), sound(28)}, {view(65), sound(28)}),
      twoWay("Idou10no11", Item3Applied, {view(72), sound(64)}, {view(71), sound(64)}),
      branches("Idou11no11",
               {{{on(Item3Applied), on(Item8Applied), off(Idou11Done)},
                 {set(Idou11Done), sound(SeMechanism), sound(6)}},
                {{}, {sound(SeMechanism)}}}),
      branches("Idou12no11",
               {{{on(Box4Solved), on(Item8Applied), on(Idou11Done)}, {view(76), sound(11)}},
                {{on(Box4Solved), on(Item8Applied), off(Idou11Done)}, {view(75), sound(11)}},
                {{on(Box4Solved), off(Item8Applied), off(Idou11Done)}, {view(74), sound(11)}},
                {{off(Box4Solved), off(Item8Applied), off(Idou11Done)}, {view(73)}}}),
      twoWay("Idou13no11", Item1Got, {view(28), sound(23)}, {view(26)}),
      twoWay("Idou14no11", Item10Got, {page(7, 4), sound(14)}, {page(7, 2)}),
      twoWay("Idou15no11", Item2Got, {view(58), sound(11)}, {view(51)}),

      // Pick-ups: the two flags in the room's order, the item-got sound, page, view.
      always("Item1get1no11", {set(Item1Got), set(held(1)), sound(SeItemGot), page(1, 1), view(28)}),
      always("Item2get1no11", {set(Item2Got), set(held(2)), sound(SeItemGot), page(2, 1), view(58)}),
      pieceOfItem3("Item3get1no11", Item3Got, Item3Got2, Item3Got3, 17),
      pieceOfItem3("Item3get2no11", Item3Got2, Item3Got, Item3Got3, 23),
      pieceOfItem3("Item3get3no11", Item3Got3, Item3Got, Item3Got2, 66),
      always("Item4get1no11", {set(held(4)), set(Item4Got), sound(SeItemGot), page(4, 1), view(50)}),
      always("Item5get1no11", {set(Item5Got), set(held(5)), sound(SeItemGot), page(5, 1), view(62)}),
      always("Item6get1no11", {set(held(6)), set(Item6Got), sound(SeItemGot), page(6, 1), view(42)}),
      // The second part lies under the covers, and is taken once.
      guarded("Item6get2no11", {on(Kesi3Removed), off(Item6Got2)}, {set(Item6Got2), sound(SeItemGot), page(6, 2)}),
      always("Item7get1no11", {set(held(7)), set(Item7Got), sound(SeItemGot), page(7, 1), view(25)}),
      always("Item8get1no11", {set(held(8)), set(Item8Got), sound(SeItemGot), page(8, 1), view(46)}),
      always("Item9get1no11", {set(Item9Got), set(held(9)), sound(SeItemGot), page(9, 1)}),
      always("Item10get1no11", {set(held(10)), set(Item10Got), sound(SeItemGot), page(10, 1)}),

      // Uses.
      guarded("Item1use1no11", {on(selected(1)), on(Item1Got)}, {sound(SeSuccess), view(31)}),
      guarded("Item2use1no11", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), view(37)}),
      guarded("Item2use2no11", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), view(38)}),
      guarded("Item2use3no11", {on(selected(2)), on(Item2Got)}, {set(Item2Applied), view(39)}),
      guarded("Item3use1no11", {on(selected(3)), on(Item3Got), on(Item3Got2), on(Item3Got3)},
              {set(Item3Applied), set(used(3)), clear(selected(3)), hideFrame(3), sound(17), view(72)}),
      guarded("Item4use1no11", {on(selected(4)), on(Item4Got)},
              {set(Item4Applied), sound(SeItemGot), set(used(4)), clear(selected(4)), hideFrame(4), page(9, 3)}),
      // Tests item 8's got flag, not item 4's.
      guarded("Item4use3no16", {on(selected(4)), on(Item8Got)},
              {set(Item4Applied3), set(used(4)), clear(selected(4)), sound(43), hideFrame(4)}),
      guarded("Item5use1no11", {on(selected(5)), on(Item5Got), off(Item5Applied)},
              {set(Item5Applied), sound(SeItemGot), page(5, 2)}),
      guarded("Item6use1no11", {on(selected(6)), on(Item6Got2)},
              {set(Item6Applied), set(used(6)), clear(selected(6)), sound(SeItemGot), hideFrame(6), page(9, 4)}),
      guarded("Item8use1no11", {on(selected(8)), on(Item8Got), on(Item9Applied)},
              {set(Item8Applied), set(used(8)), clear(selected(8)), sound(SeItemGot), hideFrame(8), view(75)}),
      // Needs item 6 in item 9, but neither item 10 nor item 4.
      guarded("Item9use1no11", {on(selected(9)), on(Item9Got), on(Item6Applied)},
              {set(Item9Applied), set(used(9)), clear(selected(9)), sound(SeItemGot), hideFrame(9), page(8, 3)}),
      guarded("Item10use1no11", {on(selected(10)), on(Item10Got)}, {set(Item10Applied), sound(SeItemGot), page(9, 2)}),

      escape({cleared(11), fadeTo("no11ending1", 2), sound(SeEscape), saveGlobal(), removeSelf()}),
  };
  return t;
}

RoomData build() {
  RoomData r;
  r.room = 11;
  r.views = 77;
  // Items 3, 5, 7 and 8 are shown up to their last page, so a further page for one of them needs a
  // larger number here.
  r.closeUp = {{3, 5, 3, 2, 2, 3, 4, 3, 5, 5}};
  r.controller = controller();
  // The icons lose their layers in step with the close-up pages. For item 3, Icon3_1 goes at two
  // pieces and Icon3_2 at three; for item 9, the layers go with items 10, 4 and 6, which also
  // bring up pages 2, 3 and 4.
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
  // These rules have to choose the page that the last pick-up or use showed. With items 10 and 4
  // in item 9 but not item 6, the third rule gives page 3, as Item4use1no11 does. Taking item 9
  // turns item 8 from page 1 to 2.
  r.closeUpRules = inventory::OpenRules{
      firstPage(1, Item1Got),
      firstPage(2, Item2Got),
      countsPieces(3, {Item3Got, Item3Got2, Item3Got3}),
      firstPage(4, Item4Got),
      byFlag(5, Item5Got, Item5Applied, 1, 2),
      byFlag(6, Item6Got, Item6Got2, 1, 2),
      firstPage(7, Item7Got),
      // Item9Applied set while Item9Got is clear opens nothing.
      {8,
       {on(Item8Got)},
       {{{off(Item9Got), off(Item9Applied)}, 1},
        {{on(Item9Got), off(Item9Applied)}, 2},
        {{on(Item9Got), on(Item9Applied)}, 3}}},
      // Items 10, 4 and 6 go in in that order; any other mix opens nothing.
      {9,
       {on(Item9Got)},
       {{{off(Item10Applied), off(Item4Applied), off(Item6Applied)}, 1},
        {{on(Item10Applied), off(Item4Applied), off(Item6Applied)}, 2},
        {{on(Item10Applied), on(Item4Applied), off(Item6Applied)}, 3},
        {{on(Item10Applied), on(Item4Applied), on(Item6Applied)}, 4}}},
      firstPage(10, Item10Got),
  };
  // Three of the locks wait for an earlier step: item 2 used at any of its spots, Idou11no11
  // completed, and item 5 applied. Box 4 has no guard; its flag is the first one Idou12no11 needs,
  // and both then lead to view 74.
  r.locks = {
      // Moves the close-up strip to item 7's third page; the view strip stays.
      {.name = "No11box1Answer", .dials = 3, .values = 10, .code = {9, 2, 5},
       .guard = {on(Item2Applied)}, .sounds = {SeSuccess}, .result = toPage(7, 3)},
      {.name = "No11box2Answer", .dials = 4, .values = 10, .code = {7, 6, 5, 4},
       .guard = {on(Idou11Done)}, .sounds = {SeSuccess}, .result = toView(27), .publicResult = true},
      {.name = "No11box3Answer", .dials = 4, .values = 10, .code = {3, 6, 5, 2},
       .guard = {on(Item5Applied)}, .sounds = {SeSuccess}, .result = toView(49)},
      {.name = "No11box4Answer", .dials = 4, .values = 10, .code = {5, 4, 7, 6},
       .flags = {Box4Solved}, .sounds = {SeSuccess}, .result = toView(74)},
  };
  // Kesi2 and Kesi3 here follow Item3Applied and Item2Applied, while the controller's fields of
  // the same names follow the cover flags. Mind which of the two is meant when changing either.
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
  // Runs build() once, so the rules generated for item 3 are also made only once.
  static const RoomData data = build();
  return data;
}

}  // namespace rooms
