#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace platform {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The one error type of checked access: a missing object, an index beyond an array, a
// store that does not exist. Every engine entry point catches it and ends only that call.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message);

// Generation-checked references. Generation 0 is never live, so a default handle is empty.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

struct ComponentId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ComponentId&) const = default;
};

// Argument of an operation called by name: none, or one int, float or string.
using Arg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };
ArgKind kindOf(const Arg& arg);
const char* argKindName(ArgKind kind);
std::string describe(const Arg& arg);

}  // namespace platform
