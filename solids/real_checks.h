// The kit's checks on reals, inlined for the common case: the platform is
// called only to report the fault, with its own message and number.
#pragma once

#include <cmath>

#include "velmora/runtime.h"

namespace velmora::solids {

// x when it is finite; otherwise run-time error 205.
inline double checked(double x) { return std::isfinite(x) ? x : velmora::CheckReal(x); }

// a / b; run-time error 200 when b is 0, 205 when the quotient overflows.
inline double divided(double a, double b) {
  if (b != 0.0) {
    const double q = a / b;
    if (std::isfinite(q)) return q;
  }
  return velmora::RealDivide(a, b);
}

}  // namespace velmora::solids
