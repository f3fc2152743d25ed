#pragma once
// A room's view controller as data (MovesNo2 .. MovesNo15): its extra fields, what it does
// when the room starts and its operations, in the shared language of core/rules.h. The view
// and page setters (STAGE001 .., ITEM1_1 ..) come from the room's counts, not the table.
#include <vector>

#include "core/flag_store.h"
#include "core/rules.h"

namespace rooms {

using core::Branch;
using core::Cond;
using core::Operation;
using core::Step;
using core::Steps;

// An item's flags in a row, by the item's number: set(held(3)), on(selected(3)), set(used(3)).
constexpr int held(int item) { return core::heldFlag(item); }
constexpr int selected(int item) { return core::selectedFlag(item); }
constexpr int used(int item) { return core::usedFlag(item); }

struct RoomTable {
  std::vector<core::ObjectField> extraFields;  // besides PanelRooms, PanelItems, Waku1..Waku10
  Steps onStart;
  std::vector<Operation> operations;
  // Every controller saves its room store (Save); all but room 13's also the global one (GdSave).
  bool globalSave = true;
};

// The escape GameEnding1: the steps in the room's own order, behind a guard where it has one.
Operation escape(Steps steps);
Operation escape(std::vector<Cond> guard, Steps steps, Steps refused);
// The escape's mark on the game-select screen: the room's cleared flag in the global store.
Step cleared(int room);

}  // namespace rooms
