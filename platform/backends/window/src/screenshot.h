// The picture as the window shows it, for screenshots.
#pragma once

#include "velmora/backends/backend.h"
#include "window_size.h"

namespace velmora::backends::window {

// frame scaled to size (sharp bilinear, as the window shows it) as RGB;
// empty when size is.
ShownPicture picture_as_shown(const Frame& frame, Size size);

}  // namespace velmora::backends::window
