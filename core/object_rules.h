#pragma once
// Rules that bring scene objects into line with the room's flags, run every frame: the
// inventory's icon variants and the scene props of every room.
//
// A rule drives one or more objects. Its rows are tried in order; the first whose conditions
// all hold gives each of the rule's objects its look. No row holding leaves every object as
// it is. A rule keeps no state and does not compare with the previous frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/rules.h"
#include "platform/reflect.h"

namespace core {

enum class Look : unsigned char { Keep, Shown, Hidden };

struct ObjectRow {
  std::vector<Cond> when;
  std::vector<Look> looks;  // one per object of the rule, in the rule's order
};

struct ObjectRule {
  std::string name;                  // ITEM03_1, Del1No48
  std::vector<std::string> objects;  // the component's fields, named as in the table
  std::vector<ObjectRow> rows;
};

using ObjectRules = std::vector<ObjectRule>;  // run in this order every frame

// The forms of the scene props. hide: while the flag is set its objects are hidden, else
// untouched; show: likewise shown; follow: shown while the flag is clear, hidden while set.
ObjectRule hideWhile(std::string name, std::vector<std::string> objects, int flag);
ObjectRule showWhile(std::string name, std::vector<std::string> objects, int flag);
ObjectRule follow(std::string name, std::string object, int flag);

// What is wrong with a rule list, one line per fault; `objectName` says which field names the
// family allows (it returns false for the others).
std::vector<std::string> check(const ObjectRules& rules, const std::string& owner,
                               const std::function<bool(const std::string&)>& objectName);

// The fields of a rule list: every object once, in rule order.
std::vector<std::string> objectFields(const ObjectRules& rules);

// Runs a room's rules every frame; rule i alone through apply(i).
class ObjectRuleRunner : public platform::Component {
 public:
  ObjectRuleRunner(int room, const ObjectRules& rules);

  std::vector<platform::Obj> objects;  // objectFields(rules), in that order

  void Update() override;
  void apply(std::size_t rule);

 protected:
  // For a runner whose rules come from its scene's fields: none until load() gives them, once.
  ObjectRuleRunner() = default;
  // The constructor's work; `objects` is then sized for the rules' fields.
  void load(int room, const ObjectRules& rules);

 private:
  // Rules whose rows are [firstRow, endRow).
  template <class Read>
  void apply(Read&& read, std::uint32_t firstRow, std::uint32_t endRow);

  // The rules flattened once, so a pass reads three arrays front to back: a row is a range
  // of conditions and a range of writes (its looks other than Keep, by object index).
  struct Write {
    std::uint32_t object;
    bool shown;
  };
  struct Row {
    std::uint32_t condBegin, condEnd, writeBegin, writeEnd;
    std::uint32_t ruleEnd;  // where the walk goes on once this row holds: the next rule's first row
  };
  int room_ = 0;
  int flagEnd_ = 0;           // one past the highest flag the rules read
  bool negativeFlag_ = false;  // a rule reads a flag below 0 (refused by check)
  std::vector<Cond> conds_;
  std::vector<Write> writes_;
  std::vector<Row> rows_;
  std::vector<std::uint32_t> ruleRows_;  // rule i's rows are [ruleRows_[i], ruleRows_[i + 1])
};

// A type builder for a rule runner: one required object field per object of the rules.
platform::TypeBuilder<ObjectRuleRunner> ruleRunnerType(std::string name, int room, const ObjectRules& rules);

}  // namespace core
