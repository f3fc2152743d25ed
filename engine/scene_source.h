#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where scene files come from: DIR/scenes/NAME.json, for the first of the content folders
// that has it (the build's scenes and a test's own live in different folders).
class SceneSource {
 public:
  SceneSource() = default;
  explicit SceneSource(std::filesystem::path contentDir) : dirs_{std::move(contentDir)} {}
  explicit SceneSource(std::vector<std::filesystem::path> contentDirs) : dirs_(std::move(contentDirs)) {}

  static bool validName(const std::string& name);
  std::filesystem::path fileFor(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::optional<std::string> read(const std::string& name) const;
  const std::vector<std::filesystem::path>& contentDirs() const { return dirs_; }
  // Every scene name any folder has, sorted.
  std::vector<std::string> names() const;

 private:
  std::vector<std::filesystem::path> dirs_;
};

// The content folders this build was made with: the generated content, then content/. The
// executable may be told others (app/user_folders.h).
std::vector<std::filesystem::path> defaultContentDirs();
// The folders of a ':'-separated list, in order; empty entries are dropped.
std::vector<std::filesystem::path> folderList(std::string_view list);

}  // namespace engine
