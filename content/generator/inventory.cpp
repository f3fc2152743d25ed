// The inventory bar of a room scene, across the foot of the screen: ten slots in two rows of
// five, each a button with its icon, which shows the item's name (the icon's variants under
// it, each a word for the state it shows, so an empty slot shows none) and its selection frame
// beside it; the look button of an item is part of its frame, so it shows exactly while the
// item is selected, in the column beside the slots; the bar's four components on the bar
// itself, which is never hidden.
#include <tuple>
#include <vector>

#include "content/generator/gen.h"
#include "content/generator/map.h"
#include "rooms/data/room.h"
#include "platform/reflect.h"

namespace gen {

namespace {

// Six columns: five of slots, the last for the look button, which spans both rows.
constexpr float kColumn = 176, kSlotWidth = 168, kSlotHeight = 132, kRow = 140;
constexpr float kLookX = 2.5f * kColumn;
constexpr float kFrame = 6;          // in the gap round the slot, clear of its neighbours
constexpr float kStateHeight = 54;  // two lines of a variant's word

float slotX(int n) { return (static_cast<float>((n - 1) % 5) - 2.5f) * kColumn; }
float slotY(int n) { return n <= 5 ? kRow / 2 : -kRow / 2; }

std::string slotTap(int n) { return "ITEM" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "waku"; }
bool registered(const std::string& type) { return platform::TypeRegistry::global().find(type) != nullptr; }

// The selection frame: an outline just outside the slot, so it covers none of its words.
json selectionFrame(int n) {
  json frame = object("Waku" + std::to_string(n), 0, 0, kSlotWidth, kSlotHeight);
  const Rgb c = colour::kFrame;
  const float w = (kSlotWidth + kFrame) / 2, h = (kSlotHeight + kFrame) / 2;
  const float across = kSlotWidth + 2 * kFrame, down = kSlotHeight + 2 * kFrame;
  for (auto [name, x, y, width, height] : {std::tuple{"Top", 0.0f, h, across, kFrame},
                                          std::tuple{"Bottom", 0.0f, -h, across, kFrame},
                                          std::tuple{"Left", -w, 0.0f, kFrame, down},
                                          std::tuple{"Right", w, 0.0f, kFrame, down}}) {
    json edge = object(name, x, y, width, height);
    image(edge, c);
    child(frame, edge);
  }
  return frame;
}

}  // namespace

bool hasInventory(int room) { return registered("ItemWakuNo" + std::to_string(room)); }

json inventoryBar(int room, const RoomMap& map) {
  const std::string r = std::to_string(room);
  json bar = object("Inventory", 0, kBarY, kCanvasWidth, kBarHeight);
  image(bar, colour::kPanel);
  const rooms::RoomData& data = rooms::roomData(room);
  const core::ObjectRules* variants = &data.iconVariants;
  const inventory::OpenRules* opens = data.closeUpRules ? &*data.closeUpRules : nullptr;
  auto opensItem = [&](int n) {
    if (opens)
      for (const auto& item : *opens)
        if (item.item == n) return true;
    return false;
  };
  bool selection = hasInventory(room);

  json icons = json::object(), frames = json::object(), iconFields = json::object();
  for (int n = 1; n <= 10; ++n) {
    std::string slotPath = "Inventory/Slot" + std::to_string(n);
    json slot = object("Slot" + std::to_string(n), slotX(n), slotY(n), kSlotWidth, kSlotHeight);
    image(slot, colour::kQuiet);
    if (selection) onClick(slot, {call("Inventory", "ItemWakuNo" + r, slotTap(n))});

    // IconN_k belongs under icon N. A variant covers the ones after it, so the first still
    // shown is the one read.
    std::vector<std::string> own;
    if (variants)
      for (const auto& rule : *variants)
        for (const auto& name : rule.objects)
          if (name.rfind("Icon" + std::to_string(n) + "_", 0) == 0) own.push_back(name);
    // The name fills the slot, or its upper part where a variant's word may show below it.
    const MapItem* named = map.item(n);
    const float nameHeight = own.empty() ? kSlotHeight - 4 : 72;
    const float iconY = (kSlotHeight - 4 - nameHeight) / 2;
    json icon = object("Item" + std::to_string(n), 0, iconY, kSlotWidth - 4, nameHeight);
    image(icon, {0.9f, 0.9f, 0.9f});
    if (named) text(icon, named->name, 30, colour::kDark);
    const float below = -(kSlotHeight - 4) / 2 + kStateHeight / 2 - iconY;
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
      json v = object(*it, 0, below, kSlotWidth - 4, kStateHeight);
      image(v, {0.6f, 0.3f, 0.7f});
      if (const std::string* word = named ? named->state(*it) : nullptr) text(v, *word, 22);
      child(icon, v);
      iconFields[*it] = slotPath + "/Item" + std::to_string(n) + "/" + *it;
    }
    child(slot, icon);

    json frame = selectionFrame(n);
    if (opensItem(n))
      child(frame, button("OpenItem" + std::to_string(n), kLookX - slotX(n), -slotY(n), kSlotWidth, 2 * kRow - 8,
                          "look", {call("Inventory", "MoveAboutItemsNo" + r, "OpenItem" + std::to_string(n))},
                          colour::kButton));
    child(slot, frame);
    child(bar, slot);
    icons["Item" + std::to_string(n)] = slotPath + "/Item" + std::to_string(n);
    frames["Waku" + std::to_string(n)] = slotPath + "/Waku" + std::to_string(n);
  }

  if (registered("IconShowDelNo" + r)) component(bar, "IconShowDelNo" + r, icons);
  if (variants && registered("ItemIconNo" + r)) component(bar, "ItemIconNo" + r, iconFields);
  if (selection) {
    json f = frames;
    f["PanelItems"] = "Items/PanelItems";
    component(bar, "ItemWakuNo" + r, f);
  }
  if (opens && registered("MoveAboutItemsNo" + r))
    component(bar, "MoveAboutItemsNo" + r, {{"PanelItems", "Items/PanelItems"}});
  return bar;
}

}  // namespace gen
