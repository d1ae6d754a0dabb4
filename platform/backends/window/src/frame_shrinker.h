// A picture smaller than its frame (a screen saver's preview, a small
// window) is first shrunk as the terminal shrinks it: each pixel takes the
// most common colour under it other than the background, so thin lines and
// lone dots stay. The scaler then only ever grows a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "letterbox.h"
#include "velmora/backends/backend.h"
#include "velmora/core/coverage_sampler.h"

namespace velmora::backends::window {

class FrameShrinker {
 public:
  // The frame itself when the picture is at least as large along both
  // axes; otherwise the frame shrunk to fit inside the picture along the
  // axes where it is larger, valid until the next call.
  const Frame& fit(const Frame& frame, Size picture);

 private:
  core::CoverageSampler sampler_;
  Size from_{0, 0};
  Size to_{0, 0};
  std::vector<std::uint8_t> pixels_;
  Frame shrunk_{};
};

}  // namespace velmora::backends::window
