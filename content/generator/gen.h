#pragma once
// Building blocks of the content generator: scenes are written as JSON trees in the format
// the engine loads (engine/scene_loader.h), greybox style: every picture is a coloured
// rectangle with a label, so every rule can be reached with a pointer. The trees are built
// and written with nlohmann's JSON; what the generator reads (maps, texts) goes through the
// engine's reader.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gen {

using nlohmann::json;

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

struct Rgb {
  float r, g, b, a = 1;
};

namespace colour {
inline constexpr Rgb kBackground{0.12f, 0.13f, 0.16f};
inline constexpr Rgb kPanel{0.20f, 0.22f, 0.27f};
inline constexpr Rgb kButton{0.85f, 0.55f, 0.20f};
inline constexpr Rgb kQuiet{0.35f, 0.38f, 0.45f};
inline constexpr Rgb kText{1, 1, 1};
inline constexpr Rgb kDark{0, 0, 0};
inline constexpr Rgb kMark{0.25f, 0.75f, 0.35f};
inline constexpr Rgb kFrame{1.0f, 0.85f, 0.1f};
}  // namespace colour

// An object with a position and rect size; add elements and children to it.
json object(const std::string& name, float x = 0, float y = 0, float w = 0, float h = 0);
json& inactive(json& o);
json& image(json& o, Rgb c, const std::string& sprite = "");
json& text(json& o, const std::string& s, int fontSize = 40, Rgb c = colour::kText);
json& audio(json& o, const std::string& clip, bool loop = false, float volume = 1, bool playOnLoad = false);
json& slider(json& o, float min, float max, float value, std::vector<json> onChange);
json& component(json& o, const std::string& type, json fields = json::object());
json& child(json& parent, json c);  // returns the added child

// A call bound to a button: the operation of the component type on the object at path.
json call(const std::string& path, const std::string& type, const std::string& operation);
json call(const std::string& path, const std::string& type, const std::string& operation, json arg);
json& onClick(json& o, std::vector<json> bindings);
// A labelled button of the default look.
json button(const std::string& name, float x, float y, float w, float h, const std::string& label,
            std::vector<json> bindings, Rgb c = colour::kButton);

// The survivors every scene carries: fader, global store, the fourteen room stores and the
// sound player with its 97 clips. The keep-alive rule keeps the first of each.
void addSingletons(json& objects);
inline constexpr int kGlobalFlags = 25;
std::string effectClip(int number);  // se00 .. se96

// A scene: {"objects": [...]}.
json scene(json objects, const std::string& comment = "");

// Writes the text into the file unless the file already says the same, so what reads it is
// not rebuilt for nothing.
void writeIfChanged(const std::filesystem::path& file, const std::string& text);

// Collects scenes and writes them as NAME.json.
class Sink {
 public:
  void add(const std::string& name, json scene);
  const std::map<std::string, json>& scenes() const { return scenes_; }
  std::map<std::string, json>& scenes() { return scenes_; }
  // Writes every scene whose text differs from what is on disk, and removes the scenes of
  // that folder it no longer holds.
  void write(const std::filesystem::path& scenesDir) const;

 private:
  std::map<std::string, json> scenes_;
};

// The parts of the game's content, one function per area.
void buildRooms(Sink& sink, const std::filesystem::path& mapsDir);
void buildScreens(Sink& sink);

// Pieces of a room scene from the other areas.
// The in-room menu windows with their components.
void addRoomWindows(json& objects, int room);
// The loading cover "NowLoading" over everything, lifted by its own timer; the last root, so it
// is drawn over the whole scene and takes every press while it is up.
void addLoadingCover(json& objects);
// The inventory bar "Inventory" across the foot of a room's screen: slots, icons with the
// items' names from the map, variants with their words, frames with the look buttons, and
// its components.
struct RoomMap;
bool hasInventory(int room);
json inventoryBar(int room, const RoomMap& map);

// A safe's or an animation's parts in a row of their own, with their words.
struct PartsRow {
  std::string parent;
  float x = 0, y = 0;
  std::vector<std::string> captions;  // one a part, in the piece's order
};
// How a prop looks when it is laid over what it stands for (a spot, a caption).
struct PropLook {
  float w = 0, h = 0;
  Rgb ground, ink;
  int fontSize = 0;
};
// Words drawn in a patch of that look, at the centre of what holds them: a prop or a look.
json patch(const std::string& name, const PropLook& look, const std::string& words);
// A room's locks, animations and scene props. `places` gives each piece (a lock or animation
// class, a Kesi prop) the object it lies in and its position there.
struct PuzzlePlace {
  std::string parent;
  float x = 0, y = 0;
  std::string caption = {};            // a prop's or a trigger's words; else its name, or "press"
  std::optional<PartsRow> parts = {};  // a piece's parts, when not in a row inside the piece
  std::optional<PropLook> look = {};   // a prop's, when not the plain prop's
};
using PuzzlePlaces = std::function<PuzzlePlace(const std::string& piece)>;
void addPuzzles(json& objects, int room, const PuzzlePlaces& places);
// The strips, the survivors and a room's puzzles alone, every piece under "Puzzles".
json puzzleScene(int room);

}  // namespace gen
