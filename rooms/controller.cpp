/*
 * Registers one scripted component type for each room with a controller table; a room without one
 * yields an empty list, though its data is still checked. The factory refers to the kept script,
 * not a copy.
 */
#include "rooms/controller.h"
#include "core/names.h"

#include "rooms/data/room.h"

namespace rooms {

std::string controllerTypeName(int room) { return core::familyName("Moves", room); }

void registerRoomTypes(platform::TypeRegistry& registry) {
  registerForEveryRoom(registry, [](const RoomData& room) {
    std::vector<platform::TypeInfo> types;
    if (!room.controller) return types;
    const core::Script& script = keep(controllerScript(room));
    types.push_back(core::scriptedType<core::Scripted>(controllerTypeName(room.room), script, [&script] {
                      return std::make_unique<core::Scripted>(script);
                    }).build());
    return types;
  });
}

}  // namespace rooms
