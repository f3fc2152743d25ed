/*
 * Builds names the components share: family ItemWaku and room 4 give ItemWakuNo4, and slot 7
 * becomes 07.
 */
#include "inventory/common.h"

#include <cstdio>

#include "core/flag_store.h"

namespace inventory::detail {

std::string familyName(const char* family, int room) {
  return family + std::string("No") + std::to_string(room);
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace inventory::detail
