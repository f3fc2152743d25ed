#pragma once
// One pointer (the mouse or the first finger) over the last frame shown. A button is pressed
// when the pointer goes down and comes up on it, as players expect: sliding off first
// cancels. A slider follows the pointer from the moment it went down on it.
#include <optional>

#include "frontend/layout.h"

namespace frontend {

struct PointerAction {
  enum class Kind { Press, Slide };
  Kind kind = Kind::Press;
  platform::ObjectId target;
  float fraction = 0;  // slides: 0 at the slider's left edge .. 1 at its right
};

class Pointer {
 public:
  std::optional<PointerAction> down(const DrawList& shown, Point p);
  std::optional<PointerAction> move(const DrawList& shown, Point p);
  std::optional<PointerAction> up(const DrawList& shown, Point p);
  void cancel() { held_ = {}; }

  // The button to draw pressed: held down on it with the pointer still over it.
  platform::ObjectId pressed() const;
  bool holding() const { return static_cast<bool>(held_); }

 private:
  Hit held_;
  bool over_ = false;
};

}  // namespace frontend
