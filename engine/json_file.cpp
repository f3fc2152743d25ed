#include "engine/json_file.h"

#include <fstream>
#include <sstream>

namespace engine {

bool JsonFile::read(const std::filesystem::path& file, std::size_t maxDepth, std::uintmax_t maxBytes) {
  text_.clear();
  problem_.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    problem_ = "cannot be read: " + (ec ? ec.message() : std::string("not a regular file"));
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    problem_ = "cannot be read: " + ec.message();
    return false;
  }
  if (size > maxBytes) {
    problem_ = "is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  // An empty file streams nothing, which the stream counts as failing; the parser says what
  // is wrong with it.
  if (!in || (size > 0 && !(contents << in.rdbuf()))) {
    problem_ = "cannot be read";
    return false;
  }
  text_ = std::move(contents).str();
  if (!tree_.parse(text_, maxDepth)) {
    problem_ = tree_.errorText();
    return false;
  }
  return true;
}

}  // namespace engine
