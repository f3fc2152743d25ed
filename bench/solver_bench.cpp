// The solver: states explored and presses played per second, on room 2 finding the shortest
// escape from a new game and running a soft-lock search of 3000 states of seeded random play,
// on room 6 listing every state a new game reaches. Each iteration starts from a fresh
// solver, so nothing is remembered between iterations.
#include <benchmark/benchmark.h>

#include <memory>

#include "solver.h"

namespace {

template <class Work>
void measure(benchmark::State& state, Work work, int room = 2) {
  double states = 0, presses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<solver::Solver>(room);
    state.ResumeTiming();
    work(*s);
    states += static_cast<double>(s->statesExplored());
    presses += static_cast<double>(s->pressesPlayed());
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.counters["states"] = benchmark::Counter(states, benchmark::Counter::kAvgIterations);
  state.counters["states_per_s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
  state.counters["presses_per_s"] = benchmark::Counter(presses, benchmark::Counter::kIsRate);
}

void BM_Room2ShortestEscape(benchmark::State& state) {
  measure(state, [](solver::Solver& s) { benchmark::DoNotOptimize(s.shortestEscape()); });
}
BENCHMARK(BM_Room2ShortestEscape)->Unit(benchmark::kMillisecond);

void BM_Room2SoftLockSearch(benchmark::State& state) {
  measure(state, [](solver::Solver& s) { benchmark::DoNotOptimize(s.search(3000, 20270101)); });
}
BENCHMARK(BM_Room2SoftLockSearch)->Unit(benchmark::kMillisecond);

void BM_Room6EveryState(benchmark::State& state) {
  measure(
      state,
      [&](solver::Solver& s) {
        const solver::SoftLockReport report = s.searchAll(100000);
        if (!report.everyState || !report.ok()) state.SkipWithError(report.summary().c_str());
      },
      6);
}
BENCHMARK(BM_Room6EveryState)->Unit(benchmark::kMillisecond);

}  // namespace
