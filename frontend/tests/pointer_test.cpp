// A press needs the pointer to go down and come up on the same button; sliders follow it.
#include "frontend/pointer.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

constexpr platform::ObjectId kA{1, 1}, kB{2, 1}, kSlider{3, 1};

// Two buttons side by side and a slider below them, in a 1080x1920 window (scale 1).
DrawList scene() {
  // Viewport::fit at 1080x1920 maps one canvas unit to one pixel, so the points in the tests below
  // can be read straight against the quads.
  DrawList list;
  list.view = Viewport::fit(1080, 1920);
  // Each quad is given by its centre, size and turn: A covers x 200 to 400 and y 450 to 550, B
  // covers x 600 to 800 at the same height, and the slider runs from x 140 to 940.
  Quad a{{300, 500}, 200, 100, 0}, b{{700, 500}, 200, 100, 0}, s{{540, 1000}, 800, 50, 0};
  list.hits = {{a, kA, false, a}, {b, kB, false, b}, {s, kSlider, true, s}};
  return list;
}

struct Step {
  enum Kind { Down, Move, Up } kind;
  Point p;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  std::vector<std::string> want;  // "press A", "slide 0.25", ...
};

std::string name(platform::ObjectId id) {
  return id == kA ? "A" : id == kB ? "B" : id == kSlider ? "slider" : "?";
}

std::vector<std::string> run(const std::vector<Step>& steps) {
  DrawList list = scene();
  Pointer pointer;
  std::vector<std::string> out;
  for (const Step& s : steps) {
    // One Pointer lives through all the steps of a case, so what a Down leaves behind decides what
    // the later Move and Up give.
    std::optional<PointerAction> a = s.kind == Step::Down   ? pointer.down(list, s.p)
                                     : s.kind == Step::Move ? pointer.move(list, s.p)
                                                            : pointer.up(list, s.p);
    // Steps without an action leave no entry, so an empty want means that no step of the case did
    // anything.
    if (!a) continue;
    if (a->kind == PointerAction::Kind::Press) {
      out.push_back("press " + name(a->target));
    } else {
      char buf[64];
      // Two decimals make the fraction comparable as text, free of float rounding.
      std::snprintf(buf, sizeof buf, "slide %s %.2f", name(a->target).c_str(), a->fraction);
      out.push_back(buf);
    }
  }
  return out;
}

TEST(Pointer, PressesOnlyWhatWentDownAndCameUpUnderIt) {
  // onA2 is 20 from A's right edge and 10 from its bottom edge: the release may be anywhere on the
  // button, not just where it went down.
  const Point onA{300, 500}, onA2{380, 540}, onB{700, 500}, nothing{540, 200};
  const Case cases[] = {
      {"down and up on A", {{Step::Down, onA}, {Step::Up, onA2}}, {"press A"}},
      {"slid off A and let go", {{Step::Down, onA}, {Step::Move, nothing}, {Step::Up, nothing}}, {}},
      {"slid off and back", {{Step::Down, onA}, {Step::Move, onB}, {Step::Move, onA}, {Step::Up, onA}},
       {"press A"}},
      {"down on A, up on B", {{Step::Down, onA}, {Step::Up, onB}}, {}},
      {"down on nothing, up on A", {{Step::Down, nothing}, {Step::Up, onA}}, {}},
      {"up without down", {{Step::Up, onA}}, {}},
      {"two presses", {{Step::Down, onA}, {Step::Up, onA}, {Step::Down, onB}, {Step::Up, onB}},
       {"press A", "press B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.want) << c.what;
}

TEST(Pointer, ASliderFollowsFromDownToUpEvenOffItsTrack) {
  // The fraction is (x - 140) / 800 held to 0..1, whatever y is: 340 gives 0.25, 740 gives 0.75,
  // and 2000 would give 2.33 but stays at 1.00. Letting go adds no entry.
  const Case cases[] = {
      {"tap on the slider", {{Step::Down, {340, 1000}}, {Step::Up, {340, 1000}}},
       {"slide slider 0.25"}},
      {"drag right then past the end",
       {{Step::Down, {540, 1000}}, {Step::Move, {740, 1100}}, {Step::Move, {2000, 0}}, {Step::Up, {2000, 0}}},
       {"slide slider 0.50", "slide slider 0.75", "slide slider 1.00"}},
      {"moves before a down do nothing", {{Step::Move, {540, 1000}}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.want) << c.what;
}

TEST(Pointer, ShowsAButtonPressedOnlyWhileHeldOverIt) {
  DrawList list = scene();
  Pointer p;
  EXPECT_EQ(p.pressed(), platform::ObjectId{});
  p.down(list, {300, 500});
  EXPECT_EQ(p.pressed(), kA);
  p.move(list, {540, 200});
  EXPECT_EQ(p.pressed(), platform::ObjectId{});
  // The hold outlives leaving the button, which is why moving back in the next step shows it
  // pressed again.
  EXPECT_TRUE(p.holding());
  p.move(list, {310, 510});
  EXPECT_EQ(p.pressed(), kA);
  p.cancel();
  EXPECT_EQ(p.pressed(), platform::ObjectId{});
  EXPECT_FALSE(p.up(list, {300, 500}));  // cancelled: no press
  p.down(list, {540, 1000});
  EXPECT_EQ(p.pressed(), platform::ObjectId{});  // sliders are not drawn pressed
}

}  // namespace
}  // namespace frontend
