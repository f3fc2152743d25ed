#pragma once
// ItemWakuNo2 .. ItemWakuNo15: the slot taps, the selection frames and the close-up's close
// button. The selection lives in the room store as the items' selected flags; after any
// operation here at most one is set, and frame N is shown exactly while item N's is.
//
// Fields from the scene, all required:
//   Waku1 .. Waku10  the selection frames of slots 1 to 10 (the view controller's WakuN)
//   PanelItems       the close-up strip, moved here only to close it
// Operations: ITEM01waku .. ITEM10waku (slot buttons), ITEM_CLOSE (close button); the
// private ITEM01wakuON .. / ITEM01wakuOFF .. select and deselect.
#include <array>

#include "inventory/data/tables.h"
#include "platform/reflect.h"

namespace inventory {

class ItemWaku : public platform::Component {
 public:
  explicit ItemWaku(int room) : room_(room) {}

  std::array<platform::Obj, kSlots> Waku;
  platform::Obj PanelItems;

  // No selection survives into a new visit of the room, also one a continue read back.
  void Awake() override;

  void tap(int slot);
  void select(int slot);
  void deselect(int slot);
  void ITEM_CLOSE();

 private:
  bool flag(int index) const;
  int room_;
};

void registerItemWaku(platform::TypeRegistry& registry);

}  // namespace inventory
