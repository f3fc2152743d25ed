// Every room's icon variant rules and the close-up open rules written so far. Flag names are
// the rooms' own: the same index means different things in different rooms.
#include "inventory/tables.h"

namespace inventory {
namespace {

// Short forms for rules that spell out their looks row by row; only room 12 has such rules.
constexpr Look S = Look::Shown;
constexpr Look H = Look::Hidden;

namespace r2 {
// Items 1 to 9 run from 78 to 86, but item 10 is at 94, so a got flag cannot be computed from the
// item number.
constexpr int Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82,
              Item6Got = 83, Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 94;
// Flag 104 acts on item 9, not item 6: it hides Icon9_1 and moves item 9 from page 1 to page 2.
// Flag 105 does the like for Icon3_1 and item 3.
constexpr int Item6Applied = 104, Item3Applied = 105;  // 105 is cleared again by Item3use2no02
}  // namespace r2

namespace r3 {
// Item 3 takes two flags here, which shifts those after it: item 4 is 82, where room 2 has 81.
// Items 6 and 9 have no constant of their own; their open rules say what stands in.
constexpr int Item1Got = 78, Item2Got = 79, Item3Got = 80, Item3Got2 = 81, Item4Got = 82,
              Item5Got = 83, Item7Got = 85, Item8Got = 86, Item10Got = 94;
// Read only by item 9's open rules; no icon variant in this room depends on it.
constexpr int Item4Applied = 104;
}  // namespace r3

namespace r4 {
// The two flags of item 3 stand the other way round than in room 3. Its rules treat both alike, so
// swapping them would change nothing.
constexpr int Item1Got = 78, Item2Got = 79, Item3Got2 = 80, Item3Got = 81, Item4Got = 82,
              Item5Got = 83, Item6Got = 84, Item7Got = 85, Item8Got = 86;
}  // namespace r4

namespace r5 {
// An unbroken run, so item 10 is 87 here and not 94 as in rooms 2 and 3.
constexpr int Item1Got = 78, Item2Got = 79, Item3Got = 80, Item4Got = 81, Item5Got = 82,
              Item6Got = 83, Item7Got = 84, Item8Got = 85, Item9Got = 86, Item10Got = 87;
// Each of these is read twice, by a variant rule and by an open rule, and the two must stay in
// step: 104 serves item 3, 105 item 9, 106 item 10 and 108 item 6.
constexpr int Item2Applied = 104, Item4Applied = 105, Idou02Done = 106, Item6Applied2 = 108;
}  // namespace r5

namespace r6 {
// The icons these hide belong to other items in part: 104 hides Icon6_1, 105 Icon3_1 and 106
// Icon5_1.
constexpr int Item4Applied = 104, Idou01Done = 105, Item5Applied2 = 106;
}
namespace r7 {
// Flag 104 hides Icon3_1; 105 to 108 hide Icon6_1 to Icon6_4, one flag for each variant, so they
// can be set in any order.
constexpr int Item4Applied = 104, Item3Applied = 105, Item7Applied = 106, Item8Applied = 107,
              Item9Applied = 108;
}
namespace r8 {
// Got flag 86 hides a variant of item 6, and 106 one of item 3.
constexpr int Item9Got = 86, Item5Applied2 = 106;
}
namespace r9 {
// Because 105 can be cleared again, its variant needs a rule with a row for both states; hideWhen
// would leave Icon10_1 hidden.
constexpr int Item3Got = 80, Item3Got2 = 81, Item10Toggled = 105;  // 105 toggles both ways
}
namespace r10 {
constexpr int Item9Applied = 104;
}
namespace r11 {
// Item 3 comes in three parts. Any two of 80, 81 and 82 hide Icon3_1, and the third hides Icon3_2
// as well. Flag 86 belongs to item 6 here, though rooms 3 and 4 use it for item 8.
constexpr int Item3Got = 80, Item3Got2 = 81, Item3Got3 = 82, Item6Got2 = 86, Item9Got = 89;
// Item 9's variants follow three of these: 108 hides Icon9_1, 112 Icon9_2 and 109 Icon9_3. Flag
// 107 hides Icon8_2, and 110 Icon5_1.
constexpr int Item9Applied = 107, Item10Applied = 108, Item6Applied = 109, Item5Applied = 110,
              Item4Applied = 112;
}  // namespace r11
namespace r12 {
// Flags 107 to 109 are read together as one setting: a row holds only when one is set and the
// other two are clear.
constexpr int Item1Got = 78, Item3Applied = 104, Item10Applied = 105, Item8State1 = 107,
              Item8State2 = 108, Item8State3 = 109, Item4Applied = 111;
}
namespace r13 {
constexpr int Item5Got = 82;
}
namespace r14 {
// Both 80 and 81 must be set before Icon3_1 hides; either alone leaves it.
constexpr int Item3Got = 80, Item3Got2 = 81, Item6Applied = 107;
}
namespace r15 {
constexpr int Item4Applied = 104;
}

// The order of rules within a room is also the order of the component's fields and of the run.
// Rule names need only be filled in and unique within the room, so ITEM03_1 and ITEM3_1 both pass
// the check, while object names must have the exact IconN_k form. Use hideWhen only for flags that
// stay set: it has no row that shows the object again.
std::vector<VariantTable> buildVariantTables() {
  return {
      {2,
       {shownWhileNot("ITEM03_1", "Icon3_1", r2::Item3Applied),
        hideWhen("ITEM09_1", "Icon9_1", {r2::Item6Applied}),
        hideWhen("ITEM09_2", "Icon9_2", {r2::Item1Got})}},
      {3,
       {hideWhen("ITEM03_1", "Icon3_1", {r3::Item3Got, r3::Item3Got2}),
        hideWhen("ITEM06_1", "Icon6_1", {r3::Item3Got})}},
      {4, {hideWhen("ITEM03_1", "Icon3_1", {r4::Item3Got2, r4::Item3Got})}},
      {5,
       {hideWhen("ITEM03_1", "Icon3_1", {r5::Item2Applied}),
        hideWhen("ITEM06_1", "Icon6_1", {r5::Item6Applied2}),
        hideWhen("ITEM09_1", "Icon9_1", {r5::Item4Applied}),
        hideWhen("ITEM10_1", "Icon10_1", {r5::Idou02Done})}},
      {6,
       {hideWhen("ITEM03_1", "Icon3_1", {r6::Idou01Done}),
        hideWhen("ITEM05_1", "Icon5_1", {r6::Item5Applied2}),
        hideWhen("ITEM06_1", "Icon6_1", {r6::Item4Applied})}},
      {7,
       {hideWhen("ITEM03_1", "Icon3_1", {r7::Item4Applied}),
        hideWhen("ITEM06_1", "Icon6_1", {r7::Item3Applied}),
        hideWhen("ITEM06_2", "Icon6_2", {r7::Item7Applied}),
        hideWhen("ITEM06_3", "Icon6_3", {r7::Item8Applied}),
        hideWhen("ITEM06_4", "Icon6_4", {r7::Item9Applied})}},
      {8,
       {hideWhen("ITEM03_1", "Icon3_1", {r8::Item5Applied2}),
        hideWhen("ITEM06_1", "Icon6_1", {r8::Item9Got})}},
      {9,
       {hideWhen("ITEM03_1", "Icon3_1", {r9::Item3Got, r9::Item3Got2}),
        shownWhileNot("ITEM10_1", "Icon10_1", r9::Item10Toggled)}},
      {10, {hideWhen("ITEM03_1", "Icon3_1", {r10::Item9Applied})}},
      {11,
       {hideWhenAtLeast("ITEM03_1", "Icon3_1", 2, {r11::Item3Got, r11::Item3Got2, r11::Item3Got3}),
        hideWhen("ITEM03_2", "Icon3_2", {r11::Item3Got, r11::Item3Got2, r11::Item3Got3}),
        hideWhen("ITEM05_1", "Icon5_1", {r11::Item5Applied}),
        hideWhen("ITEM06_1", "Icon6_1", {r11::Item6Got2}),
        hideWhen("ITEM08_1", "Icon8_1", {r11::Item9Got}),
        hideWhen("ITEM08_2", "Icon8_2", {r11::Item9Applied}),
        hideWhen("ITEM09_1", "Icon9_1", {r11::Item10Applied}),
        hideWhen("ITEM09_2", "Icon9_2", {r11::Item4Applied}),
        hideWhen("ITEM09_3", "Icon9_3", {r11::Item6Applied})}},
      {12,
       {// Item3Applied clear with Item1Got set leaves the variant as it is.
        VariantRule{"ITEM03_1",
                    {"Icon3_1"},
                    {{{on(r12::Item3Applied), on(r12::Item1Got)}, {S}},
                     {{on(r12::Item3Applied), off(r12::Item1Got)}, {H}},
                     {{off(r12::Item3Applied), off(r12::Item1Got)}, {S}}}},
        hideWhen("ITEM05_1", "Icon5_1", {r12::Item10Applied}),
        // Item 8's one-hot setting; no setting or two at once leave both as they are.
        VariantRule{
            "ITEM08_1",
            {"Icon8_1", "Icon8_2"},
            {{{on(r12::Item8State1), off(r12::Item8State2), off(r12::Item8State3)}, {S, S}},
             {{off(r12::Item8State1), on(r12::Item8State2), off(r12::Item8State3)}, {H, S}},
             {{off(r12::Item8State1), off(r12::Item8State2), on(r12::Item8State3)}, {H, H}}}},
        hideWhen("ITEM09_1", "Icon9_1", {r12::Item4Applied})}},
      {13, {hideWhen("ITEM08_1", "Icon8_1", {r13::Item5Got})}},
      {14,
       {hideWhen("ITEM3_1", "Icon3_1", {r14::Item3Got, r14::Item3Got2}),
        hideWhen("ITEM5_1", "Icon5_1", {r14::Item6Applied})}},
      {15, {hideWhen("ITEM3_1", "Icon3_1", {r15::Item4Applied})}},
  };
}

// One item whose every rule needs only its got flag and shows its first page.
ItemOpenRules firstPage(int item, int got) { return {item, {on(got)}, {{{}, 1}}}; }

// Within each item the conditions exclude one another, so at most one rule holds and reordering
// them changes nothing; keep that when adding a rule. A state that no rule covers opens nothing.
// Trace for item 9 of room 2: with 86 and 104 set and 78 clear, the need holds, the first rule
// fails on 104 and the second gives page 2. Once 78 is set too, the third gives page 3.
std::vector<OpenTable> buildOpenTables() {
  return {
      {2,
       {firstPage(1, r2::Item1Got),
        firstPage(2, r2::Item2Got),
        {3, {on(r2::Item3Got)}, {{{off(r2::Item3Applied)}, 1}, {{on(r2::Item3Applied)}, 2}}},
        firstPage(4, r2::Item4Got),
        firstPage(5, r2::Item5Got),
        firstPage(6, r2::Item6Got),
        firstPage(7, r2::Item7Got),
        firstPage(8, r2::Item8Got),
        // Item1Got set while Item6Applied is clear opens nothing.
        {9,
         {on(r2::Item9Got)},
         {{{off(r2::Item1Got), off(r2::Item6Applied)}, 1},
          {{off(r2::Item1Got), on(r2::Item6Applied)}, 2},
          {{on(r2::Item1Got), on(r2::Item6Applied)}, 3}}},
        firstPage(10, r2::Item10Got)}},
      {3,
       {firstPage(1, r3::Item1Got),
        firstPage(2, r3::Item2Got),
        // Found in two fragments with a got flag each: one, page 1; both, page 2.
        {3,
         {},
         {{{on(r3::Item3Got), off(r3::Item3Got2)}, 1},
          {{off(r3::Item3Got), on(r3::Item3Got2)}, 1},
          {{on(r3::Item3Got), on(r3::Item3Got2)}, 2}}},
        firstPage(4, r3::Item4Got),
        firstPage(5, r3::Item5Got),
        // No got flag; page 2 is shown only by the use of item 4 on it.
        {6, {}, {{{off(r3::Item3Got)}, 1}, {{on(r3::Item3Got)}, 3}}},
        firstPage(7, r3::Item7Got),
        firstPage(8, r3::Item8Got),
        // Item 9's pick-up sets Item8Got, which serves as its got flag.
        {9,
         {on(r3::Item8Got)},
         {{{off(r3::Item1Got), off(r3::Item4Applied)}, 1},
          {{off(r3::Item1Got), on(r3::Item4Applied)}, 2},
          {{on(r3::Item1Got), on(r3::Item4Applied)}, 3}}},
        firstPage(10, r3::Item10Got)}},
      {4,
       {firstPage(1, r4::Item1Got),
        firstPage(2, r4::Item2Got),
        {3,
         {},
         {{{on(r4::Item3Got2), off(r4::Item3Got)}, 1},
          {{off(r4::Item3Got2), on(r4::Item3Got)}, 1},
          {{on(r4::Item3Got2), on(r4::Item3Got)}, 2}}},
        firstPage(4, r4::Item4Got),
        firstPage(5, r4::Item5Got),
        firstPage(6, r4::Item6Got),
        firstPage(7, r4::Item7Got),
        firstPage(8, r4::Item8Got)}},
      {5,
       {firstPage(1, r5::Item1Got),
        firstPage(2, r5::Item2Got),
        {3, {on(r5::Item3Got)}, {{{off(r5::Item2Applied)}, 1}, {{on(r5::Item2Applied)}, 2}}},
        firstPage(4, r5::Item4Got),
        firstPage(5, r5::Item5Got),
        {6, {on(r5::Item6Got)}, {{{off(r5::Item6Applied2)}, 1}, {{on(r5::Item6Applied2)}, 2}}},
        firstPage(7, r5::Item7Got),
        firstPage(8, r5::Item8Got),
        {9, {on(r5::Item9Got)}, {{{off(r5::Item4Applied)}, 1}, {{on(r5::Item4Applied)}, 2}}},
        {10, {on(r5::Item10Got)}, {{{off(r5::Idou02Done)}, 1}, {{on(r5::Idou02Done)}, 2}}}}},
  };
}

}  // namespace

// Built on the first call and kept until the program ends, so references and pointers into the
// tables stay good.
const std::vector<VariantTable>& variantTables() {
  static const std::vector<VariantTable> tables = buildVariantTables();
  return tables;
}

// Built once like the variant tables; openTable hands out pointers into this vector, so it must
// not be rebuilt or changed.
const std::vector<OpenTable>& openTables() {
  static const std::vector<OpenTable> tables = buildOpenTables();
  return tables;
}

}  // namespace inventory
