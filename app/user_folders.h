#pragma once
// Where this user's files go: decided here, once, by the executable, and passed to the
// engine, which looks up no folder itself.
#include <filesystem>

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

}  // namespace app
