#pragma once
// A JSON file read whole into the project's own tree (engine/json_tree.h): the one way the
// game and its tools read their JSON files, so every one of them refuses alike, a key given
// twice among the rest, naming the line and column.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/json_tree.h"

namespace engine {

class JsonFile {
 public:
  JsonFile() = default;
  // The tree views into the text held here.
  JsonFile(const JsonFile&) = delete;
  JsonFile& operator=(const JsonFile&) = delete;

  // False, with problem() saying why, for a file that is not a regular file, cannot be read,
  // holds more than maxBytes or is not JSON as JsonTree takes it.
  bool read(const std::filesystem::path& file, std::size_t maxDepth, std::uintmax_t maxBytes);
  // What read() found wrong, without the file's name: "line 3, column 9: views[0]: the key
  // "view" is given twice", "cannot be read: it is a folder, not a regular file".
  const std::string& problem() const { return problem_; }

  const JsonValue& root() const { return tree_.root(); }
  // Where a value is, as a refusal of it begins: "line 3, column 9: " and the path, if any.
  std::string where(const JsonValue& value, std::string_view path = {}) const {
    return tree_.where(value.offset(), path);
  }

 private:
  std::string text_;
  JsonTree tree_;
  std::string problem_;
};

}  // namespace engine
