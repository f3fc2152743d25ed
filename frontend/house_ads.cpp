#include "frontend/house_ads.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/ads.h"
#include "platform/log.h"
#include "platform/services.h"

namespace frontend {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::optional<json> readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    platform::log::warning(file.string(), ": not JSON: ", e.what());
    return std::nullopt;
  }
}

// The key a language's translation has in content/texts; empty for English.
std::string textsKey(std::string_view language) {
  if (language == platform::languages::kJapanese) return "ja";
  if (language == platform::languages::kKorean) return "ko";
  if (language == platform::languages::kChineseTraditional) return "zh-Hant";
  return "";
}

class Translations {
 public:
  Translations(const std::vector<fs::path>& dirs, std::string_view language)
      : key_(textsKey(language)) {
    if (key_.empty()) return;
    for (const fs::path& dir : dirs) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(dir / "texts", ec))
        if (entry.path().extension() == ".json")
          if (std::optional<json> table = readJson(entry.path()); table && table->is_object())
            tables_.push_back(std::move(*table));
    }
  }
  std::string operator()(const std::string& english) const {
    for (const json& table : tables_) {
      auto it = table.find(english);
      if (it == table.end() || !it->is_object()) continue;
      auto text = it->find(key_);
      if (text != it->end() && text->is_string() && !text->get<std::string>().empty())
        return text->get<std::string>();
    }
    return english;
  }

 private:
  std::string key_;
  std::vector<json> tables_;
};

HousePlaceholder placeholder(const json& doc, const char* name, const Translations& tr) {
  HousePlaceholder p;
  const json& o = doc.at(name);
  auto wrong = [name](const std::string& what) {
    return std::runtime_error(std::string("\"") + name + "\": " + what);
  };
  if (!o.is_object()) throw wrong("must be an object");
  const json& c = o.at("color");
  if (!c.is_array() || c.size() != 3) throw wrong("\"color\" must be [r, g, b]");
  p.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
  p.heading = tr(o.at("heading").get<std::string>());
  if (o.contains("body")) p.body = tr(o.at("body").get<std::string>());
  return p;
}

Quad onCanvas(const Viewport& v, float x, float y, float w, float h) {
  return {v.toWindow({x, y}), w * v.scale, h * v.scale, 0};
}

void rect(DrawList& list, const Quad& q, platform::Color c) {
  DrawItem item;
  item.quad = q;
  item.color = c;
  list.items.push_back(item);
}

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

void blocks(DrawList& list, const Quad& q) { list.hits.push_back({q, {}, false, q}); }

}  // namespace

HouseAds readHouseAds(const std::vector<fs::path>& contentDirs, std::string_view language) {
  HouseAds house;
  for (const fs::path& dir : contentDirs) {
    const fs::path file = dir / "house_ads.json";
    if (!fs::exists(file)) continue;
    std::optional<json> doc = readJson(file);
    if (!doc) return house;
    try {
      const Translations tr(contentDirs, language);
      house.banner = placeholder(*doc, "banner", tr);
      house.interstitial = placeholder(*doc, "interstitial", tr);
      house.video = placeholder(*doc, "video", tr);
      house.close = tr(doc->at("close").get<std::string>());
    } catch (const std::exception& e) {
      platform::log::warning(file.string(), ": ", e.what());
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
    words(list, onCanvas(list.view, 0, s.centreY, s.width - 40, s.height), house.banner.heading,
          std::min(44.0f, s.height * 0.3f));
    blocks(list, q);
  }
}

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
  blocks(list, whole);
  if (card == DesktopAds::Card::Video) {
    const int left = static_cast<int>(std::ceil(ads.videoSecondsLeft()));
    words(list, onCanvas(v, 0, -300, 400, 300), std::to_string(std::max(left, 0)), 200);
    return std::nullopt;
  }
  const Quad close = onCanvas(v, 0, -620, 520, 150);
  rect(list, close, {0.85f, 0.55f, 0.20f, 1});
  words(list, close, house.close, 52);
  return close;
}

}  // namespace frontend
