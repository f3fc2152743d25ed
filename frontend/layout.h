#pragma once
// The front end draws and hit-tests with the engine's layout of a frame.
#include "engine/layout.h"

namespace frontend {
using engine::DrawItem;
using engine::DrawList;
using engine::Hit;
using engine::HitArea;
using engine::hitTest;
using engine::kCanvasHeight;
using engine::kCanvasWidth;
using engine::layout;
using engine::LayoutInput;
using engine::Point;
using engine::pressedColor;
using engine::Quad;
using engine::Viewport;
}  // namespace frontend
