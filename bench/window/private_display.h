// A display for the benchmarks: the desktop's when there is one, otherwise
// Xvfb at 1280x1024 for as long as the process lives.
#pragma once

#include <string>

namespace velmora::window_bench {

// Sets DISPLAY when it was unset. Empty when a display is there; otherwise why not.
std::string ensure_display();

}  // namespace velmora::window_bench
