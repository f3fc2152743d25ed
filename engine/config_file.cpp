#include "engine/config_file.h"

#include <fstream>
#include <sstream>

#include "engine/json_tree.h"
#include "platform/log.h"

namespace engine {

namespace {

// Far above the few links and ad ids the file holds; a larger file is not ours.
constexpr std::uintmax_t kMaxConfigBytes = 1 << 20;
constexpr std::size_t kMaxConfigDepth = 4;

std::string place(const JsonTree& tree, std::size_t offset) {
  auto at = tree.lineColumn(offset);
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

}  // namespace

ConfigFile::ConfigFile(const std::filesystem::path& file) {
  problem_ = read(file);
  if (!problem_.empty()) {
    values_.clear();
    problem_ = file.string() + ": " + problem_;
    platform::log::error("settings refused: ", problem_);
  }
}

std::string ConfigFile::read(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "cannot be read: not a regular file";
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot be read: " + ec.message();
  if (size > kMaxConfigBytes)
    return "is " + std::to_string(size) + " bytes, over the limit of " +
           std::to_string(kMaxConfigBytes);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) return "cannot be read";
  const std::string all = text.str();

  JsonTree tree;
  if (!tree.parse(all, kMaxConfigDepth))
    return place(tree, tree.error().offset) + ": " + tree.error().reason;
  const JsonValue& root = tree.root();
  if (!root.isObject()) return "must be an object of text values";
  for (const JsonValue& value : root) {
    std::string key(value.key());
    if (key == "comment") continue;
    if (!value.isString())
      return place(tree, value.offset()) + ": \"" + key + "\" must be text";
    values_[key] = std::string(value.string());
  }
  return "";
}

ConfigFile ConfigFile::fromFolders(const std::vector<std::filesystem::path>& folders,
                                   const std::string& name) {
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
