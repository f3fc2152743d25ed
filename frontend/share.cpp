/*
 * Saves pictures to the cache folder and shares them through three hooks: clipboard, file opener
 * and notice. Callers save first and pass the resulting file to share(), which tries the hooks
 * independently, so a failed copy does not stop the opening or the notice. Paths in notices go
 * through homeShortened(), those handed to the opener through fileUrl().
 */
#include "frontend/share.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/share.h"
#include "platform/log.h"

namespace frontend {

namespace {

// The bytes a path is written with as it stands, in an address or in a notice.
bool insideAPath(char c) {
  // The cast matters because isalnum is undefined for negative char values, which UTF-8 bytes can
  // be.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
         c == '-' || c == '~';
}

std::string shownToPlayer(const std::string& text) {
  const char* home = std::getenv("HOME");
  return homeShortened(text, home ? home : "");
}

}  // namespace

std::string fileUrl(const std::filesystem::path& path) {
  // An absolute path brings its own slash, giving three in a row.
  std::string out = "file://";
  for (unsigned char c : path.string()) {
    if (insideAPath(static_cast<char>(c))) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // A space becomes %20; four chars hold the percent sign, two digits and the terminating
      // zero.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string homeShortened(std::string text, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  if (home.size() < 2 || home.front() != '/') return text;  // no home, or the root
  for (std::size_t at = text.find(home); at != std::string::npos; at = text.find(home, at)) {
    // The home folder itself, not a folder of the same name deeper in another path.
    const std::size_t end = at + home.size();
    // With home /home/u, "/home/u/a.png" becomes "~/a.png", while "/home/u2" and "/mnt/home/u"
    // stay as they are.
    const bool starts = at == 0 || !insideAPath(text[at - 1]);
    if (starts && (end == text.size() || text[end] == '/')) {
      text.replace(at, home.size(), "~");
      at += 1;
    } else {
      at = end;
    }
  }
  return text;
}

DesktopShare::DesktopShare(std::filesystem::path cacheDir, std::string language, Hooks hooks,
                           const engine::Notices& notices)
    : cacheDir_(std::move(cacheDir)), language_(std::move(language)), hooks_(std::move(hooks)), notices_(notices) {}

std::string DesktopShare::saveImage(const platform::ScreenImage& image, const std::string& name,
                                    std::string* why) {
  std::string reason;
  std::string path = engine::CacheFolder(cacheDir_).writePng(name, image, &reason);
  if (path.empty() && hooks_.notify)
    hooks_.notify(notices_.screenshotFailed(language_, shownToPlayer(reason)));
  if (why) *why = reason;
  return path;
}

void DesktopShare::share(const platform::ShareRequest& request) {
  requests_.push_back(request);
  // An empty text never reaches the clipboard, so what the player had there stays.
  bool copied = !request.text.empty() && hooks_.setClipboard && hooks_.setClipboard(request.text);
  bool opened = hooks_.openFile && hooks_.openFile(fileUrl(request.file));
  if (!opened) platform::log::warning("the system could not open ", request.file);
  if (hooks_.notify)
    hooks_.notify(notices_.screenshot(language_, shownToPlayer(request.file), copied));
}

}  // namespace frontend
