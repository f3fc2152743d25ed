#include "solver.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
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
#include "rooms/data/room.h"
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
  out << "goal: " << goal << "; ";
  if (samples > 0)
    out << samples << " sampled states (" << distinct << " distinct), " << explored << " states explored in " << secs
        << " s: ";
  else if (everyState)
    out << "proven over every state a new game reaches, " << explored << " states in " << secs << " s: ";
  else if (!softLocks.empty())
    out << explored << " states searched in " << secs << " s, up to the first proven stranded: ";
  else
    out << "the search of every state gave up past " << explored << " states, in " << secs << " s; nothing proven";
  if (softLocks.empty()) {
    if (samples > 0 || everyState) out << "no soft-lock";
  } else {
    if (samples == 0) out << stranded << " states stranded, ";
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
constexpr int kTaken = -2;  // a move's state, taken but not made a node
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

// Distinct byte strings numbered in the order first seen: one arena for the strings and an
// open hash table of their numbers, a dozen bytes a string beyond the string itself.
class ByteSet {
 public:
  std::uint32_t intern(std::string_view key, bool& fresh) {
    if ((ends_.size() + 1) * 2 > slots_.size()) grow();
    const auto h = static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const std::uint32_t at = slots_[i];
      if (at == 0) {
        arena_.append(key);
        ends_.push_back(arena_.size());
        hashes_.push_back(h);
        slots_[i] = static_cast<std::uint32_t>(ends_.size());
        fresh = true;
        return slots_[i] - 1;
      }
      if (hashes_[at - 1] == h && (*this)[at - 1] == key) {
        fresh = false;
        return at - 1;
      }
    }
  }
  std::string_view operator[](std::uint32_t i) const {
    const std::size_t begin = i ? ends_[i - 1] : 0;
    return std::string_view(arena_).substr(begin, ends_[i] - begin);
  }
  std::size_t size() const { return ends_.size(); }
  std::size_t bytes() const {
    return arena_.capacity() + ends_.capacity() * sizeof(std::size_t) + hashes_.capacity() * 4 + slots_.capacity() * 4;
  }

 private:
  void grow() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t n = 0; n < ends_.size(); ++n) {
      std::size_t i = hashes_[n] & mask;
      while (slots[i]) i = (i + 1) & mask;
      slots[i] = n + 1;
    }
    slots_ = std::move(slots);
  }

  std::string arena_;
  std::vector<std::size_t> ends_;
  std::vector<std::uint32_t> hashes_;
  std::vector<std::uint32_t> slots_;  // a string's number + 1; 0 empty
};

}  // namespace

struct Solver::Impl {
  int room;
  Goal goal;
  Options options;
  const rooms::RoomData& data;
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
  // The selection frames, their look buttons with them, and the close-up strip: what shows
  // the selection and the card, apart from the selected flags.
  std::vector<bool> uiObject;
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
  // The layouts' answers, compact: every arrangement's key numbered, with the number of its
  // list of buttons, each distinct list kept once.
  ByteSet layoutKeys, pressableKeys;
  std::vector<std::uint32_t> layoutList;
  std::deque<std::vector<int>> pressableLists;
  std::string layoutKey;  // pressable()'s, kept to spare an allocation a call
  std::map<std::pair<float, float>, std::vector<int>> onScreenAt;
  std::unordered_map<std::string, int> stageAt;
  std::unordered_set<int> winnableStages;
  int startNode = -1;

  Impl(int r, Goal g, Options o)
      : room(r),
        goal(std::move(g)),
        options(std::move(o)),
        data(options.data ? *options.data : rooms::roomData(r)),
        controllerScript(rooms::controllerScript(data)) {
    game::registerAllTypes();
    map = gen::readMap(options.mapFile.empty() ? gen::mapFile(ESCAPE_MAPS_DIR, room) : options.mapFile);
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
    forgetLive();
    host.reset();  // one engine at a time: the world is process-wide
    engine::HeadlessOptions o;
    if (options.types) o.types = options.types;
    o.contentDirs.insert(o.contentDirs.begin(), options.contentDirs.begin(), options.contentDirs.end());
    host = std::make_unique<engine::HeadlessHost>(o);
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
    for (const puzzles::LockRow& row : data.locks) {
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
        const core::CloseUpLayout& layout = data.closeUp;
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
    uiObject.assign(ids.size(), false);
    for (std::size_t i = 0; i < ids.size(); ++i)
      for (int n = 1; n <= core::kItems; ++n) {
        const std::string frame = "Inventory/Slot" + std::to_string(n) + "/Waku" + std::to_string(n);
        if (paths[i] == frame || paths[i].rfind(frame + "/", 0) == 0) uiObject[i] = true;
      }
    if (closeUp >= 0) uiObject[static_cast<std::size_t>(closeUp)] = true;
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
        for (const auto& row : data.locks)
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
  bool cluePlaced(int ctx, int view) { return clueUnseenAt(context(ctx).snap.clues, view); }
  bool clueUnseenAt(const std::vector<bool>& clues, int view) const {
    for (std::size_t l = 0; l < locks.size(); ++l)
      if (!clues[l] && std::count(locks[l].clueViews.begin(), locks[l].clueViews.end(), view)) return true;
    return false;
  }

  void restore(const Snapshot& s) {
    forgetLive();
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

  void noteErrors(const Code& code, std::size_t from) {
    std::vector<std::string> e = logs.errors();
    for (; errorsSeen < e.size(); ++errorsSeen) {
      std::string where;
      for (std::size_t i = from; i < code.size(); ++i)
        if (code[i] >= 0) where += " " + paths[static_cast<std::size_t>(code[i])];
      if (errorLines.size() < 20) errorLines.push_back(e[errorsSeen] + " (after" + where + ")");
    }
  }

  // Presses the buttons in turn, one frame each, from the engine's state as it is, then
  // waits for rest. The state reached is a node of the graph, or with `listed` false only
  // taken (its `to` then kTaken).
  Outcome press(const std::vector<int>& taps, bool listed = true) {
    Outcome out;
    out.to = play(taps, out.code);
    out.taps = static_cast<int>(std::count_if(out.code.begin(), out.code.end(), [](int c) { return c >= 0; }));
    if (out.to != kTaken) return out;
    out.snap = take();
    if (listed) out.to = intern(out.snap);
    return out;
  }

  // The presses of `press`, their steps added to `code`: kGoalNode or kLeft, the scene then
  // loaded anew where the room is gone (the escape removes the controller and starts the
  // fade); else kTaken, at rest.
  int play(const std::vector<int>& taps, Code& code) {
    forgetLive();
    host->audio().clear();  // the headless audio keeps every sound played, which no one here reads
    const std::size_t from = code.size();
    auto finish = [&](int to) {
      noteErrors(code, from);
      if (!intact()) load(false);
      return to;
    };
    for (int b : taps) {
      ++pressed;
      eng().press(ids[static_cast<std::size_t>(b)]);
      eng().step(engine::HeadlessHost::kFrame);
      code.push_back(b);
      if (goal.reached()) return finish(kGoalNode);
      if (!intact()) return finish(kLeft);
    }
    int frames = 0;
    while (!atRest() && frames < kMaxWaitFrames) {
      eng().step(engine::HeadlessHost::kFrame);
      ++frames;
      if (goal.reached() || !intact()) break;
    }
    if (frames > 0) code.push_back(-frames);
    if (goal.reached()) return finish(kGoalNode);
    if (!intact()) return finish(kLeft);
    if (frames == kMaxWaitFrames && errorLines.size() < 20)
      errorLines.push_back("never came to rest after a press of " + paths[static_cast<std::size_t>(taps.back())]);
    noteErrors(code, from);
    return kTaken;
  }

  // The buttons a player could press now: on the screen and not covered, from one layout.
  // A layout's hit areas change with which objects show and where they are (pictures, sizes
  // and texts stay as loaded), so the answer is kept per arrangement of the objects on the
  // screen: the views and pages other than those shown lie off it, the strips stepping 2500
  // units on a canvas 1080 wide.
  const std::vector<int>& pressable() {
    const float shownView = records[static_cast<std::size_t>(strip)]->position.x;
    const float shownPage = closeUp >= 0 ? records[static_cast<std::size_t>(closeUp)]->position.x : 0;
    std::string& key = layoutKey;
    key.clear();
    key.append(reinterpret_cast<const char*>(&shownView), sizeof shownView);
    key.append(reinterpret_cast<const char*>(&shownPage), sizeof shownPage);
    unsigned char bits = 0;
    int nbits = 0;
    for (int o : onScreen(shownView, shownPage)) {
      const auto i = static_cast<std::size_t>(o);
      const platform::ObjectRecord* r = records[i];
      bits = static_cast<unsigned char>(bits | (r->activeSelf << nbits));
      if (++nbits == 8) {
        key.push_back(static_cast<char>(bits));
        bits = 0;
        nbits = 0;
      }
      if (r->position != basePos[i] && o != strip && o != closeUp) {
        auto at = static_cast<std::uint32_t>(i);
        key.append(reinterpret_cast<const char*>(&at), sizeof at);
        key.append(reinterpret_cast<const char*>(&r->position), sizeof r->position);
      }
    }
    key.push_back(static_cast<char>(bits));
    bool fresh = false;
    const std::uint32_t at = layoutKeys.intern(key, fresh);
    if (fresh) {
      std::vector<int> list = laidOut();
      const std::uint32_t id = pressableKeys.intern(
          std::string_view(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(int)), fresh);
      if (fresh) pressableLists.push_back(std::move(list));
      layoutList.push_back(id);
    }
    return pressableLists[layoutList[at]];
  }

  // The objects the strips' places leave on the screen: those on neither strip, and those on
  // the view and the page shown. Listed once per pair of places.
  const std::vector<int>& onScreen(float shownView, float shownPage) {
    auto [it, fresh] = onScreenAt.try_emplace({shownView, shownPage});
    if (fresh)
      for (std::size_t i = 0; i < ids.size(); ++i)
        if (!(onView[i] && basePos[static_cast<std::size_t>(onView[i])].x != -shownView) &&
            !(onPage[i] && basePos[static_cast<std::size_t>(onPage[i])].x != -shownPage))
          it->second.push_back(static_cast<int>(i));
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
    return dialTaps(s.dials[l], s.clues[l], l, canPress);
  }
  std::vector<int> dialTaps(const std::vector<int>& dials, bool seen, std::size_t l,
                            const std::vector<int>& canPress) const {
    const LockInfo& lock = locks[l];
    std::vector<int> taps;
    if (dials == lock.row->code || !seen) return taps;
    for (int b : lock.dialButtons)
      if (!has(canPress, b)) return taps;
    for (std::size_t d = 0; d < lock.dialButtons.size(); ++d) {
      int n = (lock.row->code[d] - dials[d] + lock.row->values) % lock.row->values;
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
    for (int b : vi.pressable) {
      if (!barWorthPressing(context(ctx).snap.room, b)) continue;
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

  // A button of the bar or the open page, but no slot of an item not in hand and no look
  // button of an item not selected: selecting is for an item in hand, looking for the item
  // selected, and the bar's own rules make every other such press do nothing
  // (inventory/selection.h, inventory/chooser.h).
  bool barWorthPressing(const std::vector<bool>& f, int b) const {
    const auto i = static_cast<std::size_t>(b);
    if (kinds[i] != Kind::Bar) return false;
    if (int n = slotItem[i];
        n > 0 && !(f[static_cast<std::size_t>(core::heldFlag(n))] && !f[static_cast<std::size_t>(core::usedFlag(n))]))
      return false;
    if (int n = lookItem[i]; n > 0 && !f[static_cast<std::size_t>(core::selectedFlag(n))]) return false;
    return true;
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

  // ---- every reachable state
  //
  // The search lists every state a new game can reach by the moves above, then passes back
  // from the goal over the moves it found: a state none of whose plays reaches the goal is
  // stranded. States are merged only where that cannot change which states are reached nor
  // which of them reach the goal:
  //   - the dials: only whether each lock shows its code counts. A lock refuses every other
  //     setting alike, and its dial move sets the code from any of them, so two states that
  //     differ in other settings only have the same moves to the same states;
  //   - what the player only looks at: the view shown, the item selected (its flag and its
  //     frame) and the card (whether the close-up is open, and at which page). A place is a
  //     context (the state less the view) shown at a view. Places that agree on all else and
  //     that the player can go between both ways by presses that change nothing else are
  //     one state: each reaches the others, so all reach the same states, and the goal from
  //     all of them or none. Such a state's moves are the moves of every one of its places,
  //     each listed from that place as it is, so nothing is assumed of what a press reads (a
  //     use reads the selection, the open card covers the view): the merge only takes
  //     together places that the moves listed were seen to join both ways;
  //   - the bar: its presses are played once per context, with the view strip aside (off
  //     every view), and the outcome stands for every view the button can be pressed at.
  //     Game code only ever sets where objects are (its steps and tweens move to fixed
  //     places); places are read by the layout alone, that is by which buttons a tap reaches,
  //     and that is read at each view. So a press does the same whatever view shows, and
  //     leaves the strip where it was unless it shows a view itself. A view's codes are seen
  //     by the time the player stands there (walking onto an unseen one is a move), so the
  //     view shown instead of the strip aside adds no clue either.
  // The plays reported are played again press by press from a new game, each move checked to
  // reach the state the search listed; that checks the last two merges on every move of them.
  //
  // The store is compact: a context is a byte string (the flags as bits, the objects whose
  // active state or place differs from a new game's, the strip's place when it rests off
  // every view, and per lock whether it shows its code and whether its code was seen) with
  // its dials beside it, and the number of that string less what the player only looks at;
  // a state is a few numbers, and its moves are the numbers of the states they reach.

  static constexpr Vec3 kAside{core::kStripStep / 2, 0, 0};

  // A move found at a view, and where it leads.
  struct Listed {
    int move;              // a button, or -2 - lock for a lock's dial move
    int to;                // kGoalNode, kLeft, or kTaken: then context and view
    std::uint32_t ctx = 0;
    int view = 0;
    bool stays = false;    // a bar move that leaves the view as it was: `view` is where pressed
    int at = 0;            // the view it is pressed at
  };

  struct FullEntry {
    std::uint32_t ctx;
    std::uint32_t succ = 0;    // its moves' targets: succs[succ, succ + count)
    std::uint32_t count = 0;
    std::uint8_t view = 0;     // the view it was reached at
    bool escapes = false;      // one of its moves reaches the goal
    bool listed = false;       // its moves are listed
    bool alias = false;        // reached at a view of a state listed since: one move, to it
  };

  // The objects flipped and moved from a new game's in the engine's state, when known: set
  // by liveKey and restoreContext, forgotten at every press and every other restore.
  struct Live {
    bool known = false;
    std::vector<std::size_t> flipped, moved;
  };

  struct Full {
    ByteSet contexts;
    ByteSet cores;                      // the contexts less the selection and the card
    std::vector<std::uint32_t> core;    // per context: its number among those
    std::vector<std::uint8_t> dials;    // every lock's dials, per context
    std::vector<std::uint16_t> progress;  // per context: room flags set, the selection aside
    std::vector<std::uint32_t> layout;  // per context: which state each view belongs to
    std::vector<std::int32_t> leaders;  // per context: where its states start in `pool`
    ByteSet layouts;                    // a byte a view: 0 not listed, else the state's number
    std::vector<std::int32_t> pool;
    std::vector<FullEntry> entries;
    std::vector<std::int32_t> succs;
    std::unordered_map<std::uint64_t, std::int32_t> pending;  // reached, not yet listed
    std::size_t dialCount = 0;
    // A bar move of a state that leaves the view, reaching `ctx` at the views besides the
    // first's (that one is `first`), until settled.
    struct Spread {
      std::int32_t from;
      std::uint32_t ctx;
      std::int32_t first;
      std::bitset<128> views;
    };
    std::vector<Spread> spreads;  // of the states being listed
    std::unordered_map<std::int32_t, std::vector<Spread>> unsettled;  // by `first`, not yet listed
    std::vector<std::pair<std::int32_t, std::int32_t>> extra;  // moves settled: from, to
    // The states waiting to be listed, the most progress first: a state reached by a play
    // that put the goal out of reach then has its few further states listed soon, and is
    // proven stranded long before the whole room is listed.
    std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> waiting;
    std::string key;                // buffers, kept to spare allocations
    std::vector<std::uint8_t> keyDials;
    Live live;
    std::vector<std::size_t> wantFlipped;
    std::vector<int> dialBuffer;
    Code code;
  };
  std::unique_ptr<Full> full;
  void forgetLive() {
    if (full) full->live.known = false;
  }
  std::size_t listedStates = 0;  // by searchAll, in all

  // The engine's state as a context key, and its dials. The objects it finds flipped and
  // moved are the engine's as far as restoreContext needs (`known`), until a press.
  void liveKey(std::string& k, std::vector<std::uint8_t>& dials) {
    Live& live = full->live;
    live.flipped.clear();
    live.moved.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const platform::ObjectRecord* r = records[i];
      if (r->activeSelf != static_cast<bool>((start.active[i / 64] >> (i % 64)) & 1)) live.flipped.push_back(i);
      if (r->position != basePos[i] && static_cast<int>(i) != strip) live.moved.push_back(i);
    }
    live.known = true;
    encode(k, true);
    dials.clear();
    for (const LockInfo& l : locks)
      for (int v : l.lock->dials()) dials.push_back(static_cast<std::uint8_t>(v));
  }

  // The engine's state as a key, its objects' differences from a new game's as liveKey read
  // them. Without `ui`, less what only the player's looking changes: the view shown, the
  // selection (its flags and frames) and the card (the close-up strip's place).
  void encode(std::string& k, bool ui) const {
    k.clear();
    auto bits = [&k](const std::vector<bool>& v, bool withSelection) {
      for (std::size_t i = 0; i < v.size(); i += 8) {
        unsigned c = 0;
        for (std::size_t j = i; j < std::min(v.size(), i + 8); ++j)
          c |= static_cast<unsigned>(v[j] && (withSelection || !core::selectedItem(static_cast<int>(j)))) << (j - i);
        k.push_back(static_cast<char>(c));
      }
    };
    auto put16 = [&k](std::size_t n) {
      k.push_back(static_cast<char>(n & 0xFF));
      k.push_back(static_cast<char>(n >> 8));
    };
    auto put = [&k](const Vec3& p) { k.append(reinterpret_cast<const char*>(&p), sizeof p); };
    auto listed = [&](const std::vector<std::size_t>& objects) {
      return ui ? objects.size()
                : static_cast<std::size_t>(std::count_if(objects.begin(), objects.end(),
                                                         [&](std::size_t i) { return !uiObject[i]; }));
    };
    bits(core::roomStore(room).flags, ui);
    bits(core::globalStore().flags, true);
    const Live& live = full->live;
    put16(listed(live.flipped));
    for (std::size_t i : live.flipped)
      if (ui || !uiObject[i]) put16(i);
    put16(listed(live.moved));
    for (std::size_t i : live.moved)
      if (ui || !uiObject[i]) {
        put16(i);
        put(records[i]->position);
      }
    if (ui) {
      const Vec3 shown = records[static_cast<std::size_t>(strip)]->position;
      k.push_back(viewAt(shown) == 0 ? '\1' : '\0');  // resting off every view: where
      if (viewAt(shown) == 0) put(shown);
    }
    std::vector<bool> lockBits;
    for (std::size_t l = 0; l < locks.size(); ++l) {
      lockBits.push_back(locks[l].lock->dials() == locks[l].row->code);
      lockBits.push_back(cluesNow[l] || showingClue(l));
    }
    bits(lockBits, true);
  }

  // The context of the engine's state, listed when new.
  std::uint32_t liveContext() {
    liveKey(full->key, full->keyDials);
    bool fresh = false;
    const std::uint32_t c = full->contexts.intern(full->key, fresh);
    if (fresh) {
      const std::vector<bool>& f = core::roomStore(room).flags;
      int n = 0;
      for (std::size_t i = 0; i < f.size(); ++i) n += f[i] && !core::selectedItem(static_cast<int>(i));
      full->progress.push_back(static_cast<std::uint16_t>(n));
      full->dials.insert(full->dials.end(), full->keyDials.begin(), full->keyDials.end());
      full->layout.push_back(0);
      full->leaders.push_back(-1);
      encode(full->key, false);
      full->core.push_back(full->cores.intern(full->key, fresh));
    }
    return c;
  }

  // Puts a context back on the engine, shown at a view (0: where the key says it rests).
  void restoreContext(std::uint32_t ctx, int view) {
    const std::string_view k = full->contexts[ctx];
    std::size_t at = 0;
    auto bits = [&](std::vector<bool>& v) {
      for (std::size_t i = 0; i < v.size(); i += 8) {
        const auto c = static_cast<unsigned char>(k[at++]);
        for (std::size_t j = i; j < std::min(v.size(), i + 8); ++j) v[j] = (c >> (j - i)) & 1;
      }
    };
    auto get16 = [&] {
      const std::size_t lo = static_cast<unsigned char>(k[at]), hi = static_cast<unsigned char>(k[at + 1]);
      at += 2;
      return lo | hi << 8;
    };
    auto get = [&] {
      Vec3 p;
      std::memcpy(&p, k.data() + at, sizeof p);
      at += sizeof p;
      return p;
    };
    // The stores are read past the objects and written after them: waking an object's
    // components may touch the stores. Only the objects that differ from the engine's last
    // known state are set, when it is known.
    const std::size_t roomAt = at;
    at += (core::roomStore(room).flags.size() + 7) / 8;
    const std::size_t globalAt = at;
    at += (core::globalStore().flags.size() + 7) / 8;
    Live& live = full->live;
    std::vector<std::size_t>& flipped = full->wantFlipped;
    flipped.clear();
    for (std::size_t n = get16(); n > 0; --n) flipped.push_back(get16());
    auto setActive = [&](std::size_t i, bool flip) {
      const bool on = static_cast<bool>((start.active[i / 64] >> (i % 64)) & 1) != flip;
      if (records[i]->activeSelf != on) eng().setActive(ids[i], on);
    };
    if (live.known) {
      // The objects flipped in one list but not the other, both in order.
      std::size_t a = 0, b = 0;
      while (a < live.flipped.size() || b < flipped.size()) {
        if (b == flipped.size() || (a < live.flipped.size() && live.flipped[a] < flipped[b])) {
          setActive(live.flipped[a++], false);
        } else if (a == live.flipped.size() || flipped[b] < live.flipped[a]) {
          setActive(flipped[b++], true);
        } else {
          ++a;
          ++b;
        }
      }
      for (std::size_t i : live.moved) records[i]->position = basePos[i];
    } else {
      std::size_t b = 0;
      for (std::size_t i = 0; i < ids.size(); ++i) {
        const bool flip = b < flipped.size() && flipped[b] == i;
        b += flip;
        setActive(i, flip);
        records[i]->position = basePos[i];
      }
    }
    live.moved.clear();
    for (std::size_t n = get16(); n > 0; --n) {
      const std::size_t i = get16();
      records[i]->position = get();
      live.moved.push_back(i);
    }
    live.flipped.swap(flipped);
    live.known = true;
    const bool aside = k[at++] != '\0';
    const Vec3 rest = aside ? get() : core::viewPosition(1);
    records[static_cast<std::size_t>(strip)]->position = view > 0 ? core::viewPosition(view) : rest;
    const std::size_t lockAt = at;
    at = roomAt;
    bits(core::roomStore(room).flags);
    at = globalAt;
    bits(core::globalStore().flags);
    const std::uint8_t* d = full->dials.data() + ctx * full->dialCount;
    for (std::size_t l = 0; l < locks.size(); ++l) {
      std::vector<int>& dials = full->dialBuffer;
      dials.assign(d, d + locks[l].row->dials);
      d += locks[l].row->dials;
      if (locks[l].lock->dials() != dials) locks[l].lock->setDialsForTools(dials);
      cluesNow[l] = (static_cast<unsigned char>(k[lockAt + (2 * l + 1) / 8]) >> ((2 * l + 1) % 8)) & 1;
    }
  }

  static std::uint64_t place(std::uint32_t ctx, int view) {
    return std::uint64_t{ctx} << 8 | static_cast<std::uint64_t>(view);
  }

  // The state a view of a context belongs to, once listed; -1 before.
  std::int32_t listedAt(std::uint32_t ctx, int view) const {
    const auto n = static_cast<unsigned char>(full->layouts[full->layout[ctx]][static_cast<std::size_t>(view)]);
    return n ? full->pool[static_cast<std::size_t>(full->leaders[ctx]) + n - 1] : -1;
  }

  // The state a move reaches: a listed one, or one waiting to be listed.
  std::int32_t reach(std::uint32_t ctx, int view) {
    if (view > data.views) throw std::logic_error("view " + std::to_string(view) + " is beyond the room's");
    if (std::int32_t n = listedAt(ctx, view); n >= 0) return n;
    const auto id = static_cast<std::int32_t>(full->entries.size());
    auto [it, fresh] = full->pending.try_emplace(place(ctx, view), id);
    if (fresh) {
      FullEntry e{ctx};
      e.view = static_cast<std::uint8_t>(view);
      full->entries.push_back(e);
      full->waiting.push(std::uint64_t{0xFFFFu - full->progress[ctx]} << 32 | static_cast<std::uint32_t>(id));
    }
    return it->second;
  }

  // Plays a move from the engine's state; `stays` (a bar move played with the strip aside):
  // the view it is pressed at, put back on the strip if the move left it aside.
  Listed playListed(int move, const std::vector<int>& taps, int at, int stays = -1) {
    Listed l{move, kLeft};
    l.at = at;
    full->code.clear();
    l.to = play(taps, full->code);
    if (l.to != kTaken) return l;
    Vec3& shown = records[static_cast<std::size_t>(strip)]->position;
    if (stays >= 0 && shown == kAside) {
      shown = core::viewPosition(stays);
      l.stays = true;
    }
    l.ctx = liveContext();
    l.view = viewAt(shown);
    return l;
  }

  // Every move at view u of a context, and where it leads: the walking, the view's buttons
  // and dial moves, the bar's and the open page's buttons (played once per context, kept in
  // `bar`). A view of 0: the strip resting off every view, where only the bar is pressed.
  std::vector<Listed> movesAt(std::uint32_t ctx, int u, std::map<int, Listed>& bar) {
    restoreContext(ctx, u);
    const std::vector<int> canPress = pressable();
    // What to press, read before any press changes the engine.
    struct Try {
      int move;
      std::vector<int> taps;
      bool onBar;
    };
    std::vector<Try> tries;
    std::vector<Listed> out;
    for (int b : canPress) {
      const auto i = static_cast<std::size_t>(b);
      if ((kinds[i] == Kind::Walk || kinds[i] == Kind::View) && buttonView[i] == u) {
        if (kinds[i] == Kind::Walk && walkTo[i] > 0 && !clueUnseenAt(cluesNow, walkTo[i])) {
          if (walkTo[i] != u) {  // a view setter: nothing to play
            Listed l{b, kTaken, ctx, walkTo[i]};
            l.at = u;
            out.push_back(l);
          }
          continue;
        }
        tries.push_back({b, {b}, false});
      } else if (barWorthPressing(core::roomStore(room).flags, b)) {
        tries.push_back({b, {b}, true});
      }
    }
    for (std::size_t l = 0; l < locks.size(); ++l) {
      if (locks[l].view != u && locks[l].view != 0) continue;
      std::vector<int> taps = dialTaps(locks[l].lock->dials(), cluesNow[l], l, canPress);
      if (!taps.empty()) tries.push_back({-2 - static_cast<int>(l), std::move(taps), locks[l].view == 0});
    }
    bool fresh = true;  // the engine holds the context as restored
    for (const Try& t : tries) {
      if (!t.onBar) {
        if (!fresh) restoreContext(ctx, u);
        out.push_back(playListed(t.move, t.taps, u));
        fresh = false;
        continue;
      }
      auto [at, added] = bar.try_emplace(t.move);
      if (added) {
        restoreContext(ctx, u);
        if (u > 0) records[static_cast<std::size_t>(strip)]->position = kAside;
        at->second = playListed(t.move, t.taps, u, u > 0 ? u : -1);
        fresh = false;
      }
      Listed l = at->second;
      l.at = u;
      if (l.stays) l.view = u;
      out.push_back(l);
    }
    return out;
  }

  // Lists the states that a waiting one reaches by moves that change nothing but what the
  // player looks at (the view, the selection, the card): every context and view so reached,
  // and every move out of each. Returns how many states it listed.
  std::size_t list(std::int32_t e) {
    const std::uint32_t ctx = full->entries[static_cast<std::size_t>(e)].ctx;
    const int entered = full->entries[static_cast<std::size_t>(e)].view;
    full->pending.erase(place(ctx, entered));
    auto& succs = full->succs;
    if (std::int32_t n = listedAt(ctx, entered); n >= 0) {  // listed since: the same state
      FullEntry& x = full->entries[static_cast<std::size_t>(e)];
      x.succ = static_cast<std::uint32_t>(succs.size());
      x.count = 1;
      x.listed = x.alias = true;
      succs.push_back(n);
      settle(e);
      return 0;
    }
    // The places (a context at a view) reached by such moves, each with its moves; the bar's
    // played once per context.
    struct Member {
      std::uint32_t ctx;
      int view;
    };
    const std::uint32_t looks = full->core[ctx];
    std::vector<Member> members{{ctx, entered}};
    std::unordered_map<std::uint64_t, std::size_t> local{{place(ctx, entered), 0}};
    std::vector<std::vector<Listed>> moves;
    std::vector<std::vector<std::size_t>> sideways;  // to other members, by local index
    std::unordered_map<std::uint32_t, std::map<int, Listed>> bars;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const Member m = members[i];
      moves.push_back(movesAt(m.ctx, m.view, bars[m.ctx]));
      sideways.emplace_back();
      for (const Listed& l : moves[i]) {
        if (l.to != kTaken || full->core[l.ctx] != looks || (l.ctx == m.ctx && l.view == m.view) ||
            listedAt(l.ctx, l.view) >= 0)
          continue;
        auto [at, fresh] = local.try_emplace(place(l.ctx, l.view), members.size());
        if (fresh) members.push_back({l.ctx, l.view});
        sideways[i].push_back(at->second);
      }
    }
    // Its states: the sets of members that reach each other (Tarjan's components, without
    // recursion: a state can hold thousands of places).
    const std::size_t n = members.size();
    std::vector<int> index(n, -1), low(n, 0), comp(n, -1);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> calls;  // a member, its next sideways move
    int counter = 0, comps = 0;
    auto enter = [&](std::size_t v) {
      index[v] = low[v] = counter++;
      stack.push_back(v);
      calls.emplace_back(v, 0);
    };
    enter(0);
    while (!calls.empty()) {
      const std::size_t v = calls.back().first;
      if (calls.back().second < sideways[v].size()) {
        const std::size_t w = sideways[v][calls.back().second++];
        if (index[w] < 0)
          enter(w);
        else if (comp[w] < 0)
          low[v] = std::min(low[v], index[w]);
        continue;
      }
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[v]);
      if (low[v] != index[v]) continue;
      for (std::size_t w = n; w != v;) {
        w = stack.back();
        stack.pop_back();
        comp[w] = comps;
      }
      ++comps;
    }
    // Each state's entry: the waiting one for the first, a new one for each other; and in
    // each context met, its views numbered anew with the states they now belong to.
    struct Numbering {
      std::string layout;
      std::vector<std::int32_t> pool;
      std::map<int, char> number;  // a state of this listing -> its number in the context
    };
    std::map<std::uint32_t, Numbering> met;
    std::vector<std::int32_t> leader(static_cast<std::size_t>(comps), -1);
    for (std::size_t i = 0; i < n; ++i) {
      const Member m = members[i];
      auto [it, fresh] = met.try_emplace(m.ctx);
      Numbering& nb = it->second;
      if (fresh) {
        nb.layout = full->layouts[full->layout[m.ctx]];
        if (full->leaders[m.ctx] >= 0) {
          int numbered = 0;
          for (char c : nb.layout) numbered = std::max(numbered, static_cast<int>(static_cast<unsigned char>(c)));
          const auto first = full->pool.begin() + full->leaders[m.ctx];
          nb.pool.assign(first, first + numbered);
        }
      }
      const auto c = static_cast<std::size_t>(comp[i]);
      if (leader[c] < 0) {
        if (i == 0) {
          leader[c] = e;
        } else {
          FullEntry x{m.ctx};
          x.view = static_cast<std::uint8_t>(m.view);
          leader[c] = static_cast<std::int32_t>(full->entries.size());
          full->entries.push_back(x);
        }
        full->entries[static_cast<std::size_t>(leader[c])].listed = true;
      }
      char& number = nb.number[comp[i]];
      if (!number) {
        if (nb.pool.size() == 255) throw std::runtime_error("a context with over 255 states");
        nb.pool.push_back(leader[c]);
        number = static_cast<char>(nb.pool.size());
      }
      nb.layout[static_cast<std::size_t>(m.view)] = number;
    }
    for (auto& [c, nb] : met) {
      bool fresh = false;
      full->layout[c] = full->layouts.intern(nb.layout, fresh);
      full->leaders[c] = static_cast<std::int32_t>(full->pool.size());
      full->pool.insert(full->pool.end(), nb.pool.begin(), nb.pool.end());
    }
    // Their moves out. A bar move that leaves the view reaches its context at every view of
    // the state it can be pressed at: one move for the first such view, the others settled
    // once that context is listed (settle), when most turn out to be in the same state.
    std::vector<std::vector<std::int32_t>> out(static_cast<std::size_t>(comps));
    std::map<std::pair<std::size_t, std::uint32_t>, std::size_t> spreadAt;  // (state, context reached) -> its Spread
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = static_cast<std::size_t>(comp[i]);
      for (const Listed& l : moves[i]) {
        if (l.to == kGoalNode) full->entries[static_cast<std::size_t>(leader[c])].escapes = true;
        if (l.to != kTaken) continue;
        const bool spread = l.stays && full->core[l.ctx] != looks;
        if (spread) {
          auto [at, added] = spreadAt.try_emplace({c, l.ctx}, full->spreads.size());
          if (!added) {
            full->spreads[at->second].views.set(static_cast<std::size_t>(l.view));
            continue;
          }
          full->spreads.push_back({leader[c], l.ctx, -1, {}});
        }
        const std::int32_t to = reach(l.ctx, l.view);
        if (spread) full->spreads.back().first = to;
        if (to != leader[c]) out[c].push_back(to);
      }
    }
    for (std::size_t c = 0; c < out.size(); ++c) {
      std::sort(out[c].begin(), out[c].end());
      out[c].erase(std::unique(out[c].begin(), out[c].end()), out[c].end());
      FullEntry& x = full->entries[static_cast<std::size_t>(leader[c])];
      x.succ = static_cast<std::uint32_t>(succs.size());
      x.count = static_cast<std::uint32_t>(out[c].size());
      succs.insert(succs.end(), out[c].begin(), out[c].end());
    }
    for (std::int32_t x : leader) settle(x);
    std::vector<Full::Spread> spreads = std::move(full->spreads);
    full->spreads.clear();
    for (const Full::Spread& sp : spreads) {
      if (full->entries[static_cast<std::size_t>(sp.first)].listed)
        settle(sp);
      else
        full->unsettled[sp.first].push_back(sp);
    }
    return leader.size();
  }

  // A spread move once its first target is listed: its views in another state than the
  // first's are moves of their own.
  void settle(const Full::Spread& sp) {
    const FullEntry& first = full->entries[static_cast<std::size_t>(sp.first)];
    const std::int32_t same = first.alias ? full->succs[first.succ] : sp.first;
    for (std::size_t v = 0; v < sp.views.size(); ++v)
      if (sp.views[v] && listedAt(sp.ctx, static_cast<int>(v)) != same)
        full->extra.emplace_back(sp.from, reach(sp.ctx, static_cast<int>(v)));
  }
  void settle(std::int32_t listed) {
    auto it = full->unsettled.find(listed);
    if (it == full->unsettled.end()) return;
    std::vector<Full::Spread> spreads = std::move(it->second);
    full->unsettled.erase(it);
    for (const Full::Spread& sp : spreads) settle(sp);
  }

  // Plays a move of the search again from a state shown where it is pressed.
  void playAgain(Snapshot& cur, int move, Code& code) {
    const std::vector<int> taps =
        move >= 0 ? std::vector<int>{move} : dialTaps(cur, static_cast<std::size_t>(-2 - move), pressable());
    Outcome o = press(taps, false);
    if (o.to != kTaken) throw std::logic_error("a move of the search ends the room as played again");
    code.insert(code.end(), o.code.begin(), o.code.end());
    cur = std::move(o.snap);
  }

  // Plays, from the state in `cur`, a move the search found to the listed state `target`:
  // getting first, by moves that change nothing but what the player looks at, to where it is
  // pressed. The presses go to `code`; the state reached, checked to be the one listed, to
  // `cur`.
  void playTo(Snapshot& cur, std::int32_t target, Code& code) {
    restore(cur);
    const std::uint32_t ctx = liveContext();
    const std::uint64_t from = place(ctx, viewAt(cur.strip));
    // place -> the place and move before
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, int>> prev{{from, {from, 0}}};
    std::deque<std::uint64_t> queue{from};
    std::unordered_map<std::uint32_t, std::map<int, Listed>> bars;
    std::optional<Listed> move;
    std::uint64_t pressedAt = from;
    while (!queue.empty() && !move) {
      const std::uint64_t u = queue.front();
      queue.pop_front();
      const auto uctx = static_cast<std::uint32_t>(u >> 8);
      for (const Listed& l : movesAt(uctx, static_cast<int>(u & 0xFF), bars[uctx])) {
        if (l.to != kTaken) continue;
        if (listedAt(l.ctx, l.view) == target) {
          move = l;
          pressedAt = u;
          break;
        }
        if (full->core[l.ctx] == full->core[ctx] && prev.try_emplace(place(l.ctx, l.view), u, l.move).second)
          queue.push_back(place(l.ctx, l.view));
      }
    }
    if (!move) throw std::logic_error("no move of the search found again");
    std::vector<std::pair<int, int>> way{{move->at, move->move}};  // the view pressed at, the move
    for (std::uint64_t v = pressedAt; v != from; v = prev[v].first)
      way.emplace_back(static_cast<int>(prev[v].first & 0xFF), prev[v].second);
    std::reverse(way.begin(), way.end());
    for (const auto& [u, m] : way) {
      restoreAt(cur, u);
      playAgain(cur, m, code);
    }
    if (listedAt(liveContext(), viewAt(cur.strip)) != target)
      throw std::logic_error("a move of the search reaches another state as played again");
  }

  // Where each state is first reached from a new game, by the fewest moves the search found
  // (a state reached at a view of another is that one).
  std::vector<std::int32_t> firstReached() {
    const auto& entries = full->entries;
    auto same = [&](std::int32_t x) {
      const FullEntry& e = entries[static_cast<std::size_t>(x)];
      return e.alias ? full->succs[e.succ] : x;
    };
    std::vector<std::vector<std::int32_t>> extra(entries.size());
    for (const auto& [a, b] : full->extra) extra[static_cast<std::size_t>(a)].push_back(b);
    std::vector<std::int32_t> before(entries.size(), -1), queue{0};
    before[0] = 0;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const auto x = static_cast<std::size_t>(queue[q]);
      auto visit = [&](std::int32_t to) {
        to = same(to);
        if (before[static_cast<std::size_t>(to)] < 0) {
          before[static_cast<std::size_t>(to)] = static_cast<std::int32_t>(x);
          queue.push_back(to);
        }
      };
      for (std::uint32_t k = entries[x].succ; k < entries[x].succ + entries[x].count; ++k) visit(full->succs[k]);
      for (std::int32_t to : extra[x]) visit(to);
    }
    return before;
  }

  // The states with no play to the goal among those whose every play the search has listed:
  // a pass back from the states with a move to the goal and from those not yet listed.
  std::vector<char> stranded() {
    const auto& entries = full->entries;
    const auto& succs = full->succs;
    const auto& extra = full->extra;
    std::vector<std::uint32_t> first(entries.size() + 1, 0);
    for (std::int32_t to : succs) ++first[static_cast<std::size_t>(to) + 1];
    for (const auto& [a, b] : extra) ++first[static_cast<std::size_t>(b) + 1];
    for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    std::vector<std::int32_t> from(succs.size() + extra.size());
    {
      std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
      for (std::size_t x = 0; x < entries.size(); ++x)
        for (std::uint32_t k = entries[x].succ; k < entries[x].succ + entries[x].count; ++k)
          from[fill[static_cast<std::size_t>(succs[k])]++] = static_cast<std::int32_t>(x);
      for (const auto& [a, b] : extra) from[fill[static_cast<std::size_t>(b)]++] = a;
    }
    // A spread move not yet settled may have moves of its own to come.
    std::vector<char> open(entries.size(), 1);
    std::vector<std::int32_t> queue;
    for (const auto& [waitingOn, spreads] : full->unsettled)
      for (const Full::Spread& sp : spreads) {
        if (open[static_cast<std::size_t>(sp.from)]) queue.push_back(sp.from);
        open[static_cast<std::size_t>(sp.from)] = 0;
      }
    for (std::size_t x = 0; x < entries.size(); ++x)
      if ((entries[x].escapes || !entries[x].listed) && open[x]) {
        open[x] = 0;
        queue.push_back(static_cast<std::int32_t>(x));
      }
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const auto x = static_cast<std::size_t>(queue[q]);
      for (std::uint32_t k = first[x]; k < first[x + 1]; ++k)
        if (open[static_cast<std::size_t>(from[k])]) {
          open[static_cast<std::size_t>(from[k])] = 0;
          queue.push_back(from[k]);
        }
    }
    for (std::size_t x = 0; x < entries.size(); ++x) open[x] = open[x] && !entries[x].alias;
    return open;
  }

  SoftLockReport searchAll(std::size_t maxStates) {
    const auto t0 = std::chrono::steady_clock::now();
    SoftLockReport report;
    report.goal = goal.name;
    // The keys' numbers: an object's index in two bytes, a dial's value in one.
    if (ids.size() > 0xFFFF) throw std::runtime_error("a scene of more objects than a state's key can number");
    full = std::make_unique<Full>();
    for (const LockInfo& l : locks) {
      if (l.row->values > 256) throw std::runtime_error(l.row->name + " has dials of more values than a key holds");
      full->dialCount += static_cast<std::size_t>(l.row->dials);
    }
    bool fresh = false;
    full->layouts.intern(std::string(static_cast<std::size_t>(data.views) + 1, '\0'), fresh);
    restore(start);
    reach(liveContext(), viewAt(start.strip));
    // Listed until every state is, or more than maxStates are, or stranded ones are proven:
    // looked for as the listing goes on, as all of their plays are listed long before the
    // room's. A room's states are a few milliseconds each to list, so the first look comes
    // early; the looks then grow apart, a quarter further each time, to cost little in all.
    constexpr std::size_t kFirstLook = 100;
    std::vector<char> lost;
    std::size_t states = 0;
    for (std::size_t looked = 0; !full->waiting.empty() && states <= maxStates;) {
      const auto e = static_cast<std::int32_t>(full->waiting.top() & 0xFFFFFFFFu);
      full->waiting.pop();
      states += list(e);
      if (states >= std::max(looked + kFirstLook, looked + looked / 4)) {
        looked = states;
        lost = stranded();
        if (std::count(lost.begin(), lost.end(), 1)) break;
      }
    }
    report.explored = states;
    report.everyState = full->waiting.empty();
    if (report.everyState) lost = stranded();
    report.stranded = static_cast<std::size_t>(std::count(lost.begin(), lost.end(), 1));
    // The first few plays that strand the player: each the fewest moves to a stranded state
    // from one that was not.
    if (report.stranded) {
      const std::vector<std::int32_t> before = firstReached();
      std::vector<std::int32_t> firstLost;
      for (std::size_t x = 0; x < lost.size(); ++x)
        if (lost[x] && before[x] >= 0 && !lost[static_cast<std::size_t>(before[x])]) firstLost.push_back(static_cast<std::int32_t>(x));
      auto depth = [&](std::int32_t x) {
        int d = 0;
        for (; x != 0; x = before[static_cast<std::size_t>(x)]) ++d;
        return d;
      };
      std::stable_sort(firstLost.begin(), firstLost.end(), [&](std::int32_t a, std::int32_t b) { return depth(a) < depth(b); });
      constexpr std::size_t kReported = 3;
      for (std::size_t k = 0; k < std::min(kReported, firstLost.size()); ++k) {
        std::vector<std::int32_t> chain;
        for (std::int32_t x = firstLost[k]; x != 0; x = before[static_cast<std::size_t>(x)]) chain.push_back(x);
        std::reverse(chain.begin(), chain.end());
        Snapshot cur = start;
        Code code;
        for (std::int32_t x : chain) playTo(cur, x, code);
        Path p;
        p.steps = steps(code);
        report.softLocks.push_back({std::move(p), describe(cur), true});
      }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    listedStates += states;
    full.reset();
    return report;
  }
};

Solver::Solver(int room) : Solver(room, escapeGoal(room)) {}
Solver::Solver(int room, Goal goal, Options options)
    : impl_(std::make_unique<Impl>(room, std::move(goal), options)) {}
Solver::~Solver() = default;

std::optional<Path> Solver::shortestEscape() { return impl_->shortestEscape(); }
SoftLockReport Solver::search(int samples, unsigned seed) { return impl_->search(samples, seed); }
SoftLockReport Solver::searchAll(std::size_t maxStates) { return impl_->searchAll(maxStates); }
const std::string& Solver::goalName() const { return impl_->goal.name; }
std::size_t Solver::statesExplored() const { return impl_->nodes.size() - 1 + impl_->listedStates; }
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
