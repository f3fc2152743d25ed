#pragma once
// What one frame shows, computed from the scene graph without SDL: every rectangle, picture
// and text in window pixels in drawing order, and the areas that take the pointer.
//
// The game is laid out on a portrait canvas of 1080x1920 units. Roots are placed relative to
// the canvas centre, children relative to their parent; y points up and rotations turn
// counter-clockwise. The canvas is scaled to fit the window and centred; the rest of the
// window stays black.
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/world.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

struct Point {
  float x = 0, y = 0;
};

// The canvas placed in a window: scaled to fit, centred, letterboxed.
struct Viewport {
  int windowWidth = 0;
  int windowHeight = 0;
  float scale = 0;  // window pixels per canvas unit
  float left = 0;   // window position of the canvas's top-left corner
  float top = 0;

  static Viewport fit(int windowWidth, int windowHeight);
  float width() const { return kCanvasWidth * scale; }
  float height() const { return kCanvasHeight * scale; }
  // Canvas units (origin at the centre, y up) to window pixels (origin top-left, y down).
  Point toWindow(Point canvas) const;
  bool showsWindowPoint(Point window) const;  // inside the canvas, not on a bar
};

// A rectangle in window pixels: centre, size, and a clockwise turn on screen in degrees.
struct Quad {
  Point centre;
  float width = 0;
  float height = 0;
  float angle = 0;

  bool contains(Point p) const;
  // Where p falls along the rectangle's own x axis: 0 at its left edge, 1 at its right.
  float fractionAlong(Point p) const;
  // The four corners: top-left, top-right, bottom-right, bottom-left as seen unturned.
  std::vector<Point> corners() const;
};

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  platform::ObjectId object;  // empty for the fader's overlay
  Quad quad;                  // images: already cut to their fill amount
  float sourceFraction = 1;   // images: share of the sprite's width shown, from the left
  platform::Color color;
  std::string sprite;  // images: the sprite name, empty for a plain rectangle
  std::string text;    // texts
  float fontPixels = 0;  // texts: lines break and shrink to stay inside the quad
};

// A place that takes the pointer. Its target is the nearest button or slider at or above
// the object; without one (or when that button is not interactable) the area only blocks.
struct HitArea {
  Quad quad;
  platform::ObjectId target;
  bool slider = false;
  Quad targetQuad;  // the target's own rectangle, for slider values
};

struct Hit {
  platform::ObjectId target;
  bool slider = false;
  Quad targetQuad;
  explicit operator bool() const { return target.generation != 0; }
};

struct DrawList {
  Viewport view;
  std::vector<DrawItem> items;  // in drawing order: later items cover earlier ones
  std::vector<HitArea> hits;    // in drawing order too
};

struct LayoutInput {
  std::vector<platform::ObjectId> roots;
  float fadeAlpha = 0;
  platform::ObjectId pressed;  // drawn darker while held
  bool hitsOnly = false;       // only the areas that take the pointer: for taps, nothing drawn
  std::string notice = {};     // drawn over everything, taking no presses
};

// Inactive objects and their children are left out; so are disabled images and empty texts.
DrawList layout(platform::IWorld& world, const LayoutInput& input, int windowWidth,
                int windowHeight);

// How tall a text's lines are at a width, in window pixels, both given in window pixels.
using TextHeight = std::function<float(const std::string& text, float width, float fontPixels)>;

// Draws the notice over what the list holds, taking no presses (what LayoutInput::notice does
// last, for hosts that draw more over the scene first). With a measure the strip grows
// upwards to hold the whole text; without one it keeps its least height.
void addNotice(DrawList& list, const std::string& text, const TextHeight& height = {});

// The topmost area under the point, or nothing there (also on the letterbox bars).
Hit hitTest(const DrawList& list, Point window);

// How a held image looks: darker, same alpha.
platform::Color pressedColor(platform::Color c);

}  // namespace engine
