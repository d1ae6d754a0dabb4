// The window backend: shows the frames in an SDL2 window on the desktop.
#pragma once

#include <memory>

#include "velmora/backends/backend.h"

namespace velmora::backends {

// A backend whose open() creates the window (or reports no_display).
std::unique_ptr<Backend> create_window_backend();

}  // namespace velmora::backends
