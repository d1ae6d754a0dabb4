#include "letterbox.h"

#include <algorithm>
#include <cstdint>

namespace velmora::backends::window {

namespace {
// a * b / c rounded to the nearest integer, without overflow.
int scaled(int a, int b, int c) {
  return static_cast<int>((2 * std::int64_t{a} * b + c) / (2 * std::int64_t{c}));
}
}  // namespace

Rect letterbox(Size drawable, Size shape) {
  if (drawable.width <= 0 || drawable.height <= 0 || shape.width <= 0 || shape.height <= 0)
    return {0, 0, 0, 0};
  int width = drawable.width;
  int height = drawable.height;
  // Compare the shapes by cross-multiplying: the narrower side decides.
  if (std::int64_t{drawable.width} * shape.height <= std::int64_t{drawable.height} * shape.width)
    height = std::max(1, scaled(drawable.width, shape.height, shape.width));
  else
    width = std::max(1, scaled(drawable.height, shape.width, shape.height));
  return {(drawable.width - width) / 2, (drawable.height - height) / 2, width, height};
}

}  // namespace velmora::backends::window
