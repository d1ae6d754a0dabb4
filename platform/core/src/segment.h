// The one line walker behind every line and polygon outline: nearest-pixel
// rule, clipped once to the page, then stepped without further checks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "span_fill.h"
#include "velmora/core/canvas.h"

namespace velmora::core {

// Exact intermediate products of coordinates far outside the 16-bit range.
__extension__ using Wide = __int128;

// A plot receives each visited pixel with its coordinates. Before the walk it
// learns the index (counted from the caller's first end point) of the first
// pixel it will see, and whether the indices then rise (+1) or fall (-1).
// Plots that write one colour whatever the position set `solid`, which lets
// horizontal runs go out as one memset.
struct SolidPlot {
  static constexpr bool solid = true;
  std::uint8_t color;
  void start(std::int64_t, int) {}
  void operator()(std::uint8_t& pixel, int, int) const { pixel = color; }
};

namespace segment_detail {

inline std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

// Below this, products of a length and a rise fit in 64 bits (any 16-bit
// line, and far more); beyond it the exact products need 128.
inline constexpr std::int64_t narrow_limit = std::int64_t{1} << 30;

// floor(numerator / denominator) and its remainder, for numerator >= 0 and
// denominator > 0.
template <class Int>
std::pair<std::int64_t, std::int64_t> divide(Int numerator, Int denominator) {
  return {static_cast<std::int64_t>(numerator / denominator),
          static_cast<std::int64_t>(numerator % denominator)};
}

// The minor offset of step i is floor((2 i rise + length - 1) / (2 length)):
// the nearest pixel, with exact ties going towards the walk's start.
// This is the first step whose offset reaches `offset` (1 <= offset <= rise).
template <class Int>
std::int64_t first_step_reaching(std::int64_t offset, std::int64_t length, std::int64_t rise) {
  const Int numerator = Int{2} * length * offset - length + 1;
  const Int denominator = Int{2} * rise;
  return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
}

}  // namespace segment_detail

// Visits the pixels of the segment (x1, y1)-(x2, y2) that lie on the page.
// Each step along the major axis (x when |dx| >= |dy|) visits one pixel whose
// minor coordinate is the one nearest the exact line; exact ties go to the
// end with the smaller major coordinate, so both directions give one set.
template <class Plot>
void walk_segment(PageWriter page, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2, Plot& plot) {
  using segment_detail::magnitude;

  const bool x_major = magnitude(x2 - x1) >= magnitude(y2 - y1);
  const bool reversed = x_major ? x2 < x1 : y2 < y1;
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int64_t major_start = x_major ? x1 : y1;
  const std::int64_t minor_start = x_major ? y1 : x1;
  const std::int64_t length = x_major ? x2 - x1 : y2 - y1;
  const std::int64_t minor_delta = x_major ? y2 - y1 : x2 - x1;
  const std::int64_t rise = magnitude(minor_delta);
  const int sign = minor_delta < 0 ? -1 : 1;
  const std::int64_t major_last = (x_major ? page.width : page.height) - 1;
  const std::int64_t minor_last = (x_major ? page.height : page.width) - 1;

  std::int64_t first = 0;
  std::int64_t last = length;
  const bool on_page = major_start >= 0 && major_start + length <= major_last &&
                       minor_start >= 0 && minor_start <= minor_last &&
                       minor_start + minor_delta >= 0 && minor_start + minor_delta <= minor_last;
  if (!on_page) {
    // Steps whose major coordinate is on the page...
    first = std::max<std::int64_t>(0, -major_start);
    last = std::min(length, major_last - major_start);
    // ...and whose minor offset keeps the minor coordinate on it.
    const std::int64_t lowest = sign > 0 ? -minor_start : minor_start - minor_last;
    const std::int64_t highest = sign > 0 ? minor_last - minor_start : minor_start;
    if (highest < 0 || lowest > rise) return;
    const bool narrow = length < segment_detail::narrow_limit;  // rise <= length
    const auto first_step_reaching = [&](std::int64_t offset) {
      return narrow ? segment_detail::first_step_reaching<std::int64_t>(offset, length, rise)
                    : segment_detail::first_step_reaching<Wide>(offset, length, rise);
    };
    if (lowest > 0) first = std::max(first, first_step_reaching(lowest));
    if (highest < rise) last = std::min(last, first_step_reaching(highest + 1) - 1);
    if (first > last) return;
  }

  // Offset and error term at the first step on the page.
  const std::int64_t two_length = 2 * length;
  const std::int64_t two_rise = 2 * rise;
  std::int64_t offset = 0;
  std::int64_t rest = length - 1;
  if (first > 0 && rise > 0) {
    const bool narrow = length < segment_detail::narrow_limit;
    std::tie(offset, rest) =
        narrow ? segment_detail::divide<std::int64_t>(2 * first * rise + length - 1, two_length)
               : segment_detail::divide<Wide>(Wide{2} * first * rise + length - 1, two_length);
  }

  const std::int64_t major = major_start + first;
  const std::int64_t minor = minor_start + sign * offset;
  int x = static_cast<int>(x_major ? major : minor);
  int y = static_cast<int>(x_major ? minor : major);
  const std::int64_t count = last - first + 1;
  std::ptrdiff_t index = static_cast<std::ptrdiff_t>(y) * page.stride + x;

  if constexpr (Plot::solid) {
    if (x_major) {  // a run a row, each stored at once
      std::uint8_t* const pixels = page.pixels;
      const std::uint8_t color = plot.color;
      const std::ptrdiff_t row_step = sign * page.stride;
      std::ptrdiff_t run = index;
      for (std::int64_t n = 1; n < count; ++n) {
        ++index;
        rest += two_rise;
        if (rest >= two_length) {
          rest -= two_length;
          fill_bytes(pixels + run, static_cast<std::size_t>(index - run), color);
          index += row_step;
          run = index;
        }
      }
      fill_bytes(pixels + run, static_cast<std::size_t>(index - run + 1), color);
      return;
    }
  }

  // The page and the plot in locals: a byte store may alias anything, and
  // they would be read again after every pixel.
  Plot local_plot = plot;
  std::uint8_t* const pixels = page.pixels;
  local_plot.start(reversed ? length - first : first, reversed ? -1 : 1);
  const std::ptrdiff_t major_step = x_major ? 1 : page.stride;
  const std::ptrdiff_t minor_step = x_major ? sign * page.stride : sign;
  const int major_dx = x_major ? 1 : 0;
  const int minor_dx = x_major ? 0 : sign;
  if (rise == 0) {  // straight along an axis: no error term to keep
    for (std::int64_t n = 0; n < count; ++n) {
      local_plot(pixels[index], x, y);
      index += major_step;
      x += major_dx;
      y += 1 - major_dx;
    }
  } else {
    for (std::int64_t n = 0; n < count; ++n) {
      local_plot(pixels[index], x, y);
      index += major_step;
      x += major_dx;
      y += 1 - major_dx;
      rest += two_rise;
      if (rest >= two_length) {
        rest -= two_length;
        index += minor_step;
        x += minor_dx;
        y += sign - minor_dx;
      }
    }
  }
  plot = local_plot;
}

}  // namespace velmora::core
