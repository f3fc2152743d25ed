// Room scenes from the room tables: the view strip and close-up strip with labelled
// pictures, the inventory bar, the music window, the menu windows, and a panel with one
// button per operation of the room's controller.
#include <cstdio>

#include "content/generator/gen.h"
#include "core/sound.h"
#include "rooms/controller.h"
#include "rooms/room.h"
#include "screens/common.h"

namespace gen {

namespace {

constexpr float kViewY = 440;      // centre of the view area
constexpr float kViewHeight = 1000;
constexpr float kBarY = -140;      // inventory bar
constexpr float kSlot = 104;

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

Rgb viewColour(int view) {
  float t = static_cast<float>(view % 12) / 12.0f;
  return {0.25f + 0.3f * t, 0.35f, 0.55f - 0.3f * t};
}

json viewStrip(int room) {
  json rooms = object("Rooms", 0, kViewY);
  json& strip = child(rooms, object("PanelRooms"));
  for (int v = 1; v <= rooms::viewCount(room); ++v) {
    json pic = object("View" + std::to_string(v), core::kStripStep * float(v - 1), 0,
                      kCanvasWidth, kViewHeight);
    image(pic, viewColour(v));
    text(pic, "view " + std::to_string(v), 64);
    child(strip, pic);
  }
  return rooms;
}

json closeUpStrip(int room, const std::string& closeBinding) {
  json items = object("Items", 0, kViewY);
  json& strip = child(items, object("PanelItems", core::kClosedCloseUp.x, 0));
  const core::CloseUpLayout& layout = rooms::closeUpLayout(room);
  for (int item = 1; item <= core::kItems; ++item)
    for (int p = 1; p <= layout.pages[item - 1]; ++p) {
      int index = layout.index(item, p);
      json pg = object("Page" + std::to_string(item) + "_" + std::to_string(p),
                       -core::kStripStep * float(index), 0, 900, 900);
      image(pg, {0.85f, 0.85f, 0.80f});
      text(pg, "item " + std::to_string(item) + " page " + std::to_string(p), 56, colour::dark);
      // Every page carries the close button, so it shows exactly while a page does.
      if (!closeBinding.empty())
        child(pg, button("Close", -380, 380, 120, 120, "X",
                         {call("Inventory", "ItemWakuNo" + std::to_string(room), closeBinding)},
                         colour::quiet));
      child(strip, pg);
    }
  return items;
}

json operationPanel(const rooms::RoomData& t) {
  std::string type = rooms::controllerTypeName(t.room);
  std::vector<PanelButton> buttons;
  for (const auto& op : t.controller->operations) buttons.push_back({op.name, op.name, call("Controller", type, op.name)});
  const core::CloseUpLayout& layout = rooms::closeUpLayout(t.room);
  for (int item = 1; item <= core::kItems; ++item)
    for (int p = 1; p <= layout.pages[item - 1]; ++p) {
      std::string name = core::pageSetterName(item, p);
      buttons.push_back({name, name, call("Controller", type, name)});
    }
  buttons.push_back({"music", "music", call("Controls/Music", core::bgmManagerTypeName(t.room), "OpenBgmWindow")});
  return buttonPanel("Ops", 0, -610, 1060, 620, buttons, 6);
}

// Many views are reached by no rule (a lock opens them, or the scene's own spots would):
// a grid of the view setters over the foot of the view area.
json viewPanel(const rooms::RoomData& t) {
  std::string type = rooms::controllerTypeName(t.room);
  std::vector<PanelButton> buttons;
  for (int v = 1; v <= rooms::viewCount(t.room); ++v)
    buttons.push_back({core::viewSetterName(v), std::to_string(v), call("Controller", type, core::viewSetterName(v))});
  return buttonPanel("Views", 0, kViewY - kViewHeight / 2 + 170, 1060, 320, buttons, 15);
}

json musicWindow(int room) {
  std::string type = core::bgmManagerTypeName(room);
  json window = object("BgmWindow", core::kBgmWindowClosed.x, 0, 900, 600);
  image(window, colour::panel);
  json title = object("Title", 0, 220);
  text(title, "music", 48);
  child(window, title);
  json volume = object("Volume", 0, 60, 700, 60);
  image(volume, colour::quiet);
  slider(volume, 0, 1, 1, {call("Controls/Music", type, "click_slider")});
  child(window, volume);
  child(window, button("Play", -220, -100, 300, 110, "play", {call("Controls/Music", type, "BgmPlay")}));
  child(window, button("Stop", 220, -100, 300, 110, "stop", {call("Controls/Music", type, "BgmStop")}));
  child(window, button("Close", 0, -230, 300, 90, "close", {call("Controls/Music", type, "CloseBgmWindow")},
                       colour::quiet));
  return window;
}

json controls(const rooms::RoomData& t) {
  int room = t.room;
  json c = object("Controls");
  json music = object("Music");
  audio(music, "bgm" + two(room), true, 0.8f);
  component(music, core::bgmManagerTypeName(room),
            {{"BgmWindow", "Controls/BgmWindow"}, {"AudioSource_BGM", "Controls/Music"},
             {"slider3", "Controls/BgmWindow/Volume"}});
  child(c, music);
  child(c, operationPanel(t));
  child(c, viewPanel(t));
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
    if (f.audio) audio(extra, f.name == "Taki_BGM" ? "water" + two(t.room) : "ambient" + two(t.room), true);
    child(c, extra);
  }
  component(c, rooms::controllerTypeName(t.room), fields);
  return c;
}

// Where room 2's puzzles lie until the room has its map: each lock on a view of its own, the
// props side by side on one view.
PuzzlePlace room2Place(const std::string& piece) {
  auto onView = [](int v, float x, float y) { return PuzzlePlace{"Rooms/PanelRooms/View" + std::to_string(v), x, y}; };
  if (piece == "No02box1Answer") return onView(6, 0, 180);
  if (piece == "No02box2Answer") return onView(40, 0, 180);
  if (piece == "No02box3Answer") return onView(37, 0, 180);
  if (piece == "Kesi1") return onView(28, -360, 250);
  if (piece == "Kesi2") return onView(28, -120, 250);
  if (piece == "Kesi3") return onView(28, 120, 250);
  if (piece == "Kesi12") return onView(28, 360, 250);
  throw std::runtime_error("generator: room 2 has no place for " + piece);
}

json roomScene(const rooms::RoomData& t) {
  json objects = json::array();
  addSingletons(objects);
  json background = object("Background", 0, 0, kCanvasWidth, kCanvasHeight);
  image(background, colour::background);
  objects.push_back(background);
  // Drawing order, later over earlier: an open close-up covers the view and its setters, the
  // menu windows cover everything.
  objects.push_back(viewStrip(t.room));
  addPuzzles(objects, t.room, room2Place);
  objects.push_back(inventoryBar(t.room, kBarY, kSlot));
  objects.push_back(controller(t));
  objects.push_back(controls(t));
  objects.push_back(closeUpStrip(t.room, hasInventory(t.room) ? "ITEM_CLOSE" : ""));
  addRoomWindows(objects, t.room);
  return scene(std::move(objects), "Room " + std::to_string(t.room) + ", generated from its table.");
}

}  // namespace

void buildRooms(Sink& sink) {
  for (const rooms::RoomData* t : rooms::allRooms())
    if (t->controller) sink.add(screens::roomScene(t->room), roomScene(*t));
}

}  // namespace gen

