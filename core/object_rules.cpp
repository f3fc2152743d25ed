#include "core/object_rules.h"

#include <algorithm>
#include <set>

#include "core/flag_store.h"

namespace core {

namespace {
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

ObjectRuleRunner::ObjectRuleRunner(int room, const ObjectRules& rules) : room_(room), rules_(rules) {
  std::vector<std::string> fields = objectFields(rules);
  objects.resize(fields.size());
  for (const ObjectRule& r : rules) {
    std::vector<std::size_t> slots;
    for (const std::string& o : r.objects)
      slots.push_back(static_cast<std::size_t>(std::find(fields.begin(), fields.end(), o) - fields.begin()));
    slots_.push_back(std::move(slots));
  }
}

// The store is fetched once a pass: nothing else runs between the rules of one pass.
void ObjectRuleRunner::Update() {
  const FlagStore& store = roomStore(room_);
  for (std::size_t i = 0; i < rules_.size(); ++i) apply(store, i);
}

void ObjectRuleRunner::apply(std::size_t rule) { apply(roomStore(room_), rule); }

void ObjectRuleRunner::apply(const FlagStore& store, std::size_t rule) {
  const std::vector<std::size_t>& slots = slots_[rule];
  for (const ObjectRow& row : rules_[rule].rows) {
    if (!holds(store, row.when)) continue;
    for (std::size_t i = 0; i < row.looks.size(); ++i)
      if (row.looks[i] != Look::Keep) objects[slots[i]].setActive(row.looks[i] == Look::Shown);
    return;
  }
}

platform::TypeBuilder<ObjectRuleRunner> ruleRunnerType(std::string name, int room, const ObjectRules& rules) {
  platform::TypeBuilder<ObjectRuleRunner> b(std::move(name),
                                            [room, &rules] { return std::make_unique<ObjectRuleRunner>(room, rules); });
  std::vector<std::string> fields = objectFields(rules);
  for (std::size_t i = 0; i < fields.size(); ++i)
    b.objectField(fields[i], platform::Needs::Nothing, [i](ObjectRuleRunner& c, platform::Obj o) { c.objects[i] = o; });
  return b;
}

}  // namespace core
