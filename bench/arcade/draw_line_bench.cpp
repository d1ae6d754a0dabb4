// Raster_Display::Draw_Line, every pixel through the virtual Plot, against
// storing the very same pixels straight into a page in memory, and against
// handing them to putpixel one by one (what Plot must do for each anyway).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <displays/displays.h>
#include "velmora/bench/pixel_stores.h"

namespace {

struct Segment {
  int x1, y1, x2, y2, color;
};

// Outline-sized lines in every direction, all on the screen.
const std::vector<Segment>& segments() {
  static const std::vector<Segment> lines = [] {
    std::mt19937 random(3);
    std::vector<Segment> s(2048);
    for (auto& line : s) {
      const int x = 40 + static_cast<int>(random() % 560), y = 40 + static_cast<int>(random() % 400);
      line = {x, y, x + static_cast<int>(random() % 61) - 30, y + static_cast<int>(random() % 61) - 30,
              1 + static_cast<int>(random() % 15)};
    }
    return s;
  }();
  return lines;
}

using velmora::bench::PixelStore;

// Records the pixels the lines plot.
class StoreRecorder : public Raster_Display {
 public:
  StoreRecorder() : Raster_Display(nullptr, 0, 0) {}
  void Plot(int x, int y, int color) override { stores.push_back(velmora::bench::store_at(x, y, color)); }
  std::vector<PixelStore> stores;
};

std::vector<PixelStore> recorded_stores() {
  velmora::testing::reset({});
  StoreRecorder recorder;
  for (const auto& s : segments()) recorder.Draw_Line(s.x1, s.y1, s.x2, s.y2, s.color);
  return recorder.stores;
}

void draw_line_measure(benchmark::State& state) {
  const std::size_t pixels = recorded_stores().size();
  velmora::testing::reset({});
  Raster_Display display(nullptr, 0, 0);
  // Hidden from the compiler, as a program's display is: the calls stay virtual.
  Display* through_base = &display;
  benchmark::DoNotOptimize(through_base);
  for (auto _ : state) {
    for (const auto& s : segments()) through_base->Draw_Line(s.x1, s.y1, s.x2, s.y2, s.color);
    benchmark::ClobberMemory();
  }
  state.counters["goal"] = 2.0;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pixels));
}

void draw_line_floor(benchmark::State& state) { velmora::bench::replay_raw(state, recorded_stores()); }

void draw_line_over_putpixel_floor(benchmark::State& state) {
  const std::vector<PixelStore> stores = recorded_stores();
  velmora::testing::reset({});
  Raster_Display display(nullptr, 0, 0);
  velmora::bench::replay_through_putpixel(state, stores);
}

void draw_line_over_putpixel_measure(benchmark::State& state) {
  draw_line_measure(state);
  state.counters["goal"] = 1.5;
}

// A subclass that overrides Plot, as a user's display would: every pixel
// still reaches it through the virtual call, in order.
class Forwarding_Display : public Raster_Display {
 public:
  Forwarding_Display() : Raster_Display(nullptr, 0, 0) {}
  void Plot(int x, int y, int color) override { putpixel(x, y, color); }
};

void draw_line_subclass_measure(benchmark::State& state) {
  const std::size_t pixels = recorded_stores().size();
  velmora::testing::reset({});
  Forwarding_Display display;
  Display* through_base = &display;
  benchmark::DoNotOptimize(through_base);
  for (auto _ : state) {
    for (const auto& s : segments()) through_base->Draw_Line(s.x1, s.y1, s.x2, s.y2, s.color);
    benchmark::ClobberMemory();
  }
  // 1.59 before lines of the kit's own displays went straight to the page:
  // a subclass must not pay for that by more than a fifth.
  state.counters["goal"] = 1.9;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pixels));
}

void draw_line_subclass_floor(benchmark::State& state) {
  const std::vector<PixelStore> stores = recorded_stores();
  velmora::testing::reset({});
  Raster_Display display(nullptr, 0, 0);
  velmora::bench::replay_through_putpixel(state, stores);
}

}  // namespace

BENCHMARK(draw_line_measure)->Name("draw_line/measure");
BENCHMARK(draw_line_floor)->Name("draw_line/floor");
BENCHMARK(draw_line_over_putpixel_measure)->Name("draw_line_over_putpixel/measure");
BENCHMARK(draw_line_over_putpixel_floor)->Name("draw_line_over_putpixel/floor");
BENCHMARK(draw_line_subclass_measure)->Name("draw_line_subclass/measure");
BENCHMARK(draw_line_subclass_floor)->Name("draw_line_subclass/floor");
