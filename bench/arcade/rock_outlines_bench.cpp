// Fourteen rock sprites erased and redrawn on a Wrap_Raster_Display, as one
// pass of the rock field moves them, against storing the same pixels raw and
// against handing them to putpixel one by one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <sprites/asterlib.h>
#include <displays/displays.h>
#include <sprites/sprite.h>
#include "velmora/bench/pixel_stores.h"

namespace {

using velmora::bench::PixelStore;

// Records the pixels as they reach the screen, folded as the wrap display folds them.
class StoreRecorder : public Wrap_Raster_Display {
 public:
  StoreRecorder() : Wrap_Raster_Display(nullptr, 0, 0) {}
  void Plot(int x, int y, int color) override {
    stores.push_back(velmora::bench::store_at((x % 640 + 640) % 640, (y % 480 + 480) % 480, color));
  }
  std::vector<PixelStore> stores;
};

// Two big, four medium and eight small rocks spread over the screen, some
// across its edges, each moving by its own velocity.
class RockSet {
 public:
  explicit RockSet(Display* display) {
    for (int i = 0; i < 14; ++i) {
      Visual* shape = i < 2 ? static_cast<Visual*>(&big) : i < 6 ? static_cast<Visual*>(&medium)
                                                             : static_cast<Visual*>(&small);
      const int x = (i * 97) % 640, y = (i * 61) % 480;
      const int vx = i % 2 == 0 ? 1 + i % 5 : -(1 + i % 7), vy = i % 3 == 0 ? -(1 + i % 4) : 1 + i % 6;
      sprites.emplace_back(new Sprite(display, shape, x, y, vx, vy, 0, 0, -1, -1, Edge_Wrap, 1));
    }
  }
  void pass() {
    for (auto& sprite : sprites) sprite->Advance();
  }
  Big_Rock big{9};
  Med_Rock medium{10};
  Small_Rock small{12};
  std::vector<std::unique_ptr<Sprite>> sprites;
};

// Every pass erases and draws each outline once, and an outline has the same
// number of pixels wherever it is, so one recorded pass stands for all.
std::vector<PixelStore> one_pass_of_stores() {
  velmora::testing::reset({});
  StoreRecorder recorder;
  RockSet rocks(&recorder);
  recorder.stores.clear();
  rocks.pass();
  return recorder.stores;
}

void rock_outlines_measure(benchmark::State& state) {
  const std::size_t pixels = one_pass_of_stores().size();
  velmora::testing::reset({});
  Wrap_Raster_Display display(nullptr, 0, 0);
  RockSet rocks(&display);
  for (auto _ : state) {
    rocks.pass();
    benchmark::ClobberMemory();
  }
  state.counters["goal"] = 3.0;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pixels));
}

void rock_outlines_floor(benchmark::State& state) {
  velmora::bench::replay_raw(state, one_pass_of_stores());
}

void rock_outlines_over_putpixel_floor(benchmark::State& state) {
  const std::vector<PixelStore> stores = one_pass_of_stores();
  velmora::testing::reset({});
  Wrap_Raster_Display display(nullptr, 0, 0);
  velmora::bench::replay_through_putpixel(state, stores);
}

void rock_outlines_over_putpixel_measure(benchmark::State& state) {
  rock_outlines_measure(state);
  state.counters["goal"] = 2.0;  // outlines are short lines: setting each up weighs
}

}  // namespace

BENCHMARK(rock_outlines_measure)->Name("rock_outlines/measure");
BENCHMARK(rock_outlines_floor)->Name("rock_outlines/floor");
BENCHMARK(rock_outlines_over_putpixel_measure)->Name("rock_outlines_over_putpixel/measure");
BENCHMARK(rock_outlines_over_putpixel_floor)->Name("rock_outlines_over_putpixel/floor");
