#pragma once
// What each layer may reach, read off the sources. Every target includes from the repository
// root, so the compiler would let game code (core/, rooms/, inventory/, puzzles/, screens/)
// include the engine or the desktop, open files, read the clock or start threads; this scan
// refuses that, naming the route through platform/ instead. Between the game folders, each
// layer includes only the layers beneath it (gameLayers()). platform/ itself may include
// nothing above it. The engine is headless: it includes neither the window's libraries nor
// the layers built on it, and only the few files of systemFiles() reach the operating system;
// the rest get their folders from the host and keep files through engine/durable_file.h.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

enum class Layer { Game, Platform, Engine };

struct Finding {
  std::string file;
  int line = 0;
  std::string what;   // "#include <mutex>", "std::chrono", "fopen("
  std::string why;    // what it reaches: "threads"; empty for a fault of the list itself
  std::string route;  // the approved way to get there
  std::string who;    // the game layer refused, "rooms/data/"; empty for the whole layer's rules
};

// "rooms/data/room.cpp:4: #include <mutex> reaches threads, which game code may not; ..."
std::string describe(const Finding& f, Layer layer);

// The game folders' layers, bottom up, each on the layers directly beneath it: the links of
// their CMake targets. A game file belongs to the longest folder here that holds it and may
// include game headers only from its own layer and those beneath it, directly or not.
struct GameLayer {
  std::string_view folder;             // "rooms/data"
  std::string_view target;             // "room_data"
  std::string_view name;               // "the rooms' data"
  std::vector<std::string_view> on;    // the folders of the layers directly beneath
  std::string_view why;                // why it sits where it does
};
const std::vector<GameLayer>& gameLayers();
// "rooms/data/ sits on core/, inventory/data/, puzzles/data/ and platform/: " and why.
std::string sitsOn(const GameLayer& layer);

// The engine's files that may reach the operating system, each with the reason.
struct SystemFile {
  std::string_view file;  // "engine/folder_lock.cpp"
  std::string_view reason;
};
const std::vector<SystemFile>& systemFiles();

// Everything in one source text that its layer may not reach.
std::vector<Finding> scanSource(const std::string& file, std::string_view text, Layer layer);

// Every C++ source under root/folder, in path order, reported as folder/...; throws
// std::runtime_error naming a folder that is not there or a file that cannot be read. For game
// code, also a folder none of gameLayers() holds, so the graph covers every game folder; for
// the engine, each of systemFiles() under the folder that is not there or no longer reaches
// the system, so the list says what is true.
std::vector<Finding> scanFolder(const std::filesystem::path& root, const std::string& folder, Layer layer);

}  // namespace layers
