// Where the picture goes in a drawable of any size: as large as fits with
// the picture's shape, centred, black bars around it.
#pragma once

#include "window_size.h"

namespace velmora::backends::window {

using core::Rect;

// An empty rect for an empty drawable or shape.
Rect letterbox(Size drawable, Size shape);

}  // namespace velmora::backends::window
