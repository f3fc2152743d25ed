/*
 * Picks the folders for saves, shared files and content from the caller's choice and the
 * environment. An empty path means "no answer" throughout, so each candidate is tried only while
 * the ones before it gave none.
 */
#include "app/user_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/scene_source.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// $VARIABLE/escape-pack; none when unset or relative, as a relative one would move with the
// working folder.
fs::path xdgFolder(const char* variable) {
  const char* value = std::getenv(variable);
  if (value && *value && fs::path(value).is_absolute()) return fs::path(value) / "escape-pack";
  return {};
}

// $HOME/PATH; none without a home folder.
fs::path inHome(const fs::path& path) {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) / path : fs::path();
}

}  // namespace

UserFolders userFolders(const fs::path& dataFolder) {
  // A given data folder does not move the cache: with --data-dir /tmp/x and HOME=/home/u, and no
  // XDG_CACHE_HOME, the cache is still /home/u/.cache/escape-pack.
  UserFolders out{dataFolder, xdgFolder("XDG_CACHE_HOME")};
  if (out.data.empty()) out.data = xdgFolder("XDG_DATA_HOME");
  if (out.data.empty()) out.data = inHome(".local/share/escape-pack");
  if (out.data.empty()) out.data = fs::path(".") / "escape-pack-data";
  if (out.cache.empty()) out.cache = inHome(".cache/escape-pack");
  // The user id keeps users who share one temporary folder apart.
  if (out.cache.empty()) out.cache = fs::temp_directory_path() / ("escape-pack-" + std::to_string(::getuid()));
  return out;
}

std::vector<fs::path> contentFolders() {
  // A variable set to nothing counts as unset.
  if (const char* list = std::getenv("ESCAPE_PACK_CONTENT"); list && *list) return engine::folderList(list);
  return engine::defaultContentDirs();
}

}  // namespace app
