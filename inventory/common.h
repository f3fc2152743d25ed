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


std::string familyName(const char* family, int room);  // ItemWakuNo2
std::string twoDigits(int n);                          // 01

}  // namespace inventory::detail
