// Room scenes from the room's data and its map (content/maps/roomNN.json): the view strip
// with every view's caption, hotspots, walking, locks, animations and props; the close-up
// strip with its pages' captions and hotspots; the inventory bar; the music window; the menu
// windows.
//
// The screen, top to bottom: the view, stretched up from its map to 1080 x 1620, and the
// inventory bar; the close-up (1040 x 640) opens as a card over the view's lower part, so a
// use that moves the view while a close-up is open shows the new view above it (the layout
// in numbers is in map.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "content/generator/gen.h"
#include "core/looks.h"
#include "core/names.h"
#include "content/generator/map.h"
#include "core/sound.h"
#include "rooms/controller.h"
#include "rooms/data/room.h"
#include "screens/common.h"

namespace gen {

namespace {

constexpr Rgb kOutline{1, 0.92f, 0.55f, 0.9f};
constexpr Rgb kPage{0.85f, 0.85f, 0.80f};
constexpr Rgb kCardRim{0.08f, 0.08f, 0.10f};
// Over the part of the screen a card or window leaves: seen through, pressed through never.
constexpr Rgb kShade{0, 0, 0, 0.45f};


// Neighbouring views differ clearly: the hue steps round the circle by the golden ratio.
Rgb viewColour(int view) {
  float h = std::fmod(static_cast<float>(view) * 0.381966f, 1.0f) * 6;
  float x = 1 - std::abs(std::fmod(h, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  // Dark enough for white captions.
  return {0.15f + 0.3f * r, 0.15f + 0.3f * g, 0.15f + 0.3f * b};
}

Rgb lighter(Rgb c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }

// The patch inside a spot's outline, with its caption: how a prop laid over the spot looks too.
// `r` is where the spot shows; its words are sized from its height on the map.
PropLook spotInside(const MapRect& r, float mapHeight, Rgb ground, Rgb ink = colour::kText) {
  return {r.w - 8, r.h - 8, lighter(ground, 0.18f), ink, static_cast<int>(std::clamp(mapHeight * 0.28f, 22.0f, 34.0f))};
}

// A pressable spot: a light outline around a lighter patch of its picture, with its caption.
json hotspotObject(const std::string& name, const MapRect& r, float mapHeight, const std::string& caption,
                   json binding, Rgb ground, Rgb ink = colour::kText) {
  json frame = object(name, r.x, r.y, r.w, r.h);
  image(frame, kOutline);
  const PropLook look = spotInside(r, mapHeight, ground, ink);
  json inside = object("Inside", 0, 0, look.w, look.h);
  image(inside, look.ground);
  text(inside, caption, look.fontSize, look.ink);
  child(frame, inside);
  onClick(frame, {std::move(binding)});
  return frame;
}

constexpr int kCaptionSize = 40;

std::string viewPath(int view) { return "Rooms/PanelRooms/View" + std::to_string(view); }

// Where a lock or animation of the map lies in the scene.
std::string piecePath(const RoomMap& map, const std::string& piece) {
  for (const MapView& v : map.views)
    for (const PiecePlace& p : v.pieces)
      if (p.piece == piece) return viewPath(v.view) + "/" + piece;
  throw std::runtime_error("map of room " + std::to_string(map.room) + " places no " + piece);
}

json binding(const RoomMap& map, const Hotspot& h) {
  return call(h.type == rooms::controllerTypeName(map.room) ? "Controller" : piecePath(map, h.type), h.type,
              h.operation);
}

// A hotspot is named after what it calls, so a replay reads as what the player did.
std::string hotspotName(const RoomMap& map, const Hotspot& h) {
  return callName(h, rooms::controllerTypeName(map.room));
}

// What is laid over a spot or the view's caption lies in it and looks like it: a prop or a look.
struct Cover {
  std::string name;  // of the spot or caption, in its view
  PropLook look;
};
Cover coverOf(const RoomMap& map, const MapView& v, const std::string& over) {
  if (over == kOverCaption)
    return {"Caption", PropLook{kCaptionSpot.w, kCaptionSpot.h, viewColour(v.view), colour::kText, kCaptionSize}};
  for (const Hotspot& h : v.hotspots)
    if (hotspotName(map, h) == over) return {over, spotInside(onScreen(h.rect), h.rect.h, viewColour(v.view))};
  throw std::runtime_error("map of room " + std::to_string(map.room) + ": view " + std::to_string(v.view) +
                           " has no spot " + over);
}

// A view's looks, each named LookN in what it lies over, N counting there in the map's order.
template <class Each>
void forEachLook(const MapView& v, Each each) {
  std::map<std::string, int> count;
  for (const LookPlace& l : v.looks)
    for (std::size_t k = 0; k < l.captions.size(); ++k)
      each(l, k, "Look" + std::to_string(++count[l.over]));
}

json viewPicture(const RoomMap& map, const MapView& v) {
  const std::string type = rooms::controllerTypeName(map.room);
  json pic = object("View" + std::to_string(v.view), core::kStripStep * float(v.view - 1), 0, kViewWidth,
                    kViewScreenHeight);
  image(pic, viewColour(v.view));
  json caption = object("Caption", kCaptionSpot.x, kCaptionSpot.y, kCaptionSpot.w, kCaptionSpot.h);
  text(caption, v.caption, kCaptionSize);
  std::vector<json> spots;
  std::map<std::string, int> used;
  for (const Hotspot& h : v.hotspots) {
    std::string name = hotspotName(map, h);
    if (++used[name] > 1) name += "#" + std::to_string(used[name]);
    spots.push_back(hotspotObject(name, onScreen(h.rect), h.rect.h, h.caption, binding(map, h), viewColour(v.view)));
  }
  // Hidden until the room's looks show them; presses go through to the spot they lie in.
  forEachLook(v, [&](const LookPlace& l, std::size_t k, const std::string& name) {
    const Cover cover = coverOf(map, v, l.over);
    json look = patch(name, cover.look, l.captions[k]);
    inactive(look);
    for (json& s : spots)
      if (s["name"] == cover.name) child(s, look);
    if (cover.name == "Caption") child(caption, look);
  });
  child(pic, caption);
  for (json& s : spots) child(pic, std::move(s));
  auto walk = [&](const char* name, const MapRect& r, const char* words, std::optional<int> to) {
    if (to)
      child(pic, hotspotObject(name, r, r.h, words, call("Controller", type, core::viewSetterName(*to)),
                               viewColour(v.view)));
  };
  walk("Left", kLeftSpot, "turn left", v.left);
  walk("Right", kRightSpot, "turn right", v.right);
  walk("Back", kBackSpot, "step back", v.back);
  return pic;
}

json viewStrip(const RoomMap& map) {
  json rooms = object("Rooms", 0, kViewY);
  json& strip = child(rooms, object("PanelRooms", core::viewPosition(map.start).x, 0));
  for (const MapView& v : map.views) child(strip, viewPicture(map, v));
  return rooms;
}

// Where the map puts a lock, an animation (with its parts) or a prop.
PuzzlePlace puzzlePlace(const RoomMap& map, const std::string& piece) {
  std::optional<PartsRow> parts;
  for (const MapView& v : map.views)
    for (const PartsPlace& p : v.parts)
      if (p.of == piece) parts = PartsRow{viewPath(v.view), p.x, onScreen(p.y), p.captions};
  for (const MapView& v : map.views) {
    const std::string parent = viewPath(v.view);
    for (const PiecePlace& p : v.pieces)
      if (p.piece == piece) return PuzzlePlace{parent, p.x, onScreen(p.y), p.caption, parts};
    for (const PropPlace& p : v.props) {
      if (p.prop != piece) continue;
      if (p.over.empty()) return PuzzlePlace{parent, p.x, onScreen(p.y), p.caption};
      const Cover cover = coverOf(map, v, p.over);
      return PuzzlePlace{parent + "/" + cover.name, 0, 0, p.caption, {}, cover.look};
    }
  }
  throw std::runtime_error("map of room " + std::to_string(map.room) + " places no " + piece);
}

// The room's looks, run from its store: each group the looks over one thing, in the map's
// order; none where the map has no looks.
std::optional<json> roomLooks(const RoomMap& map) {
  json looks = json::array(), flags = json::array(), counts = json::array(), groups = json::array();
  for (const MapView& v : map.views) {
    std::vector<std::string> overs;
    for (const LookPlace& l : v.looks)
      if (std::find(overs.begin(), overs.end(), l.over) == overs.end()) overs.push_back(l.over);
    for (const std::string& over : overs) {
      int size = 0;
      forEachLook(v, [&](const LookPlace& l, std::size_t k, const std::string& name) {
        if (l.over != over) return;
        looks.push_back(viewPath(v.view) + "/" + coverOf(map, v, over).name + "/" + name);
        for (int f : l.states[k]) flags.push_back(f);
        counts.push_back(l.states[k].size());
        ++size;
      });
      groups.push_back(size);
    }
  }
  if (looks.empty()) return std::nullopt;
  json o = object("Looks");
  component(o, core::RoomLooks::kTypeName,
            {{"room", map.room}, {"looks", looks}, {"flags", flags}, {"flagCounts", counts}, {"groupSizes", groups}});
  return o;
}

json closeUpStrip(const RoomMap& map, const std::string& closeBinding) {
  const rooms::RoomData& data = rooms::roomData(map.room);
  json items = object("Items", 0, kCardY);
  json& strip = child(items, object("PanelItems", core::kClosedCloseUp.x, 0));
  for (int item = 1; item <= core::kItems; ++item)
    for (int p = 1; p <= data.closeUp.pages[item - 1]; ++p) {
      const MapPage* mp = map.page(item, p);
      // A card with a dark edge over the view's lower part, across the screen; the shade over
      // the rest of the view keeps its presses for when the card is closed.
      json pg = object("Page" + std::to_string(item) + "_" + std::to_string(p),
                       -core::kStripStep * float(data.closeUp.index(item, p)), 0, kCanvasWidth,
                       kPageHeight + 2 * kCardEdge);
      image(pg, kCardRim);
      const float above = kCanvasHeight / 2 - (kCardY + kPageHeight / 2 + kCardEdge);
      json shade = object("Shade", 0, kPageHeight / 2 + kCardEdge + above / 2, kCanvasWidth, above);
      image(shade, kShade);
      child(pg, shade);
      json card = object("Card", 0, 0, kPageWidth, kPageHeight);
      image(card, kPage);
      child(pg, card);
      json caption = object("Caption", 60, 250, 860, 120);
      text(caption, mp ? mp->caption : "item " + std::to_string(item) + ", close up", 36, colour::kDark);
      child(pg, caption);
      if (mp) {
        for (const Hotspot& h : mp->hotspots) {
          child(pg, hotspotObject(hotspotName(map, h), h.rect, h.rect.h, h.caption, binding(map, h),
                                  {0.70f, 0.70f, 0.62f}, colour::kDark));
        }
      }
      // Every page carries the close button, so it shows exactly while a page does.
      if (!closeBinding.empty())
        child(pg, button("Close", kCloseSpot.x, kCloseSpot.y, kCloseSpot.w, kCloseSpot.h, "X",
                         {call("Inventory", "ItemWakuNo" + std::to_string(map.room), closeBinding)}, colour::kQuiet));
      child(strip, pg);
    }
  return items;
}

json musicWindow(int room) {
  std::string type = core::bgmManagerTypeName(room);
  // The window over a shade of the whole screen, which takes the presses it leaves.
  json window = object("BgmWindow", core::kBgmWindowClosed.x, 0, 900, 600);
  json shade = object("Shade", 0, 0, kCanvasWidth, kCanvasHeight);
  image(shade, kShade);
  child(window, shade);
  json panel = object("Panel", 0, 0, 900, 600);
  image(panel, colour::kPanel);
  child(window, panel);
  json title = object("Title", 0, 220, 800, 100);
  text(title, "music", 48);
  child(window, title);
  json volume = object("Volume", 0, 60, 700, 110);
  image(volume, colour::kQuiet);
  slider(volume, 0, 1, 1, {call("Controls/Music", type, "click_slider")});
  child(window, volume);
  child(window, button("Play", -220, -100, 300, 110, "play", {call("Controls/Music", type, "BgmPlay")}));
  child(window, button("Stop", 220, -100, 300, 110, "stop", {call("Controls/Music", type, "BgmStop")}));
  child(window, button("Close", 0, -230, 300, 110, "close", {call("Controls/Music", type, "CloseBgmWindow")},
                       colour::kQuiet));
  return window;
}

json controls(int room) {
  json c = object("Controls");
  json music = object("Music");
  audio(music, "bgm" + core::twoDigits(room), true, 0.8f);
  component(music, core::bgmManagerTypeName(room),
            {{"BgmWindow", "Controls/BgmWindow"}, {"AudioSource_BGM", "Controls/Music"},
             {"slider3", "Controls/BgmWindow/Volume"}});
  child(c, music);
  child(c, button("MusicButton", kMusicSpot.x, kViewY + kMusicSpot.y, kMusicSpot.w, kMusicSpot.h, "music",
                  {call("Controls/Music", core::bgmManagerTypeName(room), "OpenBgmWindow")}, colour::kQuiet));
  child(c, musicWindow(room));
  return c;
}

json controller(const rooms::RoomData& t) {
  json fields = {{"PanelRooms", "Rooms/PanelRooms"}, {"PanelItems", "Items/PanelItems"}};
  for (int slot = 1; slot <= core::kItems; ++slot)
    fields["Waku" + std::to_string(slot)] = "Inventory/Slot" + std::to_string(slot) + "/Waku" + std::to_string(slot);
  json c = object("Controller");
  for (const auto& f : t.controller->extraFields) {
    fields[f.name] = "Controller/" + f.name;
    json extra = object(f.name);
    if (f.audio) audio(extra, f.clip, true);
    child(c, extra);
  }
  component(c, rooms::controllerTypeName(t.room), fields);
  return c;
}

json roomScene(const rooms::RoomData& t, const RoomMap& map) {
  json objects = json::array();
  addSingletons(objects);
  json background = object("Background", 0, 0, kCanvasWidth, kCanvasHeight);
  image(background, colour::kBackground);
  objects.push_back(background);
  // Drawing order, later over earlier: the menu windows cover the room, the loading cover all.
  objects.push_back(viewStrip(map));
  if (std::optional<json> looks = roomLooks(map)) objects.push_back(std::move(*looks));
  addPuzzles(objects, t.room, [&](const std::string& piece) { return puzzlePlace(map, piece); });
  objects.push_back(inventoryBar(t.room, map));
  objects.push_back(controller(t));
  objects.push_back(closeUpStrip(map, hasInventory(t.room) ? "ITEM_CLOSE" : ""));
  objects.push_back(controls(t.room));
  addRoomWindows(objects, t.room);
  addLoadingCover(objects);
  return scene(std::move(objects), "Room " + std::to_string(t.room) + ", generated from its tables and its map.");
}

}  // namespace

void buildRooms(Sink& sink, const std::filesystem::path& mapsDir) {
  for (const rooms::RoomData* t : rooms::allRooms())
    if (t->controller) sink.add(screens::roomScene(t->room), roomScene(*t, readMap(mapFile(mapsDir, t->room))));
}

}  // namespace gen
