// What changed between two pages of the same size, as a few rectangles:
// most of a frame is the one before it, so a surface that shows or sends
// only those does the work of the change, not of the page.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::core {

struct Size {
  int width;
  int height;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x, y, width, height;
  friend bool operator==(const Rect&, const Rect&) = default;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The pixels where after differs from before (both size.width * size.height
// colour numbers), as a few rectangles: in each strip of 32 columns, runs of
// changed rows (a few unchanged rows between them are taken along), each as
// wide as its changes. Empty when nothing changed.
std::vector<Rect> changed_rects(const std::uint8_t* before, const std::uint8_t* after, Size size);

}  // namespace velmora::core
