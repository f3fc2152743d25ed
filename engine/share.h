#pragma once
// Screenshots for sharing: PNG encoding and this app's private cache folder, which both
// hosts' share services write to.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services.h"

namespace engine {

// 8-bit RGB PNG of the image (its alpha is dropped). Empty for an image without pixels.
std::vector<std::uint8_t> encodePng(const platform::ScreenImage& image);

// A folder only this user can enter, wherever the host puts it: created with mode 0700,
// refused when it is a link or someone else's, tightened when others may write to it.
class CacheFolder {
 public:
  explicit CacheFolder(std::filesystem::path path) : path_(std::move(path)) {}

  // Replaces NAME (a plain file name) with the bytes, as durable_file.h replaces a file. The
  // full path, or empty with the reason.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes,
                    std::string* why) const;
  // The image as a PNG named NAME, as write does.
  std::string writePng(const std::string& name, const platform::ScreenImage& image,
                       std::string* why) const;

 private:
  std::filesystem::path path_;
};

}  // namespace engine
