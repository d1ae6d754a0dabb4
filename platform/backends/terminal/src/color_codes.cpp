/*
 * Turns an RGB colour into SGR parameters, without keeping state. Truecolor sends the components
 * unchanged; indexed depth first looks for an exact match in the 16-colour palette, then searches
 * the cube and greys by squared distance.
 */
#include "color_codes.h"

#include <array>

namespace velmora::backends::terminal {
namespace {

// The classic colour order (blue before red) against the terminal's.
constexpr std::array<int, 16> terminal_index_of_classic{0, 4, 2, 6, 1, 5, 3, 7,
                                                        8, 12, 10, 14, 9, 13, 11, 15};

constexpr std::array<int, 6> cube_levels{0, 95, 135, 175, 215, 255};

int distance(core::Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// The levels are unevenly spaced, so they are searched. A tie keeps the lower level: 115 is 20
// from both 95 and 135 and gives 95.
int nearest_cube_level(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    const int d = value - cube_levels[i], best_d = value - cube_levels[best];
    if (d * d < best_d * best_d) best = i;
  }
  return best;
}

// Rounding each channel separately finds the nearest cube colour, because the squared distance is
// a sum over channels. A grey must be strictly nearer to win: (100,100,100) is 75 from cube entry
// 59 but 12 from grey 98, so it becomes 241.
int nearest_of_cube_and_greys(core::Rgb c) {
  const int r = nearest_cube_level(c.r), g = nearest_cube_level(c.g), b = nearest_cube_level(c.b);
  int best = 16 + 36 * r + 6 * g + b;
  int best_distance = distance(c, cube_levels[r], cube_levels[g], cube_levels[b]);
  for (int step = 0; step < 24; ++step) {
    const int level = 8 + 10 * step;
    const int d = distance(c, level, level, level);
    if (d < best_distance) {
      best = 232 + step;
      best_distance = d;
    }
  }
  return best;
}

// As foreground, index 12 gives "94" and index 200 gives "38;5;200".
std::string sgr_of_index(int index, int base_normal, int base_bright, int extended) {
  if (index < 8) return std::to_string(base_normal + index);
  if (index < 16) return std::to_string(base_bright + index - 8);
  return std::to_string(extended) + ";5;" + std::to_string(index);
}

std::string rgb(int extended, core::Rgb c) {
  return std::to_string(extended) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
         std::to_string(c.b);
}

}  // namespace

ColorDepth color_depth(std::optional<std::string_view> colorterm) {
  if (colorterm && (*colorterm == "truecolor" || *colorterm == "24bit")) return ColorDepth::truecolor;
  return ColorDepth::indexed;
}

// One step off in any channel misses the exact match and goes to the cube and greys.
int indexed_color(core::Rgb color) {
  const auto classic = core::default_palette(16);
  for (std::size_t i = 0; i < classic.size(); ++i) {
    if (classic[i] == color) return terminal_index_of_classic[i];
  }
  return nearest_of_cube_and_greys(color);
}

ColorCode color_code(core::Rgb color, ColorDepth depth) {
  if (depth == ColorDepth::truecolor) return {rgb(38, color), rgb(48, color)};
  const int index = indexed_color(color);
  return {sgr_of_index(index, 30, 90, 38), sgr_of_index(index, 40, 100, 48)};
}

}  // namespace velmora::backends::terminal
