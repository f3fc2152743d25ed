/*
 * Keeps one item selected at a time by writing the selected flags of the room store and the frames
 * together. A tap reads the held, selected and used flags and passes on to select or deselect;
 * closing the strip and entering the room clear the whole selection. The component holds no copy
 * of the selection, so the store decides what the next tap does.
 */
#include "inventory/selection.h"
#include "core/names.h"

#include "core/flag_store.h"
#include "core/sound.h"
#include "inventory/common.h"
#include "rooms/data/room.h"

namespace inventory {

bool ItemWaku::flag(int index) const { return core::roomFlag(room_, index); }

void ItemWaku::Awake() {
  for (const platform::Obj& frame : Waku) detail::setShown(frame, false);
  for (int n = 1; n <= kSlots; ++n) core::setRoomFlag(room_, core::selectedFlag(n), false);
}

// An item not held or already used ignores the tap, even while its selected flag is set.
void ItemWaku::tap(int slot) {
  const int held = core::heldFlag(slot), selected = core::selectedFlag(slot),
            used = core::usedFlag(slot);
  // Slot 1 selects and deselects without a sound in every room; the others click first.
  if (!flag(selected) && flag(held) && !flag(used)) {
    if (slot != 1) core::playSE(core::SeClick);
    select(slot);
  } else if (flag(selected) && flag(held) && !flag(used)) {
    if (slot != 1) core::playSE(core::SeClick);
    deselect(slot);
  }
}

void ItemWaku::select(int slot) {
  // Every flag before any frame, so a missing frame cannot leave two items selected.
  for (int n = 1; n <= kSlots; ++n) core::setRoomFlag(room_, core::selectedFlag(n), n == slot);
  for (int n = 1; n <= kSlots; ++n) detail::setShown(Waku[n - 1], n == slot);
}

// Touches only this slot, which must be 1 to 10 because it indexes Waku.
void ItemWaku::deselect(int slot) {
  core::setRoomFlag(room_, core::selectedFlag(slot), false);
  detail::setShown(Waku[slot - 1], false);
}

void ItemWaku::ITEM_CLOSE() {
  core::playSE(core::SeClick);
  PanelItems.setLocalPosition(core::kClosedCloseUp);
  // Clears all ten, whichever item the strip was showing.
  for (int n = 1; n <= kSlots; ++n) core::setRoomFlag(room_, core::selectedFlag(n), false);
  for (const platform::Obj& frame : Waku) detail::setShown(frame, false);
}

void registerItemWaku(platform::TypeRegistry& registry) {
  using platform::Arg;
  using platform::ArgKind;
  rooms::registerForEveryRoom(registry, [](const rooms::RoomData& r) {
    const int room = r.room;
    platform::TypeBuilder<ItemWaku> b(core::familyName("ItemWaku", room),
                                      [room] { return std::make_unique<ItemWaku>(room); });
    for (int n = 1; n <= kSlots; ++n)
      b.objectField("Waku" + std::to_string(n), platform::Needs::Nothing,
                    [n](ItemWaku& c, platform::Obj o) { c.Waku[n - 1] = o; });
    b.field("PanelItems", &ItemWaku::PanelItems);
    for (int n = 1; n <= kSlots; ++n) {
      // Padded to two digits: slot 1 gives ITEM01waku, slot 10 ITEM10waku.
      const std::string slot = "ITEM" + core::twoDigits(n) + "waku";
      // The slot number is captured by value, since the loop variable is gone when the operation
      // runs.
      b.op(slot, ArgKind::None, [n](ItemWaku& c, const Arg&) { c.tap(n); });
      b.op(
          slot + "ON", ArgKind::None, [n](ItemWaku& c, const Arg&) { c.select(n); }, false);
      b.op(
          slot + "OFF", ArgKind::None, [n](ItemWaku& c, const Arg&) { c.deselect(n); }, false);
    }
    b.op("ITEM_CLOSE", &ItemWaku::ITEM_CLOSE);
    return std::vector<platform::TypeInfo>{b.build()};
  });
}

}  // namespace inventory
