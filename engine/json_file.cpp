/*
 * Reads a file within a byte limit and parses its text into the tree, turning whichever step fails
 * into one message.
 */
#include "engine/json_file.h"

#include <algorithm>
#include <cstdint>

#include "engine/durable_file.h"

namespace engine {

bool JsonFile::read(const std::filesystem::path& file, std::size_t maxDepth, std::uintmax_t maxBytes) {
  text_.clear();
  problem_.clear();
  // Capped first, because a plain cast to a narrower size_t would wrap.
  const std::size_t limit = static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, SIZE_MAX));
  FileRead got = readRegularFile(file, limit, "the limit of " + std::to_string(maxBytes) + " bytes");
  if (got.missing) {
    problem_ = "cannot be read: it is not there";
    return false;
  }
  if (!got.problem.empty()) {
    problem_ = "cannot be read: " + got.problem;
    return false;
  }
  // The text must be in its member before parsing, since the tree's strings and keys point into
  // it.
  text_ = std::move(got.data);
  if (!tree_.parse(text_, maxDepth)) {
    problem_ = tree_.errorText();
    return false;
  }
  return true;
}

}  // namespace engine
