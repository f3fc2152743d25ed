/*
 * Shows an item's close-up by moving one panel to the position of the wanted page. Each room with
 * close-up rules gets its own registered type, whose operations either open an item by its rules
 * or go straight to a page.
 */
#include "inventory/chooser.h"
#include "core/names.h"

#include "core/flag_store.h"
#include "inventory/common.h"
#include "rooms/data/room.h"

namespace inventory {

// Only the first entry for the item counts, even if its needs are not met, and within it the first
// rule that holds wins; so the order of rules matters. With no match the panel stays put.
void MoveAboutItems::open(int item) {
  if (!core::roomFlag(room_, core::selectedFlag(item))) return;
  for (const ItemOpenRules& entry : rules_) {
    if (entry.item != item) continue;
    if (!core::holds(room_, entry.needs)) return;
    for (const OpenRule& rule : entry.rules)
      if (core::holds(room_, rule.when)) {
        showPage(item, rule.page);
        return;
      }
    return;
  }
}

void MoveAboutItems::showPage(int item, int page) { PanelItems.setLocalPosition(layout_.position(item, page)); }

void registerChoosers(platform::TypeRegistry& registry) {
  using platform::Arg;
  using platform::ArgKind;
  rooms::registerForEveryRoom(registry, [](const rooms::RoomData& r) {
    std::vector<platform::TypeInfo> types;
    if (!r.closeUpRules) return types;
    // The factory captures r by reference, so the room data must outlive it.
    platform::TypeBuilder<MoveAboutItems> b(core::familyName("MoveAboutItems", r.room), [&r] {
      return std::make_unique<MoveAboutItems>(r.room, r.closeUp, *r.closeUpRules);
    });
    b.field("PanelItems", &MoveAboutItems::PanelItems);
    for (int item = 1; item <= kSlots; ++item) {
      if (r.closeUp.pages[item - 1] == 0) continue;  // room 4 has no OpenItem9 or OpenItem10
      b.op("OpenItem" + std::to_string(item), ArgKind::None, [item](MoveAboutItems& c, const Arg&) { c.open(item); });
    }
    for (int item = 1; item <= kSlots; ++item)
      for (int p = 1; p <= r.closeUp.pages[item - 1]; ++p)
        b.op(core::pageSetterName(item, p), ArgKind::None,
             [item, p](MoveAboutItems& c, const Arg&) { c.showPage(item, p); });
    types.push_back(b.build());
    return types;
  });
}

}  // namespace inventory
