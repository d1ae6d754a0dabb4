// The frames the real programs show in a window of a private Xvfb, timed
// from VELMORA_PRESENT_TIMES, at the first window's size on a 1920 x 1080
// desktop ("window"), full screen at 1920 x 1080 ("full"), full screen
// at 3840 x 2160 ("4k") and as a Wayland window in weston nested in that
// Xvfb ("wayland", its 800 x 600 output at 60 Hz):
//   paced_P_S_median, _p99, _rate   at 60 frames a second: the median
//       interval and the mean rate (as their deviation from the period,
//       goals 1% and 0.5%) and the 99th percentile interval (goal 6%), each
//       against a budget of the period
//   paced30_P_S_...                 the same at VELMORA_FPS=30
//   unpaced_P_S_rate                VELMORA_FPS=0: at most one frame a
//       refresh (1/60 s plus how much faster the mean interval is)
//   recording_F_P_S_median, _p99, _rate   at 60 frames a second with the
//       recording key's F (gif or mp4) running from the title on: the same
//       goals as without
//   cpu_P_S                         the program's CPU per frame shown, against
//       a budget: 1 ms in a window, 0.5 ms full screen, 1 ms at 4k
//   cpu_P_4k_over_memset            the same at 4k against a memset of the
//       bytes of the window pixels each frame wrote, timed here (goal 1.5);
//       a small change leaves the frame's fixed costs (drawing, the page
//       compare, events, the X round trip) against a tiny floor
// Each row is one real run; the runs are kept, so a run serves all its rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

void measure(benchmark::State& state, RunCase run, Statistic what, double goal, double budget) {
  const ShownFrames& shown = shown_frames(run);
  if (!shown.failure.empty()) {
    state.SkipWithError(shown.failure.c_str());
    return;
  }
  const double period = 1.0 / (run.fps > 0 ? run.fps : 60);
  const double value = statistic(shown, what, period);
  for (auto _ : state) state.SetIterationTime(value);
  state.counters["goal"] = goal;
  if (budget > 0) state.counters["budget"] = budget;
  state.counters["frames"] = static_cast<double>(shown.intervals.size() + 1);
}

// Held against a fixed budget: the period, or so much CPU a frame.
void add(const std::string& name, RunCase run, Statistic what, double goal, double budget = 0) {
  if (budget == 0) budget = 1.0 / (run.fps > 0 ? run.fps : 60);
  benchmark::RegisterBenchmark((name + "/measure").c_str(), measure, run, what, goal, budget)
      ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The least storing a frame's changed window pixels costs: their bytes set
// in a 3840 x 2160 framebuffer, in rows as wide as the picture (2880 pixels).
void changed_pixels_floor(benchmark::State& state, RunCase run) {
  const ShownFrames& shown = shown_frames(run);
  if (!shown.failure.empty()) {
    state.SkipWithError(shown.failure.c_str());
    return;
  }
  constexpr std::size_t stride = 3840, row = 2880;
  std::vector<std::uint32_t> screen(stride * 2160);
  const auto pixels = static_cast<std::size_t>(std::llround(shown.pixels_per_frame));
  int value = 0;
  for (auto _ : state) {
    std::size_t left = std::min(pixels, screen.size());
    for (std::uint32_t* line = screen.data(); left > 0; line += stride) {
      const std::size_t count = std::min(left, row);
      std::memset(line, ++value & 0xFF, count * sizeof(std::uint32_t));
      left -= count;
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel("a memset of the bytes of the window pixels a frame wrote (" + std::to_string(pixels) +
                 " a frame), against all the program's CPU a frame: drawing, page compare, events and the "
                 "X round trip included");
}

void add_over_memset(const std::string& name, RunCase run, double goal) {
  benchmark::RegisterBenchmark((name + "/measure").c_str(), measure, run, Statistic::cpu, goal, -1.0)
      ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/floor").c_str(), changed_pixels_floor, run)
      ->Unit(benchmark::kMicrosecond);
}

const char* screen_name(Screen screen) {
  switch (screen) {
    case Screen::window: return "_window";
    case Screen::full: return "_full";
    case Screen::full_4k: return "_4k";
    case Screen::wayland: return "_wayland";
  }
  return "";
}

void add_paced(const std::string& program, Screen screen, int fps) {
  const std::string prefix = (fps == 60 ? "paced_" : "paced30_") + program + screen_name(screen);
  add(prefix + "_median", {program, screen, fps}, Statistic::median, 1.01);
  add(prefix + "_p99", {program, screen, fps}, Statistic::p99, 1.06);
  add(prefix + "_rate", {program, screen, fps}, Statistic::rate, 1.005);
}

const bool registered = [] {
  for (const char* program : {"rockfield", "tumble"}) {
    for (Screen screen : {Screen::window, Screen::full, Screen::wayland}) {
      add_paced(program, screen, 60);
      add_paced(program, screen, 30);
      add(std::string("unpaced_") + program + screen_name(screen) + "_rate", {program, screen, 0},
          Statistic::unpaced_rate, 1.005);
    }
  }
  for (const char* program : {"lattice", "globe"}) add_paced(program, Screen::full, 60);
  for (const char* program : {"rockfield", "lattice", "tumble", "globe"}) add_paced(program, Screen::full_4k, 60);
#ifdef VELMORA_BENCH_MP4
  const std::vector<const char*> formats{"gif", "mp4"};
#else
  const std::vector<const char*> formats{"gif"};
#endif
  for (const char* format : formats) {
    for (const char* program : {"rockfield", "tumble"}) {
      for (Screen screen : {Screen::window, Screen::full}) {
        const std::string prefix =
            std::string("recording_") + format + "_" + program + screen_name(screen);
        const RunCase run{program, screen, 60, format};
        add(prefix + "_median", run, Statistic::median, 1.01);
        add(prefix + "_p99", run, Statistic::p99, 1.06);
        add(prefix + "_rate", run, Statistic::rate, 1.005);
      }
    }
  }
  for (const char* program : {"rockfield", "lattice", "tumble", "globe"}) {
    const std::string cpu = std::string("cpu_") + program;
    add(cpu + "_window", {program, Screen::window, 60}, Statistic::cpu, 1.0, 0.001);
    add(cpu + "_full", {program, Screen::full, 60}, Statistic::cpu, 1.0, 0.0005);
    add(cpu + "_4k", {program, Screen::full_4k, 60}, Statistic::cpu, 1.0, 0.001);
    add_over_memset(cpu + "_4k_over_memset", {program, Screen::full_4k, 60}, 1.5);
  }
  return true;
}();

}  // namespace
}  // namespace velmora::window_bench
