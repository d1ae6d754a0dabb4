// fillpoly of 40 x 40 squares against memset of the same 40 spans of each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "open_graphics.h"
#include "velmora/graphics.h"

namespace {

constexpr int side = 40;

struct Square {
  int x, y, color;
};

// A grid of squares over the whole screen, overlapping by half a side.
const std::vector<Square>& squares() {
  // Built on the first call and shared by both benchmarks, so they paint the same squares in the
  // same order.
  static const std::vector<Square> grid = [] {
    std::vector<Square> s;
    // Origins step by 20 while a square still fits: y runs from 0 to 440 and x from 0 to 600,
    // giving 23 rows of 31, or 713 squares. Colours cycle through 1 to 15.
    for (int y = 0; y + side <= 480; y += side / 2)
      for (int x = 0; x + side <= 640; x += side / 2) s.push_back({x, y, 1 + static_cast<int>(s.size() % 15)});
    return s;
  }();
  return grid;
}

void fillpoly_measure(benchmark::State& state) {
  velmora::bench::open_vga();
  for (auto _ : state) {
    for (const auto& q : squares()) {
      // Corners name pixels inside the square, so a side of 40 ends at offset 39; from x = 600
      // that is 639, the last column.
      const int last = side - 1;
      const int corners[] = {q.x, q.y, q.x + last, q.y, q.x + last, q.y + last, q.x, q.y + last};
      // With outline and fill in one colour, the result matches the floor's single-colour spans.
      setcolor(q.color);
      setfillstyle(SOLID_FILL, q.color);
      fillpoly(4, corners);
    }
    benchmark::ClobberMemory();
  }
  state.counters["goal"] = 2.0;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(squares().size()));
  closegraph();
}

void fillpoly_floor(benchmark::State& state) {
  auto page = velmora::bench::vga_page();
  for (auto _ : state) {
    for (const auto& q : squares())
      for (int y = q.y; y < q.y + side; ++y)
        std::memset(page.data() + y * 640 + q.x, q.color, side);
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(squares().size()));
}

}  // namespace

BENCHMARK(fillpoly_measure)->Name("fillpoly/measure");
BENCHMARK(fillpoly_floor)->Name("fillpoly/floor");
