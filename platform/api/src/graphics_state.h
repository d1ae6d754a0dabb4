// What initgraph, the mode calls and graphresult remember: whether graphics
// is open, its canvas, and what went wrong last.
#pragma once

#include <optional>
#include <string>

#include "open_canvas.h"

namespace velmora::platform {

enum class Graphics { never_opened, open, failed, closed };

struct GraphicsState {
  Graphics status = Graphics::never_opened;
  OpenCanvas canvas;                   // while graphics is open
  bool text_mode = false;              // restorecrtmode hid the surface
  int result = 0;                      // what graphresult reports next
  int open_failure = 0;                // why the last initgraph failed
  std::optional<std::string> display_failure;  // no display: the backend's reason
  bool no_display_told = false;                // its line is on stderr
};

}  // namespace velmora::platform
