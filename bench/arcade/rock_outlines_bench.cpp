// Fourteen rock sprites erased and redrawn on a Wrap_Raster_Display, as one
// pass of the rock field moves them, against storing the same pixels raw and
// against handing them to putpixel one by one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include "asterlib.h"
#include "displays.h"
#include "sprite.h"

namespace {

struct Store {
  std::uint32_t offset;
  std::uint8_t color;
};

// Records the pixels as they reach the screen, folded as the wrap display folds them.
class StoreRecorder : public Wrap_Raster_Display {
 public:
  StoreRecorder() : Wrap_Raster_Display(nullptr, 0, 0) {}
  void Plot(int x, int y, int color) override {
    const int xw = ((x % 640) + 640) % 640, yw = ((y % 480) + 480) % 480;
    stores.push_back({static_cast<std::uint32_t>(yw * 640 + xw), static_cast<std::uint8_t>(color)});
  }
  std::vector<Store> stores;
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
std::vector<Store> one_pass_of_stores() {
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
  state.counters["goal"] = 2.5;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pixels));
}

void rock_outlines_floor(benchmark::State& state) {
  const std::vector<Store> stores = one_pass_of_stores();
  std::vector<std::uint8_t> page(640 * 480);
  for (auto _ : state) {
    for (const Store& s : stores) page[s.offset] = s.color;
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(stores.size()));
}

void rock_outlines_over_putpixel_floor(benchmark::State& state) {
  const std::vector<Store> stores = one_pass_of_stores();
  velmora::testing::reset({});
  Wrap_Raster_Display display(nullptr, 0, 0);
  for (auto _ : state) {
    for (const Store& s : stores) {
      putpixel(static_cast<int>(s.offset % 640), static_cast<int>(s.offset / 640), s.color);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(stores.size()));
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
