// cleardevice against memset of one page.
#include <benchmark/benchmark.h>

#include <cstring>

#include "open_graphics.h"
#include "velmora/graphics.h"

namespace {

// Both sides count one byte per pixel of a 640 x 480 page, so their throughputs compare directly.
void cleardevice_measure(benchmark::State& state) {
  velmora::bench::open_vga();
  for (auto _ : state) {
    cleardevice();
    benchmark::ClobberMemory();
  }
  state.counters["goal"] = 1.3;
  state.SetBytesProcessed(state.iterations() * 640 * 480);
  closegraph();
}

void cleardevice_floor(benchmark::State& state) {
  auto page = velmora::bench::vga_page();
  for (auto _ : state) {
    std::memset(page.data(), 0, page.size());
    // Nothing reads the page, so without these two barriers the compiler could drop the memset and
    // the floor would time an empty loop.
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}

}  // namespace

BENCHMARK(cleardevice_measure)->Name("cleardevice/measure");
BENCHMARK(cleardevice_floor)->Name("cleardevice/floor");
