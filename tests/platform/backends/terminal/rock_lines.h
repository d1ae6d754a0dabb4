// What a screenshot of rockfield in a terminal that draws pixels must show:
// its rocks as lines as thin as the page's own, in their colours.
#pragma once

#include "velmora/test_support/png_image.h"

namespace velmora::terminal_test {

// Some pixel of the colour has black on its left and, at most two pixels on,
// black on its right.
bool thin_in(const test_support::RgbImage& image, int r, int g, int b);

// Light blue, light green and light red thin lines: rocks of the three sizes.
bool shows_rock_lines(const test_support::RgbImage& image);

}  // namespace velmora::terminal_test
