#pragma once
// ItemIconNo2 .. ItemIconNo15: the icon variant objects, driven every frame by the room's
// variant rules (inventory/data/tables.h) through the shared object-rule runner.
//
// Fields from the scene: the room's variant objects, named as in its rules (IconN_k), all
// required. Each must be a child of its slot's icon ItemN: a rule may show a variant while
// its item is not held, and the hidden icon is what keeps it out of sight then.
#include "platform/reflect.h"

namespace inventory {

void registerItemIcons(platform::TypeRegistry& registry);

}  // namespace inventory
