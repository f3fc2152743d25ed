#include "inventory/chooser.h"

#include "core/flag_store.h"
#include "inventory/common.h"
#include "rooms/layout.h"

namespace inventory {

void MoveAboutItems::open(int item) {
  if (!core::roomFlag(table_.room, core::selectedFlag(item))) return;
  for (const ItemOpenRules& entry : table_.items) {
    if (entry.item != item) continue;
    if (!rooms::holds(table_.room, entry.needs)) return;
    for (const OpenRule& rule : entry.rules)
      if (rooms::holds(table_.room, rule.when)) {
        showPage(item, rule.page);
        return;
      }
    return;
  }
}

void MoveAboutItems::showPage(int item, int page) {
  PanelItems.setLocalPosition(rooms::closeUpLayout(table_.room).position(item, page));
}

void registerChoosers(platform::TypeRegistry& registry) {
  using platform::Arg;
  using platform::ArgKind;
  for (const OpenTable& t : openTables()) {
    std::vector<std::string> faults = check(t);
    if (!faults.empty()) platform::fail("close-up open rules are faulty: " + faults.front());
    platform::TypeBuilder<MoveAboutItems> b(detail::familyName("MoveAboutItems", t.room),
                                            [&t] { return std::make_unique<MoveAboutItems>(t); });
    b.field("PanelItems", &MoveAboutItems::PanelItems);
    const rooms::CloseUpLayout& layout = rooms::closeUpLayout(t.room);
    for (int item = 1; item <= kSlots; ++item) {
      if (layout.pages[item - 1] == 0) continue;  // room 4 has no OpenItem9 or OpenItem10
      b.op("OpenItem" + std::to_string(item), ArgKind::None,
           [item](MoveAboutItems& c, const Arg&) { c.open(item); });
    }
    for (int item = 1; item <= kSlots; ++item)
      for (int p = 1; p <= layout.pages[item - 1]; ++p)
        b.op(rooms::pageSetterName(item, p), ArgKind::None,
             [item, p](MoveAboutItems& c, const Arg&) { c.showPage(item, p); });
    platform::registerRequiringObjects(registry, b.build());
  }
}

}  // namespace inventory
