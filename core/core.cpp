/*
 * Registers flag-store, sound and looks types, in that order, with the caller's registry.
 */
#include "core/core.h"

#include "core/flag_store.h"
#include "core/looks.h"
#include "core/sound.h"

namespace core {
void registerCoreTypes(platform::TypeRegistry& registry) {
  registerFlagStores(registry);
  registerSound(registry);
  registerLooks(registry);
}
}  // namespace core
