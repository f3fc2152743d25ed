#pragma once
// Flag stores: all progress is booleans by index, written to stored settings one integer per
// flag under the store's key format.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/strips.h"
#include "platform/reflect.h"

namespace core {

class FlagStore : public platform::Component {
 public:
  std::vector<bool> flags;

  // Checked access: an index outside the store ends the call with the engine's error. Inline:
  // the per-frame rules read dozens of flags a frame.
  bool get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) outside(index);
    return flags[static_cast<std::size_t>(index)];
  }
  void set(int index, bool value);
  int size() const { return static_cast<int>(flags.size()); }

  void ResetFlags();
  // Writes every flag (1 or 0) under its key, in index order; reads every flag back, any
  // non-zero value as true, a missing key as false.
  void SaveFlags();
  void LoadFlags();

  virtual std::string keyOf(int index) const = 0;

 protected:
  // The store's live copy, reached afresh for every access.
  virtual FlagStore& live() = 0;

 private:
  [[noreturn]] void outside(int index) const;
};

// Global flags, by the game's own names for them (ConsentDoneFlag, not the kName of the
// code's constants), like the room flags below and every room's own.
inline constexpr int ConsentDoneFlag = 0;
inline constexpr int NonPersonalisedAdsFlag = 1;
inline constexpr int VideoAdFlag = 2;
inline constexpr int OfflineFlag = 3;
inline constexpr int kMinGlobalFlags = 25;
constexpr int roomClearedFlag(int room) { return room + 9; }

// Room flags, the same split in every room.
constexpr int heldFlag(int item) { return item; }
constexpr int selectedFlag(int item) { return 10 + item; }
constexpr int usedFlag(int item) { return 20 + item; }
// The other way: the item (1..kItems) whose held, selected or used flag this is; 0 for a flag
// that is not one.
constexpr int heldItem(int flag) {
  return flag >= heldFlag(1) && flag <= heldFlag(kItems) ? flag - heldFlag(0) : 0;
}
constexpr int selectedItem(int flag) {
  return flag >= selectedFlag(1) && flag <= selectedFlag(kItems) ? flag - selectedFlag(0) : 0;
}
constexpr int usedItem(int flag) {
  return flag >= usedFlag(1) && flag <= usedFlag(kItems) ? flag - usedFlag(0) : 0;
}
// Whether the flag is an item's held, selected or used flag: the bar's, not the room's state.
constexpr bool itemFlag(int flag) { return heldItem(flag) || selectedItem(flag) || usedItem(flag); }
// The room flags the screens and the music read, by the game's names like the global flags.
inline constexpr int StorySeenFlag = 147;
inline constexpr int HowtoSeenFlag = 148;
inline constexpr int BgmOffFlag = 149;
inline constexpr int kRoomFlags = 256;
inline constexpr int kFirstRoom = 2;
inline constexpr int kLastRoom = 15;

std::string globalSaveKey(int index);            // gd000
std::string roomSaveKey(int room, int index);    // no2flag000
std::string roomStoreTypeName(int room);         // no02FlagManager

class GdManager : public SingletonBehaviour<GdManager, FlagStore> {
 public:
  static constexpr const char* kTypeName = "GdManager";
  // The kept copy holds what is on disk from its creation, whatever scene the game starts in,
  // so no save of it can write defaults over saved progress.
  void Awake() override {
    if (keepFirstAlive()) LoadFlags();
  }
  std::string keyOf(int index) const override { return globalSaveKey(index); }

 protected:
  FlagStore& live() override { return *Instance(); }
};

// One implementation for the fourteen room stores; each room is its own type, so each has
// its own live copy and name.
template <int Room>
class RoomFlagManager : public SingletonBehaviour<RoomFlagManager<Room>, FlagStore> {
 public:
  static_assert(Room >= kFirstRoom && Room <= kLastRoom);
  static constexpr char kTypeName[] = {'n', 'o', char('0' + Room / 10), char('0' + Room % 10),
                                       'F', 'l', 'a', 'g', 'M', 'a', 'n', 'a', 'g', 'e', 'r', 0};
  RoomFlagManager() { this->flags.assign(kRoomFlags, false); }
  void Awake() override { this->keepFirstAlive(); }
  std::string keyOf(int index) const override { return roomSaveKey(Room, index); }

 protected:
  FlagStore& live() override { return *RoomFlagManager::Instance(); }
};

// The live store of a room (2..15) or the global one; throws when none is live.
FlagStore& roomStore(int room);
FlagStore& globalStore();

inline bool roomFlag(int room, int index) { return roomStore(room).get(index); }
inline void setRoomFlag(int room, int index, bool value) { roomStore(room).set(index, value); }
inline bool globalFlag(int index) { return globalStore().get(index); }
inline void setGlobalFlag(int index, bool value) { globalStore().set(index, value); }

void registerFlagStores(platform::TypeRegistry& registry);

}  // namespace core
