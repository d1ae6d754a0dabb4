// PrintScreen: the picture as the window shows it, saved as PROGRAM-NNNN.png.
#pragma once

#include <filesystem>
#include <string>

#include "velmora/backends/backend.h"
#include "window_size.h"

namespace velmora::backends::window {

// The first free name PROGRAM-0000.png .. PROGRAM-9999.png in folder;
// empty when every one is taken.
std::filesystem::path next_screenshot_path(const std::string& program,
                                           const std::filesystem::path& folder);

// Writes frame scaled to size (sharp bilinear, as the window shows it) as a
// true-colour PNG, whole or not at all. False with a reason in error.
bool save_screenshot(const std::filesystem::path& path, const Frame& frame, Size size,
                     std::string& error);

}  // namespace velmora::backends::window
