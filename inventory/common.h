#pragma once
// What the inventory's components share.
#include <string>
#include <vector>

#include "inventory/tables.h"
#include "platform/reflect.h"

namespace inventory::detail {

// Reads the conditions in order from the room store, stopping at the first that fails.
bool holds(int room, const std::vector<Cond>& conds);

// Shows or hides an object; the state it already has costs one lookup and nothing more.
inline void setShown(const platform::Obj& object, bool shown) { object.setActive(shown); }

// Registers the type with every object field required, so a scene that leaves one out is
// refused when it loads instead of failing at a tap in play.
void registerRequired(platform::TypeRegistry& registry, platform::TypeInfo type);

std::string familyName(const char* family, int room);  // ItemWakuNo2
std::string twoDigits(int n);                          // 01

}  // namespace inventory::detail
