// The whole game played headless, and the load of the largest room scene.
//
// Goals: the whole-game run plays above 1000 game seconds per real second (counter
// game_s_per_s), and the largest room scene loads from its file in under 5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench/support.h"
#include "core/names.h"
#include "engine/headless.h"
#include "engine/replay.h"
#include "rooms/data/room.h"

namespace {
namespace fs = std::filesystem;

// The rooms' play-throughs in room order, as the whole-game test plays them.
std::vector<std::string> wholeGameScripts() {
  std::vector<std::string> scripts;
  for (int room : rooms::playableRooms()) {
    std::ifstream in(fs::path(ESCAPE_REPLAY_DIR) / ("room" + core::twoDigits(room) + ".replay"));
    if (!in) throw std::runtime_error("no play-through for room " + std::to_string(room));
    std::ostringstream text;
    text << in.rdbuf();
    scripts.push_back(text.str());
  }
  return scripts;
}

void BM_WholeGameHeadless(benchmark::State& state) {
  game::registerAllTypes();
  const std::vector<std::string> scripts = wholeGameScripts();
  double played = 0, real = 0;
  for (auto _ : state) {
    bench::ScratchDir data;
    engine::HeadlessOptions o;
    o.settingsFile = data.path() / "settings.txt";
    const auto start = std::chrono::steady_clock::now();
    {
      engine::HeadlessHost host(o);
      host.engine().loadScene("splash");
      for (const std::string& s : scripts) {
        std::istringstream in(s);
        std::ostringstream transcript;
        if (!engine::runReplay(host, in, transcript, true).ok()) state.SkipWithError("a play-through failed");
      }
      played += host.engine().time();
    }
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["rooms"] = static_cast<double>(scripts.size());
  state.counters["game_s"] = played / static_cast<double>(state.iterations());
  state.counters["game_s_per_s"] = played / real;
}
BENCHMARK(BM_WholeGameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LoadLargestRoomScene(benchmark::State& state) {
  game::registerAllTypes();
  const std::string name = bench::largestRoomScene();
  engine::HeadlessHost host;
  for (auto _ : state)
    if (!host.engine().loadScene(name)) state.SkipWithError("the scene did not load");
  state.SetLabel(name);
  state.counters["bytes"] =
      static_cast<double>(fs::file_size(engine::SceneSource(engine::defaultContentDirs()).fileFor(name)));
}
BENCHMARK(BM_LoadLargestRoomScene)->Unit(benchmark::kMillisecond);

}  // namespace
