// The floors of drawings that go pixel by pixel: the stores a drawing made,
// recorded once, replayed straight into a page, or handed to putpixel.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <velmora/graphics.h>

namespace velmora::bench {

// One pixel stored: its offset in a 640-pixel-wide page and its colour.
struct PixelStore {
  std::uint32_t offset;
  std::uint8_t color;
};

inline PixelStore store_at(int x, int y, int color) {
  return {static_cast<std::uint32_t>(y * 640 + x), static_cast<std::uint8_t>(color)};
}

// The least any drawing of these pixels costs: each one stored into a page
// in memory.
inline void replay_raw(benchmark::State& state, const std::vector<PixelStore>& stores) {
  std::vector<std::uint8_t> page(640 * 480);
  for (auto _ : state) {
    for (const PixelStore& s : stores) page[s.offset] = s.color;
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stores.size()));
}

// What any drawing of these pixels through the classic API costs at least:
// each one handed to putpixel. Graphics must be open.
inline void replay_through_putpixel(benchmark::State& state, const std::vector<PixelStore>& stores) {
  // A drawing that stores straight into the page may well beat it.
  state.SetLabel("the same pixels, each through putpixel");
  for (auto _ : state) {
    for (const PixelStore& s : stores) {
      putpixel(static_cast<int>(s.offset % 640), static_cast<int>(s.offset / 640), s.color);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stores.size()));
}

}  // namespace velmora::bench
