// With no desktop display, a program started from a terminal shows in that
// terminal rather than ending unseen.
#pragma once

#include "state.h"

namespace velmora::platform {

// When VELMORA_VIDEO was not set and standard input and output are a
// terminal: the terminal backend takes the place of the one that found no
// display, and opens. False (and nothing changed) otherwise.
bool open_in_terminal_instead(State& s, const backends::SurfaceRequest& request);

// The one line at the end of such a run, on the restored terminal.
void tell_shown_in_terminal(State& s);

}  // namespace velmora::platform
