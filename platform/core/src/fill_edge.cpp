#include "fill_edge.h"

#include <cstdlib>
#include <limits>

namespace velmora::core {
namespace {

constexpr Fixed one = Fixed{1} << 32;

// floor(numerator / denominator), denominator > 0. Most edges start on
// their top row and are steeper than 45 degrees: their quotients are 0 or
// -1, found without dividing.
std::int64_t floor_div(std::int64_t numerator, std::int64_t denominator) {
  if (numerator >= -denominator && numerator < denominator) return numerator < 0 ? -1 : 0;
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

// base + numerator / divisor, rounded up. It and k steps (also rounded up)
// of increment / divisor stay above the exact value by less than k + 2
// units, less than the 2^32 / divisor units to the next column: divisors
// here are below 2^17, and pages have far fewer than 2^14 rows.
Fixed fixed(int base, std::int64_t numerator, int divisor) {
  const std::int64_t whole = floor_div(numerator, divisor);
  const std::int64_t rest = numerator - whole * divisor;
  return (base + whole) * one + (rest * one + divisor - 1) / divisor;
}

}  // namespace

// Everything an edge keeps moves along it by dx / height a row.
FillEdge::FillEdge(Point16 a, Point16 b, int y, bool with_outline) {
  const Point16 top = a.y < b.y ? a : b;
  const Point16 bottom = a.y < b.y ? b : a;
  const int height = bottom.y - top.y, dx = bottom.x - top.x, down = y - top.y;
  y_top = y;
  y_bottom = bottom.y;
  x_least = std::min(top.x, bottom.x);
  x_most = std::max(top.x, bottom.x);
  outlined = with_outline;
  track.step = fixed(0, dx, height);
  crossing_row = std::numeric_limits<int>::min();
  top_x = top.x;
  top_y = top.y;
  delta_x = dx;
  delta_y = height;
  const int length = std::abs(dx);
  if (!with_outline) {  // ceil(top.x + down dx / height)
    track.lo = track.hi = fixed(top.x, std::int64_t{down} * dx + height - 1, height);
  } else if (length < height) {
    // Steep: the walker's pixel of row top.y + i is top.x moved by
    // floor((2 i length + height - 1) / (2 height)) towards bottom.x.
    const std::int64_t across = 2 * std::int64_t{length} * down;
    track.lo = dx >= 0 ? fixed(top.x, height - 1 + across, 2 * height)
                       : fixed(top.x, height - across, 2 * height);
    track.hi = track.lo + one;
  } else if (dx > 0) {
    // Shallow, walked from its left end: its run on the k-th row from there
    // starts at the first step whose nearest row is k,
    // s(k) = ceil((2 k length - length + 1) / (2 height)) for k >= 1, and
    // ends where the next row's starts. From the top, row y runs from
    // top.x + s(down) to top.x + s(down + 1).
    track.lo = fixed(top.x, 2 * std::int64_t{length} * down - length + 2 * height, 2 * height);
    track.hi = track.lo + track.step;
  } else {
    // From the bottom, row y runs from bottom.x + s(k) to bottom.x + s(k + 1),
    // k = bottom.y - y.
    track.hi = fixed(bottom.x, 2 * std::int64_t{length} * (height - down) + length + 2 * height,
                     2 * height);
    track.lo = track.hi + track.step;
  }
}

// ceil(top.x + (y - top.y) dx / height).
void FillEdge::cross_row(int y) {
  if (crossing_row == y) return;
  const std::int64_t down = y - top_y;
  crossing = fixed(top_x, down * delta_x + delta_y - 1, delta_y);
  crossing_row = y;
}

}  // namespace velmora::core
