// With no desktop display, a program started where another backend can show
// it (a terminal, for one) shows there rather than ending unseen.
#pragma once

#include "state.h"

namespace velmora::platform {

// When VELMORA_VIDEO was not set and a backend other than the chosen one can
// stand in: it takes the place of the one that found no display, and opens.
// False (and nothing changed) otherwise.
bool open_stand_in_instead(State& s, const backends::SurfaceRequest& request);

// The stand-in's one line at the end of such a run, on the restored terminal.
void tell_stood_in(State& s);

}  // namespace velmora::platform
