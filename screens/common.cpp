#include "screens/common.h"

#include <cctype>
#include <cstdio>

#include "core/flag_store.h"
#include "platform/log.h"
#include "platform/services.h"

namespace screens {

namespace {
std::string withRoom(const char* format, int room) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, room);
  return buf;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

std::string titleScene(int room) { return withRoom("no%02dtitle", room); }
std::string roomScene(int room) { return withRoom("no%02droom1", room); }
std::string endingScene(int room) { return withRoom("no%02dending1", room); }
std::string hintForumKey(int room) { return withRoom("hintForumUrl%02d", room); }
std::string hintVideoKey(int room) { return withRoom("hintVideoUrl%02d", room); }

void networkCheck(platform::Obj overlay) {
  bool offline = platform::device().reachability() == platform::Reachability::NotReachable;
  overlay.setActive(offline);
  core::setGlobalFlag(core::OfflineFlag, offline);
}

bool isWebAddress(std::string_view address) {
  std::size_t rest;
  if (startsWithNoCase(address, "https://"))
    rest = 8;
  else if (startsWithNoCase(address, "http://"))
    rest = 7;
  else
    return false;
  if (address.size() == rest) return false;
  char first = address[rest];
  if (first == '/' || first == '?' || first == '#') return false;  // no host
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // the browser gets one clean address
  }
  return true;
}

void openLink(const std::string& key) {
  std::string address = platform::config().text(key);
  if (address.empty()) {
    platform::log::warning("link setting ", key, " is not set; nothing opened");
    return;
  }
  if (!isWebAddress(address)) {
    platform::log::warning("link setting ", key,
                           " is not an http(s) address; nothing opened: ", address);
    return;
  }
  platform::device().openUrl(address);
}

void openPrivacyPolicy() {
  openLink(platform::device().language() == "Japanese" ? kPrivacyJapaneseKey : kPrivacyEnglishKey);
}

void registerWithObjects(platform::TypeRegistry& registry, platform::TypeInfo type) {
  for (platform::FieldInfo& f : type.fields)
    if (f.kind == platform::FieldKind::Object && !f.check)
      f.check = [](const platform::FieldValue&) { return std::string(); };
  registry.add(std::move(type));
}

}  // namespace screens
