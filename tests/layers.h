#pragma once
// What each layer may reach, read off the sources. Every target includes from the repository
// root, so the compiler would let game code (core/, rooms/, inventory/, puzzles/, screens/)
// include the engine or the desktop, open files, read the clock or start threads; this scan
// refuses that, naming the route through platform/ instead. platform/ itself may include
// nothing above it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

enum class Layer { Game, Platform };

struct Finding {
  std::string file;
  int line = 0;
  std::string what;   // "#include <mutex>", "std::chrono", "fopen("
  std::string why;    // what it reaches: "threads"
  std::string route;  // the approved way to get there
};

// "rooms/room.cpp:4: #include <mutex> reaches threads, which game code may not; ..."
std::string describe(const Finding& f, Layer layer);

// Everything in one source text that its layer may not reach.
std::vector<Finding> scanSource(const std::string& file, std::string_view text, Layer layer);

// Every C++ source under root/folder, in path order, reported as folder/...; throws
// std::runtime_error naming a folder that is not there or a file that cannot be read.
std::vector<Finding> scanFolder(const std::filesystem::path& root, const std::string& folder, Layer layer);

}  // namespace layers
