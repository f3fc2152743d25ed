// The whole game as one player plays it: from a fresh data folder through the splash and the
// consent, every room from the game-select screen to its ending by the rooms' play-through
// replays, one after another on one game, each cleared mark on disk after its escape, the
// all-clear screen after the last; then a restart that keeps every mark.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "core/names.h"
#include "engine/headless.h"
#include "engine/replay.h"
#include "engine/settings_store.h"
#include "rooms/data/room.h"
#include "support.h"

using testing_support::TempDir;

namespace {

std::filesystem::path replay(const std::string& name) { return std::filesystem::path(ESCAPE_REPLAY_DIR) / name; }

bool play(engine::HeadlessHost& host, const std::filesystem::path& file, std::string& transcript) {
  std::ostringstream out;
  const bool ok = engine::runReplay(host, engine::readReplay(file), out, true).ok();
  transcript = out.str();
  return ok;
}

TEST(WholeGame, EveryRoomToItsEndingThenTheAllClearScreenAndARestartKeepsEveryMark) {
  game::registerAllTypes();
  TempDir data;
  engine::HeadlessOptions o;
  o.settingsFile = data.path() / "settings.txt";
  const std::vector<int> rooms = rooms::playableRooms();
  auto marked = [&](int room) {
    auto values = engine::SettingsFile(o.settingsFile).load().values;
    auto it = values.find(core::globalSaveKey(core::roomClearedFlag(room)));
    return it != values.end() && it->second == 1;
  };
  {
    engine::HeadlessHost host(o);
    ASSERT_TRUE(host.engine().loadScene("splash"));
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      SCOPED_TRACE("room " + std::to_string(rooms[i]));
      std::string transcript;
      ASSERT_TRUE(play(host, replay("room" + core::twoDigits(rooms[i]) + ".replay"), transcript)) << transcript;
      for (std::size_t j = 0; j <= i; ++j) EXPECT_TRUE(marked(rooms[j])) << "room " << rooms[j] << " on disk";
      for (std::size_t j = i + 1; j < rooms.size(); ++j) EXPECT_FALSE(marked(rooms[j])) << "room " << rooms[j];
    }
    if (rooms.size() == static_cast<std::size_t>(core::kLastRoom - core::kFirstRoom + 1)) {
      std::string transcript;
      EXPECT_TRUE(play(host, replay("allclear.replay"), transcript)) << transcript;
    }
  }

  // A restart: the splash reads the marks back, and the game-select screen shows them all.
  engine::HeadlessHost host(o);
  ASSERT_TRUE(host.engine().loadScene("splash"));
  host.wait(4.1);
  ASSERT_EQ(host.engine().activeScene(), "game") << "the consent is remembered";
  host.wait(3.1);
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
    const bool played = std::find(rooms.begin(), rooms.end(), room) != rooms.end();
    EXPECT_EQ(host.find("Home/RoomButtons/Room" + core::twoDigits(room) + "/Clear").activeInHierarchy(), played)
        << "room " << room;
  }
  EXPECT_EQ(host.find("Home/END").activeInHierarchy(), rooms.size() == 14u);
}

}  // namespace
