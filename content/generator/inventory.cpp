// The inventory bar of a room scene: ten slots, each a button with its icon (the icon's
// variants under it, so an empty slot shows none) and its selection frame beside it; a row
// of buttons that open the selected item's close-up; the bar's four components on the bar
// itself, which is never hidden.
#include "content/generator/gen.h"
#include "rooms/room.h"
#include "platform/reflect.h"

namespace gen {

namespace {
std::string slotTap(int n) { return "ITEM" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "waku"; }
bool registered(const std::string& type) { return platform::TypeRegistry::global().find(type) != nullptr; }
}  // namespace

bool hasInventory(int room) { return registered("ItemWakuNo" + std::to_string(room)); }

json inventoryBar(int room, float y, float slotSize) {
  const std::string r = std::to_string(room);
  json bar = object("Inventory", 0, y, slotSize * 10 + 20, slotSize + 20);
  image(bar, colour::panel);
  const rooms::RoomData& data = rooms::roomData(room);
  const core::ObjectRules* variants = &data.iconVariants;
  const inventory::OpenRules* opens = data.closeUpRules ? &*data.closeUpRules : nullptr;
  bool selection = hasInventory(room);

  json icons = json::object(), frames = json::object(), iconFields = json::object();
  for (int n = 1; n <= 10; ++n) {
    std::string slotPath = "Inventory/Slot" + std::to_string(n);
    json slot = object("Slot" + std::to_string(n), (static_cast<float>(n) - 5.5f) * slotSize, 0,
                       slotSize - 8, slotSize - 8);
    image(slot, colour::quiet);
    if (selection) onClick(slot, {call("Inventory", "ItemWakuNo" + r, slotTap(n))});

    json icon = object("Item" + std::to_string(n), 0, 0, slotSize - 24, slotSize - 24);
    image(icon, {0.9f, 0.9f, 0.9f});
    text(icon, std::to_string(n), 28, colour::dark);
    if (variants)
      for (const auto& rule : *variants)
        for (const auto& name : rule.objects) {
          // IconN_k belongs under icon N.
          if (name.rfind("Icon" + std::to_string(n) + "_", 0) != 0) continue;
          json v = object(name, 0, -18, slotSize - 36, 24);
          image(v, {0.6f, 0.3f, 0.7f});
          text(v, name, 16);
          child(icon, v);
          iconFields[name] = slotPath + "/Item" + std::to_string(n) + "/" + name;
        }
    child(slot, icon);

    json frame = object("Waku" + std::to_string(n), 0, 0, slotSize - 2, slotSize - 2);
    image(frame, {colour::frame.r, colour::frame.g, colour::frame.b, 0.5f});
    child(slot, frame);
    child(bar, slot);
    icons["Item" + std::to_string(n)] = slotPath + "/Item" + std::to_string(n);
    frames["Waku" + std::to_string(n)] = slotPath + "/Waku" + std::to_string(n);
  }

  if (opens) {
    json row = object("Open", 0, -(slotSize / 2 + 40), slotSize * 10, 56);
    for (const auto& item : *opens) {
      std::string n = std::to_string(item.item);
      child(row, button("OpenItem" + n, (static_cast<float>(item.item) - 5.5f) * slotSize, 0,
                        slotSize - 12, 50, "look", {call("Inventory", "MoveAboutItemsNo" + r, "OpenItem" + n)},
                        colour::quiet));
    }
    child(bar, row);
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
