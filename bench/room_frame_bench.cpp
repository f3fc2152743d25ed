// One frame of a room scene with everything that runs per frame (slot icons, icon variants,
// frames, prop refresher, music, menu windows with their network check), against a plain
// hand-written loop doing the same flag reads and visibility writes on the same objects.
//
// Budget for a room frame: at most 0.05% of a 16.7 ms frame (8.35 us, counter of_budget <= 1)
// and at most 3x the plain loop (counter x_plain). The plain loop is timed on the same host
// right after the frames, so both figures come from one machine state.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "core/sound.h"
#include "core/strips.h"
#include "engine/headless.h"
#include "platform/services.h"
#include "puzzles/puzzles.h"
#include "rooms/room.h"
#include "screens/common.h"
#include "screens/room_windows.h"

namespace {
namespace fs = std::filesystem;
using platform::Obj;

constexpr double kBudgetNs = 8350;  // 0.05% of 16.7 ms
constexpr double kFrame = 1.0 / 60;

// ---- the flag states: some items held (one used up), some rules holding and some not.

struct FlagState {
  std::vector<int> set;
};

// Room 2: items 1, 3, 6, 9 held, 6 used; Icon9_1 hides (104), Icon9_2 hides (78); Icon3_1
// shows (105 clear); Kesi2 and Kesi3 show (108, 110); Kesi1 and Kesi12 are left (109, 133 clear).
const FlagState kRoom2{{1, 3, 6, 9, core::usedFlag(6), 78, 80, 83, 86, 104, 108, 110}};
// Room 11: items 3, 5, 6, 8, 9 held, 5 used; two of the three item-3 flags (Icon3_1 hides,
// Icon3_2 stays); Icon8_1 hides (89), Icon9_2 hides (112); Kesi2 and Kesi21 show (115, 145),
// Kesi6 hides (119), Kesi5 follows 102 (clear: shown); Kesi3 and Kesi7 are left.
const FlagState kRoom11{{3, 5, 6, 8, 9, core::usedFlag(5), 80, 81, 89, 112, 115, 119, 145}};

// ---- the plain loops: each room's per-frame reads and writes written out by hand. `get`
// reads a room flag, `show` writes an object's visibility; the benchmark passes the live store
// and Obj::setActive, the setup passes counting versions to check the totals.

struct Handles {
  std::vector<Obj> icons;  // Item1 .. Item10
  Obj overlay;
  // Room 2.
  Obj icon3_1, icon9_1, icon9_2, kesi1, kesi2, kesi3, kesi12;
  // Room 11, besides those above.
  Obj icon3_2, icon5_1, icon6_1, icon8_1, icon8_2, icon9_3, kesi5, kesi6, kesi7, kesi21;

  // Each object a room's rules drive, by its field name.
  std::map<std::string, Obj*> byName() {
    return {{"Icon3_1", &icon3_1}, {"Icon3_2", &icon3_2}, {"Icon5_1", &icon5_1}, {"Icon6_1", &icon6_1},
            {"Icon8_1", &icon8_1}, {"Icon8_2", &icon8_2}, {"Icon9_1", &icon9_1}, {"Icon9_2", &icon9_2},
            {"Icon9_3", &icon9_3}, {"Kesi1", &kesi1},     {"Kesi2", &kesi2},     {"Kesi3", &kesi3},
            {"Kesi5", &kesi5},     {"Kesi6", &kesi6},     {"Kesi7", &kesi7},     {"Kesi12", &kesi12},
            {"Kesi21", &kesi21}};
  }
};

template <class Get, class Show>
void iconsByHand(const Handles& h, Get get, Show show) {
  for (int n = 1; n <= 10; ++n) show(h.icons[n - 1], get(n) && !get(20 + n));
}

template <class Show>
void networkByHand(const Handles& h, core::FlagStore& global, Show show) {
  const bool offline = platform::device().reachability() == platform::Reachability::NotReachable;
  show(h.overlay, offline);
  global.set(core::OfflineFlag, offline);
}

template <class Get, class Show>
void room2ByHand(const Handles& h, Get get, Show show) {
  iconsByHand(h, get, show);
  show(h.icon3_1, !get(105));
  if (get(104)) show(h.icon9_1, false);
  if (get(78)) show(h.icon9_2, false);
  if (get(109)) show(h.kesi1, false);
  if (get(108)) show(h.kesi2, true);
  if (get(110)) show(h.kesi3, true);
  if (get(133)) show(h.kesi12, false);
}

template <class Get, class Show>
void room11ByHand(const Handles& h, Get get, Show show) {
  iconsByHand(h, get, show);
  if ((get(80) && get(81)) || (get(80) && get(82)) || (get(81) && get(82))) show(h.icon3_1, false);
  if (get(80) && get(81) && get(82)) show(h.icon3_2, false);
  if (get(110)) show(h.icon5_1, false);
  if (get(86)) show(h.icon6_1, false);
  if (get(89)) show(h.icon8_1, false);
  if (get(107)) show(h.icon8_2, false);
  if (get(108)) show(h.icon9_1, false);
  if (get(112)) show(h.icon9_2, false);
  if (get(109)) show(h.icon9_3, false);
  if (get(115)) show(h.kesi2, true);
  if (get(116)) show(h.kesi3, false);
  show(h.kesi5, !get(102));
  if (get(119)) show(h.kesi6, false);
  if (get(120)) show(h.kesi7, false);
  if (get(145)) show(h.kesi21, true);
}

// ---- a room scene loaded and settled on a headless host

// The reads the rule runners make, from the tables: rows in order, conditions in order up to
// the first that fails, the first holding row ends the rule.
int tableReads(const core::ObjectRules& rules, const core::FlagStore& s) {
  int reads = 0;
  for (const core::ObjectRule& rule : rules)
    for (const core::ObjectRow& row : rule.rows) {
      bool holds = true;
      for (const core::Cond& c : row.when) {
        ++reads;
        if (s.get(c.flag) != c.set) {
          holds = false;
          break;
        }
      }
      if (holds) break;
    }
  return reads;
}

class RoomBench {
 public:
  explicit RoomBench(int room) : room_(room) {
    game::registerAllTypes();
    host_ = std::make_unique<engine::HeadlessHost>();
    const std::string scene = screens::roomScene(room);
    if (!host_->engine().loadScene(scene)) throw std::runtime_error("room bench: cannot load " + scene);
    host_->frames(1);
    core::FlagStore& store = core::roomStore(room);
    for (int f : (room == 2 ? kRoom2 : kRoom11).set) store.set(f, true);
    // Closed as a player closes them; the first visit opens both over the room.
    auto* windows = Obj::find("Windows").component(screens::movesWindowTypeName(room));
    host_->engine().call(*windows, "CloseStory", {});
    host_->engine().call(*windows, "CloseHowtoplay", {});
    host_->wait(1.0);

    const std::string r = std::to_string(room);
    for (int n = 1; n <= 10; ++n)
      handles_.icons.push_back(Obj::find("Inventory/Slot" + std::to_string(n) + "/Item" + std::to_string(n)));
    auto* refresher = Obj::find("Refresher").component(puzzles::propRefresherTypeName(room));
    auto* variants = Obj::find("Inventory").component("ItemIconNo" + r);
    perFrame_ = {Obj::find("Inventory").component("IconShowDelNo" + r), variants, refresher, windows};
    for (platform::Component* c : perFrame_)
      if (!c) throw std::runtime_error("room bench: a per-frame component of room " + r + " is missing");
    // The plain loop drives the very objects the runners drive.
    const rooms::RoomData& data = rooms::roomData(room);
    std::map<std::string, Obj*> fields = handles_.byName();
    auto take = [&](platform::Component* c, const core::ObjectRules& rules) {
      const auto& names = core::objectFields(rules);
      const auto& objects = dynamic_cast<const core::ObjectRuleRunner&>(*c).objects;
      for (std::size_t i = 0; i < names.size(); ++i) {
        auto f = fields.find(names[i]);
        if (f == fields.end()) throw std::runtime_error("room bench: the plain loop has no " + names[i]);
        *f->second = objects[i];
        driven_.push_back(objects[i]);
      }
    };
    take(variants, data.iconVariants);
    take(refresher, data.props);
    handles_.overlay = Obj::find("Windows/NetworkWindow");
  }

  void frame() { host_->engine().step(kFrame); }

  // The per-frame components' own work, without the engine around it.
  void rulesOnly() {
    for (platform::Component* c : perFrame_) c->Update();
  }

  void plain() {
    const core::FlagStore& s = core::roomStore(room_);
    auto get = [&s](int i) { return s.get(i); };
    auto show = [](const Obj& o, bool v) { o.setActive(v); };
    if (room_ == 2)
      room2ByHand(handles_, get, show);
    else
      room11ByHand(handles_, get, show);
    networkByHand(handles_, core::globalStore(), show);
  }

  struct Counts {
    int reads = 0, writes = 0;
  };
  Counts plainCounts() {
    Counts c;
    const core::FlagStore& s = core::roomStore(room_);
    auto get = [&](int i) { return ++c.reads, s.get(i); };
    auto show = [&](const Obj& o, bool v) { ++c.writes, o.setActive(v); };
    if (room_ == 2)
      room2ByHand(handles_, get, show);
    else
      room11ByHand(handles_, get, show);
    networkByHand(handles_, core::globalStore(), show);
    return c;
  }

  // Empty when the plain loop reads as often as the components do and leaves every object as
  // they leave it.
  std::string mismatch() {
    const core::FlagStore& s = core::roomStore(room_);
    const rooms::RoomData& data = rooms::roomData(room_);
    int held = 0;
    for (int n = 1; n <= 10; ++n) held += s.get(n);
    const int expected = 10 + held + tableReads(data.iconVariants, s) + tableReads(data.props, s);
    const Counts c = plainCounts();
    if (c.reads != expected)
      return "the plain loop reads " + std::to_string(c.reads) + " flags, the components " + std::to_string(expected);
    std::vector<Obj> all = handles_.icons;
    all.insert(all.end(), driven_.begin(), driven_.end());
    all.push_back(handles_.overlay);
    frame();
    std::vector<bool> before;
    for (const Obj& o : all) before.push_back(o.activeSelf());
    plain();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].activeSelf() != before[i]) return "the plain loop leaves " + all[i].path() + " otherwise";
    return "";
  }

  // Nanoseconds per call of f, the best of a few batches.
  template <class F>
  static double nsPer(F&& f, int calls = 20000, int batches = 7) {
    double best = 1e300;
    for (int b = 0; b < batches; ++b) {
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < calls; ++i) f();
      std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
      best = std::min(best, d.count() / calls);
    }
    return best;
  }

  double plainNs() {
    return nsPer([this] {
      plain();
      benchmark::ClobberMemory();
    });
  }

 private:
  int room_;
  std::unique_ptr<engine::HeadlessHost> host_;
  Handles handles_;
  std::vector<Obj> driven_;  // the variants' and props' objects
  std::vector<platform::Component*> perFrame_;
};

void report(benchmark::State& state, RoomBench& bench, double ns) {
  const double plainNs = bench.plainNs();
  const RoomBench::Counts c = bench.plainCounts();
  state.counters["flag_reads"] = c.reads;
  state.counters["vis_writes"] = c.writes;
  state.counters["plain_ns"] = plainNs;
  state.counters["x_plain"] = ns / plainNs;
  state.counters["of_budget"] = ns / kBudgetNs;
}

// ---- benchmarks; the argument is the room

void BM_RoomFrame(benchmark::State& state) {
  RoomBench bench(static_cast<int>(state.range(0)));
  if (std::string why = bench.mismatch(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) bench.frame();
  std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
  report(state, bench, d.count() / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoomFrame)->Arg(2)->Arg(11);

// The per-frame components' Update alone: what of the frame is the rules and what the engine.
void BM_RoomRules(benchmark::State& state) {
  RoomBench bench(static_cast<int>(state.range(0)));
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bench.rulesOnly();
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
  report(state, bench, d.count() / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoomRules)->Arg(2)->Arg(11);

void BM_PlainLoop(benchmark::State& state) {
  RoomBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.plain();
    benchmark::ClobberMemory();
  }
  const RoomBench::Counts c = bench.plainCounts();
  state.counters["flag_reads"] = c.reads;
  state.counters["vis_writes"] = c.writes;
}
BENCHMARK(BM_PlainLoop)->Arg(2)->Arg(11);

}  // namespace
