#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace engine {

// Text settings from a JSON file of string values: {"privacyPolicyEnglishUrl": "https://..."}.
// A file that is missing, too large or not such an object is reported once, naming the file,
// the line and column where it can, and the fault; its settings then all read empty.
class ConfigFile : public platform::IConfig {
 public:
  ConfigFile() = default;
  explicit ConfigFile(const std::filesystem::path& file);
  // The first folder that has NAME wins.
  static ConfigFile fromFolders(const std::vector<std::filesystem::path>& folders,
                                const std::string& name = "config.json");

  std::string text(const std::string& key) const override;
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  const std::string& problem() const { return problem_; }

 private:
  // Fills the values; returns what is wrong with the file, or nothing.
  std::string read(const std::filesystem::path& file);

  std::map<std::string, std::string> values_;
  std::string problem_;
};

}  // namespace engine
