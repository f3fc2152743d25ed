/*
 * Loads a flat JSON object of texts into a map that other code reads by key, from the first folder
 * holding the file.
 */
#include "engine/config_file.h"

#include "engine/json_file.h"
#include "platform/log.h"

namespace engine {

namespace {

// Far above the few links and ad ids the file holds; a larger file is not ours.
constexpr std::uintmax_t kMaxConfigBytes = 1 << 20;
constexpr std::size_t kMaxConfigDepth = 4;

}  // namespace

ConfigFile::ConfigFile(const std::filesystem::path& file) {
  problem_ = read(file);
  if (!problem_.empty()) {
    // read may have stored some values before it met the fault; dropping them makes a file count
    // whole or not at all.
    values_.clear();
    problem_ = file.string() + ": " + problem_;
    platform::log::error("settings refused: ", problem_);
  }
}

std::string ConfigFile::read(const std::filesystem::path& file) {
  JsonFile json;
  if (!json.read(file, kMaxConfigDepth, kMaxConfigBytes)) return json.problem();
  const JsonValue& root = json.root();
  if (!root.isObject()) return "must be an object of text values";
  for (const JsonValue& value : root) {
    std::string key(value.key());
    if (key == "comment") continue;
    if (!value.isString()) return json.where(value) + "\"" + key + "\" must be text";
    values_[key] = std::string(value.string());
  }
  return "";
}

ConfigFile ConfigFile::fromFolders(const std::vector<std::filesystem::path>& folders,
                                   const std::string& name) {
  // With an error code a folder that cannot be examined is passed over instead of throwing. The
  // first file found ends the search, even if it is then refused.
  std::error_code ec;
  for (const auto& f : folders)
    if (std::filesystem::is_regular_file(f / name, ec)) return ConfigFile(f / name);
  return ConfigFile();
}

std::string ConfigFile::text(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? "" : it->second;
}

}  // namespace engine
