// How big the picture is on the desktop: its shape and the window's first size.
#pragma once

namespace velmora::backends::window {

struct Size {
  int width;
  int height;
  friend bool operator==(const Size&, const Size&) = default;
};

enum class Aspect { monitor, square };

// The picture's shape: with Aspect::monitor the height is stretched by the
// pixel aspect (640x350 at 1.37 -> 640x480), rounded to whole pixels.
Size picture_shape(Size mode, double pixel_aspect, Aspect aspect);

// The window's first size: scale times the shape when scale > 0, otherwise
// the largest whole multiple of the shape within 80% of the desktop (at
// least 1; 1 when the desktop's size is unknown).
Size window_size(Size shape, Size desktop, int scale);

}  // namespace velmora::backends::window
