// The draw list and hit-testing, computed from scene graphs without SDL.
#include "frontend/layout.h"

#include <gtest/gtest.h>

#include "frontend/tests/support.h"

namespace frontend {
namespace {

using frontend_test::ContentDir;
using platform::Obj;

// Slack for window pixels, and also for angles, fractions and alphas, so float rounding in the
// scaling and rotation does not fail an exact-looking expectation.
constexpr float kEps = 0.01f;

// Both coordinates are checked without stopping the test, so a failure shows the whole wrong
// point. The label tells which window shape of a loop it came from.
void expectPoint(Point got, Point want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
}

TEST(Viewport, FitsTheCanvasAndLetterboxesTheRest) {
  struct Case {
    int w, h;
    float scale, left, top;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and what is left over is split
  // evenly between two bars. For 1000x960 that is min(0.926, 0.5) = 0.5: the canvas is 540 wide
  // and the other 460 pixels make two bars of 230. For 1920x1080 the scale is 0.5625, the canvas
  // 607.5 wide, and (1920 - 607.5) / 2 = 656.25.
  const Case cases[] = {
      {1080, 1920, 1.0f, 0, 0},    // the reference size
      {540, 960, 0.5f, 0, 0},      // same shape, smaller
      {1000, 960, 0.5f, 230, 0},   // wide: bars left and right
      {540, 1200, 0.5f, 0, 120},   // tall: bars above and below
      {1920, 1080, 0.5625f, 656.25f, 0},
  };
  for (const Case& c : cases) {
    std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    Viewport v = Viewport::fit(c.w, c.h);
    // Tighter than kEps because the scale multiplies canvas coordinates: an error of 0.01 here
    // would shift a point 960 units from the centre by almost ten pixels.
    EXPECT_NEAR(v.scale, c.scale, 1e-5) << what;
    EXPECT_NEAR(v.left, c.left, kEps) << what;
    EXPECT_NEAR(v.top, c.top, kEps) << what;
    // The canvas centre is the window centre; its top-left corner is the canvas's.
    float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    expectPoint(v.toWindow({0, 0}), {w / 2, h / 2}, what);
    // The canvas origin is its centre, so with 1080 x 1920 units and y upwards the top-left corner
    // is (-540, 960).
    expectPoint(v.toWindow({-540, 960}), {c.left, c.top}, what);
    // y points up on the canvas, down in the window.
    EXPECT_LT(v.toWindow({0, 100}).y, v.toWindow({0, 0}).y) << what;
    // One pixel inside the corner is on the canvas in each case. One pixel beyond an edge is on a
    // bar, which is tested only where that shape has a bar on that side.
    EXPECT_TRUE(v.showsWindowPoint({c.left + 1, c.top + 1})) << what;
    if (c.left > 0) {
      EXPECT_FALSE(v.showsWindowPoint({c.left - 1, h / 2})) << what;
    }
    if (c.top > 0) {
      EXPECT_FALSE(v.showsWindowPoint({w / 2, c.top - 1})) << what;
    }
  }
}

// A window of no size gives a scale of 0 instead of failing, and even the origin then counts as
// off the canvas.
TEST(Viewport, AnEmptyWindowShowsNothing) {
  Viewport v = Viewport::fit(0, 0);
  EXPECT_EQ(v.scale, 0);
  EXPECT_FALSE(v.showsWindowPoint({0, 0}));
}

TEST(Quad, ContainsAndMeasuresAlongItsOwnAxes) {
  // In window pixels, y downwards: flat covers x 0 to 200 and y 80 to 120, while turned covers x
  // 80 to 120 and y 0 to 200. So (100, 125) lies 25 below the centre, outside flat's half height
  // of 20 but well within turned.
  Quad flat{{100, 100}, 200, 40, 0};
  Quad turned{{100, 100}, 200, 40, 90};  // a quarter turn clockwise: now tall and thin
  struct Case {
    Point p;
    bool inFlat, inTurned;
  };
  const Case cases[] = {
      {{100, 100}, true, true}, {{190, 100}, true, false}, {{100, 190}, false, true},
      {{100, 125}, false, true}, {{205, 100}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flat.contains(c.p), c.inFlat) << c.p.x << "," << c.p.y;
    EXPECT_EQ(turned.contains(c.p), c.inTurned) << c.p.x << "," << c.p.y;
  }
  EXPECT_NEAR(flat.fractionAlong({0, 100}), 0, kEps);
  // Only the distance along the quad's own x axis counts: y 77 is above the quad's top edge at 80,
  // yet the result is still 150 / 200 = 0.75. A drag that slips off a slider sideways therefore
  // keeps a usable fraction.
  EXPECT_NEAR(flat.fractionAlong({150, 77}), 0.75f, kEps);
  EXPECT_NEAR(flat.fractionAlong({900, 100}), 1, kEps);  // clamped
  // Turned clockwise a quarter, its own x axis points down the window.
  EXPECT_NEAR(turned.fractionAlong({100, 150}), 0.75f, kEps);
  // A quad without width contains nothing, not even its own centre.
  EXPECT_FALSE((Quad{{0, 0}, 0, 10, 0}).contains({0, 0}));
}

// Each test writes a scene as JSON, loads it into a headless host and lays it out for a chosen
// window size. The helpers then find items by object path, list the drawing order, or press at a
// canvas point, so expectations can be written in canvas units.
class LayoutTest : public ::testing::Test {
 protected:
  // The scene is written into the content directory before a host is pointed at it. A test that
  // needs a second scene adds it to content_ itself.
  void load(const std::string& objectsJson) {
    content_.scene("s", R"({"objects": )" + objectsJson + "}");
    engine::HeadlessOptions o;
    o.contentDirs = {content_.path()};
    o.types = &frontend_test::testTypes();
    host_ = std::make_unique<engine::HeadlessHost>(o);
    ASSERT_TRUE(host_->engine().loadScene("s"));
  }
  // The list is a snapshot of the scene at this moment, so it has to be drawn again after an
  // object is switched, a slider moves or time passes. The default id means that nothing is held
  // down.
  DrawList draw(int w, int h, platform::ObjectId pressed = {}) {
    return layout(host_->engine(), {host_->engine().roots(), host_->engine().fadeAlpha(), pressed},
                  w, h);
  }
  // Returns the first match, or null when the object drew nothing of that kind. The pointer leads
  // into the list's own items, so the list must be kept in a variable for as long as the result is
  // used.
  const DrawItem* item(const DrawList& list, const std::string& path,
                       DrawItem::Kind kind = DrawItem::Kind::Image) {
    Obj o = Obj::find(path);
    for (const DrawItem& i : list.items)
      if (i.object == o.id() && i.kind == kind) return &i;
    return nullptr;
  }
  std::vector<std::string> order(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& i : list.items) {
      // An id with generation 0 belongs to no scene object, as with the fade's rectangle, so there
      // is no name to ask for.
      std::string name = i.object.generation ? Obj(i.object).name() : "overlay";
      out.push_back(name + (i.kind == DrawItem::Kind::Text ? ":text" : ""));
    }
    return out;
  }
  // Turns canvas units into window pixels through the list's own viewport, which lets one
  // expectation serve every window shape.
  Point at(const DrawList& list, float canvasX, float canvasY) {
    return list.view.toWindow({canvasX, canvasY});
  }
  std::string hitName(const DrawList& list, Point p) {
    Hit h = hitTest(list, p);
    return h ? Obj(h.target).name() : "";
  }

  // Declared before the host so that it is destroyed after it: the content directory outlives the
  // engine that was given its path.
  ContentDir content_;
  std::unique_ptr<engine::HeadlessHost> host_;
};

TEST_F(LayoutTest, ChildrenArePlacedRelativeToTheirParents) {
  load(R"([
    {"name": "Root", "position": [100, 0], "size": [10, 10], "image": {},
     "children": [
       {"name": "Child", "position": [0, 50], "size": [20, 10], "image": {},
        "children": [{"name": "Grandchild", "position": [10, 10], "size": [4, 4], "image": {}}]}]},
    {"name": "Turned", "position": [0, -500], "rotation": 90, "size": [10, 10], "image": {},
     "children": [{"name": "Arm", "position": [100, 0], "size": [60, 20], "image": {}}]}
  ])");
  // One shape without bars, one with bars at the sides and one with bars above and below, so that
  // an offset left out on either axis shows.
  for (auto [w, h] : {std::pair{540, 960}, {1000, 960}, {540, 1200}}) {
    DrawList list = draw(w, h);
    std::string what = std::to_string(w) + "x" + std::to_string(h);
    float s = list.view.scale;
    expectPoint(item(list, "Root")->quad.centre, at(list, 100, 0), what);
    expectPoint(item(list, "Root/Child")->quad.centre, at(list, 100, 50), what);
    // Offsets add up along the chain: 100 + 0 + 10 across and 0 + 50 + 10 up give (110, 60).
    expectPoint(item(list, "Root/Child/Grandchild")->quad.centre, at(list, 110, 60), what);
    EXPECT_NEAR(item(list, "Root/Child")->quad.width, 20 * s, kEps) << what;
    EXPECT_NEAR(item(list, "Root/Child")->quad.height, 10 * s, kEps) << what;
    // A parent turned a quarter counter-clockwise carries its child's offset round to "up",
    // and the child turns with it (clockwise on screen is the negative).
    expectPoint(item(list, "Turned/Arm")->quad.centre, at(list, 0, -400), what);
    // The arm's offset (100, 0) turns into (0, 100), which added to the parent's (0, -500) gives
    // the (0, -400) above. Scene rotation counts counter-clockwise and a quad's angle clockwise,
    // hence the changed sign.
    EXPECT_NEAR(item(list, "Turned/Arm")->quad.angle, -90, kEps) << what;
  }
}

// The order is depth first: an object's image, its text, then each child with its whole subtree.
// Back's label is therefore drawn before A and can be covered by it.
TEST_F(LayoutTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnes) {
  load(R"([
    {"name": "Back", "size": [100, 100], "image": {}, "text": {"text": "label"},
     "children": [{"name": "A", "size": [10, 10], "image": {}},
                  {"name": "B", "size": [10, 10], "image": {},
                   "children": [{"name": "B1", "size": [5, 5], "image": {}}]},
                  {"name": "C", "size": [10, 10], "image": {}}]},
    {"name": "Front", "size": [50, 50], "image": {}}
  ])");
  EXPECT_EQ(order(draw(540, 960)),
            (std::vector<std::string>{"Back", "Back:text", "A", "B", "B1", "C", "Front"}));
}

// An inactive object takes its whole subtree with it, while a disabled image removes only that
// image: the object's text and children stay. An empty text and a fill of 0 leave no item at all.
TEST_F(LayoutTest, LeavesOutWhatIsNotShown) {
  load(R"([
    {"name": "Canvas", "size": [1080, 1920], "image": {},
     "children": [
       {"name": "Off", "active": false, "size": [10, 10], "image": {},
        "children": [{"name": "UnderOff", "size": [10, 10], "image": {}, "text": {"text": "x"}}]},
       {"name": "Hidden", "size": [10, 10], "image": {"enabled": false}, "text": {"text": "still"},
        "children": [{"name": "UnderHidden", "size": [10, 10], "image": {}}]},
       {"name": "Blank", "size": [10, 10], "text": {"text": ""}},
       {"name": "Empty", "size": [10, 10], "image": {"fill": 0}}
     ]}
  ])");
  EXPECT_EQ(order(draw(540, 960)),
            (std::vector<std::string>{"Canvas", "Hidden:text", "UnderHidden"}));
  // Switching an object on brings back its subtree.
  Obj::find("Canvas/Off").setActive(true);
  // Off returns to its place among its siblings, before Hidden, and not at the end of the list.
  EXPECT_EQ(order(draw(540, 960)), (std::vector<std::string>{"Canvas", "Off", "UnderOff",
                                                             "UnderOff:text", "Hidden:text",
                                                             "UnderHidden"}));
}

TEST_F(LayoutTest, CarriesColoursSpritesFillsAndTexts) {
  load(R"([
    {"name": "Bar", "position": [0, 0], "size": [400, 40], "rotation": 0,
     "image": {"sprite": "bar", "color": [0.9, 0.6, 0.2, 0.5], "fill": 0.25}},
    {"name": "Turned", "position": [0, 0], "size": [400, 40], "rotation": 90,
     "image": {"fill": 0.5}},
    {"name": "Label", "position": [0, 300], "size": [300, 0],
     "text": {"text": "hello", "fontSize": 40, "color": [1, 0, 0, 1]}}
  ])");
  DrawList list = draw(540, 960);  // scale 0.5
  const DrawItem* bar = item(list, "Bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->sprite, "bar");
  EXPECT_EQ(bar->color, (platform::Color{0.9f, 0.6f, 0.2f, 0.5f}));
  EXPECT_NEAR(bar->sourceFraction, 0.25f, kEps);
  // A quarter of the bar, its left edge where the whole bar's is.
  EXPECT_NEAR(bar->quad.width, 50, kEps);
  EXPECT_NEAR(bar->quad.centre.x - bar->quad.width / 2, 270 - 100, kEps);
  // Turned a quarter counter-clockwise, the bar's left end is at the bottom: it fills upwards.
  const DrawItem* turned = item(list, "Turned");
  EXPECT_NEAR(turned->quad.centre.x, 270, kEps);
  // The whole bar is 200 pixels tall here and ends at 480 + 100 = 580. Half of it reaches from 580
  // up to 480, which puts its centre at 530.
  EXPECT_NEAR(turned->quad.centre.y, 480 + 50, kEps);

  const DrawItem* label = item(list, "Label", DrawItem::Kind::Text);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "hello");
  // The font size and the box scale together: 40 units become 20 pixels and 300 become 150. The
  // label's height of 0 does not keep its text out of the list.
  EXPECT_NEAR(label->fontPixels, 20, kEps);
  EXPECT_NEAR(label->quad.width, 150, kEps);
  EXPECT_EQ(label->color, (platform::Color{1, 0, 0, 1}));
}

TEST_F(LayoutTest, DarkensOnlyThePressedObject) {
  load(R"([
    {"name": "A", "size": [10, 10], "image": {"color": [1, 0.5, 0, 0.8]}},
    {"name": "B", "size": [10, 10], "image": {"color": [1, 0.5, 0, 0.8]}}
  ])");
  DrawList list = draw(540, 960, Obj::find("A").id());
  platform::Color a = item(list, "A")->color, b = item(list, "B")->color;
  EXPECT_LT(a.r, b.r);
  EXPECT_LT(a.g, b.g);
  // Only the colour darkens. The alpha stays, so a half-transparent button does not become more or
  // less see-through while held.
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(b, (platform::Color{1, 0.5f, 0, 0.8f}));
}

TEST_F(LayoutTest, TheFaderDarkensTheWholeCanvasLast) {
  content_.scene("t", R"({"objects": [{"name": "X", "size": [10, 10], "image": {}}]})");
  load(R"([
    {"name": "Fader", "components": [{"type": "SceneFader"}]},
    {"name": "X", "size": [10, 10], "image": {}}
  ])");
  // With no fade running there is no overlay item, and the fader object draws nothing of its own.
  EXPECT_EQ(order(draw(1000, 960)), (std::vector<std::string>{"X"}));
  host_->engine().fadeToScene("t", 1);
  // Half way through a fade of one second, so the overlay is partly opaque.
  host_->wait(0.5);
  DrawList list = draw(1000, 960);
  ASSERT_EQ(order(list), (std::vector<std::string>{"X", "overlay"}));
  const DrawItem& overlay = list.items.back();
  EXPECT_EQ(overlay.color.r, 0);
  EXPECT_NEAR(overlay.color.a, host_->engine().fadeAlpha(), kEps);
  // The comparison above would also hold if both values were close to zero, so this makes sure the
  // fade is really under way.
  EXPECT_GT(overlay.color.a, 0.2f);
  // Over the canvas, not the bars.
  EXPECT_NEAR(overlay.quad.width, list.view.width(), kEps);
  EXPECT_NEAR(overlay.quad.height, list.view.height(), kEps);
}

TEST_F(LayoutTest, TheTopmostButtonUnderThePointerTakesIt) {
  load(R"([
    {"name": "Canvas", "size": [1080, 1920], "image": {},
     "children": [
       {"name": "Low", "position": [0, 0], "size": [400, 400], "image": {}, "button": {}},
       {"name": "High", "position": [150, 0], "size": [200, 200], "image": {}, "button": {}},
       {"name": "WithIcon", "position": [0, 500], "size": [200, 100], "image": {}, "button": {},
        "children": [{"name": "Icon", "position": [90, 0], "size": [60, 60], "image": {}}]},
       {"name": "Covered", "position": [0, -500], "size": [300, 100], "image": {}, "button": {}},
       {"name": "Panel", "position": [0, -500], "size": [100, 300], "image": {"color": [1, 1, 1, 0]}},
       {"name": "Locked", "position": [-400, 0], "size": [100, 100], "image": {},
        "button": {"interactable": false}},
       {"name": "Bare", "position": [-400, 500], "size": [100, 100], "button": {}},
       {"name": "Off", "position": [-400, -500], "size": [100, 100], "image": {}, "button": {},
        "active": false},
       {"name": "Tilted", "position": [400, -700], "rotation": 45, "size": [200, 20], "image": {},
        "button": {}}
     ]}
  ])");
  for (auto [w, h] : {std::pair{540, 960}, {1000, 960}, {540, 1200}}) {
    DrawList list = draw(w, h);
    struct Case {
      float x, y;
      const char* want;  // "" for nothing pressed
    };
    // Low reaches x 200 and High starts at 50, so 150 lies in both. WithIcon ends at x 100 while
    // its icon covers 60 to 120, so 110 hits the icon alone and the press passes up to the
    // parent's button. Tilted rises to the right: (60, 60) from its centre is about 85 along its
    // half length of 100, while (60, -60) is the same distance across a half thickness of 10.
    const Case cases[] = {
        {-150, 0, "Low"},
        {150, 0, "High"},           // drawn over Low where they overlap
        {0, 500, "WithIcon"},
        {110, 500, "WithIcon"},     // on the icon: its button takes it
        {-130, -500, "Covered"},
        {0, -500, ""},              // under a see-through panel that takes the pointer
        {-400, 0, ""},              // a button that cannot be pressed blocks
        {-400, 500, "Bare"},        // a button without a picture still takes taps
        {-400, -500, ""},           // inactive: only the canvas is there
        {400 + 60, -700 + 60, "Tilted"},
        {400 + 60, -700 - 60, ""},
    };
    for (const Case& c : cases)
      EXPECT_EQ(hitName(list, at(list, c.x, c.y)), c.want)
          << w << "x" << h << " at " << c.x << "," << c.y;
    // Nothing is pressed on the bars, even beside a button reaching the canvas edge.
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The 540x960 window has no bars and skips both checks. At 1000x960 the press lands at x 228,
    // two pixels left of the canvas.
    if (list.view.left > 0) {
      EXPECT_EQ(hitName(list, {list.view.left - 2, fh / 2}), "");
    }
    if (list.view.top > 0) {
      EXPECT_EQ(hitName(list, {fw / 2, list.view.top - 2}), "");
    }
  }
}

TEST_F(LayoutTest, ASliderHitCarriesTheSliderRectangle) {
  load(R"([
    {"name": "Volume", "position": [0, 0], "size": [600, 60], "slider": {},
     "children": [{"name": "Handle", "position": [200, 0], "size": [40, 80], "image": {}}]}
  ])");
  DrawList list = draw(540, 960);
  // The slider has no image and reaches only 30 units above its centre, the handle 40, so a press
  // at 36 can only have come through the child.
  Hit h = hitTest(list, at(list, 200, 36));  // on the handle, above the slider's own rect
  ASSERT_TRUE(h);
  EXPECT_TRUE(h.slider);
  EXPECT_EQ(Obj(h.target).name(), "Volume");
  // The quad is the slider's, 600 units at scale 0.5, and not the handle's 20 pixels: a drag needs
  // the full track to turn a pointer position into a fraction. Canvas x 150 gives (150 + 300) /
  // 600 = 0.75.
  EXPECT_NEAR(h.targetQuad.width, 300, kEps);
  EXPECT_NEAR(h.targetQuad.fractionAlong(at(list, 150, 0)), 0.75f, kEps);
}

TEST_F(LayoutTest, ASliderShowsItsValueAsAFillAndAHandle) {
  load(R"([{"name": "Volume", "size": [600, 60], "image": {},
             "slider": {"min": 0, "max": 2, "value": 0.5}}])");
  // Lays the slider out afresh on each call and keeps its images in drawing order. At 1080x1920 a
  // canvas unit is one pixel.
  auto marks = [&] {
    DrawList list = draw(1080, 1920);
    std::vector<DrawItem> out;
    for (const DrawItem& i : list.items)
      if (i.object == Obj::find("Volume").id() && i.kind == DrawItem::Kind::Image) out.push_back(i);
    return out;
  };
  std::vector<DrawItem> at25 = marks();  // the slider, its fill, its handle
  ASSERT_EQ(at25.size(), 3u);
  // The value 0.5 in a range of 0 to 2 is a quarter, so 150 of 600 pixels are filled. The track
  // starts at 540 - 300 = 240, which puts the handle at 390.
  EXPECT_NEAR(at25[1].quad.width, 150, kEps) << "a quarter of the way";
  EXPECT_NEAR(at25[1].quad.centre.x - at25[1].quad.width / 2, 240, kEps) << "from the left edge";
  EXPECT_NEAR(at25[2].quad.centre.x, 390, kEps) << "the handle at the value";

  host_->engine().moveSlider(Obj::find("Volume").id(), 2);
  host_->frames(1);
  std::vector<DrawItem> full = marks();
  ASSERT_EQ(full.size(), 3u);
  EXPECT_NEAR(full[1].quad.width, 600, kEps) << "a drag shows at once";
  // At full value the handle is centred on the track's right end, 240 + 600 = 840, and a press
  // there still finds the slider.
  EXPECT_NEAR(full[2].quad.centre.x, 840, kEps);
  EXPECT_EQ(hitTest(draw(1080, 1920), {840, 960}).target, Obj::find("Volume").id());
}

TEST_F(LayoutTest, ANoticeIsDrawnOverEverythingAndTakesNoPress) {
  // The button fills the whole canvas, so a press at the notice's place must reach it unless the
  // notice takes the press.
  load(R"([{"name": "Go", "size": [1080, 1920], "image": {}, "button": {}}])");
  engine::LayoutInput in{host_->engine().roots(), 0, {}};
  in.notice = "Progress could not be saved.";
  DrawList list = layout(host_->engine(), in, 1080, 1920);
  // The button's image, the notice's strip and its words, with the words last so that nothing
  // covers them.
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items.back().kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.items.back().text, in.notice);
  EXPECT_EQ(Obj(hitTest(list, list.items.back().quad.centre).target).name(), "Go");
  // With hitsOnly set no items are built, neither the button's picture nor the notice.
  in.hitsOnly = true;
  EXPECT_TRUE(layout(host_->engine(), in, 1080, 1920).items.empty());
}

}  // namespace
}  // namespace frontend
