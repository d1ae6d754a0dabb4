// One globe pass (70 dots erased and redrawn) against the least such a pass
// can cost: the same sines and cosines and 140 stores into a raw screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include <common/startup.h>
#include "dot.h"
#include "globe_program.h"
#include "velmora/graphics.h"

namespace {

// A plain program run on the headless backend, so nothing is kept for tests.
void StartGlobe() {
  for (const char* name : {"VELMORA_RECORD", "VELMORA_FRAMES", "VELMORA_ADAPTER"}) unsetenv(name);
  setenv("VELMORA_VIDEO", "headless", 1);
  setenv("VELMORA_FPS", "0", 1);
  setenv("VELMORA_SEED", "1", 1);
  Seeded = false;
  RegisterDrivers();
  OpenGraphics();
  SetUpDots();
}

void GlobePassMeasure(benchmark::State& state) {
  StartGlobe();
  for (auto _ : state) GlobeFrame();
  state.counters["goal"] = 2.0;
}

void GlobePassFloor(benchmark::State& state) {
  StartGlobe();
  const int width = getmaxx() + 1, height = getmaxy() + 1;
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(width * height));
  double old_angle = 0, new_angle = 0;
  auto store = [&](const Dot& d, double angle, std::uint8_t color) {
    // As in the pass, each store computes its own sine and cosine.
    benchmark::DoNotOptimize(angle);
    const double x = d.x * std::cos(angle) - d.z * std::sin(angle);
    const long sx = std::lround(x) + width / 2, sy = height / 2 - std::lround(d.y);
    if (sx >= 0 && sx < width && sy >= 0 && sy < height) screen[static_cast<std::size_t>(sy * width + sx)] = color;
  };
  for (auto _ : state) {
    for (const Dot& d : Dots) {
      store(d, old_angle, 0);
      store(d, new_angle, static_cast<std::uint8_t>(d.color));
    }
    benchmark::ClobberMemory();
    old_angle = new_angle;
    new_angle -= 0.05;
  }
}

BENCHMARK(GlobePassMeasure)->Name("globe_pass/measure");
BENCHMARK(GlobePassFloor)->Name("globe_pass/floor");

}  // namespace
