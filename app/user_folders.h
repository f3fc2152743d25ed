#pragma once
// Where this user's files go, and where the game's content is read from: decided here, once,
// by the executable, and passed to the engine, which looks up no folder itself.
#include <filesystem>
#include <vector>

namespace app {

struct UserFolders {
  // Saves: $XDG_DATA_HOME/escape-pack when that is an absolute path, else
  // $HOME/.local/share/escape-pack, else ./escape-pack-data.
  std::filesystem::path data;
  // Shared screenshots: $XDG_CACHE_HOME/escape-pack when that is an absolute path, else
  // $HOME/.cache/escape-pack, else escape-pack-<user id> in the temporary folder.
  std::filesystem::path cache;
};

// The folders as the environment says; a data folder given (--data-dir) is taken instead.
UserFolders userFolders(const std::filesystem::path& dataFolder = {});

// The folders ESCAPE_PACK_CONTENT lists (':'-separated) when it is set, else the build's own
// (engine::defaultContentDirs()): a test points the game at scenes the game does not ship.
std::vector<std::filesystem::path> contentFolders();

}  // namespace app
