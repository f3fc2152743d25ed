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
//                 { "prop": "Kesi2", "over": "Idou06no09", "caption": "..." } ],  or over a
//                                                          spot (by its call) or "caption",
//                                                          saying what it says while shown
//       "looks": [ { "over": "Item2use1no04", "after": "Item2use1no04",     words over a spot
//                    "caption": "the heavy door, unlocked" },               or "caption" while
//                  { "over": "Idou01no11", "after": "Idou01no11",           the state a press
//                    "captions": ["...", "...", "..."] } ] } ],             (a call) sets holds
//   "pages": [ { "page": "9_1", "caption": "...", "note": "...", "clue": "...",
//                "hotspots": [...] } ],                                      close-up pages
//   "items": [ { "item": 3, "name": "lamp",                      the item's short name in the bar
//                "states": [ { "icon": "Icon3_1", "state": "unlit" } ] } ],  a word for each
//                                                          variant of its icon: what it shows
//   "unbound": [ { "calls": "GdSave", "why": "..." },                  public operations no
//                { "calls": "STAGE*", "why": "..." } ]                  hotspot binds; * ends a
// }                                                                     prefix
//
// Every item a press the map binds can put in the bar is named, once; no other item is; every
// variant of a named item's icon has its word. Names and words are translated like every
// other text (content/texts).
//
// A prop laid over a spot or the view's caption covers it exactly: while the prop shows, its
// words stand for the spot's or the view's, and presses go to the spot under it; once the
// prop's rule hides it, the spot's or view's own words tell what changed.
//
// A look says what a press changed where the view does not show it. Laid over a spot or the
// view's caption like a prop, it shows while the room is in a state the press "after" sets: a
// state is the room flags one branch of the press sets by its own steps (not under a
// condition; the bar's held, selected and used flags aside), read off the room's table, so
// the map names no flag. A press whose branches set different states (one more cloth lifted
// at each press) takes "captions", one a state in its branches' order. Of the looks over one
// thing, the last whose state holds shows (the scene's RoomLooks, core/looks.h). A look lies
// over nothing a prop lies over.
//
// Coordinates are map units from the view's (or page's) centre: a view's map is 1080 x 1000
// and a page 1040 x 640; every number is a finite one within 100000. A page is drawn as it is;
// a view is drawn stretched upwards to the screen's height above the bar, so a view's map
// unit across is a canvas unit and one up is kViewStretch canvas units (onScreen below): a
// hotspot stretches with it, while a lock, a trigger, a row of parts or a prop placed at a
// point keeps its own size in canvas units. What a player presses is at least 105 canvas
// units on each side on the screen. Unknown keys, duplicate keys, numbers beyond a double, a
// call of an operation that does not exist, an empty caption and the other faults below
// refuse the map with its file, the place and the reason.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/rules.h"

namespace rooms {
struct RoomData;
}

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

// The call a hotspot makes, as the map writes it: "Idou06no09" of the room's controller (of
// type `controllerType`), "Type.Op" of a piece.
std::string callName(const Hotspot& h, const std::string& controllerType);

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

// Words over a spot or the caption while a state a press sets holds; one a state.
struct LookPlace {
  std::string over;                      // kOverCaption or the call of a hotspot of its view
  std::string after;                     // the call of the press
  std::vector<std::string> captions;     // one a state, in the order of the press's branches
  std::vector<std::vector<int>> states;  // each state's flags, from the room's table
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
  std::vector<LookPlace> looks;
};

struct MapPage {
  int item = 0, page = 0;
  std::string caption;
  std::string clue;
  std::vector<Hotspot> hotspots;
};

struct MapItem {
  int item = 0;
  std::string name;
  std::vector<std::pair<std::string, std::string>> states;  // a variant object and its word

  const std::string* state(const std::string& icon) const;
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
  std::vector<MapItem> items;
  std::vector<Unbound> unbound;

  const MapView* view(int n) const;
  const MapPage* page(int item, int p) const;
  const MapItem* item(int n) const;
};

inline constexpr float kViewWidth = 1080, kViewHeight = 1000;
inline constexpr float kPageWidth = 1040, kPageHeight = 640;

// ---- the room screen, in canvas units (1080 x 1920, y up, from the centre)
// Top to bottom: the view, then the inventory bar. An item's close-up opens as a card over
// the lower part of the view, just above the bar, and shades the rest of the view, which
// stays in sight with its caption but takes no presses until the card is closed: a use from
// the close-up that moves the view shows the new view above the card.
inline constexpr float kViewStretch = 1.62f;
inline constexpr float kViewScreenHeight = kViewHeight * kViewStretch;       // 1620
inline constexpr float kViewY = 960 - kViewScreenHeight / 2;                 // 150
inline constexpr float kBarHeight = 1920 - kViewScreenHeight;                // 300
inline constexpr float kBarY = -960 + kBarHeight / 2;                        // -810
inline constexpr float kCardEdge = 10;  // a dark edge round the page
inline constexpr float kCardY = kBarY + kBarHeight / 2 + kCardEdge + kPageHeight / 2;  // -330

inline constexpr float kLeastPressable = 105;  // a fingertip, 40 dp on a phone

// A height on a view's map as the view shows it, in canvas units from the view's centre; what
// is placed at a point keeps its own size.
constexpr float onScreen(float y) { return y * kViewStretch; }
// A rectangle of a view's map as the view shows it, in canvas units from the view's centre.
constexpr MapRect onScreen(const MapRect& r) { return {r.x, onScreen(r.y), r.w, onScreen(r.h)}; }

// What every view carries at fixed places, in canvas units from the view's centre, which no
// hotspot may lie under and no prop cover: the walking buttons, the music button (top left)
// and the menu button (top right), below the band the no-connection notice takes.
inline constexpr MapRect kLeftSpot{-470, -65, 120, 580};
inline constexpr MapRect kRightSpot{470, -65, 120, 580};
inline constexpr MapRect kBackSpot{0, -715, 420, 160};
inline constexpr MapRect kMusicSpot{-450, 580, 160, 120};
inline constexpr MapRect kMenuSpot{450, 580, 160, 120};
inline constexpr MapRect kCloseSpot{-450, 250, 110, 110};  // on every close-up page, page units
// The view's caption, which nothing covers, in canvas units from the view's centre: at the
// top, between the music and menu buttons, in sight while a card is open.
inline constexpr MapRect kCaptionSpot{0, 660, 720, 230};
// What is drawn at a point of the view, in canvas units.
inline constexpr float kPropWidth = 240, kPropHeight = 160;
inline constexpr float kLockWidth = 860, kLockHeight = 420;       // a lock's panel
inline constexpr float kTriggerWidth = 360, kTriggerHeight = 120;  // an animation's trigger
inline constexpr float kPartsWidth = 800, kPartsHeight = 100;      // a row of parts

bool overlaps(const MapRect& a, const MapRect& b);

// Reads and checks a room's map against the room's data and the registered types: every
// call exists, every public operation of the controller, the room's locks and animations is
// bound or listed as unbound, every view that can show is in the map and has a way out, every
// lock, animation and prop of the room lies on a view, every lock's code is shown somewhere
// other than on the lock's own view, what the player looks at passes the sight check
// (sight.h) and every item the bar can show is named. Throws std::runtime_error naming the
// file, the place and the fault.
RoomMap readMap(const std::filesystem::path& file);

// The scripts a press in a room can run, by their type: the controller's table, each lock's
// and each animation's operations.
std::vector<std::pair<std::string, core::Script>> roomScripts(const rooms::RoomData& room);

// content/maps/roomNN.json in the source tree.
std::filesystem::path mapFile(const std::filesystem::path& mapsDir, int room);

}  // namespace gen
