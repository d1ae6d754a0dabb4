/*
 * Moves the due time on with each frame shown; starting at minus infinity makes the first due at
 * once.
 */
#include "show_throttle.h"

#include <algorithm>
#include <limits>

namespace velmora::backends::window {

ShowThrottle::ShowThrottle(double period) : next_(-std::numeric_limits<double>::infinity()) {
  set_period(period);
}

void ShowThrottle::set_period(double period) {
  period_ = period;
  tolerance_ = std::min(0.0015, period / 8);
}

void ShowThrottle::shown(double now) {
  // With period 0.016 and next_ 1.000, a frame at 0.999 gives 1.016, one at 1.010 gives 1.0245.
  next_ = std::max(next_ + period_, now + period_ - tolerance_);
}

}  // namespace velmora::backends::window
