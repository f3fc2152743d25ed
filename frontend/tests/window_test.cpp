// The real front end on SDL's offscreen driver: what it draws, what clicks and keys do, and
// how the window's life reaches the game.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "engine/settings_store.h"
#include "frontend/desktop_host.h"
#include "frontend/synth.h"
#include "platform/audio_source.h"
#include "screens/ads.h"
#include "screens/game_select.h"
#include "screens/start.h"
#include "screens/widgets.h"
#include "frontend/tests/support.h"
#include "solver.h"

namespace frontend {
namespace {

using frontend_test::ContentDir;
using frontend_test::InputProbe;
using frontend_test::near;
using frontend_test::pixel;
using frontend_test::probeAt;
using frontend_test::Rgb;
using frontend_test::rgb;
using platform::Obj;

// Simulated time per frame, whatever the real clock does: 60 calls of frame() are one second for
// the game.
constexpr double kFrame = 1.0 / 60;

struct Size {
  int w, h;
};
// The canvas is 1080x1920. The first size has its shape exactly, at half scale; the second leaves
// bars at the left and right, the third above and below.
const Size kWindowSizes[] = {{540, 960}, {960, 540}, {500, 1100}};

std::string named(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Opens a DesktopHost whose calls to the outside end in members of the fixture, feeds it through
// SDL's event queue and finds things by the layout of the last frame. Events are merely queued by
// the helpers, so a test has to run a frame before it looks at their effect.
class WindowTest : public ::testing::Test {
 protected:
  // A window over the game's own content, or over a scratch folder with the test's types.
  std::unique_ptr<DesktopHost> open(Size size, const ContentDir* content = nullptr) {
    DesktopOptions o;
    o.windowWidth = size.w;
    o.windowHeight = size.h;
    o.softwareRenderer = true;
    o.settingsFile = settingsFile_;
    // What would reach the system is kept here instead.
    o.cacheDir = cacheDir_;
    // With desktopOpener_ set, openUrl stays unset and the host uses its own way of opening links,
    // which the test steers through PATH.
    if (!desktopOpener_)
      o.openUrl = [this](const std::string& a) {
        // The callbacks hold the fixture's this, so a host must not outlive its test. Returning
        // true reports the address as opened, which keeps the host from telling the player of a
        // failure.
        browser_.push_back(a);
        return true;
      };
    o.openFile = [this](const std::string& a) {
      viewer_.push_back(a);
      return true;
    };
    o.setClipboard = [this](const std::string& t) {
      clipboard_ = t;
      return true;
    };
    o.interfaces = interfaces_;
    o.adLoadSeconds = kAdLoadSeconds;
    // A scratch folder replaces the game's content and comes with the types of the test support,
    // InputProbe among them. Without one, the game's own types are registered over its content
    // plus the test fixtures.
    if (content) {
      o.contentDirs = {content->path()};
      o.types = &frontend_test::testTypes();
    } else {
      o.contentDirs = testing_support::contentWithFixtures();
      game::registerAllTypes();
    }
    std::string why;
    auto host = DesktopHost::open(o, &why);
    // An ASSERT cannot be used in a function that returns a value, so a failed open still returns
    // null and callers check the pointer before using it.
    EXPECT_TRUE(host) << why;
    return host;
  }

  static void frames(DesktopHost& host, int n) {
    for (int i = 0; i < n; ++i) host.frame(kFrame);
  }

  // Queues one left-button event at a window position, cut down to whole pixels. A failed ASSERT
  // in here leaves this helper but not the test that called it.
  static void mouse(DesktopHost& host, Uint32 type, Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      // Events name their window, so this id has to be that of the host under test.
      e.motion.windowID = host.windowId();
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = static_cast<Sint32>(p.x);
      e.motion.y = static_cast<Sint32>(p.y);
    } else {
      e.button.windowID = host.windowId();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(p.x);
      e.button.y = static_cast<Sint32>(p.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Both events are in the queue before a frame runs, so a single frame sees the button go down
  // and come up.
  static void click(DesktopHost& host, Point p) {
    mouse(host, SDL_MOUSEBUTTONDOWN, p);
    mouse(host, SDL_MOUSEBUTTONUP, p);
  }

  // A player's click on the centre of what the last frame drew of the button.
  static void clickOn(DesktopHost& host, const std::string& path) {
    const Obj button = Obj::find(path);
    const DrawItem* drawn = drawnImage(host.shown(), button);
    // Looks in the last frame's layout, so at least one frame must have run since the scene was
    // loaded or the button appeared.
    ASSERT_TRUE(drawn) << path << " is not drawn";
    const Point centre = within(drawn->quad, 0.5f, 0.5f);
    // The topmost target at the centre must be the button itself; with a window lying over it, the
    // click would go to that window and the test would fail later for an unclear reason.
    ASSERT_EQ(hitTest(host.shown(), centre).target, button.id()) << path << " is covered";
    click(host, centre);
  }

  // A room scene past its first-visit windows, as a player closes them.
  static void enterRoom(DesktopHost& host, const std::string& scene) {
    ASSERT_TRUE(host.engine().loadScene(scene));
    // The wait is the cover's time plus a tenth of a second, in frames. Any sooner and the click
    // on Close could meet the cover instead.
    frames(host, static_cast<int>((screens::kLoadingCoverSeconds + 0.1) * 60));  // the cover lifts
    clickOn(host, "Windows/Story/Close");
    frames(host, 2);
    // The second window can be closed only after the first: clickOn needs it drawn and uncovered,
    // which the two frames before this allow for.
    clickOn(host, "Windows/Howto/Close");
    // One second for the window to go away before the test clicks on what was under it.
    frames(host, 60);
  }

  static void openMenu(DesktopHost& host) {
    clickOn(host, "Windows/MenuButton");
    frames(host, 60);
  }

  static void windowEvent(DesktopHost& host, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = host.windowId();
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Queues a key going down with no matching release, so what a test sees after it cannot depend
  // on a key-up.
  static void key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Where a canvas point is in the last frame shown.
  static Point at(const DesktopHost& host, float x, float y) {
    // Canvas points count from the centre with y upwards, window points from the top left with y
    // downwards. In a 540x960 window (-160, 0) becomes (190, 480).
    return host.shown().view.toWindow({x, y});
  }

  static Rgb seen(const platform::ScreenImage& img, Point p) {
    return pixel(img, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // The image an object has in a frame's layout, or null when the frame does not draw it.
  static const DrawItem* drawnImage(const DrawList& list, const Obj& o) {
    if (!o.alive()) return nullptr;  // the fader's overlay has no object either
    // Returns the first image of the object. The pointer leads into the list passed in, so use it
    // before another frame changes that list.
    for (const DrawItem& item : list.items)
      if (item.kind == DrawItem::Kind::Image && item.object == o.id()) return &item;
    return nullptr;
  }

  // A point of a quad by fractions of its width (from its left edge) and of its height (from
  // its top edge), turned with it.
  static Point within(const Quad& q, float fx, float fy) {
    // Finds the point fx along the top edge and along the bottom edge, then goes fy of the way
    // from one to the other. For an unturned 200x100 quad centred on (300, 500), the fractions
    // (0.06, 0.2) give (212, 470).
    std::vector<Point> c = q.corners();  // top-left, top-right, bottom-right, bottom-left
    Point top{c[0].x + (c[1].x - c[0].x) * fx, c[0].y + (c[1].y - c[0].y) * fx};
    Point bottom{c[3].x + (c[2].x - c[3].x) * fx, c[3].y + (c[2].y - c[3].y) * fx};
    return {top.x + (bottom.x - top.x) * fy, top.y + (bottom.y - top.y) * fy};
  }

  // An object's image colour in the scene graph, as the renderer writes it when opaque.
  static Rgb imageColour(const Obj& o) {
    const platform::Color& c = o.image().color;
    EXPECT_EQ(c.a, 1) << o.path() << " is not opaque: its pixels would be blended";
    return rgb(c.r, c.g, c.b);
  }

  // Steps frames until the scene is up, at most limit seconds; the simulated seconds taken.
  static double framesUntil(DesktopHost& host, const std::string& scene, double limit) {
    // When the scene never comes this stops at the limit and still returns a time, so callers
    // check activeScene() as well.
    int n = 0;
    while (host.engine().activeScene() != scene && n * kFrame < limit) {
      host.frame(kFrame);
      ++n;
    }
    return n * kFrame;
  }

  // open() copies this path into the options, so a test that wants its settings on disk sets it
  // first.
  std::filesystem::path settingsFile_;
  frontend_test::TempDir cache_;
  // Must stay below cache_: members are initialised in the order they are declared, and this one
  // asks cache_ for its path.
  std::filesystem::path cacheDir_ = cache_.path() / "escape-pack";
  bool desktopOpener_ = false;  // links go to the desktop's opener on PATH
  std::vector<std::string> browser_, viewer_;
  // The network interfaces the host is told of; a test can put its own list here before open().
  std::function<std::vector<NetworkInterface>()> interfaces_ = machineInterfaces;
  static constexpr double kAdLoadSeconds = 0.05;
  std::string clipboard_;
};

// fixture-a: a canvas in (0.2, 0.3, 0.4) with an orange "go" button at the centre, 400x160.
const Rgb kCanvasA = rgb(0.2f, 0.3f, 0.4f);
const Rgb kOrange = rgb(0.9f, 0.6f, 0.2f);

TEST_F(WindowTest, DrawsTheSceneGraphScaledIntoTheWindow) {
  for (Size size : kWindowSizes) {
    auto host = open(size);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->engine().loadScene("fixture-a"));
    frames(*host, 2);
    // Takes the picture through the platform's device, the same call the game itself has, rather
    // than through the host.
    platform::ScreenImage img = platform::device().captureScreen();
    ASSERT_EQ(img.width, size.w);
    ASSERT_EQ(img.height, size.h);
    EXPECT_EQ(platform::device().screenSize(),
              (platform::Vec2{static_cast<float>(size.w), static_cast<float>(size.h)}));
    const Viewport& v = host->shown().view;
    // Left of the label, still on the button; off the button, the canvas.
    EXPECT_TRUE(near(seen(img, at(*host, -160, 0)), kOrange)) << named(size);
    // The button reaches 200 units to each side of the centre and 80 up and down, so (160, -60) is
    // on it and (-240, 0) is 40 beyond its edge.
    EXPECT_TRUE(near(seen(img, at(*host, 160, -60)), kOrange)) << named(size);
    EXPECT_TRUE(near(seen(img, at(*host, -240, 0)), kCanvasA)) << named(size);
    EXPECT_TRUE(near(seen(img, at(*host, -500, 900)), kCanvasA)) << named(size);
    EXPECT_TRUE(near(seen(img, at(*host, 500, -900)), kCanvasA)) << named(size);
    // The bars stay black.
    if (v.left >= 2) {
      // At 960x540 the canvas is about 304 pixels wide, leaving some 328 black ones on each side.
      // A bar under two pixels is skipped, because rounding could put the canvas's edge there.
      EXPECT_EQ(pixel(img, 0, size.h / 2), (Rgb{0, 0, 0})) << named(size);
    }
    if (v.top >= 2) {
      EXPECT_EQ(pixel(img, size.w / 2, 0), (Rgb{0, 0, 0})) << named(size);
    }
    // The title is drawn: something in its band differs from the canvas.
    Point title = at(*host, 0, 600);
    // A difference of more than 30 in one colour channel counts as ink, and the search stops at
    // the first such pixel, so the test depends on neither the title's words nor its font.
    bool inked = false;
    for (int dx = -60; dx <= 60 && !inked; ++dx)
      for (int dy = -10; dy <= 10 && !inked; ++dy)
        inked = !near(pixel(img, static_cast<int>(title.x) + dx, static_cast<int>(title.y) + dy),
                      kCanvasA, 30);
    EXPECT_TRUE(inked) << named(size);
  }
}

TEST_F(WindowTest, AClickOnTheButtonFadesToTheNextScene) {
  for (Size size : kWindowSizes) {
    auto host = open(size);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->engine().loadScene("fixture-a"));
    frames(*host, 2);
    click(*host, at(*host, -150, 40));
    // Half a second in, the old scene must still be the active one: the change waits for the fade.
    frames(*host, 30);
    EXPECT_EQ(host->engine().activeScene(), "fixture-a") << named(size);
    // Half way out, the fader's black covers the canvas.
    Rgb dim = seen(host->capture(), at(*host, -500, 900));
    // The canvas has 102 in blue, so the fade must have brought it below 82 by now.
    EXPECT_LT(dim.b, kCanvasA.b - 20) << named(size) << " " << dim;
    frames(*host, 150);
    EXPECT_EQ(host->engine().activeScene(), "fixture-b") << named(size);
    // The old scene's objects go with it, so its button can no longer be found.
    EXPECT_FALSE(Obj::find("Canvas/Go").alive());
    EXPECT_TRUE(near(seen(host->capture(), at(*host, -500, 900)), rgb(0.4f, 0.3f, 0.2f)))
        << named(size);
  }
}

TEST_F(WindowTest, AButtonLooksPressedWhileHeldAndPressesOnlyWhenReleasedOnIt) {
  auto host = open({540, 960});
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("fixture-a"));
  frames(*host, 2);
  // The second point is straight above the first, 400 units from the button's centre line and thus
  // far outside its 80.
  Point on = at(*host, -160, 0), off = at(*host, -160, 400);
  mouse(*host, SDL_MOUSEBUTTONDOWN, on);
  // The press is still in the queue here; this frame handles it and draws the button held.
  frames(*host, 1);
  Rgb held = seen(host->capture(), on);
  EXPECT_LT(held.r, kOrange.r - 30) << held;
  EXPECT_LT(held.g, kOrange.g - 20) << held;
  // Sliding off lets the button go back; letting go there presses nothing.
  mouse(*host, SDL_MOUSEMOTION, off);
  frames(*host, 1);
  EXPECT_TRUE(near(seen(host->capture(), on), kOrange));
  mouse(*host, SDL_MOUSEBUTTONUP, off);
  // Two seconds, so that a press made by mistake would have time to show its effect.
  frames(*host, 120);
  EXPECT_EQ(host->engine().activeScene(), "fixture-a");
  // A click on the letterbox bar beside the canvas presses nothing either.
  host.reset();
  // The first host was destroyed beforehand because the assignment alone would open the new window
  // while the old one still existed.
  host = open({960, 540});
  ASSERT_TRUE(host->engine().loadScene("fixture-a"));
  frames(*host, 2);
  // The left bar is about 328 pixels wide here, so x = 5 lies well outside the canvas.
  click(*host, {5, 270});
  frames(*host, 120);
  EXPECT_EQ(host->engine().activeScene(), "fixture-a");
}

TEST_F(WindowTest, CapturesRowsFromTheTop) {
  ContentDir content;
  // The red square spans x -540 to -340 and y 760 to 960, the canvas's upper left corner, which
  // makes it 100x100 pixels at half scale.
  content.scene("corner", R"({"objects": [
    {"name": "Canvas", "size": [1080, 1920], "image": {"color": [0, 0, 1]},
     "children": [{"name": "Corner", "position": [-440, 860], "size": [200, 200],
                   "image": {"color": [1, 0, 0]}}]}]})");
  auto host = open({540, 960}, &content);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("corner"));
  frames(*host, 1);
  platform::ScreenImage img = host->capture();
  ASSERT_EQ(img.rgba.size(), 540u * 960u * 4u);
  EXPECT_EQ(pixel(img, 10, 10), (Rgb{255, 0, 0}));
  // With the rows upside down the red square would turn up here, and with mirrored columns at the
  // next point.
  EXPECT_EQ(pixel(img, 10, 950), (Rgb{0, 0, 255}));
  EXPECT_EQ(pixel(img, 530, 10), (Rgb{0, 0, 255}));
  EXPECT_EQ(img.rgba[3], 255);  // opaque
}

// Pictures plain and turned, cut to their fill, and an image switched off, which hides only
// itself: its child is drawn.
TEST_F(WindowTest, DrawsSpriteFilesStandInsTurnsFillsAndDisabledImages) {
  ContentDir content;
  std::filesystem::create_directories(content.path() / "sprites");
  // The sprite is plain opaque green, so an untinted pixel of it is exactly (0, 255, 0), even when
  // the 8x8 picture is stretched to 400x400.
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(green);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(green, (content.path() / "sprites" / "block.png").c_str()), 0);
  SDL_FreeSurface(green);
  content.scene("pictures", R"({"objects": [
    {"name": "Canvas", "size": [1080, 1920], "image": {"color": [0, 0, 0]},
     "children": [
       {"name": "Pic", "position": [-250, 300], "size": [400, 400], "image": {"sprite": "block"}},
       {"name": "Tinted", "position": [250, 300], "size": [400, 400],
        "image": {"sprite": "block", "color": [0.5, 0.5, 0.5]}},
       {"name": "Missing", "position": [0, -200], "size": [800, 200],
        "image": {"sprite": "no_such_picture", "color": [1, 0, 1]}},
       {"name": "Half", "position": [0, -600], "size": [800, 100],
        "image": {"color": [1, 1, 1], "fill": 0.5}},
       {"name": "TurnedPic", "position": [-400, 740], "rotation": 90, "size": [400, 100],
        "image": {"sprite": "block"}},
       {"name": "TurnedHalf", "position": [400, 740], "rotation": 90, "size": [400, 100],
        "image": {"color": [1, 1, 1], "fill": 0.5}},
       {"name": "Off", "position": [0, -820], "size": [600, 150],
        "image": {"color": [1, 0, 0], "enabled": false},
        "children": [{"name": "Inside", "size": [100, 100], "image": {"color": [0, 0, 1]}}]}
     ]}]})");
  auto host = open({540, 960}, &content);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("pictures"));
  frames(*host, 1);
  platform::ScreenImage img = host->capture();
  EXPECT_EQ(seen(img, at(*host, -250, 300)), (Rgb{0, 255, 0}));
  // The image's colour multiplies the picture: half of 255 is 127.5, within the tolerance of 128
  // whichever way it is rounded.
  EXPECT_TRUE(near(seen(img, at(*host, 250, 300)), (Rgb{0, 128, 0})));
  // A sprite without a file is drawn as a rectangle in the image's colour with a label on it, so
  // the point stays near the left end.
  EXPECT_EQ(seen(img, at(*host, -380, -200)), (Rgb{255, 0, 255}));  // beside the label
  // The image spans x -400 to 400, and a fill of 0.5 keeps its left half: -300 is white, while 300
  // shows the black canvas.
  EXPECT_EQ(seen(img, at(*host, -300, -600)), (Rgb{255, 255, 255}));
  EXPECT_EQ(seen(img, at(*host, 300, -600)), (Rgb{0, 0, 0}));
  // Turned by 90 degrees, the 400x100 picture covers y 540 to 940 and x -450 to -350. Unturned it
  // would end at y 790, so green at 900 proves the turn.
  EXPECT_EQ(seen(img, at(*host, -400, 900)), (Rgb{0, 255, 0}));
  // This point would be inside the picture if it were not turned.
  EXPECT_EQ(seen(img, at(*host, -300, 740)), (Rgb{0, 0, 0}));
  // Turned a quarter counter-clockwise, the fill runs up from the bottom.
  EXPECT_EQ(seen(img, at(*host, 400, 600)), (Rgb{255, 255, 255}));
  // The turned image runs from y 540 to 940 and is filled up to 740, so 880 is in the empty half.
  EXPECT_EQ(seen(img, at(*host, 400, 880)), (Rgb{0, 0, 0}));
  // Inside the switched-off image but beside its child, so the canvas shows through instead of
  // red.
  EXPECT_EQ(seen(img, at(*host, -200, -820)), (Rgb{0, 0, 0}));
  EXPECT_EQ(seen(img, at(*host, 0, -820)), (Rgb{0, 0, 255}));
}

TEST_F(WindowTest, DraggingASliderMovesItsValue) {
  ContentDir content;
  content.scene("slider", R"({"objects": [
    {"name": "Probe", "components": [{"type": "InputProbe"}]},
    {"name": "Canvas", "size": [1080, 1920], "image": {},
     "children": [{"name": "Volume", "position": [0, -300], "size": [600, 60],
                   "slider": {"value": 0.5, "onChange": [
                     {"target": "Probe", "component": "InputProbe", "operation": "Slid"}]},
                   "children": [{"name": "Track", "size": [600, 20], "image": {}}]}]}]})");
  auto host = open({540, 960}, &content);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("slider"));
  frames(*host, 1);
  Obj volume = Obj::find("Canvas/Volume");
  mouse(*host, SDL_MOUSEBUTTONDOWN, at(*host, 150, -300));  // three quarters along
  frames(*host, 1);
  EXPECT_NEAR(volume.slider().value, 0.75f, 0.01f);
  // In window pixels this x is 270 - 450 = -180, outside the window altogether, and the drag still
  // counts, with the value held at 0.
  mouse(*host, SDL_MOUSEMOTION, at(*host, -900, 0));  // past the left end, off the track
  frames(*host, 1);
  EXPECT_NEAR(volume.slider().value, 0, 0.01f);
  mouse(*host, SDL_MOUSEBUTTONUP, at(*host, -900, 0));
  // The motion still carries the left button in its state mask, so it is the release queued just
  // before it that must end the drag.
  mouse(*host, SDL_MOUSEMOTION, at(*host, 300, -300));  // not held any more
  frames(*host, 1);
  EXPECT_NEAR(volume.slider().value, 0, 0.01f);
  // One call for the press and one for the drag; neither the release nor the motion after it
  // reports a value.
  ASSERT_EQ(probeAt("Probe")->slid.size(), 2u);
  EXPECT_NEAR(probeAt("Probe")->slid[0], 0.75f, 0.01f);
}

TEST_F(WindowTest, DrawsKoreanInGlyphsNotInBoxes) {
  const auto fonts = defaultFontFiles();
  ASSERT_NE(std::find(fonts.begin(), fonts.end(), kCjkFontFile), fonts.end())
      << kCjkFontFile << " is missing: scripts/setup installs it";
  // The same count of a character no font has shows what boxes look like.
  ContentDir content;
  content.scene("words", R"({"objects": [
    {"name": "Canvas", "size": [1080, 1920], "image": {"color": [0, 0, 0]},
     "children": [
       {"name": "Korean", "position": [0, 400], "size": [1000, 200],
        "text": {"text": "한국어", "fontSize": 80, "color": [1, 1, 1]}},
       {"name": "OtherKorean", "position": [0, 0], "size": [1000, 200],
        "text": {"text": "안녕하", "fontSize": 80, "color": [1, 1, 1]}},
       {"name": "Boxes", "position": [0, -400], "size": [1000, 200],
        "text": {"text": "\u0378\u0378\u0378", "fontSize": 80, "color": [1, 1, 1]}}]}]})");
  auto host = open({540, 960}, &content);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("words"));
  frames(*host, 1);
  platform::ScreenImage img = host->capture();
  // The band of the canvas around a text's centre line, as pixels.
  auto band = [&](float y) {
    std::vector<Rgb> out;
    // The upper edge is at y + 100, as the canvas counts upwards and the window downwards. The
    // three bands have the same size, 500x100 pixels at half scale, so their pixels can be
    // compared one by one.
    Point top = at(*host, -500, y + 100), bottom = at(*host, 500, y - 100);
    for (int py = static_cast<int>(top.y); py < static_cast<int>(bottom.y); ++py)
      for (int px = static_cast<int>(top.x); px < static_cast<int>(bottom.x); ++px)
        out.push_back(pixel(img, px, py));
    return out;
  };
  std::vector<Rgb> korean = band(400), other = band(0), boxes = band(-400);
  EXPECT_TRUE(std::any_of(korean.begin(), korean.end(), [](Rgb c) { return c.r > 128; }));
  EXPECT_NE(korean, boxes);
  EXPECT_NE(korean, other);
}

// A long caption in a small box is drawn inside it, shrunk and broken into lines, not in one
// long line or in lines running above and below it.
TEST_F(WindowTest, DrawsATextInsideItsBox) {
  ContentDir content;
  content.scene("words", R"({"objects": [
    {"name": "Canvas", "size": [1080, 1920], "image": {"color": [0, 0, 0]},
     "children": [
       {"name": "Caption", "position": [0, 0], "size": [300, 120],
        "text": {"text": "the dark gap behind the radiator, with a switch", "fontSize": 40,
                 "color": [1, 1, 1]}}]}]})");
  // At this size one canvas unit is one pixel, so the box is 300x120 pixels, too narrow for the
  // caption in one line of 40.
  auto host = open({1080, 1920}, &content);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("words"));
  frames(*host, 1);
  platform::ScreenImage img = host->capture();
  const Point topLeft = at(*host, -150, 60), bottomRight = at(*host, 150, -60);
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // White on black makes red a measure of brightness; below 64 a pixel is at most a faint edge
      // of a letter and is left out.
      if (pixel(img, x, y).r < 64) continue;
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      // One pixel of margin on each side allows for smoothed letter edges and the rounding of the
      // box.
      const bool in = fx >= topLeft.x - 1 && fx <= bottomRight.x + 1 && fy >= topLeft.y - 1 && fy <= bottomRight.y + 1;
      ++(in ? inside : outside);
    }
  // Without this, a caption that is not drawn at all would pass the check on the outside.
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
}

// 骨 is written differently in Japan, Taiwan and mainland China.
TEST_F(WindowTest, TheSystemLanguagePicksTheRegionalShapesOfAHanCharacter) {
  ContentDir content;
  content.scene("bone", R"({"objects": [
    {"name": "Canvas", "size": [1080, 1920], "image": {"color": [0, 0, 0]},
     "children": [{"name": "Bone", "size": [400, 400],
                   "text": {"text": "骨", "fontSize": 300, "color": [1, 1, 1]}}]}]})");
  // LANGUAGE can name further languages beside LANG, so it is unset for the whole test, and LANG
  // alone tells the rounds apart.
  frontend_test::ScopedEnv noFallbacks("LANGUAGE", nullptr);
  std::vector<std::vector<std::uint8_t>> drawn;
  for (const char* lang : {"ja_JP.UTF-8", "zh_TW.UTF-8", "zh_CN.UTF-8"}) {
    SCOPED_TRACE(lang);
    // Set before the host opens and declared ahead of it, so the host is gone before the old value
    // returns.
    frontend_test::ScopedEnv env("LANG", lang);
    auto host = open({540, 960}, &content);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->engine().loadScene("bone"));
    frames(*host, 1);
    drawn.push_back(host->capture().rgba);
  }
  // Each pair is compared, because two regions sharing one shape would still leave the third
  // different from both.
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[0], drawn[2]);
  EXPECT_NE(drawn[1], drawn[2]);
}

// ---- the game's own generated scenes

// Where the window shows the game select's room buttons and their cleared marks.
struct RoomButtonSpots {
  // Buttons and marks as objects, and a window point for each. Mark 3 is normally not drawn, so
  // its point is where it would appear.
  Obj button2, mark2, button3, mark3;
  Point onButton2, onMark2, onButton3, wouldBeMark3;
};

// The game from its start, with consent given and room 2 cleared on disk: the splash, then
// game select. The spots are computed from the layout of the frame last shown, with each
// point in a corner of its rectangle, clear of the centred labels.
class GameWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    settingsFile_ = data_.path() / "settings.txt";
    // Written before a window opens, so the host finds the consent and room 2's cleared flag as if
    // left by an earlier run.
    ASSERT_TRUE(engine::SettingsFile(settingsFile_)
                    .commit({{core::globalSaveKey(core::ConsentDoneFlag), 1},
                             {core::globalSaveKey(core::roomClearedFlag(2)), 1}}));
  }

  std::unique_ptr<DesktopHost> startAtGameSelect(Size size) {
    auto host = open(size);
    if (!host) return host;
    EXPECT_TRUE(host->engine().sceneExists("game"))
        << "the generated scenes are missing: build the generated-content target";
    EXPECT_TRUE(host->engine().loadScene("splash"));
    // The limit is two seconds past the splash's own time, so a late change still ends the loop
    // and is then reported as a wrong time, not as a missing scene.
    double took = framesUntil(*host, "game", screens::kSplashSeconds + 2);
    EXPECT_EQ(host->engine().activeScene(), "game") << "consent is stored: no consent screen";
    // A tenth of a second is six frames of leeway.
    EXPECT_NEAR(took, screens::kSplashSeconds, 0.1);
    frames(*host, 2);
    EXPECT_EQ(host->engine().fadeAlpha(), 0) << "the change from the splash does not fade";
    return host;
  }

  // Nothing, with the failure reported, when the frame does not draw what the spots need.
  static std::optional<RoomButtonSpots> spots(DesktopHost& host) {
    RoomButtonSpots s{Obj::find("Home/RoomButtons/Room02"),
                      Obj::find("Home/RoomButtons/Room02/Clear"),
                      Obj::find("Home/RoomButtons/Room03"),
                      Obj::find("Home/RoomButtons/Room03/Clear"),
                      {}, {}, {}, {}};
    const DrawList& list = host.shown();
    const DrawItem* b2 = drawnImage(list, s.button2);
    const DrawItem* m2 = drawnImage(list, s.mark2);
    const DrawItem* b3 = drawnImage(list, s.button3);
    EXPECT_TRUE(b2) << "room 2's button is drawn";
    EXPECT_TRUE(m2) << "room 2's cleared mark is drawn";
    EXPECT_TRUE(b3) << "room 3's button is drawn";
    EXPECT_FALSE(drawnImage(list, s.mark3)) << "room 3's mark is not: the room is not cleared";
    // The EXPECTs above report but do not stop, so this return keeps the null pointers from being
    // used below.
    if (!b2 || !m2 || !b3 || !s.mark3) return std::nullopt;
    // Room 3's mark where it would be drawn if it were shown: the same layout with it on.
    s.mark3.setActive(true);
    // The layout is worked out on the side from the engine's objects, with no frame run: the
    // game's clock stands still and host.shown() keeps the real frame.
    LayoutInput in{host.engine().roots(), host.engine().fadeAlpha(), {}};
    DrawList would = layout(host.engine(), in, list.view.windowWidth, list.view.windowHeight);
    // Switched off again straight away, before the checks that may return early; otherwise the
    // next frame would draw a mark for a room that is not cleared.
    s.mark3.setActive(false);
    const DrawItem* m3 = drawnImage(would, s.mark3);
    EXPECT_TRUE(m3) << "room 3's mark has a place";
    if (!m3) return std::nullopt;
    // The labels are centred: the upper left corner of each rectangle shows its own colour.
    s.onButton2 = within(b2->quad, 0.06f, 0.2f);
    s.onMark2 = within(m2->quad, 0.06f, 0.15f);
    s.onButton3 = within(b3->quad, 0.06f, 0.2f);
    s.wouldBeMark3 = within(m3->quad, 0.06f, 0.15f);
    return s;
  }

  frontend_test::TempDir data_;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

TEST_F(GameWindowTest, GameSelectDrawsTheStoredClearedMarkOnRoomTwoOnly) {
  for (Size size : kWindowSizes) {
    SCOPED_TRACE(named(size));
    auto host = startAtGameSelect(size);
    ASSERT_TRUE(host);
    // startAtGameSelect reports a wrong scene without stopping, so it is asserted here before the
    // buttons are looked up.
    ASSERT_EQ(host->engine().activeScene(), "game");
    std::optional<RoomButtonSpots> found = spots(*host);
    ASSERT_TRUE(found);
    // Within this loop the name hides the fixture's at(); the points it holds are already window
    // points.
    const RoomButtonSpots& at = *found;
    EXPECT_TRUE(at.mark2.activeInHierarchy());
    EXPECT_FALSE(at.mark3.activeInHierarchy());
    const Rgb button2 = imageColour(at.button2), button3 = imageColour(at.button3);
    const Rgb mark = imageColour(at.mark2);
    ASSERT_EQ(imageColour(at.mark3), mark) << "both marks look alike";
    // If the two colours were close, the pixel checks below could not tell a mark from the button
    // under it.
    ASSERT_FALSE(near(mark, button3, 30)) << "a mark stands out from its button";
    // The spots are where the layout says: room 3's mark would sit on its own button.
    EXPECT_TRUE(drawnImage(host->shown(), at.mark2)->quad.contains(at.onMark2));
    // As the missing mark's point lies on room 3's button, the button's colour is what the picture
    // must show there.
    EXPECT_TRUE(drawnImage(host->shown(), at.button3)->quad.contains(at.wouldBeMark3));

    platform::ScreenImage img = host->capture();
    ASSERT_EQ(img.width, size.w);
    ASSERT_EQ(img.height, size.h);
    EXPECT_TRUE(near(seen(img, at.onButton2), button2)) << seen(img, at.onButton2);
    EXPECT_TRUE(near(seen(img, at.onMark2), mark)) << seen(img, at.onMark2);
    EXPECT_TRUE(near(seen(img, at.onButton3), button3)) << seen(img, at.onButton3);
    EXPECT_TRUE(near(seen(img, at.wouldBeMark3), button3)) << seen(img, at.wouldBeMark3);

    // The capture as a PNG file and back.
    frontend_test::TempDir shots;
    const std::filesystem::path file = shots.path() / "game-select.png";
    {
      // The surface uses the capture's own pixels instead of copying them, so img has to live
      // longer than it does; the block ends the surface once the file is written.
      SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height,
                                                            32, img.width * 4,
                                                            SDL_PIXELFORMAT_RGBA32),
                         SDL_FreeSurface);
      ASSERT_TRUE(surface) << SDL_GetError();
      ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << IMG_GetError();
    }
    SurfacePtr loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << IMG_GetError();
    // The loader chooses the pixel format by the file, so the picture is brought to four bytes per
    // pixel before it is indexed that way.
    SurfacePtr read(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                    SDL_FreeSurface);
    ASSERT_TRUE(read) << SDL_GetError();
    ASSERT_EQ(read->w, img.width);
    ASSERT_EQ(read->h, img.height);
    const auto x = static_cast<int>(at.onMark2.x), y = static_cast<int>(at.onMark2.y);
    // Rows are stepped by the surface's pitch, which may be more than width times four.
    const auto* p = static_cast<const Uint8*>(read->pixels) + y * read->pitch + x * 4;
    // PNG loses nothing, so this comparison is exact, while the next one allows for the renderer's
    // rounding.
    EXPECT_EQ((Rgb{p[0], p[1], p[2]}), seen(img, at.onMark2));
    EXPECT_TRUE(near(Rgb{p[0], p[1], p[2]}, mark));
  }
}

TEST_F(GameWindowTest, ClickingRoomTwosButtonFadesToItsTitle) {
  for (Size size : kWindowSizes) {
    SCOPED_TRACE(named(size));
    auto host = startAtGameSelect(size);
    ASSERT_TRUE(host);
    ASSERT_EQ(host->engine().activeScene(), "game");
    const DrawItem* button = drawnImage(host->shown(), Obj::find("Home/RoomButtons/Room02"));
    ASSERT_TRUE(button);
    click(*host, within(button->quad, 0.5f, 0.5f));
    // The limit leaves a second beyond the fade, so a slow change fails on its time and a missing
    // one on the scene's name.
    double took = framesUntil(*host, "no02title", screens::kGameSelectFadeSeconds + 1);
    EXPECT_EQ(host->engine().activeScene(), "no02title");
    EXPECT_NEAR(took, screens::kGameSelectFadeSeconds, 0.1);
    EXPECT_TRUE(Obj::find("Title/NewGame").alive());
  }
}

TEST_F(GameWindowTest, LinkButtonsHandTheirAddressesToTheSystemBrowser) {
  auto host = startAtGameSelect({540, 960});
  ASSERT_TRUE(host);
  const engine::ConfigFile config = engine::ConfigFile::fromFolders(engine::defaultContentDirs());
  // The game picks the address by the device's language, so the expected one is picked the same
  // way and the test holds on machines in either language.
  const std::string privacy = config.text(host->device().language() == "Japanese"
                                              ? "privacyPolicyJapaneseUrl"
                                              : "privacyPolicyEnglishUrl");
  clickOn(*host, "Home/Privacy");
  frames(*host, 2);

  enterRoom(*host, "no02room1");
  clickOn(*host, "Windows/MenuButton");
  // A second for the menu to open; clickOn needs the next button drawn and uncovered.
  frames(*host, 60);
  clickOn(*host, "Windows/Menu/Hint");
  frames(*host, 60);
  clickOn(*host, "Windows/Hint/Forum");
  frames(*host, 2);

  ASSERT_TRUE(host->engine().loadScene("no02ending1"));
  frames(*host, 2);
  clickOn(*host, "Ending/Review");
  frames(*host, 2);

  // The addresses must come in the order of the clicks and once each, so a link opened twice fails
  // too.
  EXPECT_EQ(browser_, (std::vector<std::string>{privacy, config.text("hintForumUrl02"),
                                                config.text("storeReviewUrl")}));
  // An address that is empty on both sides would satisfy the comparison above.
  EXPECT_FALSE(privacy.empty());
}

// A sound's meaning in a strip over the picture for about a second, the latest replacing the
// one before; the strip needs no sound device (the offscreen driver gives none) and the
// game's capture leaves it out.
TEST_F(GameWindowTest, EachSoundShowsWhatItMeansForAboutASecond) {
  auto host = open({540, 960});
  ASSERT_TRUE(host);
  enterRoom(*host, "no12room1");
  auto captionShown = [&](const std::string& words) {
    return std::any_of(host->shown().items.begin(), host->shown().items.end(), [&](const DrawItem& d) {
      // A text item whose object id has no generation belongs to no scene object, which sets the
      // host's own strip apart from a label in the room with the same words.
      return d.kind == DrawItem::Kind::Text && !d.object.generation && d.text == words;
    });
  };
  // Closing the first-visit windows makes a sound as well; its caption has to run out before the
  // test looks for others.
  frames(*host, static_cast<int>(engine::CaptionStrip::kSeconds * 60));
  auto* moves = Obj::find("Controller").component("MovesNo12");
  ASSERT_NE(moves, nullptr);
  ASSERT_TRUE(host->engine().call(*moves, "STAGE002", {}));  // the safe's dials
  frames(*host, 2);
  clickOn(*host, "Rooms/PanelRooms/View2/No12box1Answer/Answer");  // all dials at 0: wrong
  frames(*host, 2);
  EXPECT_TRUE(captionShown("wrong"));
  clickOn(*host, "Rooms/PanelRooms/View2/No12box1Answer/Dial1");
  frames(*host, 2);
  EXPECT_TRUE(captionShown("dial turns"));
  EXPECT_FALSE(captionShown("wrong")) << "the latest replaces the one before";
  // No frame runs between the two captures, so the caption is what can differ between them.
  const platform::ScreenImage game = host->captureGame(), window = host->capture();
  EXPECT_NE(game.rgba, window.rgba) << "the game's own capture has no caption";
  // The caption's full time plus two frames, so the check does not fall on the very frame in which
  // it ends.
  frames(*host, static_cast<int>(engine::CaptionStrip::kSeconds * 60) + 2);
  EXPECT_FALSE(captionShown("dial turns")) << "gone after about a second";
}

// The hint's forum link through the desktop's opener, found on PATH: a player whose desktop
// cannot open it is given the address to type.
TEST_F(GameWindowTest, ALinkTheDesktopCannotOpenShowsItsAddress) {
  struct Case {
    const char* what;
    std::optional<int> opener;  // the opener's exit status; none: no opener on PATH
  };
  const Case cases[] = {{"no opener", std::nullopt}, {"an opener that fails", 1},
                        {"an opener that opens it", 0}};
  desktopOpener_ = true;
  const engine::ConfigFile config = engine::ConfigFile::fromFolders(engine::defaultContentDirs());
  const std::string forum = config.text("hintForumUrl02");
  ASSERT_FALSE(forum.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frontend_test::TempDir bin;
    const std::filesystem::path got = bin.path() / "got";
    if (c.opener) frontend_test::writeOpener(bin.path(), got, *c.opener);
    // PATH holds just the scratch folder, so the machine's own opener cannot be found and no real
    // browser starts. The script itself still runs, as it names /bin/sh by its full path.
    frontend_test::ScopedEnv path("PATH", bin.path().c_str());
    auto host = open({540, 960});
    ASSERT_TRUE(host);
    enterRoom(*host, "no02room1");
    openMenu(*host);
    clickOn(*host, "Windows/Menu/Hint");
    frames(*host, 60);
    // With no notice up before the click, one found afterwards must come from the link.
    EXPECT_EQ(host->engine().notice(), "");
    clickOn(*host, "Windows/Hint/Forum");
    // The opener runs on its own; the frames go on meanwhile.
    for (int i = 0; i < 2000 && (host->device().openedUrls().empty() || host->opener().running());
         ++i) {
      host->frame(kFrame);
      // The opener is a separate process and needs real time, not simulated time. At 5 ms a round,
      // 2000 rounds give it ten seconds before the loop gives up.
      SDL_Delay(5);
    }
    ASSERT_EQ(host->device().openedUrls(), std::vector<std::string>{forum});
    ASSERT_FALSE(host->opener().running());
    const std::string notice = host->engine().notice();
    // An empty optional does not equal 0, so the case without an opener goes to the else branch
    // together with the failing one.
    if (c.opener == 0) {
      EXPECT_EQ(notice, "");
      EXPECT_EQ(frontend_test::openerRecord(got), std::make_pair(std::string("1"), forum))
          << "the address is the opener's one argument";
    } else {
      EXPECT_NE(notice.find(forum), std::string::npos) << notice;
      EXPECT_NE(notice.find("could not be opened"), std::string::npos) << notice;
    }
  }
}

TEST_F(GameWindowTest, ShareSavesTheRoomWithoutTheMenuAndOpensIt) {
  // The cache folder lies inside this home, which is what lets the notice write its path with a
  // tilde.
  frontend_test::ScopedEnv home("HOME", cache_.path().c_str());
  auto host = open({540, 960});
  ASSERT_TRUE(host);
  enterRoom(*host, "no02room1");
  frames(*host, static_cast<int>(engine::CaptionStrip::kSeconds * 60));  // the close's "click" has gone
  // The picture to compare with, taken before the menu opens and after the caption has gone,
  // because host->capture() includes what the host draws over the game.
  const platform::ScreenImage room = host->capture();
  openMenu(*host);
  // Twice within the second: two captures, the second replacing the first while the first
  // one's notice is up.
  clickOn(*host, "Windows/Menu/Share");
  frames(*host, 3);
  clickOn(*host, "Windows/Menu/Share");
  frames(*host, 30);
  // 33 frames after the first click and 30 after the second, a little over half a second, neither
  // share has reached the viewer.
  EXPECT_TRUE(viewer_.empty()) << "nothing is captured before the second is up";
  // Brings the second request to 80 frames, about 1.3 seconds, by which time both pictures are
  // due.
  frames(*host, 50);

  const std::filesystem::path folder = cache_.path() / "escape-pack";
  const std::filesystem::path file = folder / "shared img.png";
  ASSERT_EQ(host->share().requests().size(), 2u);
  for (const platform::ShareRequest& r : host->share().requests()) {
    EXPECT_EQ(r.file, file.string());
    EXPECT_EQ(r.subject, "Share");
  }
  // Both shares use the same file, so the viewer gets the same address twice, with the blank in
  // the name written as %20.
  EXPECT_EQ(viewer_, (std::vector<std::string>(2, "file://" + folder.string() + "/shared%20img.png")));
  const engine::ConfigFile config = engine::ConfigFile::fromFolders(engine::defaultContentDirs());
  EXPECT_EQ(clipboard_, config.text("storeReviewUrl"));
  const std::string notice = host->engine().notice();
  EXPECT_NE(notice.find("~/escape-pack/shared img.png"), std::string::npos) << notice;
  EXPECT_EQ(notice.find(cache_.path().string()), std::string::npos) << "the home folder is not shown";
  // The mask keeps just the permission bits; owner_all is 0700, so group and others have no
  // access.
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all)
      << "a folder only this user can enter";

  SurfacePtr loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
  ASSERT_TRUE(loaded) << IMG_GetError();
  SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->w, room.width);
  ASSERT_EQ(shot->h, room.height);
  // The room as it was before the menu opened, with no notice over any of it.
  int same = 0, all = 0;
  // Every seventh pixel each way: 78 by 138 points at 540x960, or 10764. More than 10656 of them
  // must match, so up to 107 may differ, far fewer than an open menu would change.
  for (int y = 0; y < room.height; y += 7)
    for (int x = 0; x < room.width; x += 7) {
      const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
      same += near(Rgb{p[0], p[1], p[2]}, pixel(room, x, y), 2) ? 1 : 0;
      ++all;
    }
  EXPECT_GT(same, all * 99 / 100) << "the picture shows the room, not the menu or a notice";
}

// A cache folder the game may not use: nothing is shared, and the player is told why.
TEST_F(GameWindowTest, ARefusedShareTellsThePlayer) {
  // make() prepares the obstacle under a fresh folder and returns the path to use as cache folder;
  // why is a piece of text the player's notice must contain.
  struct Case {
    const char* what;
    std::function<std::filesystem::path(const std::filesystem::path&)> make;  // the cache folder
    const char* why;
  };
  const Case cases[] = {
      {"a link to a folder",
       [](const std::filesystem::path& base) {
         // The link leads to a real folder of the same user, so it is being a link that gets it
         // refused.
         std::filesystem::create_directory(base / "real");
         std::filesystem::create_directory_symlink(base / "real", base / "escape-pack");
         return base / "escape-pack";
       },
       "is not a folder"},
      {"another user's folder",
       [](const std::filesystem::path& base) {
         // Anyone but root finds one in the root folder; root makes one.
         if (::getuid() != 0) return std::filesystem::path("/");
         std::filesystem::create_directory(base / "escape-pack");
         // Giving a folder away needs root, which is why other users take the root folder instead,
         // one they do not own.
         EXPECT_EQ(::chown((base / "escape-pack").c_str(), 65534, 65534), 0);
         return base / "escape-pack";
       },
       "belongs to another user"},
      {"a folder at the picture's name",
       [](const std::filesystem::path& base) {
         // The cache folder itself is in order here; the picture cannot be written because a
         // folder already has its name.
         std::filesystem::create_directories(base / "escape-pack" / "shared img.png");
         return base / "escape-pack";
       },
       "shared img.png"},
  };
  frontend_test::ScopedEnv home("HOME", cache_.path().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frontend_test::TempDir base;
    // open() copies cacheDir_ into the options, so it must be set before the window opens.
    cacheDir_ = c.make(base.path());
    auto host = open({540, 960});
    ASSERT_TRUE(host);
    enterRoom(*host, "no02room1");
    openMenu(*host);
    clickOn(*host, "Windows/Menu/Share");
    // As long as a share takes to finish in the test above, so an empty list means refused, not
    // merely pending.
    frames(*host, 80);
    EXPECT_TRUE(host->share().requests().empty());
    EXPECT_TRUE(viewer_.empty());
    const std::string notice = host->engine().notice();
    EXPECT_NE(notice.find("could not be saved"), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.why), std::string::npos) << notice;
  }
}

constexpr const char* kProbeScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "InputProbe"}]},
  {"name": "Canvas", "size": [1080, 1920], "image": {}}]})";

TEST_F(WindowTest, EscapeIsTheBackKeyForOneFrame) {
  ContentDir content;
  content.scene("probe", kProbeScene);
  auto host = open({540, 960}, &content);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->engine().loadScene("probe"));
  frames(*host, 1);
  InputProbe& probe = *probeAt("Probe");
  // Drops the frame that ran before the keys, leaving exactly the four frames counted below.
  probe.backByFrame.clear();
  key(SDLK_a);
  key(SDLK_ESCAPE, /*repeat=*/true);  // held from before: not a new press
  frames(*host, 1);
  // No key-up follows, so the frames after the next one show that the back key falls by itself
  // instead of waiting for a release.
  key(SDLK_ESCAPE);
  frames(*host, 3);
  // The first false is the frame with the letter and the repeated Escape, the true is the real
  // press, and the last two are the frames after it.
  EXPECT_EQ(probe.backByFrame, (std::vector<bool>{false, true, false, false}));
}

TEST_F(WindowTest, HidingTheWindowPausesTheGameUntilItComesBack) {
  // Uint32 holds both kinds of number in the table: the window event codes of the first two rows
  // and the application event types of the last.
  const std::pair<Uint32, Uint32> ways[] = {
      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
      {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
      {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
  };
  ContentDir content;
  content.scene("probe", kProbeScene);
  for (auto [away, back] : ways) {
    auto send = [](DesktopHost& host, Uint32 what) {
      // Window event codes are small numbers below the range of SDL's application events, so the
      // value alone tells which kind of event to build.
      if (what >= SDL_APP_TERMINATING && what <= SDL_APP_DIDENTERFOREGROUND) {
        SDL_Event e{};
        e.type = what;
        SDL_PushEvent(&e);
      } else {
        windowEvent(host, static_cast<Uint8>(what));
      }
    };
    auto host = open({540, 960}, &content);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->engine().loadScene("probe"));
    frames(*host, 1);
    InputProbe& probe = *probeAt("Probe");
    send(*host, away);
    send(*host, away);  // told twice, paused once
    frames(*host, 3);
    EXPECT_TRUE(host->paused()) << away;
    // Counted while the game is already paused; the three host frames that follow must not add to
    // it.
    auto steps = host->engine().frameCount();
    frames(*host, 3);
    EXPECT_EQ(host->engine().frameCount(), steps) << "no frames run while away";
    send(*host, back);
    frames(*host, 2);
    EXPECT_FALSE(host->paused()) << back;
    // Both frames after the return count, so the event is handled before the engine's step in the
    // same frame.
    EXPECT_EQ(host->engine().frameCount(), steps + 2);
    // One pause and one resume, although the way out was announced twice.
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false})) << away;
  }
}

TEST_F(WindowTest, ClosingTheWindowQuitsWithTheSettingsOnDisk) {
  frontend_test::TempDir data;
  settingsFile_ = data.path() / "settings.txt";
  ContentDir content;
  content.scene("probe", kProbeScene);
  const std::pair<const char*, std::function<void(DesktopHost&)>> ways[] = {
      {"window closed", [](DesktopHost& h) { windowEvent(h, SDL_WINDOWEVENT_CLOSE); }},
      {"quit event",
       [](DesktopHost&) {
         SDL_Event e{};
         e.type = SDL_QUIT;
         SDL_PushEvent(&e);
       }},
      {"the game quits", [](DesktopHost& h) { h.device().quit(); }},
  };
  int round = 0;
  for (const auto& [what, close] : ways) {
    auto host = open({540, 960}, &content);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->engine().loadScene("probe"));
    // Each round stores a new number, 1, 2 and 3, so a value left in the file by the round before
    // cannot pass for this one.
    host->settings().set("rounds", ++round);
    close(*host);
    // The reason to close is already waiting when run() starts; without it the loop would have
    // nothing to end it.
    EXPECT_EQ(host->run(), 0) << what;
    EXPECT_TRUE(host->closing()) << what;
    // On disk before the host is gone.
    auto loaded = engine::SettingsFile(settingsFile_).load();
    EXPECT_EQ(loaded.values["rounds"], round) << what;
  }
}

TEST_F(WindowTest, OpensTheInvisibleDriversOnlyWhenAskedFor) {
  // Each row is the driver in use, the driver asked for and whether it counts as an invisible one
  // nobody wanted. "DUMMY" matches "dummy", so letter case does not matter.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"offscreen", "", true},          {"dummy", "", true},
      {"offscreen", "offscreen", false}, {"dummy", "DUMMY", false},
      {"x11", "", false},               {"wayland", "", false},
  };
  for (auto [driver, asked, invisible] : cases)
    EXPECT_EQ(invisibleVideoDriver(driver, asked), invisible) << driver << " / " << asked;

  // The rest needs a machine without a display, since with one the window would simply open. The
  // table above has been checked by then either way.
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "this machine has a display";
  // The test support sets this variable for the whole program; left in place, it would count as
  // asking for the offscreen driver and the window would open.
  frontend_test::ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
  std::string why;
  EXPECT_FALSE(DesktopHost::open({}, &why));
  EXPECT_NE(why.find("no display"), std::string::npos) << why;
}


// The window on the desktop's ad service, on a network that is there.
class AdWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // The host sees one made-up interface, so ads load in the tests whether or not the machine has
    // a network.
    interfaces_ = [] { return std::vector<NetworkInterface>{{true, false, true}}; };
  }
  // Frames in real time until the condition holds, at most two seconds.
  template <class Fn>
  static bool framesUntilTrue(DesktopHost& host, Fn fn) {
    for (int i = 0; i < 400 && !fn(); ++i) {
      host.frame(kFrame);
      SDL_Delay(5);
    }
    // Asks once more, so a condition that came true in the last round still counts.
    return fn();
  }
  // Leaves the alpha out, so it fits colours that are drawn opaque.
  static Rgb colourOf(const platform::Color& c) { return rgb(c.r, c.g, c.b); }
  const HouseAds house_ = readHouseAds(engine::defaultContentDirs(), "English");
};

TEST_F(AdWindowTest, TheBottomBannerPlaceholderIsDrawnAtTheBottomEdgeOfTheCanvas) {
  for (Size size : kWindowSizes) {
    SCOPED_TRACE(named(size));
    auto host = startAtGameSelect(size);
    ASSERT_TRUE(host);
    ASSERT_TRUE(framesUntilTrue(*host, [&] { return !host->ads().strips().empty(); }));
    // The ad service may have its strip before a frame has drawn it, so one more frame runs before
    // the capture.
    frames(*host, 1);
    const platform::ScreenImage img = host->capture();
    const Viewport& v = host->shown().view;
    // 411 units wide at the phone density a canvas unit stands for: 61 high, 160 canvas units.
    const float height = 61 * 2.625f;
    const Rgb strip = colourOf(house_.banner.color);
    // The canvas ends at y -960 and the strip is about 160 high, so its top is near -800: the
    // points at -955 and about -805 are inside it, the one at about -792 is above.
    for (float x : {-530.0f, -400.0f, 400.0f, 530.0f}) {
      EXPECT_TRUE(near(seen(img, at(*host, x, -955)), strip)) << x;
      EXPECT_TRUE(near(seen(img, at(*host, x, -960 + height - 5)), strip)) << x;
      EXPECT_FALSE(near(seen(img, at(*host, x, -960 + height + 8)), strip, 10))
          << x << ": above it";
    }
    if (v.top >= 4) {
      EXPECT_EQ(pixel(img, size.w / 2, size.h - 2), (Rgb{0, 0, 0})) << "the bar below stays black";
    }
    EXPECT_FALSE(near(seen(img, at(*host, -400, 955)), strip, 10)) << "nothing at the top edge";
  }
}

// What the game captures (for sharing) is the game alone: the host's banner and notice are
// drawn over the window, not into the picture.
TEST_F(AdWindowTest, TheGamesCaptureHoldsNoBannerAndNoNotice) {
  auto host = startAtGameSelect({540, 960});
  ASSERT_TRUE(host);
  ASSERT_TRUE(framesUntilTrue(*host, [&] { return !host->ads().strips().empty(); }));
  host->engine().notify("A notice");
  frames(*host, 1);
  const platform::ScreenImage window = host->capture();
  // No frame runs between the two captures, so both show the same moment and differ just in what
  // the host draws on top.
  const platform::ScreenImage game = platform::device().captureScreen();
  ASSERT_EQ(game.rgba.size(), window.rgba.size());
  // The banner's point is 5 units above the canvas's lower edge. Under the notice at most 8% of
  // 255, about 20.4, can shine through, hence the tolerance of 21 below.
  const Point banner = at(*host, -530, -955), notice = at(*host, -470, -560);
  EXPECT_TRUE(near(seen(window, banner), colourOf(house_.banner.color)));
  EXPECT_FALSE(near(seen(game, banner), colourOf(house_.banner.color), 10)) << "no banner";
  // The notice's strip lets 8% of what is under it through.
  EXPECT_TRUE(near(seen(window, notice), rgb(0.05f, 0.05f, 0.08f), 21)) << seen(window, notice);
  EXPECT_FALSE(near(seen(game, notice), seen(window, notice), 10)) << "no notice";
}

TEST_F(AdWindowTest, AnInterstitialCardTakesThePointerWhileTheGameWaitsUnderIt) {
  auto host = startAtGameSelect({540, 960});
  ASSERT_TRUE(host);
  auto* resume = Obj::find("Ads").get<screens::ResumeInterstitial>();
  ASSERT_TRUE(resume);
  // The ad has to be loaded before the window goes away, or there would be no card to show on its
  // return.
  ASSERT_TRUE(framesUntilTrue(*host, [&] { return resume->loaded(); }));
  windowEvent(*host, SDL_WINDOWEVENT_MINIMIZED);
  // A frame between the two events lets the game go into the background before it is brought back.
  frames(*host, 1);
  windowEvent(*host, SDL_WINDOWEVENT_RESTORED);
  ASSERT_TRUE(framesUntilTrue(*host, [&] { return host->ads().card() != DesktopAds::Card::None; }));
  frames(*host, 1);
  EXPECT_TRUE(host->paused()) << "in the background under the card";
  const auto steps = host->engine().frameCount();
  const Rgb card = colourOf(house_.interstitial.color);
  // The point is in a far corner of the canvas, so finding the card's colour there shows that the
  // card covers the game, not just the middle.
  EXPECT_TRUE(near(seen(host->capture(), at(*host, -500, 900)), card));

  click(*host, at(*host, 0, 200));  // on the card, off its close button
  frames(*host, 3);
  EXPECT_EQ(host->ads().card(), DesktopAds::Card::Interstitial);
  // The click reached neither the card's button nor the game: the card is still up and the engine
  // has not stepped.
  EXPECT_EQ(host->engine().frameCount(), steps);
  click(*host, at(*host, 0, -620));  // its close button
  frames(*host, 1);
  EXPECT_EQ(host->ads().card(), DesktopAds::Card::None);
  EXPECT_FALSE(host->paused());
  EXPECT_TRUE(framesUntilTrue(*host, [] { return !Obj::find("Ads/Load1").activeSelf(); }))
      << "the closed event lifts the cover";
  // With the cover lifted, the same corner must show the game again.
  EXPECT_FALSE(near(seen(host->capture(), at(*host, -500, 900)), card, 10));
}

// Plays a replay script's taps and waits through the window: each tap is a mouse click on
// the centre of what the frame drew for that button, as a player's would be.
class RoomByClicks : public GameWindowTest {
 protected:
  // Returns the buttons that were not drawn when their turn came. Lines with other commands, such
  // as the "expect" ones of a replay, are passed over, so checking the outcome is up to the
  // caller.
  std::vector<std::string> clickThrough(DesktopHost& host, const std::string& script) {
    std::istringstream lines(script);
    std::vector<std::string> missed;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string command, arg;
      words >> command >> arg;
      if (command == "wait") {
        // Waits are rounded up to whole frames, 0.51 seconds becoming 31, so the room never gets
        // less time than the script asks for.
        frames(host, static_cast<int>(std::ceil(std::stod(arg) * 60)));
      } else if (command == "tap") {
        const DrawItem* drawn = drawnImage(host.shown(), Obj::find(arg));
        if (!drawn) {
          // A miss is noted and the script goes on, so one failure message lists them all instead
          // of just the first.
          missed.push_back(arg);
          continue;
        }
        // There is no check for something lying on top: a covered button counts as drawn, and
        // whatever covers it gets the click.
        click(host, within(drawn->quad, 0.5f, 0.5f));
        // The first frame handles the click and the second shows its effect, because the next tap
        // is looked up in the layout last shown.
        frames(host, 2);
      }
    }
    return missed;
  }

  void escapeRoomTwo(const std::string& script) {
    auto host = open(Size{540, 960});
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->engine().loadScene("no02room1"));
    frames(*host, 2);
    EXPECT_EQ(clickThrough(*host, script), std::vector<std::string>{}) << "buttons the frame did not draw";
    // The flag is checked before the four seconds below: the room counts as cleared at the end of
    // the script, ahead of the ending scene.
    EXPECT_TRUE(core::globalFlag(core::roomClearedFlag(2)));
    frames(*host, 4 * 60);
    EXPECT_EQ(host->engine().activeScene(), "no02ending1");
  }
};

TEST_F(RoomByClicks, TheHandWrittenPlayThroughEscapesRoomTwo) {
  std::ifstream in(std::string(ESCAPE_REPLAYS_DIR) + "/room02.replay");
  std::ostringstream all;
  // A file that cannot be opened leaves the text empty, and the ASSERT on the marker below then
  // fails.
  all << in.rdbuf();
  const std::string script = all.str();
  const std::size_t inRoom = script.find("expect scene no02room1");
  ASSERT_NE(inRoom, std::string::npos);
  // Takes the part from entering the room up to the ending. The "expect" line it starts with is
  // passed over by clickThrough.
  escapeRoomTwo(script.substr(inRoom, script.find("expect scene no02ending1") - inRoom));
}

TEST_F(RoomByClicks, TheSolversShortestEscapeEscapesRoomTwo) {
  std::string script;
  {
    solver::Solver s(2);  // headless: gone before the window opens
    // The result is empty when the solver finds no way out, so it is asserted before it is turned
    // into a script.
    std::optional<solver::Path> path = s.shortestEscape();
    ASSERT_TRUE(path);
    script = s.asReplay(*path);
  }
  // The script has the same form as the hand-written one, so both go through the same clicks and
  // the same checks.
  escapeRoomTwo(script);
}

}  // namespace
}  // namespace frontend
