// The one line a run gets when no display could be opened for its surface.
#pragma once

#include <optional>
#include <string>

namespace velmora::platform {

// Names what was tried (the display variables' values, or that neither is
// set), the backend's own reason when it gave one, and the ways out.
std::string no_display_line(const std::optional<std::string>& display,
                            const std::optional<std::string>& wayland_display,
                            const std::string& backend_reason);

}  // namespace velmora::platform
