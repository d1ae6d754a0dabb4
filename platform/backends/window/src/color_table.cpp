/*
 * Turns a palette into a table of 256 ready pixel values, either in a given SDL format or as fixed
 * ARGB, starting from black and overwriting the entries the palette has.
 */
#include "color_table.h"

#include <algorithm>

namespace velmora::backends::window {

ColorTable color_table(std::span<const core::Rgb> palette, const SDL_PixelFormat* format) {
  ColorTable table{};
  table.fill(SDL_MapRGB(format, 0, 0, 0));
  std::size_t count = std::min(palette.size(), table.size());
  for (std::size_t i = 0; i < count; ++i)
    table[i] = SDL_MapRGB(format, palette[i].r, palette[i].g, palette[i].b);
  return table;
}

ColorTable argb_table(std::span<const core::Rgb> palette) {
  ColorTable table{};
  table.fill(0xFF000000u);
  // Palette entries beyond 256 are left out.
  std::size_t count = std::min(palette.size(), table.size());
  // Red 1, green 2, blue 3 becomes 0xFF010203.
  for (std::size_t i = 0; i < count; ++i)
    table[i] = 0xFF000000u | std::uint32_t{palette[i].r} << 16 | std::uint32_t{palette[i].g} << 8 |
               palette[i].b;
  return table;
}

}  // namespace velmora::backends::window
