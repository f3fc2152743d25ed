// Texts in the device's language: the component on a scene of our own, then the generated
// game-select screen as a Korean player sees it.
#include <map>

#include "content/generator/texts.h"
#include "platform/services.h"
#include "screens/localizer.h"
#include "support.h"

using namespace testing_support;
using platform::Obj;
namespace languages = platform::languages;

namespace {

// Each test writes its scene, sets the device's language and then loads, in that order, because
// the component takes the language when it is created.
class Localizer : public GameSceneTest {
 protected:
  // "Close" at 40, with a Korean and a Chinese text and an empty Japanese one.
  void writeDialog() {
    // The field names mix cases, koreanText beside ChineseText, and are matched to the component's
    // fields, so keep them as they are.
    writeScene("dialog", R"({"objects": [
      {"name": "Close", "text": {"text": "Close", "fontSize": 40},
       "components": [{"type": "TextLocalizer", "fields": {
         "koreanText": "닫기", "koreanFontSize": 30,
         "ChineseText": "關閉", "ChineseFontSize": 0,
         "JapaneseText": "", "JapaneseFontSize": 20}}]}]})");
  }
  // Looks the object up on each call and returns a copy, so nothing is held across a reload.
  platform::Text shown() { return Obj::find("Close").text(); }
};

TEST_F(Localizer, ShowsTheTextAndSizeOfTheDeviceLanguage) {
  struct Case {
    std::string_view language;
    const char* text;
    int size;
  };
  // ChineseText serves traditional Chinese alone: the simplified and the general Chinese setting
  // keep the scene's text, as does a language with no fields, such as German.
  const Case cases[] = {
      {languages::kKorean, "닫기", 30},
      {languages::kChineseTraditional, "關閉", 40},  // size 0 keeps the scene's
      {languages::kJapanese, "", 20},                // an empty text shows empty
      {languages::kEnglish, "Close", 40},
      {languages::kChineseSimplified, "Close", 40},
      {languages::kChinese, "Close", 40},
      {"German", "Close", 40},
  };
  // One file serves all the cases; each load starts again from "Close" at 40, so the German case
  // does not inherit the empty Japanese text before it.
  writeDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    gameHost().device().setLanguage(std::string(c.language));
    ASSERT_TRUE(eng().loadScene("dialog"));
    gameHost().frames(2);
    EXPECT_EQ(shown().text, c.text);
    EXPECT_EQ(shown().fontSize, c.size);
  }
}

TEST_F(Localizer, ReadsTheLanguageOnlyWhenTheSceneLoads) {
  writeDialog();
  gameHost().device().setLanguage(std::string(languages::kKorean));
  ASSERT_TRUE(eng().loadScene("dialog"));
  // Changed after the load but before the frames: ten of them pass and the text stays Korean.
  gameHost().device().setLanguage(std::string(languages::kChineseTraditional));
  gameHost().frames(10);
  EXPECT_EQ(shown().text, "닫기");
  ASSERT_TRUE(eng().loadScene("dialog"));
  // No frame has run since the second load, so the text is already set when loadScene returns.
  EXPECT_EQ(shown().text, "關閉");
}

// Windows wait hidden in their scenes: their texts change when first shown, and only then.
TEST_F(Localizer, AHiddenTextChangesWhenItIsFirstShown) {
  // Close is active itself but hidden by its parent, which is enough to hold its component back.
  writeScene("window", R"({"objects": [
    {"name": "Window", "active": false, "children": [
      {"name": "Close", "text": {"text": "Close", "fontSize": 40},
       "components": [{"type": "TextLocalizer", "fields": {"koreanText": "닫기",
                                                            "ChineseText": "關閉"}}]}]}]})");
  gameHost().device().setLanguage(std::string(languages::kKorean));
  ASSERT_TRUE(eng().loadScene("window"));
  gameHost().frames(3);
  Obj window = Obj::find("Window"), close = Obj::find("Window/Close");
  EXPECT_EQ(close.text().text, "Close");
  window.setActive(true);
  // Read straight after setActive, with no frame between: the text is set within that call.
  EXPECT_EQ(close.text().text, "닫기");
  gameHost().device().setLanguage(std::string(languages::kChineseTraditional));
  // Hiding and showing again does not create the component a second time, so the new language is
  // not read.
  window.setActive(false);
  gameHost().frames(1);
  window.setActive(true);
  gameHost().frames(1);
  EXPECT_EQ(close.text().text, "닫기");
}

TEST_F(Localizer, OnAnObjectWithoutATextFailsOnlyItsOwnCreation) {
  writeScene("bare", R"({"objects": [
    {"name": "Bare", "components": [{"type": "TextLocalizer", "fields": {"koreanText": "x"}}]},
    {"name": "Label", "text": {"text": "Close"},
     "components": [{"type": "TextLocalizer", "fields": {"koreanText": "닫기"}}]}]})");
  gameHost().device().setLanguage(std::string(languages::kKorean));
  // Must exist before the load, so that it catches errors logged during it.
  platform::LogCapture logs;
  ASSERT_TRUE(eng().loadScene("bare"));
  gameHost().frames(2);
  // Exactly one error means Label raised none; the check also guards the indexing below.
  ASSERT_EQ(logs.errors().size(), 1u);
  EXPECT_NE(logs.errors()[0].find("TextLocalizer"), std::string::npos) << logs.errors()[0];
  EXPECT_NE(logs.errors()[0].find("Awake"), std::string::npos) << logs.errors()[0];
  EXPECT_EQ(Obj::find("Label").text().text, "닫기");
}

// ---- the generated game select

// Every text under the objects, by path.
void collectTexts(Obj o, std::map<std::string, platform::Text>& out) {
  // Objects without a text are left out. The path is the key, so of two objects sharing one the
  // later would replace the earlier.
  if (o.record().text) out[o.path()] = *o.record().text;
  for (Obj c : o.children()) collectTexts(c, out);
}

std::map<std::string, platform::Text> textsOf(engine::Engine& engine) {
  std::map<std::string, platform::Text> out;
  for (platform::ObjectId root : engine.roots()) collectTexts(Obj(root), out);
  return out;
}

TEST(LocalisedScreens, GameSelectShowsTheKoreanOfEveryTextAndOfTheOverlayWhenItComes) {
  game::registerAllTypes();
  const engine::Texts table = engine::Texts::read(ESCAPE_TEXTS_DIR);
  std::map<std::string, platform::Text> english;
  {
    // This host is gone before the Korean one is built; the map holds copies of its texts and
    // outlives it.
    engine::HeadlessHost host;
    ASSERT_TRUE(host.engine().loadScene("game"));
    host.frames(1);
    english = textsOf(host.engine());
  }
  engine::HeadlessHost host;
  host.device().setLanguage(std::string(languages::kKorean));
  ASSERT_TRUE(host.engine().loadScene("game"));
  host.frames(1);
  // The overlay only comes with the network gone; its text is set as it is shown.
  host.device().setReachability(platform::Reachability::NotReachable);
  host.frames(2);
  const std::string overlay = "Home/NetworkWindow";
  // Without this the loop would skip a hidden overlay and leave it unchecked.
  ASSERT_TRUE(host.find(overlay).activeInHierarchy());

  int localised = 0;
  for (const auto& [path, korean] : textsOf(host.engine())) {
    SCOPED_TRACE(path);
    // at() throws for a path the first run did not have, so both runs must show the same objects.
    const platform::Text& before = english.at(path);
    Obj o = host.find(path);
    auto* localizer = dynamic_cast<screens::TextLocalizer*>(o.component("TextLocalizer"));
    // A text that needs no translation must have no localizer and stay unchanged.
    if (!gen::needsTranslation(before.text)) {
      EXPECT_FALSE(localizer);
      EXPECT_EQ(korean.text, before.text);
      continue;
    }
    // Asked of hidden texts too, before they are skipped: the component must be there even if it
    // has not run yet.
    ASSERT_TRUE(localizer);
    if (!o.activeInHierarchy()) continue;  // not created yet
    const engine::Texts::Entry* entry = table.find(before.text);
    ASSERT_TRUE(entry);
    EXPECT_EQ(korean.text, entry->in(languages::textKey(languages::kKorean)));
    // A Korean size of 0 keeps the size seen in the first run.
    EXPECT_EQ(korean.fontSize, localizer->koreanFontSize ? localizer->koreanFontSize : before.fontSize);
    ++localised;
  }
  // 1 + 14 + 1 + 1 makes 17, just above the bound; the count keeps the test from passing with
  // nearly everything skipped.
  EXPECT_GT(localised, 15);  // the heading, the fourteen rooms, the link, the overlay
}

}  // namespace
