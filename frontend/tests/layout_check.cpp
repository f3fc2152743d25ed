/*
 * Checks laid-out screens for texts that do not fit or break badly and for pressables that are
 * small, overlapping, misplaced or covered, adding a Refusal to the caller's list for each breach.
 * checkSceneTexts walks the engine's objects and gives their texts to checkText, while the
 * pressable and caption checks work from the engine's layout lists. visitScreens supplies the
 * states to judge, replaying presses in fresh headless hosts and handing each host to a callback.
 * Geometry is in window pixels and is divided by the view's scale where a limit is in canvas
 * units.
 */
#include "frontend/tests/layout_check.h"

#include <SDL_ttf.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/flag_store.h"
#include "engine/sound_captions.h"
#include "core/names.h"
#include "platform/world.h"
#include "screens/common.h"
#include "screens/widgets.h"

namespace layout_check {

using engine::DrawList;
using engine::HitArea;
using engine::Point;
using engine::Quad;
using frontend::FittedText;
using frontend::TextFitter;

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// rule added without words. The "?" is reached only by a value that no case names.
const char* describe(Rule rule) {
  switch (rule) {
    case Rule::TextLeavesBox: return "text leaves its box";
    case Rule::TextCut: return "text cut short: it does not fit its box even at its floor";
    case Rule::WordSplit: return "a word or a code is split across lines";
    case Rule::ClosingPunctuationStartsLine: return "a line starts with closing punctuation";
    case Rule::OpeningPunctuationEndsLine: return "a line ends with opening punctuation";
    case Rule::PressableTooSmall: return "pressable smaller than a fingertip";
    case Rule::PressablesOverlap: return "pressables overlap";
    case Rule::PressableOffItsPicture: return "a pressable stands outside the picture it belongs to";
    case Rule::CaptionCoversPressable: return "the sounds' caption strip covers a pressable";
  }
  return "?";
}

std::string describe(const Refusal& r) {
  return "scene " + r.scene + ", object " + r.object + ", \"" + r.text + "\": " + describe(r.rule) +
         (r.detail.empty() ? "" : " (" + r.detail + ")");
}

// The heading gives the full count even when the list is shortened. With 12 refusals and a limit
// of 10 it says 12, lists ten and ends with dots.
std::string describe(const std::vector<Refusal>& refusals, std::size_t most) {
  std::string out = std::to_string(refusals.size()) + " refused:";
  for (std::size_t i = 0; i < refusals.size() && i < most; ++i) out += "\n  " + describe(refusals[i]);
  if (refusals.size() > most) out += "\n  ...";
  return out;
}

// The returned function keeps a reference to the fitter, so the fitter must outlive it. The
// smallest size allowed follows from both the wanted size and the scale.
Fitting painterFitting(TextFitter& fitter) {
  return [&fitter](std::string_view text, float w, float h, float px, float scale) {
    return fitter.fit(text, w, h, px, frontend::floorPixels(px, scale));
  };
}

namespace {

UChar32 at(std::string_view s, std::size_t i) { return frontend::codePointAt(s, i); }
UChar32 before(std::string_view s, std::size_t i) { return frontend::codePointBefore(s, i); }

// A letter or digit of a script that puts blanks between its words; Japanese, Chinese and
// Korean break between characters.
bool wordCharacter(UChar32 c) {
  // Apostrophes are not alphanumeric, so they have to be accepted before the test below would turn
  // them away.
  if (c == '\'' || c == 0x2019) return true;  // inside "pump's"
  // A negative value is no character at all, such as at the end of a text, and is turned away
  // before ICU sees it.
  if (c < 0 || !u_isalnum(c)) return false;
  UErrorCode e = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(c, &e);
  return s != USCRIPT_HAN && s != USCRIPT_HIRAGANA && s != USCRIPT_KATAKANA && s != USCRIPT_HANGUL;
}

// These classes go by Unicode's line-breaking data. They take in closing brackets, the ideographic
// comma and full stop, exclamation and question marks and, as infix numeric, the ordinary comma
// and full stop.
bool closing(UChar32 c) {
  if (c < 0) return false;
  const auto lb = static_cast<ULineBreak>(u_getIntPropertyValue(c, UCHAR_LINE_BREAK));
  return lb == U_LB_CLOSE_PUNCTUATION || lb == U_LB_CLOSE_PARENTHESIS || lb == U_LB_EXCLAMATION ||
         lb == U_LB_INFIX_NUMERIC;
}

bool opening(UChar32 c) {
  return c >= 0 && u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_OPEN_PUNCTUATION;
}

// Rounds to a whole number for messages only. The comparisons use the unrounded value, so a
// refusal may print a size that looks equal to its limit.
std::string px(float v) {
  std::ostringstream s;
  s << std::lround(v);
  return s.str();
}

// An object's own text comes before its children's, and the search goes down one child completely
// before the next, so a button is named by the first label found under it.
std::string firstText(platform::IWorld& world, platform::ObjectId id) {
  const platform::ObjectRecord* r = world.object(id);
  if (!r) return "";
  if (r->text && !r->text->text.empty()) return r->text->text;
  // The list is copied, so the loop does not depend on the record staying in place during the
  // recursive calls.
  const std::vector<platform::ObjectId> children = r->children;
  for (platform::ObjectId c : children)
    if (std::string t = firstText(world, c); !t.empty()) return t;
  return "";
}

// Climbs from the object to its root and puts each parent's name in front, giving for example
// "Windows/Story/Close". An id with no record gives an empty path.
std::string pathOf(platform::IWorld& world, platform::ObjectId id) {
  std::string path;
  for (const platform::ObjectRecord* r = world.object(id); r; r = world.object(r->parent))
    path = path.empty() ? r->name : r->name + "/" + path;
  return path;
}

// A room's strips: its views, and its close-up pages. One child of each is shown at a time,
// moved under the canvas centre.
constexpr const char* kStrips[] = {"Rooms/PanelRooms", "Items/PanelItems"};

// How deep two rectangles overlap along the axis that separates them best; 0 or less apart.
float overlapDepth(const Quad& a, const Quad& b) {
  // Two rectangles are apart if some direction along one of their sides separates them. Opposite
  // sides are parallel, so the first two edges of each are enough, which makes four directions in
  // all and also covers turned rectangles.
  const std::vector<Point> ca = a.corners(), cb = b.corners();
  float depth = INFINITY;
  for (const std::vector<Point>* c : {&ca, &cb})
    for (int i = 0; i < 2; ++i) {
      const Point p0 = (*c)[static_cast<std::size_t>(i)], p1 = (*c)[static_cast<std::size_t>(i + 1)];
      float ax = p1.x - p0.x, ay = p1.y - p0.y;
      const float len = std::hypot(ax, ay);
      // A side without length means a rectangle without area, which overlaps nothing; going on
      // would divide by zero.
      if (len <= 0) return 0;
      ax /= len;
      ay /= len;
      // Projects the corners onto the direction and gives the stretch they cover there.
      auto span = [&](const std::vector<Point>& pts) {
        float lo = INFINITY, hi = -INFINITY;
        for (const Point& p : pts) {
          const float d = p.x * ax + p.y * ay;
          lo = std::min(lo, d);
          hi = std::max(hi, d);
        }
        return std::pair{lo, hi};
      };
      auto [alo, ahi] = span(ca);
      auto [blo, bhi] = span(cb);
      // Stretches 0 to 10 and 7 to 20 share 3, while 0 to 10 and 12 to 20 give -2, a gap. The
      // smallest value over the directions is kept, so a single gap is enough to report the two as
      // apart.
      depth = std::min(depth, std::min(ahi, bhi) - std::max(alo, blo));
    }
  return depth;
}

}  // namespace

// The box and the font size are already in window pixels. The lines come from the fitting but are
// measured with the fitter, so both must mean the same fonts by the same font number.
void checkText(TextFitter& fitter, const Fitting& fitting, std::string_view text, float boxWidth,
               float boxHeight, float fontPixels, float canvasScale, const Place& place,
               std::vector<Refusal>& out) {
  if (text.empty()) return;
  auto refuse = [&](Rule rule, const std::string& detail) {
    out.push_back({rule, place.scene, place.object, std::string(text),
                   detail + (place.where.empty() ? "" : "; " + place.where)});
  };
  // With less than a pixel either way there is nothing to fit into, so this is reported alone and
  // the line checks are skipped.
  if (boxWidth < 1 || boxHeight < 1) {
    refuse(Rule::TextLeavesBox, "it has no box: " + px(boxWidth) + " x " + px(boxHeight) + " px");
    return;
  }
  const FittedText f = fitting(text, boxWidth, boxHeight, fontPixels, canvasScale);
  if (f.cut) refuse(Rule::TextCut, "at " + std::to_string(f.pixels) + " px in " + px(boxWidth) + " x " + px(boxHeight));
  int widest = 0;
  for (const std::string& line : f.lines) widest = std::max(widest, fitter.measure(f.font, f.pixels, line));
  const auto n = static_cast<int>(f.lines.size());
  TTF_Font* font = fitter.font(f.font, f.pixels);
  // The last line needs only the font's height, not a full line skip: three lines with a skip of
  // 30 and a height of 28 take 88 pixels. Without a font the height counts as 0 and only the width
  // is judged.
  const int blockHeight = n > 0 && font ? (n - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font) : 0;
  if (widest > static_cast<int>(std::floor(boxWidth)) || blockHeight > static_cast<int>(std::floor(boxHeight)))
    refuse(Rule::TextLeavesBox, std::to_string(n) + " lines of " + std::to_string(widest) + " x " +
                                    std::to_string(blockHeight) + " px at " + std::to_string(f.pixels) +
                                    " px in a box of " + px(boxWidth) + " x " + px(boxHeight));

  // Where each line after the first begins in the text.
  std::size_t cursor = 0;
  // Each line is looked up in the text from the end of the line before, so a repeated word is
  // matched to its own place and not to an earlier one.
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    std::string_view line = f.lines[i];
    // The ellipsis of a shortened line is not part of the text, and the search would fail with it
    // still attached.
    if (line.ends_with(frontend::kEllipsis)) line.remove_suffix(frontend::kEllipsis.size());
    const std::size_t start = line.empty() ? std::string_view::npos : text.find(line, cursor);
    // A line that is empty or not found word for word cannot be placed, so it is passed over and
    // the search position stays where it was.
    if (start == std::string_view::npos) continue;
    cursor = start + line.size();
    if (i == 0) continue;
    const std::string& previous = f.lines[i - 1];
    const std::string between = "\"" + previous + "\" / \"" + std::string(line) + "\"";
    // Both are read from the text and not from the lines, so a blank dropped at the break is still
    // seen. A break after a blank therefore does not count as a split word.
    const UChar32 last = before(text, start), first = at(text, start);
    // Digits with a single blank between them are treated as one code: "12 34" broken at the blank
    // is refused. The check on start makes sure that a character stands before the blank.
    if (last == ' ' && start >= 2 && u_isdigit(before(text, start - 1)) && u_isdigit(first))
      refuse(Rule::WordSplit, between);
    else if (wordCharacter(last) && wordCharacter(first))
      refuse(Rule::WordSplit, between);
    if (closing(first)) refuse(Rule::ClosingPunctuationStartsLine, between);
    // This looks at the end of the previous line itself, since in the text a dropped blank may
    // stand between the bracket and the break.
    if (opening(before(previous, previous.size()))) refuse(Rule::OpeningPunctuationEndsLine, between);
  }
}

void checkSceneTexts(engine::Engine& engine, TextFitter& fitter, const Fitting& fitting, int windowWidth,
                     int windowHeight, const std::string& scene, const std::string& where,
                     std::vector<Refusal>& out) {
  const engine::Viewport view = engine::Viewport::fit(windowWidth, windowHeight);
  // Used as a stack. Nothing below asks whether an object is shown, so the texts of hidden objects
  // are judged too.
  std::vector<platform::ObjectId> open = engine.roots();
  while (!open.empty()) {
    const platform::ObjectId id = open.back();
    open.pop_back();
    const platform::ObjectRecord* r = engine.object(id);
    if (!r) continue;
    // Children are pushed in reverse so that the first is taken next, which keeps the refusals in
    // the order of the tree below each root.
    open.insert(open.end(), r->children.rbegin(), r->children.rend());
    if (!r->text || r->text->text.empty()) continue;
    const std::string text = r->text->text;
    // Font and box are scaled alike: size 40 at a scale of 0.5 is fitted as 20 pixels.
    const float fontPixels = static_cast<float>(r->text->fontSize) * view.scale;
    checkText(fitter, fitting, text, r->size.x * view.scale, r->size.y * view.scale, fontPixels, view.scale,
              {scene, pathOf(engine, id), where}, out);
  }
}

void checkPressables(engine::Engine& engine, int windowWidth, int windowHeight, const std::string& scene,
                     const std::string& where, std::vector<Refusal>& out) {
  // On the screen: on the canvas, and at its centre under nothing but other pressables (one
  // covering another is an overlap; a window's panel over it hides it). Drawn in full: the
  // pictures the pressables stand on count too.
  const DrawList list = engine::layout(engine, {engine.roots(), 0, {}}, windowWidth, windowHeight);
  const float scale = list.view.scale;
  // Goes through the hit areas from the last to the first. Reaching the pressable itself means it
  // is in view, an area whose target has generation 0 hides it, and another pressable is passed
  // over so that the overlap check can report the pair.
  auto uncovered = [&](const HitArea& h) {
    for (auto it = list.hits.rbegin(); it != list.hits.rend(); ++it) {
      if (!it->quad.contains(h.targetQuad.centre)) continue;
      if (it->target == h.target) return true;
      if (it->target.generation == 0) return false;
    }
    return false;
  };
  std::vector<const HitArea*> shown;
  for (const HitArea& h : list.hits) {
    if (h.target.generation == 0 || !list.view.showsWindowPoint(h.targetQuad.centre)) continue;
    if (!uncovered(h)) continue;
    // One object may have several hit areas, and only its first is kept, so it is not reported as
    // overlapping itself. The pointers stay valid because the list is constant and lives to the
    // end of the function.
    if (std::none_of(shown.begin(), shown.end(), [&](const HitArea* o) { return o->target == h.target; }))
      shown.push_back(&h);
  }
  auto units = [&](float v) { return px(v / scale); };
  // A view of the strip or a close-up page: the picture its buttons stand on.
  auto pictureOf = [&](platform::ObjectId id) -> const Quad* {
    for (const engine::DrawItem& d : list.items)
      if (d.kind == engine::DrawItem::Kind::Image && d.object == id) return &d.quad;
    return nullptr;
  };
  for (const HitArea* h : shown) {
    // Climbs from the pressable until it meets a direct child of a strip, which is the view or
    // page it stands on. Pressables outside the strips run up to the root and are not judged here.
    for (platform::ObjectId id = h->target; const platform::ObjectRecord* r = engine.object(id); id = r->parent) {
      if (std::find(std::begin(kStrips), std::end(kStrips), pathOf(engine, r->parent)) == std::end(kStrips)) continue;
      // A page without a picture of its own gives nothing to compare with and passes.
      if (const Quad* own = pictureOf(id); own && !own->contains(h->targetQuad.centre))
        out.push_back({Rule::PressableOffItsPicture, scene, pathOf(engine, h->target), firstText(engine, h->target),
                       "outside " + pathOf(engine, id) + "; " + where});
      break;
    }
  }
  for (const HitArea* h : shown) {
    const Quad& q = h->targetQuad;
    // The shorter side decides, in canvas units, so a wide but flat button is refused. Up to half
    // a unit below the limit is let through.
    if (std::min(q.width, q.height) / scale < kLeastPressable - 0.5f)
      out.push_back({Rule::PressableTooSmall, scene, pathOf(engine, h->target), firstText(engine, h->target),
                     units(q.width) + " x " + units(q.height) + " units; " + where});
  }
  // Starting j after i compares each pair once, and the refusal is filed under the one that comes
  // first in the list.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const float depth = overlapDepth(shown[i]->targetQuad, shown[j]->targetQuad);
      // An overlap of up to half a unit passes as touching.
      if (depth / scale <= 0.5f) continue;
      out.push_back({Rule::PressablesOverlap, scene, pathOf(engine, shown[i]->target),
                     firstText(engine, shown[i]->target),
                     "with " + pathOf(engine, shown[j]->target) + " \"" + firstText(engine, shown[j]->target) +
                         "\" by " + units(depth) + " units; " + where});
    }
}

void checkCaptionStrip(engine::Engine& engine, int windowWidth, int windowHeight, const std::string& scene,
                       const std::string& where, std::vector<Refusal>& out) {
  DrawList list = engine::layout(engine, {engine.roots(), 0, {}, true}, windowWidth, windowHeight);
  engine::addCaption(list, "a caption");
  // Without this check the subtraction below would wrap around on a list of fewer than two items.
  if (list.items.size() < 2) return;
  const Quad strip = list.items[list.items.size() - 2].quad;  // the strip, then its words
  const float scale = list.view.scale;
  // This works from a layout of its own that has no caption in it, so the strip cannot hide the
  // very pressables it is being tested against.
  for (const HitArea& h : reachable(engine, windowWidth, windowHeight)) {
    const float depth = overlapDepth(strip, h.targetQuad);
    if (depth / scale <= 0.5f) continue;
    out.push_back({Rule::CaptionCoversPressable, scene, pathOf(engine, h.target), firstText(engine, h.target),
                   "by " + px(depth / scale) + " units; " + where});
  }
}

// Gives the pressables that a press at their centre would really reach. Copies are returned, as
// the layout they come from ends with this function.
std::vector<HitArea> reachable(engine::Engine& engine, int windowWidth, int windowHeight) {
  const DrawList list = engine::layout(engine, {engine.roots(), 0, {}, true}, windowWidth, windowHeight);
  std::vector<HitArea> shown;
  for (const HitArea& h : list.hits) {
    if (h.target.generation == 0 || h.slider) continue;
    if (!list.view.showsWindowPoint(h.targetQuad.centre)) continue;
    // Stricter than the test in checkPressables: here another pressable lying on top also rules
    // one out.
    if (engine::hitTest(list, h.targetQuad.centre).target != h.target) continue;
    if (std::none_of(shown.begin(), shown.end(), [&](const HitArea& o) { return o.target == h.target; }))
      shown.push_back(h);
  }
  return shown;
}

namespace {

// Lays out at the canvas's own size, so the buttons pressed do not change with the window size
// being checked.
std::vector<std::string> reachablePaths(engine::Engine& engine) {
  std::vector<std::string> out;
  for (const HitArea& h : reachable(engine, static_cast<int>(engine::kCanvasWidth), static_cast<int>(engine::kCanvasHeight)))
    out.push_back(pathOf(engine, h.target));
  return out;
}

constexpr double kSettle = 1.2;  // a window's move, a fade to another scene
// A room's first visit opens its story over the how-to-play window over the room.
constexpr const char* kFirstVisit[] = {"Windows/Story/Close", "Windows/Howto/Close"};

}  // namespace

// The callback runs before the reachable buttons are read from the same host, so it should leave
// the screen as it found it. Later states are rebuilt from a fresh host by repeating their
// presses, which keeps one branch from affecting the next.
void visitScreens(const std::function<std::unique_ptr<engine::HeadlessHost>()>& fresh, const std::string& scene,
                  const Visit& visit) {
  // The scene after these presses, or nothing where one cannot be made or leads elsewhere.
  auto after = [&](const std::vector<std::string>& presses) -> std::unique_ptr<engine::HeadlessHost> {
    std::unique_ptr<engine::HeadlessHost> host = fresh();
    if (!host->engine().loadScene(scene)) return nullptr;
    // Waits a little beyond the loading cover, so that it is gone before the first press.
    host->wait(screens::kLoadingCoverSeconds + 0.1);
    // The order matters: the story lies on top and has to be closed before the window under it can
    // be reached. Windows that are not open are passed over.
    for (const char* close : kFirstVisit)
      if (host->reachable(close)) {
        host->tap(close);
        host->wait(kSettle);
      }
    for (const std::string& p : presses) {
      if (!host->tap(p)) return nullptr;
      host->wait(kSettle);
      // A press that leaves the scene or asks to quit ends this branch, as the state no longer
      // belongs to the scene being checked.
      if (host->engine().activeScene() != scene || host->engine().quitRequested()) return nullptr;
    }
    return host;
  };

  {
    std::unique_ptr<engine::HeadlessHost> host = fresh();
    if (!host->engine().loadScene(scene)) return;
    host->wait(screens::kLoadingCoverSeconds + 0.1);
    // Visited before the first-visit windows are closed, so those windows are judged as well.
    visit(*host, "as loaded");
  }
  std::unique_ptr<engine::HeadlessHost> host = after({});
  if (!host) return;
  visit(*host, "at the start");
  // A strip shows the child it is moved under the canvas centre.
  for (const char* strip : kStrips) {
    platform::Obj s = host->find(strip);
    if (!s.alive()) continue;
    const platform::Vec3 rest = s.localPosition();
    for (platform::Obj c : s.children()) {
      // Moving the strip by the opposite of the child's offset brings that child to the middle: a
      // child at 1080 needs the strip at -1080. Height and depth keep their resting values.
      s.setLocalPosition({-c.localPosition().x, rest.y, rest.z});
      visit(*host, c.name() + " shown");
    }
    // The strip goes back to its place so that the buttons collected next are those of the
    // starting screen.
    s.setLocalPosition(rest);
  }
  const std::vector<std::string> first = reachablePaths(host->engine());
  // The starting host is let go before others are made, so only one exists at a time; the other
  // branches below keep to this too.
  host.reset();
  // A room with every item in hand, each selected in turn: its frame and its look button.
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
    if (scene != screens::roomScene(room)) continue;
    std::unique_ptr<engine::HeadlessHost> holding = after({});
    if (!holding) break;
    // The flags are set once the room is loaded and its opening windows are closed, and the frame
    // after them lets the screen take up the change before a slot is tapped.
    for (int n = 1; n <= core::kItems; ++n) core::setRoomFlag(room, core::heldFlag(n), true);
    holding->frames(1);
    for (int n = 1; n <= core::kItems; ++n)
      if (holding->tap("Inventory/Slot" + std::to_string(n))) visit(*holding, "item " + std::to_string(n) + " selected");
  }
  // Each button of the starting screen is pressed in a host of its own. Those that leave the scene
  // or cannot be pressed give no host and are skipped.
  for (const std::string& b : first) {
    std::unique_ptr<engine::HeadlessHost> one = after({b});
    if (!one) continue;
    visit(*one, "after pressing " + b);
    // The paths are copied out as text, so they remain usable after the host is let go.
    std::vector<std::string> brought = reachablePaths(one->engine());
    one.reset();
    for (const std::string& c : brought) {
      // Buttons that were there from the start have their own turn in the outer loop, so only
      // newly shown ones are followed. With 10 buttons that each bring 3 new ones, that makes 10
      // first presses and 30 second ones.
      if (std::find(first.begin(), first.end(), c) != first.end()) continue;
      if (std::unique_ptr<engine::HeadlessHost> two = after({b, c}))
        visit(*two, "after pressing " + b + ", then " + c);
    }
  }
}

}  // namespace layout_check
