#pragma once
// What the inventory's components share.
#include <string>
#include <vector>

#include "inventory/tables.h"
#include "platform/reflect.h"

namespace inventory::detail {

// Shows or hides an object; the state it already has costs one lookup and nothing more.
inline void setShown(const platform::Obj& object, bool shown) { object.setActive(shown); }


std::string familyName(const char* family, int room);  // ItemWakuNo2
std::string twoDigits(int n);                          // 01

}  // namespace inventory::detail
