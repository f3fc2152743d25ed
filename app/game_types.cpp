/*
 * Fills the process-wide type registry, first with the engine's types and then with those of each
 * game module, behind a once flag so that the executable and the benchmarks can all ask for it.
 */
#include "app/game_types.h"

#include <mutex>

#include "core/core.h"
#include "inventory/inventory.h"
#include "puzzles/puzzles.h"
#include "rooms/controller.h"
#include "engine/headless.h"
#include "screens/screens.h"

namespace game {

void registerAllTypes() {
  static std::once_flag once;
  // Callers that arrive together wait here until the list is done; a call that throws leaves the
  // flag unset, so the next one starts again.
  std::call_once(once, [] {
    auto& registry = platform::TypeRegistry::global();
    engine::registerEngineTypes(registry);
    core::registerCoreTypes(registry);
    inventory::registerInventoryTypes(registry);
    screens::registerScreenTypes(registry);
    rooms::registerRoomTypes(registry);
    puzzles::registerPuzzleTypes(registry);
  });
}

}  // namespace game
