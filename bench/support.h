#pragma once
// What the benchmarks share: a scratch folder and the room scene with the largest file.
#include <filesystem>
#include <string>

namespace bench {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();  // throws std::runtime_error when the folder cannot be made
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The generated room scene whose file is the largest (game types need not be registered).
std::string largestRoomScene();

}  // namespace bench
