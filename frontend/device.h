#pragma once
// The desktop's device service: language from the system's preferred locales, the Escape
// key as the back key, network state from the machine's interfaces, links through the
// system's browser, captures of the window, and the canvas's part of it as the safe area.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/notices.h"

namespace frontend {

// A preferred locale as the game names its language (platform::languages). SDL gives the
// language and the country apart, and where a script subtag lands depends on how the system
// wrote it: "zh-Hant-CN" comes as one language, "zh_Hant" as zh with the country "Hant". Any
// mix of '-' and '_' is read, in any case. Which subtags name which language is the table
// platform::languages::kLanguages: Chinese is Traditional by the script Hant, else by Taiwan,
// Hong Kong or Macao; Simplified by Hans, else by mainland China or Singapore.
std::string languageName(std::string_view language, std::string_view country = {});

// The language the environment asks for, in the order the desktop's own programs read it:
// LANGUAGE's list (its first entry the game has texts for, else its first entry), then the
// first of LC_ALL, LC_MESSAGES and LANG. Unset, empty, C and POSIX say nothing at their
// level; empty when no level says anything.
std::string environmentLanguage();

struct NetworkInterface {
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;
};

// Any interface that is up, has an address and is not loopback counts as a local network.
platform::Reachability reachabilityOf(const std::vector<NetworkInterface>& interfaces);
std::vector<NetworkInterface> machineInterfaces();

class DesktopDevice : public engine::HostDevice {
 public:
  struct Hooks {
    std::function<bool(const std::string&)> openUrl;  // true when the system took the link
    std::function<void(std::string)> notify;          // a notice for the player
    std::function<platform::ScreenImage()> capture;
    std::function<platform::Vec2()> screenSize;
    std::function<std::vector<NetworkInterface>()> interfaces = machineInterfaces;
  };

  // Notices are worded by NOTICES, which must outlive the device.
  DesktopDevice(std::string language, bool offline, Hooks hooks, const engine::Notices& notices);

  std::string language() const override { return language_; }
  platform::PlatformKind platformKind() const override { return platform::PlatformKind::Desktop; }
  platform::Reachability reachability() const override;
  platform::Vec2 screenSize() const override;
  platform::Rect safeArea() const override;
  platform::ScreenImage captureScreen() override;
  // Tells the player a link did not open, with its address to type. The system may say so
  // after launch() took the link.
  void cannotOpen(const std::string& address);

 protected:
  bool launch(const std::string& address) override;

 private:
  std::string language_;
  bool offline_;
  Hooks hooks_;
  const engine::Notices& notices_;
};

}  // namespace frontend
