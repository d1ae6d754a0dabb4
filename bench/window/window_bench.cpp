// What showing frames in the window costs, and how evenly they are shown:
//   window_present_vga, window_present_ega   one frame into the window (our
//       scaler and the framebuffer) against one palette lookup per window pixel
//   window_cpu_per_frame   CPU of a 60 frames a second loop per frame, against
//       the 16.7 ms a frame lasts (goal: under 12% of a core)
//   window_pacing_median, window_pacing_p99   intervals between frames shown
//       at 60 a second (the 99th percentile as 16.7 ms plus the deviation)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "color_table.h"
#include "private_display.h"
#include "surface_presenter.h"
#include "velmora/core/palette.h"
#include "window_backend.h"

namespace velmora::window_bench {
namespace {

using backends::window::Size;
constexpr double frame_seconds = 1.0 / 60;
constexpr int loop_frames = 360;

// A mode's page with sixteen colour bands and a diagonal that moves.
struct Picture {
  Picture(int w, int h, double aspect) : width(w), height(h), pixel_aspect(aspect), pixels(w * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<std::uint8_t>((x / 40 + y / 25) % 16);
  }
  void step(int frame) {
    for (int y = 0; y < height; ++y) pixels[y * width + (y + frame) % width] ^= 15;
  }
  backends::Frame frame() const {
    return {pixels, width, height, core::default_palette(16), pixel_aspect};
  }
  int width, height;
  double pixel_aspect;
  std::vector<std::uint8_t> pixels;
};

bool have_display(benchmark::State& state) {
  static const std::string why = ensure_display();
  if (!why.empty()) state.SkipWithError(why.c_str());
  return why.empty();
}

void present(benchmark::State& state, int width, int height, double goal) {
  if (!have_display(state)) return;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Picture picture(width, height, 0.75 * width / height);
  Size shape = backends::window::picture_shape({width, height}, picture.pixel_aspect,
                                               backends::window::Aspect::monitor);
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        shape.width, shape.height, 0);
  auto presenter = window ? backends::window::SurfacePresenter::create(window) : nullptr;
  if (!presenter) {
    state.SkipWithError("no window framebuffer");
  } else {
    int frame = 0;
    for (auto _ : state) {
      picture.step(frame++);
      presenter->show(picture.frame(), shape);
    }
  }
  presenter.reset();
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  state.counters["goal"] = goal;
}

// The least any way of showing does: one palette lookup per window pixel.
void lookup_floor(benchmark::State& state) {
  Picture picture(640, 480, 1.0);
  auto colors = backends::window::argb_table(core::default_palette(16));
  std::vector<std::uint32_t> out(picture.pixels.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = colors[picture.pixels[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The times frames were really shown in the 60 a second loop below, after
// the first half second (a new window settles in; the programs show their
// title then).
std::vector<double> shown_at;
constexpr int settling_frames = 30;

struct NoKeys : backends::KeySink {
  void key(core::Key) override {}
};

// A window showing frames at 60 a second, noting when each frame after the
// settling ones was drawn.
class PacedWindow {
 public:
  // False, with the reason in failure(), when no window opens.
  bool open() {
    backends::SurfaceRequest request{640, 480, 1.0, "bench - Velmora", "bench"};
    if (backend_.open(request) != backends::OpenStatus::ok) return false;
    next_ = backend_.now();
    drawn_ = backend_.frames_drawn();
    shown_at.clear();
    return true;
  }
  std::string failure() { return backend_.open_failure(); }
  void show_next() {
    picture_.step(frame_++);
    backend_.present(picture_.frame());
    backend_.poll(keys_);
    next_ += frame_seconds;
    backend_.wait_until(next_, keys_);
    if (backend_.frames_drawn() != drawn_) {
      drawn_ = backend_.frames_drawn();
      if (frame_ > settling_frames) shown_at.push_back(backend_.last_drawn());
    }
  }
  void close() { backend_.close(); }

 private:
  backends::window::WindowBackend backend_;
  Picture picture_{640, 480, 1.0};
  NoKeys keys_;
  double next_ = 0;
  long drawn_ = 0;
  int frame_ = 0;
};

void cpu_per_frame(benchmark::State& state) {
  if (!have_display(state)) return;
  PacedWindow window;
  if (!window.open()) {
    state.SkipWithError(window.failure().c_str());
    return;
  }
  for (auto _ : state) window.show_next();
  window.close();
  state.counters["goal"] = 0.12;
  state.counters["shown"] = static_cast<double>(shown_at.size());
}

// The pacing rows read the frames window_cpu_per_frame showed; when they
// run first (the runs are interleaved), they show as many themselves.
bool frames_shown(benchmark::State& state) {
  if (!shown_at.empty()) return true;
  if (!have_display(state)) return false;
  PacedWindow window;
  if (!window.open()) {
    state.SkipWithError(window.failure().c_str());
    return false;
  }
  for (int i = 0; i < loop_frames; ++i) window.show_next();
  window.close();
  return true;
}

void ideal_interval(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(frame_seconds);
}

std::vector<double> intervals() {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < shown_at.size(); ++i) gaps.push_back(shown_at[i] - shown_at[i - 1]);
  std::sort(gaps.begin(), gaps.end());
  return gaps;
}

void pacing_median(benchmark::State& state) {
  if (!frames_shown(state)) return;
  std::vector<double> gaps = intervals();
  if (gaps.empty()) {
    state.SkipWithError("no frame was shown");
    return;
  }
  for (auto _ : state) state.SetIterationTime(gaps[gaps.size() / 2]);
  state.counters["goal"] = (frame_seconds + 0.002) / frame_seconds;
}

void pacing_p99(benchmark::State& state) {
  if (!frames_shown(state)) return;
  std::vector<double> deviations;
  for (double gap : intervals()) deviations.push_back(std::fabs(gap - frame_seconds));
  if (deviations.empty()) {
    state.SkipWithError("no frame was shown");
    return;
  }
  std::sort(deviations.begin(), deviations.end());
  double p99 = deviations[std::min(deviations.size() - 1, deviations.size() * 99 / 100)];
  for (auto _ : state) state.SetIterationTime(frame_seconds + p99);
  state.counters["goal"] = (frame_seconds + 0.002) / frame_seconds;
}

// Registered by hand: the captured arguments must not show in the names.
const bool presents_registered = [] {
  benchmark::RegisterBenchmark("window_present_vga/measure", present, 640, 480, 4.0)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("window_present_vga/floor", lookup_floor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("window_present_ega/measure", present, 640, 350, 6.0)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("window_present_ega/floor", lookup_floor)->Unit(benchmark::kMicrosecond);
  return true;
}();

// Each of these runs for seconds of real frames, and a pacing spread is not
// something the fastest of several runs may stand for: they run once.
BENCHMARK(cpu_per_frame)->Name("window_cpu_per_frame/measure")->Iterations(loop_frames)->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ideal_interval)->Name("window_cpu_per_frame/floor")->Iterations(loop_frames)->Repetitions(1)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(pacing_median)->Name("window_pacing_median/measure")->Iterations(1)->Repetitions(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ideal_interval)->Name("window_pacing_median/floor")->Iterations(1)->Repetitions(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pacing_p99)->Name("window_pacing_p99/measure")->Iterations(1)->Repetitions(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ideal_interval)->Name("window_pacing_p99/floor")->Iterations(1)->Repetitions(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::window_bench
