/*
 * Keeps a scaled picture in step with the frames given to it, using a stored copy of the last
 * frame and palette. A first update, or a new size, target or palette, scales the whole picture;
 * otherwise the changed rectangles are mapped to target areas, the copy is refreshed, and those
 * areas are scaled together.
 */
#include "picture_updater.h"

#include <algorithm>
#include <cstring>

namespace velmora::backends::window {

const std::vector<Rect>& PictureUpdater::update(const Frame& frame, const std::uint32_t* colors, Size target,
                                                std::uint32_t* out, std::ptrdiff_t stride, core::Rows changed) {
  const Size size{frame.width, frame.height};
  const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
  const bool same_palette =
      palette_.size() == frame.palette.size() && std::equal(palette_.begin(), palette_.end(), frame.palette.begin());
  // Has to precede resize, which gives the scaler the new target.
  whole_ = !known_ || size != frame_size_ || target != scaler_.target() || !same_palette;
  scaler_.resize(size, target);
  written_.clear();
  if (whole_) {
    scaler_.scale(frame.pixels.data(), colors, out, stride);
    written_.push_back({0, 0, target.width, target.height});
    previous_.assign(frame.pixels.begin(), frame.pixels.begin() + static_cast<std::ptrdiff_t>(count));
    palette_.assign(frame.palette.begin(), frame.palette.end());
    frame_size_ = size;
    known_ = true;
    return written_;
  }
  for (const Rect& part : changed_rects(previous_.data(), frame.pixels.data(), size, changed)) {
    written_.push_back(scaler_.reach(part));
    for (int y = part.y; y < part.y + part.height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * size.width + part.x;
      std::memcpy(previous_.data() + at, frame.pixels.data() + at, static_cast<std::size_t>(part.width));
    }
  }
  // Runs after the loop so that the scaler gets the target areas in one call; written_ is empty
  // when nothing changed.
  scaler_.scale_parts(frame.pixels.data(), colors, out, stride, written_);
  return written_;
}

}  // namespace velmora::backends::window
