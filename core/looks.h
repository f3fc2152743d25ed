#pragma once
// A room's looks: words laid over a spot or a view's caption that say what a press changed
// where no view shows it ("the heavy door, unlocked"). The generated scene gives each look the
// room flags it waits on and which looks lie over the same thing; of those, the last whose
// flags are all set shows and the others hide, none showing while none holds. Run every frame
// like the scene props' rules, from the room's store alone: the looks keep no state of their
// own and change nothing but whether they show.
#include <string>
#include <vector>

#include "core/object_rules.h"
#include "platform/reflect.h"

namespace core {

class RoomLooks : public ObjectRuleRunner {
 public:
  static constexpr const char* kTypeName = "RoomLooks";

  int room = 0;
  std::vector<platform::Obj> looks;
  std::vector<int> flags;       // every look's flags, look after look
  std::vector<int> flagCounts;  // how many of them each look waits on
  std::vector<int> groupSizes;  // how many looks in a row lie over one thing

  // Reads the rules off the fields; fields that do not add up drive nothing and say why.
  void Awake() override;
};

// The rules the fields describe: one a group, its last look tried first; or what is wrong.
std::string lookRules(const std::vector<int>& flags, const std::vector<int>& flagCounts,
                      const std::vector<int>& groupSizes, std::size_t looks, ObjectRules& out);

void registerLooks(platform::TypeRegistry& registry);

}  // namespace core
