// Raster_Display's stepping loop with the plot as a parameter, for the
// displays that bind their Plot statically: plot(u, v) at each step along
// the major axis u, v following by the decision value.
#pragma once

#include <cstdint>

namespace displays_detail {

// How a step follows the sign of d. Branching is cheapest while the branch
// predictor learns a line's turns, as it does for outlines drawn over and
// over; selecting costs a little on every step but never a missed branch,
// for lines of any slope.
enum class DecisionStep { branch, select };

// Coordinates and the decision value live on the 16-bit plane and wrap.
template <DecisionStep how, typename PlotUV>
void walk_midpoint(int major_start, int minor_start, int major_end, int major_step,
                   int minor_step_le, int minor_step_gt, int d, int d_step_le, int d_step_gt,
                   PlotUV plot) {
  std::int16_t u = static_cast<std::int16_t>(major_start);
  std::int16_t v = static_cast<std::int16_t>(minor_start);
  std::int16_t decision = static_cast<std::int16_t>(d);
  const std::int16_t end = static_cast<std::int16_t>(major_end);
  const int minor_gap = minor_step_gt - minor_step_le, d_gap = d_step_gt - d_step_le;
  for (;;) {
    plot(u, v);
    if (u == end) return;
    u = static_cast<std::int16_t>(u + major_step);
    if constexpr (how == DecisionStep::select) {
      const int above = -static_cast<int>(decision > 0);  // all ones or none
      v = static_cast<std::int16_t>(v + minor_step_le + (minor_gap & above));
      decision = static_cast<std::int16_t>(decision + d_step_le + (d_gap & above));
    } else if (decision > 0) {
      v = static_cast<std::int16_t>(v + minor_step_gt);
      decision = static_cast<std::int16_t>(decision + d_step_gt);
    } else {
      v = static_cast<std::int16_t>(v + minor_step_le);
      decision = static_cast<std::int16_t>(decision + d_step_le);
    }
  }
}

}  // namespace displays_detail
