#pragma once
#include "platform/reflect.h"

namespace game {

// Registers every component type of the game in the global registry, once.
void registerAllTypes();

}  // namespace game
