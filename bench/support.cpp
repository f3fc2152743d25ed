/*
 * Makes and removes the benchmarks' scratch folders, and finds the playable room whose scene file
 * is largest.
 */
#include "bench/support.h"

#include <stdlib.h>

#include <stdexcept>

#include "engine/scene_source.h"
#include "rooms/data/room.h"
#include "screens/common.h"

namespace bench {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "escape-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the folder's real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With ec, a failed removal does not throw from the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string largestRoomScene() {
  engine::SceneSource source(engine::defaultContentDirs());
  std::string best;
  std::uintmax_t size = 0;
  for (int room : rooms::playableRooms()) {
    const std::string name = screens::roomScene(room);
    const std::uintmax_t s = fs::file_size(source.fileFor(name));
    if (s > size) size = s, best = name;
  }
  return best;
}

}  // namespace bench
