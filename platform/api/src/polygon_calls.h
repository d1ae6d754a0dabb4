// The points of the polygon call being drawn, and who sees each call.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "velmora/core/canvas.h"

namespace velmora::platform {

struct PolygonCalls {
  // Sees each polygon call before it is drawn; only the test controls set
  // it, so in a program it stays empty.
  std::function<void(bool filled, std::span<const core::Point16> points)> observer;
  std::vector<core::Point16> points;  // scratch, reused call after call
};

}  // namespace velmora::platform
