#include "solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "app/game_types.h"
#include "content/generator/map.h"
#include "core/flag_store.h"
#include "core/names.h"
#include "core/strips.h"
#include "engine/fader.h"
#include "engine/headless.h"
#include "engine/layout.h"
#include "platform/log.h"
#include "puzzles/lock.h"
#include "rooms/room.h"
#include "screens/common.h"

namespace solver {

int Path::presses() const {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(),
                                        [](const Step& s) { return s.kind == Step::Kind::Tap; }));
}

Goal escapeGoal(int room) {
  Goal g;
  g.name = "the escape of room " + std::to_string(room);
  g.reached = [room] { return core::globalFlag(core::roomClearedFlag(room)); };
  g.replayTail = {"expect setting " + core::globalSaveKey(core::roomClearedFlag(room)) + " 1",
                  "wait 3.2", "expect scene " + screens::endingScene(room)};
  return g;
}

std::string SoftLockReport::summary() const {
  std::ostringstream out;
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", seconds);
  out << "goal: " << goal << "; " << samples << " sampled states (" << distinct << " distinct), "
      << explored << " states explored in " << secs << " s: ";
  if (softLocks.empty()) {
    out << "no soft-lock";
  } else {
    out << softLocks.size() << " soft-lock" << (softLocks.size() == 1 ? "" : "s") << ", the first after "
        << softLocks.front().reach.presses() << " presses: " << softLocks.front().state;
  }
  return out.str();
}

namespace {

using platform::ObjectId;
using platform::Vec3;

// How the search treats a button.
enum class Kind : std::uint8_t {
  None,      // not a button
  Excluded,  // the menu windows and the music controls
  Walk,      // View<N>/Left, Right, Back
  View,      // any other button of a view: a hotspot, a lock's answer
  Dial,      // a lock's dial: pressed through the dial move, or one at a time in random play
  Bar,       // the inventory bar and the close-up pages
};

// A path's steps as numbers: a tracked object's index for a tap, minus the frames of a wait.
using Code = std::vector<int>;

struct Snapshot {
  std::vector<bool> room, global;
  std::vector<std::uint64_t> active;                       // one bit per tracked object
  std::vector<std::pair<std::uint32_t, Vec3>> moved;       // away from the loaded place
  Vec3 strip;                                              // the view strip
  std::vector<std::vector<int>> dials;                     // per lock
  std::vector<bool> clues;                                 // per lock: its code seen yet
};

struct LockInfo {
  const puzzles::LockRow* row = nullptr;
  puzzles::NumberLock* lock = nullptr;
  std::vector<int> dialButtons;  // tracked indices, dial 1 first
  int view = 0;                  // the view it lies on; 0 on a page or the bar
  std::vector<int> clueViews;    // where the map shows its code
  std::vector<float> cluePages;  // the close-up strip's x at each page that shows it
};

struct Action {
  Code code;
  int taps = 0;
  int to = 0;  // a node; kGoalNode for the goal
};

struct WalkEdge {
  int button;
  int to;  // a view
};

// What a state shows at one view, listed once: the buttons a player can press there, where
// the walking buttons lead, and the outcome of every other press.
struct ViewInfo {
  bool walked = false;
  std::vector<int> pressable;
  std::vector<WalkEdge> walks;
  std::vector<Action> walkActions;  // walking buttons that change more than the view
  bool acted = false;
  std::vector<Action> actions;      // the view's buttons and dial moves
  bool barDone = false;
  std::vector<Action> bar;          // the bar's and the open page's buttons, pressed here
};

// A state apart from the view shown.
struct Context {
  Snapshot snap;
  int progress = 0;  // room flags set, the selection aside, and locks showing their code
  int stage = 0;     // those flags and locks: the state less what the bar and the close-up show
  std::map<int, ViewInfo> views;
};

struct Edge {
  int to;
  Code code;
  int taps;
  int walkTaps;  // the walk to the view, before the move's own presses
};

struct Node {
  int ctx = -1;
  int view = 0;
  bool expanded = false;
  bool winnable = false;
  bool dead = false;  // no escape from here: every state it reaches was searched
  int next = -1;      // for a winnable node, the edge it escapes by
  std::vector<Edge> edges;
  std::vector<int> preds;
};

constexpr int kGoalNode = 0;
constexpr int kLeft = -1;  // a move that left the room without the goal
constexpr int kMaxWaitFrames = 60 * 60;
constexpr std::size_t kRunMoves = 300;  // a run's moves that change something

int viewAt(Vec3 strip) {
  float n = -strip.x / core::kStripStep;
  if (strip.y != 0 || strip.z != 0 || n < 0 || n != std::floor(n)) return 0;
  return static_cast<int>(n) + 1;
}

std::string waitSeconds(int frames) {
  // Rounded down to milliseconds: the replay's wait steps whole frames up to the time given.
  double s = std::floor(frames * engine::HeadlessHost::kFrame * 1000) / 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", s);
  std::string out = buf;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace

struct Solver::Impl {
  int room;
  Goal goal;
  Options options;
  platform::LogCapture logs;  // before the host: engine errors are the search's findings
  core::Script controllerScript;
  std::unique_ptr<engine::HeadlessHost> host;

  // Every object of the room scene in load order, the same after every reload.
  std::vector<ObjectId> ids;
  std::vector<platform::ObjectRecord*> records;  // the objects never go while the scene is up
  std::vector<std::string> paths;
  std::vector<Kind> kinds;
  std::vector<int> buttonView;  // the view a button lies on, 0 off the view strip
  std::vector<int> walkTo;      // a walking button bound to a view setter only: its view
  std::vector<int> slotItem;    // a slot's item, for a button that taps the slot
  std::vector<int> lookItem;    // the item a look button opens the close-up of
  std::vector<Vec3> basePos;
  std::unordered_map<std::uint32_t, int> trackedAt;  // object slot -> tracked index
  int strip = -1;
  int closeUp = -1;
  std::vector<int> onView, onPage;  // the view or page an object lies on, as a tracked index; 0 none
  std::vector<LockInfo> locks;
  gen::RoomMap map;
  std::vector<bool> cluesNow;  // the restored state's clues: what the player has seen so far
  platform::ComponentId controller;
  std::vector<Step> prelude;
  Snapshot start;
  std::size_t pressed = 0;
  std::vector<std::string> errorLines;
  std::size_t errorsSeen = 0;

  std::deque<Context> contexts;
  std::unordered_map<std::string, int> contextAt;
  std::deque<Node> nodes;
  std::unordered_map<std::uint64_t, int> nodeAt;
  std::unordered_map<std::string, std::vector<int>> pressableAt;
  std::unordered_map<std::string, int> stageAt;
  std::unordered_set<int> winnableStages;
  int startNode = -1;

  Impl(int r, Goal g, Options o)
      : room(r), goal(std::move(g)), options(o), controllerScript(rooms::controllerScript(rooms::roomData(r))) {
    game::registerAllTypes();
    map = gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, room));
    load(true);
    openRoom();
    start = take();
    nodes.emplace_back();  // the goal
    nodes.front().winnable = true;
    startNode = intern(start);
  }

  engine::Engine& eng() { return host->engine(); }

  // ---- the scene

  void load(bool first) {
    host.reset();  // one engine at a time: the world is process-wide
    host = std::make_unique<engine::HeadlessHost>();
    std::string scene = screens::roomScene(room);
    if (!eng().loadScene(scene)) throw std::runtime_error("no scene " + scene);
    scan(first);
  }

  void scan(bool first) {
    std::vector<ObjectId> order;
    std::vector<ObjectId> stack;
    std::vector<ObjectId> roots = eng().roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      ObjectId id = stack.back();
      stack.pop_back();
      order.push_back(id);
      const auto& kids = eng().object(id)->children;
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    if (!first && order.size() != ids.size()) throw std::runtime_error("the reloaded scene differs");
    ids = order;
    records.clear();
    for (ObjectId id : ids) records.push_back(eng().object(id));
    trackedAt.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) trackedAt[ids[i].index] = static_cast<int>(i);
    if (first) classify();
    locks.clear();
    for (const puzzles::LockRow& row : rooms::roomData(room).locks) {
      LockInfo info;
      info.row = &row;
      for (std::size_t i = 0; i < ids.size() && !info.lock; ++i)
        info.lock = dynamic_cast<puzzles::NumberLock*>(platform::Obj(ids[i]).component(row.name));
      if (!info.lock) continue;  // not placed in this scene
      info.dialButtons.assign(static_cast<std::size_t>(row.dials), -1);
      for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto& button = eng().object(ids[i])->button;
        if (!button) continue;
        for (const auto& b : button->onClick)
          for (int d = 1; d <= row.dials; ++d)
            if (b.component == row.name && b.operation == "PushBotton" + std::to_string(d)) {
              info.dialButtons[static_cast<std::size_t>(d - 1)] = static_cast<int>(i);
              info.view = buttonView[i];
            }
      }
      if (std::count(info.dialButtons.begin(), info.dialButtons.end(), -1) == 0) {
        const core::CloseUpLayout& layout = rooms::roomData(room).closeUp;
        for (const gen::MapView& v : map.views)
          if (v.clue == row.name) info.clueViews.push_back(v.view);
        for (const gen::MapPage& p : map.pages)
          if (p.clue == row.name) info.cluePages.push_back(layout.position(p.item, p.page).x);
        locks.push_back(info);
      }
    }
    cluesNow.assign(locks.size(), false);
    auto* moves = platform::Obj::find("Controller").component("MovesNo" + std::to_string(room));
    if (!moves) throw std::runtime_error("room " + std::to_string(room) + " has no controller");
    controller = moves->id();
  }

  void classify() {
    paths.clear();
    kinds.assign(ids.size(), Kind::None);
    buttonView.assign(ids.size(), 0);
    walkTo.assign(ids.size(), 0);
    slotItem.assign(ids.size(), 0);
    lookItem.assign(ids.size(), 0);
    basePos.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      platform::Obj o(ids[i]);
      paths.push_back(o.path());
      basePos.push_back(o.localPosition());
      if (paths.back() == "Rooms/PanelRooms") strip = static_cast<int>(i);
      if (paths.back() == "Items/PanelItems") closeUp = static_cast<int>(i);
    }
    onView.assign(ids.size(), 0);
    onPage.assign(ids.size(), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      platform::ObjectRecord* r = records[i];
      int parent = r->parent.generation ? trackedAt.at(r->parent.index) : -1;
      if (parent < 0) continue;
      if (parent == strip) onView[i] = static_cast<int>(i);
      else if (parent == closeUp) onPage[i] = static_cast<int>(i);
      else {
        onView[i] = onView[static_cast<std::size_t>(parent)];
        onPage[i] = onPage[static_cast<std::size_t>(parent)];
      }
    }
    if (strip < 0) throw std::runtime_error("the scene has no view strip");
    const std::string views = "Rooms/PanelRooms/View";
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const auto& button = eng().object(ids[i])->button;
      if (!button) continue;
      const std::string& p = paths[i];
      if (p.rfind("Windows/", 0) == 0 || p.rfind("Controls/", 0) == 0) {
        kinds[i] = Kind::Excluded;
        continue;
      }
      bool dial = false;
      for (const auto& b : button->onClick)
        for (const auto& row : rooms::roomData(room).locks)
          dial = dial || (b.component == row.name && b.operation.rfind("PushBotton", 0) == 0);
      if (p.rfind(views, 0) == 0) {
        std::size_t slash = p.find('/', views.size());
        buttonView[i] = std::stoi(p.substr(views.size(), slash - views.size()));
        std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
        kinds[i] = dial ? Kind::Dial
                   : (rest == "Left" || rest == "Right" || rest == "Back") ? Kind::Walk
                                                                           : Kind::View;
        if (kinds[i] == Kind::Walk) walkTo[i] = setterView(*button);
      } else {
        kinds[i] = dial ? Kind::Dial : Kind::Bar;
        if (button->onClick.size() == 1) {
          const auto& b = button->onClick.front();
          for (int n = 1; n <= core::kItems; ++n) {
            const std::string slot = "ITEM" + core::twoDigits(n) + "waku";
            if (b.component == "ItemWakuNo" + std::to_string(room) && b.operation == slot) slotItem[i] = n;
            if (b.component == "MoveAboutItemsNo" + std::to_string(room) && b.operation == "OpenItem" + std::to_string(n))
              lookItem[i] = n;
          }
        }
      }
    }
  }

  // The view a button shows when all it does is call view setters of the room's controller,
  // each one step that shows a view; 0 otherwise. Such a press moves the strip and nothing
  // else, so it needs no trying.
  int setterView(const platform::Button& button) const {
    const std::string controllerType = "MovesNo" + std::to_string(room);
    int view = 0;
    for (const auto& b : button.onClick) {
      const core::Operation* op = controllerScript.operation(b.operation);
      if (b.component != controllerType || !op || op->branches.size() != 1 || !op->branches[0].when.empty() ||
          op->branches[0].steps.size() != 1)
        return 0;
      const auto* show = std::get_if<core::steps::View>(&op->branches[0].steps[0].what);
      if (!show) return 0;
      view = show->view;
    }
    return view;
  }

  // A new game: the scene as loaded, once its loading cover has lifted, its first-visit windows
  // closed as a player does.
  void openRoom() {
    int covered = 0;
    for (platform::Obj cover = platform::Obj::find("NowLoading"); cover.alive() && cover.activeSelf(); ++covered) {
      if (covered == 600) throw std::runtime_error("the loading cover does not lift");
      host->frames(1);
    }
    if (covered) prelude.push_back({Step::Kind::Wait, "", covered});
    for (const char* w : {"Windows/Story", "Windows/Howto"}) {
      platform::Obj window = platform::Obj::find(w);
      if (!window.alive() || window.localPosition() != Vec3{}) continue;
      std::string close = std::string(w) + "/Close", why;
      if (!host->tap(close, &why)) throw std::runtime_error(why);
      prelude.push_back({Step::Kind::Tap, close, 0});
      int frames = static_cast<int>(std::ceil(0.9 / engine::HeadlessHost::kFrame - 1e-9));
      host->frames(frames);
      prelude.push_back({Step::Kind::Wait, "", frames});
    }
    if (!atRest()) throw std::runtime_error("the room does not come to rest after its windows");
  }

  bool faderBusy() {
    auto* f = dynamic_cast<engine::SceneFader*>(eng().findLive(engine::SceneFader::kTypeName));
    return f && f->busy();
  }
  bool atRest() { return eng().pendingCallCount() == 0 && !eng().moving() && !faderBusy(); }
  bool intact() { return eng().component(controller) != nullptr && !faderBusy(); }

  // ---- states

  Snapshot take() {
    Snapshot s;
    s.room = core::roomStore(room).flags;
    s.global = core::globalStore().flags;
    s.active.assign((ids.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const platform::ObjectRecord* r = records[i];
      if (r->activeSelf) s.active[i / 64] |= std::uint64_t{1} << (i % 64);
      if (static_cast<int>(i) == strip)
        s.strip = r->position;
      else if (r->position != basePos[i])
        s.moved.emplace_back(static_cast<std::uint32_t>(i), r->position);
    }
    for (const LockInfo& l : locks) s.dials.push_back(l.lock->dials());
    s.clues = cluesNow;
    for (std::size_t l = 0; l < locks.size(); ++l) s.clues[l] = s.clues[l] || showingClue(l);
    return s;
  }

  // A lock's code is worth entering only once the player has seen it: its view or page shown.
  bool showingClue(std::size_t l) const {
    const LockInfo& lock = locks[l];
    int shown = viewAt(records[static_cast<std::size_t>(strip)]->position);
    if (std::count(lock.clueViews.begin(), lock.clueViews.end(), shown)) return true;
    return closeUp >= 0 && std::count(lock.cluePages.begin(), lock.cluePages.end(),
                                      records[static_cast<std::size_t>(closeUp)]->position.x);
  }
  bool cluePlaced(int ctx, int view) {
    for (std::size_t l = 0; l < locks.size(); ++l)
      if (!context(ctx).snap.clues[l] && std::count(locks[l].clueViews.begin(), locks[l].clueViews.end(), view))
        return true;
    return false;
  }

  void restore(const Snapshot& s) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      bool on = (s.active[i / 64] >> (i % 64)) & 1;
      if (records[i]->activeSelf != on) eng().setActive(ids[i], on);
    }
    // After the objects: waking an object's components may touch the stores.
    auto moved = s.moved.begin();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (moved != s.moved.end() && moved->first == i)
        records[i]->position = (moved++)->second;
      else
        records[i]->position = basePos[i];
    }
    records[static_cast<std::size_t>(strip)]->position = s.strip;
    core::roomStore(room).flags = s.room;
    core::globalStore().flags = s.global;
    for (std::size_t l = 0; l < locks.size(); ++l)
      if (locks[l].lock->dials() != s.dials[l]) locks[l].lock->setDialsForTools(s.dials[l]);
    cluesNow = s.clues;
  }

  bool showsCode(const Snapshot& s, std::size_t lock) const { return s.dials[lock] == locks[lock].row->code; }

  std::string contextKey(const Snapshot& s) const {
    std::string k;
    auto bits = [&k](const std::vector<bool>& v) {
      for (std::size_t i = 0; i < v.size(); i += 8) {
        unsigned char c = 0;
        for (std::size_t j = i; j < std::min(v.size(), i + 8); ++j)
          if (v[j]) c = static_cast<unsigned char>(c | (1u << (j - i)));
        k.push_back(static_cast<char>(c));
      }
      k.push_back('|');
    };
    bits(s.room);
    bits(s.global);
    k.append(reinterpret_cast<const char*>(s.active.data()), s.active.size() * sizeof(std::uint64_t));
    for (const auto& [i, p] : s.moved) {
      k.append(reinterpret_cast<const char*>(&i), sizeof i);
      k.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    k.push_back('|');
    if (viewAt(s.strip) == 0) k.append(reinterpret_cast<const char*>(&s.strip), sizeof s.strip);
    for (std::size_t l = 0; l < locks.size(); ++l) k.push_back(showsCode(s, l) ? '1' : '0');
    for (std::size_t l = 0; l < locks.size(); ++l) k.push_back(s.clues[l] ? '1' : '0');
    return k;
  }

  int intern(const Snapshot& s) {
    std::string key = contextKey(s);
    auto [at, fresh] = contextAt.try_emplace(key, static_cast<int>(contexts.size()));
    if (fresh) {
      // The selection is the bar's, not progress.
      int progress = 0;
      std::string stage;
      for (std::size_t i = 0; i < s.room.size(); ++i) {
        bool counts = s.room[i] && !core::selectedItem(static_cast<int>(i));
        progress += counts;
        stage.push_back(counts ? '1' : '0');
      }
      for (std::size_t l = 0; l < locks.size(); ++l) {
        progress += showsCode(s, l) + s.clues[l];
        stage.push_back(showsCode(s, l) ? '1' : '0');
        stage.push_back(s.clues[l] ? '1' : '0');
      }
      auto st = stageAt.try_emplace(std::move(stage), static_cast<int>(stageAt.size()));
      contexts.push_back({s, progress, st.first->second, {}});
    }
    return nodeIdOf(at->second, viewAt(s.strip));
  }

  // A state shown at a view, as walking there leaves it.
  void restoreAt(const Snapshot& s, int view) {
    restore(s);
    if (view > 0) records[static_cast<std::size_t>(strip)]->position = core::viewPosition(view);
  }
  void restoreAt(int ctx, int view) { restoreAt(contexts[static_cast<std::size_t>(ctx)].snap, view); }
  Context& context(int ctx) { return contexts[static_cast<std::size_t>(ctx)]; }
  Node& node(int n) { return nodes[static_cast<std::size_t>(n)]; }

  // ---- presses

  struct Outcome {
    int to = kLeft;  // a node, kGoalNode or kLeft
    Code code;
    int taps = 0;
    Snapshot snap;  // the state reached, when a node
  };

  void noteErrors(const Code& code) {
    std::vector<std::string> e = logs.errors();
    for (; errorsSeen < e.size(); ++errorsSeen) {
      std::string where;
      for (int c : code)
        if (c >= 0) where += " " + paths[static_cast<std::size_t>(c)];
      if (errorLines.size() < 20) errorLines.push_back(e[errorsSeen] + " (after" + where + ")");
    }
  }

  // Presses the buttons in turn, one frame each, from the engine's state as it is, then
  // waits for rest.
  Outcome press(const std::vector<int>& taps) {
    Outcome out;
    for (int b : taps) {
      ++pressed;
      eng().press(ids[static_cast<std::size_t>(b)]);
      eng().step(engine::HeadlessHost::kFrame);
      out.code.push_back(b);
      ++out.taps;
      if (goal.reached()) return finish(out, kGoalNode);
      if (!intact()) return finish(out, kLeft);
    }
    int frames = 0;
    while (!atRest() && frames < kMaxWaitFrames) {
      eng().step(engine::HeadlessHost::kFrame);
      ++frames;
      if (goal.reached() || !intact()) break;
    }
    if (frames > 0) out.code.push_back(-frames);
    if (goal.reached()) return finish(out, kGoalNode);
    if (!intact()) return finish(out, kLeft);
    if (frames == kMaxWaitFrames && errorLines.size() < 20)
      errorLines.push_back("never came to rest after a press of " + paths[static_cast<std::size_t>(taps.back())]);
    noteErrors(out.code);
    out.snap = take();
    out.to = intern(out.snap);
    return out;
  }

  Outcome finish(Outcome& out, int to) {
    noteErrors(out.code);
    out.to = to;
    // The escape removed the controller and started the fade: the next state needs a new scene.
    if (!intact()) load(false);
    return std::move(out);
  }

  // The buttons a player could press now: on the screen and not covered, from one layout.
  // A layout's hit areas change with which objects show and where they are (pictures, sizes
  // and texts stay as loaded), so the answer is kept per arrangement of the objects on the
  // screen: the views and pages other than those shown lie off it, the strips stepping 2500
  // units on a canvas 1080 wide.
  std::vector<int> pressable() {
    const float shownView = records[static_cast<std::size_t>(strip)]->position.x;
    const float shownPage = closeUp >= 0 ? records[static_cast<std::size_t>(closeUp)]->position.x : 0;
    std::string key;
    key.append(reinterpret_cast<const char*>(&shownView), sizeof shownView);
    key.append(reinterpret_cast<const char*>(&shownPage), sizeof shownPage);
    unsigned char bits = 0;
    int nbits = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const platform::ObjectRecord* r = records[i];
      if ((onView[i] && basePos[static_cast<std::size_t>(onView[i])].x != -shownView) ||
          (onPage[i] && basePos[static_cast<std::size_t>(onPage[i])].x != -shownPage))
        continue;
      bits = static_cast<unsigned char>(bits | (r->activeSelf << nbits));
      if (++nbits == 8) {
        key.push_back(static_cast<char>(bits));
        bits = 0;
        nbits = 0;
      }
      if (r->position != basePos[i] && static_cast<int>(i) != strip && static_cast<int>(i) != closeUp) {
        auto at = static_cast<std::uint32_t>(i);
        key.append(reinterpret_cast<const char*>(&at), sizeof at);
        key.append(reinterpret_cast<const char*>(&r->position), sizeof r->position);
      }
    }
    key.push_back(static_cast<char>(bits));
    auto [it, fresh] = pressableAt.try_emplace(std::move(key));
    if (fresh) it->second = laidOut();
    return it->second;
  }

  std::vector<int> laidOut() {
    platform::Vec2 screen = host->device().screenSize();
    engine::DrawList list = engine::layout(eng(), {eng().roots(), 0, {}, true}, static_cast<int>(screen.x),
                                           static_cast<int>(screen.y));
    // Only areas that reach into the window can take a tap there; the rest need no testing.
    engine::DrawList onScreen;
    onScreen.view = list.view;
    for (const engine::HitArea& h : list.hits) {
      float reach = std::hypot(h.quad.width, h.quad.height) / 2;
      if (h.quad.centre.x + reach >= 0 && h.quad.centre.x - reach <= screen.x && h.quad.centre.y + reach >= 0 &&
          h.quad.centre.y - reach <= screen.y)
        onScreen.hits.push_back(h);
    }
    // The last area of a button is the one a tap aims at, as HeadlessHost::reachable reads it.
    std::unordered_map<std::uint32_t, const engine::HitArea*> own;
    for (const engine::HitArea& h : list.hits)
      if (h.target.generation != 0 && !h.slider) own[h.target.index] = &h;
    std::vector<int> out;
    for (const auto& [slot, h] : own) {
      auto t = trackedAt.find(slot);
      if (t == trackedAt.end() || ids[static_cast<std::size_t>(t->second)] != h->target) continue;
      if (!list.view.showsWindowPoint(h->targetQuad.centre)) continue;
      if (engine::hitTest(onScreen, h->targetQuad.centre).target != h->target) continue;
      out.push_back(t->second);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static bool has(const std::vector<int>& sorted, int b) { return std::binary_search(sorted.begin(), sorted.end(), b); }

  // The dial presses that make a lock show its code from the dials it shows; empty when it
  // shows it already or a dial cannot be pressed.
  std::vector<int> dialTaps(const Snapshot& s, std::size_t l, const std::vector<int>& canPress) const {
    const LockInfo& lock = locks[l];
    std::vector<int> taps;
    if (showsCode(s, l) || !s.clues[l]) return taps;
    for (int b : lock.dialButtons)
      if (!has(canPress, b)) return taps;
    for (std::size_t d = 0; d < lock.dialButtons.size(); ++d) {
      int n = (lock.row->code[d] - s.dials[l][d] + lock.row->values) % lock.row->values;
      taps.insert(taps.end(), static_cast<std::size_t>(n), lock.dialButtons[d]);
    }
    return taps;
  }

  // ---- what a state offers at a view, listed once per state and view

  ViewInfo& walkInfo(int ctx, int view) {
    ViewInfo& vi = context(ctx).views[view];
    if (vi.walked) return vi;
    vi.walked = true;
    restoreAt(ctx, view);
    vi.pressable = pressable();
    int self = nodeIdOf(ctx, view);
    for (int b : vi.pressable) {
      if (kinds[static_cast<std::size_t>(b)] != Kind::Walk || buttonView[static_cast<std::size_t>(b)] != view) continue;
      // Walking to where a code is shown changes what the player knows: a move, pressed.
      if (int to = walkTo[static_cast<std::size_t>(b)]; to > 0 && !cluePlaced(ctx, to)) {
        if (to != view) vi.walks.push_back({b, to});
        continue;
      }
      restoreAt(ctx, view);
      Outcome o = press({b});
      if (o.to == kLeft || o.to == self) continue;
      // A walk that changes nothing but the view is a step of a move, not a move.
      if (o.to != kGoalNode && node(o.to).ctx == ctx && node(o.to).view > 0 && o.code.size() == 1)
        vi.walks.push_back({b, node(o.to).view});
      else
        vi.walkActions.push_back({o.code, o.taps, o.to});
    }
    return vi;
  }

  ViewInfo& viewActions(int ctx, int view) {
    ViewInfo& vi = walkInfo(ctx, view);
    if (vi.acted) return vi;
    vi.acted = true;
    int self = nodeIdOf(ctx, view);
    for (int b : vi.pressable) {
      if (kinds[static_cast<std::size_t>(b)] != Kind::View || buttonView[static_cast<std::size_t>(b)] != view) continue;
      restoreAt(ctx, view);
      Outcome o = press({b});
      if (o.to != kLeft && o.to != self) vi.actions.push_back({o.code, o.taps, o.to});
    }
    for (std::size_t l = 0; l < locks.size(); ++l) {
      if (locks[l].view != view) continue;
      std::vector<int> taps = dialTaps(context(ctx).snap, l, vi.pressable);
      if (taps.empty()) continue;
      restoreAt(ctx, view);
      Outcome o = press(taps);
      if (o.to != kLeft && o.to != self) vi.actions.push_back({o.code, o.taps, o.to});
    }
    return vi;
  }

  ViewInfo& barActions(int ctx, int view) {
    ViewInfo& vi = walkInfo(ctx, view);
    if (vi.barDone) return vi;
    vi.barDone = true;
    int self = nodeIdOf(ctx, view);
    const std::vector<bool>& f = context(ctx).snap.room;
    for (int b : vi.pressable) {
      if (kinds[static_cast<std::size_t>(b)] != Kind::Bar) continue;
      // Selecting is for an item in hand, looking for the item selected: the bar's own rules
      // make every other such press do nothing (inventory/selection.h, inventory/chooser.h).
      if (int n = slotItem[static_cast<std::size_t>(b)];
          n > 0 && !(f[static_cast<std::size_t>(core::heldFlag(n))] && !f[static_cast<std::size_t>(core::usedFlag(n))]))
        continue;
      if (int n = lookItem[static_cast<std::size_t>(b)]; n > 0 && !f[static_cast<std::size_t>(core::selectedFlag(n))])
        continue;
      restoreAt(ctx, view);
      Outcome o = press({b});
      if (o.to != kLeft && o.to != self) vi.bar.push_back({o.code, o.taps, o.to});
    }
    for (std::size_t l = 0; l < locks.size(); ++l) {
      if (locks[l].view != 0) continue;
      std::vector<int> taps = dialTaps(context(ctx).snap, l, vi.pressable);
      if (taps.empty()) continue;
      restoreAt(ctx, view);
      Outcome o = press(taps);
      if (o.to != kLeft && o.to != self) vi.bar.push_back({o.code, o.taps, o.to});
    }
    return vi;
  }

  static std::uint64_t nodeKey(int ctx, int view) {
    return (static_cast<std::uint64_t>(ctx) << 16) | static_cast<std::uint64_t>(view);
  }

  int nodeIdOf(int ctx, int view) {
    auto [at, fresh] = nodeAt.try_emplace(nodeKey(ctx, view), static_cast<int>(nodes.size()));
    if (fresh) {
      nodes.emplace_back();
      nodes.back().ctx = ctx;
      nodes.back().view = view;
    }
    return at->second;
  }

  // Walking presses from one view to another, fewest first; nothing when walking cannot.
  std::optional<Code> walkBetween(int ctx, int from, int to) {
    std::map<int, Code> walk{{from, {}}};
    std::deque<int> queue{from};
    while (!queue.empty()) {
      int u = queue.front();
      queue.pop_front();
      if (u == to) return walk[u];
      if (u == 0) continue;
      std::vector<WalkEdge> walks = walkInfo(ctx, u).walks;
      for (const WalkEdge& w : walks)
        if (!walk.contains(w.to)) {
          walk[w.to] = walk[u];
          walk[w.to].push_back(w.button);
          queue.push_back(w.to);
        }
    }
    return std::nullopt;
  }

  // ---- the graph

  void markWinnable(int n, int edge) {
    node(n).winnable = true;
    node(n).next = edge;
    winnableStages.insert(context(node(n).ctx).stage);
    std::vector<int> stack{n};
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      for (int p : node(x).preds) {
        if (node(p).winnable) continue;
        const auto& edges = node(p).edges;
        for (std::size_t e = 0; e < edges.size(); ++e)
          if (edges[e].to == x) node(p).next = static_cast<int>(e);
        node(p).winnable = true;
        winnableStages.insert(context(node(p).ctx).stage);
        stack.push_back(p);
      }
    }
  }

  void addEdge(int from, int to, Code code, int taps, int walkTaps) {
    if (from == to) return;
    Node& n = node(from);
    for (Edge& e : n.edges)
      if (e.to == to) {
        if (taps < e.taps) e = {to, std::move(code), taps, walkTaps};
        return;
      }
    n.edges.push_back({to, std::move(code), taps, walkTaps});
    if (to != kGoalNode) node(to).preds.push_back(from);
    if (node(to).winnable && !node(from).winnable) markWinnable(from, static_cast<int>(node(from).edges.size()) - 1);
  }

  // Lists a state's moves: the views its walking reaches, fewest presses first, with the
  // moves of each, and the bar's moves where it stands.
  void expand(int n) {
    if (node(n).expanded) return;
    const int ctx = node(n).ctx, here = node(n).view;
    std::map<int, Code> walk{{here, {}}};
    std::deque<int> queue{here};
    while (!queue.empty()) {
      int u = queue.front();
      queue.pop_front();
      if (u == 0) continue;  // the strip off every view: no walking from there
      const Code prefix = walk[u];
      std::vector<Action> actions = viewActions(ctx, u).actions;
      const ViewInfo& vi = walkInfo(ctx, u);
      actions.insert(actions.end(), vi.walkActions.begin(), vi.walkActions.end());
      std::vector<WalkEdge> walks = vi.walks;
      for (const Action& a : actions) {
        Code code = prefix;
        code.insert(code.end(), a.code.begin(), a.code.end());
        int w = static_cast<int>(prefix.size());
        addEdge(n, a.to, std::move(code), w + a.taps, w);
      }
      for (const WalkEdge& w : walks)
        if (!walk.contains(w.to)) {
          walk[w.to] = prefix;
          walk[w.to].push_back(w.button);
          queue.push_back(w.to);
          // The same state at another view may be known to escape: walking there is a move too.
          auto known = nodeAt.find(nodeKey(ctx, w.to));
          if (known != nodeAt.end() && node(known->second).winnable) {
            Code code = walk[w.to];
            int taps = static_cast<int>(code.size());
            addEdge(n, known->second, std::move(code), taps, taps);
          }
        }
    }
    if (here > 0) {
      std::vector<Action> bar = barActions(ctx, here).bar;
      for (const Action& a : bar) addEdge(n, a.to, a.code, a.taps, 0);
    }
    node(n).expanded = true;
  }

  // Whether the goal can be reached from a state: a best-first search that takes the state
  // with the most progress first and stops at the first state known to be winnable. A search
  // that runs out of states marks every state it saw as dead; one that runs out of budget
  // leaves them unknown.
  bool prove(int s) { return prove(s, options.proofBudget); }
  bool prove(int s, int budget) {
    if (node(s).winnable) return true;
    if (node(s).dead) return false;
    // A stage some state of which escapes is likely a press or two from that state.
    using Entry = std::tuple<bool, int, int, std::uint64_t, int>;  // unknown stage, -progress, presses, order, node
    auto entry = [&](int x, int g, std::uint64_t order) {
      const Context& c = context(node(x).ctx);
      return Entry{!winnableStages.contains(c.stage), -c.progress, g, order, x};
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    std::unordered_map<int, int> seen{{s, 0}};
    std::uint64_t order = 0;
    queue.push(entry(s, 0, order++));
    int pops = 0;
    while (!queue.empty()) {
      auto [u, p, g, o, x] = queue.top();
      queue.pop();
      if (node(x).dead) continue;
      if (pops++ >= budget) return false;
      expand(x);
      if (node(s).winnable) return true;
      for (const Edge& e : node(x).edges) {
        if (e.to == kGoalNode || node(e.to).dead || seen.contains(e.to)) continue;
        seen[e.to] = g + e.taps;
        queue.push(entry(e.to, g + e.taps, order++));
      }
    }
    for (const auto& [x, g] : seen) node(x).dead = true;
    return false;
  }

  std::vector<Step> steps(const Code& code) const {
    std::vector<Step> out;
    for (int c : code) {
      if (c >= 0)
        out.push_back({Step::Kind::Tap, paths[static_cast<std::size_t>(c)], 0});
      else
        out.push_back({Step::Kind::Wait, "", -c});
    }
    return out;
  }

  // ---- the shortest escape: a found escape, then made shorter

  // One press of a plan: a button, or a lock's dials to its code. The walking between them
  // is the plan's to find.
  struct Item {
    int button = -1;
    int lock = -1;
  };

  // The view an item is pressed at: its button's or lock's view, else wherever the player is.
  int viewFor(const Item& item, int here) const {
    int view = 0;
    if (item.lock >= 0) {
      view = locks[static_cast<std::size_t>(item.lock)].view;
    } else {
      Kind k = kinds[static_cast<std::size_t>(item.button)];
      if (k == Kind::View || k == Kind::Walk) view = buttonView[static_cast<std::size_t>(item.button)];
    }
    return view > 0 ? view : here;
  }

  struct Run {
    bool escapes = false;
    Code code;
    int presses = 0;
    std::vector<Item> plan;  // the items it pressed, up to the escape
    // Before each item of the plan: the state, and how far the code and presses had got.
    std::vector<Snapshot> before;
    std::vector<std::size_t> codeBefore;
    std::vector<int> pressesBefore;
  };

  std::vector<Item> planOf(int from) {
    std::vector<Item> plan;
    for (int at = from; at != kGoalNode;) {
      const Edge& e = node(at).edges[static_cast<std::size_t>(node(at).next)];
      std::vector<int> taps;
      for (std::size_t i = static_cast<std::size_t>(e.walkTaps); i < e.code.size(); ++i)
        if (e.code[i] >= 0) taps.push_back(e.code[i]);
      int lock = -1;
      for (std::size_t l = 0; l < locks.size() && !taps.empty(); ++l)
        if (std::all_of(taps.begin(), taps.end(), [&](int b) {
              return std::count(locks[l].dialButtons.begin(), locks[l].dialButtons.end(), b) > 0;
            }))
          lock = static_cast<int>(l);
      if (lock >= 0)
        plan.push_back({-1, lock});
      else
        for (int b : taps) plan.push_back({b, -1});
      at = e.to;
    }
    return plan;
  }

  // Plays a plan from a new game, walking the fewest presses to each item's view. The first
  // `kept` items may be taken as `base` played them, when the plans agree that far. A play
  // that would take `limit` presses or more stops short: an escape clears the scene away, so
  // only the escapes worth having are played to the end.
  Run play(const std::vector<Item>& plan, const Run* base = nullptr, std::size_t kept = 0,
           int limit = std::numeric_limits<int>::max()) {
    Run run;
    Snapshot now = start;
    if (base && kept > 0) {
      run.plan.assign(base->plan.begin(), base->plan.begin() + static_cast<std::ptrdiff_t>(kept));
      run.before.assign(base->before.begin(), base->before.begin() + static_cast<std::ptrdiff_t>(kept));
      run.codeBefore.assign(base->codeBefore.begin(), base->codeBefore.begin() + static_cast<std::ptrdiff_t>(kept));
      run.pressesBefore.assign(base->pressesBefore.begin(), base->pressesBefore.begin() + static_cast<std::ptrdiff_t>(kept));
      run.code.assign(base->code.begin(), base->code.begin() + static_cast<std::ptrdiff_t>(
                                                                  kept < base->plan.size() ? base->codeBefore[kept] : base->code.size()));
      run.presses = kept < base->plan.size() ? base->pressesBefore[kept] : base->presses;
      now = kept < base->plan.size() ? base->before[kept] : base->before.back();
    } else {
      kept = 0;
    }
    for (std::size_t k = kept; k < plan.size(); ++k) {
      const Item& item = plan[k];
      int n = intern(now), ctx = node(n).ctx, here = node(n).view, b = item.button;
      int target = viewFor(item, here);
      std::optional<Code> walk = walkBetween(ctx, here, target);
      if (!walk) return run;
      const std::vector<int>& canPress = walkInfo(ctx, target).pressable;
      std::vector<int> taps;
      if (item.lock >= 0) {
        taps = dialTaps(now, static_cast<std::size_t>(item.lock), canPress);
        if (taps.empty()) {
          if (showsCode(now, static_cast<std::size_t>(item.lock))) continue;  // nothing to set
          return run;
        }
      } else if (!has(canPress, b)) {
        // A close-up's button, a slot or a look button out of reach: what the press was for
        // is done or not needed (the card it closes never opened), as when a shorter plan
        // leaves out the press that opened it.
        if (kinds[static_cast<std::size_t>(b)] == Kind::Bar) continue;
        return run;
      } else {
        taps = {b};
      }
      if (run.presses + static_cast<int>(walk->size() + taps.size()) >= limit) return run;
      run.plan.push_back(item);
      run.before.push_back(now);
      run.codeBefore.push_back(run.code.size());
      run.pressesBefore.push_back(run.presses);
      run.code.insert(run.code.end(), walk->begin(), walk->end());
      run.presses += static_cast<int>(walk->size());
      restoreAt(now, target);
      Outcome o = press(taps);
      run.code.insert(run.code.end(), o.code.begin(), o.code.end());
      run.presses += o.taps;
      if (o.to == kGoalNode) {
        run.escapes = true;
        return run;
      }
      if (o.to == kLeft) return run;
      now = std::move(o.snap);
    }
    return run;
  }

  // Tries a known escape's plan from a state: items that do not apply there (a slot already
  // selected, a lock already showing its code, a button out of reach) are passed over. Every
  // move it makes is an edge of the graph, so an escape proves the state.
  bool follow(int from, Snapshot now, const std::vector<Item>& plan) {
    int at = from;
    for (const Item& item : plan) {
      if (node(at).winnable) return true;
      int ctx = node(at).ctx, here = node(at).view, b = item.button;
      int target = viewFor(item, here);
      std::optional<Code> walk = walkBetween(ctx, here, target);
      if (!walk) continue;
      const std::vector<int>& canPress = walkInfo(ctx, target).pressable;
      std::vector<int> taps;
      if (item.lock >= 0) {
        taps = dialTaps(now, static_cast<std::size_t>(item.lock), canPress);
      } else if (has(canPress, b)) {
        int n = slotItem[static_cast<std::size_t>(b)];
        if (n == 0 || !now.room[static_cast<std::size_t>(core::selectedFlag(n))]) taps = {b};
      }
      if (taps.empty()) continue;
      restoreAt(now, target);
      Outcome o = press(taps);
      if (o.to == kLeft) return false;
      Code code = *walk;
      code.insert(code.end(), o.code.begin(), o.code.end());
      int w = static_cast<int>(walk->size());
      addEdge(at, o.to, std::move(code), w + o.taps, w);
      if (o.to == kGoalNode) return true;
      at = o.to;
      now = std::move(o.snap);
    }
    return node(at).winnable;
  }

  // The view a plan's item is pressed on, and the view it leaves the player on, where its
  // button says (0 where it depends on the rules).
  int pressedOn(const Item& item) const {
    if (item.lock >= 0) return locks[static_cast<std::size_t>(item.lock)].view;
    const auto b = static_cast<std::size_t>(item.button);
    return kinds[b] == Kind::View || kinds[b] == Kind::Walk ? buttonView[b] : 0;
  }
  int leavesOn(const Item& item) const {
    if (item.lock < 0 && kinds[static_cast<std::size_t>(item.button)] == Kind::Walk)
      return walkTo[static_cast<std::size_t>(item.button)];
    return pressedOn(item);
  }

  // Drops items and moves them, while the plan still escapes in fewer presses.
  Run shorten(Run best) {
    auto tryPlan = [&](const std::vector<Item>& plan, std::size_t same) {
      Run r = play(plan, &best, same, best.presses);
      if (!r.escapes || r.presses >= best.presses) return false;
      best = std::move(r);
      return true;
    };
    // The `run` items from i moved to stand from j on.
    auto tryMove = [&](std::size_t i, std::size_t run, std::size_t j) {
      std::vector<Item> plan = best.plan;
      const std::vector<Item> moved(plan.begin() + static_cast<std::ptrdiff_t>(i),
                                    plan.begin() + static_cast<std::ptrdiff_t>(i + run));
      plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(i), plan.begin() + static_cast<std::ptrdiff_t>(i + run));
      plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(j), moved.begin(), moved.end());
      return tryPlan(plan, std::min(i, j));
    };
    for (bool better = true; better;) {
      better = false;
      for (std::size_t i = best.plan.size(); i-- > 0;) {
        if (i >= best.plan.size()) continue;
        std::vector<Item> plan = best.plan;
        plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(i));
        better = tryPlan(plan, i) || better;
      }
      for (std::size_t i = 0; i < best.plan.size(); ++i)
        for (std::size_t j = 0; j < best.plan.size(); ++j)
          if (i != j && i < best.plan.size() && j < best.plan.size()) better = tryMove(i, 1, j) || better;
      // A few presses in a row that start on a view (a spot that leads on, what is done
      // there), moved to where the player already stands on that view.
      for (std::size_t run = 2; run <= 5; ++run)
        for (std::size_t i = 0; i + run <= best.plan.size(); ++i) {
          const int view = pressedOn(best.plan[i]);
          if (view == 0) continue;
          for (std::size_t j = 1; j + run <= best.plan.size(); ++j) {
            if (j == i || i + run > best.plan.size() || j + run > best.plan.size()) continue;
            const std::size_t before = j - 1 < i ? j - 1 : j - 1 + run;  // once the run is taken out
            if (leavesOn(best.plan[before]) == view) better = tryMove(i, run, j) || better;
          }
        }
    }
    return best;
  }

  std::optional<Path> shortestEscape() {
    if (!prove(startNode, options.proofBudget * 10)) return std::nullopt;
    Run first = play(planOf(startNode));
    if (!first.escapes) throw std::logic_error("the proven escape does not play back");
    Run best = shorten(std::move(first));
    Path p;
    p.steps = steps(best.code);
    p.reachesGoal = true;
    return p;
  }

  // ---- soft-locks

  std::string describe(const Snapshot& s) const {
    std::ostringstream out;
    out << "view " << viewAt(s.strip);
    std::string held, selected;
    for (int n = 1; n <= core::kItems; ++n) {
      if (s.room[static_cast<std::size_t>(core::heldFlag(n))] && !s.room[static_cast<std::size_t>(core::usedFlag(n))])
        held += " " + std::to_string(n);
      if (s.room[static_cast<std::size_t>(core::selectedFlag(n))]) selected = std::to_string(n);
    }
    out << "; holding" << (held.empty() ? " nothing" : held);
    if (!selected.empty()) out << ", item " << selected << " selected";
    out << "; room flags set:";
    for (std::size_t i = 0; i < s.room.size(); ++i)
      if (s.room[i]) out << " " << i;
    return out.str();
  }

  // The state a node stands for, at its own view.
  Snapshot stateOf(int n) {
    Snapshot s = context(node(n).ctx).snap;
    if (node(n).view > 0) s.strip = core::viewPosition(node(n).view);
    return s;
  }

  // Random play in runs. Every random move is an edge of the graph, so a run whose last state
  // is proven winnable proves every state before it; a run that ends stranded is searched back
  // for its first state that cannot escape (once stranded, always stranded). Half the runs
  // start from a new game, the others from a state on a known escape, so that play reaches
  // the late game too; each run's presses start from a new game either way.
  SoftLockReport search(int samples, unsigned seed) {
    auto t0 = std::chrono::steady_clock::now();
    std::size_t explored0 = nodes.size();
    SoftLockReport report;
    report.goal = goal.name;
    std::mt19937 rng(seed);
    std::unordered_set<int> distinct;
    std::vector<std::pair<int, Code>> line;  // a known escape: its states and the presses to each
    std::vector<Item> plan;
    if (prove(startNode)) {
      plan = planOf(startNode);
      Code code;
      for (int at = startNode; at != kGoalNode;) {
        line.emplace_back(at, code);
        const Edge& e = node(at).edges[static_cast<std::size_t>(node(at).next)];
        code.insert(code.end(), e.code.begin(), e.code.end());
        at = e.to;
      }
    } else {
      report.softLocks.push_back({{}, describe(start), node(startNode).dead});
      samples = 0;
    }
    for (int runs = 0; report.samples < samples; ++runs) {
      const auto& [from, prefix] = line[runs % 2 == 0 ? 0 : rng() % line.size()];
      Snapshot cur = stateOf(from);
      int at = from;
      Code run = prefix;
      struct Reached {
        int node;
        std::size_t presses;  // the run's steps up to it
        Snapshot state;
      };
      std::vector<Reached> reached;
      for (std::size_t presses = 0; reached.size() < kRunMoves && presses < 20 * kRunMoves && report.samples < samples;
           ++presses) {
        restore(cur);
        std::vector<int> canPress = pressable();
        std::vector<std::vector<int>> choices;
        for (int b : canPress)
          if (kinds[static_cast<std::size_t>(b)] != Kind::Excluded) choices.push_back({b});
        int view = viewAt(cur.strip);
        for (std::size_t l = 0; l < locks.size(); ++l)
          if (locks[l].view == 0 || locks[l].view == view)
            if (std::vector<int> taps = dialTaps(cur, l, canPress); !taps.empty()) choices.push_back(taps);
        if (choices.empty()) break;
        Outcome o = press(choices[rng() % choices.size()]);
        if (o.to == kLeft) break;
        if (o.to == at) continue;  // a press that changed nothing samples nothing new
        ++report.samples;
        addEdge(at, o.to, o.code, o.taps, 0);
        if (o.to == kGoalNode) break;
        run.insert(run.end(), o.code.begin(), o.code.end());
        at = o.to;
        cur = std::move(o.snap);
        distinct.insert(at);
        reached.push_back({at, run.size(), cur});
      }
      auto escapes = [&](const Reached& r) { return follow(r.node, r.state, plan) || prove(r.node); };
      if (reached.empty() || escapes(reached.back())) continue;
      std::size_t lo = 0, hi = reached.size() - 1;  // reached[hi] is stranded; before lo all escape
      while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (escapes(reached[mid]))
          lo = mid + 1;
        else
          hi = mid;
      }
      Path p;
      p.steps = steps(Code(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(reached[hi].presses)));
      report.softLocks.push_back({std::move(p), describe(reached[hi].state), node(reached[hi].node).dead});
    }
    report.distinct = distinct.size();
    report.explored = nodes.size() - explored0;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return report;
  }
};

Solver::Solver(int room) : Solver(room, escapeGoal(room)) {}
Solver::Solver(int room, Goal goal, Options options)
    : impl_(std::make_unique<Impl>(room, std::move(goal), options)) {}
Solver::~Solver() = default;

std::optional<Path> Solver::shortestEscape() { return impl_->shortestEscape(); }
SoftLockReport Solver::search(int samples, unsigned seed) { return impl_->search(samples, seed); }
const std::string& Solver::goalName() const { return impl_->goal.name; }
std::size_t Solver::statesExplored() const { return impl_->nodes.size() - 1; }
std::size_t Solver::pressesPlayed() const { return impl_->pressed; }
std::vector<std::string> Solver::errors() const { return impl_->errorLines; }

std::string Solver::asReplay(const Path& path) const {
  std::ostringstream out;
  if (path.reachesGoal)
    out << "# Room " << impl_->room << ": " << impl_->goal.name << " from a new game in " << path.presses()
        << " presses, found by the solver.\n";
  else
    out << "# Room " << impl_->room << ": " << path.presses() << " presses from a new game, after which the solver"
        << " finds no way to " << impl_->goal.name << ".\n";
  out << "expect scene " << screens::roomScene(impl_->room) << "\n";
  auto line = [&out](const Step& s) {
    if (s.kind == Step::Kind::Tap)
      out << "tap " << s.path << "\n";
    else  // a frame spare: played from a new game, a timed call can fall due a frame later
      out << "wait " << waitSeconds(s.frames + 1) << "\n";
  };
  for (const Step& s : impl_->prelude) line(s);
  for (const Step& s : path.steps) line(s);
  if (path.reachesGoal)
    for (const std::string& l : impl_->goal.replayTail) out << l << "\n";
  return out.str();
}

}  // namespace solver
