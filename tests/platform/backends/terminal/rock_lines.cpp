/*
 * Finds thin coloured lines in a screenshot by scanning its rows for a pixel of the colour with
 * black close by on both sides.
 */
#include "rock_lines.h"

#include <cstdlib>

namespace velmora::terminal_test {
namespace {

bool near(test_support::RgbPixel p, int r, int g, int b) {
  return std::abs(p.r - r) <= 4 && std::abs(p.g - g) <= 4 && std::abs(p.b - b) <= 4;
}

}  // namespace

bool thin_in(const test_support::RgbImage& image, int r, int g, int b) {
  for (int y = 0; y < image.height; ++y) {
    // These bounds keep x - 1 and x + 2 inside the row; an image under five pixels wide never
    // matches.
    for (int x = 1; x + 3 < image.width; ++x) {
      if (!near(image.at(x, y), r, g, b) || !near(image.at(x - 1, y), 0, 0, 0)) continue;
      if (near(image.at(x + 1, y), 0, 0, 0) || near(image.at(x + 2, y), 0, 0, 0)) return true;
    }
  }
  return false;
}

bool shows_rock_lines(const test_support::RgbImage& image) {
  return thin_in(image, 0x55, 0x55, 0xFF) && thin_in(image, 0x55, 0xFF, 0x55) && thin_in(image, 0xFF, 0x55, 0x55);
}

}  // namespace velmora::terminal_test
