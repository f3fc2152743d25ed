// Start-up to the first frame, in the process (assembling the engine, loading the first
// scene, running one frame) and as the executable; and the memory the largest room scene
// takes: heap growth (every operator new of this program is counted) and the peak resident
// size of the executable playing that scene; and the heap a long replay script takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench/support.h"
#include "engine/headless.h"
#include "engine/replay.h"

namespace {

std::atomic<std::size_t> heapLive{0}, heapPeak{0};

// Kept out of line, so the compiler does not pair a replaced new with a replaced delete.
[[gnu::noinline]] void* take(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t size = malloc_usable_size(p);
  const std::size_t now = heapLive.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}

[[gnu::noinline]] void release(void* p) noexcept {
  if (p) heapLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

constexpr const char* kFirstScene = "splash";  // where the executable starts
constexpr double kMiB = 1024.0 * 1024.0;

double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Runs the game's executable with these arguments, its output thrown away; its exit status
// and peak resident size (KiB), or nothing when it could not be started.
struct Exit {
  int status;
  long maxRssKib;
};
std::optional<Exit> runGame(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(ESCAPE_GAME)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, ESCAPE_GAME, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  return Exit{WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// A replay script of `frames` frames that checks it is still in `scene`, in dir.
std::string framesScript(const bench::ScratchDir& dir, int frames, const std::string& scene) {
  const std::string file = (dir.path() / "frames.replay").string();
  std::ofstream(file) << "frames " << frames << "\nexpect scene " << scene << "\n";
  return file;
}

// The largest room scene loaded on a fresh engine and played for a second: what the heap
// grew by at its peak and after, and the resident size it added.
void BM_LargestSceneMemory(benchmark::State& state) {
  game::registerAllTypes();
  const std::string scene = bench::largestRoomScene();
  double peak = 0, kept = 0, resident = 0;
  for (auto _ : state) {
    engine::HeadlessHost host;
    const std::size_t base = heapLive.load();
    heapPeak.store(base);
    const double residentBase = residentBytes();
    if (!host.engine().loadScene(scene)) {
      state.SkipWithError("the scene did not load");
      return;
    }
    host.frames(60);
    peak = static_cast<double>(heapPeak.load() - base);
    kept = static_cast<double>(heapLive.load() - base);
    resident = residentBytes() - residentBase;
  }
  state.SetLabel(scene);
  state.counters["heap_peak_mib"] = peak / kMiB;
  state.counters["heap_kept_mib"] = kept / kMiB;
  state.counters["rss_growth_mib"] = resident / kMiB;
}
BENCHMARK(BM_LargestSceneMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// A replay script read whole before it plays, as the executable does: the heap it takes at its
// peak and while it is held, per byte of the file. The script is every room's play-through,
// over and over, to some 16 MiB.
void BM_ReplayScriptMemory(benchmark::State& state) {
  bench::ScratchDir dir;
  const std::filesystem::path file = dir.path() / "long.replay";
  {
    std::string plays;
    for (const auto& entry : std::filesystem::directory_iterator(ESCAPE_REPLAY_DIR)) {
      std::ifstream in(entry.path(), std::ios::binary);
      plays.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream out(file, std::ios::binary);
    for (std::size_t written = 0; written < (16u << 20); written += plays.size()) out << plays;
  }
  const double bytes = static_cast<double>(std::filesystem::file_size(file));
  double peak = 0, kept = 0;
  std::size_t steps = 0;
  for (auto _ : state) {
    const std::size_t base = heapLive.load();
    heapPeak.store(base);
    const engine::ReplayScript script = engine::readReplay(file);
    if (!script.ok()) {
      state.SkipWithError(script.errors.front().c_str());
      return;
    }
    peak = static_cast<double>(heapPeak.load() - base);
    kept = static_cast<double>(heapLive.load() - base);
    steps = script.steps.size();
  }
  state.SetLabel(std::to_string(steps) + " steps");
  state.counters["script_mib"] = bytes / kMiB;
  state.counters["heap_peak_per_byte"] = peak / bytes;
  state.counters["heap_kept_per_byte"] = kept / bytes;
}
BENCHMARK(BM_ReplayScriptMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Types are registered once a process, before the first host; the executable's figure below
// includes that.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  game::registerAllTypes();
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<bench::ScratchDir>();
    engine::HeadlessOptions o;
    o.settingsFile = dir->path() / "settings.txt";
    state.ResumeTiming();
    auto host = std::make_unique<engine::HeadlessHost>(o);
    if (!host->engine().loadScene(kFirstScene)) {
      state.SkipWithError("the first scene did not load");
      break;
    }
    host->frames(1);
    state.PauseTiming();
    host.reset();
    dir.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// The executable from exec to exit, playing one frame of the first scene headless.
void BM_ProcessStartUpToFirstFrame(benchmark::State& state) {
  bench::ScratchDir dir;
  const std::string script = framesScript(dir, 1, "splash");
  long rss = 0;
  for (auto _ : state) {
    std::optional<Exit> e = runGame({"--data-dir", dir.path().string(), "--replay", script});
    if (!e || e->status != 0) {
      state.SkipWithError("the game did not run to its end");
      break;
    }
    rss = e->maxRssKib;
  }
  state.counters["max_rss_mib"] = static_cast<double>(rss) / 1024;
}
BENCHMARK(BM_ProcessStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The executable playing a second of the largest room scene: its peak resident size.
void BM_LargestSceneProcess(benchmark::State& state) {
  const std::string scene = bench::largestRoomScene();
  bench::ScratchDir dir;
  const std::string script = framesScript(dir, 60, scene);
  long rss = 0;
  for (auto _ : state) {
    std::optional<Exit> e = runGame({"--data-dir", dir.path().string(), "--scene", scene, "--replay", script});
    if (!e || e->status != 0) {
      state.SkipWithError("the game did not run to its end");
      break;
    }
    rss = e->maxRssKib;
  }
  state.SetLabel(scene);
  state.counters["max_rss_mib"] = static_cast<double>(rss) / 1024;
}
BENCHMARK(BM_LargestSceneProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
