/*
 * Gives registerForEveryRoom a callback that builds one type from a room's iconVariants, with a
 * name made from "ItemIcon" and r.room.
 */
#include "inventory/variants.h"
#include "core/names.h"

#include "core/object_rules.h"
#include "inventory/common.h"
#include "rooms/data/room.h"

namespace inventory {

void registerItemIcons(platform::TypeRegistry& registry) {
  rooms::registerForEveryRoom(registry, [](const rooms::RoomData& r) {
    return std::vector<platform::TypeInfo>{
        core::ruleRunnerType(core::familyName("ItemIcon", r.room), r.room, r.iconVariants).build()};
  });
}

}  // namespace inventory
