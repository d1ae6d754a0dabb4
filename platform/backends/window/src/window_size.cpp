/*
 * Works out in whole pixels how large the picture is and where its first window goes. The shape
 * from picture_shape feeds first_window, which multiplies it or scales it freely against the
 * usable area, then centres the result. Free scaling settles the width first and derives the
 * height from it.
 */
#include "window_size.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::backends::window {

namespace {

using Wide = std::int64_t;

// The height of a window width wide with the shape's proportions, rounded.
int height_for(int width, Size shape) {
  // Adding half the divisor rounds to nearest: width 100 of a 640x350 shape gives 70640 / 1280, so
  // 55.
  return static_cast<int>((2 * Wide{width} * shape.height + shape.width) / (2 * Wide{shape.width}));
}

// The largest size of the shape's proportions within numerator / denominator
// of the box, in integers so that "exactly 80%" fits.
Size largest_within(Size shape, Size box, Wide numerator, Wide denominator) {
  Wide by_width = numerator * box.width / denominator;
  Wide by_height = numerator * box.height * shape.width / (denominator * shape.height);
  // The height's rounding can pass the limit, so the width steps down until it fits: for 640x480
  // within 80% of 1081 rows (864.8), width 1153 gives 865 and 1152 gives 864.
  int width = static_cast<int>(std::max<Wide>(1, std::min(by_width, by_height)));
  while (width > 1 && denominator * height_for(width, shape) > numerator * box.height) --width;
  return {width, std::max(1, height_for(width, shape))};
}

Size times(Size shape, int scale) { return {scale * shape.width, scale * shape.height}; }

bool fits(Size size, Size box) { return size.width <= box.width && size.height <= box.height; }

}  // namespace

Size picture_shape(Size mode, double pixel_aspect, Aspect aspect) {
  if (aspect == Aspect::square || pixel_aspect <= 0) return mode;
  int height = static_cast<int>(std::lround(mode.height * pixel_aspect));
  return {mode.width, std::max(1, height)};
}

FirstWindow first_window(Size shape, Area usable, int scale) {
  FirstWindow window{shape, usable.x, usable.y};
  if (shape.width <= 0 || shape.height <= 0) return window;
  const Size box{usable.width, usable.height};
  if (!usable.known()) {
    window.size = scale > 0 ? times(shape, scale) : shape;
  } else if (scale <= 0) {
    window.size = largest_within(shape, box, 4, 5);
  } else if (fits(times(shape, scale), box)) {
    window.size = times(shape, scale);
  } else {
    window.reduced = true;
    // The tighter side decides: 640x480 on 1920x1080 gives min(3, 2) = 2, so scale 3 becomes 2.
    int whole = std::min(box.width / shape.width, box.height / shape.height);
    window.reduced_to = std::min(whole, scale);
    window.size = whole >= 1 ? times(shape, window.reduced_to) : largest_within(shape, box, 1, 1);
  }
  if (usable.known()) {
    window.x = usable.x + std::max(0, (usable.width - window.size.width) / 2);
    window.y = usable.y + std::max(0, (usable.height - window.size.height) / 2);
  }
  return window;
}

}  // namespace velmora::backends::window
