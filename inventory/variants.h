#pragma once
// ItemIconNo2 .. ItemIconNo15: the icon variant objects, driven every frame by the room's
// variant table (inventory/tables.h).
//
// Fields from the scene: the room's variant objects, named as in its table (IconN_k), all
// required. Each must be a child of its slot's icon ItemN: a rule may show a variant while
// its item is not held, and the hidden icon is what keeps it out of sight then.
#include <vector>

#include "inventory/tables.h"
#include "platform/reflect.h"

namespace inventory {

class ItemIcon : public platform::Component {
 public:
  explicit ItemIcon(const VariantTable& table);

  std::vector<platform::Obj> objects;  // the rules' objects, in rule order

  // Runs the rules in table order. An object is touched only when a row decides its look.
  void Update() override;

 private:
  const VariantTable& table_;
};

void registerItemIcons(platform::TypeRegistry& registry);

}  // namespace inventory
