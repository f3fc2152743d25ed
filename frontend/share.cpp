#include "frontend/share.h"

#include <cctype>
#include <cstdio>

#include "engine/notices.h"
#include "engine/share.h"
#include "platform/log.h"

namespace frontend {

std::string fileUrl(const std::filesystem::path& path) {
  std::string out = "file://";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '~' || c == '-') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

DesktopShare::DesktopShare(std::filesystem::path cacheDir, std::string language, Hooks hooks)
    : cacheDir_(std::move(cacheDir)), language_(std::move(language)), hooks_(std::move(hooks)) {}

std::string DesktopShare::saveImage(const platform::ScreenImage& image, const std::string& name,
                                    std::string* why) {
  return engine::CacheFolder(cacheDir_).writePng(name, image, why);
}

void DesktopShare::share(const platform::ShareRequest& request) {
  requests_.push_back(request);
  bool copied = !request.text.empty() && hooks_.setClipboard && hooks_.setClipboard(request.text);
  bool opened = hooks_.openFile && hooks_.openFile(fileUrl(request.file));
  if (!opened) platform::log::warning("the system could not open ", request.file);
  if (hooks_.notify) hooks_.notify(engine::screenshotNotice(language_, request.file, copied));
}

}  // namespace frontend
