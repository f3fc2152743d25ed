/*
 * Supplies the placeholder ads: readHouseAds() loads their colours and texts from a JSON file in
 * the content folders, and addBanners() and addCard() append them to a frame's draw list.
 * Positions are given in canvas units from the canvas's centre, with y upwards, and converted to
 * window pixels through the list's viewport. A broken file never stops the game: faults are thrown
 * as Fault inside the reader, caught there and logged. Whatever was not read keeps its default,
 * and empty texts are not drawn.
 */
#include "frontend/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/ads.h"
#include "engine/json_file.h"
#include "engine/texts.h"
#include "platform/log.h"
#include "platform/services.h"

namespace frontend {

namespace {

namespace fs = std::filesystem;
using engine::JsonValue;

// A few placeholders; a larger file is not ours.
constexpr std::uintmax_t kMaxBytes = 1 << 20;
// The expected content nests three levels: the root object, a placeholder and its color array.
constexpr std::size_t kMaxDepth = 4;

// What is wrong with a part of the file, where it is.
struct Fault {
  std::string what;
};

// The result refers into the file's tree, so the JsonFile must outlive it.
const JsonValue& member(const engine::JsonFile& file, const JsonValue& o, const char* name) {
  const JsonValue* v = o.find(name);
  if (!v) throw Fault{file.where(o) + "needs \"" + name + "\""};
  return *v;
}

// The text in the file is looked up through Texts, so it reaches the player in the given language.
std::string translated(const engine::JsonFile& file, const JsonValue& o, const char* name,
                       const engine::Texts& texts, std::string_view language) {
  const JsonValue& v = member(file, o, name);
  if (!v.isString()) throw Fault{file.where(v) + "\"" + name + "\" must be text"};
  return texts.translate(v.string(), language);
}

// A color and a heading are required; a missing body is left empty.
HousePlaceholder placeholder(const engine::JsonFile& file, const char* name, const engine::Texts& texts,
                             std::string_view language) {
  HousePlaceholder p;
  const JsonValue& o = member(file, file.root(), name);
  if (!o.isObject()) throw Fault{file.where(o) + "\"" + name + "\" must be an object"};
  const JsonValue& c = member(file, o, "color");
  float rgb[3];
  std::size_t n = 0;
  // The n < 3 test keeps a longer array from writing past rgb. Both counts are checked afterwards:
  // [0.2, "x", 0.4] has size 3 but n is 2, and four numbers give n 3 but size 4, so both are
  // refused.
  for (const JsonValue& channel : c)
    if (channel.isNumber() && n < 3) rgb[n++] = static_cast<float>(channel.number());
  if (!c.isArray() || c.size() != 3 || n != 3) throw Fault{file.where(c) + "\"color\" must be [r, g, b]"};
  p.color = {rgb[0], rgb[1], rgb[2], 1};
  p.heading = translated(file, o, "heading", texts, language);
  if (o.find("body")) p.body = translated(file, o, "body", texts, language);
  return p;
}

// x and y are the centre of the rectangle. At a scale of 0.5, a width of 520 units becomes 260
// pixels.
Quad onCanvas(const Viewport& v, float x, float y, float w, float h) {
  return {v.toWindow({x, y}), w * v.scale, h * v.scale, 0};
}

void rect(DrawList& list, const Quad& q, platform::Color c) {
  DrawItem item;
  item.quad = q;
  item.color = c;
  list.items.push_back(item);
}

// The font size is in canvas units too, so texts grow and shrink with the window: 80 units at
// scale 0.5 is 40 pixels.
void words(DrawList& list, const Quad& q, const std::string& text, float fontUnits) {
  if (text.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.quad = q;
  item.color = {1, 1, 1, 1};
  item.text = text;
  item.fontPixels = fontUnits * list.view.scale;
  list.items.push_back(std::move(item));
}

// Adds a hit area that names no scene object, so the ad covers what lies beneath it for the
// pointer as well as for the eye.
void blocks(DrawList& list, const Quad& q) { list.hits.push_back({q, {}, false, q}); }

}  // namespace

// The first folder holding the file decides. Later folders are not tried, even if that file is
// faulty.
HouseAds readHouseAds(const std::vector<fs::path>& contentDirs, std::string_view language) {
  HouseAds house;
  for (const fs::path& dir : contentDirs) {
    const fs::path file = dir / "house_ads.json";
    if (!fs::exists(file)) continue;
    engine::JsonFile json;
    if (!json.read(file, kMaxDepth, kMaxBytes)) {
      platform::log::warning(file.string(), ": ", json.problem());
      return house;
    }
    // Parts are filled in turn, so a fault in "video" keeps the banner and interstitial already
    // read and leaves the video and close text at their defaults.
    try {
      if (!json.root().isObject()) throw Fault{"must hold one object"};
      const engine::Texts texts = engine::Texts::forPlayer(contentDirs, language);
      house.banner = placeholder(json, "banner", texts, language);
      house.interstitial = placeholder(json, "interstitial", texts, language);
      house.video = placeholder(json, "video", texts, language);
      house.close = translated(json, json.root(), "close", texts, language);
    } catch (const Fault& f) {
      platform::log::warning(file.string(), ": ", f.what);
    }
    return house;
  }
  platform::log::warning("no house_ads.json in the content folders: the ad placeholders are plain");
  return house;
}

CanvasStrip stripOnCanvas(const DesktopAds::Strip& banner) {
  // A density-independent unit is kPhoneDeviceScale canvas units (DesktopAds::deviceScale).
  const float k = engine::kPhoneDeviceScale;
  CanvasStrip s;
  // The width is capped at the canvas. If k were 3, a 320 by 50 banner would be 960 by 150 units,
  // and on a canvas 1920 tall its centre would lie at 885 or -885, flush with the edge.
  s.width = std::min(static_cast<float>(banner.size.width) * k, kCanvasWidth);
  s.height = static_cast<float>(banner.size.height) * k;
  const float edge = kCanvasHeight / 2 - s.height / 2;
  s.centreY = banner.position == platform::BannerPosition::Top ? edge : -edge;
  return s;
}

void addBanners(DrawList& list, const DesktopAds& ads, const HouseAds& house) {
  for (const DesktopAds::Strip& banner : ads.strips()) {
    const CanvasStrip s = stripOnCanvas(banner);
    const Quad q = onCanvas(list.view, 0, s.centreY, s.width, s.height);
    rect(list, q, house.banner.color);
    // Forty units narrower than the strip, a margin of 20 on either side. The font follows the
    // height up to a limit: 100 units give 30, and 150 would give 45 but are held to 44.
    words(list, onCanvas(list.view, 0, s.centreY, s.width - 40, s.height), house.banner.heading,
          std::min(44.0f, s.height * 0.3f));
    blocks(list, q);
  }
}

// Returns the close button's place for the host to test presses against, or nothing when there is
// no card or it cannot be closed by hand.
std::optional<Quad> addCard(DrawList& list, const DesktopAds& ads, const HouseAds& house) {
  const DesktopAds::Card card = ads.card();
  if (card == DesktopAds::Card::None) return std::nullopt;
  const Viewport& v = list.view;
  const Quad whole = onCanvas(v, 0, 0, kCanvasWidth, kCanvasHeight);
  const HousePlaceholder& p =
      card == DesktopAds::Card::Interstitial ? house.interstitial : house.video;
  rect(list, whole, p.color);
  words(list, onCanvas(v, 0, 380, 960, 240), p.heading, 80);
  words(list, onCanvas(v, 0, 60, 900, 360), p.body, 46);
  // Covers the whole canvas, so the scene under the card takes no presses.
  blocks(list, whole);
  if (card == DesktopAds::Card::Video) {
    // Rounded up, so 4.2 seconds shows 5 and the last fraction still shows 1; max() keeps a
    // negative remainder from being displayed.
    const int left = static_cast<int>(std::ceil(ads.videoSecondsLeft()));
    words(list, onCanvas(v, 0, -300, 400, 300), std::to_string(std::max(left, 0)), 200);
    return std::nullopt;
  }
  // Not added to the list's hits: the host checks this rectangle itself on press and release.
  const Quad close = onCanvas(v, 0, -620, 520, 150);
  rect(list, close, {0.85f, 0.55f, 0.20f, 1});
  words(list, close, house.close, 52);
  return close;
}

}  // namespace frontend
