#pragma once
// A room's data in one place: its counts, its close-up layout, its view controller's table,
// its icon variants and close-up rules, its locks, animations and scene props. Each room
// keeps its own flag names in its own file (rooms/data/roomNN.cpp), spelt as the game names
// them (Item1Got, not the kName of the code's constants); every family registers from the one
// list of rooms below.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/object_rules.h"
#include "inventory/data/tables.h"
#include "platform/reflect.h"
#include "puzzles/data/tables.h"
#include "rooms/data/table.h"

namespace rooms {

struct RoomData {
  int room;
  int views;                                          // STAGE001 .. STAGEnnn
  core::CloseUpLayout closeUp;                        // pages per item
  std::optional<RoomTable> controller;                // MovesNoR, once the room's table is written
  core::ObjectRules iconVariants;                     // ItemIconNoR
  std::optional<inventory::OpenRules> closeUpRules;   // MoveAboutItemsNoR, once written
  std::vector<puzzles::LockRow> locks;                // NoRRboxNAnswer
  std::vector<puzzles::Timeline> timelines;           // NoRRAnimeN
  core::ObjectRules props;                            // ImageDelNoR's rules, fields Kesi1 ..

  // A script of this room with no fields or operations: the room and its counts.
  core::Script base() const;
};

// Rooms 2 to 15, in order.
const std::vector<const RoomData*>& allRooms();
// The rooms whose controller table is written, and so have a room scene.
std::vector<int> playableRooms();
// EngineError for a number that is not a room.
const RoomData& roomData(int room);


// Everything wrong in a room's data, one line per fault; empty when sound.
std::vector<std::string> check(const RoomData& room);

// Registers the types `make` builds for every room, each with every object field required.
// A room whose data fails its check stops the registration with its first fault.
void registerForEveryRoom(platform::TypeRegistry& registry,
                          const std::function<std::vector<platform::TypeInfo>(const RoomData&)>& make);

// Data that must outlive registration (the scripts components run), kept for the process.
// Called only while types register, which the host does once, on one thread, like every
// other change to the type registry.
const core::Script& keep(core::Script script);

// The rooms' data, one function per file.
const RoomData& room02();
const RoomData& room03();
const RoomData& room04();
const RoomData& room05();
const RoomData& room06();
const RoomData& room07();
const RoomData& room08();
const RoomData& room09();
const RoomData& room10();
const RoomData& room11();
const RoomData& room12();
const RoomData& room13();
const RoomData& room14();
const RoomData& room15();

}  // namespace rooms

namespace rooms {
// The view controller's script: PanelRooms, PanelItems, Waku1..Waku10 and the table's extra
// fields; the table's operations and the view and page setters from the room's counts.
core::Script controllerScript(const RoomData& room);
}  // namespace rooms
