// Every scene the game ships loads against the game's registered types, and every text in
// them has its translations.
#include <gtest/gtest.h>

#include <filesystem>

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
