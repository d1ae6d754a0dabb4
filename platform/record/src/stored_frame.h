// A frame kept past the call that showed it: its own copy of pixels and colours.
#pragma once

#include <cstdint>
#include <vector>

#include "velmora/core/frame.h"

namespace velmora::record {

// A frame the writers can take: a size, pixels for all of it, 1..256 colours.
inline bool valid_frame(const core::Frame& frame) {
  return frame.width > 0 && frame.height > 0 &&
         frame.pixels.size() == static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) &&
         !frame.palette.empty() && frame.palette.size() <= 256;
}

struct StoredFrame {
  std::vector<std::uint8_t> pixels;
  std::vector<core::Rgb> palette;
  int width = 0;
  int height = 0;
  double pixel_aspect = 1;

  // Reuses the storage of the frame before, so a run allocates once.
  void assign(const core::Frame& frame) {
    pixels.assign(frame.pixels.begin(), frame.pixels.end());
    palette.assign(frame.palette.begin(), frame.palette.end());
    width = frame.width;
    height = frame.height;
    pixel_aspect = frame.pixel_aspect;
  }
  core::Frame view() const { return {pixels, width, height, palette, pixel_aspect}; }
};

}  // namespace velmora::record
