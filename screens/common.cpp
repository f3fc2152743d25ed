/*
 * Turns a room number into scene names and link-setting keys, and holds the network check and the
 * link opening that the screens share. Link calls go through openLink, which takes a setting's key
 * rather than an address, so a caller never handles the address itself.
 */
#include "screens/common.h"

#include <cctype>
#include <cstdio>

#include "core/flag_store.h"
#include "platform/log.h"
#include "platform/services.h"

namespace screens {

namespace {
std::string withRoom(const char* format, int room) {
  // The longest prefix, "hintForumUrl", plus the eleven characters of the lowest 32-bit int makes
  // 23, so the result fits with its terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, format, room);
  return buf;
}

}  // namespace

std::string titleScene(int room) { return withRoom("no%02dtitle", room); }
std::string roomScene(int room) { return withRoom("no%02droom1", room); }
std::string endingScene(int room) { return withRoom("no%02dending1", room); }
std::string hintForumKey(int room) { return withRoom("hintForumUrl%02d", room); }
std::string hintVideoKey(int room) { return withRoom("hintVideoUrl%02d", room); }

void networkCheck(platform::Obj overlay) {
  // Only NotReachable counts as offline; whatever other state the device reports clears the flag
  // and hides the overlay.
  bool offline = platform::device().reachability() == platform::Reachability::NotReachable;
  overlay.setActive(offline);
  core::setGlobalFlag(core::OfflineFlag, offline);
}

void openLink(const std::string& key) {
  std::string address = platform::config().text(key);
  if (address.empty()) {
    platform::log::warning("link setting ", key, " is not set; nothing opened");
    return;
  }
  if (!platform::isWebAddress(address)) {
    platform::log::warning("link setting ", key,
                           " is not an http(s) address; nothing opened: ", address);
    return;
  }
  platform::device().openUrl(address);
}

void openPrivacyPolicy() {
  openLink(platform::device().language() == platform::languages::kJapanese ? kPrivacyJapaneseKey : kPrivacyEnglishKey);
}

}  // namespace screens
