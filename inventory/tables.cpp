/*
 * Builds the variant rules the room tables are written with, checks whole tables and finds the
 * table of a room. Data flows one way: the builders fill the rows, the static lists keep them, and
 * the lookups return pointers into those lists. The two checks return fault lines and change
 * nothing, so a table can be checked at any time.
 */
#include "inventory/tables.h"

#include <bit>
#include <regex>
#include <set>

#include "core/flag_store.h"
#include "rooms/layout.h"

namespace inventory {

// All flags go into one row, so they must hold together. With one of {80, 81} clear no row holds
// and the object keeps its look.
VariantRule hideWhen(std::string name, std::string object, std::vector<int> allSet) {
  VariantRow row;
  for (int f : allSet) row.when.push_back(on(f));
  row.looks = {Look::Hidden};
  return {std::move(name), {std::move(object)}, {std::move(row)}};
}

VariantRule hideWhenAtLeast(std::string name, std::string object, int count,
                            std::vector<int> flags) {
  VariantRule rule{std::move(name), {std::move(object)}, {}};
  // One row per choice of `count` of the flags, so the order they are found in does not
  // matter. A count the flags cannot meet leaves the rule without rows, which check() reports.
  const unsigned n = static_cast<unsigned>(flags.size());
  // Limits the masks to 255; a longer list comes back without rows.
  if (n > 8) return rule;
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    // A row asks only for its own flags and ignores the rest. With 80, 81 and 82 all set, the row
    // 80+81 still holds, which makes the count a minimum.
    if (std::popcount(mask) != count) continue;
    VariantRow row;
    for (unsigned i = 0; i < n; ++i)
      if (mask & (1u << i)) row.when.push_back(on(flags[i]));
    row.looks = {Look::Hidden};
    rule.rows.push_back(std::move(row));
  }
  return rule;
}

// Has a row for each state of the flag, so one always holds and the object follows the flag both
// ways.
VariantRule shownWhileNot(std::string name, std::string object, int flag) {
  return {std::move(name),
          {std::move(object)},
          {{{off(flag)}, {Look::Shown}}, {{on(flag)}, {Look::Hidden}}}};
}

namespace {

std::string roomName(int room) { return "room " + std::to_string(room); }

bool validRoom(int room) { return room >= core::kFirstRoom && room <= core::kLastRoom; }

void checkFlags(const std::vector<Cond>& conds, const std::string& where,
                std::vector<std::string>& faults) {
  for (const Cond& c : conds)
    if (c.flag < 0 || c.flag >= core::kRoomFlags)
      faults.push_back(where + ": flag " + std::to_string(c.flag) + " is outside 0..255");
}

// Icon<item>_<variant>: item 1..10, variant from 1, no leading zeros.
bool variantObjectName(const std::string& name) {
  // Static, so the pattern is compiled once. The whole name must match: Icon10_2 passes, Icon03_1,
  // Icon3_0 and Icon11_1 do not.
  static const std::regex form("Icon([1-9]|10)_[1-9][0-9]?");
  return std::regex_match(name, form);
}

}  // namespace

std::vector<std::string> check(const VariantTable& table) {
  std::vector<std::string> faults;
  const std::string room = roomName(table.room);
  if (!validRoom(table.room)) faults.push_back(room + " is not a room");
  if (table.rules.empty()) faults.push_back(room + ": no rules");
  // Both sets span the whole table, so a clash between two rules is found as well as one within a
  // rule.
  std::set<std::string> names, objects;
  for (const VariantRule& rule : table.rules) {
    const std::string where = room + " " + rule.name;
    if (rule.name.empty()) faults.push_back(room + ": a rule without a name");
    if (!names.insert(rule.name).second) faults.push_back(where + ": named twice");
    if (rule.objects.empty()) faults.push_back(where + ": drives no object");
    for (const std::string& o : rule.objects) {
      if (!variantObjectName(o))
        faults.push_back(where + ": \"" + o + "\" is not a variant object name");
      if (!objects.insert(o).second) faults.push_back(where + ": " + o + " is driven by two rules");
    }
    if (rule.rows.empty()) faults.push_back(where + ": no rows");
    for (const VariantRow& row : rule.rows) {
      // Looks are matched to objects by position, so each row must give exactly as many as the
      // rule has objects.
      checkFlags(row.when, where, faults);
      if (row.looks.size() != rule.objects.size())
        faults.push_back(where + ": a row gives " + std::to_string(row.looks.size()) +
                         " looks for " + std::to_string(rule.objects.size()) + " objects");
    }
  }
  return faults;
}

std::vector<std::string> check(const OpenTable& table) {
  std::vector<std::string> faults;
  const std::string room = roomName(table.room);
  // Ends here, unlike the variant check, because the rest needs the layout of a real room.
  if (!validRoom(table.room)) {
    faults.push_back(room + " is not a room");
    return faults;
  }
  const rooms::CloseUpLayout& layout = rooms::closeUpLayout(table.room);
  std::set<int> seen;
  for (const ItemOpenRules& entry : table.items) {
    const std::string where = room + " item " + std::to_string(entry.item);
    if (entry.item < 1 || entry.item > kSlots) {
      faults.push_back(where + ": items are 1..10");
      // Skips the entry before item - 1 is used as an index into the page counts.
      continue;
    }
    // A repeated item is reported and its rules are still checked, so one pass shows its other
    // faults too.
    if (!seen.insert(entry.item).second) faults.push_back(where + ": listed twice");
    if (layout.pages[entry.item - 1] == 0)
      faults.push_back(where + ": the room's close-up has no pages for it");
    if (entry.rules.empty()) faults.push_back(where + ": no rules");
    checkFlags(entry.needs, where, faults);
    for (const OpenRule& rule : entry.rules) {
      checkFlags(rule.when, where, faults);
      if (!layout.has(entry.item, rule.page))
        faults.push_back(where + ": page " + rooms::pageSetterName(entry.item, rule.page) +
                         " is not in the room's close-up");
    }
  }
  return faults;
}

// Returns the first match; the pointer leads into the static list, so the caller must not free it.
const VariantTable* variantTable(int room) {
  for (const VariantTable& t : variantTables())
    if (t.room == room) return &t;
  return nullptr;
}

// Null is an ordinary answer here: rooms 6 to 15 have no open rules, so callers must test for it.
const OpenTable* openTable(int room) {
  for (const OpenTable& t : openTables())
    if (t.room == room) return &t;
  return nullptr;
}

}  // namespace inventory
