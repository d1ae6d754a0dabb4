// Frames read from a fuzz input for the writers' checks: a size, a palette of
// 1 to 256 colours and pixels that use only those colours.
#pragma once

#include <cstdint>
#include <vector>

#include "velmora/core/frame.h"
#include "velmora/fuzz/byte_reader.h"

namespace velmora::fuzz {

struct InputFrame {
  int width = 1;
  int height = 1;
  std::vector<core::Rgb> palette;
  std::vector<std::uint8_t> pixels;

  core::Frame frame() const { return {pixels, width, height, palette, 1.0}; }
  core::Rgb rgb(int x, int y) const { return palette[pixels[static_cast<std::size_t>(y) * width + x]]; }
};

// Up to max_side pixels a side; the pixels drawn in runs, so both noise and
// flat areas come up.
InputFrame read_frame(ByteReader& in, int max_side);
// The same size and colours as before, with some pixels changed.
InputFrame read_change(ByteReader& in, const InputFrame& before);

}  // namespace velmora::fuzz
