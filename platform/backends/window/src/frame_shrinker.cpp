/*
 * Samples a frame down to the picture's size along the axes where it is larger, laying the sampler
 * out again when either size changes.
 */
#include "frame_shrinker.h"

#include <algorithm>

namespace velmora::backends::window {

const Frame& FrameShrinker::fit(const Frame& frame, Size picture) {
  // Each axis is limited separately: a 640x480 frame for an 800x240 picture becomes 640x240.
  const Size size{std::min(frame.width, picture.width), std::min(frame.height, picture.height)};
  if (size.width <= 0 || size.height <= 0 || size == Size{frame.width, frame.height}) return frame;
  if (from_ != Size{frame.width, frame.height} || to_ != size) {
    sampler_.resize(frame.width, frame.height, size.width, size.height);
    from_ = {frame.width, frame.height};
    to_ = size;
    pixels_.resize(static_cast<std::size_t>(size.width) * size.height);
  }
  sampler_.sample(frame.pixels.data(), pixels_.data());
  shrunk_ = frame;
  shrunk_.pixels = pixels_;
  shrunk_.width = size.width;
  shrunk_.height = size.height;
  return shrunk_;
}

}  // namespace velmora::backends::window
