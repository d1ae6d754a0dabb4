// Raster_Display's line as a midpoint walk: the octant table that sets it up,
// and the stepping loop with the plot as a parameter.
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

// The walk of the line (x1, y1)-(x2, y2) on the 16-bit plane, one row of the
// octant table; a single point is a walk of one step along x.
[[gnu::always_inline]] inline Midpoint_Walk walk_of(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // Sixteen-bit differences, wrapping as the coordinates do.
  const int dx = static_cast<std::int16_t>(x2 - x1), dy = static_cast<std::int16_t>(y2 - y1);
  // Routine, major start, minor start, major end, major step, minor steps
  // for d <= 0 and d > 0, initial d, d increments for d <= 0 and d > 0.
  if (dx == 0 && dy == 0) return {true, x1, y1, x1, +1, 0, 0, 0, 0, 0};
  if (dx > 0 && dy >= 0) {
    if (dx > dy) return {true, x1, y1, x2, +1, 0, +1, 2 * dy - dx, 2 * dy, 2 * (dy - dx)};
    return {false, y1, x1, y2, +1, 0, +1, 2 * dx - dy, 2 * dx, 2 * (dx - dy)};
  }
  if (dx <= 0 && dy > 0) {
    if (-dx < dy) return {false, y1, x1, y2, +1, -1, 0, 2 * dx + dy, 2 * (dx + dy), 2 * dx};
    return {true, x1, y1, x2, -1, +1, 0, -2 * dy - dx, -2 * (dy + dx), -2 * dy};
  }
  if (dx < 0 && dy <= 0) {
    if (-dx > -dy) return {true, x1, y1, x2, -1, -1, 0, 2 * dy - dx, 2 * (dy - dx), 2 * dy};
    return {false, y1, x1, y2, -1, -1, 0, 2 * dx - dy, 2 * (dx - dy), 2 * dx};
  }
  // dx >= 0, dy < 0
  if (-dy > dx) return {false, y1, x1, y2, -1, 0, +1, 2 * dx + dy, 2 * dx, 2 * (dx + dy)};
  return {true, x1, y1, x2, +1, 0, -1, -2 * dy - dx, -2 * dy, -2 * (dy + dx)};
}

// How a step follows the sign of d. Branching is cheapest while the branch
// predictor learns a line's turns, as it does for outlines drawn over and
// over; selecting costs a little on every step but never a missed branch,
// for lines of any slope.
enum class DecisionStep { branch, select };

// Coordinates and the decision value live on the 16-bit plane and wrap.
template <DecisionStep how, typename PlotUV>
void walk_midpoint(const Midpoint_Walk& w, PlotUV plot) {
  std::int16_t u = static_cast<std::int16_t>(w.major_start);
  std::int16_t v = static_cast<std::int16_t>(w.minor_start);
  std::int16_t decision = static_cast<std::int16_t>(w.d);
  const std::int16_t end = static_cast<std::int16_t>(w.major_end);
  const int minor_gap = w.minor_step_gt - w.minor_step_le, d_gap = w.d_step_gt - w.d_step_le;
  for (;;) {
    plot(u, v);
    if (u == end) return;
    u = static_cast<std::int16_t>(u + w.major_step);
    if constexpr (how == DecisionStep::select) {
      const int above = -static_cast<int>(decision > 0);  // all ones or none
      v = static_cast<std::int16_t>(v + w.minor_step_le + (minor_gap & above));
      decision = static_cast<std::int16_t>(decision + w.d_step_le + (d_gap & above));
    } else if (decision > 0) {
      v = static_cast<std::int16_t>(v + w.minor_step_gt);
      decision = static_cast<std::int16_t>(decision + w.d_step_gt);
    } else {
      v = static_cast<std::int16_t>(v + w.minor_step_le);
      decision = static_cast<std::int16_t>(decision + w.d_step_le);
    }
  }
}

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
