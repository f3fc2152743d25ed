// bench_goals FILE.json...: reads the benchmarks' JSON results (--benchmark_out) and prints
// each performance goal with its measured figure and PASS or MISS. With repetitions, a time
// is the best (lowest) of them and a rate the best (highest). Exits 1 when a goal is missed
// or its benchmark failed; a goal whose benchmarks were not run is shown as such.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_file.h"

namespace {
using engine::JsonValue;

// A member's text, or the fallback where there is no such text.
std::string text(const JsonValue& o, const char* key, const std::string& fallback) {
  const JsonValue* v = o.find(key);
  return v && v->isString() ? std::string(v->string()) : fallback;
}
double number(const JsonValue& o, const char* key) {
  const JsonValue* v = o.find(key);
  return v && v->isNumber() ? v->number() : 0;
}
bool flag(const JsonValue& o, const char* key) {
  const JsonValue* v = o.find(key);
  return v && v->isBool() && v->boolean();
}

struct Run {
  double ns;  // real time per iteration
  const JsonValue* entry;  // in the file it was read from, which the results keep
};

class Results {
 public:
  // False, with why, for a file that is not a benchmark result.
  bool add(const char* file, std::string* why) {
    engine::JsonFile& doc = files_.emplace_back();
    if (!doc.read(file, 64, std::uintmax_t{1} << 30)) {
      *why = doc.problem();
      return false;
    }
    const JsonValue* benchmarks = doc.root().find("benchmarks");
    if (!benchmarks) return true;
    for (const JsonValue& b : *benchmarks) {
      if (text(b, "run_type", "iteration") != "iteration") continue;
      const std::string name = text(b, "run_name", text(b, "name", ""));
      if (flag(b, "error_occurred")) {
        errors_[name] = text(b, "error_message", "failed");
        continue;
      }
      runs_[name].push_back({number(b, "real_time") * nsPer(text(b, "time_unit", "ns")), &b});
    }
    return true;
  }

  // The numbers after `prefix` in the names of the benchmark's counters, in order.
  std::vector<int> suffixes(const std::string& name, const std::string& prefix) const {
    std::vector<int> out;
    if (const std::vector<Run>* runs = find(name))
      for (const JsonValue& value : *runs->front().entry)
        if (value.key().rfind(prefix, 0) == 0)
          out.push_back(std::stoi(std::string(value.key().substr(prefix.size()))));
    std::sort(out.begin(), out.end());
    return out;
  }
  // A benchmark by its whole name, else the first whose name starts so ("/iterations:3" and
  // the like follow the name).
  const std::vector<Run>* find(const std::string& name) const {
    auto it = runs_.find(name);
    if (it == runs_.end()) it = runs_.lower_bound(name);
    return it != runs_.end() && it->first.rfind(name, 0) == 0 ? &it->second : nullptr;
  }
  std::optional<double> bestNs(const std::string& name) const {
    const std::vector<Run>* runs = find(name);
    if (!runs) return std::nullopt;
    double best = std::numeric_limits<double>::infinity();
    for (const Run& r : *runs) best = std::min(best, r.ns);
    return best;
  }
  std::optional<double> highest(const std::string& name, const std::string& counter) const {
    return extreme(name, counter, [](double a, double b) { return a > b; });
  }
  std::optional<double> lowest(const std::string& name, const std::string& counter) const {
    return extreme(name, counter, [](double a, double b) { return a < b; });
  }
  std::string label(const std::string& name) const {
    const std::vector<Run>* runs = find(name);
    return runs ? text(*runs->front().entry, "label", "") : "";
  }
  // Why a benchmark by that prefix failed, or empty.
  std::string error(const std::string& prefix) const {
    for (const auto& [name, why] : errors_)
      if (name.rfind(prefix, 0) == 0) return name + ": " + why;
    return "";
  }

 private:
  template <class Better>
  std::optional<double> extreme(const std::string& name, const std::string& counter, Better better) const {
    const std::vector<Run>* runs = find(name);
    if (!runs) return std::nullopt;
    std::optional<double> best;
    for (const Run& r : *runs)
      if (const JsonValue* v = r.entry->find(counter); v && v->isNumber() && (!best || better(v->number(), *best)))
        best = v->number();
    return best;
  }
  static double nsPer(const std::string& unit) {
    if (unit == "us") return 1e3;
    if (unit == "ms") return 1e6;
    if (unit == "s") return 1e9;
    return 1;
  }
  std::deque<engine::JsonFile> files_;
  std::map<std::string, std::vector<Run>> runs_;
  std::map<std::string, std::string> errors_;
};

std::string format(const char* f, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

class Report {
 public:
  explicit Report(const Results& r) : r_(r) {}

  // A goal: its figure and whether it holds (nothing for a figure without a bound). Without a
  // figure it failed when a benchmark under `bench` reported an error, else it was not run.
  void goal(const std::string& what, const std::string& bench, const std::optional<std::string>& figure,
            std::optional<bool> holds) {
    const std::string why = figure ? "" : r_.error(bench);
    const std::string verdict = figure ? (!holds ? "figure" : *holds ? "PASS" : "MISS") : why.empty() ? "-" : "ERROR";
    if (verdict == "MISS" || verdict == "ERROR") failed_ = true;
    std::printf("%-62s %-6s %s\n", what.c_str(), verdict.c_str(),
                figure ? figure->c_str() : why.empty() ? "not run" : why.c_str());
  }
  bool failed() const { return failed_; }

 private:
  const Results& r_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_goals RESULTS.json...\n";
    return 2;
  }
  Results r;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(argv[i], ec);
    if (ec || size == 0) continue;  // no file, or a program whose benchmarks were all filtered out
    std::string why;
    if (!r.add(argv[i], &why)) {
      std::cerr << "bench_goals: " << argv[i] << " is not a benchmark result: " << why << "\n";
      return 2;
    }
  }
  Report report(r);
  std::printf("%-62s %-6s %s\n", "goal", "", "figure");

  // 1. The heaviest room scene's frame, against the budget and its plain loop, all timed in
  // turns by one benchmark.
  const std::string turns = "BM_EveryRoomInTurn";
  int heaviest = 0, lightest = 0;
  double heaviestNs = 0, lightestNs = std::numeric_limits<double>::infinity();
  const std::vector<int> rooms = r.suffixes(turns, "frame_ns_");
  for (int room : rooms) {
    const double ns = *r.lowest(turns, "frame_ns_" + std::to_string(room));
    if (ns > heaviestNs) heaviestNs = ns, heaviest = room;
    if (ns < lightestNs) lightestNs = ns, lightest = room;
  }
  const std::optional<double> plainNs =
      heaviest ? r.lowest(turns, "plain_ns_" + std::to_string(heaviest)) : std::nullopt;
  report.goal("room frame of the heaviest room scene <= 8.35 us", turns,
              heaviest ? std::optional<std::string>(format("%.3f us in room %.0f, %.1f%% of the budget", heaviestNs / 1e3,
                                                           heaviest, heaviestNs / 8350 * 100) +
                                                    format(" (%.0f room scenes; lightest room %.0f, %.3f us)",
                                                           static_cast<double>(rooms.size()), lightest, lightestNs / 1e3))
                       : std::nullopt,
              heaviest ? std::optional<bool>(heaviestNs <= 8350) : std::nullopt);
  report.goal("  and <= 3x its plain loop on plain data", turns,
              plainNs ? std::optional<std::string>(format("%.2fx (frame %.0f ns, plain loop %.1f ns)",
                                                          heaviestNs / *plainNs, heaviestNs, *plainNs))
                      : std::nullopt,
              plainNs ? std::optional<bool>(heaviestNs <= 3 * *plainNs) : std::nullopt);

  // 2. The largest room scene's load.
  const std::optional<double> load = r.bestNs("BM_LoadLargestRoomScene");
  report.goal("load of the largest room scene from its file < 5 ms", "BM_LoadLargestRoomScene",
              load ? std::optional<std::string>(format("%.2f ms, ", *load / 1e6) + r.label("BM_LoadLargestRoomScene"))
                   : std::nullopt,
              load ? std::optional<bool>(*load < 5e6) : std::nullopt);

  // 3. The durable room save against SQLite's.
  const std::optional<double> ours = r.bestNs("BM_RoomSaveSettingsFile");
  const std::optional<double> sqlite = r.bestNs("BM_RoomSaveSqliteWal");
  report.goal("durable room save (256 keys) no slower than SQLite WAL", "BM_RoomSave",
              ours && sqlite ? std::optional<std::string>(format("%.2f ms against SQLite's %.2f ms (%.2fx)", *ours / 1e6,
                                                                 *sqlite / 1e6, *ours / *sqlite))
                             : std::nullopt,
              ours && sqlite ? std::optional<bool>(*ours <= *sqlite) : std::nullopt);

  // 4. The whole game headless.
  const std::optional<double> speed = r.highest("BM_WholeGameHeadless", "game_s_per_s");
  report.goal("whole game headless > 1000x real time", "BM_WholeGameHeadless",
              speed ? std::optional<std::string>(format("%.0fx real time", *speed)) : std::nullopt,
              speed ? std::optional<bool>(*speed > 1000) : std::nullopt);

  // 5. Start-up and memory: figures without a bound.
  const std::optional<double> inProcess = r.bestNs("BM_StartUpToFirstFrame");
  report.goal("start-up to the first frame, in the process", "BM_StartUpToFirstFrame",
              inProcess ? std::optional<std::string>(format("%.2f ms", *inProcess / 1e6)) : std::nullopt, std::nullopt);
  const std::optional<double> process = r.bestNs("BM_ProcessStartUpToFirstFrame");
  const std::optional<double> processRss = r.highest("BM_ProcessStartUpToFirstFrame", "max_rss_mib");
  report.goal("start-up to the first frame, the executable (exec to exit)", "BM_ProcessStartUpToFirstFrame",
              process ? std::optional<std::string>(format("%.2f ms, peak RSS %.1f MiB", *process / 1e6,
                                                          processRss.value_or(0)))
                      : std::nullopt,
              std::nullopt);
  const std::optional<double> heapPeak = r.highest("BM_LargestSceneMemory", "heap_peak_mib");
  const std::optional<double> heapKept = r.highest("BM_LargestSceneMemory", "heap_kept_mib");
  report.goal("memory of the largest room scene: heap growth", "BM_LargestSceneMemory",
              heapPeak ? std::optional<std::string>(format("peak %.1f MiB, %.1f MiB kept while it runs, ", *heapPeak,
                                                           heapKept.value_or(0)) +
                                                    r.label("BM_LargestSceneMemory"))
                       : std::nullopt,
              std::nullopt);
  const std::optional<double> sceneRss = r.highest("BM_LargestSceneProcess", "max_rss_mib");
  report.goal("memory of the largest room scene: the executable's peak RSS", "BM_LargestSceneProcess",
              sceneRss ? std::optional<std::string>(format("%.1f MiB", *sceneRss)) : std::nullopt, std::nullopt);

  // 6. A replay script read whole.
  const std::optional<double> replayPeak = r.highest("BM_ReplayScriptMemory", "heap_peak_per_byte");
  const std::optional<double> replayKept = r.highest("BM_ReplayScriptMemory", "heap_kept_per_byte");
  const std::optional<double> replayMib = r.highest("BM_ReplayScriptMemory", "script_mib");
  report.goal("a replay script read whole: heap peak <= 2x its size", "BM_ReplayScriptMemory",
              replayPeak ? std::optional<std::string>(format("%.2fx at its peak, %.2fx held, of a %.1f MiB script",
                                                             *replayPeak, replayKept.value_or(0),
                                                             replayMib.value_or(0)))
                         : std::nullopt,
              replayPeak ? std::optional<bool>(*replayPeak <= 2) : std::nullopt);
  return report.failed() ? 1 : 0;
}
