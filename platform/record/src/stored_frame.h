#pragma once

#include <cstddef>

#include "velmora/core/frame.h"
#include "velmora/core/stored_frame.h"

namespace velmora::record {

using core::StoredFrame;

// A frame the writers can take: a size, pixels for all of it, 1..256 colours.
inline bool valid_frame(const core::Frame& frame) {
  return frame.width > 0 && frame.height > 0 &&
         frame.pixels.size() == static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) &&
         !frame.palette.empty() && frame.palette.size() <= 256;
}

}  // namespace velmora::record
