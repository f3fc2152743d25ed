/*
 * Turns pointer events into presses and slides by remembering what down() hit until up() or
 * cancel(). Sliders report on down() and move(), buttons only on up().
 */
#include "frontend/pointer.h"

namespace frontend {

std::optional<PointerAction> Pointer::down(const DrawList& shown, Point p) {
  held_ = hitTest(shown, p);
  over_ = static_cast<bool>(held_);
  if (held_ && held_.slider)
    return PointerAction{PointerAction::Kind::Slide, held_.target,
                         held_.targetQuad.fractionAlong(p)};
  return std::nullopt;
}

std::optional<PointerAction> Pointer::move(const DrawList& shown, Point p) {
  if (!held_) return std::nullopt;
  if (held_.slider)
    return PointerAction{PointerAction::Kind::Slide, held_.target,
                         held_.targetQuad.fractionAlong(p)};
  // Compared by target id, so a button that has moved since the last frame still matches.
  over_ = hitTest(shown, p).target == held_.target;
  return std::nullopt;
}

std::optional<PointerAction> Pointer::up(const DrawList& shown, Point p) {
  Hit held = held_;
  // Let go before the checks, so each way out leaves nothing held.
  held_ = {};
  over_ = false;
  if (!held || held.slider) return std::nullopt;
  if (hitTest(shown, p).target != held.target) return std::nullopt;
  return PointerAction{PointerAction::Kind::Press, held.target, 0};
}

platform::ObjectId Pointer::pressed() const {
  return held_ && !held_.slider && over_ ? held_.target : platform::ObjectId{};
}

}  // namespace frontend
