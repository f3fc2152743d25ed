#pragma once
// How the game's per-room names are formed.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A component family's class for one room: ItemWakuNo2, MovesNo15.
inline std::string familyName(const char* family, int room) { return family + std::string("No") + std::to_string(room); }

// Two digits, zero-padded: 01, 12.
inline std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Reads a name left to right, for the checks of the tables' name forms ("No02box1Answer"):
// each read takes its part off the front when it is there, else leaves the name as it was
// and fails. A run of digits is always read whole.
class NameReader {
 public:
  explicit NameReader(std::string_view name) : rest_(name) {}

  bool word(std::string_view w);
  // Exactly `width` digits, leading zeros allowed ("no02"), or with width 0 one digit or more.
  std::optional<int> digits(std::size_t width = 0);
  // A number without a leading zero from lo to hi ("Kesi12").
  std::optional<int> number(int lo, int hi);
  bool end() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace core
