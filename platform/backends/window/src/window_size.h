// How big the picture is on the desktop: its shape, and the first window's
// size and place.
#pragma once

#include "velmora/core/changed_region.h"

namespace velmora::backends::window {

using core::Size;

enum class Aspect { monitor, square };

// The picture's shape: with Aspect::monitor the height is stretched by the
// pixel aspect (640x350 at 1.37 -> 640x480), rounded to whole pixels.
Size picture_shape(Size mode, double pixel_aspect, Aspect aspect);

// The desktop's usable area (without panels), in screen coordinates.
struct Area {
  int x, y, width, height;
  bool known() const { return width > 0 && height > 0; }
};

struct FirstWindow {
  Size size;
  int x, y;            // its top left corner: centred on the area
  int reduced_to = 0;  // a scale asked for did not fit: the one taken instead (0: none fits)
  bool reduced = false;
};

// With scale 0: the largest size of the shape's proportions within 80% of
// the area, whole multiple or not. With scale N: N times the shape, reduced
// to the largest whole multiple that fits in the area (or, when not even one
// does, to the largest size that does). Never larger than a known area; an
// unknown one gets the shape itself or N times it.
FirstWindow first_window(Size shape, Area usable, int scale);

}  // namespace velmora::backends::window
