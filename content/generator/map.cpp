/*
 * Turns a room's map, a JSON file, into a RoomMap, and throws at the first fault, naming the file,
 * the place and what is wrong. read() takes the room number first, because the room's tables are
 * needed to judge what follows. Each entry is then checked by itself and added to map_, which is
 * both the result and the record of what has been listed so far. Once the lists are in,
 * checkWhole() tests what no single entry can show, such as a view without a way out. Operations
 * are looked up in the type registry, so the game's types must be registered before a map is read.
 */
#include "content/generator/map.h"
#include "content/generator/sight.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "core/flag_store.h"
#include "core/rules.h"
#include "engine/json_file.h"
#include "platform/reflect.h"
#include "puzzles/puzzles.h"
#include "rooms/controller.h"
#include "rooms/data/room.h"

namespace gen {

// The controller's operations go by their bare name, those of a lock or animation by "Type.Op":
// the same spelling the map's "call" and "unbound" texts use.
std::string callName(const Hotspot& h, const std::string& controllerType) {
  return h.type == controllerType ? h.operation : h.type + "." + h.operation;
}

// Returns null when the map has no such view. While the map is being read this finds only the
// views added so far, which is how a view listed twice is noticed. The pointer goes into the
// vector and does not outlast a change to it.
const MapView* RoomMap::view(int n) const {
  for (const MapView& v : views)
    if (v.view == n) return &v;
  return nullptr;
}

// A page is known by item and page number together; two items may both have a page 1.
const MapPage* RoomMap::page(int item, int p) const {
  for (const MapPage& pg : pages)
    if (pg.item == item && pg.page == p) return &pg;
  return nullptr;
}

const MapItem* RoomMap::item(int n) const {
  for (const MapItem& i : items)
    if (i.item == n) return &i;
  return nullptr;
}

// The word for one variant of the icon, or null when the map gives none.
const std::string* MapItem::state(const std::string& icon) const {
  for (const auto& [variant, word] : states)
    if (variant == icon) return &word;
  return nullptr;
}

// Pairs each script with the name of the type that runs it: the controller first, then the locks,
// then the animations. Callers look these names up in the type registry and compare them with a
// hotspot's type.
std::vector<std::pair<std::string, core::Script>> roomScripts(const rooms::RoomData& room) {
  std::vector<std::pair<std::string, core::Script>> out;
  out.emplace_back(rooms::controllerTypeName(room.room), rooms::controllerScript(room));
  for (const auto& l : room.locks) out.emplace_back(l.name, puzzles::answerScript(l, room.base()));
  for (const auto& t : room.timelines) out.emplace_back(t.name, puzzles::timelineScript(t, room.base()));
  return out;
}

std::filesystem::path mapFile(const std::filesystem::path& mapsDir, int room) {
  // Two digits at least: room 5 is read from room05.json.
  char name[32];
  std::snprintf(name, sizeof name, "room%02d.json", room);
  return mapsDir / name;
}

// Rects are given by centre and size, so they overlap when the centres lie closer than half the
// summed sizes on both axes. Two rects 100 wide with centres 100 apart give 200 < 200, so touching
// edges do not count; at 90 apart, 180 < 200 does.
bool overlaps(const MapRect& a, const MapRect& b) {
  return std::abs(a.x - b.x) * 2 < a.w + b.w && std::abs(a.y - b.y) * 2 < a.h + b.h;
}

namespace {

// Far beyond any view or page, and well within a float.
constexpr double kMaxCoordinate = 100000;
// A map nests a handful of levels; anything deeper is damage.
constexpr std::size_t kMaxDepth = 32;
// The largest map is some 30 KB.
constexpr std::uintmax_t kMaxBytes = 1 << 22;

using Json = engine::JsonValue;

bool has(const Json& o, const char* key) { return o.find(key) != nullptr; }

// Reads one map file. The order inside read() matters: data_ and controllerType_ must be set
// before a view, page or item is read, and map_ must be full before checkWhole() runs.
class Reader {
 public:
  Reader(std::filesystem::path file) : file_(std::move(file)) {}

  RoomMap read() {
    engine::JsonFile source;
    // The depth and size limits are handed to the JSON reader, so a damaged file ends here with
    // its problem named.
    if (!source.read(file_, kMaxDepth, kMaxBytes))
      throw std::runtime_error(file_.string() + ": " + source.problem());
    const Json& j = source.root();
    if (!j.isObject()) fault("file", "must hold one object");
    keys(j, "file", {"room", "start", "notes", "views", "pages", "items", "unbound"});
    map_.room = integer(j, "room", "file", true);
    // The range is checked before the number is used to fetch the room's tables.
    if (map_.room < core::kFirstRoom || map_.room > core::kLastRoom) fault("\"room\"", "is not a room");
    data_ = &rooms::roomData(map_.room);
    if (!data_->controller) fault("\"room\"", "has no controller table yet");
    controllerType_ = rooms::controllerTypeName(map_.room);
    // Whether this view is in the map can be told only after the views are read; checkWhole() does
    // it.
    map_.start = integer(j, "start", "file", true);
    // Notes are for people: their shape is checked and their words are not kept.
    if (const Json* notes = j.find("notes")) strings(*notes, "\"notes\"");

    // An entry is added only after view() has returned it, so the duplicate check inside sees the
    // earlier views and not the one being read. Pages and items work the same way.
    list(j, "views", "file", true, [&](const Json& v, const std::string& where) { map_.views.push_back(view(v, where)); });
    list(j, "pages", "file", false, [&](const Json& p, const std::string& where) { map_.pages.push_back(page(p, where)); });
    list(j, "items", "file", false, [&](const Json& i, const std::string& where) { map_.items.push_back(item(i, where)); });
    list(j, "unbound", "file", false, [&](const Json& u, const std::string& where) {
      keys(u, where, {"calls", "why"});
      map_.unbound.push_back({text(u, "calls", where), text(u, "why", where)});
    });
    checkWhole();
    return map_;
  }

 private:
  // Throws, so it does not return; functions such as clue() rely on that and end with it instead
  // of a return.
  [[noreturn]] void fault(const std::string& where, const std::string& what) const {
    throw std::runtime_error(file_.string() + ": " + where + ": " + what);
  }

  // Refuses a key that is not in the list, so a misspelt optional key such as "rigth" is an error
  // and not a missing way to the right. It also makes sure the value is an object before its keys
  // are looked up.
  void keys(const Json& o, const std::string& where, std::initializer_list<const char*> allowed) const {
    if (!o.isObject()) fault(where, "must be an object");
    for (const Json& value : o) {
      bool known = false;
      for (const char* a : allowed) known = known || value.key() == a;
      if (!known) fault(where, "unknown key \"" + std::string(value.key()) + "\"");
    }
  }

  int integer(const Json& o, const char* key, const std::string& where, bool required) const {
    const Json* v = o.find(key);
    if (!v) {
      if (required) fault(where, std::string("needs \"") + key + "\"");
      return 0;
    }
    // The upper bound keeps the value well inside an int, so the cast below loses nothing.
    if (!v->isInteger() || v->integer() < 0 || v->integer() > 100000)
      fault(where + " \"" + key + "\"", "must be a whole number from 0");
    return static_cast<int>(v->integer());
  }

  // For texts that must be there: a missing one, one that is no string and one made of spaces
  // alone are all faults. An optional text is tested with has() first.
  std::string text(const Json& o, const char* key, const std::string& where) const {
    const Json* v = o.find(key);
    if (!v || !v->isString()) fault(where, std::string("needs the text \"") + key + "\"");
    std::string s(v->string());
    if (s.find_first_not_of(' ') == std::string::npos) fault(where + " \"" + key + "\"", "is empty");
    return s;
  }

  void strings(const Json& v, const std::string& where) const {
    if (!v.isArray()) fault(where, "must be a list of texts");
    for (const Json& s : v)
      if (!s.isString()) fault(where, "must be a list of texts");
  }

  // A list of captions, none of them empty.
  std::vector<std::string> captionList(const Json& v, const std::string& where) const {
    strings(v, where);
    std::vector<std::string> out;
    for (const Json& c : v) {
      out.emplace_back(c.string());
      if (out.back().find_first_not_of(' ') == std::string::npos) fault(where, "holds an empty caption");
    }
    return out;
  }

  // Calls `each` for every entry with a name for messages, such as "hotspots[2]", counted from 0.
  // An optional list that is missing counts as an empty one.
  template <class Each>
  void list(const Json& o, const char* key, const std::string& where, bool required, Each each) const {
    const Json* l = o.find(key);
    if (!l) {
      if (required) fault(where, std::string("needs \"") + key + "\"");
      return;
    }
    if (!l->isArray()) fault(std::string("\"") + key + "\"", "must be a list");
    std::size_t i = 0;
    for (const Json& entry : *l) each(entry, std::string(key) + "[" + std::to_string(i++) + "]");
  }

  // The numbers of an array, when it holds exactly n of them.
  static std::vector<double> numbers(const Json& v, std::size_t n) {
    // An empty result means the wrong shape. Callers ask for two or four numbers, so it cannot be
    // mistaken for a good one.
    std::vector<double> out;
    if (!v.isArray() || v.size() != n) return out;
    for (const Json& x : v) {
      // Drops what was read so far: a half-filled list would look valid to a caller that tests for
      // empty.
      if (!x.isNumber()) return {};
      out.push_back(x.number());
    }
    return out;
  }

  // A coordinate: finite and within the sane bound, before it is narrowed to a float.
  static bool coordinate(double x) { return std::isfinite(x) && std::abs(x) <= kMaxCoordinate; }

  std::pair<float, float> point(const Json& v, const std::string& where) const {
    const std::vector<double> xy = numbers(v, 2);
    // The empty test comes first, as the two others index into the list.
    if (xy.empty() || !coordinate(xy[0]) || !coordinate(xy[1]))
      fault(where, "must be [X, Y], each a number from -" + std::to_string(static_cast<int>(kMaxCoordinate)) +
                       " to " + std::to_string(static_cast<int>(kMaxCoordinate)));
    const double x = xy[0], y = xy[1];
    // The origin is the middle of the picture, so a point may lie up to half the width or height
    // from it, the edge included.
    if (std::abs(x) > kViewWidth / 2 || std::abs(y) > kViewHeight / 2) fault(where, "lies outside the picture");
    return {static_cast<float>(x), static_cast<float>(y)};
  }

  // `stretch` is how many canvas units one map unit up is on the screen.
  MapRect rect(const Json& v, const std::string& where, float width, float height, float stretch) const {
    if (!v.isArray() || v.size() != 4) fault(where, "must be [X, Y, W, H]");
    const std::vector<double> xywh = numbers(v, 4);
    if (xywh.empty() || !std::all_of(xywh.begin(), xywh.end(), coordinate))
      fault(where, "must be [X, Y, W, H], each a number from -" + std::to_string(static_cast<int>(kMaxCoordinate)) +
                       " to " + std::to_string(static_cast<int>(kMaxCoordinate)));
    const double x = xywh[0], y = xywh[1], w = xywh[2], h = xywh[3];
    // Width is compared as it is, height after stretching to the screen. With a least size of 100
    // and a stretch of 1.5, for instance, a height of 66 gives 99 and fails, 67 gives 100.5 and
    // passes; the message rounds up to the same 67.
    if (!(w >= kLeastPressable && h * stretch >= kLeastPressable))
      fault(where, "is too small to press (" + std::to_string(static_cast<int>(kLeastPressable)) + " x " +
                       std::to_string(static_cast<int>(std::ceil(kLeastPressable / stretch))) + " at least)");
    // X and Y are the centre, so the far edge is the distance from the middle plus half the size.
    // In a picture 1080 wide, x 400 with width 300 reaches 550, beyond the edge at 540.
    if (std::abs(x) + w / 2 > width / 2 || std::abs(y) + h / 2 > height / 2) fault(where, "reaches beyond the picture");
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  }

  // Checks the number against the room's own count of views, not against the map: a view may name
  // one that is listed further down. checkWhole() later makes sure the views that can show are in
  // the map.
  int viewNumber(const Json& o, const char* key, const std::string& where) const {
    int n = integer(o, key, where, true);
    if (n < 1 || n > data_->views) fault(where + " \"" + key + "\"", "view " + std::to_string(n) + " is not in the room");
    return n;
  }

  // "Op" of the controller, or "Type.Op" of a lock or animation of this room.
  std::pair<std::string, std::string> resolve(const std::string& call, const std::string& where) const {
    // Without a dot the call belongs to the controller. With one, the part before it must be a
    // lock or an animation.
    std::string type = controllerType_, op = call;
    if (auto dot = call.find('.'); dot != std::string::npos) {
      type = call.substr(0, dot);
      op = call.substr(dot + 1);
      if (!isPiece(type)) fault(where, type + " is not a lock or an animation of this room");
    }
    // The registry decides what exists, and the operation must be public as well, so a hotspot
    // cannot be bound to an internal step of a type.
    const platform::TypeInfo* t = platform::TypeRegistry::global().find(type);
    const platform::OpInfo* o = t ? t->op(op) : nullptr;
    if (!o || !o->isPublic) fault(where, type + " has no public operation " + op);
    return {type, op};
  }

  bool isLock(const std::string& type) const {
    for (const auto& l : data_->locks)
      if (l.name == type) return true;
    return false;
  }
  // A piece is a lock or an animation. Props are not pieces; the map lists them apart and
  // checkWhole() checks their names.
  bool isPiece(const std::string& type) const {
    for (const auto& t : data_->timelines)
      if (t.name == type) return true;
    return isLock(type);
  }

  // Serves views and pages, which differ in picture size and stretch. What the rect must keep
  // clear of differs too, so the caller checks that.
  Hotspot hotspot(const Json& h, const std::string& where, float width, float height, float stretch) const {
    keys(h, where, {"caption", "rect", "call"});
    Hotspot out;
    out.caption = text(h, "caption", where);
    const Json* r = h.find("rect");
    if (!r) fault(where, "needs \"rect\"");
    out.rect = rect(*r, where + " \"rect\"", width, height, stretch);
    auto [type, op] = resolve(text(h, "call", where), where + " \"call\"");
    out.type = type;
    out.operation = op;
    return out;
  }

  MapView view(const Json& v, const std::string& where) {
    keys(v, where,
         {"view", "caption", "note", "clue", "left", "right", "back", "hotspots", "pieces", "parts", "props", "looks"});
    MapView out;
    out.view = viewNumber(v, "view", where);
    // From here on messages name the view by its number, which is easier to find in the map than
    // its place in the list.
    const std::string at = "view " + std::to_string(out.view);
    if (map_.view(out.view)) fault(at, "is listed twice");
    out.caption = text(v, "caption", at);
    if (const Json* note = v.find("note"); note && !note->isString()) fault(at + " \"note\"", "must be a text");
    if (has(v, "clue")) out.clue = clue(v, at);
    // A way that is absent stays unset. The ways are read before the hotspots because the hotspot
    // check below needs to know which walking buttons the view has.
    if (has(v, "left")) out.left = viewNumber(v, "left", at);
    if (has(v, "right")) out.right = viewNumber(v, "right", at);
    if (has(v, "back")) out.back = viewNumber(v, "back", at);
    list(v, "hotspots", at, false, [&](const Json& h, const std::string& w) {
      Hotspot hs = hotspot(h, at + " " + w, kViewWidth, kViewHeight, kViewStretch);
      // The buttons' spots are in screen units, so the rect is converted before it is compared
      // with them.
      const MapRect shown = onScreen(hs.rect);
      if (overlaps(shown, kMenuSpot)) fault(at + " " + w, "lies under the menu button");
      if (overlaps(shown, kMusicSpot)) fault(at + " " + w, "lies under the music button");
      // A walking button takes up room only where the view has that way: without "left", a hotspot
      // may lie where the left button would be.
      if ((out.left && overlaps(shown, kLeftSpot)) || (out.right && overlaps(shown, kRightSpot)) ||
          (out.back && overlaps(shown, kBackSpot)))
        fault(at + " " + w, "lies under a walking button");
      out.hotspots.push_back(std::move(hs));
    });
    list(v, "pieces", at, false, [&](const Json& p, const std::string& w) {
      keys(p, at + " " + w, {"piece", "at", "caption"});
      PiecePlace place;
      place.piece = text(p, "piece", at + " " + w);
      if (!isPiece(place.piece)) fault(at + " " + w, place.piece + " is not a lock or an animation of this room");
      const Json* spot = p.find("at");
      if (!spot) fault(at + " " + w, "needs \"at\"");
      std::tie(place.x, place.y) = point(*spot, at + " " + w + " \"at\"");
      // An animation's piece is its trigger, which says what the press does; a lock's panel
      // has words of its own.
      if (isLock(place.piece) && has(p, "caption")) fault(at + " " + w, "a lock takes no \"caption\"");
      if (!isLock(place.piece)) place.caption = text(p, "caption", at + " " + w);
      out.pieces.push_back(place);
    });
    // Puts the parts of a lock or animation in a place of their own, with their captions in the
    // order given.
    list(v, "parts", at, false, [&](const Json& p, const std::string& w) {
      keys(p, at + " " + w, {"of", "at", "captions"});
      PartsPlace place;
      place.of = text(p, "of", at + " " + w);
      if (!isPiece(place.of)) fault(at + " " + w, place.of + " is not a lock or an animation of this room");
      const Json* spot = p.find("at");
      if (!spot) fault(at + " " + w, "needs \"at\"");
      std::tie(place.x, place.y) = point(*spot, at + " " + w + " \"at\"");
      const Json* captions = p.find("captions");
      if (!captions) fault(at + " " + w, "needs \"captions\"");
      place.captions = captionList(*captions, at + " " + w + " \"captions\"");
      out.parts.push_back(std::move(place));
    });
    // A prop lies either at a point of its own ("at") or over something else in the view ("over");
    // giving both or neither is a fault.
    list(v, "props", at, false, [&](const Json& p, const std::string& w) {
      keys(p, at + " " + w, {"prop", "at", "over", "caption"});
      PropPlace place;
      place.prop = text(p, "prop", at + " " + w);
      place.caption = text(p, "caption", at + " " + w);
      const Json* spot = p.find("at");
      if (has(p, "over")) {
        place.over = text(p, "over", at + " " + w);
        if (spot) fault(at + " " + w, "lies over its spot or caption: no \"at\"");
      } else {
        if (!spot) fault(at + " " + w, "needs \"at\" or \"over\"");
        std::tie(place.x, place.y) = point(*spot, at + " " + w + " \"at\"");
      }
      out.props.push_back(place);
    });
    list(v, "looks", at, false, [&](const Json& l, const std::string& w) { out.looks.push_back(look(l, at + " " + w)); });
    // Runs last, as it is given the whole view with its hotspots, pieces, props and looks.
    if (auto f = drawnFault(out, controllerType_)) fault(at + " " + f->where, f->what);
    return out;
  }

  // A look: what it lies over, the press whose states it shows and its words for each.
  LookPlace look(const Json& l, const std::string& where) const {
    keys(l, where, {"over", "after", "caption", "captions"});
    LookPlace out;
    out.over = text(l, "over", where);
    out.after = text(l, "after", where);
    auto [type, op] = resolve(out.after, where + " \"after\"");
    const core::Operation* press = nullptr;
    // The registry check in resolve() is not enough here: the states come from the operation's
    // steps, so it must also be found in the script of its type.
    for (const auto& [t, script] : scripts())
      if (t == type) press = script.operation(op);
    if (!press) fault(where + " \"after\"", type + " has no operation " + op + " in its table");
    out.states = statesSetBy(*press);
    if (out.states.empty())
      fault(where + " \"after\"", out.after + " sets no state of the room: a look shows what a press leaves set");
    if (has(l, "caption") && has(l, "captions")) fault(where, "gives both \"caption\" and \"captions\"");
    if (!has(l, "caption") && !has(l, "captions")) fault(where, "needs \"caption\" or \"captions\"");
    if (has(l, "caption")) {
      // A single caption can stand for one state only. A press that sets three in turn needs
      // "captions" with exactly three words; with two, the count check below refuses it.
      if (out.states.size() > 1)
        fault(where, out.after + " sets " + std::to_string(out.states.size()) +
                         " states in turn: give \"captions\", one a state");
      out.captions.push_back(text(l, "caption", where));
    } else {
      out.captions = captionList(*l.find("captions"), where + " \"captions\"");
      if (out.captions.size() != out.states.size())
        fault(where + " \"captions\"", out.after + " sets " + std::to_string(out.states.size()) +
                                             " states in turn, the captions name " + std::to_string(out.captions.size()));
    }
    return out;
  }

  // The name of the lock whose code this view or page shows. checkWhole() uses it to make sure
  // that every lock's code can be found.
  std::string clue(const Json& o, const std::string& at) const {
    std::string lock = text(o, "clue", at);
    for (const auto& l : data_->locks)
      if (l.name == lock) return lock;
    fault(at + " \"clue\"", lock + " is not a lock of this room");
  }

  // "ITEM_PAGE", each a whole number of at most four digits.
  static bool pageName(const std::string& name, int& item, int& page) {
    // "3_12" gives item 3 and page 12. "12" fails because the text ends before a "_", "3_" because
    // no number follows, and "3_1x" because something is left over. The end is tested before *p is
    // read.
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data(), end, item);
    if (ec != std::errc() || p == name.data() || p - name.data() > 4 || p == end || *p != '_') return false;
    const char* second = p + 1;
    auto [q, ec2] = std::from_chars(second, end, page);
    return ec2 == std::errc() && q == end && q != second && q - second <= 4;
  }

  MapPage page(const Json& p, const std::string& where) const {
    keys(p, where, {"page", "caption", "note", "clue", "hotspots"});
    MapPage out;
    std::string name = text(p, "page", where);
    // The numbers are used only once the name has parsed; the || keeps an unreadable name from
    // reaching the lookup.
    if (!pageName(name, out.item, out.page) || !data_->closeUp.has(out.item, out.page))
      fault(where, "page " + name + " is not in the room's close-up");
    const std::string at = "page " + name;
    // Compared by number, so "3_1" and "03_1" are the same page listed twice.
    if (map_.page(out.item, out.page)) fault(at, "is listed twice");
    out.caption = text(p, "caption", at);
    if (has(p, "clue")) out.clue = clue(p, at);
    list(p, "hotspots", at, false, [&](const Json& h, const std::string& w) {
      // A page has a stretch of 1, so its rects can be compared with the close button as they are,
      // without the conversion a view needs.
      Hotspot hs = hotspot(h, at + " " + w, kPageWidth, kPageHeight, 1);
      if (overlaps(hs.rect, kCloseSpot)) fault(at + " " + w, "lies under the close button");
      out.hotspots.push_back(std::move(hs));
    });
    return out;
  }

  // Whether the object is a variant of item n's icon in the room's table: IconN_k.
  bool variantOf(const std::string& icon, int n) const {
    const std::vector<std::string> all = core::objectFields(data_->iconVariants);
    // The underscore keeps items apart: "Icon1_" is no start of "Icon10_2", so item 1 does not
    // take a variant of item 10.
    return icon.rfind("Icon" + std::to_string(n) + "_", 0) == 0 && std::find(all.begin(), all.end(), icon) != all.end();
  }

  MapItem item(const Json& o, const std::string& where) const {
    keys(o, where, {"item", "name", "states"});
    MapItem out;
    out.item = integer(o, "item", where, true);
    // Slots count from 1, so 0 is refused too.
    if (out.item < 1 || out.item > core::kItems) fault(where + " \"item\"", "is not a slot of the bar (1 to 10)");
    const std::string at = "item " + std::to_string(out.item);
    if (map_.item(out.item)) fault(at, "is listed twice");
    out.name = text(o, "name", at);
    list(o, "states", at, false, [&](const Json& s, const std::string& w) {
      keys(s, at + " " + w, {"icon", "state"});
      const std::string icon = text(s, "icon", at + " " + w);
      if (!variantOf(icon, out.item)) fault(at + " " + w, icon + " is not a variant of this item's icon");
      // out holds the states read so far, so a second word for the same icon is found here.
      if (out.state(icon)) fault(at + " " + w, icon + " is given twice");
      out.states.emplace_back(icon, text(s, "state", at + " " + w));
    });
    return out;
  }

  // ---- the map as a whole

  // The items steps put in the bar (their held flags set), through their branches and the
  // timed calls they make.
  static void gives(const core::Script& script, const core::Steps& steps, std::set<int>& items,
                    std::set<std::string>& followed) {
    // Walks the steps and gathers the items they can give. Both sides of an If are taken, since
    // which one runs depends on the state of play; the result is what may be given, not what will
    // be.
    for (const core::Step& s : steps) {
      if (const auto* f = std::get_if<core::steps::SetFlag>(&s.what)) {
        // A flag that holds no item gives 0 and is passed over.
        if (const int n = core::heldItem(f->flag)) items.insert(n);
      } else if (const auto* i = std::get_if<core::steps::If>(&s.what)) {
        gives(script, i->then, items, followed);
        gives(script, i->otherwise, items, followed);
      } else if (const auto* l = std::get_if<core::steps::Later>(&s.what)) {
        // `followed` ends loops of timed calls. If A calls B later and B calls A later, a walk
        // from A goes through B and A once more, then stops because B is already in the set.
        if (const core::Operation* op = script.operation(l->operation); op && followed.insert(l->operation).second)
          for (const core::Branch& b : op->branches) gives(script, b.steps, items, followed);
      }
    }
  }

  // Tells whether the steps can change the view and, when `into` is given, collects the views they
  // name. Branches of an If are searched, but timed calls are not followed, unlike in gives().
  static bool showsView(const core::Steps& steps, std::set<int>* into) {
    bool any = false;
    for (const core::Step& s : steps) {
      if (const auto* v = std::get_if<core::steps::View>(&s.what)) {
        any = true;
        if (into) into->insert(v->view);
      } else if (std::holds_alternative<core::steps::FadeTo>(s.what)) {
        // Counts as a change of view for the way-out check, but adds no view number.
        any = true;
      } else if (const auto* i = std::get_if<core::steps::If>(&s.what)) {
        // The call stands before `|| any` on purpose: the other way round, a true `any` would skip
        // it and the views of that branch would be missing from `into`.
        any = showsView(i->then, into) || any;
        any = showsView(i->otherwise, into) || any;
      }
    }
    return any;
  }
  static bool showsView(const core::Operation& op, std::set<int>* into) {
    bool any = false;
    for (const core::Branch& b : op.branches) any = showsView(b.steps, into) || any;
    return any;
  }

  // The scripts a press in the room can run: the controller's table, each lock's and each
  // animation's operations.
  // Built once, when first asked for.
  const std::vector<std::pair<std::string, core::Script>>& scripts() const {
    // Needs data_, so it must not be called before the room is known. The controller's script is
    // always there, so the list is empty only before the first call, and the reference handed out
    // stays good afterwards.
    if (scripts_.empty()) scripts_ = roomScripts(*data_);
    return scripts_;
  }

  // An entry ending in "*" matches by its beginning: "STAGE*" takes "STAGE3", while "STAGE" takes
  // only that name. The first entry that matches is marked as used, so a later one covering the
  // same names needs another match of its own.
  bool listedUnbound(const std::string& name, std::set<std::size_t>& used) const {
    for (std::size_t i = 0; i < map_.unbound.size(); ++i) {
      const std::string& c = map_.unbound[i].calls;
      bool match = !c.empty() && c.back() == '*' ? name.rfind(c.substr(0, c.size() - 1), 0) == 0 : name == c;
      if (match) {
        used.insert(i);
        return true;
      }
    }
    return false;
  }

  // The checks that need the whole map. `bound` is filled first, as the checks of views, items and
  // unbound operations below all read it.
  void checkWhole() const {
    if (!map_.view(map_.start)) fault("\"start\"", "view " + std::to_string(map_.start) + " is not in the map");

    // What the map binds, by type and operation.
    std::set<std::pair<std::string, std::string>> bound;
    // How many times each piece or prop has been placed; the right number is one.
    std::map<std::string, int> placed;
    for (const MapView& v : map_.views) {
      for (const Hotspot& h : v.hotspots) bound.insert({h.type, h.operation});
      // A walking button presses the controller's setter for the view it leads to, so each way
      // given binds that operation without a hotspot.
      for (std::optional<int> walk : {v.left, v.right, v.back})
        if (walk) bound.insert({controllerType_, core::viewSetterName(*walk)});
      for (const PiecePlace& p : v.pieces) ++placed[p.piece];
      for (const PropPlace& p : v.props) ++placed[p.prop];
    }
    for (const MapPage& p : map_.pages)
      for (const Hotspot& h : p.hotspots) bound.insert({h.type, h.operation});
    // A lock brings its own buttons, one a dial and one to answer. With three dials, PushBotton1
    // to PushBotton3 and AnswerButton count as bound without being in the map.
    for (const auto& l : data_->locks) {
      for (int d = 1; d <= l.dials; ++d) bound.insert({l.name, "PushBotton" + std::to_string(d)});
      bound.insert({l.name, "AnswerButton"});
    }
    // Placing an animation also places its trigger, so that operation counts as bound.
    for (const auto& t : data_->timelines) bound.insert({t.name, t.trigger});

    // Every lock, animation and prop lies on exactly one view.
    std::vector<std::string> pieces;
    for (const auto& l : data_->locks) pieces.push_back(l.name);
    for (const auto& t : data_->timelines) pieces.push_back(t.name);
    for (const std::string& f : core::objectFields(data_->props)) pieces.push_back(f);
    // Looking up a name that was not placed adds it with 0. The loop below is not disturbed by
    // that, since such a name is in `pieces`.
    for (const std::string& p : pieces)
      if (placed[p] != 1) fault("views", p + (placed[p] ? " lies on more than one view" : " lies on no view"));
    // Lock and animation names were checked when the views were read, so a stranger found here is
    // a prop's name.
    for (const auto& [p, n] : placed)
      if (std::find(pieces.begin(), pieces.end(), p) == pieces.end()) fault("views", p + " is not a prop of this room");

    // Every view a press can show is in the map and has a way out.
    std::set<int> shown{map_.start};
    const std::vector<std::pair<std::string, core::Script>>& all = scripts();
    for (const auto& [type, script] : all)
      for (const core::Operation& op : script.operations) {
        // The controller's plain view setters count only when the map binds them; otherwise each
        // view with a setter would have to be in the map. Other operations count whether bound or
        // not.
        bool setter = type == controllerType_ && op.name.rfind("STAGE", 0) == 0;
        if (!setter || bound.count({type, op.name})) showsView(op, &shown);
      }
    for (int v : shown) {
      const MapView* mv = map_.view(v);
      if (!mv) fault("views", "view " + std::to_string(v) + " can show but is not in the map");
      // A way out is a walking button or a hotspot whose operation can change the view. A lock or
      // animation lying on the view does not count by itself.
      bool out = mv->left || mv->right || mv->back;
      for (const Hotspot& h : mv->hotspots) {
        for (const auto& [type, script] : all)
          if (type == h.type)
            if (const core::Operation* op = script.operation(h.operation)) out = out || showsView(*op, nullptr);
      }
      if (!out) fault("view " + std::to_string(v), "has no way out");
    }
    // Every lock's code can be found, and not on the lock itself.
    for (const auto& l : data_->locks) {
      bool found = false;
      for (const MapView& v : map_.views) {
        // One view or page with the code is enough, but each view that shows it is checked, so
        // none of them may be the one the lock lies on.
        if (v.clue != l.name) continue;
        for (const PiecePlace& p : v.pieces)
          if (p.piece == l.name) fault("view " + std::to_string(v.view), "shows the code of the lock that lies on it");
        found = true;
      }
      // Pages hold no locks, so here the name alone decides.
      for (const MapPage& p : map_.pages) found = found || p.clue == l.name;
      if (!found) fault("views", "no view or page shows the code of " + l.name);
    }
    // The moving parts play where the player looks.
    if (auto f = sightFault(map_, *data_)) fault(f->where, f->what);

    // Every item a bound press puts in the bar is named, and only those; every variant of a
    // named item's icon has its word.
    std::set<int> given;
    for (const auto& [type, script] : all)
      for (const core::Operation& op : script.operations) {
        // Only presses the player can make matter: an item given by an operation the map leaves
        // out needs no name.
        if (!bound.count({type, op.name})) continue;
        // A fresh set for each operation. Names belong to their script, and each lock has an
        // AnswerButton, so a shared set could skip a call in one script because another has one of
        // the same name.
        std::set<std::string> followed;
        for (const core::Branch& b : op.branches) gives(script, b.steps, given, followed);
      }
    for (int n : given)
      if (!map_.item(n)) fault("items", "item " + std::to_string(n) + " can be in the bar but has no name");
    for (const MapItem& i : map_.items) {
      // The other direction: a named item that no bound press gives is refused as well, so names
      // and given items match exactly.
      if (!given.count(i.item)) fault("item " + std::to_string(i.item), "no press the map binds puts it in the bar");
      for (const std::string& icon : core::objectFields(data_->iconVariants))
        if (variantOf(icon, i.item) && !i.state(icon)) fault("item " + std::to_string(i.item), icon + " has no state word");
    }

    // Every public operation is bound, or listed with the reason it is not.
    std::set<std::size_t> usedUnbound;
    for (const auto& [type, script] : all) {
      const platform::TypeInfo* t = platform::TypeRegistry::global().find(type);
      // A script's type must be known to the registry, as its public operations are taken from
      // there and not from the table.
      if (!t) fault("file", type + " is not registered");
      for (const platform::OpInfo& op : t->ops) {
        if (!op.isPublic) continue;
        // The same spelling as callName(), so the entries under "unbound" can be compared with it.
        const std::string name = type == controllerType_ ? op.name : type + "." + op.name;
        bool isBound = bound.count({type, op.name}) > 0;
        bool listed = listedUnbound(name, usedUnbound);
        if (!isBound && !listed) fault("unbound", name + " is bound by no hotspot and not listed as unbound");
      }
    }
    // An entry that was not used is refused, so the list cannot go on naming operations that do
    // not exist.
    for (std::size_t i = 0; i < map_.unbound.size(); ++i)
      if (!usedUnbound.count(i)) fault("unbound[" + std::to_string(i) + "]", map_.unbound[i].calls + " matches no unbound operation");

  }

  // Kept for the messages, which all begin with it.
  std::filesystem::path file_;
  RoomMap map_;
  // The room's tables, not owned here; null until read() knows the room.
  const rooms::RoomData* data_ = nullptr;
  std::string controllerType_;
  // Mutable because the const checks fill it when scripts() is first called.
  mutable std::vector<std::pair<std::string, core::Script>> scripts_;
};

}  // namespace

// Each file gets a Reader of its own, so nothing from one room's map reaches the next. Throws
// std::runtime_error on a fault in the map.
RoomMap readMap(const std::filesystem::path& file) { return Reader(file).read(); }

}  // namespace gen
