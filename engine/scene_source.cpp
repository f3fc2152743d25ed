/*
 * Maps a scene name to a file under an ordered list of content folders, and reads or lists what is
 * there. read goes through exists, which checks the name before fileFor joins it into a path.
 * Nothing is cached, so each call looks at the folders again.
 */
#include "engine/scene_source.h"

#include <cctype>
#include <fstream>
#include <set>

namespace engine {

// Neither a dot nor a slash passes, so a valid name stays a single path component inside scenes/.
bool SceneSource::validName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

std::filesystem::path SceneSource::fileFor(const std::string& name) const {
  std::error_code ec;
  for (const auto& d : dirs_)
    if (std::filesystem::is_regular_file(d / "scenes" / (name + ".json"), ec))
      return d / "scenes" / (name + ".json");
  // With no match the result is still a path, in the first folder or under ".", and exists then
  // finds no file there.
  return (dirs_.empty() ? std::filesystem::path(".") : dirs_.front()) / "scenes" / (name + ".json");
}

std::vector<std::string> SceneSource::names() const {
  // The set merges a scene that several folders have and gives the sorted order.
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& d : dirs_)
    for (const auto& e : std::filesystem::directory_iterator(d / "scenes", ec))
      if (e.path().extension() == ".json" && validName(e.path().stem().string()))
        out.insert(e.path().stem().string());
  return {out.begin(), out.end()};
}

bool SceneSource::exists(const std::string& name) const {
  std::error_code ec;
  return validName(name) && std::filesystem::is_regular_file(fileFor(name), ec);
}

std::optional<std::string> SceneSource::read(const std::string& name) const {
  if (!exists(name)) return std::nullopt;
  std::ifstream in(fileFor(name), std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // One read into a string of the file's size: a room scene is read at every entry.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) return std::nullopt;
  return text;
}

std::vector<std::filesystem::path> folderList(std::string_view list) {
  std::vector<std::filesystem::path> out;
  std::size_t at = 0;
  // For "a::b" this yields "a", skips the empty middle part, then takes "b" up to the end of the
  // list.
  while (at <= list.size()) {
    std::size_t colon = list.find(':', at);
    if (colon == std::string::npos) colon = list.size();
    if (colon > at) out.emplace_back(list.substr(at, colon - at));
    at = colon + 1;
  }
  return out;
}

std::vector<std::filesystem::path> defaultContentDirs() { return folderList(ESCAPE_CONTENT_DIRS); }

}  // namespace engine
