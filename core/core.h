#pragma once
#include "platform/reflect.h"

namespace core {
// Flag stores, the sound player and its helpers, the room music windows, the rooms' looks.
void registerCoreTypes(platform::TypeRegistry& registry);
}  // namespace core
