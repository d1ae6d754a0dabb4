/*
 * Builds the expected pixels of lines, outlines and polygon interiors with exact integer
 * arithmetic. Polylines and outlines are chains of add_line, which draws one thin line or three
 * side by side; a thin line steps along its longer axis and works out the other coordinate afresh
 * at each step, so no rounding error builds up. Interiors come from a separate test at each pixel
 * of the polygon's box. The add functions set flags and clear none, so shapes can be joined in one
 * set.
 */
#include "velmora/fuzz/reference.h"

#include <algorithm>
#include <utility>

namespace velmora::fuzz {
namespace {

// Ends may be any int, so two differences can each come near 2^32 and their product would not fit
// 64 signed bits.
__extension__ using Wide = __int128;

std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

// num / den rounded to the nearest integer, exact halves towards zero (den > 0).
std::int64_t nearest_halves_to_zero(Wide num, Wide den) {
  // Division drops the fraction, and the strict comparisons leave an exact half there: 3/2 gives 1
  // and -3/2 gives -1, while 5/3 gives 2.
  const Wide quotient = num / den;
  const Wide remainder = num % den;  // has the sign of num
  if (2 * remainder > den) return static_cast<std::int64_t>(quotient + 1);
  if (-2 * remainder > den) return static_cast<std::int64_t>(quotient - 1);
  return static_cast<std::int64_t>(quotient);
}

void add_thin_line(PixelSet& set, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2, std::uint16_t pattern) {
  const bool x_major = magnitude(x2 - x1) >= magnitude(y2 - y1);
  // Major and minor coordinates of the caller's first and second end points.
  const std::int64_t first_major = x_major ? x1 : y1, first_minor = x_major ? y1 : x1;
  const std::int64_t second_major = x_major ? x2 : y2, second_minor = x_major ? y2 : x2;
  // Rounding is anchored at the end with the smaller major coordinate.
  const bool forward = first_major <= second_major;
  // Swapping the ends leaves the solid line's pixels the same: (0, 0)-(2, 1) and its reverse both
  // pass through (1, 0), as the half at x = 1 falls to the low end's y.
  const std::int64_t low_major = forward ? first_major : second_major;
  const std::int64_t low_minor = forward ? first_minor : second_minor;
  const std::int64_t high_major = forward ? second_major : first_major;
  const std::int64_t high_minor = forward ? second_minor : first_minor;
  const std::int64_t length = high_major - low_major;

  // Only major coordinates on the surface can give a visible pixel.
  const std::int64_t extent = x_major ? set.width() : set.height();
  const std::int64_t from = std::max<std::int64_t>(low_major, 0);
  const std::int64_t to = std::min<std::int64_t>(high_major, extent - 1);
  for (std::int64_t major = from; major <= to; ++major) {
    const std::int64_t minor =
        length == 0 ? low_minor
                    : low_minor + nearest_halves_to_zero(Wide{major - low_major} * (high_minor - low_minor), length);
    // The pattern follows the caller's direction, unlike the rounding. With 0xF0F0, a line from x
    // = 10 down to 0 draws 10 to 7 and skips 6 to 3.
    const std::int64_t index = magnitude(major - first_major);  // pixels from the first end
    if (((pattern >> (15 - index % 16)) & 1u) == 0) continue;
    if (x_major) set.add(major, minor); else set.add(minor, major);
  }
}

}  // namespace

// The result goes into a new set, so pixels just added do not spread further.
PixelSet PixelSet::dilated() const {
  PixelSet out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (!contains(x, y)) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) out.add(x + dx, y + dy);
      }
    }
  }
  return out;
}

void add_line(PixelSet& set, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              Stroke stroke) {
  if (stroke.thickness != 3) {
    add_thin_line(set, x1, y1, x2, y2, stroke.pattern);
    return;
  }
  // The same choice of axis as in add_thin_line. Both ends move together, which keeps the
  // differences and so the choice: a level line at y = 5 covers rows 4 to 6.
  const bool x_major = magnitude(x2 - x1) >= magnitude(y2 - y1);
  for (int side = -1; side <= 1; ++side) {
    const std::int64_t dx = x_major ? 0 : side, dy = x_major ? side : 0;
    add_thin_line(set, x1 + dx, y1 + dy, x2 + dx, y2 + dy, stroke.pattern);
  }
}

void add_polyline(PixelSet& set, std::span<const core::Point16> points, Stroke stroke) {
  if (points.size() == 1) add_line(set, points[0].x, points[0].y, points[0].x, points[0].y, stroke);
  // The pattern starts again at the first point of every edge.
  for (std::size_t i = 1; i < points.size(); ++i) {
    add_line(set, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, stroke);
  }
}

void add_outline(PixelSet& set, std::span<const core::Point16> points, Stroke stroke) {
  add_polyline(set, points, stroke);
  // With two points the closing edge runs back over the first, its pattern counted from the other
  // end, so it may fill gaps in a dashed line.
  if (points.size() > 1) {
    add_line(set, points.back().x, points.back().y, points.front().x, points.front().y, stroke);
  }
}

bool inside_even_odd(std::span<const core::Point16> polygon, std::int64_t x, std::int64_t y) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const std::int64_t ax = polygon[i].x, ay = polygon[i].y;
    const std::int64_t bx = polygon[j].x, by = polygon[j].y;
    // A vertex exactly on the row counts as not above it, so a line through a shared vertex is not
    // counted twice where the outline passes on. Level edges are skipped, so by - ay is not zero
    // below.
    if ((ay > y) == (by > y)) continue;
    // The edge crosses the row; is the crossing to the right of x?
    // x < ax + (y - ay) (bx - ax) / (by - ay), multiplied out by (by - ay).
    const std::int64_t lhs = (x - ax) * (by - ay);
    const std::int64_t rhs = (y - ay) * (bx - ax);
    // Multiplying by a negative by - ay turns the comparison round.
    if (by > ay ? lhs < rhs : lhs > rhs) inside = !inside;
  }
  return inside;
}

void add_interior(PixelSet& set, std::span<const core::Point16> polygon) {
  if (polygon.size() < 3) return;
  auto [left, right] = std::minmax_element(polygon.begin(), polygon.end(),
                                           [](auto a, auto b) { return a.x < b.x; });
  auto [top, bottom] = std::minmax_element(polygon.begin(), polygon.end(),
                                           [](auto a, auto b) { return a.y < b.y; });
  const int x0 = std::max<int>(left->x, 0), x1 = std::min<int>(right->x, set.width() - 1);
  const int y0 = std::max<int>(top->y, 0), y1 = std::min<int>(bottom->y, set.height() - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (inside_even_odd(polygon, x, y)) set.add(x, y);
    }
  }
}

}  // namespace velmora::fuzz
