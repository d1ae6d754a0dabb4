// One tumble frame against the least a frame can cost: clearing the page and
// storing the filled area as one memset per span.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <common/startup.h>
#include "motion.h"
#include "scene.h"
#include "tumble_program.h"
#include "velmora/graphics.h"
#include "velmora/testing.h"

namespace {

// A sample of frames long enough to cover the group near and far.
constexpr int SampleFrames = 512;

struct Span {
  int row, left, length;
};

struct MotionState {
  double pos_x, pos_y, pos_z, vel_x, vel_y, vel_z;
  double angle_z, angle_x, angle_y, spin_z, spin_x, spin_y;
  std::int16_t page;
  TileGroup scene;
};

MotionState Save() {
  return {PosX, PosY, PosZ, VelX, VelY, VelZ, AngleZ, AngleX, AngleY, SpinZ, SpinX, SpinY, Page, SceneTiles};
}

void Restore(const MotionState& s) {
  PosX = s.pos_x, PosY = s.pos_y, PosZ = s.pos_z, VelX = s.vel_x, VelY = s.vel_y, VelZ = s.vel_z;
  AngleZ = s.angle_z, AngleX = s.angle_x, AngleY = s.angle_y;
  SpinZ = s.spin_z, SpinX = s.spin_x, SpinY = s.spin_y;
  Page = s.page;
  SceneTiles = s.scene;
}

// A plain program run on the headless backend, so nothing is kept for tests.
void StartTumble() {
  for (const char* name : {"VELMORA_RECORD", "VELMORA_FRAMES", "VELMORA_ADAPTER", "VELMORA_SEED"})
    unsetenv(name);
  setenv("VELMORA_VIDEO", "headless", 1);
  setenv("VELMORA_FPS", "0", 1);
  RegisterDrivers();
  OpenTileScreen();
  SetUpTumble();
}

// The runs of set pixels on the page each of the sample frames drew.
std::vector<std::vector<Span>> SampleSpans() {
  StartTumble();
  std::vector<std::vector<Span>> frames;
  const int width = getmaxx() + 1;
  for (int f = 0; f < SampleFrames; ++f) {
    const int page = Page;
    Frame();
    const auto pixels = velmora::testing::page_pixels(page);
    std::vector<Span> spans;
    for (int row = 0; row <= getmaxy(); ++row) {
      const std::uint8_t* line = pixels.data() + row * width;
      for (int x = 0; x < width;) {
        if (line[x] == 0) {
          ++x;
          continue;
        }
        int end = x;
        while (end < width && line[end] != 0) ++end;
        spans.push_back({row, x, end - x});
        x = end;
      }
    }
    frames.push_back(std::move(spans));
  }
  return frames;
}

void TumbleFrameMeasure(benchmark::State& state) {
  StartTumble();
  const MotionState start = Save();
  int f = 0;
  for (auto _ : state) {
    Frame();
    if (++f == SampleFrames) {
      f = 0;
      Restore(start);
    }
  }
  state.counters["goal"] = 2.0;
}

void TumbleFrameFloor(benchmark::State& state) {
  const auto frames = SampleSpans();
  const int width = getmaxx() + 1;
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(width * (getmaxy() + 1)));
  int f = 0, page = 0;
  for (auto _ : state) {
    setactivepage(page);
    cleardevice();
    for (const Span& s : frames[static_cast<std::size_t>(f)])
      std::memset(screen.data() + s.row * width + s.left, 14, static_cast<std::size_t>(s.length));
    benchmark::ClobberMemory();
    page = 1 - page;
    if (++f == SampleFrames) f = 0;
  }
}

BENCHMARK(TumbleFrameMeasure)->Name("tumble_frame/measure");
BENCHMARK(TumbleFrameFloor)->Name("tumble_frame/floor");

}  // namespace
