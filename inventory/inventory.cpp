/*
 * Passes one registry through the four component families in turn, so a single call makes the
 * whole inventory known.
 */
#include "inventory/inventory.h"

#include "inventory/chooser.h"
#include "inventory/icons.h"
#include "inventory/selection.h"
#include "inventory/variants.h"

namespace inventory {

void registerInventoryTypes(platform::TypeRegistry& registry) {
  registerIconShowDel(registry);
  registerItemIcons(registry);
  registerItemWaku(registry);
  registerChoosers(registry);
}

}  // namespace inventory
