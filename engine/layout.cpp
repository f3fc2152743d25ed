/*
 * Turns a scene graph into window-pixel rectangles to draw and areas that take the pointer, and
 * finds which area lies under a point. layout() first fits the canvas to the window, then Builder
 * walks each root depth first, carrying position, turn and the governing button or slider down to
 * the children. Parents are appended before their children and siblings in order, so both lists
 * run from bottom to top; hitTest() reads its list backwards for that reason. The fade overlay and
 * the notice come last and add no hit areas.
 */
#include "engine/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

using platform::ObjectId;
using platform::ObjectRecord;

// The smaller of the two ratios wins, so the whole canvas fits and the spare room is split evenly.
// A 540x1200 window gives min(0.5, 0.625) = 0.5, a 540x960 canvas, left 0 and top 120. A zero or
// negative side gives scale 0, which showsWindowPoint() treats as showing nothing.
Viewport Viewport::fit(int windowWidth, int windowHeight) {
  Viewport v;
  v.windowWidth = std::max(windowWidth, 0);
  v.windowHeight = std::max(windowHeight, 0);
  v.scale = std::min(static_cast<float>(v.windowWidth) / kCanvasWidth,
                     static_cast<float>(v.windowHeight) / kCanvasHeight);
  v.left = (static_cast<float>(v.windowWidth) - v.width()) / 2;
  v.top = (static_cast<float>(v.windowHeight) - v.height()) / 2;
  return v;
}

Point Viewport::toWindow(Point canvas) const {
  // The y term is subtracted because canvas y points up and window y down. In a 540x1200 window
  // the canvas origin lands at (270, 600), the window's centre.
  return {left + (canvas.x + kCanvasWidth / 2) * scale,
          top + (kCanvasHeight / 2 - canvas.y) * scale};
}

bool Viewport::showsWindowPoint(Point p) const {
  // Left and top edges count as inside, right and bottom ones do not, so a point exactly on the
  // far edge belongs to the bar.
  return scale > 0 && p.x >= left && p.x < left + width() && p.y >= top && p.y < top + height();
}

namespace {
constexpr platform::Color kSliderFill{0.85f, 0.55f, 0.2f, 1};
constexpr platform::Color kSliderHandle{0.95f, 0.95f, 0.95f, 1};

constexpr float kRadians = std::numbers::pi_v<float> / 180;

// p relative to the quad's centre, turned back into the quad's own axes.
Point local(const Quad& q, Point p) {
  // This is the inverse of the turn in corners(). With a quad turned 90 degrees, a point 10 pixels
  // below the centre comes back as (10, 0): on screen the quad's right side now faces down.
  float dx = p.x - q.centre.x, dy = p.y - q.centre.y;
  float c = std::cos(q.angle * kRadians), s = std::sin(q.angle * kRadians);
  return {dx * c + dy * s, -dx * s + dy * c};
}

}  // namespace

bool Quad::contains(Point p) const {
  // Without this test an empty quad would still contain its own centre, as the comparisons below
  // include the edges.
  if (width <= 0 || height <= 0) return false;
  Point l = local(*this, p);
  return std::abs(l.x) <= width / 2 && std::abs(l.y) <= height / 2;
}

float Quad::fractionAlong(Point p) const {
  if (width <= 0) return 0;
  // Local x runs from minus half the width to plus half, hence the 0.5: at width 200, x = 50 gives
  // 0.75. Points past either end are held at 0 or 1.
  return std::clamp(local(*this, p).x / width + 0.5f, 0.0f, 1.0f);
}

std::vector<Point> Quad::corners() const {
  float c = std::cos(angle * kRadians), s = std::sin(angle * kRadians);
  std::vector<Point> out;
  for (auto [ux, uy] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
    float x = ux * width, y = uy * height;
    out.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
  }
  return out;
}

platform::Color pressedColor(platform::Color c) {
  constexpr float kDarken = 0.7f;
  return {c.r * kDarken, c.g * kDarken, c.b * kDarken, c.a};
}

namespace {

// Where an object sits on the canvas once its parents are applied.
struct Placement {
  float x = 0, y = 0;  // canvas units, y up
  float degrees = 0;   // counter-clockwise
};

// The button or slider that governs an object, handed down by walk() so that a label or picture
// inside a button reports the button. With a default target the area only blocks.
struct Interactive {
  ObjectId target;
  bool slider = false;
  Quad quad;
};

class Builder {
 public:
  Builder(platform::IWorld& world, const LayoutInput& input, DrawList& out)
      : world_(world), input_(input), out_(out) {}

  void walk(ObjectId id, const Placement& parent, const Interactive& above) {
    ObjectRecord* r = world_.object(id);
    // Returning here drops the whole subtree, since children are reached only through the loop
    // below.
    if (!r || !r->activeSelf) return;

    float pr = parent.degrees * kRadians;
    float c = std::cos(pr), s = std::sin(pr);
    // The offset is turned by the parent's angle before it is added. Under a parent at (100, 0)
    // turned 90 degrees, a child at (50, 0) ends up at (100, 50).
    Placement here{parent.x + r->position.x * c - r->position.y * s,
                   parent.y + r->position.x * s + r->position.y * c, parent.degrees + r->rotation};
    const Viewport& v = out_.view;
    // The angle changes sign because the canvas turns counter-clockwise and a Quad clockwise.
    Quad quad{v.toWindow({here.x, here.y}), r->size.x * v.scale, r->size.y * v.scale,
              -here.degrees};

    // A button or slider of its own replaces the inherited one, for its children as well. A button
    // that is not interactable sets an empty target, so presses on it do not reach a button higher
    // up.
    Interactive mine = above;
    if (r->button) {
      mine = {r->button->interactable ? id : ObjectId{}, false, quad};
    } else if (r->slider) {
      mine = {id, true, quad};
    }

    // Set even when hitsOnly skips the drawing, so a layout made for taps has the same areas as
    // one made for the screen. The area keeps the full quad whatever the image's fill amount.
    bool drewImage = false;
    if (r->image && r->image->enabled) {
      drewImage = true;
      if (!input_.hitsOnly) addImage(id, *r, quad);
    }
    if (r->slider && !input_.hitsOnly) addSliderMarks(id, *r->slider, quad);
    if ((drewImage || r->button || r->slider) && quad.width > 0 && quad.height > 0)
      out_.hits.push_back({quad, mine.target, mine.slider, mine.quad});
    if (!input_.hitsOnly && r->text && !r->text->text.empty()) addText(id, *r, quad);

    // Looked up afresh for each child: a record may not outlive a lookup.
    for (std::size_t i = 0;; ++i) {
      const ObjectRecord* now = world_.object(id);
      if (!now || i >= now->children.size()) break;
      walk(now->children[i], here, mine);
    }
  }

 private:
  // A slider's value as a fill from its left edge and a handle where the value lies, so a
  // drag shows as it goes.
  void addSliderMarks(ObjectId id, const platform::Slider& s, const Quad& quad) {
    const float span = s.maxValue - s.minValue;
    // Equal limits would divide by zero, so such a slider shows as empty.
    const float f = span != 0 ? std::clamp((s.value - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float a = quad.angle * kRadians;
    auto along = [&](float fraction) {  // a point on the slider's own x axis
      const float d = (fraction - 0.5f) * quad.width;
      return Point{quad.centre.x + d * std::cos(a), quad.centre.y + d * std::sin(a)};
    };
    DrawItem fill;
    fill.object = id;
    // The fill is centred halfway along its own length, which pins its left end. At f = 0.25 and
    // width 200 it is 50 wide and centred 75 left of the middle, covering -100 to -50; the handle
    // then sits at -50.
    fill.quad = {along(f / 2), quad.width * f, quad.height * 0.5f, quad.angle};
    fill.color = kSliderFill;
    if (f > 0) out_.items.push_back(fill);
    DrawItem handle = fill;
    handle.quad = {along(f), quad.height * 0.8f, quad.height * 1.3f, quad.angle};
    handle.color = kSliderHandle;
    out_.items.push_back(handle);
  }

  void addImage(ObjectId id, const ObjectRecord& r, const Quad& quad) {
    const platform::Image& img = *r.image;
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.object = id;
    item.quad = quad;
    item.sourceFraction = fill;
    if (fill < 1) {
      // Keep the left edge where it is and give up width on the right.
      float a = quad.angle * kRadians;
      // Half of the lost width. At fill 0.25 and width 200 the centre moves 75 to the left along
      // the quad's own axis and the left edge stays at -100.
      float shift = (1 - fill) * quad.width / 2;
      item.quad.width = quad.width * fill;
      item.quad.centre = {quad.centre.x - shift * std::cos(a), quad.centre.y - shift * std::sin(a)};
    }
    item.color = (id == input_.pressed) ? pressedColor(img.color) : img.color;
    item.sprite = img.sprite;
    out_.items.push_back(std::move(item));
  }

  void addText(ObjectId id, const ObjectRecord& r, const Quad& quad) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.object = id;
    item.quad = quad;
    item.color = r.text->color;
    item.text = r.text->text;
    item.fontPixels = static_cast<float>(r.text->fontSize) * out_.view.scale;
    out_.items.push_back(std::move(item));
  }

  platform::IWorld& world_;
  const LayoutInput& input_;
  DrawList& out_;
};

}  // namespace

// A strip in the lower part of the canvas, just above the inventory bar across a room's foot,
// so the items stay in sight; a long one grows it upwards.
void addNotice(DrawList& out, const std::string& text, const TextHeight& height) {
  constexpr float kWidth = 1000, kLeast = 200, kMost = 1600, kBottom = -650, kFont = 38;
  constexpr float kPadX = 60, kPadY = 30;
  const float s = out.view.scale;
  float h = kLeast;
  if (height && s > 0) h = std::clamp(height(text, (kWidth - kPadX) * s, kFont * s) / s + kPadY, kLeast, kMost);
  DrawItem strip;
  // Centring at kBottom + h / 2 keeps the lower edge at kBottom for any height.
  strip.quad = {out.view.toWindow({0, kBottom + h / 2}), kWidth * s, h * s, 0};
  strip.color = {0.05f, 0.05f, 0.08f, 0.92f};
  out.items.push_back(strip);
  DrawItem words;
  words.kind = DrawItem::Kind::Text;
  words.quad = {strip.quad.centre, (kWidth - kPadX) * s, (h - kPadY) * s, 0};
  words.color = {1, 1, 1, 1};
  words.text = text;
  words.fontPixels = kFont * s;
  out.items.push_back(std::move(words));
}

DrawList layout(platform::IWorld& world, const LayoutInput& input, int windowWidth,
                int windowHeight) {
  DrawList out;
  // Must be set before the walk: Builder reads the scale and offsets from out.view for each quad.
  out.view = Viewport::fit(windowWidth, windowHeight);
  Builder builder(world, input, out);
  for (ObjectId root : input.roots) builder.walk(root, {}, {});
  if (input.fadeAlpha > 0) {
    DrawItem overlay;
    overlay.quad = {out.view.toWindow({0, 0}), out.view.width(), out.view.height(), 0};
    overlay.color = {0, 0, 0, std::min(input.fadeAlpha, 1.0f)};
    out.items.push_back(std::move(overlay));
  }
  if (!input.notice.empty() && !input.hitsOnly) addNotice(out, input.notice);
  return out;
}

Hit hitTest(const DrawList& list, Point window) {
  // Quads may reach past the canvas, so the bars are ruled out before any area is tried.
  if (!list.view.showsWindowPoint(window)) return {};
  // The first match from the end is the topmost one and ends the search even when its target is
  // empty; that is how a plain picture shields a button beneath it.
  for (auto it = list.hits.rbegin(); it != list.hits.rend(); ++it)
    if (it->quad.contains(window)) return {it->target, it->slider, it->targetQuad};
  return {};
}

}  // namespace engine
