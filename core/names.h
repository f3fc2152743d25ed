#pragma once
// How the game's per-room names are formed.
#include <cstdio>
#include <string>

namespace core {

// A component family's class for one room: ItemWakuNo2, MovesNo15.
inline std::string familyName(const char* family, int room) { return family + std::string("No") + std::to_string(room); }

// Two digits, zero-padded: 01, 12.
inline std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace core
