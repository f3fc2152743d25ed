#pragma once
// Numbers a longer or another test run is asked for by environment variable. A value that is
// not a plain whole number is refused loudly: read as 0 it would quietly run nothing.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace testing_support {

inline std::uint64_t environmentNumber(const char* name, std::uint64_t fallback,
                                       std::uint64_t most = std::numeric_limits<std::uint64_t>::max()) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno || *end || text[0] < '0' || text[0] > '9' || value > most)
    throw std::invalid_argument(std::string(name) + "=" + text + " is not a whole number" +
                                (most < std::numeric_limits<std::uint64_t>::max() ? " up to " + std::to_string(most) : ""));
  return value;
}

}  // namespace testing_support
