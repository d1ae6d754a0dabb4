/*
 * Holds the default colours for 2, 4, 16 and 256 colour modes as compile-time tables and hands out
 * a view of the one that fits. Any other count gives an empty span, which callers must expect.
 */
#include "velmora/core/palette.h"

#include <array>

namespace velmora::core {
namespace {

constexpr std::array<Rgb, 2> two_colors{{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}}};

constexpr std::array<Rgb, 4> four_colors{{
    {0x00, 0x00, 0x00}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}};

constexpr std::array<Rgb, 16> sixteen_colors{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}}};

// The 16 standard colours, a 6x6x6 colour cube, then a 24-step grey ramp that
// leaves out black and white (the cube has both).
constexpr std::array<Rgb, 256> make_256_colors() {
  std::array<Rgb, 256> colors{};
  std::size_t next = 0;
  for (const Rgb& c : sixteen_colors) colors[next++] = c;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        // Blue runs fastest, so a cube colour sits at 16 + 36 r + 6 g + b: pure red (5, 0, 0) is
        // entry 196. The factor 51 spreads 0 to 5 over 0 to 255.
        colors[next++] = Rgb{static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
                             static_cast<std::uint8_t>(51 * b)};
      }
    }
  }
  for (int step = 0; step < 24; ++step) {
    // Levels run from 8 to 238 in entries 232 to 255, filling the array exactly: 16 + 216 + 24 =
    // 256.
    const auto level = static_cast<std::uint8_t>(8 + 10 * step);
    colors[next++] = Rgb{level, level, level};
  }
  return colors;
}

constexpr std::array<Rgb, 256> two_hundred_fifty_six_colors = make_256_colors();

}  // namespace

std::span<const Rgb> default_palette(int colors) {
  switch (colors) {
    case 2: return two_colors;
    case 4: return four_colors;
    case 16: return sixteen_colors;
    case 256: return two_hundred_fifty_six_colors;
    default: return {};
  }
}

}  // namespace velmora::core
