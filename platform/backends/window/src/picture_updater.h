// A scaled picture brought up to date by scaling only what changed since
// the frame it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "letterbox.h"
#include "sharp_bilinear.h"
#include "velmora/backends/backend.h"

namespace velmora::backends::window {

class PictureUpdater {
 public:
  // The picture no longer holds what was scaled (a new surface, an expose):
  // the next update scales all of it.
  void invalidate() { known_ = false; }

  // Brings the picture (target pixels at out, stride pixels a row) up to
  // frame, with colors the frame's palette in the picture's format; only
  // the rows of changed may differ from the frame it shows. Returns the
  // target rectangles written; empty when nothing changed.
  const std::vector<Rect>& update(const Frame& frame, const std::uint32_t* colors, Size target,
                                  std::uint32_t* out, std::ptrdiff_t stride,
                                  core::Rows changed = {0, std::numeric_limits<int>::max()});
  // Whether the last update scaled the whole picture.
  bool whole() const { return whole_; }

 private:
  SharpBilinear scaler_;
  bool known_ = false;  // the picture shows previous_ in palette_
  std::vector<std::uint8_t> previous_;
  std::vector<core::Rgb> palette_;
  Size frame_size_{0, 0};
  std::vector<Rect> written_;
  bool whole_ = false;
};

}  // namespace velmora::backends::window
