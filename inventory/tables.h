#pragma once
// The inventory's room data. Two kinds of table, each read by one component:
//   - icon variant rules (ItemIconNo2 .. ItemIconNo15), every room;
//   - close-up open rules (MoveAboutItemsNo2 ..), the rooms whose rules are written.
// A room joins either family by adding its table to room_tables.cpp; no code changes.
//
// Flags are indices into the room's store (0..255); items are 1..10; a page is numbered
// within its item's close-up (ITEM3_2 is item 3, page 2) and must exist in the room's layout.
#include <string>
#include <vector>

#include "rooms/layout.h"
#include "rooms/table.h"

namespace inventory {

inline constexpr int kSlots = rooms::kItems;

// Conditions on the room's flags, as the room tables write them.
using rooms::Cond;
using rooms::off;
using rooms::on;

// ---- icon variants

enum class Look : unsigned char { Keep, Shown, Hidden };

// Rows are tried in order; the first whose conditions all hold gives each object of the rule
// its look. No row holding leaves every object as it is.
struct VariantRow {
  std::vector<Cond> when;
  std::vector<Look> looks;  // one per object of the rule, in the rule's order
};

struct VariantRule {
  std::string name;                  // ITEM03_1
  std::vector<std::string> objects;  // Icon3_1; a state table may drive two (room 12's item 8)
  std::vector<VariantRow> rows;
};

// The component's fields are the objects of its rules, in rule order.
struct VariantTable {
  int room;
  std::vector<VariantRule> rules;  // run in this order every frame
};

// The three forms most rules take.
// Hidden once every flag is set; shown again by nothing.
VariantRule hideWhen(std::string name, std::string object, std::vector<int> allSet);
// Hidden once at least `count` of the flags are set, in whatever order they came.
VariantRule hideWhenAtLeast(std::string name, std::string object, int count,
                            std::vector<int> flags);
// Shown while the flag is clear, hidden while it is set.
VariantRule shownWhileNot(std::string name, std::string object, int flag);

// ---- close-up open rules

struct OpenRule {
  std::vector<Cond> when;
  int page;  // a page of the rule's item
};

// Every rule of an item also needs the item's selected flag (10 + item); the chooser tests
// that itself, so no table can open the close-up of an item that is not selected.
struct ItemOpenRules {
  int item;
  std::vector<Cond> needs;      // held by every rule of the item (its got flag, as a rule)
  std::vector<OpenRule> rules;  // tried in order; the first that holds wins
};

// An item without an entry has no rules: its open operation does nothing.
struct OpenTable {
  int room;
  std::vector<ItemOpenRules> items;
};

// What is wrong with a table, one line per fault; empty when it is sound.
std::vector<std::string> check(const VariantTable& table);
std::vector<std::string> check(const OpenTable& table);

const std::vector<VariantTable>& variantTables();  // rooms 2 to 15
const std::vector<OpenTable>& openTables();        // the rooms whose open rules exist
const VariantTable* variantTable(int room);        // nullptr when the room has none
const OpenTable* openTable(int room);

}  // namespace inventory
