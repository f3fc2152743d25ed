/*
 * Checks, resets and persists boolean flags, and finds the live store for a room number. Saving
 * and loading build one settings key per index through keyOf() and work on the live copy, while
 * set and reset change the object they are called on. A change therefore reaches the settings only
 * with a later save. Room stores are template types, so a table of getters turns a runtime number
 * into the right one.
 */
#include "core/flag_store.h"

#include <array>
#include <cstdio>

#include "platform/services.h"

namespace core {

void FlagStore::outside(int index) const {
  platform::fail("flag " + std::to_string(index) + " is outside " + typeName() + " (" + std::to_string(size()) +
                 " flags)");
}

// get() is called for its range check alone, since indexing the vector checks nothing.
void FlagStore::set(int index, bool value) {
  get(index);
  flags[index] = value;
}

// Keeps the number of flags and leaves the stored settings as they were.
void FlagStore::ResetFlags() { flags.assign(flags.size(), false); }

void FlagStore::SaveFlags() {
  for (int i = 0; i < live().size(); ++i) platform::settings().set(keyOf(i), live().flags[i] ? 1 : 0);
}

void FlagStore::LoadFlags() {
  for (int i = 0; i < live().size(); ++i) live().flags[i] = platform::settings().get(keyOf(i)) != 0;
}

static std::string threeDigits(int index) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", index);
  return buf;
}

std::string globalSaveKey(int index) { return "gd" + threeDigits(index); }

// The room is not padded, the index is: room 2, flag 7 gives no2flag007. Changing either form
// orphans progress already saved.
std::string roomSaveKey(int room, int index) {
  return "no" + std::to_string(room) + "flag" + threeDigits(index);
}

std::string roomStoreTypeName(int room) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "no%02dFlagManager", room);
  return buf;
}

namespace {

template <int... Rooms>
struct RoomTable {
  using Get = FlagStore& (*)();
  // Entry i must serve room kFirstRoom + i, so the list in Rooms has to run from 2 to 15 in order
  // without gaps.
  static constexpr std::array<Get, sizeof...(Rooms)> getters{
      [] () -> FlagStore& { return *RoomFlagManager<Rooms>::Instance(); }...};

  static void registerAll(platform::TypeRegistry& registry) {
    (registerOne<Rooms>(registry), ...);
  }

  template <int Room>
  static void registerOne(platform::TypeRegistry& registry) {
    // The 256 flags come from the constructor, not from the scene.
    platform::TypeBuilder<RoomFlagManager<Room>>(RoomFlagManager<Room>::kTypeName)
        .op("ResetFlags", &RoomFlagManager<Room>::ResetFlags)
        .op("SaveFlags", &RoomFlagManager<Room>::SaveFlags)
        .op("LoadFlags", &RoomFlagManager<Room>::LoadFlags)
        .registerIn(registry);
  }
};

using Rooms = RoomTable<2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>;

}  // namespace

FlagStore& roomStore(int room) {
  if (room < kFirstRoom || room > kLastRoom) platform::fail("there is no room " + std::to_string(room));
  return Rooms::getters[room - kFirstRoom]();
}

FlagStore& globalStore() { return *GdManager::Instance(); }

void registerFlagStores(platform::TypeRegistry& registry) {
  platform::TypeBuilder<GdManager>(GdManager::kTypeName)
      .field("flags", &GdManager::flags,
             std::function<std::string(const std::vector<bool>&)>(
                 [](const std::vector<bool>& f) -> std::string {
                   if (f.size() >= kMinGlobalFlags) return "";
                   return "the global store needs at least 25 flags, the scene gives " +
                          std::to_string(f.size());
                 }))
      .op("ResetFlags", &GdManager::ResetFlags)
      .op("SaveFlags", &GdManager::SaveFlags)
      .op("LoadFlags", &GdManager::LoadFlags)
      .registerIn(registry);
  Rooms::registerAll(registry);
}

}  // namespace core
