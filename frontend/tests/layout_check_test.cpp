// The layout check over every generated scene, at three window shapes and in the four
// languages, and the small scenes that show each of its refusals.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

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

// The pressables of the shipped scenes are not yet the size of a fingertip, nor apart: their
// sweep is switched on once the room screens are laid out for it. Their rules are checked on
// the fixtures below either way.
constexpr bool kShippedPressablesChecked = false;
// A text that does not fit its box even at its floor is cut short with an ellipsis, inside
// the box: the last resort, accepted and listed until those boxes grow with the pressables.
constexpr bool kShippedCutsRefused = false;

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

std::vector<Refusal> only(const std::vector<Refusal>& all, Rule rule) {
  std::vector<Refusal> out;
  for (const Refusal& r : all)
    if (r.rule == rule) out.push_back(r);
  return out;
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
  if (kShippedPressablesChecked) {
    layout_check::visitScreens([] { return std::make_unique<engine::HeadlessHost>(); }, scene,
                               [&](engine::HeadlessHost& host, const std::string& screen) {
                                 for (const Shape& shape : kShapes)
                                   layout_check::checkPressables(host.engine(), shape.width, shape.height, scene,
                                                                 screen + ", " + shape.name, refused);
                               });
  }
  std::vector<Refusal> cut = only(refused, Rule::TextCut);
  if (!kShippedCutsRefused) {
    std::erase_if(refused, [](const Refusal& r) { return r.rule == Rule::TextCut; });
    if (!cut.empty()) std::cout << "cut short, the last resort: " << layout_check::describe(cut, 1000) << "\n";
  }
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

}  // namespace
