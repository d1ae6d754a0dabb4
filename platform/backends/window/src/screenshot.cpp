/*
 * Scales a palette frame on the CPU with SharpBilinear and unpacks the resulting ARGB words into
 * RGB bytes.
 */
#include "screenshot.h"

#include <cstdint>
#include <vector>

#include "color_table.h"
#include "sharp_bilinear.h"

namespace velmora::backends::window {

ShownPicture picture_as_shown(const Frame& frame, Size size) {
  // Checked before the buffer size is computed, where a negative side would turn into a huge
  // unsigned count.
  if (size.width <= 0 || size.height <= 0) return {};
  SharpBilinear scaler;
  scaler.resize({frame.width, frame.height}, size);
  ColorTable colors = argb_table(frame.palette);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  scaler.scale(frame.pixels.data(), colors.data(), pixels.data(), size.width);
  ShownPicture picture{size.width, size.height, {}};
  picture.rgb.reserve(pixels.size() * 3);
  for (std::uint32_t pixel : pixels) {
    // Red, green, blue from the top down, alpha dropped: 0xFF102030 becomes 0x10, 0x20, 0x30.
    picture.rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
    picture.rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
    picture.rgb.push_back(static_cast<std::uint8_t>(pixel));
  }
  return picture;
}

}  // namespace velmora::backends::window
