/*
 * Converts a palette frame to YUV planes at double size. The palette is converted once into a
 * table, and each pixel is then a lookup that fills two luma samples and one sample in each chroma
 * plane.
 */
#include "yuv_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora::record {
namespace {

constexpr double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;

std::uint8_t level(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

YuvColor yuv_of(core::Rgb color) {
  const double r = color.r / 255.0, g = color.g / 255.0, b = color.b / 255.0;
  const double luma = kr * r + kg * g + kb * b;
  // The divisors bring both differences into -0.5 to 0.5. Pure blue has luma 0.0722 and a blue
  // difference of 0.5, which gives y 32, u 240 and v 118; white gives 235, 128, 128.
  const double blue = (b - luma) / (2 * (1 - kb)), red = (r - luma) / (2 * (1 - kr));
  return {level(16 + 219 * luma), level(128 + 224 * blue), level(128 + 224 * red)};
}

void write_doubled_yuv420(const core::Frame& frame, const YuvPlanes& planes) {
  // Has 256 entries whatever the palette size, so any pixel byte is a valid index.
  std::array<YuvColor, 256> colors{};
  for (std::size_t i = 0; i < frame.palette.size() && i < colors.size(); ++i) colors[i] = yuv_of(frame.palette[i]);
  const YuvColor background = colors[0];
  // A frame larger than the planes is cropped at the right and bottom.
  const int width = std::min(frame.width, planes.width), height = std::min(frame.height, planes.height);
  for (int row = 0; row < planes.height; ++row) {
    std::uint8_t* luma = planes.y + static_cast<std::ptrdiff_t>(2 * row) * planes.y_stride;
    std::uint8_t* blue = planes.u + static_cast<std::ptrdiff_t>(row) * planes.u_stride;
    std::uint8_t* red = planes.v + static_cast<std::ptrdiff_t>(row) * planes.v_stride;
    int x = 0;
    if (row < height) {
      const std::uint8_t* source = frame.pixels.data() + static_cast<std::ptrdiff_t>(row) * frame.width;
      for (; x < width; ++x) {
        const YuvColor c = colors[source[x]];
        luma[2 * x] = luma[2 * x + 1] = c.y;
        blue[x] = c.u;
        red[x] = c.v;
      }
    }
    // Goes on from where the frame ended. In rows below the frame x is still 0, so the whole row
    // gets the background.
    for (; x < planes.width; ++x) {
      luma[2 * x] = luma[2 * x + 1] = background.y;
      blue[x] = background.u;
      red[x] = background.v;
    }
    // The second luma row of the pixels is the first again.
    std::memcpy(luma + planes.y_stride, luma, static_cast<std::size_t>(2 * planes.width));
  }
}

}  // namespace velmora::record
