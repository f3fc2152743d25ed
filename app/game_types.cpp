#include "app/game_types.h"

#include <mutex>

#include "core/core.h"
#include "engine/headless.h"

namespace game {

void registerAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = platform::TypeRegistry::global();
    engine::registerEngineTypes(registry);
    core::registerCoreTypes(registry);
  });
}

}  // namespace game
