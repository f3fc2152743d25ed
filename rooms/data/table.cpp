/*
 * Wraps the core rule helpers so that both forms of escape, guarded or not, yield an operation of
 * one name.
 */
#include "rooms/data/table.h"

#include "core/flag_store.h"

namespace rooms {

Operation escape(Steps steps) { return core::always("GameEnding1", std::move(steps)); }

Operation escape(std::vector<Cond> guard, Steps steps, Steps refused) {
  return core::guarded("GameEnding1", std::move(guard), std::move(steps), std::move(refused));
}

Step cleared(int room) { return core::setGlobal(core::roomClearedFlag(room)); }

}  // namespace rooms
