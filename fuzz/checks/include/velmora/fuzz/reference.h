// Slow, independent pictures of what the core must draw, pixel by pixel.
// Nothing here shares code with the core: lines by exact rounding at each
// step, fills by the even-odd test at each pixel's integer centre.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "velmora/core/canvas.h"

namespace velmora::fuzz {

// One flag a pixel, width * height, row by row.
class PixelSet {
 public:
  PixelSet(int width, int height)
      : width_(width), height_(height), flags_(static_cast<std::size_t>(width) * height, 0) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return flags_[index(x, y)] != 0; }
  // Points off the surface are ignored.
  void add(std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) flags_[index(static_cast<int>(x), static_cast<int>(y))] = 1;
  }
  // Every member's eight neighbours join it.
  PixelSet dilated() const;

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<std::uint8_t> flags_;
};

// The line style a reference line is drawn in.
struct Stroke {
  std::uint16_t pattern = 0xFFFF;  // top bit on the first end point's pixel
  int thickness = 1;               // 3: also the line moved one pixel across its minor axis
};

// Adds the pixels of the segment a-b: one pixel for every major coordinate
// (x when |dx| >= |dy|) from end to end, at the minor coordinate nearest the
// exact line, exact ties towards the end with the smaller major coordinate.
void add_line(PixelSet& set, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              Stroke stroke = {});
// Open polyline through the points (a single point draws itself).
void add_polyline(PixelSet& set, std::span<const core::Point16> points, Stroke stroke = {});
// Closed outline: the polyline and the edge from the last point back to the first.
void add_outline(PixelSet& set, std::span<const core::Point16> points, Stroke stroke = {});

// Even-odd rule at the point (x, y); points on an edge may go either way.
bool inside_even_odd(std::span<const core::Point16> polygon, std::int64_t x, std::int64_t y);
// Every pixel of the polygon's on-screen bounding box whose centre is inside.
void add_interior(PixelSet& set, std::span<const core::Point16> polygon);

}  // namespace velmora::fuzz
