// How Wrap_Raster_Display folds a coordinate back onto itself.
#pragma once

#include <cstdint>

namespace displays_detail {

// The remainder of the 16-bit shifted coordinate: coordinate modulo size for
// every coordinate from -size up; further left it goes negative, off the
// screen. Points near the screen, nearly all of them, skip the division.
inline int fold(int coordinate, int size) {
  const int shifted = static_cast<std::int16_t>(coordinate + size);
  if (size > 0 && static_cast<unsigned>(shifted) < 2u * static_cast<unsigned>(size)) {
    return shifted < size ? shifted : shifted - size;
  }
  return shifted % size;
}

}  // namespace displays_detail
