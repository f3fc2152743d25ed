#include "frontend/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace frontend {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::string languageName(std::string_view lang) {
  if (startsWithNoCase(lang, "ja") && (lang.size() == 2 || lang[2] == '_' || lang[2] == '-'))
    return "Japanese";
  return "English";
}

platform::Reachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
  bool any = std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterface& i) {
    return i.up && !i.loopback && i.hasAddress;
  });
  return any ? platform::Reachability::Local : platform::Reachability::NotReachable;
}

std::vector<NetworkInterface> machineInterfaces() {
  std::vector<NetworkInterface> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    NetworkInterface i;
    i.up = (a->ifa_flags & IFF_UP) != 0;
    i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    i.hasAddress = a->ifa_addr &&
                   (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    out.push_back(i);
  }
  freeifaddrs(list);
  return out;
}

DesktopDevice::DesktopDevice(std::string language, bool offline, Hooks hooks)
    : language_(std::move(language)), offline_(offline), hooks_(std::move(hooks)) {}

platform::Reachability DesktopDevice::reachability() const {
  if (offline_ || !hooks_.interfaces) return platform::Reachability::NotReachable;
  return reachabilityOf(hooks_.interfaces());
}

bool DesktopDevice::launch(const std::string& address) {
  return hooks_.openUrl && hooks_.openUrl(address);
}

platform::Vec2 DesktopDevice::screenSize() const {
  return hooks_.screenSize ? hooks_.screenSize() : platform::Vec2{};
}

platform::Rect DesktopDevice::safeArea() const {
  platform::Vec2 s = screenSize();
  return {0, 0, s.x, s.y};
}

platform::ScreenImage DesktopDevice::captureScreen() {
  return hooks_.capture ? hooks_.capture() : platform::ScreenImage{};
}

}  // namespace frontend
