// A frame kept past the call that showed it: its own copy of pixels and colours.
#pragma once

#include <cstdint>
#include <vector>

#include "velmora/core/frame.h"

namespace velmora::core {

struct StoredFrame {
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb> palette;
  int width = 0;
  int height = 0;
  double pixel_aspect = 1;

  // Reuses the storage of the frame before, so a run allocates once.
  void assign(const Frame& frame) {
    pixels.assign(frame.pixels.begin(), frame.pixels.end());
    palette.assign(frame.palette.begin(), frame.palette.end());
    width = frame.width;
    height = frame.height;
    pixel_aspect = frame.pixel_aspect;
  }
  Frame view() const { return {pixels, width, height, palette, pixel_aspect}; }
};

}  // namespace velmora::core
