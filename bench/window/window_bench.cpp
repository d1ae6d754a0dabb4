// What showing frames in the window costs, and how evenly they are shown:
//   window_present_vga, window_present_ega   one frame into the window (our
//       scaler and the framebuffer: only what changed) against one palette
//       lookup per pixel of a whole page
//   window_unchanged_full, window_unchanged_4k   a frame that changes
//       nothing, through the real backend full screen at 1920 x 1080 and
//       3840 x 2160: its CPU against a budget of 50 us
// (The pacing and the CPU per frame of the real programs are in
// program_frames_bench.cpp.)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "color_table.h"
#include "surface_presenter.h"
#include "window_backend.h"
#include "velmora/core/palette.h"
#include "velmora/test_support/x_server.h"

namespace velmora::window_bench {
namespace {

using backends::window::Size;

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

// The desktop's display when there is one, otherwise a private Xvfb for the
// rest of the run: empty, or why there is none.
std::string ensure_display() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return {};
  static const test_support::XServer server;
  if (!server.failure().empty()) return server.failure();
  setenv("DISPLAY", server.display().c_str(), 1);
  return {};
}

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
      presenter->show(picture.frame(), shape, {0, height});
    }
  }
  presenter.reset();
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  state.counters["goal"] = goal;
}

// A reference, not the least the measure costs: the measure scales only
// what changed, this looks every pixel of a whole page up.
void lookup_floor(benchmark::State& state) {
  state.SetLabel("one palette lookup per pixel of a whole 640 x 480 page");
  Picture picture(640, 480, 1.0);
  auto colors = backends::window::argb_table(core::default_palette(16));
  std::vector<std::uint32_t> out(picture.pixels.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = colors[picture.pixels[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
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

}  // namespace
}  // namespace velmora::window_bench

namespace velmora::window_bench {
namespace {

struct NoKeys final : backends::KeySink {
  void key(core::Key) override {}
};

// A frame that changes nothing, shown by the real backend full screen on a
// display of its own: the page copied only where it changed (nowhere), the
// picture not scaled again and nothing sent. One iteration is a frame's
// period: the frame presented, then the wait to the next one, in which the
// backend shows it when due.
void unchanged_frame(benchmark::State& state, int width, int height) {
  static std::map<std::pair<int, int>, std::unique_ptr<test_support::XServer>> servers;
  auto& server = servers[{width, height}];
  if (!server) server = std::make_unique<test_support::XServer>(width, height);
  if (!server->failure().empty()) {
    state.SkipWithError(server->failure().c_str());
    return;
  }
  const char* before = std::getenv("DISPLAY");
  const std::string kept = before ? before : "";
  setenv("DISPLAY", server->display().c_str(), 1);
  {
    backends::window::WindowBackend backend;
    backends::SurfaceRequest request{640, 480, 1.0, "bench", "bench"};
    request.fullscreen = true;
    if (backend.open(request) != backends::OpenStatus::ok) {
      state.SkipWithError("the window did not open");
    } else {
      Picture picture(640, 480, 1.0);
      NoKeys keys;
      // Shown once whole, then settled.
      for (int i = 0; i < 30; ++i) {
        backend.present(picture.frame());
        backend.wait_until(backend.now() + 1.0 / 60, keys);
      }
      for (auto _ : state) {
        backend.present(picture.frame());
        backend.wait_until(backend.now() + 1.0 / 60, keys);
      }
    }
    backend.close();
  }
  if (before)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");
  state.counters["goal"] = 1.0;
  state.counters["budget"] = 50e-6;
}

const bool unchanged_registered = [] {
  benchmark::RegisterBenchmark("window_unchanged_full/measure", unchanged_frame, 1920, 1080)
      ->Iterations(120)->Repetitions(3)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("window_unchanged_4k/measure", unchanged_frame, 3840, 2160)
      ->Iterations(120)->Repetitions(3)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace velmora::window_bench
