#pragma once
// A room's map: what a player sees and can press in each view, read from
// content/maps/roomNN.json. The generator builds the room scene from the room's tables and
// its map; a hotspot is a child of its view or page on the strip, so it shows and can be
// pressed exactly while its view or page shows.
//
// {
//   "room": 2,
//   "start": 1,                        the view a new game opens on (the strip's rest)
//   "notes": ["why the room is laid out so", ...],
//   "views": [
//     { "view": 1,
//       "caption": "the cave, facing the waterfall",      said in words on the picture
//       "note": "why this view is here",                   optional, for maintainers
//       "clue": "No02box2Answer",                          optional: this view shows that
//                                                          lock's code (never its own view)
//       "left": 4, "right": 2, "back": 3,                  optional walking: turn or step back
//       "hotspots": [
//         { "caption": "the ledge beside the waterfall",
//           "rect": [X, Y, W, H],                          centre and size, on the view
//           "call": "Idou01no02" } ],                      an operation of the room's controller,
//                                                          or "Type.Operation" of a lock or an
//                                                          animation placed in the room
//       "pieces": [ { "piece": "No02box1Answer", "at": [X, Y] },     a lock or animation here;
//                   { "piece": "No07Anime1", "at": [X, Y],             an animation's piece is
//                     "caption": "pull the boards away" } ],           its trigger, in words
//       "parts": [ { "of": "No07Anime1", "at": [X, Y],                 a safe's four parts or an
//                    "captions": ["the first board", ...] } ],         animation's props, a row
//       "props": [ { "prop": "Kesi1", "at": [X, Y], "caption": "..." },       a Kesi prop here,
//                 { "prop": "Kesi2", "over": "Idou06no09", "caption": "..." } ] } ],  or over a
//                                                          spot (by its call) or "caption",
//                                                          saying what it says while shown
//   "pages": [ { "page": "9_1", "caption": "...", "note": "...", "clue": "...",
//                "hotspots": [...] } ],                                      close-up pages
//   "unbound": [ { "calls": "GdSave", "why": "..." },                  public operations no
//                { "calls": "STAGE*", "why": "..." } ]                  hotspot binds; * ends a
// }                                                                     prefix
//
// A prop laid over a spot or the view's caption covers it exactly: while the prop shows, its
// words stand for the spot's or the view's, and presses go to the spot under it; once the
// prop's rule hides it, the spot's or view's own words tell what changed.
//
// Coordinates are canvas units from the view's (or page's) centre; a view is 1080 x 1000 and
// a page 1040 x 640; every number is a finite one within 100000. Unknown keys, duplicate
// keys, numbers beyond a double, a call of an operation that does not exist, an empty
// caption and the other faults below refuse the map with its file, the place and the reason.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gen {

struct MapRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct Hotspot {
  std::string caption;
  MapRect rect;
  std::string type;       // the component type the press calls
  std::string operation;  // its public operation
};

struct PiecePlace {
  std::string piece;
  float x = 0, y = 0;
  std::string caption;  // an animation's trigger, in words
};

// What a prop is laid over, when not placed freely.
inline constexpr const char* kOverCaption = "caption";

struct PropPlace {
  std::string prop;
  float x = 0, y = 0;
  std::string caption;
  std::string over;  // empty: at x, y; kOverCaption; or the call of a hotspot of its view
};

// A safe's four parts or an animation's props, in a row centred at x, y.
struct PartsPlace {
  std::string of;  // the lock or animation
  float x = 0, y = 0;
  std::vector<std::string> captions;  // one a part, in the piece's order
};

struct MapView {
  int view = 0;
  std::string caption;
  std::string clue;  // the lock whose code this view shows, if any
  std::optional<int> left, right, back;
  std::vector<Hotspot> hotspots;
  std::vector<PiecePlace> pieces;
  std::vector<PartsPlace> parts;
  std::vector<PropPlace> props;
};

struct MapPage {
  int item = 0, page = 0;
  std::string caption;
  std::string clue;
  std::vector<Hotspot> hotspots;
};

struct Unbound {
  std::string calls;  // an operation, or a prefix ending in *
  std::string why;
};

struct RoomMap {
  int room = 0;
  int start = 1;
  std::vector<MapView> views;
  std::vector<MapPage> pages;
  std::vector<Unbound> unbound;

  const MapView* view(int n) const;
  const MapPage* page(int item, int p) const;
};

inline constexpr float kViewWidth = 1080, kViewHeight = 1000;
inline constexpr float kPageWidth = 1040, kPageHeight = 640;

// What every view carries at fixed places, which no hotspot may lie under and no prop cover:
// the walking buttons, the music button (top left) and the menu button (top right).
inline constexpr MapRect kLeftSpot{-470, -40, 120, 360};
inline constexpr MapRect kRightSpot{470, -40, 120, 360};
inline constexpr MapRect kBackSpot{0, -440, 420, 100};
inline constexpr MapRect kMusicSpot{-470, 460, 120, 60};
inline constexpr MapRect kMenuSpot{450, 300, 160, 80};
inline constexpr MapRect kCloseSpot{-450, 250, 110, 110};  // on every close-up page
inline constexpr MapRect kCaptionSpot{0, 410, 760, 150};   // the view's caption, which nothing covers
inline constexpr float kPropWidth = 240, kPropHeight = 100;
inline constexpr float kLockWidth = 860, kLockHeight = 420;       // a lock's panel
inline constexpr float kTriggerWidth = 360, kTriggerHeight = 120;  // an animation's trigger
inline constexpr float kPartsWidth = 800, kPartsHeight = 100;      // a row of parts

bool overlaps(const MapRect& a, const MapRect& b);

// Reads and checks a room's map against the room's data and the registered types: every
// call exists, every public operation of the controller, the room's locks and animations is
// bound or listed as unbound, every view that can show is in the map and has a way out, every
// lock, animation and prop of the room lies on a view, every lock's code is shown somewhere
// other than on the lock's own view, and what the player looks at passes the sight check
// (sight.h). Throws std::runtime_error naming the file, the place and the fault.
RoomMap readMap(const std::filesystem::path& file);

// content/maps/roomNN.json in the source tree.
std::filesystem::path mapFile(const std::filesystem::path& mapsDir, int room);

}  // namespace gen
