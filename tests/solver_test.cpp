// The solver on every room scene built: its shortest escape from a new game plays as a replay
// on a fresh data folder, sees every code before it enters it and has no press to spare, and
// seeded random play never strands the player. On room 2, a goal that play can put out of
// reach is reported with the presses that did it.
#include "solver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <iostream>
#include <sstream>

#include "content/generator/map.h"
#include "core/flag_store.h"
#include "core/strips.h"
#include "puzzles/tables.h"
#include "rooms/room.h"
#include "engine/replay.h"
#include "engine/settings_store.h"
#include "screens/common.h"
#include "support.h"

using testing_support::TempDir;

namespace {

struct Played {
  bool ok = false;
  std::string transcript;
};

// Plays a script from a room's scene on a fresh data folder, as the replay runner does with
// --scene and --strict; `after` looks at the game before the host goes.
Played play(int room, const std::string& script, const std::function<void(const TempDir&)>& after = {}) {
  game::registerAllTypes();
  TempDir data;
  engine::HeadlessOptions o;
  o.settingsFile = data.path() / "settings.txt";
  engine::HeadlessHost host(o);
  EXPECT_TRUE(host.engine().loadScene(screens::roomScene(room)));
  std::istringstream in(script);
  std::ostringstream transcript;
  Played p{engine::runReplay(host, in, transcript, true).ok(), transcript.str()};
  if (after) after(data);
  return p;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Plays a script's taps and waits as a player: true when every lock's dials are pressed only
// after a view or page that shows its code has been on screen.
bool codesSeenFirst(int room, const std::string& script) {
  game::registerAllTypes();
  const gen::RoomMap map = gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, room));
  const core::CloseUpLayout& layout = rooms::roomData(room).closeUp;
  engine::HeadlessHost host;
  EXPECT_TRUE(host.engine().loadScene(screens::roomScene(room)));
  std::set<std::string> seen;
  auto look = [&] {
    const float x = platform::Obj::find("Rooms/PanelRooms").localPosition().x;
    const float page = platform::Obj::find("Items/PanelItems").localPosition().x;
    for (const gen::MapView& v : map.views)
      if (!v.clue.empty() && core::viewPosition(v.view).x == x) seen.insert(v.clue);
    for (const gen::MapPage& p : map.pages)
      if (!p.clue.empty() && layout.position(p.item, p.page).x == page) seen.insert(p.clue);
  };
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string command, arg;
    words >> command >> arg;
    if (command == "wait") host.wait(std::stod(arg));
    if (command != "tap") continue;
    for (const puzzles::LockRow& lock : rooms::roomData(room).locks)
      if (arg.find("/" + lock.name + "/Dial") != std::string::npos && !seen.count(lock.name)) return false;
    if (!host.tap(arg)) return false;
    look();
  }
  return true;
}

// The presses of the room's hand-written play-through inside the room, its menu visit aside.
int handWrittenPresses(int room) {
  std::ifstream in(ESCAPE_REPLAY_DIR "/room" + std::to_string(room) + ".replay");
  EXPECT_TRUE(in) << "room " << room << " has no play-through replay";
  int n = 0;
  bool inRoom = false;
  for (std::string l; std::getline(in, l);) {
    if (l == "expect scene " + screens::roomScene(room)) inRoom = true;
    if (inRoom && l.rfind("tap Rooms/", 0) == 0) ++n;
    if (inRoom && (l.rfind("tap Inventory/", 0) == 0 || l.rfind("tap Items/", 0) == 0)) ++n;
    if (l == "expect scene " + screens::endingScene(room)) break;  // escaped
  }
  return n;
}

class RoomSolver : public testing::TestWithParam<int> {};

TEST_P(RoomSolver, ShortestEscapePlaysAsAReplayWithNoPressToSpare) {
  const int room = GetParam();
  std::string replay;
  int presses = 0;
  {
    solver::Solver s(room);
    std::optional<solver::Path> path = s.shortestEscape();
    ASSERT_TRUE(path);
    ASSERT_TRUE(path->reachesGoal);
    presses = path->presses();
    replay = s.asReplay(*path);
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
    std::cout << "room " << room << ": the shortest escape found takes " << presses << " presses (" << s.statesExplored()
              << " states explored)\n"
              << replay;
  }
  Played p = play(room, replay, [room](const TempDir& data) {
    EXPECT_EQ(engine::SettingsFile(data.path() / "settings.txt").load().values[core::globalSaveKey(core::roomClearedFlag(room))], 1) << "the escape is saved";
  });
  EXPECT_TRUE(p.ok) << p.transcript;
  EXPECT_LE(presses, handWrittenPresses(room)) << "the hand-written play-through escapes in fewer presses";

  EXPECT_TRUE(codesSeenFirst(room, replay)) << "a code entered before the player could know it";

  // Without any one of its presses after the first-visit windows, the play no longer escapes,
  // or it enters a code the player has not seen.
  std::vector<std::string> script = lines(replay);
  std::size_t first = 0;
  while (first < script.size() && script[first].find("Windows/") == std::string::npos) ++first;
  while (first < script.size() && (script[first].find("Windows/") != std::string::npos || script[first].rfind("wait", 0) == 0))
    ++first;
  int tried = 0;
  for (std::size_t skip = first; skip < script.size(); ++skip) {
    if (script[skip].rfind("tap ", 0) != 0) continue;
    std::string shorter;
    for (std::size_t i = 0; i < script.size(); ++i)
      if (i != skip) shorter += script[i] + "\n";
    EXPECT_FALSE(play(room, shorter).ok && codesSeenFirst(room, shorter)) << "line " << skip + 1 << " is not needed: " << script[skip];
    ++tried;
  }
  EXPECT_EQ(tried, presses);
}

TEST_P(RoomSolver, RandomPlayNeverStrandsThePlayer) {
  solver::Solver s(GetParam());
  solver::SoftLockReport report = s.search(3000, 20270101);
  std::cout << report.summary() << "\n";
  EXPECT_EQ(report.samples, 3000);
  EXPECT_GT(report.distinct, 500u) << "random play should wander";
  ASSERT_TRUE(report.ok()) << report.summary() << "\n" << s.asReplay(report.softLocks.front().reach);
  EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSolver, testing::ValuesIn(rooms::playableRooms()),
                         [](const testing::TestParamInfo<int>& room) { return "Room" + std::to_string(room.param); });

// Room 2's flags: the key taken, the flask taken.
constexpr int kKeyTaken = 79, kFlaskTaken = 85;

TEST(Room2Solver, ReportsPlayThatPutsTheGoalOutOfReach) {
  // Taking the key before the flask is a goal until the flask is taken: from then on it is gone.
  solver::Goal goal{"the key taken before the flask",
                    [] { return core::roomFlag(2, kKeyTaken) && !core::roomFlag(2, kFlaskTaken); },
                    {}};
  std::vector<std::string> replays;
  {
    solver::Solver s(2, goal, {.proofBudget = 40});
    std::optional<solver::Path> path = s.shortestEscape();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->presses(), 2) << "the ledge, then the key";
    solver::SoftLockReport report = s.search(600, 7);
    std::cout << report.summary() << "\n";
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.summary().find("the key taken before the flask"), std::string::npos);
    for (const solver::SoftLock& lock : report.softLocks) {
      ASSERT_FALSE(lock.reach.steps.empty());
      EXPECT_EQ(lock.reach.steps.back().path, "Rooms/PanelRooms/View29/Item8get1no02")
          << "the first stranded state is the one the flask's press leads to";
      EXPECT_NE(lock.state.find("holding"), std::string::npos) << lock.state;
      replays.push_back(s.asReplay(lock.reach));
    }
  }
  for (const std::string& replay : replays) {
    bool flask = false, key = true;
    Played p = play(2, replay, [&](const TempDir&) {
      flask = core::roomFlag(2, kFlaskTaken);
      key = core::roomFlag(2, kKeyTaken);
    });
    EXPECT_TRUE(p.ok) << p.transcript;
    EXPECT_TRUE(flask && !key) << replay;
  }
}

}  // namespace
