// The frames the real programs show in a window of a 1920 x 1080 Xvfb,
// timed from VELMORA_PRESENT_TIMES, at the first window's size ("window")
// and at full screen ("full"):
//   paced_P_S_median, _p99, _rate   at 60 frames a second: the median
//       interval and the mean rate (as 1/60 s plus their deviation from it,
//       goals 1% and 0.5%) and the 99th percentile interval (goal 6%)
//   paced30_P_S_...                 the same at VELMORA_FPS=30
//   unpaced_P_S_rate                VELMORA_FPS=0: at most one frame a
//       refresh (1/60 s plus how much faster the mean interval is)
//   recording_F_P_S_median, _p99, _rate   at 60 frames a second with the
//       recording key's F (gif or mp4) running from the title on: the same
//       goals as without
//   cpu_P_S                         the program's CPU per frame shown, against
//       the 16.7 ms a frame lasts: goal 1 ms (0.06), 2 ms (0.12) for lattice
//       and tumble at full screen
// Each row is one real run; the runs are kept, so a run serves all its rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "program_runs.h"

namespace velmora::window_bench {
namespace {

enum class Statistic { median, p99, rate, unpaced_rate, cpu };

double statistic(const ShownFrames& shown, Statistic what, double period) {
  std::vector<double> sorted = shown.intervals;
  std::sort(sorted.begin(), sorted.end());
  const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
  switch (what) {
    case Statistic::median: return period + std::fabs(sorted[sorted.size() / 2] - period);
    case Statistic::p99: return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    case Statistic::rate: return period + std::fabs(mean - period);
    case Statistic::unpaced_rate: return period + std::max(0.0, period - mean);
    case Statistic::cpu: return shown.cpu_per_frame;
  }
  return 0;
}

void measure(benchmark::State& state, RunCase run, Statistic what, double goal) {
  const ShownFrames& shown = shown_frames(run);
  if (!shown.failure.empty()) {
    state.SkipWithError(shown.failure.c_str());
    return;
  }
  const double period = 1.0 / (run.fps > 0 ? run.fps : 60);
  const double value = statistic(shown, what, period);
  for (auto _ : state) state.SetIterationTime(value);
  state.counters["goal"] = goal;
  state.counters["frames"] = static_cast<double>(shown.intervals.size() + 1);
}

void period_floor(benchmark::State& state, double period) {
  for (auto _ : state) state.SetIterationTime(period);
}

void add(const std::string& name, RunCase run, Statistic what, double goal) {
  const double period = 1.0 / (run.fps > 0 && what != Statistic::cpu ? run.fps : 60);
  benchmark::RegisterBenchmark((name + "/measure").c_str(), measure, run, what, goal)
      ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/floor").c_str(), period_floor, period)
      ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
  for (const char* program : {"rockfield", "tumble"}) {
    for (bool full : {false, true}) {
      const std::string where = std::string(program) + (full ? "_full" : "_window");
      for (int fps : {60, 30}) {
        const std::string prefix = (fps == 60 ? "paced_" : "paced30_") + where;
        add(prefix + "_median", {program, full, fps}, Statistic::median, 1.01);
        add(prefix + "_p99", {program, full, fps}, Statistic::p99, 1.06);
        add(prefix + "_rate", {program, full, fps}, Statistic::rate, 1.005);
      }
      add("unpaced_" + where + "_rate", {program, full, 0}, Statistic::unpaced_rate, 1.005);
    }
  }
#ifdef VELMORA_BENCH_MP4
  const std::vector<const char*> formats{"gif", "mp4"};
#else
  const std::vector<const char*> formats{"gif"};
#endif
  for (const char* format : formats) {
    for (const char* program : {"rockfield", "tumble"}) {
      for (bool full : {false, true}) {
        const std::string prefix =
            std::string("recording_") + format + "_" + program + (full ? "_full" : "_window");
        const RunCase run{program, full, 60, format};
        add(prefix + "_median", run, Statistic::median, 1.01);
        add(prefix + "_p99", run, Statistic::p99, 1.06);
        add(prefix + "_rate", run, Statistic::rate, 1.005);
      }
    }
  }
  for (const char* program : {"rockfield", "lattice", "tumble", "globe"}) {
    const bool much_changes = std::string(program) == "lattice" || std::string(program) == "tumble";
    add(std::string("cpu_") + program + "_window", {program, false, 60}, Statistic::cpu, 1.0 / 16.667);
    add(std::string("cpu_") + program + "_full", {program, true, 60}, Statistic::cpu,
        (much_changes ? 2.0 : 1.0) / 16.667);
  }
  return true;
}();

}  // namespace
}  // namespace velmora::window_bench
