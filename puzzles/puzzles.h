#pragma once
// Locks, animations and scene props of every room, registered from the rooms' data:
//   NoRRboxNAnswer  the number locks (puzzles/lock.h)
//   NoRRAnimeN      the timed animations: a trigger that tests the room's flags, does its
//                   immediate effects and requests its steps mo1 .. as timed calls by name
//   ImageDelNoR     the scene prop refresher: the room's prop rules over Kesi1 .., every
//                   frame, each rule also an operation of its own
// Throws (EngineError) when a room's data fails its check.
#include "platform/reflect.h"

namespace puzzles {

void registerPuzzleTypes(platform::TypeRegistry& registry);

std::string propRefresherTypeName(int room);  // ImageDelNo2

}  // namespace puzzles
