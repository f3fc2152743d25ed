// Every room scene built so far, played by long runs of random taps on what a player can
// press: no engine error, and the inventory bar keeps its invariants throughout.
#include <algorithm>
#include <random>
#include <set>

#include "engine/fader.h"
#include "engine/layout.h"
#include "core/names.h"
#include "engine/settings_store.h"
#include "engine/scene_source.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

class EveryRoom : public RoomTest, public testing::WithParamInterface<int> {
 protected:
  void newGame() {
    enter(GetParam());
    core::roomStore(GetParam()).ResetFlags();
    enter(GetParam());
    sounds();
  }
  std::set<std::string> inRoom_;

  // Whether a button calls the room's controller (with that operation, if one is named).
  bool callsController(Obj o, const std::string& operation = "") {
    if (!o.record().button) return false;
    for (const auto& b : o.button().onClick)
      if (b.component == "MovesNo" + std::to_string(GetParam()) && (operation.empty() || b.operation == operation))
        return true;
    return false;
  }
  // The view holding the room's escape button; the first view where no button escapes.
  int escapeView() {
    for (Obj v : Obj::find("Rooms/PanelRooms").children())
      for (Obj c : v.children())
        if (callsController(c, "GameEnding1")) return std::stoi(v.name().substr(4));
    return 1;
  }
  // The view and path of the first button that calls this component, {0, ""} for none.
  std::pair<int, std::string> buttonCalling(const std::string& component) {
    std::vector<std::pair<int, Obj>> stack;
    for (Obj v : Obj::find("Rooms/PanelRooms").children()) stack.emplace_back(std::stoi(v.name().substr(4)), v);
    while (!stack.empty()) {
      auto [v, o] = stack.back();
      stack.pop_back();
      if (o.record().button)
        for (const auto& b : o.button().onClick)
          if (b.component == component) return {v, o.path()};
      for (Obj c : o.children()) stack.emplace_back(v, c);
    }
    return {0, ""};
  }
  // The buttons on a view that call the room's controller and that a player can press now.
  std::vector<std::string> controllerButtons(int view) {
    std::vector<std::string> out;
    for (Obj c : Obj::find("Rooms/PanelRooms/View" + std::to_string(view)).children())
      if (callsController(c) && host().reachable(c.path())) out.push_back(c.path());
    return out;
  }

  // The buttons in the room a tap would press now, from one layout of the screen.
  std::vector<std::string> pressable() {
    std::vector<std::string> out;
    for (const engine::HitArea& h : reachableNow(host())) {
      if (h.slider) continue;
      std::string path = Obj(h.target).path();
      if (std::find(out.begin(), out.end(), path) == out.end() && inRoom_.count(path)) out.push_back(std::move(path));
    }
    return out;
  }

  // The room's animations whose last steps leave it (room 13 escapes by one).
  std::set<std::string> leavingAnimations() {
    std::set<std::string> out;
    for (const puzzles::Timeline& t : rooms::roomData(GetParam()).timelines)
      for (const puzzles::Timed& step : t.steps)
        for (const core::Step& effect : step.effects)
          if (std::holds_alternative<core::steps::FadeTo>(effect.what)) out.insert(t.name);
    return out;
  }

  // Every button of the room scene that keeps the player in the room.
  std::vector<std::string> buttons() {
    const std::set<std::string> leaving = leavingAnimations();
    std::vector<std::string> paths;
    std::vector<Obj> stack;
    for (platform::ObjectId r : host().engine().roots()) stack.emplace_back(r);
    while (!stack.empty()) {
      Obj o = stack.back();
      stack.pop_back();
      if (o.record().button) {
        // Leaving the room ends the run; the escape and scene changes are played elsewhere.
        bool leaves = false;
        for (const auto& b : o.button().onClick)
          leaves = leaves || b.operation == "GameEnding1" || b.operation == "GameEnding2" ||
                   b.component.rfind("MovesWindow", 0) == 0 || b.component.rfind("TitleDaiarogu", 0) == 0 ||
                   leaving.count(b.component);
        if (!leaves) paths.push_back(o.path());
      }
      for (Obj c : o.children()) stack.push_back(c);
    }
    inRoom_ = {paths.begin(), paths.end()};
    return paths;
  }
};

TEST_P(EveryRoom, RandomTapsKeepTheBarsInvariants) {
  newGame();
  const std::vector<std::string> paths = buttons();
  ASSERT_GT(paths.size(), 100u);

  std::mt19937 rng(20270101u + static_cast<unsigned>(GetParam()));
  platform::LogCapture logs;
  int pressed = 0;
  for (int i = 0; i < 3000; ++i) {
    // Mostly what the player can see and press; now and then anything, which must do nothing.
    const std::vector<std::string> now = rng() % 10 == 0 ? std::vector<std::string>{} : pressable();
    const std::string& p = now.empty() ? paths[rng() % paths.size()] : now[rng() % now.size()];
    pressed += host().tap(p);
    if (rng() % 4 == 0) host().frames(1 + static_cast<int>(rng() % 3));
    // An animation's timed steps run on in the time the player takes.
    if (rng() % 50 == 0) host().wait(1.0 + static_cast<double>(rng() % 4));
    ASSERT_TRUE(barKeepsItsInvariants(GetParam())) << "tap " << i << " " << p;
    ASSERT_TRUE(logs.errors().empty()) << "tap " << i << " " << p << ": " << logs.errors().front();
  }
  EXPECT_GT(pressed, 2400) << "most taps should land on something a player can see";
}

// The game-select screen leads to the room's title, and both of its choices into the room:
// continue with the last save, a new game with none of it.
TEST_P(EveryRoom, ItsTitleStartsItByNewGameAndByContinue) {
  const int room = GetParam();
  const std::string button = "Home/RoomButtons/Room" + core::twoDigits(room);
  for (const char* choice : {"Title/Continue", "Title/NewGame"}) {
    SCOPED_TRACE(choice);
    host().settings().set(core::roomSaveKey(room, 60), 1);
    ASSERT_TRUE(host().engine().loadScene("game"));
    host().wait(3.1);
    tap(button);
    host().wait(2.2);
    ASSERT_EQ(host().engine().activeScene(), screens::titleScene(room));
    tap(choice);
    host().wait(1.2);
    ASSERT_EQ(host().engine().activeScene(), screens::roomScene(room));
    EXPECT_EQ(core::roomFlag(room, 60), std::string(choice) == "Title/Continue");
    EXPECT_NE(Obj::find("Controller").component("MovesNo" + std::to_string(room)), nullptr);
  }
}

// The escape of each room: its cleared mark on disk at once, the room store unsaved and left
// as it was, the room's own sound, and the ending after the room's interval. The controller's
// escape takes the controller away meanwhile, so that no tap on the room acts; room 13's, the
// last step of an animation its player starts, leaves it.
TEST_P(EveryRoom, TheEscapeMarksTheRoomSavesOnlyTheGlobalStoreAndFadesToItsEnding) {
  struct Escape {
    int room;
    std::vector<int> guard;  // room flags the escape needs
    const char* sound;       // nullptr: none
    double interval;
    const char* animation = nullptr;  // escapes at this animation's last step instead
    double after = 0;                 // from its trigger
  };
  const std::vector<Escape> escapes = {
      {2, {}, "se09", 3}, {3, {}, "se09", 3},  {4, {}, "se09", 3},    {5, {}, "se34", 3},    {6, {}, "se09", 3},
      {7, {}, "se09", 3}, {8, {}, "se55", 3},  {9, {}, "se61", 3},    {10, {}, "se09", 2},   {11, {}, "se09", 2},
      {12, {90}, "se71", 2}, {13, {}, nullptr, 2, "No13Anime2", 5}, {14, {}, "se09", 2}, {15, {}, "se95", 2},
  };
  const int room = GetParam();
  auto e = std::find_if(escapes.begin(), escapes.end(), [&](const Escape& x) { return x.room == room; });
  ASSERT_NE(e, escapes.end()) << "room " << room << " has no escape in the table";
  newGame();
  for (int f : e->guard) setFlag(f);
  setFlag(100);
  const std::vector<int> before = flagsSet();
  // The controller's buttons on the first view and on the escape's own, pressed again below.
  std::vector<std::pair<int, std::vector<std::string>>> taps;
  for (int v : e->animation ? std::set<int>{} : std::set<int>{1, escapeView()}) {
    showView(v);
    taps.emplace_back(v, controllerButtons(v));
  }
  double escaped = 0;
  if (e->animation) {
    // Its trigger's button, pressed on its own view as a player does.
    const auto [v, trigger] = buttonCalling(e->animation);
    ASSERT_NE(v, 0) << "no button starts " << e->animation;
    showView(v);
    tap(trigger);
    sounds();
    escaped = host().engine().time() + e->after;
    host().wait(e->after - 0.05);
    EXPECT_FALSE(core::globalFlag(core::roomClearedFlag(room))) << "not before its last step";
    host().wait(0.1);
  } else {
    op("GameEnding1");
    escaped = host().engine().time();
  }
  EXPECT_EQ(sounds(), e->sound ? std::vector<std::string>{e->sound} : std::vector<std::string>{});
  auto* fader = dynamic_cast<engine::SceneFader*>(platform::world().findLive("SceneFader"));
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->target(), screens::endingScene(room));
  EXPECT_EQ(fader->interval(), e->interval);
  EXPECT_TRUE(core::globalFlag(core::roomClearedFlag(room)));
  const std::string key = core::globalSaveKey(core::roomClearedFlag(room));
  const auto disk = engine::SettingsFile(data_.path() / "settings.txt").load().values;
  EXPECT_EQ(disk.count(key) ? disk.at(key) : -1, 1) << "on disk before the fade has darkened the screen";
  const std::string own = "no" + std::to_string(room) + "flag";
  for (const auto& values : {disk, host().settings().values()})
    for (const auto& [k, value] : values) EXPECT_NE(k.rfind(own, 0), 0u) << k << ": the room store is not saved";
  EXPECT_EQ(flagsSet(), before) << "the escape writes no room flag";
  EXPECT_EQ(Obj::find("Controller").component("MovesNo" + std::to_string(room)) != nullptr, e->animation != nullptr);

  for (const auto& [v, paths] : taps) {
    SCOPED_TRACE("view " + std::to_string(v));
    EXPECT_FALSE(paths.empty()) << "nothing to press";
    Obj::find("Rooms/PanelRooms").setLocalPosition(core::viewPosition(v));
    for (const std::string& p : paths) {
      std::string why;
      EXPECT_TRUE(host().tap(p, &why)) << why;
    }
    EXPECT_EQ(view(), v) << "a tap after the escape does nothing";
  }
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(flagsSet(), before);

  host().wait(e->interval - 0.25 - (host().engine().time() - escaped));
  EXPECT_EQ(host().engine().activeScene(), screens::roomScene(room));
  host().wait(0.4);
  EXPECT_EQ(host().engine().activeScene(), screens::endingScene(room));
}

// The controller's Save writes the room store under the room's own 256 keys and nothing else,
// and the title's Continue reads back exactly what it wrote.
TEST_P(EveryRoom, SaveWritesTheRoomsOwn256Keys) {
  const int room = GetParam();
  newGame();
  const platform::Component* moves = Obj::find("Controller").component("MovesNo" + std::to_string(room));
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ(moves->type().op("GdSave") != nullptr, room != 13) << "every controller but room 13's saves the global store";
  for (int f : {0, 3, 5, 78, 79, 80, 81, 87, 104, 105, 106, 107, 108, 109, 110, 114, 122, 147, 255}) setFlag(f);
  const std::vector<int> saved = flagsSet();
  auto expected = host().settings().values();
  for (int i = 0; i < core::kRoomFlags; ++i) expected[core::roomSaveKey(room, i)] = flag(i);
  op("Save");
  ASSERT_EQ(flagsSet(), saved);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(host().settings().values(), expected) << "Save touches only the room's own keys";
  const auto disk = engine::SettingsFile(data_.path() / "settings.txt").load().values;
  int own = 0;
  for (const auto& [key, value] : disk) {
    const bool ours = key.rfind("no" + std::to_string(room) + "flag", 0) == 0;
    own += ours;
    if (ours) {
      EXPECT_EQ(value, flag(std::stoi(key.substr(key.size() - 3)))) << key;
    }
    EXPECT_TRUE(ours || key.rfind("gd", 0) != 0) << key << ": Save touches only the room store";
  }
  EXPECT_EQ(own, 256);

  setFlag(80, false);  // progress after the save, which Continue replaces
  setFlag(1);
  ASSERT_TRUE(host().engine().loadScene(screens::titleScene(room)));
  host().frames(1);
  tap("Title/Continue");
  EXPECT_EQ(flagsSet(), saved);
  host().wait(1.2);
  EXPECT_EQ(host().engine().activeScene(), screens::roomScene(room));
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoom, testing::ValuesIn(rooms::playableRooms()),
                         [](const testing::TestParamInfo<int>& room) { return "Room" + core::twoDigits(room.param); });

// A room title whose room scene is not built yet must not strand the player.
TEST(RoomTitles, ATitleWhoseRoomSceneIsMissingStaysUsable) {
  // Content with room 3's title and the game-select screen but no room 3 scene.
  const int missing = 3;
  const std::string title = screens::titleScene(missing);
  TempDir content;
  std::filesystem::create_directories(content.path() / "scenes");
  const engine::SceneSource built(engine::defaultContentDirs());
  for (const std::string& scene : {title, std::string(screens::kGameScene)})
    std::filesystem::copy_file(built.fileFor(scene), content.path() / "scenes" / (scene + ".json"));
  game::registerAllTypes();
  TempDir data;
  engine::HeadlessOptions o;
  o.settingsFile = data.path() / "settings.txt";
  o.contentDirs = {content.path()};
  engine::HeadlessHost host(o);
  ASSERT_TRUE(host.engine().loadScene(title));
  host.frames(1);
  core::setRoomFlag(missing, 80, true);
  platform::LogCapture logs;
  std::string why;
  ASSERT_TRUE(host.tap("Title/NewGame", &why)) << why;
  host.wait(1.5);
  EXPECT_EQ(host.engine().activeScene(), title);
  EXPECT_TRUE(core::roomFlag(missing, 80)) << "nothing was reset for a room that did not open";
  EXPECT_EQ(logs.errors(), std::vector<std::string>{"SceneFader.FadeToScene: no scene named \"" +
                                                    screens::roomScene(missing) + "\""});
  ASSERT_TRUE(host.tap("Title/Back", &why)) << why;
  host.wait(1.2);
  EXPECT_EQ(host.engine().activeScene(), "game");
}

}  // namespace
