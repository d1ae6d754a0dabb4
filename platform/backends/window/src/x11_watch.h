// On X11, the window may be destroyed by another client (xdotool windowclose
// does that) rather than closed through the window manager. Xlib would end
// the program on the first error about the lost window; instead that counts
// as the user closing it, and the program ends through its own end sequence.
#pragma once

#include <SDL.h>

namespace velmora::backends::window {

// Call before SDL starts video, so that SDL's own handler hands errors on to
// ours and gives ours back when it quits. In someone else's window (a
// screen saver's) no X error ends the program. No effect off X11.
void guard_x11_errors(bool in_someone_elses_window);
// From now on X errors about window are ignored (also after it is gone).
void watch_window(SDL_Window* window);
// True when event says the watched window was destroyed (needs
// SDL_SYSWMEVENT enabled), or an X error showed it is gone.
bool window_lost(const SDL_Event& event);
bool window_lost();

// False on an X server that no window manager runs on (Xvfb alone, a bare
// X session): no one there would make a window full screen. True elsewhere.
bool window_manager_running(SDL_Window* window);

}  // namespace velmora::backends::window
