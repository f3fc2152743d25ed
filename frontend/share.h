#pragma once
// Sharing on the desktop, which has no share sheet: the picture is saved in the private cache
// folder and opened with the system's image viewer, the text goes on the clipboard, and a
// notice says where both are.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notices.h"
#include "platform/services.h"

namespace frontend {

// A file:// address for an absolute path, every byte outside [A-Za-z0-9/._~-] escaped.
std::string fileUrl(const std::filesystem::path& path);

// TEXT with the home folder written as "~", as the desktop's own programs show it: a notice
// tells the player where a file is without showing the user's name to whoever sees the screen.
std::string homeShortened(std::string text, std::string_view home);

class DesktopShare : public platform::IShare {
 public:
  struct Hooks {
    std::function<bool(const std::string&)> setClipboard;  // true when the text got there
    std::function<bool(const std::string&)> openFile;      // a file:// address
    std::function<void(std::string)> notify;
  };
  // The notices (saved, or why not) speak the player's language, in the words of NOTICES,
  // which must outlive the service.
  DesktopShare(std::filesystem::path cacheDir, std::string language, Hooks hooks,
               const engine::Notices& notices);

  std::string saveImage(const platform::ScreenImage& image, const std::string& name,
                        std::string* why) override;
  void share(const platform::ShareRequest& request) override;

  const std::vector<platform::ShareRequest>& requests() const { return requests_; }

 private:
  std::filesystem::path cacheDir_;
  std::string language_;
  Hooks hooks_;
  const engine::Notices& notices_;
  std::vector<platform::ShareRequest> requests_;
};

}  // namespace frontend
