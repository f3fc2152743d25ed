#pragma once
// The geometry every room shares: the view strip and the item close-up strip.
#include <array>
#include <string>

#include "platform/types.h"

namespace core {

inline constexpr float kStripStep = 2500;
inline constexpr int kItems = 10;

// View n (from 1) shows the view strip at x = -2500 (n - 1).
constexpr platform::Vec3 viewPosition(int view) { return {-kStripStep * float(view - 1), 0, 0}; }
// The closed close-up: no page shows.
inline constexpr platform::Vec3 kClosedCloseUp{-kStripStep, 0, 0};

// Pages per item of a room's close-up strip, items 1 to 10 in order.
struct CloseUpLayout {
  std::array<int, kItems> pages{};

  bool has(int item, int page) const;
  // Running index over the strip from 0; EngineError for a page the layout lacks.
  int index(int item, int page) const;
  platform::Vec3 position(int item, int page) const { return {kStripStep * float(index(item, page)), 0, 0}; }
};

// Operation names of the setters: STAGE009, ITEM3_2.
std::string viewSetterName(int view);
std::string pageSetterName(int item, int page);

}  // namespace core
