#pragma once
// IconShowDelNo2 .. IconShowDelNo15: the slot icons, redrawn from the room store every frame.
//
// Fields from the scene: Item1 .. Item10, the icon objects of slots 1 to 10 (all ten are
// required, also in rooms that never give some items; those may stay empty pictures).
#include <array>

#include "inventory/data/tables.h"
#include "platform/reflect.h"

namespace inventory {

class IconShowDel : public platform::Component {
 public:
  explicit IconShowDel(int room) : room_(room) {}

  std::array<platform::Obj, kSlots> Item;

  // Slot N's icon shows exactly while item N is held and not used up, in both directions
  // every frame, so a take-back that clears a used flag brings the icon back.
  void Update() override;

 private:
  template <class Read>
  void update(Read&& read);
  int room_;
};

void registerIconShowDel(platform::TypeRegistry& registry);

}  // namespace inventory
