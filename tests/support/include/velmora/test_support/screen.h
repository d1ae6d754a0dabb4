// The classic API's screen in a test or a probe program: opening it as a
// program does, and reading back what was drawn.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "velmora/graphics.h"

namespace velmora::test_support {

// Every built-in driver, in the order the programs register them.
inline const std::array<const DriverImage*, 6> all_drivers{
    &CGA_driver, &EGAVGA_driver, &IBM8514_driver, &Herc_driver, &ATT_driver, &PC3270_driver};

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
// How many there are.
int lit_count(int page = 0);

}  // namespace velmora::test_support
