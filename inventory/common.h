#pragma once
// What the inventory's components share.
#include "inventory/data/tables.h"
#include "platform/reflect.h"

namespace inventory::detail {

// Shows or hides an object; the state it already has costs one lookup and nothing more.
inline void setShown(const platform::Obj& object, bool shown) { object.setActive(shown); }

}  // namespace inventory::detail
