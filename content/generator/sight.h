#pragma once
// What the player sees of a room: checks of a room's map that the map reader runs, so no
// scene is generated whose moving parts play out of sight or whose pictures cover a button.
#include <optional>
#include <set>
#include <string>

#include "content/generator/map.h"
#include "rooms/data/room.h"

namespace gen {

struct MapFault {
  std::string where;  // "parts[0]" within a view, or "view 37 parts[0]", "views"
  std::string what;
};

// A view's drawn things: its pieces, rows of parts and free props lie inside the picture,
// clear of the menu, music and walking buttons, of the view's caption and spots and of one
// another; a prop or look laid over something names the view's caption or exactly one spot
// of the view, by its call ("Idou06no09" of the controller `controllerType`, "Type.Op" of a
// piece), and no other prop lies over the same.
std::optional<MapFault> drawnFault(const MapView& view, const std::string& controllerType);

// The states a press can leave the room in, each the room flags one branch sets by its own
// steps (not those under a condition, nor the bar's held, selected and used flags), in the
// branches' order; a branch setting none, or the same as one before it, adds none.
std::vector<std::vector<int>> statesSetBy(const core::Operation& press);

// The views showing when `part` first moves, once the trigger is pressed on view `pieceView`:
// a safe's parts go while its opening view shows; an animation's props while the view its
// trigger's branch shows (its own view when the branch shows none), or one a step before the
// first that hides or shows the part shows. A view a step shows counts for the effects after
// it. A part no step touches may lie on any view showing while the steps run.
std::set<int> viewsShownFor(const puzzles::Timeline& timeline, int pieceView, const std::string& part);
std::set<int> viewsShownFor(const puzzles::LockRow& safe);

// The sight check: every safe and every animation with props has its parts placed in one row,
// once, with a caption a part, on a view that shows when each part first moves; only those
// pieces have parts.
std::optional<MapFault> sightFault(const RoomMap& map, const rooms::RoomData& room);

}  // namespace gen
