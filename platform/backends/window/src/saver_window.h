// A screen saver's window: the X window the saver gives (or the root window),
// which the program draws into but does not own. Its size is the saver's to
// change; it is never shown, raised, titled or destroyed by us.
#pragma once

#include <SDL.h>

#include <string>

#include "velmora/backends/backend.h"

namespace velmora::backends::window {

// SDL's window on it, told of its size changes and exposes; nullptr with
// the reason in failure.
SDL_Window* open_saver_window(const SaverWindow& saver, std::string& failure);

}  // namespace velmora::backends::window
