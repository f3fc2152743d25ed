/*
 * Times a settings file of 300 keys both ways: committing it whole after one value changes, and
 * loading it back. Each benchmark works in a scratch folder of its own and stops with an error
 * when the commit or load reports a problem.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support.h"
#include "engine/settings_store.h"

namespace {

std::map<std::string, std::int32_t> threeHundredKeys() {
  std::map<std::string, std::int32_t> values;
  for (int i = 0; i < 300; ++i) {
    char key[48];
    std::snprintf(key, sizeof key, "level.%03d.best-time", i);
    values[key] = i * 7919;
  }
  return values;
}

// What the engine pays at the end of a frame that changed one setting: a full durable save.
void BM_CommitThreeHundredKeysDurably(benchmark::State& state) {
  bench::ScratchDir dir;
  engine::SettingsFile file(dir.path() / "settings.txt");
  auto values = threeHundredKeys();
  std::int32_t frame = 0;
  for (auto _ : state) {
    // This key is the one made for i = 0, so the map stays at 300 keys. The counter makes each
    // save differ from the one before: 0 in the table, then 1, 2 and so on.
    values["level.000.best-time"] = ++frame;
    if (!file.commit(values)) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitThreeHundredKeysDurably)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up cost: reading and checking the same file.
void BM_LoadThreeHundredKeys(benchmark::State& state) {
  bench::ScratchDir dir;
  engine::SettingsFile file(dir.path() / "settings.txt");
  // Written once, before the timed loop, so only load() is measured.
  if (!file.commit(threeHundredKeys())) {
    state.SkipWithError("commit failed");
    return;
  }
  for (auto _ : state) {
    auto loaded = file.load();
    if (!loaded.problem.empty()) {
      state.SkipWithError("file judged damaged");
      break;
    }
    benchmark::DoNotOptimize(loaded.values);
  }
}
BENCHMARK(BM_LoadThreeHundredKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
