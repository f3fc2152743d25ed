#pragma once
// What the desktop shows in place of ads: house placeholders from content/house_ads.json,
// their texts in the device's language (translations from content/texts). A banner is a strip
// at the top or bottom edge of the canvas, an interstitial a card over the whole canvas with
// a close button, a video a card counting down.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ads.h"
#include "frontend/layout.h"

namespace frontend {

struct HousePlaceholder {
  platform::Color color{0.2f, 0.2f, 0.2f, 1};
  std::string heading;
  std::string body;
};

struct HouseAds {
  HousePlaceholder banner, interstitial, video;
  std::string close = "Close";
};

// A file that is missing or not as described is named in a warning; what it would have
// given stays plain.
HouseAds readHouseAds(const std::vector<std::filesystem::path>& contentDirs,
                      std::string_view language);

// A banner's strip on the canvas (units, centre origin, y up), as a phone would show it.
struct CanvasStrip {
  float centreY = 0;
  float width = 0, height = 0;
};
CanvasStrip stripOnCanvas(const DesktopAds::Strip& banner);

// The banners the service shows, over what the list holds; they take presses, so the scene
// under them gets none.
void addBanners(DrawList& list, const DesktopAds& ads, const HouseAds& house);
// A full-screen card over everything, taking every press. Returns the close button's place
// while the interstitial card is up.
std::optional<Quad> addCard(DrawList& list, const DesktopAds& ads, const HouseAds& house);

}  // namespace frontend
