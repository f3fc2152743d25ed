// Every scene the game ships loads against the game's registered types.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_types.h"
#include "engine/headless.h"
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

}  // namespace
