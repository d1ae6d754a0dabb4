// A finished page in the canvas's own format: four bytes a pixel, red,
// green, blue, opaque alpha, row by row. A program may show far more frames
// than the page can paint, so taking a frame only keeps its colour numbers;
// finding what changed and converting it wait until the page may paint, and
// then cover only what changed since it last did.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "velmora/backends/backend.h"
#include "velmora/core/changed_region.h"

namespace velmora::backends {

class RgbaPage {
 public:
  // Keeps frame's colour numbers and palette until the next take.
  void take(const Frame& frame);

  // Brings the bytes up to the last frame taken. Returns the rectangles
  // that changed since the last update (all of the page after a new size or
  // palette); empty when nothing did. The bytes stay until the next update.
  const std::vector<core::Rect>& update();

  const std::uint8_t* bytes() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  core::Size page_size() const { return size_; }

 private:
  void convert(core::Rect part);

  std::array<std::uint32_t, 256> colors_{};  // colour number -> RGBA word
  std::vector<core::Rgb> palette_;            // the palette of the frame taken
  std::vector<std::uint8_t> taken_;           // the colour numbers of the frame taken
  std::vector<std::uint8_t> shown_;           // the colour numbers bytes_ shows
  core::Size size_{0, 0};
  bool whole_ = false;        // bytes_ must be made anew
  std::vector<std::uint8_t> bytes_;
  std::vector<core::Rect> changed_;
};

}  // namespace velmora::backends
