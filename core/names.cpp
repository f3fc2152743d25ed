/*
 * Reads literal words and digit runs off the front of a name, leaving it unchanged when a read
 * fails.
 */
#include "core/names.h"

namespace core {

namespace {
bool digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool NameReader::word(std::string_view w) {
  if (!rest_.starts_with(w)) return false;
  rest_.remove_prefix(w.size());
  return true;
}

std::optional<int> NameReader::digits(std::size_t width) {
  std::size_t n = 0;
  while (n < rest_.size() && digit(rest_[n])) ++n;
  // Nine digits always fit an int; no name here comes near.
  if (n == 0 || n > 9 || (width != 0 && n != width)) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) value = value * 10 + (rest_[i] - '0');
  rest_.remove_prefix(n);
  return value;
}

std::optional<int> NameReader::number(int lo, int hi) {
  if (rest_.starts_with('0')) return std::nullopt;
  // digits() has already taken the run when the range is tested, so 13 read with bounds 1 to 12
  // must be put back.
  const std::string_view before = rest_;
  const std::optional<int> n = digits();
  if (!n || *n < lo || *n > hi) {
    rest_ = before;
    return std::nullopt;
  }
  return n;
}

}  // namespace core
