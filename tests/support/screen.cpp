/*
 * Opens the graphics screen and reads its pages back as the pixels whose colour is not 0.
 * lit_points builds on lit_pixels, while lit_count scans the page itself. Positions are worked out
 * from getmaxx, so the screen must be open before lit_pixels or lit_points is called.
 */
#include "velmora/test_support/screen.h"

#include <algorithm>
#include <cstring>

#include "velmora/graphics.h"
#include "velmora/testing.h"

namespace velmora::test_support {

void open_vga_screen() {
  registerbgidriver(&EGAVGA_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

std::vector<LitPixel> lit_pixels(int page) {
  const std::vector<std::uint8_t> pixels = testing::page_pixels(page);
  const std::size_t size = pixels.size();
  const auto width = static_cast<std::size_t>(getmaxx() + 1);
  std::vector<LitPixel> lit;
  // Lit pixels are few, and long runs read whole screens: skip the dark
  // ones eight at a time.
  std::size_t i = 0;
  while (i < size) {
    std::uint64_t eight = 0;
    // With fewer than eight bytes left, nothing is copied and the loop below looks at them one by
    // one.
    if (i + 8 <= size) std::memcpy(&eight, pixels.data() + i, 8);
    if (i + 8 <= size && eight == 0) {
      i += 8;
      continue;
    }
    for (const std::size_t end = std::min(size, i + 8); i < end; ++i) {
      // Rows follow each other without gaps: at a width of 640, index 1290 is x 10, y 2.
      if (pixels[i] != 0) lit.push_back({static_cast<int>(i % width), static_cast<int>(i / width), pixels[i]});
    }
  }
  return lit;
}

int lit_count(int page) {
  const std::vector<std::uint8_t> pixels = testing::page_pixels(page);
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t c) { return c != 0; }));
}

std::set<std::pair<int, int>> lit_points(int page) {
  std::set<std::pair<int, int>> points;
  for (const LitPixel& p : lit_pixels(page)) points.insert({p.x, p.y});
  return points;
}

}  // namespace velmora::test_support
