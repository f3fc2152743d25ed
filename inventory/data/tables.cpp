/*
 * Turns short descriptions of a room's items into rule rows and checks finished tables. The
 * builders only assemble conditions with looks or pages; no flag is read here, so the outcome of a
 * rule is settled later, by whatever evaluates it. The checks gather faults as text instead of
 * stopping at the first, and leave it to the caller what an unsound table means.
 */
#include "inventory/data/tables.h"

#include <bit>
#include <set>

#include "core/flag_store.h"
#include "core/names.h"

namespace inventory {

core::ObjectRule hideWhen(std::string name, std::string object, std::vector<int> allSet) {
  core::ObjectRow row;
  for (int f : allSet) row.when.push_back(on(f));
  row.looks = {Look::Hidden};
  return {std::move(name), {std::move(object)}, {std::move(row)}};
}

// With flags {80, 81, 82} and count 2 the masks 3, 5 and 6 pass, giving the rows 80+81, 80+82 and
// 81+82.
core::ObjectRule hideWhenAtLeast(std::string name, std::string object, int count, std::vector<int> flags) {
  core::ObjectRule rule{std::move(name), {std::move(object)}, {}};
  // One row per choice of `count` of the flags, so the order they are found in does not
  // matter. A count the flags cannot meet leaves the rule without rows, which the check reports.
  const unsigned n = static_cast<unsigned>(flags.size());
  if (n > 8) return rule;
  // Starting at 1 skips the empty choice, so a count of 0 gives no row instead of one without
  // conditions.
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    if (std::popcount(mask) != count) continue;
    core::ObjectRow row;
    for (unsigned i = 0; i < n; ++i)
      if (mask & (1u << i)) row.when.push_back(on(flags[i]));
    row.looks = {Look::Hidden};
    rule.rows.push_back(std::move(row));
  }
  return rule;
}

core::ObjectRule shownWhileNot(std::string name, std::string object, int flag) {
  return core::follow(std::move(name), std::move(object), flag);
}

bool variantObjectName(const std::string& name) {
  core::NameReader r(name);
  return r.word("Icon") && r.number(1, 10) && r.word("_") && r.number(1, 99) && r.end();
}

std::vector<std::string> checkVariants(const core::ObjectRules& rules, const std::string& owner) {
  return core::check(rules, owner, variantObjectName);
}

namespace {
void checkFlags(const std::vector<Cond>& conds, const std::string& where, std::vector<std::string>& faults) {
  for (const Cond& c : conds)
    if (c.flag < 0 || c.flag >= core::kRoomFlags)
      faults.push_back(where + ": flag " + std::to_string(c.flag) + " is outside 0..255");
}
}  // namespace

// The rule's empty condition list leaves `got` as the only flag tested.
ItemOpenRules firstPage(int item, int got) { return {item, {on(got)}, {{{}, 1}}}; }

// The two rules test the same flag in opposite states, so exactly one holds and their order is
// free.
ItemOpenRules byFlag(int item, int got, int flag, int whileClear, int whileSet) {
  return {item, {on(got)}, {{{off(flag)}, whileClear}, {{on(flag)}, whileSet}}};
}

// `needs` stays empty because it must hold as a whole: both flags there would shut out a single
// piece.
ItemOpenRules twoPieces(int item, int onePiece, int otherPiece) {
  return {item,
          {},
          {{{on(onePiece), off(otherPiece)}, 1}, {{off(onePiece), on(otherPiece)}, 1}, {{on(onePiece), on(otherPiece)}, 2}}};
}

std::vector<std::string> checkOpenRules(const OpenRules& rules, const core::CloseUpLayout& layout,
                                        const std::string& owner) {
  std::vector<std::string> faults;
  std::set<int> seen;
  for (const ItemOpenRules& entry : rules) {
    const std::string where = owner + " item " + std::to_string(entry.item);
    if (entry.item < 1 || entry.item > kSlots) {
      faults.push_back(where + ": items are 1..10");
      // An item outside the range must not reach `pages`, which is indexed by item - 1.
      continue;
    }
    if (!seen.insert(entry.item).second) faults.push_back(where + ": listed twice");
    if (layout.pages[entry.item - 1] == 0) faults.push_back(where + ": the room's close-up has no pages for it");
    if (entry.rules.empty()) faults.push_back(where + ": no rules");
    checkFlags(entry.needs, where, faults);
    for (const OpenRule& rule : entry.rules) {
      checkFlags(rule.when, where, faults);
      if (!layout.has(entry.item, rule.page))
        faults.push_back(where + ": page " + core::pageSetterName(entry.item, rule.page) + " is not in the room's close-up");
    }
  }
  return faults;
}

}  // namespace inventory
