// A page in a video stream's colours: BT.709 luma and chroma in the limited
// range players expect, each pixel of the page a block of 2 x 2 luma samples
// and one sample of each chroma plane (4:2:0), so that no chroma sample ever
// straddles two pixels and one-pixel lines keep their colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "velmora/core/frame.h"

namespace velmora::record {

struct YuvColor {
  std::uint8_t y, u, v;
  friend bool operator==(const YuvColor&, const YuvColor&) = default;
};

YuvColor yuv_of(core::Rgb color);

// The three planes of a picture twice the page's width and height.
struct YuvPlanes {
  std::uint8_t* y;
  std::uint8_t* u;
  std::uint8_t* v;
  int y_stride, u_stride, v_stride;
  int width, height;  // of the page: the luma plane is twice as wide and high
};

// The frame at the top left of planes; what it does not cover is in its colour 0.
void write_doubled_yuv420(const core::Frame& frame, const YuvPlanes& planes);

}  // namespace velmora::record
