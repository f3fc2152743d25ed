// The solver on every room scene built: its shortest escape from a new game plays as a replay
// on a fresh data folder, sees every code before it enters it and has no press to spare;
// every state a new game reaches has a way out (in the optimised build, in every room whose
// states fit), and seeded random play never strands the player. The dead ends found before,
// put back, are reported with the presses that lead there, as is, on room 2, a goal that play
// can put out of reach.
#include "solver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <iostream>
#include <sstream>

#include "content/generator/gen.h"
#include "content/generator/map.h"
#include "core/flag_store.h"
#include "core/names.h"
#include "core/rules.h"
#include "core/strips.h"
#include "puzzles/data/tables.h"
#include "rooms/controller.h"
#include "rooms/data/room.h"
#include "engine/replay.h"
#include "engine/settings_store.h"
#include "screens/common.h"
#include "environment.h"
#include "support.h"

using testing_support::TempDir;

namespace {

struct Played {
  bool ok = false;
  std::string transcript;
};

// Plays a script from a room's scene on a fresh data folder, as the replay runner does with
// --scene and --strict; `after` looks at the game before the host goes. `built`: a room built
// otherwise, as the solver was given it.
Played play(int room, const std::string& script, const std::function<void(const TempDir&)>& after = {},
            const solver::Options& built = {}) {
  game::registerAllTypes();
  TempDir data;
  engine::HeadlessOptions o;
  o.settingsFile = data.path() / "settings.txt";
  if (built.types) o.types = built.types;
  o.contentDirs.insert(o.contentDirs.begin(), built.contentDirs.begin(), built.contentDirs.end());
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
  std::ifstream in(ESCAPE_REPLAY_DIR "/room" + core::twoDigits(room) + ".replay");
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
                         [](const testing::TestParamInfo<int>& room) { return "Room" + core::twoDigits(room.param); });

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

// The most states a search of every state lists before it gives up: a few hundred MB, six
// times the most a room listed here has.
constexpr std::size_t kMostStates = 20000;

#if ESCAPE_SOLVER_EVERY_STATE
// The rooms whose every state is listed. Room 11's many pick-ups, independent of each other,
// give it over 113,000 states, listed in more than nine minutes of presses and 2 GB: its
// soft-lock search samples (RandomPlayNeverStrandsThePlayer), unless ESCAPE_SOLVER_ROOM11=1
// asks for its every state as a longer run. Under the sanitizers every room's samples.
constexpr int kSampledRoom = 11;
constexpr std::size_t kMostStatesOfRoom11 = 150000;

bool room11Listed() { return testing_support::environmentNumber("ESCAPE_SOLVER_ROOM11", 0, 1) == 1; }

std::vector<int> listedRooms() {
  std::vector<int> out;
  for (int room : rooms::playableRooms())
    if (room != kSampledRoom || room11Listed()) out.push_back(room);
  return out;
}

class EveryState : public testing::TestWithParam<int> {};

TEST_P(EveryState, EveryStateANewGameReachesHasAWayOut) {
  solver::Solver s(GetParam());
  const solver::SoftLockReport report = s.searchAll(GetParam() == kSampledRoom ? kMostStatesOfRoom11 : kMostStates);
  std::cout << "room " << GetParam() << ": " << report.summary() << "\n";
  ASSERT_TRUE(report.everyState) << "the room's states no longer fit the search: shrink them, or sample it";
  ASSERT_TRUE(report.ok()) << s.asReplay(report.softLocks.front().reach);
  EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryState, testing::ValuesIn(listedRooms()),
                         [](const testing::TestParamInfo<int>& room) { return "Room" + core::twoDigits(room.param); });
#endif

// A room built with one fault put back: its controller made from changed data, in a registry
// of the game's types beside, or its scene generated from a changed map.
class FaultyRoom {
 public:
  explicit FaultyRoom(int room) : room_(room) {}

  const solver::Options& options() const { return options_; }

  // The controller with one operation as given.
  void replaceOperation(core::Operation op) {
    game::registerAllTypes();
    data_ = rooms::roomData(room_);
    auto& ops = data_->controller->operations;
    auto it = std::find_if(ops.begin(), ops.end(), [&](const core::Operation& o) { return o.name == op.name; });
    if (it == ops.end()) throw std::logic_error("no operation " + op.name);
    *it = std::move(op);
    controller_ = rooms::controllerScript(*data_);
    const std::string name = rooms::controllerTypeName(room_);
    for (const platform::TypeInfo* t : platform::TypeRegistry::global().all())
      if (t->name != name) types_.add(*t);
    const core::Script& script = *controller_;
    types_.add(core::scriptedType<core::Scripted>(name, script, [&script] {
                 return std::make_unique<core::Scripted>(script);
               }).build());
    options_.data = &*data_;
    options_.types = &types_;
  }

  // The map changed, and the room scenes generated from the maps.
  void changeMap(const std::function<void(nlohmann::json&)>& change) {
    game::registerAllTypes();
    for (const auto& f : std::filesystem::directory_iterator(ESCAPE_MAPS_DIR))
      std::filesystem::copy_file(f.path(), maps_.path() / f.path().filename());
    const auto file = gen::mapFile(maps_.path(), room_);
    nlohmann::json map = nlohmann::json::parse(std::ifstream(file));
    change(map);
    std::ofstream(file) << map.dump(1);
    gen::Sink sink;
    gen::buildRooms(sink, maps_.path());
    sink.write(content_.path() / "scenes");
    options_.contentDirs = {content_.path()};
    options_.mapFile = file;
  }

 private:
  int room_;
  std::optional<rooms::RoomData> data_;
  std::optional<core::Script> controller_;
  platform::TypeRegistry types_;
  TempDir content_, maps_;
  solver::Options options_;
};

// Room 13: the oil used on the cupboard's latch, the hammer taken. Room 11: item 4 used up
// where nothing needs it.
constexpr int kOilUsed13 = 110, kHammerTaken13 = 84, kItemFourUsedUp11 = 145;

// A dead end found in a room before, put back.
struct DeadEnd {
  int room;
  const char* what;
  std::function<void(FaultyRoom&)> putBack;
  // The presses that lead into it, in the order played, others between them: a play the
  // search reports has them all.
  std::vector<std::string> presses;
  std::function<bool()> strandedThere;  // read after the replay
};

const DeadEnd kDeadEnds[] = {
    {13,
     "the cupboard shows its emptied back once oiled, the hammer taken or not, while the view shown "
     "as the oil goes in keeps its step back",
     [](FaultyRoom& r) {
       r.replaceOperation(core::twoWay("Idou03no13", kOilUsed13, {core::view(20), core::sound(77)}, {core::view(18)}));
     },
     {"Rooms/PanelRooms/View18/Item5use1no13", "Rooms/PanelRooms/View19/Back"},
     [] { return core::roomFlag(13, kOilUsed13) && !core::roomFlag(13, kHammerTaken13); }},
    {11,
     "the emptied chest takes item 4: the movement then stays without its spring, and the pendulum "
     "cannot go in",
     [](FaultyRoom& r) {
       r.changeMap([](nlohmann::json& map) {
         for (nlohmann::json& v : map["views"])
           if (v["view"] == 46)
             v["hotspots"] = {{{"caption", "a chest"}, {"rect", {0, -150, 300, 160}}, {"call", "Item4use3no16"}}};
         auto& unbound = map["unbound"];
         for (std::size_t i = 0; i < unbound.size(); ++i)
           if (unbound[i]["calls"] == "Item4use3no16") unbound.erase(i);
       });
     },
     {"Rooms/PanelRooms/View46/Item4use3no16"},
     [] { return core::roomFlag(11, kItemFourUsedUp11); }},
};

void PrintTo(const DeadEnd& d, std::ostream* out) { *out << "room " << d.room << ": " << d.what; }

class SoftLockSearch : public testing::TestWithParam<DeadEnd> {};

// Whether a play has the presses, in their order.
bool pressesInOrder(const solver::Path& play, const std::vector<std::string>& presses) {
  auto next = presses.begin();
  for (const solver::Step& step : play.steps)
    if (next != presses.end() && step.kind == solver::Step::Kind::Tap && step.path == *next) ++next;
  return next == presses.end();
}

// The search proves states stranded and reports plays that lead there, one of them through
// the dead end's presses; each plays as a replay to a stranded state. The shipped room,
// searched as far, strands no one (in the optimised build).
TEST_P(SoftLockSearch, FindsTheDeadEndOnceFoundWhenPutBack) {
  const DeadEnd& c = GetParam();
  SCOPED_TRACE(c.what);
  FaultyRoom faulty(c.room);
  c.putBack(faulty);
  std::vector<std::string> replays;
  std::size_t searched = 0;
  {
    solver::Solver s(c.room, solver::escapeGoal(c.room), faulty.options());
    const solver::SoftLockReport report = s.searchAll(kMostStates);
    std::cout << report.summary() << "\n";
    ASSERT_FALSE(report.ok());
    EXPECT_GE(report.stranded, report.softLocks.size());
    bool through = false;
    for (const solver::SoftLock& lock : report.softLocks) {
      EXPECT_TRUE(lock.proven);
      through = through || pressesInOrder(lock.reach, c.presses);
      replays.push_back(s.asReplay(lock.reach));
    }
    EXPECT_TRUE(through) << "no play reported goes through the dead end's presses:\n" << replays.front();
    std::cout << replays.front();
    searched = report.explored;
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
  }
  for (const std::string& replay : replays) {
    bool there = false;
    Played p = play(c.room, replay, [&](const TempDir&) { there = c.strandedThere(); }, faulty.options());
    EXPECT_TRUE(p.ok) << p.transcript;
    EXPECT_TRUE(there) << replay;
  }
#if ESCAPE_SOLVER_EVERY_STATE  // under the sanitizers, searches of the shipped rooms sample
  solver::Solver shipped(c.room);
  const solver::SoftLockReport report = shipped.searchAll(searched);
  EXPECT_TRUE(report.ok()) << report.summary() << "\n" << shipped.asReplay(report.softLocks.front().reach);
#else
  (void)searched;
#endif
}

INSTANTIATE_TEST_SUITE_P(PutBack, SoftLockSearch, testing::ValuesIn(kDeadEnds),
                         [](const testing::TestParamInfo<DeadEnd>& c) { return "Room" + core::twoDigits(c.param.room); });

}  // namespace
