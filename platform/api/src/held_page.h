// A page the surface holds back (to the display's rate), copied for the
// recordings until the surface says when it showed it: a recording's frame
// starts when its page reached the screen, not when it was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "velmora/backends/backend.h"
#include "velmora/core/palette.h"

namespace velmora::platform {

struct HeldPage {
  bool waiting = false;
  std::vector<std::uint8_t> pixels;  // kept between pages: a run allocates once
  std::vector<core::Rgb> palette;
  int width = 0;
  int height = 0;
  double pixel_aspect = 1;

  void hold(const backends::Frame& frame) {
    pixels.assign(frame.pixels.begin(), frame.pixels.end());
    palette.assign(frame.palette.begin(), frame.palette.end());
    width = frame.width;
    height = frame.height;
    pixel_aspect = frame.pixel_aspect;
    waiting = true;
  }
  backends::Frame view() const { return {pixels, width, height, palette, pixel_aspect}; }
};

}  // namespace velmora::platform
