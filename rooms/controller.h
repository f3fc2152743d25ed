#pragma once
// The view controller of every room (MovesNo2 .. MovesNo15): one scripted component that
// runs its room's table. It holds no state between taps; every decision reads the flags at
// the tap.
//
// Fields from the scene, all required: PanelRooms (view strip), PanelItems (close-up strip),
// Waku1..Waku10 (slot frames, only ever hidden here), and the room's extra fields (Taki_BGM ...).
#include <string>

#include "platform/reflect.h"

namespace rooms {

std::string controllerTypeName(int room);  // MovesNo2

// Registers MovesNoN for every room that has a table; throws when a room's data fails its check.
void registerRoomTypes(platform::TypeRegistry& registry);

}  // namespace rooms
