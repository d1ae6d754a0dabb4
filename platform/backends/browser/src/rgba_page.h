// A finished page in the canvas's own format: four bytes a pixel, red,
// green, blue, opaque alpha, row by row; kept from frame to frame, so that
// only what changed is converted and handed to the page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "velmora/backends/backend.h"
#include "velmora/core/changed_region.h"

namespace velmora::backends {

class RgbaPage {
 public:
  // Brings the bytes up to frame through its palette. Returns the
  // rectangles that changed since the last update (all of the page after a
  // new size or palette); empty when nothing did. The bytes stay until the
  // next update.
  const std::vector<core::Rect>& update(const Frame& frame);
  const std::uint8_t* bytes() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  void convert(const Frame& frame, core::Rect part);

  std::array<std::uint32_t, 256> colors_{};  // colour number -> RGBA word
  std::vector<core::Rgb> palette_;            // the palette colours_ holds
  std::vector<std::uint8_t> previous_;        // the colour numbers bytes_ shows
  core::Size size_{0, 0};
  std::vector<std::uint8_t> bytes_;
  std::vector<core::Rect> changed_;
};

}  // namespace velmora::backends
