#pragma once
// MoveAboutItemsNo2 .. : opens the selected item's close-up on the page the room's open
// rules (inventory/data/tables.h) choose. It only reads flags and moves the strip.
//
// Fields from the scene, required: PanelItems, the close-up strip.
// Operations: OpenItemN for every item with pages in the room's close-up (room 4: 1..8), and
// the page setters ITEM1_1 .. of the room's layout, the same names and positions as the view
// controller's.
#include "inventory/data/tables.h"
#include "platform/reflect.h"

namespace inventory {

class MoveAboutItems : public platform::Component {
 public:
  MoveAboutItems(int room, const core::CloseUpLayout& layout, const OpenRules& rules)
      : room_(room), layout_(layout), rules_(rules) {}

  platform::Obj PanelItems;

  // Nothing unless the item is selected; then the first rule that holds shows its page.
  void open(int item);
  void showPage(int item, int page);

 private:
  int room_;
  const core::CloseUpLayout& layout_;
  const OpenRules& rules_;
};

// MoveAboutItemsNoR for every room whose open rules are written.
void registerChoosers(platform::TypeRegistry& registry);

}  // namespace inventory
