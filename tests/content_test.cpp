// Every scene the game ships loads against the game's registered types, and every text in
// them has its translations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/game_types.h"
#include "engine/headless.h"
#include "engine/texts.h"
#include "platform/log.h"

namespace {

TEST(ShippedContent, EverySceneFileLoadsWithoutAnError) {
  game::registerAllTypes();
  int loaded = 0;
  for (const std::string& name : engine::SceneSource(engine::defaultContentDirs()).names()) {
    SCOPED_TRACE(name);
    engine::HeadlessHost host;
    platform::LogCapture logs;
    EXPECT_TRUE(host.engine().loadScene(name));
    host.frames(3);
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
    ++loaded;
  }
  EXPECT_GT(loaded, 0);
}

// What a room's picture says is in words: no view number, no object's own name (bed1,
// Race1, Kesi3) on its parts and props, no bare dots; the covers at the foot of game select
// and the titles have nothing to say at all.
TEST(ShippedContent, ThePicturesSayInWordsWhatTheyShowAndLeaveNoPlaceholders) {
  std::vector<std::string> leftovers;
  std::function<void(const nlohmann::json&, const std::string&, const std::string&)> walk =
      [&](const nlohmann::json& o, const std::string& scene, const std::string& parent) {
        const std::string name = o.value("name", ""), path = parent.empty() ? name : parent + "/" + name;
        if (o.contains("text")) {
          const std::string text = o["text"].value("text", "");
          const bool words = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
          const bool picture = path.rfind("Rooms/", 0) == 0;
          if ((picture && (!words || text == name)) || name == "KAKUSI")
            leftovers.push_back(scene + ": " + path + ": \"" + text + "\"");
        }
        for (const nlohmann::json& c : o.value("children", nlohmann::json::array())) walk(c, scene, path);
      };
  int rooms = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ESCAPE_GENERATED_SCENES_DIR)) {
    std::ifstream in(entry.path());
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const nlohmann::json& o : scene["objects"]) walk(o, entry.path().stem().string(), "");
    rooms += entry.path().stem().string().find("room") != std::string::npos;
  }
  EXPECT_EQ(rooms, 14);
  std::string first;
  for (std::size_t i = 0; i < std::min<std::size_t>(leftovers.size(), 10); ++i) first += "\n  " + leftovers[i];
  EXPECT_TRUE(leftovers.empty()) << leftovers.size() << " leftovers, among them:" << first;
}

// The generator already refuses a text without an entry; this says which entries still
// wait for a translation.
TEST(ShippedContent, EveryTextHasItsThreeTranslations) {
  std::vector<std::string> waiting;
  const engine::Texts texts = engine::Texts::read(ESCAPE_TEXTS_DIR);
  for (const auto& [english, t] : texts.entries())
    for (const platform::languages::Translated& language : platform::languages::kTranslated)
      if (t.in(language.key).empty())
        waiting.push_back(t.file + ": \"" + english + "\" has no " + std::string(language.key));
  std::string first;
  for (std::size_t i = 0; i < std::min<std::size_t>(waiting.size(), 10); ++i)
    first += "\n  " + waiting[i];
  EXPECT_TRUE(waiting.empty()) << waiting.size() << " translations are missing, among them:"
                               << first;
}

}  // namespace
