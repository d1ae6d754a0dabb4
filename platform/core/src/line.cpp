/*
 * Draws lines and open polylines by picking a plot from the line pattern and passing it to the
 * segment walker, which clips to the page. The pattern counts from each line's own first point, so
 * it restarts at every vertex of a polyline.
 */
#include <cstdint>

#include "segment.h"
#include "velmora/core/canvas.h"

namespace velmora::core {
namespace {

// Sets the pixels under the one bits of a 16-bit pattern whose top bit falls
// on the line's first pixel.
struct PatternPlot {
  static constexpr bool solid = false;
  std::uint8_t color;
  std::uint16_t pattern;
  unsigned phase = 0;
  unsigned advance = 1;
  void start(std::int64_t first_index, int direction) {
    // Pixels clipped off still count: a walk entering the page at index 18 starts at phase 2,
    // testing bit 13.
    phase = static_cast<unsigned>(first_index & 15);
    // Adding 15 modulo 16 steps back by one, for walks towards the first end point.
    advance = direction > 0 ? 1u : 15u;
  }
  void operator()(std::uint8_t& pixel, int, int) {
    if ((pattern >> (15 - phase)) & 1u) pixel = color;
    phase = (phase + advance) & 15u;
  }
};

template <class Plot>
void walk_thick(PageWriter page, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2, int thickness, Plot& plot) {
  if (thickness != 3) {
    walk_segment(page, x1, y1, x2, y2, plot);
    return;
  }
  // The neighbours across the minor axis: the same line moved by one pixel.
  const bool x_major = segment_detail::magnitude(x2 - x1) >= segment_detail::magnitude(y2 - y1);
  const std::int64_t dx = x_major ? 0 : 1;
  const std::int64_t dy = x_major ? 1 : 0;
  for (int side = -1; side <= 1; ++side) {
    // Each patterned walk calls start afresh, so all three lines show the same bit at the same
    // step.
    walk_segment(page, x1 + side * dx, y1 + side * dy, x2 + side * dx, y2 + side * dy, plot);
  }
}

}  // namespace

void Canvas::line(int x1, int y1, int x2, int y2) {
  const std::uint16_t pattern = settings_.line_pattern;
  if (pattern == 0) return;
  const PageWriter page = writer();
  const std::uint8_t color = masked(settings_.color);
  if (pattern == 0xFFFF) {
    SolidPlot plot{color};
    walk_thick(page, x1, y1, x2, y2, settings_.thickness, plot);
  } else {
    PatternPlot plot{color, pattern};
    walk_thick(page, x1, y1, x2, y2, settings_.thickness, plot);
  }
}

void Canvas::draw_poly(std::span<const Point16> points) {
  // A lone point gives the loop no segment, so it becomes a zero-length line of one step; an empty
  // span draws nothing.
  if (points.size() == 1) line(points[0].x, points[0].y, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) {
    line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
}

}  // namespace velmora::core
