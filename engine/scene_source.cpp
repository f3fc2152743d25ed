#include "engine/scene_source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

bool SceneSource::validName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

std::filesystem::path SceneSource::fileFor(const std::string& name) const {
  return dir_ / "scenes" / (name + ".json");
}

bool SceneSource::exists(const std::string& name) const {
  std::error_code ec;
  return validName(name) && std::filesystem::is_regular_file(fileFor(name), ec);
}

std::optional<std::string> SceneSource::read(const std::string& name) const {
  if (!exists(name)) return std::nullopt;
  std::ifstream in(fileFor(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path defaultContentDir() {
  if (const char* env = std::getenv("ESCAPE_PACK_CONTENT"); env && *env) return env;
  return ESCAPE_CONTENT_DIR;
}

}  // namespace engine
