// The layout check over every generated scene, at three window shapes and in the four
// languages, and the small scenes that show each of its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <set>

#include "app/game_types.h"
#include "frontend/tests/layout_check.h"
#include "frontend/tests/support.h"
#include "platform/log.h"
#include "screens/widgets.h"

namespace {

using frontend::FittedText;
using frontend::TextFitter;
using layout_check::Refusal;
using layout_check::Rule;
namespace languages = platform::languages;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {
    {"phone 1080x1920", 1080, 1920},
    {"desktop 1920x1080", 1920, 1080},
    {"tablet 1536x2048", 1536, 2048},
};
const std::string_view kLanguages[] = {languages::kEnglish, languages::kJapanese, languages::kKorean,
                                       languages::kChineseTraditional};

// One fitter per language for the whole run, as a player's game keeps one: the fittings of a
// text in one box and size are worked out once across scenes and screens.
TextFitter& fitter(std::string_view language) {
  static std::map<std::string, std::unique_ptr<TextFitter>, std::less<>> fitters;
  auto it = fitters.find(language);
  if (it == fitters.end())
    it = fitters.emplace(std::string(language), std::make_unique<TextFitter>(frontend::defaultFontFiles(), language))
             .first;
  return *it->second;
}

// ---- every generated scene

class ShippedLayout : public testing::TestWithParam<std::string> {};

TEST_P(ShippedLayout, TextsStayInTheirBoxesAndPressablesFitAFinger) {
  game::registerAllTypes();
  const std::string scene = GetParam();
  std::vector<Refusal> refused;
  // Every text of the scene is there once it is loaded, shown or waiting to be: its fitting
  // depends on its box, its size and the window, not on the screen it is part of.
  for (std::string_view language : kLanguages) {
    engine::HeadlessHost host;
    host.device().setLanguage(std::string(language));
    ASSERT_TRUE(host.engine().loadScene(scene));
    host.wait(screens::kLoadingCoverSeconds + 0.1);
    TextFitter& f = fitter(language);
    for (const Shape& shape : kShapes)
      layout_check::checkSceneTexts(host.engine(), f, layout_check::painterFitting(f), shape.width, shape.height,
                                    scene, std::string(language) + ", " + shape.name, refused);
  }
  // Where the pressables lie does not depend on the language.
  layout_check::visitScreens([] { return std::make_unique<engine::HeadlessHost>(); }, scene,
                             [&](engine::HeadlessHost& host, const std::string& screen) {
                               for (const Shape& shape : kShapes) {
                                 layout_check::checkPressables(host.engine(), shape.width, shape.height, scene,
                                                               screen + ", " + shape.name, refused);
                                 layout_check::checkCaptionStrip(host.engine(), shape.width, shape.height, scene,
                                                                 screen + ", " + shape.name, refused);
                               }
                             });
  // A text cut short at its floor (the painter's last resort) is refused here too.
  EXPECT_TRUE(refused.empty()) << layout_check::describe(refused);
}

std::vector<std::string> everyScene() { return engine::SceneSource(engine::defaultContentDirs()).names(); }

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedLayout, testing::ValuesIn(everyScene()),
                         [](const testing::TestParamInfo<std::string>& i) {
                           std::string name = i.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// ---- the fixtures: a small scene for each refusal

// Lines as the painter broke them before it fitted texts: at the last blank that fits, else
// at the last character that fits, at the scene's size, however many lines that makes.
FittedText wrappedAsBefore(TextFitter& f, std::string_view text, float width, float, float px, float) {
  FittedText out = f.fit(text, 0, 0, px, px);  // one line at full size: its font and line skip
  out.lines.clear();
  std::string line;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string ch(text.substr(i, n));
    i += n;
    if (line.empty() && ch == " ") continue;
    if (!line.empty() && static_cast<float>(f.measure(out.font, out.pixels, line + ch)) > width) {
      const std::size_t blank = line.rfind(' ');
      if (ch != " " && blank != std::string::npos && blank > 0) {
        out.lines.push_back(line.substr(0, blank));
        line = line.substr(blank + 1) + ch;
      } else {
        out.lines.push_back(line);
        line = ch == " " ? "" : ch;
      }
    } else {
      line += ch;
    }
  }
  if (!line.empty()) out.lines.push_back(line);
  return out;
}

class LayoutFixture : public testing::Test {
 protected:
  // A scene of these objects on a canvas, and these roots over it; the window is the phone's,
  // where a pixel is a unit.
  void load(const std::string& children, const std::string& roots = "") {
    content_.scene("fixture", R"({"objects": [{"name": "Canvas", "size": [1080, 1920], "image": {},
                                               "children": [)" + children + "]}" +
                                  (roots.empty() ? "" : "," + roots) + "]}");
    engine::HeadlessOptions o;
    o.contentDirs = {content_.path()};
    o.types = &frontend_test::testTypes();
    host_ = std::make_unique<engine::HeadlessHost>(o);
    ASSERT_TRUE(host_->engine().loadScene("fixture"));
  }
  static std::string textObject(const std::string& name, float w, float h, const std::string& text, int size) {
    return R"({"name": ")" + name + R"(", "size": [)" + std::to_string(w) + ", " + std::to_string(h) +
           R"(], "text": {"text": ")" + text + R"(", "fontSize": )" + std::to_string(size) + "}}";
  }
  static std::string buttonObject(const std::string& name, float x, float y, float w, float h) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) +
           R"(], "image": {}, "button": {}, "text": {"text": ")" + name + R"("}})";
  }
  std::vector<Refusal> texts(std::string_view language, bool fitted) {
    TextFitter& f = fitter(language);
    const layout_check::Fitting before = [&f](std::string_view t, float w, float h, float px, float scale) {
      return wrappedAsBefore(f, t, w, h, px, scale);
    };
    std::vector<Refusal> out;
    layout_check::checkSceneTexts(host_->engine(), f, fitted ? layout_check::painterFitting(f) : before, 1080,
                                  1920, "fixture", "", out);
    return out;
  }
  std::vector<Refusal> pressables() {
    std::vector<Refusal> out;
    layout_check::checkPressables(host_->engine(), 1080, 1920, "fixture", "", out);
    return out;
  }
  std::vector<Refusal> captionStrip() {
    std::vector<Refusal> out;
    layout_check::checkCaptionStrip(host_->engine(), 1080, 1920, "fixture", "", out);
    return out;
  }
  // The width of a line in the language's font at a size: boxes that end a line just there.
  static float width(std::string_view language, std::string_view line, int size) {
    TextFitter& f = fitter(language);
    return static_cast<float>(f.measure(f.fit(line, 0, 0, static_cast<float>(size), static_cast<float>(size)).font,
                                        size, line));
  }

  frontend_test::ContentDir content_;
  std::unique_ptr<engine::HeadlessHost> host_;
};

MATCHER_P3(Refuses, rule, object, text, "") {
  return std::any_of(arg.begin(), arg.end(), [&](const Refusal& r) {
    return r.rule == rule && r.scene == "fixture" && r.object == object && r.text == text;
  });
}

TEST_F(LayoutFixture, ATextRunningOutOfItsBoxIsRefusedAndShrinksIntoIt) {
  const std::string warning = "Progress since your last save will be lost.";
  load(textObject("Warning", 360, 100, warning, 40));
  const std::vector<Refusal> before = texts(languages::kEnglish, false);
  EXPECT_THAT(before, Refuses(Rule::TextLeavesBox, "Canvas/Warning", warning)) << layout_check::describe(before);
  const std::vector<Refusal> fitted = texts(languages::kEnglish, true);
  EXPECT_TRUE(fitted.empty()) << layout_check::describe(fitted);
  const FittedText& f = fitter(languages::kEnglish).fit(warning, 360, 100, 40, frontend::floorPixels(40, 1));
  EXPECT_LT(f.pixels, 40);
  EXPECT_GE(f.pixels, 26);
}

// The painter's last resort is refused too, so a shipped text never silently loses words.
TEST_F(LayoutFixture, ATextCutShortAtItsFloorIsRefused) {
  const std::string caption = "the aquarium pump's switch: on";
  load(textObject("Switch", 92, 92, caption, 28));
  const std::vector<Refusal> fitted = texts(languages::kEnglish, true);
  ASSERT_EQ(fitted.size(), 1u) << layout_check::describe(fitted);
  EXPECT_THAT(fitted, Refuses(Rule::TextCut, "Canvas/Switch", caption));
  const FittedText& f = fitter(languages::kEnglish).fit(caption, 92, 92, 28, frontend::floorPixels(28, 1));
  ASSERT_FALSE(f.lines.empty());
  EXPECT_TRUE(f.lines.back().ends_with(frontend::kEllipsis)) << f.lines.back();
  EXPECT_LE(f.width, 92);
  EXPECT_LE(f.height, 92);
}

TEST_F(LayoutFixture, ALineBreakInsideAWordOrACodeIsRefused) {
  const std::string pump = "the aquarium pump's switch: on", code = "written there, 3 8 2 2.";
  load(textObject("Pump", width(languages::kEnglish, "aquarium", 34) - 10, 400, pump, 34) + "," +
       textObject("Code", width(languages::kEnglish, "written there, 3 8", 40) + 2, 300, code, 40));
  const std::vector<Refusal> before = texts(languages::kEnglish, false);
  EXPECT_THAT(before, Refuses(Rule::WordSplit, "Canvas/Pump", pump)) << layout_check::describe(before);
  EXPECT_THAT(before, Refuses(Rule::WordSplit, "Canvas/Code", code)) << layout_check::describe(before);
  const std::vector<Refusal> fitted = texts(languages::kEnglish, true);
  EXPECT_TRUE(fitted.empty()) << layout_check::describe(fitted);
}

TEST_F(LayoutFixture, ClosingPunctuationFirstOnALineIsRefused) {
  const std::string question = "タイトルへ戻りますか。", colon = "switch: on";
  load(textObject("Question", width(languages::kJapanese, "タイトルへ戻りますか", 40) + 2, 300, question, 40) + "," +
       textObject("Colon", width(languages::kJapanese, "switch", 40) + 2, 300, colon, 40));
  const std::vector<Refusal> before = texts(languages::kJapanese, false);
  EXPECT_THAT(before, Refuses(Rule::ClosingPunctuationStartsLine, "Canvas/Question", question))
      << layout_check::describe(before);
  EXPECT_THAT(before, Refuses(Rule::ClosingPunctuationStartsLine, "Canvas/Colon", colon))
      << layout_check::describe(before);
  const std::vector<Refusal> fitted = texts(languages::kJapanese, true);
  EXPECT_TRUE(fitted.empty()) << layout_check::describe(fitted);
  // The full stop goes down with the character before it, never alone.
  const FittedText& f = fitter(languages::kJapanese)
                            .fit(question, width(languages::kJapanese, "タイトルへ戻りますか", 40) + 2, 300, 40, 26);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[1], "か。");
}

TEST_F(LayoutFixture, OpeningPunctuationLastOnALineIsRefused) {
  const std::string used = "扉を開けた「鍵」";
  load(textObject("Used", width(languages::kJapanese, "扉を開けた「", 40) + 2, 300, used, 40));
  const std::vector<Refusal> before = texts(languages::kJapanese, false);
  EXPECT_THAT(before, Refuses(Rule::OpeningPunctuationEndsLine, "Canvas/Used", used)) << layout_check::describe(before);
  const std::vector<Refusal> fitted = texts(languages::kJapanese, true);
  EXPECT_TRUE(fitted.empty()) << layout_check::describe(fitted);
}

// Only what a tap could reach counts: a view of the strip off the canvas, a button under a
// window's panel, are not on the screen.
TEST_F(LayoutFixture, APressableSmallerThanAFingertipIsRefused) {
  load(buttonObject("Small", 0, 500, 300, 100) + "," + buttonObject("Large", 0, 200, 300, 110) + "," +
       buttonObject("OffCanvas", 2500, 0, 50, 50) + "," + buttonObject("Covered", 0, -500, 50, 50) + "," +
       R"({"name": "Panel", "position": [0, -500], "size": [400, 400], "image": {}})");
  const std::vector<Refusal> refused = pressables();
  ASSERT_EQ(refused.size(), 1u) << layout_check::describe(refused);
  EXPECT_THAT(refused, Refuses(Rule::PressableTooSmall, "Canvas/Small", "Small"));
  EXPECT_NE(refused[0].detail.find("300 x 100 units"), std::string::npos) << refused[0].detail;
}

TEST_F(LayoutFixture, TwoPressablesThatOverlapOnOneScreenAreRefused) {
  load(buttonObject("Under", 0, 500, 300, 150) + "," + buttonObject("Over", 200, 550, 300, 150) + "," +
       buttonObject("Beside", 0, 0, 300, 150) + "," + buttonObject("Apart", 301, 0, 300, 150) + "," +
       buttonObject("Hidden", 0, -500, 200, 200) + "," +
       R"({"name": "Window", "position": [0, -500], "size": [600, 600], "image": {},
           "children": [)" + buttonObject("InWindow", 0, 0, 200, 200) + "]}");
  const std::vector<Refusal> refused = pressables();
  ASSERT_EQ(refused.size(), 1u) << layout_check::describe(refused);
  EXPECT_THAT(refused, Refuses(Rule::PressablesOverlap, "Canvas/Under", "Under"));
  EXPECT_NE(refused[0].detail.find("with Canvas/Over \"Over\" by 100 units"), std::string::npos) << refused[0].detail;
}

// A room shows one view of its strip at a time: a button of another view that stands over
// the one shown would be pressed as if it were part of it.
TEST_F(LayoutFixture, APressableOutsideTheViewItBelongsToIsRefused) {
  auto view = [](const std::string& name, float x, const std::string& buttons) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "size": [1080, 1620], "image": {}, "children": [)" + buttons + "]}";
  };
  load("", R"({"name": "Rooms", "children": [{"name": "PanelRooms", "children": [)" +
               view("View1", 0, buttonObject("Stays", 0, 300, 300, 150)) + "," +
               view("View2", 2500, buttonObject("Strays", -2500, -300, 300, 150)) + "]}]}");
  const std::vector<Refusal> refused = pressables();
  ASSERT_EQ(refused.size(), 1u) << layout_check::describe(refused);
  EXPECT_THAT(refused, Refuses(Rule::PressableOffItsPicture, "Rooms/PanelRooms/View2/Strays", "Strays"));
  EXPECT_NE(refused[0].detail.find("outside Rooms/PanelRooms/View2"), std::string::npos) << refused[0].detail;
}

// The strip sits low on the picture, where a close-up card or a window may have its buttons:
// it moves off them, and is refused only where every height covers one.
TEST_F(LayoutFixture, TheSoundsCaptionStripOverAButtonIsRefused) {
  load(buttonObject("Low", 0, -420, 300, 150) + "," + buttonObject("Above", 0, -250, 600, 110));
  std::vector<Refusal> refused = captionStrip();
  EXPECT_TRUE(refused.empty()) << layout_check::describe(refused);

  load(buttonObject("Column", 0, 0, 300, 1920));
  refused = captionStrip();
  ASSERT_EQ(refused.size(), 1u) << layout_check::describe(refused);
  EXPECT_THAT(refused, Refuses(Rule::CaptionCoversPressable, "Canvas/Column", "Column"));
}

// The screens of a room: its story, its start, every view and close-up page, and the windows
// the menu opens, each with what a tap reaches there.
TEST(LayoutScreens, ARoomIsSeenInEveryViewPageAndWindowItOpens) {
  game::registerAllTypes();
  std::map<std::string, std::vector<std::string>> seen;
  layout_check::visitScreens([] { return std::make_unique<engine::HeadlessHost>(); }, "no02room1",
                             [&](engine::HeadlessHost& host, const std::string& screen) {
                               std::vector<std::string>& paths = seen[screen];
                               for (const engine::HitArea& h : layout_check::reachable(host.engine(), 1080, 1920))
                                 paths.push_back(platform::Obj(h.target).path());
                             });
  auto reaches = [&](const std::string& screen, const std::string& path) {
    auto it = seen.find(screen);
    return it != seen.end() && std::find(it->second.begin(), it->second.end(), path) != it->second.end();
  };
  EXPECT_TRUE(reaches("as loaded", "Windows/Story/Close"));
  EXPECT_TRUE(reaches("View2 shown", "Rooms/PanelRooms/View2/Left")) << "the walking buttons of view 2";
  EXPECT_FALSE(reaches("View2 shown", "Rooms/PanelRooms/View1/Left"));
  EXPECT_TRUE(reaches("Page1_1 shown", "Items/PanelItems/Page1_1/Close"));
  EXPECT_FALSE(reaches("Page1_1 shown", "Rooms/PanelRooms/View1/Left")) << "the card shades the view";
  EXPECT_TRUE(reaches("item 9 selected", "Inventory/Slot9/Waku9/OpenItem9"));
  EXPECT_FALSE(reaches("item 9 selected", "Inventory/Slot8/Waku8/OpenItem8")) << "one look button";
  bool menu = false, howto = false;
  for (const auto& [screen, paths] : seen) {
    menu = menu || (screen.ends_with("Windows/MenuButton") && reaches(screen, "Windows/Menu/Save"));
    howto = howto || (screen.ends_with("Windows/Menu/Howto") && reaches(screen, "Windows/Howto/Close"));
  }
  EXPECT_TRUE(menu) << "the menu window";
  EXPECT_TRUE(howto) << "a window the menu opens";
}

// A long notice grows its strip and keeps its size, rather than shrinking into a fixed strip.
TEST(LayoutNotices, ALongJapaneseNoticeGrowsToHoldItsLines) {
  TextFitter& f = fitter(languages::kJapanese);
  const std::string notice =
      "スクリーンショットを /home/a-player-with-a-long-name/.cache/escape-pack/shared img.png "
      "に保存しました。共有するリンクはクリップボードにあります。画像ビューアで開いて、"
      "ほかのアプリに渡してください。";
  engine::DrawList list;
  list.view = engine::Viewport::fit(1080, 1920);
  engine::addNotice(list, notice, [&f](const std::string& t, float w, float px) {
    return static_cast<float>(f.fit(t, w, 0, px, px).height);
  });
  ASSERT_EQ(list.items.size(), 2u);
  const engine::DrawItem& strip = list.items[0];
  const engine::DrawItem& words = list.items[1];
  EXPECT_GT(strip.quad.height, 200);
  EXPECT_NEAR(strip.quad.centre.y + strip.quad.height / 2, 960 + 650, 0.5) << "its foot stays where it was";
  const FittedText& fitted = frontend::fitItem(f, words, 1);
  EXPECT_EQ(fitted.pixels, 38);
  EXPECT_GE(fitted.lines.size(), 4u);
  std::vector<Refusal> refused;
  layout_check::checkText(f, layout_check::painterFitting(f), words.text, words.quad.width, words.quad.height,
                          words.fontPixels, 1, {"notice", "notice", ""}, refused);
  EXPECT_TRUE(refused.empty()) << layout_check::describe(refused);
}

// Where a text's words begin and end, by ICU's word boundaries in the language: byte offsets.
std::set<std::size_t> wordBoundaries(const std::string& text, std::string_view language) {
  const std::string key(languages::textKey(language));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(
      icu::BreakIterator::createWordInstance(icu::Locale(key.empty() ? "en" : key.c_str()), status));
  if (U_FAILURE(status)) throw std::runtime_error("no word boundaries for " + std::string(language));
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  words->setText(u);
  std::set<std::size_t> out;
  for (int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next()) {
    std::string before;
    u.tempSubString(0, at).toUTF8String(before);
    out.insert(before.size());
  }
  return out;
}

// The walking buttons are a finger wide, so their words are broken where a Japanese or Korean
// word could be broken between its characters, which the line rules allow and which reads
// poorly ("左を向 / く"): in every language and window shape their lines end between words.
TEST(LayoutWalking, TheWalkingButtonsWordsStandWholeOnTheirLines) {
  game::registerAllTypes();
  for (std::string_view language : kLanguages) {
    engine::HeadlessHost host;
    host.device().setLanguage(std::string(language));
    ASSERT_TRUE(host.engine().loadScene("no04room1"));
    host.wait(screens::kLoadingCoverSeconds + 0.1);
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(language) + ", " + shape.name);
      const engine::DrawList list = engine::layout(host.engine(), {host.engine().roots(), 0, {}}, shape.width, shape.height);
      std::set<std::string> seen;
      for (const engine::DrawItem& d : list.items) {
        if (d.kind != engine::DrawItem::Kind::Text || platform::Obj(d.object).name() != "Inside") continue;
        const std::string spot = platform::Obj(d.object).parent().name();
        if ((spot != "Left" && spot != "Right" && spot != "Back") || !seen.insert(spot).second) continue;
        const FittedText& fitted = frontend::fitItem(fitter(language), d, list.view.scale);
        const std::set<std::size_t> words = wordBoundaries(d.text, language);
        std::string lines;
        for (const std::string& l : fitted.lines) lines += (lines.empty() ? "" : " / ") + l;
        std::size_t end = 0;
        for (std::size_t i = 0; i + 1 < fitted.lines.size(); ++i) {
          end = d.text.find(fitted.lines[i], end) + fitted.lines[i].size();
          EXPECT_TRUE(words.count(end)) << spot << " breaks inside a word: " << lines;
        }
      }
      EXPECT_EQ(seen, (std::set<std::string>{"Back", "Left", "Right"}));
    }
  }
}

}  // namespace
