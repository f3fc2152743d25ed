/*
 * Builds rules that show or hide scene objects by room flags, checks rule lists, and runs them.
 * load() flattens a list into conditions, writes and rows, with objects addressed by their place
 * in objectFields(). Update() then walks those arrays against the room's store, and the indexed
 * apply() does the same for one rule. The objects vector must follow the objectFields() order,
 * because a write holds only an index into it. Rules run in list order, so a later one overrides
 * an earlier one on a shared object.
 */
#include "core/object_rules.h"

#include <algorithm>
#include <set>

#include "core/flag_store.h"

namespace core {

namespace {
// One row with one condition: while it fails no row holds, so the objects keep the state they had.
ObjectRule uniform(std::string name, std::vector<std::string> objects, Cond when, Look look) {
  std::vector<Look> looks(objects.size(), look);
  return {std::move(name), std::move(objects), {{{when}, std::move(looks)}}};
}
}  // namespace

ObjectRule hideWhile(std::string name, std::vector<std::string> objects, int flag) {
  return uniform(std::move(name), std::move(objects), on(flag), Look::Hidden);
}

ObjectRule showWhile(std::string name, std::vector<std::string> objects, int flag) {
  return uniform(std::move(name), std::move(objects), on(flag), Look::Shown);
}

// Two opposite rows, so one of them holds whatever the flag is and the object is set on each pass.
ObjectRule follow(std::string name, std::string object, int flag) {
  return {std::move(name), {std::move(object)}, {{{off(flag)}, {Look::Shown}}, {{on(flag)}, {Look::Hidden}}}};
}

std::vector<std::string> check(const ObjectRules& rules, const std::string& owner,
                               const std::function<bool(const std::string&)>& objectName) {
  std::vector<std::string> faults;
  if (rules.empty()) faults.push_back(owner + ": no rules");
  std::set<std::string> names, objects;
  for (const ObjectRule& rule : rules) {
    const std::string where = owner + " " + rule.name;
    if (rule.name.empty()) faults.push_back(owner + ": a rule without a name");
    if (!names.insert(rule.name).second) faults.push_back(where + ": named twice");
    if (rule.objects.empty()) faults.push_back(where + ": drives no object");
    for (const std::string& o : rule.objects) {
      if (!objectName(o)) faults.push_back(where + ": \"" + o + "\" is not an object name of this family");
      // The set spans all rules, so a name listed twice within one rule is reported here as well.
      if (!objects.insert(o).second) faults.push_back(where + ": " + o + " is driven by two rules");
    }
    if (rule.rows.empty()) faults.push_back(where + ": no rows");
    for (const ObjectRow& row : rule.rows) {
      for (const Cond& c : row.when)
        if (c.flag < 0 || c.flag >= kRoomFlags)
          faults.push_back(where + ": flag " + std::to_string(c.flag) + " is outside 0..255");
      if (row.looks.size() != rule.objects.size())
        faults.push_back(where + ": a row gives " + std::to_string(row.looks.size()) + " looks for " +
                         std::to_string(rule.objects.size()) + " objects");
    }
  }
  return faults;
}

std::vector<std::string> objectFields(const ObjectRules& rules) {
  std::vector<std::string> out;
  for (const ObjectRule& r : rules)
    for (const std::string& o : r.objects)
      if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  return out;
}

ObjectRuleRunner::ObjectRuleRunner(int room, const ObjectRules& rules) { load(room, rules); }

void ObjectRuleRunner::load(int room, const ObjectRules& rules) {
  room_ = room;
  std::vector<std::string> fields = objectFields(rules);
  objects.resize(fields.size());
  auto end = [](const auto& v) { return static_cast<std::uint32_t>(v.size()); };
  // The leading 0 gives rule i both its bounds: rules of 2 and 1 rows end up as {0, 2, 3}.
  ruleRows_.push_back(0);
  for (const ObjectRule& r : rules) {
    for (const ObjectRow& row : r.rows) {
      const std::uint32_t condBegin = end(conds_), writeBegin = end(writes_);
      conds_.insert(conds_.end(), row.when.begin(), row.when.end());
      for (std::size_t i = 0; i < row.looks.size() && i < r.objects.size(); ++i) {
        // Keep leaves no write, so the object is not touched when the row holds.
        if (row.looks[i] == Look::Keep) continue;
        const auto field = std::find(fields.begin(), fields.end(), r.objects[i]) - fields.begin();
        writes_.push_back({static_cast<std::uint32_t>(field), row.looks[i] == Look::Shown});
      }
      rows_.push_back({condBegin, end(conds_), writeBegin, end(writes_), 0});
    }
    // A rule's end is known only after its last row is in: with rules of 2 and 1 rows, rows 0 and
    // 1 get 2 and row 2 gets 3.
    for (std::uint32_t row = ruleRows_.back(); row < end(rows_); ++row) rows_[row].ruleEnd = end(rows_);
    ruleRows_.push_back(end(rows_));
  }
  for (const Cond& c : conds_) {
    flagEnd_ = std::max(flagEnd_, c.flag + 1);
    negativeFlag_ = negativeFlag_ || c.flag < 0;
  }
}

// The store is fetched once a pass: nothing else runs between the rules of one pass. When it
// holds every flag the rules name, the reads need no check of their own.
void ObjectRuleRunner::Update() {
  // load() puts in one entry plus one per rule, so fewer than two means there is nothing to run
  // and the store need not be live.
  if (ruleRows_.size() < 2) return;  // no rules loaded
  const FlagStore& store = roomStore(room_);
  const auto rows = static_cast<std::uint32_t>(rows_.size());
  // Indexing a vector<bool> checks nothing, so this path needs both bounds proved first; otherwise
  // get() raises the error when a bad flag is reached.
  if (!negativeFlag_ && store.size() >= flagEnd_) {
    const std::vector<bool>& flags = store.flags;
    // Unsigned, as the flags are here: the bit's address then takes no sign fix-up.
    auto read = [&flags](int f) -> bool { return flags[static_cast<std::uint32_t>(f)]; };
    apply(read, 0, rows);
  } else {
    apply([&store](int f) { return store.get(f); }, 0, rows);
  }
}

void ObjectRuleRunner::apply(std::size_t rule) {
  if (rule + 1 >= ruleRows_.size()) platform::fail("there is no rule " + std::to_string(rule));
  const FlagStore& store = roomStore(room_);
  apply([&store](int f) { return store.get(f); }, ruleRows_[rule], ruleRows_[rule + 1]);
}

// The rules whose rows are [firstRow, endRow), one after another: a rule's first holding row
// writes and the walk goes on at the next rule. Conditions are read in order up to the first
// that fails, as holds() reads them.
template <class Read>
void ObjectRuleRunner::apply(Read&& read, std::uint32_t firstRow, std::uint32_t endRow) {
  // Only load() changes the arrays, and it has run before any pass.
  const Row* rows = rows_.data();
  const Cond* conds = conds_.data();
  const Write* writes = writes_.data();
  for (std::uint32_t row = firstRow; row < endRow;) {
    const Row& r = rows[row];
    std::uint32_t c = r.condBegin;
    while (c < r.condEnd && read(conds[c].flag) == conds[c].set) ++c;
    if (c < r.condEnd) {
      ++row;
      continue;
    }
    for (std::uint32_t w = r.writeBegin; w < r.writeEnd; ++w) objects[writes[w].object].setActive(writes[w].shown);
    // Skips the rule's remaining rows, which is what makes the first holding row win.
    row = r.ruleEnd;
  }
}

// The factory keeps a reference to rules, so the list must live as long as the factory can be
// called.
platform::TypeBuilder<ObjectRuleRunner> ruleRunnerType(std::string name, int room, const ObjectRules& rules) {
  platform::TypeBuilder<ObjectRuleRunner> b(std::move(name),
                                            [room, &rules] { return std::make_unique<ObjectRuleRunner>(room, rules); });
  std::vector<std::string> fields = objectFields(rules);
  // Field i fills objects[i], the index the writes use; the runner's constructor has already sized
  // the vector through load().
  for (std::size_t i = 0; i < fields.size(); ++i)
    b.objectField(fields[i], platform::Needs::Nothing, [i](ObjectRuleRunner& c, platform::Obj o) { c.objects[i] = o; });
  return b;
}

}  // namespace core
