// The kit's checks on reals, inlined for the finite case: the platform is
// called only to report the fault.
#pragma once

#include <cmath>

#include "velmora/runtime.h"

namespace velmora::solids {

// x when it is finite; otherwise run-time error 205.
inline double checked(double x) { return std::isfinite(x) ? x : velmora::CheckReal(x); }

}  // namespace velmora::solids
