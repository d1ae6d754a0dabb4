/*
 * Finds the bounds of the non-zero pixels in one pass, then sizes a square from their longer side
 * and shifts it back inside the page where it would overhang.
 */
#include "icon_square.h"

#include <algorithm>

namespace velmora::desktop {

Square icon_square(std::span<const std::uint8_t> page, int width, int height, int smallest) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (page[static_cast<std::size_t>(y) * width + x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) left = right = width / 2, top = bottom = height / 2;
  const int drawn = std::max(right - left + 1, bottom - top + 1);
  // An eighth of a margin on each side keeps the picture off the icon's edge.
  const int side = std::min({std::max(drawn + drawn / 4, smallest), width, height});
  // Centres the side on low to high: 100 to 179 of 640 with side 100 starts at 90. As side is at
  // most extent, the clamp's bounds stay in order.
  const auto place = [side](int low, int high, int extent) {
    return std::clamp((low + high + 1 - side) / 2, 0, extent - side);
  };
  return {place(left, right, width), place(top, bottom, height), side};
}

}  // namespace velmora::desktop
