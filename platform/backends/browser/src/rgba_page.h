// A finished page in the canvas's own format: four bytes a pixel, red,
// green, blue, opaque alpha, row by row.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "velmora/backends/backend.h"

namespace velmora::backends {

class RgbaPage {
 public:
  // Converts the frame through its palette; the bytes stay until the next fill.
  void fill(const Frame& frame);
  const std::uint8_t* bytes() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::array<std::uint32_t, 256> colors_{};  // colour number -> RGBA word
  const core::Rgb* palette_ = nullptr;        // the palette colours_ holds
  std::size_t palette_size_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace velmora::backends
