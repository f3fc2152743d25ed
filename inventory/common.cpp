#include "inventory/common.h"

#include <cstdio>

#include "core/flag_store.h"

namespace inventory::detail {

bool holds(int room, const std::vector<Cond>& conds) {
  for (const Cond& c : conds)
    if (core::roomFlag(room, c.flag) != c.set) return false;
  return true;
}

std::string familyName(const char* family, int room) {
  return family + std::string("No") + std::to_string(room);
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace inventory::detail
