// putpixel against storing the same colours at the same places in memory:
// what the call, the clipping and the colour check cost on top.
#include <benchmark/benchmark.h>

#include <random>

#include "open_graphics.h"
#include "velmora/graphics.h"

namespace {

struct Plot {
  int x, y, color;
};

// Scattered points, so neither loop turns into a block fill.
const std::vector<Plot>& plots() {
  static const std::vector<Plot> points = [] {
    std::mt19937 random(1);
    std::vector<Plot> p(4096);
    for (auto& plot : p)
      plot = {static_cast<int>(random() % 640), static_cast<int>(random() % 480), static_cast<int>(random() % 16)};
    return p;
  }();
  return points;
}

void putpixel_measure(benchmark::State& state) {
  velmora::bench::open_vga();
  for (auto _ : state) {
    for (const auto& p : plots()) putpixel(p.x, p.y, p.color);
    benchmark::ClobberMemory();
  }
  state.counters["goal"] = 1.6;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(plots().size()));
  closegraph();
}

void putpixel_floor(benchmark::State& state) {
  auto page = velmora::bench::vga_page();
  for (auto _ : state) {
    for (const auto& p : plots()) page[static_cast<size_t>(p.y * 640 + p.x)] = static_cast<std::uint8_t>(p.color);
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(plots().size()));
}

}  // namespace

BENCHMARK(putpixel_measure)->Name("putpixel/measure");
BENCHMARK(putpixel_floor)->Name("putpixel/floor");
