#include "window_size.h"

#include <algorithm>
#include <cmath>

namespace velmora::backends::window {

Size picture_shape(Size mode, double pixel_aspect, Aspect aspect) {
  if (aspect == Aspect::square || pixel_aspect <= 0) return mode;
  int height = static_cast<int>(std::lround(mode.height * pixel_aspect));
  return {mode.width, std::max(1, height)};
}

Size window_size(Size shape, Size desktop, int scale) {
  if (scale <= 0) {
    // Integer arithmetic: 5 * s * w <= 4 * desktop is "within 80%".
    auto fits = [&](long s) {
      return 5 * s * shape.width <= 4L * desktop.width && 5 * s * shape.height <= 4L * desktop.height;
    };
    scale = 1;
    while (fits(scale + 1)) ++scale;
  }
  return {scale * shape.width, scale * shape.height};
}

}  // namespace velmora::backends::window
