// Frames: the moments the visual page is shown, recorded and key events
// taken in (each kbhit and the start of each delay).
#pragma once

#include "state.h"

namespace velmora::platform {

// Keys in: a signal press, then the backend's events; a closed surface is ESC.
void take_events(State& s);
// One frame: events in, then the visual page to the backend and the recorder.
void show_frame(State& s);
// The page the surface held back goes to the recordings once it is shown,
// at the time it was (before a recording ends, and before the next page).
void record_held_page(State& s);
// Reports a recording failure on stderr, unless it was just reported.
void tell_recording_failure(State& s, const std::string& error);
// Waits (VELMORA_FPS) until the next frame is due on a schedule of 1/F apart.
void pace(State& s);

// The key a closed surface, a signal and the frame limit put in the buffer.
constexpr core::Key escape_key{27, 0};

}  // namespace velmora::platform
