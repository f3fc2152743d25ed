/*
 * Builds the sentences a player reads when a save fails, a save file is set aside, a screenshot is
 * taken or a link cannot be opened. Each public method picks an English text and hands it with its
 * details to say(), which has words() translate it and then fills the gaps. The English text
 * itself is the key for the translation, so changing its wording means changing the translations
 * too. The translations are loaded once per Notices and shared by its later calls.
 */
#include "engine/notices.h"

#include <initializer_list>

#include "platform/services.h"

namespace engine {

namespace {

// Details are matched to the "{}" marks by position alone. A translation has to keep their number
// and order.
constexpr std::string_view kSaveFailed = "Progress could not be saved ({}). The game keeps trying.";
constexpr std::string_view kSetAside =
    "The save file was damaged. It was set aside as {}; what could still be read is kept.";
constexpr std::string_view kSetAsideFound =
    "The save file could not be used: in its place there was {}. It was set aside as {}.";
// What stood where the save file belongs, for the notice above.
constexpr std::string_view kFoundFolder = "a folder";
// These phrases are put into the middle of kSetAsideFound, so they begin in lower case and carry
// no full stop.
constexpr std::string_view kFoundPipe = "a pipe (FIFO)";
constexpr std::string_view kFoundDevice = "a device";
constexpr std::string_view kFoundSocket = "a socket";
constexpr std::string_view kFoundUnusual = "something that is not a file";
constexpr std::string_view kFoundTooLarge = "a file far too large to be a save";
constexpr std::string_view kFoundUnreadable = "a file that could not be read";
constexpr std::string_view kScreenshot = "Screenshot saved as {}.";
constexpr std::string_view kScreenshotLink = "Screenshot saved as {}. The link to share is on the clipboard.";
constexpr std::string_view kScreenshotFailed = "The screenshot could not be saved ({}).";
constexpr std::string_view kLinkFailed = "The link could not be opened in a browser. Its address: {}";

std::string_view found(SetAsideCause cause) {
  // Leaving out a default lets a compiler warn when a new cause has no case. Damaged is listed for
  // completeness: setAside() answers it before asking here.
  switch (cause) {
    case SetAsideCause::Folder: return kFoundFolder;
    case SetAsideCause::Pipe: return kFoundPipe;
    case SetAsideCause::Device: return kFoundDevice;
    case SetAsideCause::Socket: return kFoundSocket;
    case SetAsideCause::TooLarge: return kFoundTooLarge;
    case SetAsideCause::Unreadable: return kFoundUnreadable;
    case SetAsideCause::Unusual:
    case SetAsideCause::Damaged: break;
  }
  return kFoundUnusual;
}

}  // namespace

Notices::Notices(std::vector<std::filesystem::path> contentDirs) : contentDirs_(std::move(contentDirs)) {}

std::vector<std::string_view> Notices::english() {
  // Kept by hand. A text added above but not here would still be shown, but its translations would
  // not be checked.
  return {kSaveFailed,    kSetAside,        kSetAsideFound,  kFoundFolder,    kFoundPipe,
          kFoundDevice,   kFoundSocket,     kFoundUnusual,   kFoundTooLarge,  kFoundUnreadable,
          kScreenshot,    kScreenshotLink,  kScreenshotFailed, kLinkFailed};
}

std::string Notices::words(std::string_view english, std::string_view language) const {
  // A language without a text key gets the English words before the content folders are touched.
  if (platform::languages::textKey(language).empty()) return std::string(english);
  // Threads that arrive together wait until texts_ is filled, which lets this const method load on
  // demand. If the load throws, the flag stays unset and the next notice tries again.
  std::call_once(read_, [&] { texts_ = Texts::forPlayer(contentDirs_, language); });
  return texts_.translate(english, language);
}

// Fills each "{}" in turn with the next detail.
std::string Notices::say(std::string_view english, std::string_view language,
                         std::initializer_list<std::string> details) const {
  std::string out = words(english, language);
  std::size_t from = 0;
  for (const std::string& detail : details) {
    const std::size_t at = out.find("{}", from);
    // Details beyond the last mark are dropped, while marks beyond the last detail stay in the
    // text as they are.
    if (at == std::string::npos) break;
    out.replace(at, 2, detail);
    // The search resumes behind the inserted detail, so a "{}" within it is left alone. For a
    // screenshot named a{}.png the mark is at 20 and the next search starts at 27.
    from = at + detail.size();
  }
  return out;
}

std::string Notices::saveFailed(std::string_view language, const std::string& why) const {
  return say(kSaveFailed, language, {why});
}

std::string Notices::setAside(std::string_view language, const std::filesystem::path& movedTo,
                              SetAsideCause cause) const {
  const std::string name = movedTo.filename().string();
  if (cause == SetAsideCause::Damaged) return say(kSetAside, language, {name});
  // The cause is translated on its own before it goes in, and comes first because kSetAsideFound
  // names what was found before the new name.
  return say(kSetAsideFound, language, {words(found(cause), language), name});
}

std::string Notices::screenshot(std::string_view language, const std::string& file, bool linkCopied) const {
  return say(linkCopied ? kScreenshotLink : kScreenshot, language, {file});
}

std::string Notices::screenshotFailed(std::string_view language, const std::string& why) const {
  return say(kScreenshotFailed, language, {why});
}

std::string Notices::linkFailed(std::string_view language, const std::string& address) const {
  return say(kLinkFailed, language, {address});
}

}  // namespace engine
