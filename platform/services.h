#pragma once
// The services game code reaches besides the scene graph. The host (headless engine or the
// desktop front end) installs implementations; game code only sees these interfaces.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

class IAds;

// Integer key-value settings that persist across runs. A missing key reads 0.
class ISettings {
 public:
  virtual ~ISettings() = default;
  virtual std::int32_t get(const std::string& key) const = 0;
  virtual void set(const std::string& key, std::int32_t value) = 0;
  virtual bool has(const std::string& key) const = 0;
  // Puts what was set on disk now, for a save the player is about to see confirmed. False
  // when the disk refused it; the end of the frame retries. Otherwise writes are committed
  // at the end of the frame, at pause and at quit.
  virtual bool commitNow() = 0;
};

// Sound output. Sources are objects with an audio source element; volumes arrive in 0..1.
class IAudio {
 public:
  virtual ~IAudio() = default;
  // Starts the source's clip from its beginning (again, if it is playing).
  virtual void play(ObjectId source, const std::string& clip, bool loop, float volume) = 0;
  virtual void stop(ObjectId source) = 0;
  // A one-shot on the source: overlaps whatever plays, is never queued or cut.
  virtual void playOneShot(ObjectId source, const std::string& clip, float volume) = 0;
  virtual void setVolume(ObjectId source, float volume) = 0;
  virtual bool isPlaying(ObjectId source) const = 0;
};

// Text settings of the build: link addresses, ad identifiers. Read at start from content/.
class IConfig {
 public:
  virtual ~IConfig() = default;
  // Empty when the key is not set.
  virtual std::string text(const std::string& key) const = 0;
};

// An address the system browser may be given: http or https, a host, no blanks or control
// characters.
bool isWebAddress(std::string_view address);

enum class PlatformKind { Desktop, Android };
enum class Reachability { NotReachable, Mobile, Local };

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// The names IDevice::language() gives. Chinese without a script or a region that tells
// which is plain "Chinese"; every language the game has no texts for reads as English.
namespace languages {
inline constexpr std::string_view kJapanese = "Japanese";
inline constexpr std::string_view kKorean = "Korean";
inline constexpr std::string_view kChineseTraditional = "ChineseTraditional";
inline constexpr std::string_view kChineseSimplified = "ChineseSimplified";
inline constexpr std::string_view kChinese = "Chinese";
inline constexpr std::string_view kEnglish = "English";

// Every language the game tells apart, each described once: how a locale names it, the key of
// its translations in the text files (content/texts), and how its texts are written.
struct Language {
  std::string_view name;
  std::string_view key;  // "" for a language the game shows in English
  // A locale names it by its language subtag ("zh"); where several rows share that, by the
  // script subtag, else by one of the region subtags, else it is the row with neither.
  std::string_view subtag;
  std::string_view script;
  std::string_view regions[3];
  std::string_view breakLocale;  // the locale of its line-breaking rules ("zh_TW")
  std::string_view hanShapes;    // the region whose shapes its Han characters take: JP, KR, SC, TC
};
// English last: every locale no other row names is English.
inline constexpr Language kLanguages[] = {
    {kJapanese, "ja", "ja", "", {}, "ja", "JP"},
    {kKorean, "ko", "ko", "", {}, "ko", "KR"},
    {kChineseTraditional, "zh-Hant", "zh", "hant", {"tw", "hk", "mo"}, "zh_TW", "TC"},
    {kChineseSimplified, "", "zh", "hans", {"cn", "sg"}, "zh_CN", "SC"},
    {kChinese, "", "zh", "", {}, "zh_CN", "SC"},
    {kEnglish, "", "", "", {}, "en", "JP"},
};

// The row of a language name; English's for a name no row has.
constexpr const Language& of(std::string_view name) {
  for (const Language& l : kLanguages)
    if (l.name == name) return l;
  return kLanguages[std::size(kLanguages) - 1];
}

// The text files' key of a language, or "" for one the game shows in English.
constexpr std::string_view textKey(std::string_view name) { return of(name).key; }

// The languages the game's texts are translated into, in kLanguages' order: the translations
// of a text are kept in this order.
struct Translated {
  std::string_view language;
  std::string_view key;
};
inline constexpr auto kTranslated = [] {
  constexpr std::size_t count = std::count_if(std::begin(kLanguages), std::end(kLanguages),
                                              [](const Language& l) { return !l.key.empty(); });
  std::array<Translated, count> out{};
  std::size_t n = 0;
  for (const Language& l : kLanguages)
    if (!l.key.empty()) out[n++] = {l.name, l.key};
  return out;
}();
}  // namespace languages

class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual std::string language() const = 0;  // one of the names above
  virtual PlatformKind platformKind() const = 0;
  virtual bool backKeyDown() const = 0;  // went down in this frame
  virtual Reachability reachability() const = 0;
  virtual void openUrl(const std::string& address) = 0;
  virtual void quit() = 0;
  virtual Vec2 screenSize() const = 0;
  virtual Rect safeArea() const = 0;
  virtual ScreenImage captureScreen() = 0;
};

// Handing a picture to other apps. Where the system has no share sheet, the host does what a
// player of that system expects of sharing.
struct ShareRequest {
  std::string file;  // full path of an image the service wrote
  std::string subject;
  std::string text;
};

class IShare {
 public:
  virtual ~IShare() = default;
  // Writes the image as a PNG named NAME in this app's private cache folder, replacing an
  // earlier file. Returns its full path, or empty with the reason.
  virtual std::string saveImage(const ScreenImage& image, const std::string& name,
                                std::string* why) = 0;
  virtual void share(const ShareRequest& request) = 0;
};

struct Services {
  ISettings* settings = nullptr;
  IAudio* audio = nullptr;
  IDevice* device = nullptr;
  IConfig* config = nullptr;
  IShare* share = nullptr;
  IAds* ads = nullptr;  // platform/ads.h
};

// Installed by the host. Each accessor throws EngineError while its service is missing.
void installServices(const Services& services);
const Services& services();
ISettings& settings();
IAudio& audio();
IDevice& device();
IConfig& config();
IShare& share();
IAds& ads();

}  // namespace platform
