// Raster_Display's line as a midpoint walk: its set-up for each quarter of
// the directions, and the stepping loops.
#pragma once

#include <cstddef>
#include <cstdint>

namespace displays_detail {

// The ten arguments of midpoint1 (along x: plots (u, v)) or midpoint2 (along
// y: plots (v, u)) but the colour; the _le steps apply while d <= 0.
struct Midpoint_Walk {
  bool along_x;
  int major_start, minor_start, major_end, major_step;
  int minor_step_le, minor_step_gt, d, d_step_le, d_step_gt;
};

// A line as its walk is set up: its ends and their 16-bit differences.
struct Line {
  std::int16_t x1, y1, x2, y2;
  int dx, dy;
};

// The walk of a line whose x and y move by x_step and y_step: the minor
// coordinate moves where the error 2 minor - major, which grows by 2 minor a
// step and falls by 2 major where it moves, is above 0, or where it is 0 or
// above when the line moves on a tie (passing exactly halfway between two
// pixels). The walk then keeps the error negated, so that the minor
// coordinate always moves on one side of d <= 0.
[[gnu::always_inline]] inline Midpoint_Walk walk_along(const Line& line, bool along_x, int x_step,
                                                       int y_step, bool moves_on_tie) {
  const int run = line.dx * x_step, rise = line.dy * y_step;  // |dx| and |dy|
  const int major = along_x ? run : rise, minor = along_x ? rise : run;
  const int major_step = along_x ? x_step : y_step, minor_step = along_x ? y_step : x_step;
  const int major_start = along_x ? line.x1 : line.y1, minor_start = along_x ? line.y1 : line.x1;
  const int major_end = along_x ? line.x2 : line.y2;
  // The minor steps, the first d and its increments, for d <= 0 then d > 0.
  if (moves_on_tie) {
    return {along_x,    major_start, minor_start,       major_end,           major_step,
            minor_step, 0,           major - 2 * minor, 2 * (major - minor), -2 * minor};
  }
  return {along_x, major_start, minor_start,       major_end, major_step,
          0,       minor_step,  2 * minor - major, 2 * minor, 2 * (minor - major)};
}

// Set up apart for each axis: picking each field by the axis costs more.
[[gnu::always_inline]] inline Midpoint_Walk walk_in_quarter(const Line& line, bool along_x,
                                                            int x_step, int y_step,
                                                            bool moves_on_tie) {
  return along_x ? walk_along(line, true, x_step, y_step, moves_on_tie)
                 : walk_along(line, false, x_step, y_step, moves_on_tie);
}

// The walk of the line (x1, y1)-(x2, y2) on the 16-bit plane; a single point
// is a walk of one step along x.
[[gnu::always_inline]] inline Midpoint_Walk walk_of(std::int16_t x1, std::int16_t y1,
                                                    std::int16_t x2, std::int16_t y2) {
  // Sixteen-bit differences, wrapping as the coordinates do.
  const int dx = static_cast<std::int16_t>(x2 - x1), dy = static_cast<std::int16_t>(y2 - y1);
  if (dx == 0 && dy == 0) return {true, x1, y1, x1, +1, 0, 0, 0, 0, 0};
  const Line line{x1, y1, x2, y2, dx, dy};
  // Each quarter of the directions, turning from +x towards +y, holds one of
  // its bounding axes and takes the diagonal along the other axis; in the two
  // quarters heading towards -x the line moves on a tie.
  if (dx > 0 && dy >= 0) return walk_in_quarter(line, dx > dy, +1, +1, false);
  if (dx <= 0 && dy > 0) return walk_in_quarter(line, -dx >= dy, -1, +1, true);
  if (dx < 0 && dy <= 0) return walk_in_quarter(line, -dx > -dy, -1, -1, true);
  return walk_in_quarter(line, dx >= -dy, +1, -1, false);  // dx >= 0, dy < 0
}

// Coordinates and the decision value live on the 16-bit plane and wrap.
template <typename PlotUV>
void walk_midpoint(const Midpoint_Walk& w, PlotUV plot) {
  std::int16_t u = static_cast<std::int16_t>(w.major_start);
  std::int16_t v = static_cast<std::int16_t>(w.minor_start);
  std::int16_t decision = static_cast<std::int16_t>(w.d);
  const std::int16_t end = static_cast<std::int16_t>(w.major_end);
  for (;;) {
    plot(u, v);
    if (u == end) return;
    u = static_cast<std::int16_t>(u + w.major_step);
    if (decision > 0) {
      v = static_cast<std::int16_t>(v + w.minor_step_gt);
      decision = static_cast<std::int16_t>(decision + w.d_step_gt);
    } else {
      v = static_cast<std::int16_t>(v + w.minor_step_le);
      decision = static_cast<std::int16_t>(decision + w.d_step_le);
    }
  }
}

// How a step follows the sign of d. Branching is cheapest while the branch
// predictor learns a line's turns, as it does for outlines drawn over and
// over; selecting costs a little on every step but never a missed branch,
// for lines of any slope.
enum class DecisionStep { branch, select };

// The same walk for a line that lies on a page, as a pointer stepping by
// byte offsets: nothing is checked, and nothing wraps on a page this small.
template <DecisionStep how>
void store_walk(const Midpoint_Walk& w, std::uint8_t* pixels, std::ptrdiff_t stride,
                std::uint8_t color) {
  // u runs along the major axis, v along the minor one.
  const std::ptrdiff_t along_u = w.along_x ? 1 : stride, along_v = w.along_x ? stride : 1;
  const std::ptrdiff_t x = w.along_x ? w.major_start : w.minor_start;
  const std::ptrdiff_t y = w.along_x ? w.minor_start : w.major_start;
  std::uint8_t* at = pixels + y * stride + x;
  const std::ptrdiff_t major = w.major_step * along_u;
  const std::ptrdiff_t step_le = major + w.minor_step_le * along_v;
  const std::ptrdiff_t step_gt = major + w.minor_step_gt * along_v;
  int steps = (w.major_end - w.major_start) * w.major_step;
  if constexpr (how == DecisionStep::select) {
    // e = d - 1, whose sign bit spread out is the mask of d <= 0: each step
    // waits on three operations and has no branch to miss.
    const std::ptrdiff_t step_gap = step_le - step_gt;
    const int d_gt = w.d_step_gt, d_gap = w.d_step_le - w.d_step_gt;
    for (int e = w.d - 1; steps > 0; --steps) {
      *at = color;
      const int at_most_zero = e >> 31;  // all ones or none
      at += step_gt + (step_gap & at_most_zero);
      e += d_gt + (d_gap & at_most_zero);
    }
  } else {
    for (int d = w.d; steps > 0; --steps) {
      *at = color;
      if (d > 0) {
        at += step_gt;
        d += w.d_step_gt;
      } else {
        at += step_le;
        d += w.d_step_le;
      }
    }
  }
  *at = color;
}

}  // namespace displays_detail
