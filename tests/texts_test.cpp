// The translations of the game's texts: the reader refuses each kind of fault with the
// file, its line and column, the text and the reason; the running game's reading falls back
// to English and says so once; the generator gives every text with a letter its localizer,
// refuses a text without translations, and shrinks only what clearly overflows.
#include <gtest/gtest.h>

#include <fstream>

#include "content/generator/texts.h"
#include "engine/notices.h"
#include "engine/texts.h"
#include "support.h"

namespace {

using gen::json;

// Each test gets a new fixture and so a dir_ of its own; a test writes its files first and then
// reads the whole folder, either directly or through refusal().
class TextFiles : public ::testing::Test {
 protected:
  // Writing a name again replaces the file, which lets one test reuse broken.json for case after
  // case. The stream is a temporary, so it is flushed and closed at the end of the statement,
  // before any read.
  void write(const std::string& name, const std::string& contents) {
    std::ofstream(dir_.path() / name, std::ios::trunc) << contents;
  }
  // What the reader says about the folder, or "" when it reads.
  std::string refusal() {
    try {
      engine::Texts::read(dir_.path());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  testing_support::TempDir dir_;
};

TEST_F(TextFiles, ReadsEveryFileAndTakesEmptyTranslationsForNow) {
  write("a.json", R"({"Close": {"ja": "閉じる", "ko": "닫기", "zh-Hant": "關閉"}})");
  write("b.json", R"({"Open": {"ja": "", "ko": "", "zh-Hant": ""}, "Saved as {}.": {"ja": "{} に保存", "ko": "", "zh-Hant": ""}})");
  // The count of three entries below, one from a.json and two from b.json, shows that this file is
  // passed over without a refusal.
  write("notes.txt", "not read");
  const engine::Texts t = engine::Texts::read(dir_.path());
  ASSERT_EQ(t.entries().size(), 3u);
  // An ASSERT, because the lines below dereference what find returns.
  ASSERT_TRUE(t.find("Close"));
  EXPECT_EQ(t.find("Close")->in("ja"), "閉じる");
  EXPECT_EQ(t.find("Close")->in("ko"), "닫기");
  EXPECT_EQ(t.find("Close")->in("zh-Hant"), "關閉");
  EXPECT_EQ(t.find("Close")->file, "a.json");
  // The entry itself keeps the empty string; only translate turns it into the English.
  EXPECT_EQ(t.find("Open")->in("ko"), "");
  // In a language: its translation, else the English.
  EXPECT_EQ(t.translate("Close", "Korean"), "닫기");
  EXPECT_EQ(t.translate("Open", "Korean"), "Open") << "a translation still being written";
  EXPECT_EQ(t.translate("Close", "English"), "Close");
  // The entry does have a zh-Hant translation, but Simplified Chinese must not be given it.
  EXPECT_EQ(t.translate("Close", "ChineseSimplified"), "Close");
  // A text that no file holds comes back as it was asked for.
  EXPECT_EQ(t.translate("Quit", "Japanese"), "Quit");
}

// '@' marks where the refusal must point, the value at fault; the message is the file's name,
// that line and column, and what follows.
TEST_F(TextFiles, RefusesWhatIsNotATableOfTheTranslationsAtItsLineAndColumn) {
  // The contents carry the '@' mark; said is the part of the message after the file's name and the
  // place.
  struct Case {
    std::string contents;
    std::string said;
  };
  const std::string ok = R"({"ja": "", "ko": "", "zh-Hant": ""})";
  const Case cases[] = {
      {R"({"Close": @)", "Close: not valid JSON: the file ends where a value should be"},
      {R"({"Close": {"ja": "", "ko": "", "ko": @"닫기", "zh-Hant": ""}})",
       "Close.ko: the key \"ko\" is given twice"},
      {"{\"Close\": " + ok + ",\n \"Close\": @" + ok + "}", "Close: the key \"Close\" is given twice"},
      {R"({"Close": @"閉じる"})", "\"Close\": must be an object of \"ja\", \"ko\" and \"zh-Hant\""},
      {R"({"Close": @{"ja": "", "ko": ""}})", "\"Close\": has no \"zh-Hant\""},
      {R"({"Close": {"ja": "", "ko": "", "zh-Hant": "", "zh": @""}})",
       "\"Close\": unknown language \"zh\" (only \"ja\", \"ko\" and \"zh-Hant\")"},
      {R"({"Close": {"ja": "", "ko": @3, "zh-Hant": ""}})", "\"Close\": \"ko\" must be a string"},
      {R"({"Close": {"ja": "", "ko": @null, "zh-Hant": ""}})", "\"Close\": \"ko\" must be a string"},
      {R"({"Saved as {}.": {"ja": @"保存しました", "ko": "", "zh-Hant": ""}})",
       "\"Saved as {}.\": \"ja\" must hold \"{}\" as often as the English does (1)"},
      {R"({"Saved.": {"ja": "", "ko": @"{} 저장", "zh-Hant": ""}})",
       "\"Saved.\": \"ko\" must hold \"{}\" as often as the English does (0)"},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.contents);
    const std::string place = testing_support::takeMark(c.contents);
    // An empty place would mean a case without its mark, and the message compared below would then
    // be meaningless.
    ASSERT_NE(place, "");
    write("broken.json", c.contents);
    EXPECT_EQ(refusal(), (dir_.path() / "broken.json").string() + ": " + place + ": " + c.said);
  }
  // A fault of the file as a whole is reported without a line and column.
  write("broken.json", R"(["Close"])");
  EXPECT_EQ(refusal(), (dir_.path() / "broken.json").string() + ": must hold one object, of texts by their English");
  // The same English in two files.
  write("broken.json", R"({"Close": )" + ok + "}");
  // The value of "Close" starts at column 56: 9 characters up to the value of "Open", 35 for that
  // value and 11 for the comma, the key and the space before the next value. broken.json is valid
  // by now, so the repeated text is the only fault left.
  write("other.json", R"({"Open": )" + ok + R"(, "Close": )" + ok + "}");
  EXPECT_EQ(refusal(), (dir_.path() / "other.json").string() + ": line 1, column 56: \"Close\" is also given in broken.json");
}

// The running game reads the texts of the first content folder that has them, and only for a
// player of a translated language; what it cannot read reads English, said once.
TEST_F(TextFiles, ThePlayersTextsFallBackToEnglishAndSaySoOnce) {
  const std::filesystem::path content = dir_.path() / "content";
  // An ofstream creates no folders, so without this both files below would silently not be
  // written.
  std::filesystem::create_directories(content / "texts");
  std::ofstream(content / "texts" / "a.json") << R"({"Close": {"ja": "閉じる", "ko": "닫기", "zh-Hant": "關閉"}})";
  std::ofstream(content / "texts" / "b.json") << R"({"Open": {"ja": "開く", "ko": "", "zh-Hant": ""}, "Open": {}})";
  // The first folder is never created, so the reading has to pass over it and go on to the second.
  const std::vector<std::filesystem::path> dirs = {dir_.path() / "generated", content};
  {
    platform::LogCapture logs;
    const engine::Texts texts = engine::Texts::forPlayer(dirs, "Japanese");
    EXPECT_EQ(texts.translate("Close", "Japanese"), "閉じる");
    EXPECT_EQ(texts.translate("Open", "Japanese"), "Open") << "the damaged file is left out";
    // Checked after both lookups, so the one line comes from the reading and translate adds none
    // of its own.
    ASSERT_EQ(logs.lines().size(), 1u);
    // Columns count bytes, not characters: 開く takes six bytes in UTF-8, so 9 + 41 + 10 = 60 bytes
    // come before the second value of "Open". Counted in characters it would be column 57.
    EXPECT_TRUE(logs.contains((content / "texts" / "b.json").string() + ": line 1, column 61: "));
    EXPECT_TRUE(logs.contains("the key \"Open\" is given twice"));
  }
  {
    platform::LogCapture logs;
    EXPECT_TRUE(engine::Texts::forPlayer(dirs, "English").entries().empty());
    EXPECT_TRUE(engine::Texts::forPlayer(dirs, "German").entries().empty());
    EXPECT_TRUE(logs.lines().empty()) << "nothing is read for a language shown in English";
  }
  {
    platform::LogCapture logs;
    // Korean is a translated language, so here the absence of texts is worth a log line, unlike
    // for English or German above.
    const engine::Texts none = engine::Texts::forPlayer({dir_.path() / "generated"}, "Korean");
    EXPECT_EQ(none.translate("Close", "Korean"), "Close");
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("no texts folder")) << logs.lines()[0].text;
  }
}

// The notices are worded as the game runs, so the build refuses texts that lack any of them.
TEST(NoticeTexts, TheBuildRefusesTextsLackingANoticesWords) {
  const std::vector<std::string_view> notices = engine::Notices::english();
  // The test uses notices 0, 1 and 2 by index.
  ASSERT_GE(notices.size(), 3u);
  engine::Texts::Entries all;
  // Empty translations are enough: what is required is an entry for each notice, not finished
  // wording.
  for (std::string_view english : notices) all[std::string(english)] = {{"", "", ""}, "notices.json"};
  EXPECT_NO_THROW(gen::requireNoticeTexts(engine::Texts(all)));
  engine::Texts::Entries lacking = all;
  // Erasing the end iterator is undefined; find cannot return it here as long as the notices
  // differ, since the loop above entered every one.
  lacking.erase(lacking.find(notices[0]));
  lacking.erase(lacking.find(notices[2]));
  try {
    gen::requireNoticeTexts(engine::Texts(lacking));
    FAIL() << "took texts without two notices";
  } catch (const std::exception& e) {
    const std::string said = e.what();
    EXPECT_NE(said.find("2 notice texts have no entry"), std::string::npos) << said;
    EXPECT_NE(said.find("notice: \"" + std::string(notices[0]) + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("notice: \"" + std::string(notices[2]) + "\""), std::string::npos) << said;
    // The notice that kept its entry must not be listed. This holds only while its words are not
    // part of another notice's words or of the message.
    EXPECT_EQ(said.find(std::string(notices[1])), std::string::npos) << said;
  }
}

// A scene with a captioned button, a number and an untranslated heading inside a panel.
gen::Sink sinkWith(const std::string& heading) {
  // The tests reach the children by position: 0 is the button, 1 the number, 2 the heading.
  json panel = gen::object("Panel", 0, 0, 1080, 1920);
  gen::child(panel, gen::button("Close", 0, 0, 600, 120, "Close", {}));
  json number = gen::object("Number", 0, 200, 100, 50);
  gen::text(number, "1 / 3", 30);
  gen::child(panel, number);
  json title = gen::object("Heading", 0, 400, 900, 100);
  gen::text(title, heading, 44);
  gen::child(panel, title);
  gen::Sink sink;
  sink.add("dialog", gen::scene(json::array({panel})));
  return sink;
}

TEST(Localise, GivesEveryTextWithALetterItsLocalizer) {
  // The translations are listed in the order Japanese, Korean, Traditional Chinese, as the fields
  // checked below show.
  const engine::Texts table(engine::Texts::Entries{{"Close", {{"閉じる", "닫기", "關閉"}, "a.json"}},
                                                  {"Quit?", {{"", "", ""}, "a.json"}}});
  gen::Sink sink = sinkWith("Quit?");
  gen::localise(sink, table);
  const json& panel = sink.scenes().at("dialog")["objects"][0];
  const json& close = panel["children"][0];
  ASSERT_EQ(close["components"].size(), 1u);
  EXPECT_EQ(close["components"][0]["type"], "TextLocalizer");
  // The whole object is compared, so an added or renamed field fails here too. A font size of 0 is
  // what translationFontSize gives when the text needs no shrinking.
  EXPECT_EQ(close["components"][0]["fields"],
            (json{{"koreanText", "닫기"}, {"koreanFontSize", 0}, {"ChineseText", "關閉"},
                  {"ChineseFontSize", 0}, {"JapaneseText", "閉じる"}, {"JapaneseFontSize", 0}}));
  // The table has no "1 / 3" either, and localise did not refuse it: a text without a letter needs
  // no entry.
  EXPECT_FALSE(panel["children"][1].contains("components"));  // "1 / 3"
  // An entry with empty translations still gets its localizer, with the empty text passed on.
  EXPECT_EQ(panel["children"][2]["components"][0]["fields"]["koreanText"], "");
}

TEST(Localise, RefusesEveryTextTheTablesLackWithItsSceneAndPath) {
  const engine::Texts table(engine::Texts::Entries{{"Close", {{"閉じる", "닫기", "關閉"}, "a.json"}}});
  gen::Sink sink = sinkWith("Quit the game?");
  // A second scene with a fault of its own shows that the faults are gathered over all scenes into
  // one message, not thrown at the first.
  sink.add("other", gen::scene(json::array({gen::button("Go", 0, 0, 100, 100, "Go on", {})})));
  try {
    gen::localise(sink, table);
    FAIL() << "localised texts it has no translations for";
  } catch (const std::exception& e) {
    std::string said = e.what();
    EXPECT_NE(said.find("scene dialog, object Panel/Heading: \"Quit the game?\""), std::string::npos)
        << said;
    EXPECT_NE(said.find("scene other, object Go: \"Go on\""), std::string::npos) << said;
    EXPECT_EQ(said.find("Close"), std::string::npos) << said;
  }
}

// translationFontSize returns 0 to keep the scene's size, or else the smaller size to use. A
// translation is shrunk for its width, its wrapped lines or its own line breaks, but not when the
// English overflows the box as well, when it is empty, or when the box has no size.
TEST(Localise, ShrinksOnlyATranslationClearlyTooLongForItsBox) {
  const std::string caption = "The east wall: a shelf cut in the rock, a stone trough below it.";
  const std::string longJapanese =
      "東の壁：岩を削った棚があり、その下には古い石の水槽が置かれている。"
      "水槽の縁には苔が生え、棚の上には何かが光っている。";
  const std::string overflowing = "a box with four dials of five marks";  // 4 lines in 132 high
  struct Case {
    const char* what;
    std::string english, translation;
    int size;
    float w, h;
    bool shrunk;
  };
  const Case cases[] = {
      {"short, in a button", "Close", "닫기", 40, 600, 120, false},
      {"two lines of a caption", caption, "東の壁：岩を削った棚と、その下の石の水槽。", 40, 760, 150, false},
      {"Korean of the same length", caption, "동쪽 벽: 바위를 깎은 선반, 그 아래 돌 물통.", 40, 760, 150, false},
      {"a caption a line too long", caption, longJapanese, 40, 760, 150, true},
      {"one long Latin word", "Close", "Schließenschließen", 40, 300, 120, true},
      {"three short lines", "Close", "閉\n閉\n閉", 40, 600, 120, true},
      {"no longer than an English that overflows already", overflowing, "다섯 표시 다이얼 네 개 상자", 34, 212, 132, false},
      {"an empty translation", "Close", "", 40, 10, 10, false},
      {"no box", caption, longJapanese, 40, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int size = gen::translationFontSize(c.english, c.translation, c.size, c.w, c.h);
    if (!c.shrunk) {
      EXPECT_EQ(size, 0);
      // A result of 0 would fail the range checks below, which are for shrunk sizes only.
      continue;
    }
    // Half the scene's size is the floor, so 40 may go down to 20.
    EXPECT_GE(size, c.size / 2);
    EXPECT_LT(size, c.size);
    // The largest that fits: at the next size up it would be refused again.
    EXPECT_EQ(gen::translationFontSize(c.english, c.translation, size, c.w, c.h), 0);
    // This holds only for a size chosen because it fits. One held at the floor need not fit even
    // there, which is why that case is checked apart, after the loop.
    EXPECT_NE(gen::translationFontSize(c.english, c.translation, size + 1, c.w, c.h), 0);
  }
  // Far too long for the box: half the scene's size, not less.
  EXPECT_EQ(gen::translationFontSize("Close", longJapanese + longJapanese, 40, 300, 60), 20);
}

}  // namespace
