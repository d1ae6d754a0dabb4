// A finished page as it leaves the core: what a backend shows and a recorder
// writes. Both take it from here, so neither depends on the other.
#pragma once

#include <cstdint>
#include <span>

#include "velmora/core/palette.h"

namespace velmora::core {

// width * height colour numbers, row by row, and the colours they stand for.
struct Frame {
  std::span<const std::uint8_t> pixels;
  int width;
  int height;
  std::span<const Rgb> palette;
  double pixel_aspect;  // how many times taller than wide a pixel is
};

}  // namespace velmora::core
