// The core's clip-once writer of the open mode's active page, for the kits'
// own drawing loops. Programs draw through the classic API, never this.
#pragma once

#include "velmora/core/canvas.h"

namespace velmora {

// No pixels while graphics is not open: callers then take the classic calls,
// which report it. Valid until the next page or mode change.
core::PageWriter page_writer();

}  // namespace velmora
