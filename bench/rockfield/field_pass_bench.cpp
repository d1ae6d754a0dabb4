// Passes of the rock field (every rock advanced, collisions resolved) against
// storing the pixels those passes draw straight into a page, and against
// handing the same pixels to putpixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <velmora/graphics.h>
#include <velmora/runtime.h>
#include <velmora/testing.h>

#include "rock_field.h"
#include "velmora/bench/pixel_stores.h"

Display* disp = nullptr;

namespace {

constexpr int passes_per_run = 256;

using velmora::bench::PixelStore;

// Records each pixel where the wrap display puts it.
class StoreRecorder : public Wrap_Raster_Display {
 public:
  StoreRecorder() : Wrap_Raster_Display(nullptr, 0, 0) {}
  void Plot(int x, int y, int color) override {
    stores.push_back(velmora::bench::store_at((x % 640 + 640) % 640, (y % 480 + 480) % 480, color));
  }
  std::vector<PixelStore> stores;
};

// The starting table of seed 7 on a clear screen, as every run begins.
void start_run() {
  remove_all_rocks();
  cleardevice();
  restart_bounce_count();
  velmora::srand(7);
  create_starting_rocks();
}

void run_passes() {
  for (int pass = 0; pass < passes_per_run; ++pass) {
    advance_rocks();
    check_collisions();
  }
}

void open_display(Display* display) {
  disp = display;
  if (Bigs == nullptr) create_rock_shapes();
}

void close_display() {
  remove_all_rocks();
  delete disp;
  disp = nullptr;
}

std::vector<PixelStore> recorded_run() {
  velmora::testing::reset({});
  auto* recorder = new StoreRecorder;
  open_display(recorder);
  start_run();
  recorder->stores.clear();
  run_passes();
  std::vector<PixelStore> stores = std::move(recorder->stores);
  close_display();
  return stores;
}

void field_pass_measure(benchmark::State& state) {
  const std::size_t pixels = recorded_run().size();
  velmora::testing::reset({});
  open_display(new Wrap_Raster_Display(nullptr, 0, 0));
  for (auto _ : state) {
    state.PauseTiming();
    start_run();
    state.ResumeTiming();
    run_passes();
    benchmark::ClobberMemory();
  }
  close_display();
  state.counters["goal"] = 3.0;
  state.counters["passes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * passes_per_run,
                         benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pixels));
}

void field_pass_floor(benchmark::State& state) { velmora::bench::replay_raw(state, recorded_run()); }

void field_pass_over_putpixel_measure(benchmark::State& state) {
  field_pass_measure(state);
  state.counters["goal"] = 2.0;
}

void field_pass_over_putpixel_floor(benchmark::State& state) {
  const std::vector<PixelStore> stores = recorded_run();
  velmora::testing::reset({});
  Wrap_Raster_Display screen(nullptr, 0, 0);
  velmora::bench::replay_through_putpixel(state, stores);
}

}  // namespace

// One iteration is a run of 256 passes from the starting table of seed 7.
BENCHMARK(field_pass_measure)->Name("field_pass/measure")->Unit(benchmark::kMicrosecond);
BENCHMARK(field_pass_floor)->Name("field_pass/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(field_pass_over_putpixel_measure)
    ->Name("field_pass_over_putpixel/measure")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(field_pass_over_putpixel_floor)
    ->Name("field_pass_over_putpixel/floor")
    ->Unit(benchmark::kMicrosecond);
