// The house placeholders' file: read with its texts in the player's language, and refused,
// with its place, where it is not as described.
#include "frontend/house_ads.h"

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/tests/support.h"
#include "platform/log.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// The refusal test cuts pieces out of this text by exact match, so its spacing and wording matter.
// The "comment" key is accepted without a log line.
const char* const kGood = R"({"comment": "ours",
 "banner": {"color": [0.25, 0.5, 1], "heading": "More rooms"},
 "interstitial": {"color": [0, 0, 0], "heading": "Escape Pack", "body": "Thank you!"},
 "video": {"color": [1, 1, 1], "heading": "Thanks"},
 "close": "Close"})";

class HouseAdsFile : public ::testing::Test {
 protected:
  // The texts are keyed by their English wording and written once for each test. "Thank you!" has
  // no entry here, which is what sends it back to the English.
  HouseAdsFile() {
    fs::create_directories(dir_.path() / "texts");
    std::ofstream(dir_.path() / "texts" / "a.json")
        << R"({"Close": {"ja": "閉じる", "ko": "닫기", "zh-Hant": "關閉"},
               "More rooms": {"ja": "ルームはまだ", "ko": "", "zh-Hant": ""}})";
  }
  HouseAds read(const std::string& text, std::string_view language = "English") {
    // The file is replaced on each call, and the temporary stream closes it before the reader
    // opens it.
    std::ofstream(dir_.path() / "house_ads.json", std::ios::trunc) << text;
    return readHouseAds({dir_.path()}, language);
  }
  fs::path file() const { return dir_.path() / "house_ads.json"; }
  testing_support::TempDir dir_;
};

TEST_F(HouseAdsFile, GivesThePlaceholdersInThePlayersLanguage) {
  platform::LogCapture logs;
  const HouseAds japanese = read(kGood, "Japanese");
  EXPECT_EQ(japanese.close, "閉じる");
  EXPECT_EQ(japanese.banner.heading, "ルームはまだ");
  EXPECT_EQ(japanese.interstitial.body, "Thank you!") << "no translation: the English";
  EXPECT_EQ(japanese.banner.color.b, 1.0f);
  const HouseAds korean = read(kGood, "Korean");
  EXPECT_EQ(korean.close, "닫기");
  EXPECT_EQ(korean.banner.heading, "More rooms") << "a translation still being written";
  EXPECT_EQ(read(kGood).close, "Close");
  // The capture spans all three reads, so falling back to English must not log anything either.
  EXPECT_TRUE(logs.lines().empty());
}

// '@' marks where the refusal must point; the placeholders then stay plain.
TEST_F(HouseAdsFile, RefusesAFileNotAsDescribedAtItsLineAndColumn) {
  const std::string good = kGood;
  // Only the first occurrence is replaced, so the piece must be specific enough to hit the right
  // place. A piece that does not occur makes replace throw, so a stale case cannot pass unnoticed.
  auto spoilt = [&](const std::string& what, const std::string& with) {
    std::string s = good;
    s.replace(s.find(what), what.size(), with);
    return s;
  };
  // For a key given twice the mark stands at the second value. The last case is well-formed JSON,
  // but 1e999 is far above the largest double, about 1.8e308.
  const std::pair<std::string, std::string> cases[] = {
      {spoilt("\"close\": \"Close\"", "\"close\": \"Close\", \"close\": @\"Shut\""), "close: the key \"close\" is given twice"},
      {spoilt("\"heading\": \"Thanks\"", "\"heading\": \"Thanks\", \"heading\": @\"Bye\""),
       "video.heading: the key \"heading\" is given twice"},
      {spoilt("\"heading\": \"More rooms\"", "\"heading\": @3"), "\"heading\" must be text"},
      {spoilt("\"color\": [0.25, 0.5, 1]", "\"color\": @[0.25, 0.5]"), "\"color\" must be [r, g, b]"},
      {spoilt("\"color\": [0.25, 0.5, 1]", "\"color\": @[0.25, \"0.5\", 1]"), "\"color\" must be [r, g, b]"},
      {spoilt("\"close\": \"Close\"", "\"close\": \"Close\",\n@"), "close: not valid JSON: expected a key in double quotes"},
      {spoilt("\"heading\": \"Thanks\"", "\"heading\": \"Thanks\", \"x\": @1e999"),
       "video.x: the number 1e999 is beyond the range of numbers"},
  };
  // The pair is copied, because taking the mark out changes the text that is then written to the
  // file.
  for (auto [text, said] : cases) {
    SCOPED_TRACE(text);
    const std::string place = testing_support::takeMark(text);
    ASSERT_NE(place, "");
    platform::LogCapture logs;
    // Japanese is asked for on purpose: had the file been used, close would have come out
    // translated, so the plain "Close" below shows that it was dropped whole.
    const HouseAds house = read(text, "Japanese");
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].text, file().string() + ": " + place + ": " + said);
    EXPECT_EQ(house.close, "Close") << "what the file would have given stays plain";
    EXPECT_EQ(house.video.heading, "");
  }
}

}  // namespace
}  // namespace frontend
