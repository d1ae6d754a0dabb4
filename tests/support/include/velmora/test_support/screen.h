// The classic API's screen in a test or a probe program: opening it as a
// program does, and reading back what was drawn.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace velmora::test_support {

// Registers the EGA/VGA driver and opens graphics by detection, as a
// program does: on the default adapter, 640 by 480 in 16 colours.
// graphresult() tells whether it opened.
void open_vga_screen();

// A pixel of a page in a colour other than 0.
struct LitPixel {
  int x, y;
  std::uint8_t color;
};

// The lit pixels of a page, row by row.
std::vector<LitPixel> lit_pixels(int page = 0);
// Only where they are.
std::set<std::pair<int, int>> lit_points(int page = 0);

}  // namespace velmora::test_support
