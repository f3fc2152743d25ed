#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where scene files come from: DIR/scenes/NAME.json.
class SceneSource {
 public:
  SceneSource() = default;
  explicit SceneSource(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}

  static bool validName(const std::string& name);
  std::filesystem::path fileFor(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::optional<std::string> read(const std::string& name) const;
  const std::filesystem::path& contentDir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The content folder of a build: ESCAPE_PACK_CONTENT if set, else the one compiled in.
std::filesystem::path defaultContentDir();

}  // namespace engine
