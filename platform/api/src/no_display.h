// The one line a run gets when no display could be opened for its surface.
#pragma once

#include <optional>
#include <string>

#include "velmora/backends/backend.h"

namespace velmora::platform {

// Names what was tried (the display variables' values, or that neither is
// set), the backend's own reason when it gave one, and the ways out.
std::string no_display_line(const std::optional<std::string>& display,
                            const std::optional<std::string>& wayland_display,
                            const std::string& backend_reason);

// The line for a screen saver's window that could not be drawn into: which
// window, on which display, and why.
std::string saver_failure_line(const backends::SaverWindow& saver, const std::optional<std::string>& display,
                               const std::string& backend_reason);

}  // namespace velmora::platform
