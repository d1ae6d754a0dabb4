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

// Rows [top, bottom) of a page.
struct Rows {
  int top;
  int bottom;
  friend bool operator==(const Rows&, const Rows&) = default;
  bool empty() const { return bottom <= top; }
  // The smallest range holding both.
  Rows joined(Rows other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    return {top < other.top ? top : other.top, bottom > other.bottom ? bottom : other.bottom};
  }
};

// The pixels where after differs from before (both size.width * size.height
// colour numbers), as a few rectangles: in each strip of 32 columns, runs of
// changed rows (a few unchanged rows between them are taken along), each as
// wide as its changes. Empty when nothing changed. Only the rows of within
// are looked at: a caller that knows the others are alike says so.
std::vector<Rect> changed_rects(const std::uint8_t* before, const std::uint8_t* after, Size size);
std::vector<Rect> changed_rects(const std::uint8_t* before, const std::uint8_t* after, Size size, Rows within);

// Copies the rows of from that differ from into over into: the range of
// the rows that differed, empty when none did.
Rows copy_changed_rows(const std::uint8_t* from, std::uint8_t* into, Size size);

}  // namespace velmora::core
