// One frame of every room scene with everything that runs per frame (slot icons, icon
// variants, prop refresher, the room's looks, the menu windows' network check), against a
// plain loop making the same flag reads and visibility writes on plain arrays.
//
// Budget for the heaviest room's frame: at most 0.05% of a 16.7 ms frame (8.35 us) and at
// most 3x its plain loop; BM_EveryRoomInTurn finds that room and both figures. Each room is
// settled in the same kind of mid-game state, so the rooms compare by their tables alone:
// all ten items held, items 3, 6 and 9 used up, and every second flag (in ascending order)
// that the room's icon variants and props test set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "core/looks.h"
#include "core/object_rules.h"
#include "engine/headless.h"
#include "inventory/icons.h"
#include "platform/services.h"
#include "puzzles/puzzles.h"
#include "rooms/data/room.h"
#include "screens/common.h"
#include "screens/room_windows.h"

namespace {
using platform::Obj;

constexpr double kBudgetNs = 8350;  // 0.05% of 16.7 ms
constexpr double kFrame = 1.0 / 60;
constexpr int kSlots = inventory::kSlots;

std::vector<int> settledFlags(const rooms::RoomData& data) {
  std::vector<int> set;
  for (int n = 1; n <= kSlots; ++n) set.push_back(core::heldFlag(n));
  for (int n : {3, 6, 9}) set.push_back(core::usedFlag(n));
  std::set<int> tested;
  for (const core::ObjectRules* rules : {&data.iconVariants, &data.props})
    for (const core::ObjectRule& rule : *rules)
      for (const core::ObjectRow& row : rule.rows)
        for (const core::Cond& c : row.when) tested.insert(c.flag);
  bool take = true;
  for (int f : tested) {
    if (take) set.push_back(f);
    take = !take;
  }
  return set;
}

// What the per-frame components do, flattened into arrays: the icons, then each rule's rows
// (conditions read in order up to the first that fails, the first holding row writes its
// objects), then the network check. Objects are indices into one visibility array.
struct PlainFrame {
  struct Cond {
    std::uint8_t flag;
    bool set;
  };
  struct Write {
    std::uint16_t object;
    bool shown;
  };
  struct Row {
    std::uint32_t condBegin, condEnd, writeBegin, writeEnd;
  };
  std::vector<Cond> conds;
  std::vector<Write> writes;
  std::vector<Row> rows;
  std::vector<std::uint32_t> ruleEnd;  // each rule's rows end here; rules are consecutive
  std::uint16_t icons[kSlots];
  std::uint16_t overlay = 0;

  // get(flag) reads a room flag, show(object, shown) writes a visibility, offline() reads the
  // network state and setOffline(bool) writes the global flag.
  template <class Get, class Show, class Offline, class SetOffline>
  void run(Get&& get, Show&& show, Offline&& offline, SetOffline&& setOffline) const {
    for (int n = 1; n <= kSlots; ++n)
      show(icons[n - 1], get(core::heldFlag(n)) ? !get(core::usedFlag(n)) : false);
    std::uint32_t row = 0;
    for (std::uint32_t end : ruleEnd) {
      for (; row < end; ++row) {
        const Row& r = rows[row];
        bool holds = true;
        for (std::uint32_t c = r.condBegin; holds && c < r.condEnd; ++c) holds = get(conds[c].flag) == conds[c].set;
        if (!holds) continue;
        for (std::uint32_t w = r.writeBegin; w < r.writeEnd; ++w) show(writes[w].object, writes[w].shown);
        break;
      }
      row = end;
    }
    const bool off = offline();
    show(overlay, off);
    setOffline(off);
  }
};

// A room scene loaded on a headless host and settled: first-visit windows closed as a player
// closes them, the loading cover gone, the flags of settledFlags set.
class RoomBench {
 public:
  explicit RoomBench(int room) : room_(room) {
    game::registerAllTypes();
    const std::vector<int> playable = rooms::playableRooms();
    if (std::find(playable.begin(), playable.end(), room) == playable.end())
      throw std::runtime_error("room bench: room " + std::to_string(room) + " has no room scene");
    host_ = std::make_unique<engine::HeadlessHost>();
    const std::string scene = screens::roomScene(room);
    if (!host_->engine().loadScene(scene)) throw std::runtime_error("room bench: cannot load " + scene);
    host_->frames(1);
    const rooms::RoomData& data = rooms::roomData(room);
    core::FlagStore& store = core::roomStore(room);
    for (int f : settledFlags(data)) store.set(f, true);
    auto* windows = Obj::find("Windows").component(screens::movesWindowTypeName(room));
    if (!windows) throw std::runtime_error("room bench: no menu windows in " + scene);
    host_->engine().call(*windows, "CloseStory", {});
    host_->engine().call(*windows, "CloseHowtoplay", {});
    host_->wait(1.0);

    const std::string r = std::to_string(room);
    auto* icons = Obj::find("Inventory").component("IconShowDelNo" + r);
    auto* variants = Obj::find("Inventory").component("ItemIconNo" + r);
    auto* refresher = Obj::find("Refresher").component(puzzles::propRefresherTypeName(room));
    perFrame_ = {icons, variants, refresher, windows};
    for (platform::Component* c : perFrame_)
      if (!c) throw std::runtime_error("room bench: a per-frame component of room " + r + " is missing");

    auto slot = [this](const Obj& o) {
      objects_.push_back(o);
      return static_cast<std::uint16_t>(objects_.size() - 1);
    };
    for (int n = 1; n <= kSlots; ++n) plain_.icons[n - 1] = slot(dynamic_cast<inventory::IconShowDel&>(*icons).Item[n - 1]);
    addRules(variants, data.iconVariants, slot);
    addRules(refresher, data.props, slot);
    // The room's looks, where its map lays any: their rules as the component reads them.
    if (const Obj o = Obj::find("Looks"); o.alive()) {
      auto* looks = dynamic_cast<core::RoomLooks*>(o.component(core::RoomLooks::kTypeName));
      if (!looks) throw std::runtime_error("room bench: no RoomLooks on Looks in " + scene);
      core::ObjectRules rules;
      const std::string fault = core::lookRules(looks->flags, looks->flagCounts, looks->groupSizes, looks->looks.size(), rules);
      if (!fault.empty()) throw std::runtime_error("room bench: the looks of " + scene + ": " + fault);
      perFrame_.push_back(looks);
      addRules(looks, rules, slot);
    }
    plain_.overlay = slot(Obj::find("Windows/NetworkWindow"));

    flags_.assign(core::kRoomFlags, 0);
    for (int i = 0; i < core::kRoomFlags; ++i) flags_[i] = store.get(i);
    for (const Obj& o : objects_) visible_.push_back(o.activeSelf());
  }

  void frame() { host_->engine().step(kFrame); }

  // The per-frame components' own work, without the engine around it.
  void rulesOnly() {
    for (platform::Component* c : perFrame_) c->Update();
  }

  void plain() {
    plain_.run([this](int f) { return flags_[static_cast<std::size_t>(f)] != 0; },
               [this](std::uint16_t o, bool v) { visible_[o] = v; }, [this] { return reachability_ == platform::Reachability::NotReachable; },
               [this](bool v) { offlineFlag_ = v; });
  }

  struct Counts {
    int reads = 0, writes = 0;
  };
  // Flag reads (the network state counted as one) and visibility writes of one pass.
  Counts counts() const {
    Counts c;
    plain_.run([&](int f) { return ++c.reads, flags_[static_cast<std::size_t>(f)] != 0; },
               [&](std::uint16_t, bool) { ++c.writes; }, [&] { return ++c.reads, false; }, [](bool) {});
    return c;
  }

  // Empty when a frame leaves every object the plain loop drives as the plain loop leaves it.
  std::string mismatch() {
    std::vector<char> before = visible_;
    frame();
    plain();
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if ((objects_[i].activeSelf() != 0) != (visible_[i] != 0))
        return "the plain loop leaves " + objects_[i].path() + " otherwise";
    visible_ = before;
    return "";
  }

 private:
  template <class Slot>
  void addRules(platform::Component* c, const core::ObjectRules& rules, Slot&& slot) {
    const auto& runner = dynamic_cast<const core::ObjectRuleRunner&>(*c);
    std::vector<std::uint16_t> slots;
    for (const Obj& o : runner.objects) slots.push_back(slot(o));
    const std::vector<std::string> fields = core::objectFields(rules);
    for (const core::ObjectRule& rule : rules) {
      for (const core::ObjectRow& row : rule.rows) {
        const auto condBegin = static_cast<std::uint32_t>(plain_.conds.size());
        const auto writeBegin = static_cast<std::uint32_t>(plain_.writes.size());
        for (const core::Cond& cond : row.when)
          plain_.conds.push_back({static_cast<std::uint8_t>(cond.flag), cond.set});
        for (std::size_t i = 0; i < row.looks.size(); ++i) {
          if (row.looks[i] == core::Look::Keep) continue;
          const auto field = std::find(fields.begin(), fields.end(), rule.objects[i]) - fields.begin();
          plain_.writes.push_back({slots[static_cast<std::size_t>(field)], row.looks[i] == core::Look::Shown});
        }
        plain_.rows.push_back({condBegin, static_cast<std::uint32_t>(plain_.conds.size()), writeBegin,
                               static_cast<std::uint32_t>(plain_.writes.size())});
      }
      plain_.ruleEnd.push_back(static_cast<std::uint32_t>(plain_.rows.size()));
    }
  }

  int room_;
  std::unique_ptr<engine::HeadlessHost> host_;
  std::vector<platform::Component*> perFrame_;
  std::vector<Obj> objects_;  // the objects the plain loop drives, by its indices
  PlainFrame plain_;
  // The plain loop's data: copies of the room's flags and the objects' visibility.
  std::vector<char> flags_, visible_;
  platform::Reachability reachability_ = platform::Reachability::Local;
  bool offlineFlag_ = false;
};

template <class F>
double timeLoop(benchmark::State& state, F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    f();
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
  return d.count() / static_cast<double>(state.iterations());
}

template <class F>
double batchNs(F&& f, int calls) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    f();
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
  return d.count() / calls;
}

// The room of the benchmark's argument, settled; empty (the benchmark skipped) when it cannot be.
std::unique_ptr<RoomBench> settle(benchmark::State& state) {
  try {
    return std::make_unique<RoomBench>(static_cast<int>(state.range(0)));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void count(benchmark::State& state, const RoomBench& bench) {
  const RoomBench::Counts c = bench.counts();
  state.counters["flag_reads"] = c.reads;
  state.counters["vis_writes"] = c.writes;
  state.SetLabel(screens::roomScene(static_cast<int>(state.range(0))));
}

// ---- benchmarks; the argument is the room

// Every room; the rooms' data cannot be read before main, so one without a scene is skipped then.
void everyRoom(benchmark::internal::Benchmark* b) { b->DenseRange(core::kFirstRoom, core::kLastRoom); }

void BM_RoomFrame(benchmark::State& state) {
  auto bench = settle(state);
  if (!bench) return;
  if (std::string why = bench->mismatch(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const double ns = timeLoop(state, [&] { bench->frame(); });
  count(state, *bench);
  state.counters["of_budget"] = ns / kBudgetNs;
}
BENCHMARK(BM_RoomFrame)->Apply(everyRoom);

// Every room scene in turn, round after round, each time a batch of frames and a batch of
// plain loops alternately; a room keeps its best batch of each. So every room and its
// baseline are timed across the same stretch of machine time, and a busy machine moves them
// all alike: this is what picks the heaviest room scene. Counters frame_ns_R and plain_ns_R.
void BM_EveryRoomInTurn(benchmark::State& state) {
  struct Best {
    double frame = 1e300, plain = 1e300;
  };
  std::map<int, Best> best;
  try {
    for (auto _ : state)
      for (int round = 0; round < 5; ++round)
        for (int room : rooms::playableRooms()) {
          RoomBench bench(room);
          if (std::string why = bench.mismatch(); !why.empty()) throw std::runtime_error(why);
          Best& b = best[room];
          for (int turn = 0; turn < 3; ++turn) {
            b.frame = std::min(b.frame, batchNs([&] { bench.frame(); }, 2000));
            b.plain = std::min(b.plain, batchNs([&] { bench.plain(); }, 20000));
          }
        }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (const auto& [room, b] : best) {
    state.counters["frame_ns_" + std::to_string(room)] = b.frame;
    state.counters["plain_ns_" + std::to_string(room)] = b.plain;
  }
}
BENCHMARK(BM_EveryRoomInTurn)->Iterations(1)->Unit(benchmark::kMillisecond);

// The per-frame components' Update alone: what of the frame is the rules and what the engine.
void BM_RoomRules(benchmark::State& state) {
  auto bench = settle(state);
  if (!bench) return;
  timeLoop(state, [&] { bench->rulesOnly(); });
  count(state, *bench);
}
BENCHMARK(BM_RoomRules)->Apply(everyRoom);

// The baseline: the same reads and writes on plain arrays.
void BM_PlainLoop(benchmark::State& state) {
  auto bench = settle(state);
  if (!bench) return;
  timeLoop(state, [&] { bench->plain(); });
  count(state, *bench);
}
BENCHMARK(BM_PlainLoop)->Apply(everyRoom);

}  // namespace
