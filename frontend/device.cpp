/*
 * Answers the game's questions about the machine: which language to use, whether a network is
 * there, and how large the window is. Language names come from splitting a locale into subtags and
 * matching them against the platform's table; the environment's variables go through that same
 * path. Network state is derived from the list of interfaces, read anew at each query. Links,
 * notices, sizes and captures are delegated to the hooks given at construction, and an empty hook
 * yields a harmless default.
 */
#include "frontend/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "frontend/layout.h"
#include "platform/log.h"

namespace frontend {

namespace {

// The subtags of a locale, lower case: "zh_Hant-TW" gives zh, hant, tw.
std::vector<std::string> subtags(std::string_view language, std::string_view country) {
  // Starts with one empty subtag so that out.back() is valid from the first character.
  std::vector<std::string> out(1);
  auto add = [&out](std::string_view part) {
    for (char c : part) {
      if (c == '-' || c == '_') {
        out.emplace_back();
      } else {
        out.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
    }
  };
  add(language);
  if (!country.empty()) {
    out.emplace_back();
    add(country);
  }
  // Doubled, leading or trailing separators leave empty pieces; removing them keeps the language
  // at index 0. Empty input gives an empty list.
  std::erase_if(out, [](const std::string& s) { return s.empty(); });
  return out;
}

}  // namespace

// The rows of platform::languages::kLanguages with the locale's language subtag decide: by
// its script (the first subtag of four letters), else its region (of two), else the row with
// neither.
std::string languageName(std::string_view language, std::string_view country) {
  namespace lang = platform::languages;
  const std::vector<std::string> tags = subtags(language, country);
  std::string script, region;
  // Index 0 is the language itself. The first script and first region win, so those in the
  // language string take precedence over the separate country.
  for (std::size_t i = 1; i < tags.size(); ++i) {
    if (tags[i].size() == 4 && script.empty()) script = tags[i];
    if (tags[i].size() == 2 && region.empty()) region = tags[i];
  }
  const lang::Language *byScript = nullptr, *byRegion = nullptr, *plain = nullptr;
  for (const lang::Language& l : lang::kLanguages) {
    if (tags.empty() || l.subtag != tags[0]) continue;
    const bool hasRegions = !l.regions[0].empty();
    // Compared exactly with lower-case subtags, so the table's entries have to be lower case to
    // match.
    if (!script.empty() && l.script == script) byScript = &l;
    if (!region.empty() && std::find(std::begin(l.regions), std::end(l.regions), region) != std::end(l.regions))
      byRegion = &l;
    if (l.script.empty() && !hasRegions) plain = &l;
  }
  // For "zh-Hant-CN" the script points to Traditional and the region cn to Simplified Chinese; the
  // script wins. With no matching row the answer is English.
  const lang::Language* found = byScript ? byScript : byRegion ? byRegion : plain;
  return std::string(found ? found->name : lang::kEnglish);
}

namespace {

// A locale setting without its codeset and modifier: "zh_TW.UTF-8@x" is zh_TW.
std::string_view localeName(std::string_view setting) {
  // Without either character the search gives npos, and substr keeps the whole setting.
  return setting.substr(0, setting.find_first_of(".@"));
}

// C and POSIX name no language.
bool namesALanguage(std::string_view locale) {
  return !locale.empty() && locale != "C" && locale != "POSIX";
}

// English counts only when asked for by name: every other language reads as English too.
bool hasTexts(std::string_view locale) {
  namespace lang = platform::languages;
  // languageName() answers English for an unknown language as well, so that result needs the
  // second check: "en_GB" passes, "xx" does not.
  const std::string name = languageName(locale);
  if (name != lang::kEnglish) return !lang::textKey(name).empty();
  const std::vector<std::string> tags = subtags(locale, {});
  return !tags.empty() && tags[0] == "en";
}

// Unset and empty read alike. The view points into the environment, so it holds only until that
// variable is changed.
std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string environmentLanguage() {
  std::string_view list = variable("LANGUAGE");
  std::string first;
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(':'));
    // Drops the entry and its colon. From "xx:de" the first pass removes three characters; the
    // last entry has no colon, so min() caps the removal at the two that remain.
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    const std::string_view locale = localeName(entry);
    if (!namesALanguage(locale)) continue;
    if (hasTexts(locale)) return languageName(locale);
    // Kept in case no entry has texts. An unknown "xx" is stored as English, and a LANGUAGE list
    // that names any language thus overrides the variables below.
    if (first.empty()) first = languageName(locale);
  }
  if (!first.empty()) return first;
  // LC_ALL=C does not end the search; the next variable is tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const std::string_view locale = localeName(variable(name)); namesALanguage(locale))
      return languageName(locale);
  // Empty tells systemLanguage() to ask SDL instead.
  return {};
}

// Looks at the interfaces only and contacts no server. An empty list, as after a failed query,
// reads as unreachable.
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
    // The system lists an interface once per address, and entries may have a null address or a
    // link-layer one; IPv4 and IPv6 alone count.
    i.hasAddress = a->ifa_addr &&
                   (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    out.push_back(i);
  }
  freeifaddrs(list);
  return out;
}

DesktopDevice::DesktopDevice(std::string language, bool offline, Hooks hooks, const engine::Notices& notices)
    : language_(std::move(language)), offline_(offline), hooks_(std::move(hooks)), notices_(notices) {}

// The offline option wins over whatever the interfaces say.
platform::Reachability DesktopDevice::reachability() const {
  if (offline_ || !hooks_.interfaces) return platform::Reachability::NotReachable;
  return reachabilityOf(hooks_.interfaces());
}

// True means the system accepted the link, not that a page opened; a later failure arrives through
// cannotOpen().
bool DesktopDevice::launch(const std::string& address) {
  if (hooks_.openUrl && hooks_.openUrl(address)) return true;
  cannotOpen(address);
  return false;
}

void DesktopDevice::cannotOpen(const std::string& address) {
  if (hooks_.notify) hooks_.notify(notices_.linkFailed(language_, address));
}

platform::Vec2 DesktopDevice::screenSize() const {
  return hooks_.screenSize ? hooks_.screenSize() : platform::Vec2{};
}

// The window's part that shows the canvas: the bars beside or above it show nothing.
platform::Rect DesktopDevice::safeArea() const {
  // Worked out from the current size at each call, so it follows a resized window.
  platform::Vec2 s = screenSize();
  Viewport v = Viewport::fit(static_cast<int>(s.x), static_cast<int>(s.y));
  return {v.left, v.top, v.width(), v.height()};
}

platform::ScreenImage DesktopDevice::captureScreen() {
  return hooks_.capture ? hooks_.capture() : platform::ScreenImage{};
}

}  // namespace frontend
