#include "engine/config_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace engine {

ConfigFile::ConfigFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    problem_ = file.string() + ": cannot be read";
  } else {
    try {
      nlohmann::json j = nlohmann::json::parse(in);
      if (!j.is_object()) {
        problem_ = file.string() + ": must be an object of text values";
      } else {
        for (const auto& [key, value] : j.items()) {
          if (key == "comment") continue;
          if (!value.is_string()) {
            problem_ = file.string() + ": \"" + key + "\" must be text";
            values_.clear();
            break;
          }
          values_[key] = value.get<std::string>();
        }
      }
    } catch (const nlohmann::json::parse_error& e) {
      problem_ = file.string() + ": not valid JSON: " + e.what();
    }
  }
  if (!problem_.empty()) platform::log::error("settings refused: ", problem_);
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
