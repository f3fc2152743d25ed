#include "inventory/icons.h"
#include "core/names.h"

#include "core/flag_store.h"
#include "inventory/common.h"
#include "rooms/data/room.h"

namespace inventory {

// The store is fetched once a pass, as the rule runners do: nothing else runs between slots.
// When it holds every flag the slots read, the reads need no check of their own.
void IconShowDel::Update() {
  const core::FlagStore& store = core::roomStore(room_);
  if (store.size() > core::usedFlag(kSlots)) {
    const std::vector<bool>& flags = store.flags;
    // Unsigned, as the slots' flags are: the bit's address then takes no sign fix-up.
    update([&flags](int f) -> bool { return flags[static_cast<std::uint32_t>(f)]; });
  } else {
    update([&store](int f) { return store.get(f); });
  }
}

template <class Read>
void IconShowDel::update(Read&& read) {
  for (int n = 1; n <= kSlots; ++n) {
    const platform::Obj& icon = Item[n - 1];
    // The used flag is read only for a held item.
    if (!read(core::heldFlag(n)))
      detail::setShown(icon, false);
    else
      detail::setShown(icon, !read(core::usedFlag(n)));
  }
}

void registerIconShowDel(platform::TypeRegistry& registry) {
  rooms::registerForEveryRoom(registry, [](const rooms::RoomData& r) {
    const int room = r.room;
    platform::TypeBuilder<IconShowDel> b(core::familyName("IconShowDel", room),
                                         [room] { return std::make_unique<IconShowDel>(room); });
    for (int n = 1; n <= kSlots; ++n)
      b.objectField("Item" + std::to_string(n), platform::Needs::Nothing,
                    [n](IconShowDel& c, platform::Obj o) { c.Item[n - 1] = o; });
    return std::vector<platform::TypeInfo>{b.build()};
  });
}

}  // namespace inventory
