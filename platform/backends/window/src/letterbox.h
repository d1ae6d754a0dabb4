// Where the picture goes in a drawable of any size: as large as fits with
// the picture's shape, centred, black bars around it.
#pragma once

#include "window_size.h"

namespace velmora::backends::window {

struct Rect {
  int x, y, width, height;
  friend bool operator==(const Rect&, const Rect&) = default;
  bool empty() const { return width <= 0 || height <= 0; }
};

// An empty rect for an empty drawable or shape.
Rect letterbox(Size drawable, Size shape);

}  // namespace velmora::backends::window
