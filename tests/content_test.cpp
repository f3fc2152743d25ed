// Every scene the game ships loads against the game's registered types.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_types.h"
#include "engine/headless.h"
#include "platform/log.h"

namespace {

TEST(ShippedContent, EverySceneFileLoadsWithoutAnError) {
  game::registerAllTypes();
  std::filesystem::path dir = ESCAPE_TEST_CONTENT_DIR;
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    engine::HeadlessOptions o;
    o.contentDir = dir;
    engine::HeadlessHost host(o);
    platform::LogCapture logs;
    EXPECT_TRUE(host.engine().loadScene(name));
    host.frames(3);
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
    ++loaded;
  }
  EXPECT_GT(loaded, 0);
}

}  // namespace
